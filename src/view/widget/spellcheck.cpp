/*
 * Loads Hunspell dictionaries, hands them to text editors and underlines the words they reject.
 * requestSpellDictionary() answers from the table of loaded dictionaries, joins a load already
 * running, or starts a SpellDictionaryLoader, which takes local files at once and web files by way
 * of a SpellDictionaryDownloader. Both roads meet in SpellDictionaryLoader::finish(), which stores
 * the dictionary and emits hunspellReady. Two process-wide tables keyed by the exact specification
 * text are the shared state: one owns the dictionaries, the other lists the running loaders. The
 * highlighter holds a bare pointer, so deleteLoadedDictionaries() emits released() before it
 * empties the tables.
 */
#include "view/widget/spellcheck.h"

#include "common/datafolders.h"
#include "common/textutils.h"
#include "connection/connectionhost.h"
#include "view/widget/wtextedit.h"

#include <hunspell.hxx>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextEdit>

#include <map>

namespace {

// The tables are never destroyed themselves: the Monitor's destructor, a
// static of its own, empties them at exit whatever the order of statics.
std::map<QString, std::unique_ptr<FHunspell>> &loadedDictionaries()
{
    static auto *table = new std::map<QString, std::unique_ptr<FHunspell>>;
    return *table;
}

// The guarded pointers do not own the loaders: an entry whose loader was destroyed reads as null,
// which counts as not pending.
QHash<QString, QPointer<SpellDictionaryLoader>> &pendingDictionaryLoaders()
{
    static auto *table = new QHash<QString, QPointer<SpellDictionaryLoader>>;
    return *table;
}

bool isReadableFile(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile() && info.isReadable();
}

QUrl canonicalFileUrl(const QString &path)
{
    // canonicalFilePath() is empty for a file that does not exist, so the check comes first and an
    // empty URL means "not found" to the callers.
    if (!isReadableFile(path))
        return QUrl();
    return QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath());
}

// A dictionary file opens with its word count; Hunspell sizes its tables
// from it, so a count no file of that size could hold is refused.
bool plausibleDictionary(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // trimmed() takes the line end off, also a CR LF. A first line of "48000" passes in a file of
    // 500000 bytes, while "999999999" in a file of 2000 bytes is refused, since a word takes at
    // least one byte.
    const QByteArray first = file.readLine(64).trimmed();
    bool ok = false;
    const qint64 count = first.toLongLong(&ok);
    return ok && count > 0 && count <= file.size();
}

} // namespace

// --- dictionaries ---

FHunspell::FHunspell(const QString &affixFilePath, const QString &dictFilePath)
    : m_engine(std::make_unique<Hunspell>(QFile::encodeName(affixFilePath).constData(),
                                          QFile::encodeName(dictFilePath).constData()))
{
    // The list is named after the dictionary's file name without its folder: "/a/b/en.dic" gives
    // "custom-en.dic" in the dictionaries folder.
    const QString folder = dictionariesPath();
    m_customPath =
        QDir::cleanPath(folder + QStringLiteral("/custom-") + QFileInfo(dictFilePath).fileName());
    ensureDirectory(folder);
    QFile list(m_customPath);
    // A list that does not exist yet is the normal case before the first added word; the engine
    // then works with the dictionary alone.
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Bounded: a word list is a user's own, but a stray huge file must not
    // stall the field.
    constexpr qint64 maxListSize = 16 * 1024 * 1024;
    const QByteArray content = list.read(maxListSize);
    // The content "foo\nbar\n" splits into "foo", "bar" and an empty piece after the last line
    // end, which the check below drops.
    for (const QByteArray &line : content.split('\n')) {
        const QByteArray word = line.trimmed();
        if (!word.isEmpty())
            m_engine->add(word.toStdString());
    }
}

// Defined here because the header only declares Hunspell, and the unique_ptr needs the complete
// type to delete it.
FHunspell::~FHunspell() = default;

bool FHunspell::spell(const QString &word) const
{
    return m_engine->spell(word.toUtf8().toStdString());
}

QStringList FHunspell::suggest(const QString &word) const
{
    QStringList result;
    for (const std::string &s : m_engine->suggest(word.toUtf8().toStdString()))
        result.append(QString::fromUtf8(s.data(), qsizetype(s.size())));
    return result;
}

void FHunspell::add(const QString &word)
{
    m_engine->add(word.toUtf8().toStdString());
}

