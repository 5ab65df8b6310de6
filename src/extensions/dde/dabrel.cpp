// The front-call exports of the DDE library: conversations with DDE servers,
// each on a DDEML instance of its own, keyed by application and topic.
#include "extensions/fcapi/fcextensionframe.h"
#include "platform/dde/ddeapi.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QThread>

using namespace FCExtensionFrame;

namespace {

enum OwnError : quint32 {
    NotConnected = 0x4012,
    UninitializeFailed = 0x4013,
    AlreadyConnected = 0x4014,
};

constexpr quint32 TypeExecute = 0x4050;
constexpr quint32 TypePoke = 0x4090;
constexpr quint32 TypeRequest = 0x20B0;
constexpr int ExecuteTimeout = 10000;
constexpr int PokeTimeout = 1000;
constexpr int RequestTimeout = 1000;
constexpr int ConnectAttempts = 6;
constexpr int ConnectPause = 200;
// The attempts of one connect end a second after the first began: a server
// that takes the opening and never answers it holds the caller no longer.
// An attempt waits for the answer no longer than what is left of it, and at
// least ConnectAnswerAtLeast, so that a server that came up late is heard.
constexpr int ConnectWindow = 1000;
constexpr int ConnectAnswerAtLeast = 100;
constexpr quint32 PeekBuffer = 32767;

// Process-wide; the client calls one export at a time from one thread.
struct Conversations
{
    QMap<QString, Dde::Handle> conversation;
    QMap<QString, quint32> instance;
    QList<Dde::Handle> conversationList;
    QList<quint32> instanceList;
    quint32 lastError = 0;
};

Conversations &state()
{
    static Conversations conversations;
    return conversations;
}

DdeApi *dde()
{
    return DdeApi::current();
}

void pushNullText(const FCExtensionCallbacks *cb)
{
    cb->fcExtPushLocal8Bit(nullptr, 0, 1);
}

QString keyOf(const QString &application, const QString &topic)
{
    return (application + QLatin1Char('_') + topic).toLower();
}

bool needsUnicode(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 255 || c.unicode() == 0)
            return true;
    return false;
}

// "ASCII" and "UNICODE" force a mode; anything else looks at the texts.
bool chooseUnicode(const QString &mode, const QStringList &texts)
{
    if (mode == QLatin1String("ASCII"))
        return false;
    if (mode == QLatin1String("UNICODE"))
        return true;
    for (const QString &text : texts)
        if (needsUnicode(text))
            return true;
    return false;
}

// The zero-terminated form of a text that DDEML carries in either mode.
QByteArray terminated(const QString &text, bool unicode)
{
    if (unicode) {
        QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        return bytes + QByteArray(2, '\0');
    }
    QByteArray bytes = text.toLocal8Bit();
    bytes.append('\0');
    return bytes;
}

Dde::Handle stringHandle(quint32 instance, const QString &text, bool unicode)
{
    const QByteArray bytes = terminated(text, unicode);
    return dde()->createStringHandle(instance, bytes.constData(),
                                     unicode ? Dde::CodePageUnicode : Dde::CodePageAnsi);
}

quint32 formatOf(bool unicode)
{
    return unicode ? Dde::FormatUnicodeText : Dde::FormatText;
}

// The optional last parameter: the mode.
bool popWithMode(const FCExtensionCallbacks *cb, int fixed, QStringList *texts, QString *mode)
{
    const int count = cb->fcExtParamCount();
    if (count == fixed + 1)
        *mode = popText(cb);
    for (int k = 0; k < fixed; ++k)
        texts->prepend(popText(cb));
    return true;
}

// An ANSI item value: up to the first zero, the CR LF ending a value longer
// than 2 bytes dropped (again while one is left there), the CR LF pairs left
// before the last two characters made spaces. A value of just CR LF stays.
QString ansiPeekText(const QByteArray &buffer, quint32 copied)
{
    QByteArray bytes(buffer.constData(), qsizetype(copied));
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    while (bytes.size() > 2 && bytes.endsWith("\r\n"))
        bytes.chop(2);
    QString text = QString::fromLocal8Bit(bytes);
    for (qsizetype i = 0; i + 2 < text.size(); ++i) {
        if (text.at(i) == u'\r' && text.at(i + 1) == u'\n')
            text.replace(i, 2, u' ');
    }
    return text;
}

