/*
 * Reads the runtime's messages and turns them into changes of the View's node tree and into
 * connection settings. parse() walks over the items of a message: order sets append, remove or
 * update nodes, while meta items carry the handshake, a message box or the stop. The readers share
 * one cursor, m_pos, and nextToken() leaves its result in m_word or m_value, where a later call
 * overwrites it. When the reader of an item returns false, parse() calls fail(), which marks the
 * View failed and starts the closing.
 */
#include "controller/auimessageparser.h"

#include "connection/connection.h"
#include "connection/connectionbackend.h"
#include "connection/connectionbackendthreadprivate.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/cfeaui.h"
#include "view/core/attributenametable.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/core/view.h"
#include "view/tables/ntreeitem.h"

#include <QCoreApplication>
#include <limits>

namespace {

// Protocol words.
constexpr QStringView kOm = u"om";
// The short and the long spelling of an order are treated alike.
constexpr QStringView kAppend = u"an";
constexpr QStringView kAppendLong = u"appendNode";
constexpr QStringView kRemove = u"rn";
constexpr QStringView kRemoveLong = u"removeNode";
constexpr QStringView kUpdate = u"un";
constexpr QStringView kUpdateLong = u"updateNode";
constexpr QStringView kMeta = u"meta";
constexpr QStringView kConnection = u"Connection";
constexpr QStringView kClientInfo = u"ClientInfo";
constexpr QStringView kMessage = u"Message";
constexpr QStringView kStop = u"Stop";
constexpr QStringView kType = u"type";
constexpr QStringView kNumber = u"number";
constexpr QStringView kText = u"text";
constexpr QStringView kFrontEndId = u"frontEndID";
constexpr QStringView kProtocolVersion = u"protocolVersion";
constexpr QStringView kInterfaceVersion = u"interfaceVersion";
constexpr QStringView kVersion = u"version";
constexpr QStringView kFileTransfer = u"filetransfer";
constexpr QStringView kFileTransferVersion = u"filetransferVersion";
constexpr QStringView kEncoding = u"encoding";
constexpr QStringView kEncapsulation = u"encapsulation";
constexpr QStringView kCompression = u"compression";
constexpr QStringView kRuntimeVersion = u"runtimeVersion";
constexpr QStringView kProcId = u"procId";
constexpr QStringView kProcIdParent = u"procIdParent";
constexpr QStringView kProcIdWaiting = u"procIdWaiting";
constexpr QStringView kProgramName = u"programName";

// The protocol version must match exactly. The interface version may differ, but only an equal one
// counts as current in parseConnectionMeta().
constexpr int currentProtocolVersion = 102;
constexpr int currentInterfaceVersion = 110;

// Recorded for a handshake without properties or without the current interface version, whatever
// version the runtime named.
const QString legacyRuntimeVersion = QStringLiteral("1.30");
// Recorded for a runtime with the current interface version that does not name its own version.
const QString defaultRuntimeVersion = QStringLiteral("2.00");
const QString wrongConnectionString = QStringLiteral("Wrong connection string");

bool isSpace(QChar c)
{
    // A backslash outside quotes is white space too.
    return c == u' ' || c == u'\n' || c == u'\\';
}

} // namespace

AuiMessageParser::AuiMessageParser(AUIConnection *connection, View *view)
    : m_connection(connection)
    , m_view(view)
{}

// m_word is a view into m_text, so words read from the previous message must not be used after
// this.
void AuiMessageParser::reset(const QString &text)
{
    m_text = text;
    m_length = int(m_text.size());
    m_pos = 0;
}

