// The runtime's messages turned into tree changes: appends with attributes and
// subtrees, updates, removals, the meta messages and the failures that end the
// connection.
#include "../common/isolatedhome.h"
#include "controller/auimessageparser.h"
#include "sessionfixture.h"
#include "view/core/attributenametable.h"
#include "view/core/nodeunknown.h"
#include "view/core/view.h"

#include <QtTest>

namespace {

// Handshake that the session-based tests pass to processHello() before they take the view and the
// parser from the front end.
const QString hello =
    QStringLiteral("meta Connection{{protocolVersion \"102\"}{interfaceVersion \"110\"}"
                   "{encapsulation \"0\"}{filetransfer \"0\"}}\n");
// Creates the root with id 0. It has to be parsed before formOrder, whose parent id is 0.
const QString rootOrder = QStringLiteral("om 0 {{an 0 UserInterface 0 {{name \"app\"}} {}}}\n");
// One append that carries a whole subtree: parent id, tag, id, attribute list, children list. The
// nested entries, Form 2 and Label 3, leave out the operation and the parent id because the
// nesting already gives the parent.
const QString formOrder = QStringLiteral(
    "om 1 {{an 0 Window 1 {{name \"w\"}{posX \"3\"}} {{Form 2 {{name \"f\"}} {{Label 3 "
    "{{text \"hello\"}} {}}}}}}}\n");

// "Tag:id(children)" from the node down.
QString dump(const NodePointer &node)
{
    // A missing root gives a null text, which compares equal to the QString() that rows without a
    // tree expect.
    if (!node)
        return QString();
    QString text =
        QString::fromLatin1(node->tag()) + QLatin1Char(':') + QString::number(node->id());
    // Only a node of unknown tag shows its original tag text, so Gadget with id 4 is written as
    // Unknown:4"Gadget".
    if (auto *unknown = qobject_cast<NodeUnknown *>(node.data()))
        text += QLatin1Char('"') + unknown->tagText() + QLatin1Char('"');
    QStringList children;
    // Nodes the client makes itself (negative ids) are not the runtime's.
    for (const NodePointer &child : node->childNodes())
        if (child->id() > 0)
            children.append(dump(child));
    // A leaf gets no parentheses. A node whose children all have negative ids is therefore written
    // like a leaf.
    if (!children.isEmpty())
        text += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    return text;
}

// "id.name" of a node's attribute, declared or dynamic; "<none>" when the
// node is missing, "<unset>" when the attribute was never set.
QString attribute(View *view, const QString &check)
{
    // The first dot separates id and name: "3.text" asks node 3 for its attribute text.
    const qsizetype dot = check.indexOf(QLatin1Char('.'));
    const NodePointer node = view->nodeById(check.left(dot).toInt());
    if (!node)
        return QStringLiteral("<none>");
    const QString name = check.mid(dot + 1);
    QString value;
    // A non-null result means the name is declared, and the returned pointer is then the key for
    // the lookup. Otherwise the name is looked up among the dynamic attributes of the node.
    if (const char *atom = internAttributeName(name)) {
        // Asked before the value is read, so that an attribute set to an empty text stays distinct
        // from one never set. The row that expects "0.image=" relies on this difference.
        if (!node->isAttributeSet(atom))
            return QStringLiteral("<unset>");
        node->getAttribute(value, atom);
    } else {
        // The named QByteArray keeps the bytes alive while constData() is in use below.
        const QByteArray local = name.toLocal8Bit();
        if (!node->isDynamicAttributeSet(name))
            return QStringLiteral("<unset>");
        node->getDynamicAttribute(value, local.constData());
    }
    return value;
}

} // namespace

// Most tests open a Session, send it the handshake and feed texts to its parser, then look at the
// tree, the state of the view and what was sent or logged. The token, digit and version tests need
// no session: two of them build a parser on a bare View without a front end, the other calls a
// static method. Each method ending in _data fills the table for the test of the same name, which
// runs once per row.
class TestAuiMessageParser : public QObject
{
    Q_OBJECT

private slots:
    void messages_data();
    void messages();
    void tokens_data();
    void tokens();
    void digits_data();
    void digits();
    void updateNotificationsFollowTheWholeSet();
    void messageMetaQueuesAWarningBox();
    void unknownMetaWordIsAnsweredAndEnds();
    void stopEndsTheConnectionOnce();
    void throughTheServerTheSessionStays();
    void runtimeVersionNumber_data();
    void runtimeVersionNumber();
};

