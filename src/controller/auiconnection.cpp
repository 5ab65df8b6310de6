/*
 * Answers the view layer's questions about one runtime connection by passing them on: session
 * state comes from the front end, process ids, URLs and the connection number from the connection
 * or its back end. Both pointers may be null; the answers then are null, empty or false, or come
 * from the facade's own fields. Text passes through the current codec, which setEncoding replaces
 * when it finds another. The static conversion pair serialises the use of codecs across threads,
 * with one mutex for each direction.
 */
#include "controller/auiconnection.h"

#include "connection/connection.h"
#include "connection/connectionbackend.h"
#include "controller/cfeaui.h"
#include "controller/frontcallnames.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTextCodec>

namespace {

// Codec objects are shared by all connections and threads.
QMutex &decodeMutex()
{
    // Made on first use, so a conversion that runs during static initialisation still finds a
    // constructed mutex.
    static QMutex mutex;
    return mutex;
}

// Apart from the decoding lock, so that one thread can encode while another decodes.
QMutex &encodeMutex()
{
    static QMutex mutex;
    return mutex;
}

// In use until setEncoding finds another codec. If Qt does not know the name, the codec is null
// and text is converted as UTF-8.
const char *const initialCodec = "ISO8859-15";

struct Substitute
{
    char16_t from;
    const char *to;
    // Limits the entry to connections whose codec setEncoding has classed as Latin; elsewhere the
    // character is kept for the final round trip.
    bool latinOnly;
};

// Typographic characters and their plain substitutes, for runtimes whose
// character set cannot hold them. The private-use characters are the bullets
// and arrows of symbol fonts, pasted from word processors.
constexpr Substitute substitutes[] = {
    {0x2013, "-", false},   {0x2018, "'", false},   {0x2019, "'", false},  {0x201A, "'", false},
    {0x201C, "\"", false},  {0x201D, "\"", false},  {0x201E, "\"", false}, {0x300C, "\"", false},
    {0x300D, "\"", false},  {0x301D, "\"", false},  {0x301E, "\"", false}, {0x301F, "\"", false},
    {0xFF02, "\"", false},  {0x2026, "...", false}, {0x2039, "<", false},  {0x276E, "<", false},
    {0x203A, ">", false},   {0x276F, ">", false},   {0x25CB, "o", false},  {0x25E6, "o", false},
    {0x29BE, "o", false},   {0x2022, "*", false},   {0x2219, "*", false},  {0x25CF, "*", false},
    {0x25D8, "*", false},   {0x29BF, "*", false},   {0x2190, "<-", false}, {0x2192, "->", false},
    {0x27F5, "<--", false}, {0x27F6, "-->", false}, {0xF076, "*", true},   {0xF0A7, "*", true},
    {0xF0D8, "*", true},    {0xF0DF, "<-", true},   {0xF0E0, "->", true},  {0xF0E7, "<--", true},
    {0xF0E8, "-->", true},
};

// Compares a single UTF-16 unit; half of a surrogate pair matches no entry. The result points into
// the constant table.
const Substitute *substituteFor(char16_t c)
{
    for (const Substitute &s : substitutes)
        if (s.from == c)
            return &s;
    return nullptr;
}

bool isUtf8(const QTextCodec *codec)
{
    return codec && codec->name() == fcnames::utf8CodecName;
}

} // namespace

