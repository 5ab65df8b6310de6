/*
 * Leads a connection from its hello to a front end, or to its own deletion. helloMessageToParse()
 * chooses the front end's kind from the first line, wires it to the back end and the worker
 * object, then passes the hello on. If the hello is refused or no front end can be made,
 * releaseWithoutFrontEnd() stops the back end and deletes the connection once its thread is done.
 * Once a front end exists, ending is left to it. createLogReplay() is the other way in, with a
 * recorded log as back end. Log records and message boxes go through ConnectionHost.
 */
#include "connection/connection.h"

#include "common/datafolders.h"
#include "common/environmentswitches.h"
#include "connection/cbelog.h"
#include "connection/connectionbackend.h"
#include "connection/connectionbackendthread.h"
#include "connection/connectionbackendthreadprivate.h"
#include "connection/connectionfrontend.h"
#include "connection/connectionhost.h"
#include "connection/httpconstants.h"

#include <QDir>
#include <QRegularExpression>
#include <QTime>
#include <atomic>

namespace {

// fetch_add() returns the old value, so the first connection is number 0. Connections that are
// refused use up a number too.
std::atomic<int> connectionCounter{0};

// Always shown, and the detail levels of the console's filter.
constexpr LogMessage::MessageLevel alwaysShown = LogMessage::Lowest;
constexpr LogMessage::MessageLevel detail = LogMessage::High;
constexpr LogMessage::MessageLevel trace = LogMessage::Highest;

// The value of `key "value"` in the hello; empty when there is none.
QString helloValue(const QString &hello, const QString &key, const QString &valuePattern)
{
    // The key is matched literally, while valuePattern is inserted as a regular expression. For
    // the key runtimeVersion, the text runtimeVersion "4.1.0" yields 4.1.0; exactly one space must
    // stand before the quote.
    const QRegularExpression re(QRegularExpression::escape(key) + QStringLiteral(" \"(") +
                                valuePattern + QStringLiteral(")\""));
    const QRegularExpressionMatch match = re.match(hello);
    return match.hasMatch() ? match.captured(1) : QString();
}

QUrl defaultBaseUrl()
{
    return QUrl::fromLocalFile(
        QDir::cleanPath(fileTransferCachePath() + QStringLiteral("/__wpk__/index.html")));
}

} // namespace

// QA mode decides the initial rendering; renderingAllowed() can change it from the hello.
Connection::Connection()
    : m_number(connectionCounter.fetch_add(1))
    , m_omnivue(!ConnectionHost::instance()->isQAMode())
    , m_baseUrl(defaultBaseUrl())
    , m_cookie(QByteArray(), QByteArray())
{}

// Deletes the back end but not the front end.
Connection::~Connection()
{
    delete m_backEnd;
}

// Returns null if the recorded hello is refused or no front end can be made; the connection is
// then disposed of here. An empty hello skips the checks and selects the native front end.
Connection *Connection::createLogReplay(const QString &recordedHello)
{
    auto *connection = new Connection;
    if (recordedHello.isEmpty())
        connection->m_omnivue = false;
    else if (!connection->renderingAllowed(recordedHello)) {
        // Refused: there is no back end to stop yet, the replay just goes.
        connection->deleteLater();
        return nullptr;
    }
    ConnectionFrontEnd::Kind kind =
        connection->m_omnivue ? ConnectionFrontEnd::OmnivueAui : ConnectionFrontEnd::Aui;
    ConnectionFrontEnd *frontEnd = ConnectionFrontEnd::create(kind, connection);
    if (!frontEnd && kind == ConnectionFrontEnd::OmnivueAui) {
        // Without the web client's front end the log is still shown natively.
        connection->m_omnivue = false;
        frontEnd = ConnectionFrontEnd::create(ConnectionFrontEnd::Aui, connection);
    }
    if (!frontEnd) {
        connection->writeLog(LogMessage::Error, alwaysShown,
                             tr("No front end can serve this connection."));
        delete connection;
        return nullptr;
    }
    frontEnd->setLogReplay(true);
    // With m_frontEnd set before the back end is attached, helloMessageToParse() ignores any hello
    // the back end sends, so no second front end is made.
    connection->m_frontEnd = frontEnd;
    connection->setBackEnd(new CBELog(connection));
    frontEnd->connectToBackEnd();
    return connection;
}