void FHunspell::addToCustomList(const QString &word)
{
    QFile list(m_customPath);
    // Append keeps the words of earlier sessions; each word ends with its own line feed, so the
    // next one starts on a new line.
    if (list.open(QIODevice::WriteOnly | QIODevice::Append)) {
        list.write(word.toUtf8() + '\n');
        list.close();
    }
    add(word);
}

SpellDictionaries *SpellDictionaries::instance()
{
    // Parented to the application, so that it goes before it.
    static QPointer<SpellDictionaries> notifier;
    if (!notifier)
        notifier = new SpellDictionaries(QCoreApplication::instance());
    return notifier;
}

FHunspell *loadedDictionary(const QString &specification)
{
    // The table keeps the ownership: the pointer handed out is valid until
    // deleteLoadedDictionaries() clears it.
    const auto found = loadedDictionaries().find(specification);
    return found == loadedDictionaries().end() ? nullptr : found->second.get();
}

bool isDictionaryPending(const QString &specification)
{
    return pendingDictionaryLoaders().value(specification) != nullptr;
}

void requestSpellDictionary(WTextEdit *editor, const QString &specification)
{
    if (!editor)
        return;
    if (FHunspell *dictionary = loadedDictionary(specification)) {
        editor->setSpell(dictionary);
        return;
    }
    if (SpellDictionaryLoader *running = pendingDictionaryLoaders().value(specification)) {
        // One load serves several editors: each is connected to the same signal, and the
        // connection ends with the editor if it is destroyed first.
        QObject::connect(running, &SpellDictionaryLoader::hunspellReady, editor,
                         &WTextEdit::setSpell);
        return;
    }
    // A load that never ends (a failed download) goes with the application.
    auto *loader = new SpellDictionaryLoader(specification);
    loader->setParent(SpellDictionaries::instance());
    // The entry and the connection must both stand before start(): with two local files the load
    // ends inside that call, and finish() drops the dictionary of a loader it does not find in the
    // table.
    pendingDictionaryLoaders().insert(specification, loader);
    QObject::connect(loader, &SpellDictionaryLoader::hunspellReady, editor, &WTextEdit::setSpell);
    loader->start();
}

QUrl resolveDictionaryUrl(const QString &location)
{
    if (location.isEmpty())
        return QUrl();
    if (hasUrlScheme(location))
        return QUrl::fromUserInput(location);
    // A relative name not found in the dictionaries folder falls through to the last line, where
    // it is taken relative to the working directory.
    if (QFileInfo(location).isRelative()) {
        const QUrl inFolder = canonicalFileUrl(dictionariesPath() + QLatin1Char('/') + location);
        if (!inFolder.isEmpty())
            return inFolder;
    }
    return canonicalFileUrl(location);
}

void deleteLoadedDictionaries()
{
    // Editors drop their pointers before the dictionaries go.
    if (QCoreApplication::instance())
        emit SpellDictionaries::instance()->released();
    loadedDictionaries().clear();
    // A loader still running no longer finds itself in the table when it ends, so finish() deletes
    // its dictionary instead of storing it after the release.
    pendingDictionaryLoaders().clear();
}

// --- loading ---

SpellDictionaryLoader::SpellDictionaryLoader(const QString &specification)
    : m_specification(specification)
{
    // "en.aff|en.dic" gives "en.aff" and "en.dic". Without a bar the second location stays empty,
    // so does its URL, and start() ends the load with no dictionary.
    m_affixLocation = specification.section(QLatin1Char('|'), 0, 0);
    m_dictLocation = specification.contains(QLatin1Char('|'))
                         ? specification.section(QLatin1Char('|'), 1, 1)
                         : QString();
    m_affixUrl = resolveDictionaryUrl(m_affixLocation);
    m_dictUrl = resolveDictionaryUrl(m_dictLocation);
}

SpellDictionaryLoader::~SpellDictionaryLoader()
{
    // The downloader has no parent, so it is deleted here; that also cuts its connections to
    // replies still running.
    delete m_downloader;
}