void TestAuiMessageParser::messages_data()
{
    // The messages of a row are parsed in order within one session. "ok" is the result of the last
    // one only, "tree" is the dump() of the root afterwards, and "checks" holds entries of the
    // form id.name=value, split in messages(). "failed" and "stopped" are independent: a row may
    // expect both.
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QStringList>("checks");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<bool>("stopped");

    const QString formTree = QStringLiteral("UserInterface:0(Window:1(Form:2(Label:3)))");

    // An order without operations succeeds and creates no root, hence the null tree.
    QTest::newRow("empty set") << QStringList{QStringLiteral("om 0 {}\n")} << true << QString()
                               << QStringList() << false << false;
    QTest::newRow("empty message")
        << QStringList{QString()} << true << QString() << QStringList() << false << false;
    // The given runtimeStatus survives although defaults are filled in, while image, which the
    // message does not mention, ends up set to an empty text and not unset.
    QTest::newRow("root, defaults after the runtime's values")
        << QStringList{QStringLiteral(
               "om 0 {{an 0 UserInterface 0 {{runtimeStatus \"processing\"}} {}}}\n")}
        << true << QStringLiteral("UserInterface:0")
        << QStringList{QStringLiteral("0.runtimeStatus=processing"), QStringLiteral("0.image=")}
        << false << false;
    // The messages never mention runtimeStatus, so "interactive" is the default. Compare the row
    // above, where the message itself gives the value.
    QTest::newRow("subtree with attributes")
        << QStringList{rootOrder, formOrder} << true << formTree
        << QStringList{QStringLiteral("0.name=app"), QStringLiteral("1.name=w"),
                       QStringLiteral("1.posX=3"), QStringLiteral("3.text=hello"),
                       QStringLiteral("0.runtimeStatus=interactive")}
        << false << false;
    // appendNode, updateNode and removeNode act like an, un and rn. Window 1 is created, renamed
    // and removed within one set, so the lookup of its name finds no node.
    QTest::newRow("long order names")
        << QStringList{rootOrder,
                       QStringLiteral("om 1 {{appendNode 0 Window 1 {} {}}{updateNode 1 {{name "
                                      "\"x\"}}}{removeNode 1}}\n")}
        << true << QStringLiteral("UserInterface:0") << QStringList{QStringLiteral("1.name=<none>")}
        << false << false;
    // Without the C++ escaping the value reads a\nb \"q\" c\\d \x. The first escape becomes a line
    // feed, the quotes and the doubled backslash become single characters, and the unknown escape
    // \x just loses its backslash.
    QTest::newRow("escapes in quoted values")
        << QStringList{rootOrder, formOrder,
                       QStringLiteral("om 2 {{un 3 {{text \"a\\nb \\\"q\\\" c\\\\d \\x\"}}}}\n")}
        << true << formTree << QStringList{QStringLiteral("3.text=a\nb \"q\" c\\d x")} << false
        << false;
    // Outside quotes a backslash counts as a blank, so the ones before the braces change nothing.
    // Inside single quotes the double quotes are ordinary characters.
    QTest::newRow("single quotes and backslash as blank")
        << QStringList{rootOrder, formOrder,
                       QStringLiteral("om 2 {\\{un 3 {{text 'say \"hi\"'}}\\}}\n")}
        << true << formTree << QStringList{QStringLiteral("3.text=say \"hi\"")} << false << false;
    // The value collected up to the end of the text is still stored in node 3, although the
    // message as a whole fails.
    QTest::newRow("unterminated quote ends the value")
        << QStringList{rootOrder, formOrder, QStringLiteral("om 2 {{un 3 {{text \"abc")} << false
        << formTree << QStringList{QStringLiteral("3.text=abc")} << true << false;
    // Both orders arrive in a single parse() call, and the second already finds the root made by
    // the first.
    QTest::newRow("two items in one message") << QStringList{rootOrder + formOrder} << true
                                              << formTree << QStringList() << false << false;
    // The empty attribute list for node 3 is a valid update that changes nothing.
    QTest::newRow("update")
        << QStringList{rootOrder, formOrder,
                       QStringLiteral("om 2 {{un 1 {{name \"w2\"}{posX \"7\"}}}{un 3 {}}}\n")}
        << true << formTree << QStringList{QStringLiteral("1.name=w2"), QStringLiteral("1.posX=7")}
        << false << false;
    // Removing Form 2 takes Label 3 out of the id table as well, so both lookups find no node.
    QTest::newRow("remove a subtree")
        << QStringList{rootOrder, formOrder, QStringLiteral("om 2 {{rn 2}}\n")} << true
        << QStringLiteral("UserInterface:0(Window:1)")
        << QStringList{QStringLiteral("2.name=<none>"), QStringLiteral("3.text=<none>")} << false
        << false;
    // Removals that follow each other go one by one: up to an unknown id or
    // a bad one, the orders after them stay undone.
    QTest::newRow("removals in a row up to an unknown id")
        << QStringList{rootOrder, formOrder, QStringLiteral("om 2 {{rn 3}{rn 9}{rn 2}}\n")} << false
        << QStringLiteral("UserInterface:0(Window:1(Form:2))")
        << QStringList{QStringLiteral("3.text=<none>"), QStringLiteral("2.name=f")} << true
        << false;
    // An id that is not a number stops the run at the same point as an unknown one: node 3 is
    // gone, node 2 remains.
    QTest::newRow("removals in a row up to a bad id")
        << QStringList{rootOrder, formOrder, QStringLiteral("om 2 {{rn 3}{rn x}{rn 2}}\n")} << false
        << QStringLiteral("UserInterface:0(Window:1(Form:2))")
        << QStringList{QStringLiteral("3.text=<none>"), QStringLiteral("2.name=f")} << true
        << false;
    // Removing node 2 has already dropped its child 3 from the table, so the second removal meets
    // an unknown id and fails the message.
    QTest::newRow("removals in a row, a child after its parent")
        << QStringList{rootOrder, formOrder, QStringLiteral("om 2 {{rn 2}{rn 3}}\n")} << false
        << QStringLiteral("UserInterface:0(Window:1)")
        << QStringList{QStringLiteral("2.name=<none>")} << true << false;
    // Removing 0 marks the view as stopped but does not cut the set short: the update of node 2
    // after it still takes effect. A later message is refused, as the row "update after stop"
    // shows.
    QTest::newRow("removals in a row, then 0 and an update")
        << QStringList{rootOrder, formOrder,
                       QStringLiteral("om 2 {{rn 3}{removeNode 0}{un 2 {{name \"g\"}}}}\n")}
        << true << QStringLiteral("UserInterface:0(Window:1(Form:2))")
        << QStringList{QStringLiteral("2.name=g")} << false << true;
    // Id 0 is special: the whole tree stays, and the order succeeds as a stop.
    QTest::newRow("remove 0 keeps the root and stops")
        << QStringList{rootOrder, formOrder, QStringLiteral("om 2 {{rn 0}}\n")} << true << formTree
        << QStringList() << false << true;
    QTest::newRow("meta Stop") << QStringList{rootOrder, QStringLiteral("meta Stop")} << true
                               << QStringLiteral("UserInterface:0") << QStringList() << false
                               << true;
    QTest::newRow("unknown remove id")
        << QStringList{rootOrder, QStringLiteral("om 1 {{rn 9}}\n")} << false
        << QStringLiteral("UserInterface:0") << QStringList() << true << false;
    QTest::newRow("unknown update id")
        << QStringList{rootOrder, QStringLiteral("om 1 {{un 9 {{name \"x\"}}}}\n")} << false
        << QStringLiteral("UserInterface:0") << QStringList() << true << false;
    QTest::newRow("update without a root")
        << QStringList{QStringLiteral("om 0 {{an 0 Window 0 {} {}}}\n"),
                       QStringLiteral("om 1 {{un 0 {{name \"x\"}}}}\n")}
        << false << QString() << QStringList{QStringLiteral("0.name=<unset>")} << true << false;
    // A refused message after a stop also marks the view as failed, so both flags end up true and
    // the name keeps its old value.
    QTest::newRow("update after stop")
        << QStringList{rootOrder, QStringLiteral("meta Stop"),
                       QStringLiteral("om 1 {{un 0 {{name \"x\"}}}}\n")}
        << false << QStringLiteral("UserInterface:0") << QStringList{QStringLiteral("0.name=app")}
        << true << true;
    // On the root, applicationName is stored as text, colorCondition is dropped, and customer is
    // kept under its own name. On the Action, acceleratorChar is stored as acceleratorName, while
    // activeDialogs is kept.
    QTest::newRow("undeclared attributes")
        << QStringList{rootOrder,
                       QStringLiteral("om 1 {{un 0 {{applicationName \"Orders\"}{colorCondition "
                                      "\"x\"}{customer \"42\"}}}{an 0 Action 5 {{acceleratorChar "
                                      "\"F5\"}{activeDialogs \"1\"}} {}}}\n")}
        << true << QStringLiteral("UserInterface:0(Action:5)")
        << QStringList{QStringLiteral("0.text=Orders"),
                       QStringLiteral("0.colorCondition=<unset>"),
                       QStringLiteral("0.customer=42"),
                       QStringLiteral("0.applicationName=<unset>"),
                       QStringLiteral("5.acceleratorName=F5"),
                       QStringLiteral("5.activeDialogs=1")}
        << false << false;
    // The same attribute is dropped on the Form but kept on the Window, so the decision depends on
    // tag and name together.
    QTest::newRow("dropped only on their own tag")
        << QStringList{rootOrder,
                       QStringLiteral("om 1 {{an 0 Window 1 {{activeDialogs \"1\"}} {{Form 2 "
                                      "{{activeDialogs \"2\"}} {}}}}}\n")}
        << true << QStringLiteral("UserInterface:0(Window:1(Form:2))")
        << QStringList{QStringLiteral("2.activeDialogs=<unset>"),
                       QStringLiteral("1.activeDialogs=1")}
        << false << false;
    QTest::newRow("unknown tag keeps its text")
        << QStringList{rootOrder, QStringLiteral("om 1 {{an 0 Gadget 4 {{shade \"2\"}} {}}}\n")}
        << true << QStringLiteral("UserInterface:0(Unknown:4\"Gadget\")")
        << QStringList{QStringLiteral("4.shade=2")} << false << false;
    // After the unknown word comes a closing brace, so the parser can go on with the next
    // operation. The row below gives the word an argument, and the message fails.
    QTest::newRow("unknown operation followed by a brace is skipped")
        << QStringList{rootOrder, QStringLiteral("om 1 {{touch}{un 0 {{name \"b\"}}}}\n")} << true
        << QStringLiteral("UserInterface:0") << QStringList{QStringLiteral("0.name=b")} << false
        << false;
    QTest::newRow("unknown operation with arguments")
        << QStringList{rootOrder, QStringLiteral("om 1 {{touch 0}}\n")} << false
        << QStringLiteral("UserInterface:0") << QStringList() << true << false;
    // The new node must not stay in the id table when its parent is unknown, hence the lookup of
    // id 7.
    QTest::newRow("parent not in the table")
        << QStringList{rootOrder, QStringLiteral("om 1 {{an 55 Window 7 {} {}}}\n")} << false
        << QStringLiteral("UserInterface:0") << QStringList{QStringLiteral("7.name=<none>")} << true
        << false;
    QTest::newRow("negative id") << QStringList{rootOrder,
                                                QStringLiteral("om 1 {{an 0 Window -1 {} {}}}\n")}
                                 << false << QStringLiteral("UserInterface:0") << QStringList()
                                 << true << false;
    QTest::newRow("id with a letter")
        << QStringList{rootOrder, QStringLiteral("om 1 {{an 0 Window 1a {} {}}}\n")} << false
        << QStringLiteral("UserInterface:0") << QStringList() << true << false;
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits. The check makes sure that no
    // Window with id 1 was created that way.
    QTest::newRow("id beyond int")
        << QStringList{rootOrder, QStringLiteral("om 1 {{an 0 Window 4294967297 {} {}}}\n")}
        << false << QStringLiteral("UserInterface:0")
        << QStringList{QStringLiteral("1.name=<none>")} << true << false;
    QTest::newRow("parent id with a sign")
        << QStringList{rootOrder, QStringLiteral("om 1 {{an +0 Window 1 {} {}}}\n")} << false
        << QStringLiteral("UserInterface:0") << QStringList() << true << false;
    // The Window is in the tree although the message fails: the append happens before the missing
    // children list is noticed, and it is not undone.
    QTest::newRow("missing children list")
        << QStringList{rootOrder, QStringLiteral("om 1 {{an 0 Window 1 {}}}\n")} << false
        << QStringLiteral("UserInterface:0(Window:1)") << QStringList() << true << false;
    // Blanks alone fail the view, unlike the completely empty message near the top of the table,
    // which succeeds.
    QTest::newRow("white space only")
        << QStringList{rootOrder, QStringLiteral("  \n")} << false
        << QStringLiteral("UserInterface:0") << QStringList() << true << false;
    // Here parse() returns false without marking the view as failed, so the connection goes on.
    // Other refused messages in this table do mark it.
    QTest::newRow("first token not a word")
        << QStringList{rootOrder, QStringLiteral("{om 1 {}}\n")} << false
        << QStringLiteral("UserInterface:0") << QStringList() << false << false;
    QTest::newRow("meta Stop with its line feed")
        << QStringList{rootOrder, QStringLiteral("meta Stop\n")} << true
        << QStringLiteral("UserInterface:0") << QStringList() << false << true;
    // A backslash and a line feed stand between the id and the attribute list. Both only end the
    // word, so the order is read as if written on one line.
    QTest::newRow("order broken over lines after a word")
        << QStringList{rootOrder, QStringLiteral("om 1 {{un 0\\\n{{name \"n\"}}}}\n")} << true
        << QStringLiteral("UserInterface:0") << QStringList{QStringLiteral("0.name=n")} << false
        << false;
    // The brace comes where the word should be, so Stop is not recognized: the view fails but does
    // not count as stopped.
    QTest::newRow("meta without a word")
        << QStringList{rootOrder, QStringLiteral("meta {Stop}\n")} << false
        << QStringLiteral("UserInterface:0") << QStringList() << true << false;
    // The second message fails the view. The third is well formed and names an existing node, yet
    // it is refused and the name stays "app".
    QTest::newRow("failed view refuses later messages")
        << QStringList{rootOrder, QStringLiteral("om 1 {{rn 9}}\n"),
                       QStringLiteral("om 2 {{un 0 {{name \"late\"}}}}\n")}
        << false << QStringLiteral("UserInterface:0") << QStringList{QStringLiteral("0.name=app")}
        << true << false;
}