// Takes ownership, since the destructor deletes the back end. Meant to be called once per
// connection: a second call would add connections and lose the first pointer.
void Connection::setBackEnd(ConnectionBackEnd *backEnd)
{
    m_backEnd = backEnd;
    connect(backEnd, &ConnectionBackEnd::incomingHelloMessage, this,
            &Connection::helloMessageToParse);
    connect(this, &Connection::helloMessageParsed, backEnd, &ConnectionBackEnd::helloMessageParsed);
    connect(backEnd, &ConnectionBackEnd::endConnection, this, &Connection::backEndEnded);
}

// More than a query: it sets m_omnivue, which the callers read to choose the front end, and on
// refusal it shows a message and stops the back end.
bool Connection::renderingAllowed(const QString &hello)
{
    bool oldRuntime = false;
    const QString runtimeVersion =
        helloValue(hello, QStringLiteral("runtimeVersion"), QStringLiteral("[^\"]+"));
    if (!runtimeVersion.isEmpty()) {
        const QStringList fields = runtimeVersion.split(QLatin1Char('.'));
        // Only the first two fields count: "3.20.5" becomes 3.20 and is old, "4.10.1" becomes 4.10
        // and is not. Text that is no number converts to 0 and so counts as old.
        const double number = fields.mid(0, 2).join(QLatin1Char('.')).toDouble();
        if (number < 4.0) {
            m_omnivue = false;
            oldRuntime = true;
        }
    }
    if (!hello.contains(HttpNames::renderingKey))
        return true;
    const QString rendering = helloValue(hello, HttpNames::renderingKey, QStringLiteral("[^\"]+"));
    // A key without a quoted value is treated like a missing key: the rendering chosen so far
    // stands.
    if (rendering.isEmpty())
        return true;
    if (rendering.startsWith(QLatin1String("omnivue"))) {
        m_omnivue = true;
        return true;
    }
    // Plain "native" needs QA mode or a runtime below 4.0. With runtime 4.1 outside QA mode it
    // falls through to the refusal, while "native_compat320" passes in either case.
    if (rendering == QLatin1String("native_compat320") ||
        (rendering == QLatin1String("native") &&
         (ConnectionHost::instance()->isQAMode() || oldRuntime))) {
        m_omnivue = false;
        return true;
    }
    const QString text = tr("Rendering '%1' not allowed.").arg(rendering);
    displayMessageBox(text);
    writeLog(LogMessage::Error, alwaysShown, text);
    // A log replay gets here before it has a back end.
    if (m_backEnd)
        m_backEnd->stop();
    return false;
}

void Connection::readProcIds(const QString &hello)
{
    const QString anythingButBrace = QStringLiteral("[^}]*");
    const struct
    {
        const char *key;
        QString *member;
    } ids[] = {{"procIdParent", &m_procIdParent},
               {"procId", &m_procId},
               {"procIdWaiting", &m_procIdWaiting}};
    for (const auto &id : ids) {
        const QString key = QString::fromLatin1(id.key);
        if (!hello.contains(key))
            continue;
        // The space and quote after the key keep procId from matching inside procIdParent. From
        // {procIdParent "7"} {procId "8"} the members become 7 and 8. The value runs to the last
        // quote before the closing brace; a member whose key is missing keeps its value.
        const QRegularExpression re(key + QStringLiteral(" \"(") + anythingButBrace +
                                    QStringLiteral(")\""));
        const QRegularExpressionMatch match = re.match(hello);
        if (match.hasMatch())
            *id.member = match.captured(1);
    }
}