// Gives a brace as its own token, a quoted value in m_value without its quotes, and anything else
// as a word in m_word. EndOfText comes only when the call starts at the end of the text.
AuiMessageParser::Token AuiMessageParser::nextToken()
{
    if (m_pos >= m_length)
        return EndOfText;
    const QChar *data = m_text.constData();
    while (m_pos < m_length && isSpace(data[m_pos]))
        ++m_pos;
    // White space up to the end gives an empty word, not EndOfText. Where parse() expects an item,
    // that matches neither protocol word and fails the message.
    if (m_pos >= m_length) {
        m_word = QStringView();
        return Word;
    }
    const QChar c = data[m_pos];
    if (c == u'"' || c == u'\'') {
        ++m_pos;
        // Most values hold no escape: take them in one piece.
        int end = m_pos;
        while (end < m_length && data[end] != c && data[end] != u'\\')
            ++end;
        // A missing closing quote is accepted: the value runs to the end of the text, and the next
        // call gives EndOfText.
        if (end >= m_length || data[end] == c) {
            m_value = QString(data + m_pos, end - m_pos);
            m_pos = end < m_length ? end + 1 : end;
            return QuotedString;
        }
        // A backslash was met: keep the part before it and go on from there, one character at a
        // time.
        m_value = QString(data + m_pos, end - m_pos);
        m_pos = end;
        while (m_pos < m_length) {
            const QChar d = data[m_pos++];
            if (d == c)
                return QuotedString;
            // Undoes the escapes that auiEscape writes: backslash n gives a line feed, another
            // escaped character stands for itself. So a\"b inside double quotes yields a"b. A lone
            // backslash at the end of the text is dropped.
            if (d == u'\\') {
                if (m_pos < m_length) {
                    const QChar e = data[m_pos++];
                    m_value.append(e == u'n' ? QChar(u'\n') : e);
                }
                continue;
            }
            m_value.append(d);
        }
        return QuotedString;
    }
    if (c == u'{' || c == u'}') {
        ++m_pos;
        // Works only while OpenBrace and CloseBrace have the character codes of the braces as
        // their values.
        return Token(c.unicode());
    }
    // A word ends at a brace or at white space, the line feed included: every
    // message ends with one, and "meta Stop" must not read as "Stop\n".
    const int start = m_pos;
    // A quote does not end a word: only one at the start of a token opens a quoted string.
    while (m_pos < m_length) {
        const QChar d = data[m_pos];
        if (d == u'{' || d == u'}' || isSpace(d))
            break;
        ++m_pos;
    }
    // No copy is made. A caller may keep this view while it reads further tokens, as long as
    // m_text is not replaced.
    m_word = QStringView(data + start, m_pos - start);
    return Word;
}

// Takes digits only, so a sign is refused and no id can be negative. An empty word gives 0.
bool AuiMessageParser::digitsToInt(QStringView word, int *value)
{
    qint64 result = 0;
    for (const QChar c : word) {
        if (c < u'0' || c > u'9')
            return false;
        // The sum is 64 bits wide and is tested after each digit, so it cannot overflow:
        // 2147483647 passes, 2147483648 is refused at its last digit.
        result = result * 10 + (c.unicode() - u'0');
        if (result > std::numeric_limits<int>::max())
            return false;
    }
    *value = int(result);
    return true;
}

bool AuiMessageParser::readId(int *id)
{
    return nextToken() == Word && digitsToInt(m_word, id);
}

