// The "qa" calls around the client's persistent state: the settings store
// switch, its wipe, the stored passwords' wipe, single keys of the store, and
// the file-transfer slow-down and counts that the back-end thread answers.
#include "config/passwordstore.h"
#include "config/settingsmanager.h"
#include "controller/auiconnection.h"
#include "controller/qa.h"

#include <QStringList>

#include <utility>

namespace {

const QString passwordsGroup = QStringLiteral("monitor/passwords");

// The groups of a key as the store reads them: empty groups and both
// separators count for nothing ("Monitor//Passwords/x" is "Monitor/Passwords/x").
QString normalizedKey(const QString &key)
{
    QString unified = key;
    unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return unified.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

bool isUnder(const QString &key, const QString &group)
{
    return key.compare(group, Qt::CaseInsensitive) == 0 ||
           key.startsWith(group + QLatin1Char('/'), Qt::CaseInsensitive);
}

// The stored passwords are only scrambled: a test script neither reads nor
// plants nor removes them one by one, whatever case or separators it uses.
// An empty key names the whole store, which is no single key either.
bool isRefusedKey(const QString &key)
{
    return key.isEmpty() || isUnder(key, passwordsGroup);
}

// Removes the key and what lies below it, but the stored passwords stay when
// the key holds them.
void removeKeepingPasswords(SettingsManager &store, const QString &key)
{
    if (!isUnder(passwordsGroup, key)) {
        store.remove(key);
        return;
    }
    const QStringList all = store.allKeys();
    for (const QString &stored : all) {
        const bool below = stored == key || stored.startsWith(key + QLatin1Char('/'));
        if (below && !isUnder(stored, passwordsGroup))
            store.QSettings::remove(QLatin1Char('/') + stored);
    }
}

} // namespace

void QA::setIgnoreSettings()
{
    if (wrongCount(count() != 1))
        return;
    SettingsManager &store = SettingsManager::instance();
    const bool wasDisabled = store.settingsDisabled();
    store.setSettingsDisabled(intParam(0) != 0);
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, wasDisabled ? 1 : 0);
    sendResult();
}

void QA::removeStoredSettings()
{
    if (wrongCount(count() != 0))
        return;
    SettingsManager &store = SettingsManager::instance();
    store.clear();
    store.sync();
    returnStatus(FCStatus::Ok);
}

void QA::removeAllPasswordsAndUsers()
{
    if (wrongCount(count() != 0))
        return;
    PasswordStore::instance()->clearAll();
    returnStatus(FCStatus::Ok);
}

void QA::settings()
{
    const QString operation = paramValue(0);
    const bool reads = operation.contains(QLatin1String("read"));
    const bool writes = operation.contains(QLatin1String("write"));
    const bool removes = operation == QLatin1String("remove_key");
    const int expected = removes ? 2 : (reads || writes) ? 3 : 1;
    if (wrongCount(count() != expected))
        return;

    const QString key = normalizedKey(paramValue(1));
    const QString value = paramValue(2);
    const bool refused = expected > 1 && isRefusedKey(key);
    const QString storeKey = QLatin1Char('/') + key;
    SettingsManager &store = SettingsManager::instance();
    int noted = 0;
    QString text;

    if (writes) {
        QVariant stored;
        if (operation == QLatin1String("write_int"))
            stored = value.toInt();
        else if (operation == QLatin1String("write_string"))
            stored = value;
        else if (operation == QLatin1String("write_bytes"))
            stored = QByteArray::fromHex(value.toLatin1());
        if (stored.isValid() && !refused) {
            if (store.isWritable()) {
                store.QSettings::setValue(storeKey, stored);
                noted = 1;
            }
            store.sync();
        }
    } else if (reads) {
        const bool known = operation == QLatin1String("read_int") ||
                           operation == QLatin1String("read_string") ||
                           operation == QLatin1String("read_bytes");
        if (known) {
            store.sync();
            QVariant read;
            if (!refused && store.contains(storeKey)) {
                read = store.QSettings::value(storeKey);
                noted = 1;
            }
            if (operation == QLatin1String("read_int"))
                text = QString::number(noted ? read.toInt() : value.toInt());
            else if (operation == QLatin1String("read_string"))
                text = noted ? read.toString() : value;
            else
                text = noted ? QString::fromLatin1(read.toByteArray().toHex()) : value;
        }
    } else if (removes) {
        if (!refused) {
            removeKeepingPasswords(store, key);
            store.sync();
        }
    } else if (operation == QLatin1String("flush")) {
        store.sync();
    }

    beginResult(FCStatus::Ok);
    addStringReturn(1, false, text);
    addIntReturn(2, false, noted);
    sendResult();
}

void QA::setSlowDownFT()
{
    if (wrongCount(count() != 1))
        return;
    m_fileTransferSlowDown = intParam(0);
    emit slowDownFT(m_fileTransferSlowDown);
    beginResult(FCStatus::Ok);
    sendResult();
}

// --- the transfer manager's answers ---

void QA::askFileTransferManager(void (QA::*question)())
{
    // Without a manager in the back-end thread nobody would ever answer.
    if (!connection || !connection->fileTransferManager()) {
        returnString(question == &QA::getFTSnapshot ? QString() : QStringLiteral("0"));
        return;
    }
    m_fileTransferCall = deferReply();
    emit(this->*question)();
}

void QA::onReturnFTCount(int count)
{
    const quint64 call = std::exchange(m_fileTransferCall, 0);
    if (call && replyStillWanted(call, QStringLiteral("file transfer count")))
        returnString(QString::number(count));
}

void QA::onReturnFTSnapshot(const QString &snapshot)
{
    const quint64 call = std::exchange(m_fileTransferCall, 0);
    if (call && replyStillWanted(call, QStringLiteral("file transfer snapshot")))
        returnString(snapshot);
}