void TestAuiMessageParser::messages()
{
    QFETCH(QStringList, messages);
    QFETCH(bool, ok);
    QFETCH(QString, tree);
    QFETCH(QStringList, checks);
    QFETCH(bool, failed);
    QFETCH(bool, stopped);

    // Locals are destroyed in reverse order, so the session goes first, while the host and the box
    // answers still exist.
    RecordingHost host;
    BoxAnswers boxes;
    Session session;
    // The tree stays for the checks: the end of the connection waits for a
    // worker thread that never finishes here.
    session.backEnd->threadRunning = true;
    session.frontEnd->processHello(hello);
    // value(0) gives an empty array when nothing was sent, so a missing answer fails the check
    // instead of reading past the end of the list.
    QVERIFY(session.sent.value(0).startsWith("meta Client{"));
    View *view = session.frontEnd->view();
    AuiMessageParser *parser = session.frontEnd->parser();

    // Overwritten by each message. The loop does not stop at a failure, because some rows test
    // what happens to messages that follow one.
    bool result = true;
    for (const QString &message : std::as_const(messages))
        result = parser->parse(message);
    QCOMPARE(result, ok);
    QCOMPARE(dump(view->userInterfaceNode()), tree);
    for (const QString &check : std::as_const(checks)) {
        // Only the first equals sign separates, so an expected value may contain others, and
        // "0.image=" expects an empty value.
        const qsizetype eq = check.indexOf(QLatin1Char('='));
        QCOMPARE(attribute(view, check.left(eq)), check.mid(eq + 1));
    }
    QCOMPARE(view->isFailed(), failed);
    QCOMPARE(view->isStopped(), stopped);
    // A failure or a stop over a transport that ends with the runtime's stop
    // ends the connection.
    QCOMPARE(session.frontEnd->isEnded(), failed || stopped);
}