void Connection::writeDebugRecord(const QString &message)
{
    if (!connectionDebugEnabled())
        return;
    writeLog(LogMessage::Comment, trace,
             QStringLiteral("%1:%2").arg(
                 QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")), message));
}

void Connection::helloMessageToParse(QByteArray bytes)
{
    // One hello is served per connection. Later ones are dropped, also while the connection is
    // waiting for its thread to finish.
    if (bytes.isEmpty() || m_frontEnd || m_releasing)
        return;
    // Latin-1 maps every byte to one character, so this conversion cannot fail whatever the peer
    // sent.
    const QString line = QString::fromLatin1(bytes);
    ConnectionFrontEnd::Kind kind;
    if (line.startsWith(QLatin1String("PLV"))) {
        kind = ConnectionFrontEnd::ReportViewer;
    } else {
        if (!renderingAllowed(line)) {
            releaseWithoutFrontEnd();
            return;
        }
        kind = m_omnivue ? ConnectionFrontEnd::OmnivueAui : ConnectionFrontEnd::Aui;
    }
    m_frontEnd = ConnectionFrontEnd::create(kind, this);
    if (!m_frontEnd) {
        writeLog(LogMessage::Error, alwaysShown, tr("No front end can serve this connection."));
        releaseWithoutFrontEnd();
        return;
    }
    ConnectionBackEndThreadPrivate *p = m_backEnd ? m_backEnd->threadPrivate() : nullptr;
    // A blocking queued call to a thread that no longer runs its event loop would hang the GUI
    // thread for good.
    if (p && !m_backEnd->isThreadFinished()) {
        p->setFrontEnd(m_frontEnd);
        // The GUI thread waits at these two points, so the threaded objects
        // exist when the front end goes on and the plug-in exists when the
        // hello processing returns.
        connect(m_frontEnd, &ConnectionFrontEnd::frontEndReady, p,
                &ConnectionBackEndThreadPrivate::createThreadedObjects,
                Qt::BlockingQueuedConnection);
        connect(this, &Connection::helloMessageParsed, p,
                &ConnectionBackEndThreadPrivate::createPluginInThread,
                Qt::BlockingQueuedConnection);
    }
    // All wiring precedes processHello(), because a front end may emit frontEndReady from inside
    // it, as the report viewer's does.
    m_frontEnd->connectToBackEnd();
    m_frontEnd->processHello(line);
}

void Connection::writeLog(LogMessage::MessageLevel level, const QString &text)
{
    writeLog(LogMessage::Comment, level, text);
}

void Connection::writeLog(LogMessage::MessageType type, LogMessage::MessageLevel level,
                          const QString &message)
{
    ConnectionHost::instance()->writeLog(
        LogMessage(type, level, QString::number(m_number), message));
}

void Connection::writeLogFT(bool critical, const QString &text)
{
    writeLog(LogMessage::FileTransfer, critical ? alwaysShown : detail, text);
}

// The two flags are independent: error chooses the record's type, critical its level. An error
// that is not critical is logged as Error but at the detail level.
void Connection::writeLogBE(bool error, bool critical, const QString &text)
{
    writeLog(error ? LogMessage::Error : LogMessage::Comment, critical ? alwaysShown : detail,
             text);
}

void Connection::displayMessageBox(const QString &msg, const QString &title)
{
    ConnectionHost *host = ConnectionHost::instance();
    // In active QA mode the text is sent to the QA connections and no dialog is opened; the title
    // is dropped.
    if (host->isQAModeActive()) {
        host->notifyQAConnections(QStringLiteral("Connection::displayMessageBox:") + msg);
        return;
    }
    host->showWarning(title.isEmpty() ? DataNames::productName : title, msg);
}

void Connection::displayMessageBox(const QString &msg)
{
    displayMessageBox(msg, QString());
}

void Connection::displayMessageBoxU(const QByteArray &msg)
{
    // The front end knows how to decode the runtime's bytes; before there is one, the system's
    // local encoding is used.
    displayMessageBox(m_frontEnd ? m_frontEnd->toUnicode(msg) : QString::fromLocal8Bit(msg));
}

void Connection::backEndEnded()
{
    // With a front end, the front end ends the connection.
    if (!m_frontEnd)
        releaseWithoutFrontEnd();
}

void Connection::releaseWithoutFrontEnd()
{
    if (m_releasing)
        return;
    // Stopping the back end can report its end and lead back here through backEndEnded(); the flag
    // makes that second call return.
    m_releasing = true;
    if (!m_backEnd) {
        deleteLater();
        return;
    }
    // Connected before the stop, so that a thread finishing quickly is not missed.
    connect(m_backEnd, &ConnectionBackEnd::comThreadFinished, this, &QObject::deleteLater);
    m_backEnd->stopBackEnd();
    // A thread that had finished earlier may not signal again. If both ways apply, the repeated
    // deleteLater() does no harm.
    if (m_backEnd->isThreadFinished())
        deleteLater();
}