void SpellDictionaryLoader::start()
{
    // Both files must come the same way: one local path with one web address matches neither
    // branch and ends in finish(nullptr).
    if (m_affixUrl.isLocalFile() && m_dictUrl.isLocalFile()) {
        on_m_SpellDictionaryDownloader_downloaded(m_affixUrl.toLocalFile(),
                                                  m_dictUrl.toLocalFile());
        return;
    }
    // The prefix test admits "https" as well as "http".
    if (m_affixUrl.scheme().startsWith(QLatin1String("http")) &&
        m_dictUrl.scheme().startsWith(QLatin1String("http"))) {
        ConnectionHost *host = ConnectionHost::instance();
        QNetworkAccessManager *network = host ? host->networkAccessManager() : nullptr;
        if (network) {
            m_downloader = new SpellDictionaryDownloader(m_affixUrl, m_dictUrl);
            connect(m_downloader, &SpellDictionaryDownloader::downloaded, this,
                    &SpellDictionaryLoader::on_m_SpellDictionaryDownloader_downloaded);
            connect(m_downloader, &SpellDictionaryDownloader::writeLog, this,
                    [](LogMessage::MessageType type, LogMessage::MessageLevel level,
                       const QString &text) {
                        if (ConnectionHost *host = ConnectionHost::instance())
                            host->writeLog(LogMessage(type, level, QStringLiteral("-1"), text));
                    });
            m_downloader->start(network);
            return;
        }
    }
    finish(nullptr);
}

void SpellDictionaryLoader::on_m_SpellDictionaryDownloader_downloaded(const QString &affixFilePath,
                                                                      const QString &dictFilePath)
{
    FHunspell *dictionary = nullptr;
    // After a download the affix path may be empty because that file failed; the check then leaves
    // the dictionary null and the waiting editors are told so.
    if (isReadableFile(affixFilePath) && isReadableFile(dictFilePath) &&
        plausibleDictionary(dictFilePath))
        dictionary = new FHunspell(affixFilePath, dictFilePath);
    finish(dictionary);
}

// Takes ownership of the dictionary, which may be null: it goes into the table or is deleted here.
// Only the first call counts.
void SpellDictionaryLoader::finish(FHunspell *dictionary)
{
    if (m_finished) {
        delete dictionary;
        return;
    }
    m_finished = true;
    auto &pending = pendingDictionaryLoaders();
    // The table must still name this very loader; after a release the entry is gone, or belongs to
    // a newer load of the same specification.
    if (pending.value(m_specification) == this) {
        // The tables are changed before the signal, so a slot that asks for this specification
        // again finds it loaded. A failed load is not stored, and a later request tries anew.
        pending.remove(m_specification);
        if (dictionary)
            loadedDictionaries()[m_specification].reset(dictionary);
        emit hunspellReady(dictionary);
    } else {
        delete dictionary;
    }
    // Deferred, because this can run inside a signal of the downloader, which the destructor
    // deletes.
    deleteLater();
}

// --- downloads ---

SpellDictionaryDownloader::SpellDictionaryDownloader(const QUrl &affixUrl, const QUrl &dictUrl)
    : m_affixUrl(affixUrl)
    , m_dictUrl(dictUrl)
{}

void SpellDictionaryDownloader::start(QNetworkAccessManager *network)
{
    m_affixFilePath.clear();
    // Both requests run at the same time and may end in either order, hence the two done flags
    // that maybeDone() checks.
    QNetworkReply *affix = network->get(QNetworkRequest(m_affixUrl));
    connect(affix, &QNetworkReply::finished, this, &SpellDictionaryDownloader::on_getAffixFinished);
    limitSize(affix);
    QNetworkReply *dict = network->get(QNetworkRequest(m_dictUrl));
    connect(dict, &QNetworkReply::finished, this, &SpellDictionaryDownloader::on_getDictFinished);
    limitSize(dict);
}

void SpellDictionaryDownloader::limitSize(QNetworkReply *reply)
{
    // The body is held until its end: a server may not make it endless,
    // whether it says so in advance or not.
    const auto check = [this, reply] {
        // A missing length header reads as 0 and passes this test; the bytes that have arrived are
        // then what stops the download.
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        // A finished reply is left alone, so the message appears only for a download that is
        // really cut short.
        if (reply->isFinished() ||
            (declared <= maxFileBytes && reply->bytesAvailable() <= maxFileBytes))
            return;
        emit writeLog(LogMessage::Http, LogMessage::Highest,
                      QStringLiteral("Dictionary download of %1 stopped: it is larger than %2 "
                                     "bytes.")
                          .arg(reply->url().toDisplayString())
                          .arg(maxFileBytes));
        // Ends as a failed download.
        reply->abort();
    };
    // The first signal catches a length announced too large before the body arrives, the second a
    // body that outgrows the limit unannounced.
    connect(reply, &QNetworkReply::metaDataChanged, this, check);
    connect(reply, &QNetworkReply::readyRead, this, check);
}