void TestAuiMessageParser::tokens_data()
{
    // Expected tokens are written as "w:" plus a word, "q:" plus an unescaped quoted text, the
    // character itself for a brace, and "end".
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");

    QTest::newRow("words and braces")
        << QStringLiteral("om 12{an}") << QStringList{"w:om", "w:12", "{", "w:an", "}", "end"};
    // The backslash and the line feed after cd are skipped together, without an empty word between
    // them.
    QTest::newRow("line feed and backslash end a word")
        << QStringLiteral("ab\ncd\\\nx") << QStringList{"w:ab", "w:cd", "w:x", "end"};
    // Blanks that run to the end of the text do not lead straight to the end token: an empty word
    // comes first.
    QTest::newRow("blanks to the end give an empty word")
        << QStringLiteral("x  \n") << QStringList{"w:x", "w:", "end"};
    // An escaped single quote does not close a single-quoted text. In the last text the escapes
    // become one line feed and one backslash.
    QTest::newRow("quoted") << QStringLiteral("\"a b\" 'c\\'d' \"\\n\\\\\"")
                            << QStringList{"q:a b", "q:c'd", "q:\n\\", "end"};
    // A lone backslash as the last character is dropped, and the text read so far is still
    // delivered as a quoted string.
    QTest::newRow("backslash at the end of a quote")
        << QStringLiteral("\"ab\\") << QStringList{"q:ab", "end"};
    QTest::newRow("empty") << QString() << QStringList{"end"};
}