AUIConnection::AUIConnection(Connection *connection, CFEAui *frontEnd, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_frontEnd(frontEnd)
    , m_codec(QTextCodec::codecForName(initialCodec))
{}

// Delegating first sets up the codec. As the connection stays null, connectionNumber() answers the
// number stored here.
AUIConnection::AUIConnection(int connectionNumber, QObject *parent)
    : AUIConnection(nullptr, nullptr, parent)
{
    m_connectionNumber = connectionNumber;
}

AUIConnection::~AUIConnection() = default;

bool AUIConnection::isLogReplay() const
{
    const CFEAui *fe = frontEnd();
    return fe && fe->isLogReplay();
}

TimerManager *AUIConnection::timerManager() const
{
    const CFEAui *fe = frontEnd();
    return fe ? fe->timerManager() : nullptr;
}

int AUIConnection::connectionMode()
{
    // Zero means not asked yet. Without a back end the first call settles on 2 for good, so it
    // must come after the back end exists.
    if (m_connectionMode == 0) {
        ConnectionBackEnd *backEnd = m_connection ? m_connection->backEnd() : nullptr;
        m_connectionMode = backEnd && backEnd->isHttp() ? 1 : 2;
    }
    return m_connectionMode;
}

QUrl AUIConnection::backEndUrl() const
{
    ConnectionBackEnd *backEnd = m_connection ? m_connection->backEnd() : nullptr;
    return backEnd ? backEnd->url() : QUrl();
}

QString AUIConnection::backEndText() const
{
    ConnectionBackEnd *backEnd = m_connection ? m_connection->backEnd() : nullptr;
    return backEnd ? backEnd->text() : QString();
}

QString AUIConnection::procId() const
{
    return m_connection ? m_connection->procId() : QString();
}

QString AUIConnection::procIdParent() const
{
    return m_connection ? m_connection->procIdParent() : QString();
}

QString AUIConnection::procIdWaiting() const
{
    return m_connection ? m_connection->procIdWaiting() : QString();
}

bool AUIConnection::isFileTransferEnabled() const
{
    const CFEAui *fe = frontEnd();
    return fe && fe->isFileTransferEnabled();
}

View *AUIConnection::view() const
{
    const CFEAui *fe = frontEnd();
    return fe ? fe->view() : m_view;
}

KRTFileTransferManager *AUIConnection::fileTransferManager() const
{
    const CFEAui *fe = frontEnd();
    return fe ? fe->fileTransferManager() : nullptr;
}

QObject *AUIConnection::qaModule() const
{
    const CFEAui *fe = frontEnd();
    return fe ? fe->qaModule() : nullptr;
}

QObject *AUIConnection::qaModule2() const
{
    // Goes through the virtual qaModule(), so a subclass that overrides that one changes both
    // answers.
    return qaModule();
}

bool AUIConnection::sendCommand(const QString &eventText, bool force, int msgType,
                                const QString &logText)
{
    // Listeners therefore also hear orders that the front end goes on to refuse, or that find no
    // front end.
    emit commandSent(eventText, force, msgType);
    CFEAui *fe = frontEnd();
    return fe && fe->sendCommand(eventText, force, msgType, logText);
}

bool AUIConnection::isOmnivue() const
{
    return m_connection ? m_connection->isOmnivue() : m_omnivue;
}

bool AUIConnection::isCompressed() const
{
    const CFEAui *fe = frontEnd();
    return fe && !fe->compressionName().isEmpty();
}

bool AUIConnection::isEncapsulated() const
{
    const CFEAui *fe = frontEnd();
    return fe && fe->isEncapsulated();
}

QByteArray AUIConnection::encode(QTextCodec *codec, const QString &text)
{
    // The UTF-8 path touches no shared codec object and so takes no lock.
    if (!codec)
        return text.toUtf8();
    QMutexLocker lock(&encodeMutex());
    return codec->fromUnicode(text);
}

QString AUIConnection::decode(QTextCodec *codec, const QByteArray &bytes)
{
    if (!codec)
        return QString::fromUtf8(bytes);
    QMutexLocker lock(&decodeMutex());
    return codec->toUnicode(bytes);
}

QString AUIConnection::toUnicode(const QByteArray &bytes) const
{
    return decode(m_codec, bytes);
}

QByteArray AUIConnection::fromUnicode(const QString &text) const
{
    return encode(m_codec, text);
}

QString AUIConnection::codecName() const
{
    return m_codec ? QString::fromLatin1(m_codec->name()) : QString();
}

void AUIConnection::sendInterrupt()
{
    if (CFEAui *fe = frontEnd())
        fe->sendInterrupt();
}

bool AUIConnection::canSend() const
{
    const CFEAui *fe = frontEnd();
    return fe && !fe->holdsToken();
}

NodePointer AUIConnection::pendingFunctionCall() const
{
    return m_pendingFunctionCall;
}

void AUIConnection::setPendingFunctionCall(const NodePointer &node)
{
    m_pendingFunctionCall = node;
}

QString AUIConnection::clientAddress() const
{
    ConnectionBackEnd *backEnd = m_connection ? m_connection->backEnd() : nullptr;
    return backEnd ? backEnd->clientAddress() : QString();
}

void AUIConnection::setBusy(bool busy)
{
    if (CFEAui *fe = frontEnd())
        fe->setBusy(busy);
}

bool AUIConnection::isBusy() const
{
    const CFEAui *fe = frontEnd();
    return fe && fe->isBusy();
}

bool AUIConnection::isHandshakeDone() const
{
    const CFEAui *fe = frontEnd();
    return fe && fe->isHandshakeDone();
}

int AUIConnection::connectionNumber() const
{
    return m_connection ? m_connection->number() : m_connectionNumber;
}

QUrl AUIConnection::url() const
{
    return m_connection ? m_connection->baseUrl() : QUrl();
}

bool AUIConnection::qaContinue(const QString &command)
{
    CFEAui *fe = frontEnd();
    return fe && fe->qaContinue(command);
}

void AUIConnection::tryTerminate()
{
    if (CFEAui *fe = frontEnd())
        fe->tryTerminate();
}

void AUIConnection::wantToClose()
{
    if (CFEAui *fe = frontEnd())
        fe->wantToClose();
}

bool AUIConnection::setEncoding(const QString &name)
{
    QString effective = name;
    if (effective == QLatin1String("8859-1"))
        effective = QStringLiteral("ISO-8859-1");
    else if (effective == QLatin1String("CP950"))
        effective = QStringLiteral("Big5");
    // Stored before the lookup: after an unknown name, encodingName() gives that name while
    // codecName() still gives the codec kept from before.
    m_encodingName = effective;
    QTextCodec *codec = QTextCodec::codecForName(effective.toLatin1());
    if (codec)
        m_codec = codec;
    // Judged by the codec now in force, not by the requested name, so an unknown name leaves the
    // flag as its kept codec demands.
    const QByteArray codecName = m_codec ? m_codec->name() : QByteArray();
    // A substring test: "windows-1252" matches through "-1252", and "ISO-8859-15" already through
    // "8859-1".
    m_latinCodec = codecName.contains("8859-1") || codecName.contains("8859-15") ||
                   codecName.contains("-1252");
    return codec != nullptr;
}

QString AUIConnection::codecRoundTrip(const QString &text) const
{
    // UTF-8 can hold every character, and without a codec the conversion is UTF-8 as well, so the
    // text would come back the same.
    if (!m_codec || isUtf8(m_codec))
        return text;
    return toUnicode(fromUnicode(text));
}

QString AUIConnection::toRuntimeCharset(const QString &text) const
{
    if (!m_codec || isUtf8(m_codec))
        return text;
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const Substitute *s = substituteFor(c.unicode());
        // The table is asked first, so that only its few characters cost a conversion of their
        // own. Under windows-1252 an en dash survives the round trip and stays; under ISO-8859-1
        // it comes back as the replacement mark and becomes "-".
        if (s && (!s->latinOnly || m_latinCodec) &&
            codecRoundTrip(QString(c)) == fcnames::replacementMark) {
            result += QLatin1String(s->to);
            continue;
        }
        result += c;
    }
    // Characters without a substitute meet the codec here, so the result holds just what the
    // runtime would give back. The substitutes are plain ASCII.
    return codecRoundTrip(result);
}