QString unicodePeekText(const QByteArray &buffer, quint32 copied)
{
    const auto *units = reinterpret_cast<const char16_t *>(buffer.constData());
    const qsizetype whole = qsizetype(copied / 2);
    qsizetype length = 0;
    while (length < whole && units[length] != 0)
        ++length;
    return QString::fromUtf16(units, length);
}

void finishAll()
{
    Conversations &s = state();
    s.lastError = 0;
    for (auto it = s.conversation.constBegin(); it != s.conversation.constEnd(); ++it) {
        if (s.lastError != 0)
            break;
        dde()->disconnect(it.value());
        s.conversationList.removeOne(it.value());
        const quint32 instance = s.instance.value(it.key());
        s.lastError = dde()->lastError(instance);
        if (s.lastError == 0) {
            const bool released = dde()->uninitialize(instance);
            s.instanceList.removeOne(instance);
            if (!released)
                s.lastError = UninitializeFailed;
        }
    }
    for (const Dde::Handle conversation : std::as_const(s.conversationList))
        dde()->disconnect(conversation);
    for (const quint32 instance : std::as_const(s.instanceList))
        dde()->uninitialize(instance);
    s.conversation.clear();
    s.instance.clear();
    s.conversationList.clear();
    s.instanceList.clear();
}

QString errorText(quint32 code)
{
    switch (code) {
    case 0x4000:
        return QStringLiteral("A request for a synchronous advise transaction has timed out.");
    case 0x4001:
        return QStringLiteral(
            "The response to the transaction caused the DDE_FBUSY flag to be set.");
    case 0x4002:
        return QStringLiteral("A request for a synchronous data transaction has timed out.");
    case 0x4003:
        return QStringLiteral("A DDEML function was called without first calling the "
                              "DdeInitialize function, or an invalid instance identifier was "
                              "passed to a DDEML function.");
    case 0x4004:
        return QStringLiteral(
            "An application initialized as APPCLASS_MONITOR has attempted to perform a Dynamic "
            "Data Exchange (DDE) transaction, or an application initialized as "
            "APPCMD_CLIENTONLY has attempted to perform server transactions.");
    case 0x4005:
        return QStringLiteral("A request for a synchronous execute transaction has timed out.");
    case 0x4006:
        return QStringLiteral(
            "A parameter failed to be validated by the DDEML. Some of the possible causes "
            "follow:\nThe application used a data handle initialized with a different item "
            "name handle than was required by the transaction.\nThe application used a data "
            "handle that was initialized with a different clipboard data format than was "
            "required by the transaction.\nThe application used a client-side conversation "
            "handle with a server-side function or vice versa.\nThe application used a freed "
            "data handle or string handle.\nMore than one instance of the application used the "
            "same object.");
    case 0x4007:
        return QStringLiteral(
            "A DDEML application has created a prolonged race condition (in which the server "
            "application outruns the client), causing large amounts of memory to be consumed.");
    case 0x4008:
        return QStringLiteral("A memory allocation has failed.");
    case 0x4009:
        return QStringLiteral("A transaction has failed.");
    case 0x400A:
        return QStringLiteral("A client's attempt to establish a conversation has failed.");
    case 0x400B:
        return QStringLiteral("A request for a synchronous poke transaction has timed out.");
    case 0x400C:
        return QStringLiteral("An internal call to the PostMessage function has failed.");
    case 0x400D:
        return QStringLiteral(
            "An application instance with a synchronous transaction already in progress "
            "attempted to initiate another synchronous transaction, or the DdeEnableCallback "
            "function was called from within a DDEML callback function.");
    case 0x400E:
        return QStringLiteral(
            "A server-side transaction was attempted on a conversation terminated by the "
            "client, or the server terminated before completing a transaction.");
    case 0x400F:
        return QStringLiteral("An internal error has occurred in the DDEML.");
    case 0x4010:
        return QStringLiteral("A request to end an advise transaction has timed out.");
    case 0x4011:
        return QStringLiteral(
            "An invalid transaction identifier was passed to a DDEML function. Once the "
            "application has returned from an XTYP_XACT_COMPLETE callback, the transaction "
            "identifier for that callback function is no longer valid.");
    case NotConnected:
        return QStringLiteral(
            "Identifier not found. The identifier is the pair (appname,docname), from "
            "ui.interface.frontCall(\"dabrel\",\"DDeConnect\",[appname, docname],[res]).");
    case UninitializeFailed:
        return QStringLiteral("The call to DdeUninitialize returned FALSE.");
    case AlreadyConnected:
        return QStringLiteral("Already connected to this identifier. You must call DDEFinish or "
                              "DDEFinishAll before reconnecting.");
    default:
        return QString();
    }
}

} // namespace