void TestAuiMessageParser::tokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    // The tokenizer works without a front end. The parser holds a pointer to the view, so the view
    // is declared first and outlives it.
    View view(nullptr);
    AuiMessageParser parser(nullptr, &view);
    parser.reset(text);
    QStringList seen;
    // The limit keeps a tokenizer that never reports the end from looping forever. The list then
    // lacks "end" and the comparison fails.
    for (int i = 0; i < 20; ++i) {
        const AuiMessageParser::Token t = parser.nextToken();
        if (t == AuiMessageParser::EndOfText) {
            seen.append(QStringLiteral("end"));
            break;
        }
        // Only words and quoted strings carry a text. For the other tokens the enum value is the
        // character code itself, so it is turned back into a character below.
        if (t == AuiMessageParser::Word)
            seen.append(QLatin1String("w:") + parser.word().toString());
        else if (t == AuiMessageParser::QuotedString)
            seen.append(QLatin1String("q:") + parser.value());
        else
            seen.append(QString(QChar(int(t))));
    }
    QCOMPARE(seen, tokens);
}

void TestAuiMessageParser::digits_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("zero") << QStringLiteral("0") << true << 0;
    // An empty word is accepted and counts as 0.
    QTest::newRow("empty") << QString() << true << 0;
    QTest::newRow("number") << QStringLiteral("4711") << true << 4711;
    QTest::newRow("leading zeros") << QStringLiteral("007") << true << 7;
    // The largest int still passes, while the next row, one higher, is refused instead of wrapping
    // to a negative number.
    QTest::newRow("int max") << QStringLiteral("2147483647") << true << 2147483647;
    QTest::newRow("overflow") << QStringLiteral("2147483648") << false << 0;
    QTest::newRow("minus") << QStringLiteral("-3") << false << 0;
    QTest::newRow("plus") << QStringLiteral("+3") << false << 0;
    QTest::newRow("letter") << QStringLiteral("3a") << false << 0;
    // Nothing is trimmed: one trailing line feed is enough to refuse the number.
    QTest::newRow("line feed") << QStringLiteral("3\n") << false << 0;
}