bool AuiMessageParser::parse(const QString &message)
{
    // A View that has failed takes no further message; fail() is not run a second time.
    if (!m_view || m_view->isFailed())
        return false;
    reset(message);
    bool ok = true;
    while (m_pos < m_length) {
        // An item that does not start with a word is refused without ending
        // anything: the runtime may go on.
        if (nextToken() != Word)
            return false;
        if (m_word == kOm) {
            ok = parseOrderSet();
        } else if (m_word == kMeta) {
            if (nextToken() != Word) {
                ok = false;
            } else if (m_word == kConnection || m_word == kClientInfo) {
                ok = parseConnectionMeta();
            } else if (m_word == kMessage) {
                ok = parseMessageMeta();
            } else if (m_word == kStop) {
                // Only noted here: the items that follow are still read, and the ending is handled
                // once the whole message has succeeded.
                m_stopSeen = true;
            } else {
                if (CFEAui *fe = frontEnd())
                    fe->sendError(4, wrongConnectionString);
                ok = false;
            }
        } else {
            ok = false;
        }
        if (!ok)
            break;
        // The line feed between two items.
        ++m_pos;
    }
    CFEAui *fe = frontEnd();
    Connection *connection = m_connection ? m_connection->connection() : nullptr;
    ConnectionBackEnd *backEnd = connection ? connection->backEnd() : nullptr;
    // Comes before the stop: when a later item fails, a Stop read earlier in the message does not
    // mark the View stopped.
    if (!ok) {
        fail();
        return false;
    }
    if (m_stopSeen) {
        m_view->setStopped(true);
        if (fe)
            fe->setStopReceived();
        // The queued call runs from the event loop of the thread that p belongs to, not in the
        // middle of this method. Qt drops it if p is destroyed first.
        if (backEnd && backEnd->isHttp()) {
            if (ConnectionBackEndThreadPrivate *p = backEnd->threadPrivate())
                QMetaObject::invokeMethod(
                    p, [p] { p->askForChanges(); }, Qt::QueuedConnection);
        }
        // backEnd was reached through connection, so connection cannot be null here.
        if (backEnd && backEnd->endsWithRuntimeStop()) {
            if (fe && connection->isOmnivue())
                emit fe->proceedNextLoggingStep();
            if (fe)
                fe->endConnection();
        }
    }
    return true;
}

CFEAui *AuiMessageParser::frontEnd() const
{
    return m_connection ? m_connection->frontEnd() : nullptr;
}

void AuiMessageParser::fail()
{
    // parse() has already checked m_view. With the flag set, later calls of parse() return at
    // once.
    m_view->setFailed(true);
    Connection *connection = m_connection ? m_connection->connection() : nullptr;
    ConnectionBackEnd *backEnd = connection ? connection->backEnd() : nullptr;
    // Over HTTP the closing is requested through the back end's own thread, and endConnection() is
    // not called from here.
    if (backEnd && backEnd->isHttp()) {
        if (ConnectionBackEndThreadPrivate *p = backEnd->threadPrivate())
            QMetaObject::invokeMethod(
                p, [p] { p->sendCloseApp(); }, Qt::QueuedConnection);
        return;
    }
    if (CFEAui *fe = frontEnd())
        fe->endConnection();
}

void AuiMessageParser::logError(const QString &text)
{
    if (Connection *connection = m_connection ? m_connection->connection() : nullptr)
        connection->writeLog(LogMessage::Error, LogMessage::Lowest, text);
    else
        qWarning("%s", qPrintable(text));
}