QString SpellDictionaryDownloader::cacheFilePath(const QUrl &url)
{
    // Decoding can bring separators back: "a%5Cb.dic" becomes "a\b.dic", of which the next lines
    // keep "b.dic". Without a separator lastIndexOf() gives -1 and mid(0) keeps the whole name.
    QString name = url.fileName(QUrl::FullyDecoded);
    name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    // The hash of the whole URL keeps files of the same name from different addresses in different
    // folders.
    const QByteArray key =
        QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex();
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return base + QStringLiteral("/dictionaries/") + QString::fromLatin1(key) + QLatin1Char('/') +
           name;
}

QString SpellDictionaryDownloader::store(QNetworkReply *reply, const QUrl &url,
                                         const QString &failureText)
{
    // Deferred, since this runs inside the reply's own finished signal; the body is still read
    // below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError ||
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return QString(); // silent: the caller tells what a missing file means

    const QString path = cacheFilePath(url);
    QFile file(path);
    // The order matters: the folder must exist before the file is opened, and the body is read
    // only once it is open. An empty body writes 0 bytes and passes here. The file closes on
    // return, before maybeDone() passes its path on.
    if (path.isEmpty() || !makePrivateFolder(QFileInfo(path).absolutePath()) ||
        !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reply->readAll()) < 0) {
        emit writeLog(LogMessage::Http, LogMessage::Highest, failureText);
        return QString();
    }
    return path;
}

void SpellDictionaryDownloader::on_getAffixFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // Without the affix file the load ends with no dictionary.
    m_affixFilePath =
        store(reply, m_affixUrl, QStringLiteral("Cannot write downloaded affix file."));
    // Set on failure too: the flag says that the reply has ended, the path whether a file came of
    // it.
    m_affixDone = true;
    maybeDone();
}

void SpellDictionaryDownloader::on_getDictFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    m_dictFilePath =
        store(reply, m_dictUrl, QStringLiteral("Cannot write downloaded dictionnary file."));
    m_dictDone = true;
    maybeDone();
}

void SpellDictionaryDownloader::maybeDone()
{
    // Without the dictionary file nothing is told: the load stays pending,
    // and editors asking for the same files wait on it.
    if (m_affixDone && m_dictDone && !m_dictFilePath.isEmpty())
        emit downloaded(m_affixFilePath, m_dictFilePath);
}

// --- highlighting ---

const QRegularExpression &spellWordExpression()
{
    // A word's letters carry their combining marks ("nai\u0308ve", Indic
    // vowel signs and viramas): PCRE's \w leaves marks out and would cut such
    // words into pieces, so the class names them.
    static const QRegularExpression expression(QStringLiteral("[\\p{L}\\p{N}\\p{M}_']+"));
    return expression;
}

QString spellWordInText(const QString &text, qsizetype column, qsizetype *start)
{
    // A word covers its start but not its end. In "ab cd" column 2 is the blank and gives an empty
    // result, column 3 gives "cd" with *start 3. Without a hit *start is left as it was.
    QRegularExpressionMatchIterator words = spellWordExpression().globalMatch(text);
    while (words.hasNext()) {
        const QRegularExpressionMatch match = words.next();
        // Matches come in ascending order, so no later word can hold the column.
        if (match.capturedStart() > column)
            break;
        if (column < match.capturedEnd()) {
            if (start)
                *start = match.capturedStart();
            return match.captured();
        }
    }
    return QString();
}

SpellSyntaxHighlighter::SpellSyntaxHighlighter(QTextEdit *editor, const QString &name)
    : QSyntaxHighlighter(editor)
    , m_editor(editor)
{
    setObjectName(name);
    setDocument(editor->document());
}

SpellSyntaxHighlighter::~SpellSyntaxHighlighter() = default;

void SpellSyntaxHighlighter::rehighlight()
{
    // Reset first, since the base class calls highlightBlock() for the blocks of the document and
    // that counts up again.
    m_errors = 0;
    QSyntaxHighlighter::rehighlight();
}

void SpellSyntaxHighlighter::highlightBlock(const QString &text)
{
    // Returning without setting a format leaves the block plain, which is how underlines vanish
    // once the dictionary is dropped or the editor turns read-only and is highlighted again.
    if (!m_dictionary || !m_editor || m_editor->isReadOnly())
        return;
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setFontUnderline(true);
    format.setUnderlineColor(Qt::red);
    QRegularExpressionMatchIterator words = spellWordExpression().globalMatch(text);
    while (words.hasNext()) {
        const QRegularExpressionMatch match = words.next();
        if (!m_dictionary->spell(match.captured())) {
            setFormat(int(match.capturedStart()), int(match.capturedLength()), format);
            ++m_errors;
        }
    }
}