void TestAuiMessageParser::digits()
{
    QFETCH(QString, word);
    QFETCH(bool, ok);
    QFETCH(int, value);
    // No row expects -1, so a conversion that reports success without writing a result is caught.
    // After a refusal the content of the variable is left open and not compared.
    int result = -1;
    QCOMPARE(AuiMessageParser::digitsToInt(word, &result), ok);
    if (ok)
        QCOMPARE(result, value);
}

void TestAuiMessageParser::updateNotificationsFollowTheWholeSet()
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(hello);
    View *view = session.frontEnd->view();
    AuiMessageParser *parser = session.frontEnd->parser();
    QVERIFY(parser->parse(rootOrder));
    QVERIFY(parser->parse(formOrder));

    QStringList order;
    // Records the signals of one node in the shared list, so that the order across nodes can be
    // compared. The viewBuilt flag is set by hand, since it decides whether the node gets the
    // notifications after an update.
    const auto watch = [&](int id, bool built) {
        const NodePointer node = view->nodeById(id);
        node->flags().viewBuilt = built;
        // Captured by value in the slots below, because this local is gone when the signals
        // arrive.
        const QString tag = QString::number(id);
        connect(node.data(), &Node::onSetAttribute, this,
                [&order, tag, view](const char *name, const QString &value) {
                    // Also notes whether the view was still in its update when the attribute was
                    // set.
                    order.append(tag + QLatin1String(" set ") + QLatin1String(name) +
                                 QLatin1Char('=') + value +
                                 (view->isUpdateInProgress() ? QLatin1String(" updating")
                                                             : QLatin1String("")));
                });
        connect(node.data(), &Node::onEventuallyShowAfterUpdate, this,
                [&order, tag] { order.append(tag + QLatin1String(" show")); });
        connect(node.data(), &Node::onAfterUpdateDone, this,
                [&order, tag] { order.append(tag + QLatin1String(" done")); });
    };
    watch(3, true);
    watch(1, true);
    watch(2, false); // no view yet: no notifications
    QVERIFY(parser->parse(QStringLiteral(
        "om 3 {{un 3 {{text \"t\"}}}{un 2 {{name \"g\"}}}{un 1 {{name \"n\"}}}{un 3 {}}}\n")));
    // All attributes are set first, while the update is in progress, and only then do the
    // notifications follow in the order of the updates. Node 3 is named twice and gets two pairs,
    // the second for an empty attribute list. Node 2 reports its attribute but no pair, as its
    // flag is false.
    QCOMPARE(order,
             (QStringList{"3 set text=t updating", "2 set name=g updating", "1 set name=n updating",
                          "3 show", "3 done", "1 show", "1 done", "3 show", "3 done"}));
    // The flag must be cleared once the set is done.
    QVERIFY(!view->isUpdateInProgress());
}