// Reads for example om 7 {{rn 12}{un 3 {{text "a"}}}}: a number, then braces around the orders.
// Orders take effect as they are read, so an error halfway leaves the earlier ones carried out
// while the false result fails the View.
bool AuiMessageParser::parseOrderSet()
{
    // The order number; its value is not used.
    if (nextToken() != Word || nextToken() != OpenBrace)
        return false;
    QList<NodePointer> updated;
    Token token = nextToken();
    while (token == OpenBrace) {
        if (nextToken() != Word)
            return false;
        // Kept apart because reading the id overwrites m_word.
        const QStringView operation = m_word;
        int id = 0;
        if (operation == kAppend || operation == kAppendLong) {
            if (!readId(&id))
                return false;
            // Null for an unknown id; parseNode() then accepts only a node with id 0.
            const NodePointer parent = m_view->nodeById(id);
            const int newId = parseNode(parent);
            if (newId == -1)
                return false;
            if (const NodePointer node = m_view->nodeById(newId)) {
                node->flags().queuedForRender = true;
                m_view->addToBeRendered(node);
                // The root that the runtime sends first is the View's.
                const NodePointer &root = m_view->userInterfaceNode();
                // A live root is not replaced: the new node is taken only if there is no root yet
                // or the present one is marked removed.
                if (!parent && node->tag() == aui::tag::UserInterface &&
                    (!root || root->flags().removed))
                    m_view->setUserInterfaceNode(node);
            }
        } else if (operation == kRemove || operation == kRemoveLong) {
            if (!readId(&id))
                return false;
            // The removals that follow at once are taken with this one, so
            // that sibling rows of a tree leave in one step. Each goes in its
            // turn as before; the position stays after the last id taken.
            QList<int> ids{id};
            // Looks ahead for another removal. For {rn 12}{rn 13}{un 5 ...} it collects 12 and 13,
            // fails at un and goes back to just behind 13, so that the closing brace of that order
            // is still there for the check after the branches.
            for (;;) {
                const int mark = m_pos;
                int next = 0;
                if (nextToken() == CloseBrace && nextToken() == OpenBrace && nextToken() == Word &&
                    (m_word == kRemove || m_word == kRemoveLong) && readId(&next)) {
                    ids.append(next);
                    continue;
                }
                m_pos = mark;
                break;
            }
            // The step is left to the branches, since a tree item can use up several ids at once.
            for (int i = 0; i < ids.size();) {
                const NodePointer node = m_view->nodeById(ids.at(i));
                // Each id is looked up when its turn comes, so an unknown one fails the set after
                // the removals before it are done.
                if (!node)
                    return false;
                if (ids.at(i) == 0) {
                    // The root stays; the session ends after this set.
                    m_stopSeen = true;
                    ++i;
                } else if (node->tag() == aui::tag::TreeItem) {
                    // Returns how many ids, counted from i, it has dealt with. It must be at least
                    // one, or the loop would not advance.
                    i += static_cast<NTreeItem *>(node.get())->removeWithFollowing(ids, i);
                } else {
                    // Done while the node still has its place in the tree.
                    node->invalidateWindowLayout();
                    node->removeFromTree();
                    ++i;
                }
            }
        } else if (operation == kUpdate || operation == kUpdateLong) {
            if (!readId(&id))
                return false;
            const NodePointer node = m_view->nodeById(id);
            // The flag is read before the new attributes are set. A node updated twice in one set
            // is listed twice and gets its closing calls twice.
            if (node && node->flags().viewBuilt)
                updated.append(node);
            const NodePointer &root = m_view->userInterfaceNode();
            // An update for an unknown node, without a live root, or after the View has stopped or
            // ended counts as an error of the whole message.
            if (m_view->isStopped() || m_view->isEnded() || !root || root->flags().removed || !node)
                return false;
            // Spans the setting of the attributes; the result is tested only after the flag is
            // cleared, so a failed update does not leave it on.
            m_view->setUpdateInProgress(true);
            const bool ok = nextToken() == OpenBrace && parseAttributes(node);
            m_view->setUpdateInProgress(false);
            if (!ok)
                return false;
            node->attributesUpdated();
        }
        if (nextToken() != CloseBrace)
            return false;
        token = nextToken();
    }
    m_view->resetLayoutRequests();
    // Waits for the end of the set, so that these calls find all its orders carried out. A node
    // that a later order removed is still called.
    for (const NodePointer &node : std::as_const(updated)) {
        node->eventuallyShowAfterUpdate();
        emit node->onEventuallyShowAfterUpdate();
        node->afterUpdateDone();
        emit node->onAfterUpdateDone();
    }
    return true;
}

// The caller has read the opening brace of the list. The token that ends the loop, normally the
// closing brace, is used up here, so an empty list {} is fine.
bool AuiMessageParser::parseAttributes(const NodePointer &node)
{
    Token token = nextToken();
    while (token == OpenBrace) {
        if (nextToken() != Word)
            return false;
        const QStringView name = m_word;
        if (nextToken() != QuotedString)
            return false;
        // Null means that the name is not in the table of declared attributes.
        if (const char *atom = internAttributeName(name))
            node->setAttribute(atom, m_value);
        else
            setUndeclaredAttribute(name.toString(), m_value, node);
        if (nextToken() != CloseBrace)
            return false;
        token = nextToken();
    }
    return true;
}

