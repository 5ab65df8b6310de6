#include "terminal/terminalconfig.h"

#include "platform/registrykey.h"
#include "terminal/sessionsettings.h"
#include "terminal/settingsmemory.h"
#include "terminal/settingsstore.h"
#include "terminal/tree234.h"
#include "terminal/uxstore.h"

#include <QBuffer>
#include <QFile>

#include <cstdlib>
#include <cstring>

struct TerminalConfig::Store
{
    Store()
        : store(store_new())
    {}
    ~Store() { store_free(store); }
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    settings_store *store;
};

namespace {

settings_reader *readDefaults(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return open_reader(nullptr);
    return open_reader(&file);
}

void noteLeftOut(void *context, const char *name, const char *entry)
{
    static_cast<QList<LeftOutSetting> *>(context)->append(
        {QString::fromLocal8Bit(name), entry ? QString::fromLocal8Bit(entry) : QString()});
}

QByteArray saveRecord(settings_store *store, QList<LeftOutSetting> *leftOut = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    settings_writer *writer = open_writer_on_device(&buffer);
    if (leftOut) {
        writer->left_out = noteLeftOut;
        writer->left_out_context = leftOut;
    }
    save_session_settings(writer, store);
    close_writer(writer);
    return buffer.data();
}

settings_reader *readText(const QByteArray &text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return open_reader(&buffer);
}

const char *findValue(settings_reader *reader, const char *key)
{
    settings_pair probe{const_cast<char *>(key), nullptr};
    auto *pair =
        static_cast<settings_pair *>(tree234_find_rel(reader, &probe, nullptr, REL234_EQ, nullptr));
    return pair ? pair->value : nullptr;
}

// Sets a pair of the reader, adding it when the key is new.
void setPair(settings_reader *reader, const QByteArray &key, const QByteArray &value)
{
    settings_pair probe{const_cast<char *>(key.constData()), nullptr};
    auto *pair =
        static_cast<settings_pair *>(tree234_find_rel(reader, &probe, nullptr, REL234_EQ, nullptr));
    if (!pair) {
        pair = static_cast<settings_pair *>(checked_alloc(1, sizeof(settings_pair)));
        pair->key = duplicate_text(key.constData());
        pair->value = nullptr;
        tree234_add(reader, pair);
    }
    std::free(pair->value);
    pair->value = duplicate_text(value.constData());
}

// Loads the store so that it holds only what its record keeps: what a save
// leaves out takes the default file's value, as if it had not been stored.
QList<LeftOutSetting> loadKept(settings_reader *reader, settings_store *store,
                               const QString &defaultsName)
{
    load_session_settings(reader, store);
    QList<LeftOutSetting> leftOut;
    const QByteArray kept = saveRecord(store, &leftOut);
    if (leftOut.isEmpty())
        return leftOut;
    settings_reader *again = readDefaults(defaultsName);
    settings_reader *saved = readText(kept);
    const int count = tree234_count(saved);
    for (int i = 0; i < count; ++i) {
        auto *pair = static_cast<settings_pair *>(tree234_index(saved, i));
        setPair(again, pair->key, pair->value);
    }
    load_session_settings(again, store);
    free_reader(saved);
    free_reader(again);
    return leftOut;
}

} // namespace

TerminalConfig::TerminalConfig()
    : m_Store(std::make_shared<Store>())
{}

QString TerminalConfig::defaultsFile()
{
    return QStringLiteral(":trltty/win.conf");
}

settings_store *TerminalConfig::store() const
{
    return m_Store->store;
}

QList<LeftOutSetting>
TerminalConfig::loadWithDifferences(const TerminalConfigDifferences &differences)
{
    m_FileName = defaultsFile();
    settings_reader *reader = readDefaults(m_FileName);
    for (const auto &[key, value] : differences)
        setPair(reader, key.toLocal8Bit(), value.toLocal8Bit());
    const QList<LeftOutSetting> leftOut = loadKept(reader, m_Store->store, m_FileName);
    free_reader(reader);
    return leftOut;
}

TerminalConfigDifferences TerminalConfig::differencesFromDefaults() const
{
    settings_reader *defaults = readDefaults(m_FileName.isEmpty() ? defaultsFile() : m_FileName);
    settings_reader *current = readText(saveRecord(m_Store->store));
    // Every saved setting is looked up in the defaults, whichever holds more:
    // walking the defaults would miss the changes to what they lack.
    TerminalConfigDifferences result;
    const int count = tree234_count(current);
    for (int i = 0; i < count; ++i) {
        auto *pair = static_cast<settings_pair *>(tree234_index(current, i));
        const char *byDefault = findValue(defaults, pair->key);
        if (!byDefault || std::strcmp(byDefault, pair->value) != 0)
            result.append({QString::fromLocal8Bit(pair->key), QString::fromLocal8Bit(pair->value)});
    }
    free_reader(defaults);
    free_reader(current);
    return result;
}

QString TerminalConfig::value(const QString &key) const
{
    settings_reader *current = readText(saveRecord(m_Store->store));
    const char *found = findValue(current, key.toLocal8Bit().constData());
    const QString result = found ? QString::fromLocal8Bit(found) : QString();
    free_reader(current);
    return result;
}

void TerminalConfig::setValue(const QString &key, const QString &value)
{
    settings_reader *current = readText(saveRecord(m_Store->store));
    const QByteArray name = key.toLocal8Bit();
    if (findValue(current, name.constData())) {
        setPair(current, name, value.toLocal8Bit());
        loadKept(current, m_Store->store, m_FileName.isEmpty() ? defaultsFile() : m_FileName);
    }
    free_reader(current);
}

QByteArray TerminalConfig::savedText() const
{
    return saveRecord(m_Store->store);
}

bool TerminalConfig::saveToRegistrySession(const QString &name, QString *error) const
{
    settings_writer *writer = openRegistrySession(name.toLocal8Bit());
    if (!writer)
        return false;
    save_session_settings(writer, m_Store->store);
    return close_writer(writer, error);
}

QByteArray escapeSessionName(const QByteArray &name)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray escaped;
    escaped.reserve(name.size() * 3 + 1);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name.at(i));
        const bool plain = byte >= '!' && byte <= '~' && byte != '%' && byte != '*' &&
                           byte != '?' && byte != '\\' && !(i == 0 && byte == '.');
        if (plain) {
            escaped += char(byte);
        } else {
            escaped += '%';
            escaped += digits[byte >> 4];
            escaped += digits[byte & 0xf];
        }
    }
    return escaped;
}

settings_writer *openRegistrySession(const QByteArray &name)
{
    const QString path = QStringLiteral("Software\\Vantrell\\trltty\\Sessions\\") +
                         QString::fromLatin1(escapeSessionName(name));
    RegistryKey *key = createUserRegistryKey(path);
    if (!key)
        return nullptr;
    return open_writer_on_registry_key(key);
}