void TestAuiMessageParser::messageMetaQueuesAWarningBox()
{
    RecordingHost host;
    BoxAnswers boxes;
    Session session;
    session.frontEnd->processHello(hello);
    AuiMessageParser *parser = session.frontEnd->parser();
    // Type and number of the message go into the title of the box, and the text arrives with its
    // escaped quotes resolved.
    QVERIFY(parser->parse(QStringLiteral(
        "meta Message{{type \"Error\"}{number \"-1206\"}{text \"Disk \\\"C\\\" full\"}}\n")));
    // Keeps the event loop running until the box is requested, which need not have happened when
    // parse() returns.
    QTRY_COMPARE(boxes.requests.size(), 1);
    const MessageBoxManager::Request &box = boxes.requests.first();
    QCOMPARE(box.title, QStringLiteral("Runtime system Error message (-1206)"));
    QCOMPARE(box.text, QStringLiteral("Disk \"C\" full"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!box.modal);
    QVERIFY(!box.parent && !box.receiver);

    // An unknown key fails the message and ends the connection.
    QVERIFY(!parser->parse(QStringLiteral("meta Message{{colour \"red\"}}\n")));
    QVERIFY(session.frontEnd->view()->isFailed());
    QVERIFY(session.frontEnd->isEnded());
}

void TestAuiMessageParser::unknownMetaWordIsAnsweredAndEnds()
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(hello);
    // Drops the handshake answer, so that the comparison below sees only what the unknown word
    // triggers. The list of types is not cleared.
    session.sent.clear();
    QVERIFY(!session.frontEnd->parser()->parse(QStringLiteral("meta Restart{}\n")));
    QCOMPARE(session.sent, QList<QByteArray>{"meta Error{{number \"4\"}{message \"Wrong "
                                             "connection string\"}}\n"});
    // Two entries: one for the handshake answer, whose text was cleared above, and one for the
    // error.
    QCOMPARE(session.types, (QList<int>{0, 0}));
    QVERIFY(session.frontEnd->view()->isFailed());
    QCOMPARE(session.backEnd->stops, 0); // no worker thread: the front end finishes at once
    QVERIFY(session.frontEnd->isEnded());
}