// Reads for example Form 3 {{text "a"}} {{Image 4 {} {}}}: tag, id, attributes, then the children,
// each in braces and read by recursion. Gives the node's id, or -1 on error, which no valid id can
// equal.
int AuiMessageParser::parseNode(const NodePointer &parent)
{
    // The recursion uses stack for each level, so the depth of a message must be bounded.
    if (m_depth >= MaxNodeDepth) {
        logError(QStringLiteral("The runtime system sent nodes nested more than %1 deep, the "
                                "application will be closed.")
                     .arg(MaxNodeDepth));
        return -1;
    }
    struct Level
    {
        int &depth;
        explicit Level(int &d)
            : depth(d)
        {
            ++depth;
        }
        // Runs on every way out, the error returns included. m_depth outlives the call and would
        // otherwise stay raised for the next node.
        ~Level() { --depth; }
    } level(m_depth);
    if (nextToken() != Word)
        return -1;
    const QStringView tag = m_word;
    int id = 0;
    // Without a parent only id 0 is accepted, the id of the root.
    if (!readId(&id) || (!parent && id != 0) || nextToken() != OpenBrace)
        return -1;
    const NodePointer node(createNode(m_view, parent, id, tag));
    if (!node)
        return -1;
    if (!parseAttributes(node))
        return -1;
    // Tested again because the View may have come to fail while the attributes were set.
    if (m_view->isFailed() || nextToken() != OpenBrace)
        return -1;
    // A View being torn down completes no node.
    const bool complete = !m_view->isTerminating();
    // The answer is taken once, so setDefaultAttributes() and creationDone() go together even if
    // the View starts terminating while the children are read. The defaults come after the
    // attributes sent and before the first child.
    if (complete)
        node->setDefaultAttributes();
    Token token = nextToken();
    while (token == OpenBrace) {
        if (parseNode(node) == -1 || nextToken() != CloseBrace)
            return -1;
        token = nextToken();
    }
    // By now the children are complete. The parent hears of this node before the node's own
    // creationDone().
    if (complete) {
        if (parent)
            parent->afterChildCreated();
        node->creationDone();
    }
    return id;
}

// Handles names missing from the attribute table in one of three ways: stored under another
// attribute, dropped, or kept as a dynamic attribute.
void AuiMessageParser::setUndeclaredAttribute(const QString &name, const QString &value,
                                              const NodePointer &node)
{
    namespace tag = aui::tag;
    const char *nodeTag = node->tag();
    if (nodeTag == tag::UserInterface && name == QLatin1String("applicationName")) {
        node->setAttribute(aui::attr::text, value);
        return;
    }
    if (nodeTag == tag::Action && name == QLatin1String("acceleratorChar")) {
        node->setAttribute(aui::attr::acceleratorName, value);
        return;
    }
    // Known names that are dropped, so that they do not turn up as dynamic attributes. The tag
    // matters for all but colorCondition, which is dropped on every node.
    if ((nodeTag == tag::Form && name == QLatin1String("activeDialogs")) ||
        (nodeTag == tag::StartMenuCommand && name == QLatin1String("exec")) ||
        (nodeTag == tag::ToolBarItem && name == QLatin1String("hideAction")) ||
        (nodeTag == tag::Image &&
         (name == QLatin1String("pixelWidth") || name == QLatin1String("pixelHeight"))) ||
        (nodeTag == tag::FunctionCall && name == QLatin1String("expectResult")) ||
        name == QLatin1String("colorCondition"))
        return;
    // The converted name lives only until the end of this statement, so the callee must not keep
    // the pointer.
    node->setDynamicAttribute(name.toLocal8Bit().constData(), value);
}