extern "C" {

FCEXT_EXPORT void initialize(void) {}

FCEXT_EXPORT void finalize(void)
{
    finishAll();
}

FCEXT_EXPORT int DDEConnect(const FCExtensionCallbacks *cb)
{
    if (!countsFit(cb, 2, 1, true))
        return -1;
    QStringList texts;
    QString mode;
    popWithMode(cb, 2, &texts, &mode);
    const QString &application = texts.at(0);
    const QString &topic = texts.at(1);
    Conversations &s = state();
    s.lastError = 0;
    const QString key = keyOf(application, topic);
    if (s.conversation.contains(key)) {
        s.lastError = AlreadyConnected;
        pushInt(cb, 0);
        return 0;
    }
    const bool unicode = chooseUnicode(mode, {key});
    quint32 instance = 0;
    s.lastError = dde()->initialize(&instance, unicode, Dde::ClientOnlyCommands);
    if (s.lastError != 0) {
        pushInt(cb, 0);
        return 0;
    }
    Dde::Handle service = stringHandle(instance, application, unicode);
    s.lastError = dde()->lastError(instance);
    Dde::Handle topicHandle = 0;
    if (s.lastError == 0) {
        topicHandle = stringHandle(instance, topic, unicode);
        s.lastError = dde()->lastError(instance);
    }
    Dde::Handle conversation = 0;
    if (s.lastError == 0) {
        const QDeadlineTimer window(ConnectWindow);
        for (int attempt = 1;; ++attempt) {
            const int answerWithin =
                int(qMax<qint64>(window.remainingTime(), ConnectAnswerAtLeast));
            conversation = dde()->connect(instance, service, topicHandle, answerWithin);
            s.lastError = dde()->lastError(instance);
            if (s.lastError == 0 || attempt == ConnectAttempts || window.hasExpired())
                break;
            QThread::msleep(ConnectPause);
        }
    }
    if (s.lastError == 0) {
        s.conversation.insert(key, conversation);
        s.conversationList.append(conversation);
        s.instance.insert(key, instance);
        s.instanceList.append(instance);
    }
    if (service)
        dde()->freeStringHandle(instance, service);
    if (topicHandle)
        dde()->freeStringHandle(instance, topicHandle);
    if (s.lastError != 0)
        dde()->uninitialize(instance);
    pushInt(cb, s.lastError == 0 ? 1 : 0);
    return 0;
}

FCEXT_EXPORT int DDEExecute(const FCExtensionCallbacks *cb)
{
    if (!countsFit(cb, 3, 1, true))
        return -1;
    QStringList texts;
    QString mode;
    popWithMode(cb, 3, &texts, &mode);
    Conversations &s = state();
    const QString key = keyOf(texts.at(0), texts.at(1));
    const QString &command = texts.at(2);
    const bool unicode = chooseUnicode(mode, {command, key});
    if (!s.conversation.contains(key)) {
        s.lastError = NotConnected;
        pushInt(cb, 0);
        return 0;
    }
    const quint32 instance = s.instance.value(key);
    s.lastError = dde()->lastError(instance);
    if (s.lastError != 0) {
        pushInt(cb, 0);
        return 0;
    }
    const QByteArray data = terminated(command, unicode);
    dde()->clientTransaction(data.constData(), quint32(data.size()), s.conversation.value(key), 0,
                             0, TypeExecute, ExecuteTimeout);
    s.lastError = dde()->lastError(instance);
    pushInt(cb, s.lastError == 0 ? 1 : 0);
    return 0;
}

FCEXT_EXPORT int DDEPoke(const FCExtensionCallbacks *cb)
{
    if (!countsFit(cb, 4, 1, true))
        return -1;
    QStringList texts;
    QString mode;
    popWithMode(cb, 4, &texts, &mode);
    Conversations &s = state();
    const QString key = keyOf(texts.at(0), texts.at(1));
    const QString &item = texts.at(2);
    const QString &value = texts.at(3);
    const bool unicode = chooseUnicode(mode, {value, item, key});
    if (!s.conversation.contains(key)) {
        s.lastError = NotConnected;
        pushInt(cb, 0);
        return 0;
    }
    const quint32 instance = s.instance.value(key);
    const Dde::Handle itemHandle = stringHandle(instance, item, unicode);
    s.lastError = dde()->lastError(instance);
    if (s.lastError == 0) {
        const QByteArray data = terminated(value, unicode);
        dde()->clientTransaction(data.constData(), quint32(data.size()), s.conversation.value(key),
                                 itemHandle, formatOf(unicode), TypePoke, PokeTimeout);
        s.lastError = dde()->lastError(instance);
    }
    pushInt(cb, s.lastError == 0 ? 1 : 0);
    if (itemHandle)
        dde()->freeStringHandle(instance, itemHandle);
    return 0;
}

FCEXT_EXPORT int DDEPeek(const FCExtensionCallbacks *cb)
{
    if (!countsFit(cb, 3, 2, true))
        return -1;
    QStringList texts;
    QString mode;
    popWithMode(cb, 3, &texts, &mode);
    Conversations &s = state();
    const QString key = keyOf(texts.at(0), texts.at(1));
    const QString &item = texts.at(2);
    const bool unicode = chooseUnicode(mode, {item, key});
    if (!s.conversation.contains(key)) {
        s.lastError = NotConnected;
        pushInt(cb, 0);
        pushNullText(cb);
        return 0;
    }
    const quint32 instance = s.instance.value(key);
    const Dde::Handle itemHandle = stringHandle(instance, item, unicode);
    s.lastError = dde()->lastError(instance);
    Dde::Handle data = 0;
    QString text;
    if (s.lastError == 0) {
        data = dde()->clientTransaction(nullptr, 0, s.conversation.value(key), itemHandle,
                                        formatOf(unicode), TypeRequest, RequestTimeout);
        s.lastError = dde()->lastError(instance);
    }
    if (s.lastError == 0) {
        // A zero-filled buffer: data that fills it has no terminating zero
        // of its own, and the text stops at its end.
        QByteArray buffer(PeekBuffer, '\0');
        const quint32 copied = dde()->getData(data, buffer.data(), PeekBuffer);
        s.lastError = dde()->lastError(instance);
        if (s.lastError == 0)
            text = unicode ? unicodePeekText(buffer, copied) : ansiPeekText(buffer, copied);
    }
    if (s.lastError == 0) {
        pushInt(cb, 1);
        cb->fcExtPushQString(&text);
    } else {
        pushInt(cb, 0);
        pushNullText(cb);
    }
    if (itemHandle)
        dde()->freeStringHandle(instance, itemHandle);
    if (data)
        dde()->freeDataHandle(data);
    return 0;
}

FCEXT_EXPORT int DDEFinish(const FCExtensionCallbacks *cb)
{
    if (!countsFit(cb, 2, 1))
        return -1;
    const QString topic = popText(cb);
    const QString application = popText(cb);
    Conversations &s = state();
    s.lastError = 0;
    const QString key = keyOf(application, topic);
    if (!s.conversation.contains(key)) {
        s.lastError = NotConnected;
        pushInt(cb, 0);
        return 0;
    }
    const Dde::Handle conversation = s.conversation.value(key);
    const quint32 instance = s.instance.value(key);
    dde()->disconnect(conversation);
    s.lastError = dde()->lastError(instance);
    if (s.lastError != 0) {
        pushInt(cb, 0);
        return 0;
    }
    if (!dde()->uninitialize(instance)) {
        s.lastError = UninitializeFailed;
        pushInt(cb, 0);
        return 0;
    }
    s.conversationList.removeOne(conversation);
    s.conversation.remove(key);
    s.instanceList.removeOne(instance);
    s.instance.remove(key);
    pushInt(cb, 1);
    return 0;
}

FCEXT_EXPORT int DDEFinishAll(const FCExtensionCallbacks *cb)
{
    if (!countsFit(cb, 0, 1))
        return -1;
    finishAll();
    pushInt(cb, state().lastError == 0 ? 1 : 0);
    return 0;
}

FCEXT_EXPORT int DDEError(const FCExtensionCallbacks *cb)
{
    if (!countsFit(cb, 0, 1))
        return -1;
    const QString text = errorText(state().lastError);
    cb->fcExtPushQString(&text);
    return 0;
}

} // extern "C"