void TestAuiMessageParser::stopEndsTheConnectionOnce()
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(hello);
    AuiMessageParser *parser = session.frontEnd->parser();
    QVERIFY(parser->parse(rootOrder));
    QVERIFY(parser->parse(QStringLiteral("meta Stop\n")));
    QVERIFY(session.frontEnd->isStopReceived());
    QVERIFY(session.frontEnd->isEnded());
    // Counts the log records that announce the end. Each comparison adds 0 or 1, so a second end
    // of the connection would show up as 2.
    int ends = 0;
    for (const LogMessage &r : std::as_const(host.records))
        ends += r.text == QLatin1String("end of connection");
    QCOMPARE(ends, 1);
    // The View goes, then the front end with its connection.
    QPointer<View> view = session.frontEnd->view();
    // Both pointers become null on deletion, which may happen only once the event loop runs, hence
    // the waiting checks.
    QTRY_VERIFY(view.isNull());
    QTRY_VERIFY(session.frontEnd.isNull());
}

void TestAuiMessageParser::throughTheServerTheSessionStays()
{
    RecordingHost host;
    // With these arguments neither a stop nor a failure ends the front end, in contrast to the
    // default session used in messages().
    Session session(false, true);
    session.frontEnd->processHello(hello);
    AuiMessageParser *parser = session.frontEnd->parser();
    QVERIFY(parser->parse(rootOrder));
    // The removal of node 0 stops the View; the server is asked for changes
    // and the front end stays.
    QVERIFY(parser->parse(QStringLiteral("om 1 {{rn 0}}\n")));
    // The stop is noted in the view and in the front end, yet the connection stays open.
    QVERIFY(session.frontEnd->view()->isStopped());
    QVERIFY(session.frontEnd->isStopReceived());
    QVERIFY(!session.frontEnd->isEnded());
    // A failure asks the server to close the application instead of ending
    // the connection here.
    QVERIFY(!parser->parse(QStringLiteral("om 2 {{rn 9}}\n")));
    QVERIFY(session.frontEnd->view()->isFailed());
    QVERIFY(!session.frontEnd->isEnded());
}

void TestAuiMessageParser::runtimeVersionNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    // Only the first two fields count and are read as a decimal number: "3.20.05" gives 3.20,
    // which equals 3.2.
    QTest::newRow("three fields") << QStringLiteral("3.20.05") << 3.2;
    QTest::newRow("two fields") << QStringLiteral("2.00") << 2.0;
    QTest::newRow("one field") << QStringLiteral("4") << 4.0;
    // A text that is no number gives 0 and not an error.
    QTest::newRow("not a number") << QStringLiteral("x.y") << 0.0;
}

void TestAuiMessageParser::runtimeVersionNumber()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    View view(nullptr);
    AuiMessageParser parser(nullptr, &view);
    // The version is stored in the view, from which the checks at the end read it both as text and
    // as number.
    parser.setRuntimeVersion(text);
    // Without connection a failing message only marks the View.
    QVERIFY(!parser.parse(QStringLiteral("om 0 {{rn 5}}\n")));
    QVERIFY(view.isFailed());
    // The text stays as given, even where the number drops the third field or falls back to 0.
    QCOMPARE(view.runtimeVersion(), text);
    QCOMPARE(view.runtimeVersionNumber(), number);
}

MOX_TEST_MAIN(TestAuiMessageParser)
#include "tst_auimessageparser.moc"