bool AuiMessageParser::parseMessageMeta()
{
    if (nextToken() != OpenBrace)
        return false;
    QString type;
    QString number;
    QString text;
    Token token = nextToken();
    while (token == OpenBrace) {
        if (nextToken() != Word)
            return false;
        // An unknown key fails the message. A missing key leaves its text empty, and of a repeated
        // one the last value counts.
        QString *target = m_word == kType     ? &type
                          : m_word == kNumber ? &number
                          : m_word == kText   ? &text
                                              : nullptr;
        if (!target || nextToken() != QuotedString)
            return false;
        *target = m_value;
        if (nextToken() != CloseBrace)
            return false;
        token = nextToken();
    }
    // arg() with two values replaces both in one pass, so a "%2" inside the type sent by the
    // runtime is left as it is.
    const QString title =
        QCoreApplication::translate("AuiMessageParser", "Runtime system %1 message (%2)")
            .arg(type, number);
    ConnectionHost::instance()->queueMessageBox(title, text, nullptr, QMessageBox::Warning,
                                                QMessageBox::Ok, QMessageBox::Ok, nullptr);
    return true;
}

// Keeps the full text and makes a number of its first two fields: "3.20.05" gives 3.2. Text that
// is no number gives 0.
void AuiMessageParser::setRuntimeVersion(const QString &version)
{
    const QStringList fields = version.split(QLatin1Char('.'));
    const double number = fields.mid(0, 2).join(QLatin1Char('.')).toDouble();
    m_view->setRuntimeVersion(version, number);
}

// Reads the whole property list first, since its order is free, then settles the runtime version,
// checks the key and last decides whether to admit the runtime. Settings are applied as they are
// read, also when the handshake is refused later.
bool AuiMessageParser::parseConnectionMeta()
{
    CFEAui *fe = frontEnd();
    // A front end is reached only through m_connection, so that pointer is not null when fe is
    // set.
    Connection *connection = fe ? m_connection->connection() : nullptr;
    if (!fe || !connection)
        return false;
    const bool throughServer = m_connection->connectionMode() == 1;
    const bool omnivue = connection->isOmnivue();
    QString frontEndId;
    QString runtimeVersion;
    // Set when the runtime names exactly the current interface version; without it only debug mode
    // or a log replay gets through.
    bool current = false;
    // Set when an encapsulation or file transfer property was not granted.
    bool refused = false;

    if (nextToken() != OpenBrace)
        return false;
    Token token = nextToken();
    // An empty list, as in meta Connection {}, leaves current false.
    if (token != OpenBrace) {
        setRuntimeVersion(legacyRuntimeVersion);
    } else {
        while (token == OpenBrace) {
            if (nextToken() != Word)
                return false;
            const QStringView key = m_word;
            // Values are quoted; only frontEndID may also come as a bare word.
            const Token valueToken = nextToken();
            QString value;
            if (valueToken == QuotedString)
                value = m_value;
            else if (valueToken == Word && key == kFrontEndId)
                value = m_word.toString();
            else
                return false;

            if (key == kFrontEndId) {
                frontEndId = value;
            } else if (key == kEncoding) {
                // The result is ignored: an unknown character set keeps the previous codec and
                // does not end the handshake.
                m_connection->setEncoding(value);
            } else if (key == kProtocolVersion) {
                // Text that is no number reads as 0 and is refused as well.
                if (value.toInt() != currentProtocolVersion) {
                    fe->sendError(2, QStringLiteral(
                                         "Unexpected protocol version sent by the runtime system"));
                    return false;
                }
            } else if (key == kInterfaceVersion || key == kVersion) {
                const int version = value.toInt();
                // In a log replay a newer version raises no question; current stays false and the
                // debug or replay branch below takes over.
                if (!m_connection->isLogReplay() && version > currentInterfaceVersion) {
                    const QMessageBox::StandardButton answer =
                        ConnectionHost::instance()->execMessageBox(
                            QCoreApplication::translate("AuiMessageParser", "Error"),
                            QCoreApplication::translate(
                                "AuiMessageParser",
                                "Unexpected protocol version sent by the runtime system.\nYou can "
                                "continue, but the application may be unstable..."),
                            nullptr, QMessageBox::Warning, QMessageBox::Abort | QMessageBox::Ignore,
                            QMessageBox::Abort);
                    if (answer != QMessageBox::Ignore) {
                        fe->sendError(1, QStringLiteral("Unexpected interface version sent by "
                                                        "the runtime system"));
                        return false;
                    }
                } else if (version == currentInterfaceVersion) {
                    current = true;
                }
            } else if (key == kEncapsulation) {
                // Any value but "1", or a connection through the application server, sets refused,
                // which also holds back the switching on of both features after the loop.
                if (value == QLatin1String("1") && !throughServer)
                    fe->setEncapsulated(true);
                else
                    refused = true;
            } else if (key == kCompression) {
                // Another method, or compression in the Omnivue mode, is passed over without
                // counting as refused.
                if (!omnivue && value == QLatin1String("zlib"))
                    fe->setCompressionName(value);
            } else if (key == kFileTransfer) {
                if (value == QLatin1String("1") && !throughServer)
                    fe->setFileTransferEnabled(true);
                else
                    refused = true;
            } else if (key == kFileTransferVersion) {
                m_view->setFileTransferVersion(value.toInt());
            } else if (key == kRuntimeVersion) {
                runtimeVersion = value;
            } else if (key == kProcId) {
                fe->setProcId(value);
            } else if (key == kProcIdParent) {
                fe->setProcIdParent(value);
            } else if (key == kProcIdWaiting) {
                fe->setProcIdWaiting(value);
            } else if (key == kProgramName) {
                m_view->setProgramName(value);
            }
            // A key that matched no branch has been skipped without error, so a runtime may send
            // further properties.
            if (nextToken() != CloseBrace)
                return false;
            token = nextToken();
        }
        if (!current) {
            setRuntimeVersion(legacyRuntimeVersion);
        } else {
            // A current runtime that mentions neither feature gets both. With encapsulation "1"
            // and filetransfer "0" on a direct connection, the first is already on and the second
            // is not switched on here.
            if (!refused) {
                fe->setEncapsulated(true);
                fe->setFileTransferEnabled(true);
            }
            setRuntimeVersion(runtimeVersion.isEmpty() ? defaultRuntimeVersion : runtimeVersion);
        }
    }

    // Only a runtime that passes the key check gets an answer.
    ConnectionBackEnd *backEnd = connection->backEnd();
    // Must wait for the end of the list, because the id may stand anywhere in it. It is empty if
    // none was sent, and the back end judges that too.
    if (!backEnd || !backEnd->isConnectionAllowed(frontEndId))
        return false;

    // Such a runtime is answered with the client line instead of the client meta message.
    if (!current) {
        if (ConnectionHost::instance()->isDebugMode() || m_connection->isLogReplay()) {
            fe->connectionAdmitted();
            fe->sendClientLine();
            return true;
        }
        fe->sendError(4, wrongConnectionString);
        return false;
    }
    if (!omnivue) {
        fe->connectionAdmitted();
        fe->sendClientMeta(0);
        return true;
    }
    // "3.20" converts to the same double as the literal 3.2, so version 3.20 itself passes, while
    // the default "2.00" does not.
    if (m_view->runtimeVersionNumber() >= 3.2) {
        fe->connectionAdmitted();
        // Direct connections go on at once; through the application server or in a replay this
        // step is not taken here.
        if (m_connection->connectionMode() == 2 && !m_connection->isLogReplay())
            fe->afterHandshake();
        return true;
    }
    const QString text =
        QStringLiteral(
            "Cannot use omnivue with runtime prior to version 3.20. (current version: %1)")
            .arg(m_view->runtimeVersion());
    // The user sees the same text that goes out as the error.
    connection->displayMessageBox(text);
    fe->sendError(4, text);
    return false;
}
