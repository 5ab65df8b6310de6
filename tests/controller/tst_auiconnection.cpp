// The connection facade: character sets checked against the C library's
// iconv, typographic substitutes, and what it forwards to the front end.
#include "../common/isolatedhome.h"
#include "controller/auiconnection.h"
#include "controller/auimessageparser.h"
#include "controller/controllerui.h"
#include "sessionfixture.h"
#include "view/core/nodeunknown.h"
#include "view/core/view.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextCodec>
#include <QWidget>

#include <cerrno>
#include <iconv.h>

namespace {

// The text converted from UTF-8 to the character set by iconv(3); false when
// iconv does not know the set or cannot convert every character.
bool iconvEncode(const char *charset, const QString &text, QByteArray *out)
{
    iconv_t cd = iconv_open(charset, "UTF-8");
    if (cd == iconv_t(-1))
        return false;
    QByteArray in = text.toUtf8();
    QByteArray buffer(in.size() * 4 + 16, '\0');
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char *outPtr = buffer.data();
    size_t outLeft = size_t(buffer.size());
    size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Shift states end here.
    if (done != size_t(-1))
        done = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == size_t(-1))
        return false;
    *out = buffer.left(buffer.size() - qsizetype(outLeft));
    return true;
}

} // namespace

class TestAUIConnection : public QObject
{
    Q_OBJECT

private slots:
    void charsetsAgreeWithIconv_data();
    void charsetsAgreeWithIconv();
    void unknownCharsetKeepsTheCodec();
    void roundTripReplacesWhatTheSetCannotHold();
    void toRuntimeCharset_data();
    void toRuntimeCharset();
    void forwardsToTheFrontEnd();
    void connectionModeIsAskedOnce();
    void qaContinueWithoutHeldOrder();
    void pendingFunctionCallIsReplaced();
    void raiseApplication();
    void viewWithoutFrontEnd();
    void removeNodeEventsClearsFlag();
};

void TestAUIConnection::charsetsAgreeWithIconv_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("normalised");
    QTest::addColumn<QByteArray>("iconvName");
    QTest::addColumn<QString>("sample");

    const QString latin = QStringLiteral("gr\u00fc\u00dfe \u00e9t\u00e9 \u00ff");
    QTest::newRow("UTF-8") << "UTF-8"
                           << "UTF-8" << QByteArray("UTF-8")
                           << QStringLiteral("gr\u00fc\u00df \u20ac \u6f22\u5b57 \U00020000");
    QTest::newRow("ISO-8859-1") << "ISO-8859-1"
                                << "ISO-8859-1" << QByteArray("ISO-8859-1") << latin;
    QTest::newRow("8859-1 read as ISO-8859-1") << "8859-1"
                                               << "ISO-8859-1" << QByteArray("ISO-8859-1") << latin;
    QTest::newRow("ISO-8859-15") << "ISO-8859-15"
                                 << "ISO-8859-15" << QByteArray("ISO-8859-15")
                                 << QStringLiteral(
                                        "\u20ac \u0160\u0161 \u0152\u0153 \u0178 \u00e9");
    QTest::newRow("ISO8859-15 (the initial name)")
        << "ISO8859-15"
        << "ISO8859-15" << QByteArray("ISO-8859-15") << QStringLiteral("\u20ac \u017d");
    QTest::newRow("windows-1252") << "windows-1252"
                                  << "windows-1252" << QByteArray("CP1252")
                                  << QStringLiteral("\u20ac \u201cq\u201d \u2026 \u2022 \u00e9");
    QTest::newRow("CP1252") << "CP1252"
                            << "CP1252" << QByteArray("CP1252")
                            << QStringLiteral("\u2013 \u2018x\u2019");
    QTest::newRow("ISO-8859-2") << "ISO-8859-2"
                                << "ISO-8859-2" << QByteArray("ISO-8859-2")
                                << QStringLiteral("\u0141\u00f3d\u017a \u010d");
    QTest::newRow("KOI8-R") << "KOI8-R"
                            << "KOI8-R" << QByteArray("KOI8-R")
                            << QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442");
    QTest::newRow("CP950 read as Big5")
        << "CP950"
        << "Big5" << QByteArray("CP950") << QStringLiteral("\u4e2d\u6587\u5b57");
    QTest::newRow("Big5") << "Big5"
                          << "Big5" << QByteArray("BIG5") << QStringLiteral("\u81fa\u7063 abc");
    QTest::newRow("Shift_JIS") << "Shift_JIS"
                               << "Shift_JIS" << QByteArray("SHIFT_JIS")
                               << QStringLiteral("\u65e5\u672c\u8a9e \u30ab\u30ca");
    QTest::newRow("EUC-KR") << "EUC-KR"
                            << "EUC-KR" << QByteArray("EUC-KR")
                            << QStringLiteral("\ud55c\uad6d\uc5b4");
    QTest::newRow("GB18030") << "GB18030"
                             << "GB18030" << QByteArray("GB18030")
                             << QStringLiteral("\u4e2d\u6587 \u20ac \U00020000");
}

void TestAUIConnection::charsetsAgreeWithIconv()
{
    QFETCH(QString, name);
    QFETCH(QString, normalised);
    QFETCH(QByteArray, iconvName);
    QFETCH(QString, sample);

    AUIConnection connection;
    QVERIFY(connection.setEncoding(name));
    QCOMPARE(connection.encodingName(), normalised);
    QByteArray expected;
    QVERIFY2(iconvEncode(iconvName.constData(), sample, &expected),
             "iconv cannot convert the sample");
    QCOMPARE(connection.fromUnicode(sample), expected);
    QCOMPARE(connection.toUnicode(expected), sample);
    QCOMPARE(connection.codecRoundTrip(sample), sample);
}

void TestAUIConnection::unknownCharsetKeepsTheCodec()
{
    AUIConnection connection;
    // Until the runtime names one, the set is ISO 8859-15.
    QCOMPARE(connection.fromUnicode(QStringLiteral("\u20ac")), QByteArray("\xa4"));
    QVERIFY(connection.setEncoding(QStringLiteral("ISO-8859-1")));
    const QString before = connection.codecName();
    QVERIFY(!connection.setEncoding(QStringLiteral("no-such-set")));
    QCOMPARE(connection.encodingName(), QStringLiteral("no-such-set"));
    QCOMPARE(connection.codecName(), before);
    QCOMPARE(connection.fromUnicode(QStringLiteral("\u00fc")), QByteArray("\xfc"));
}

void TestAUIConnection::roundTripReplacesWhatTheSetCannotHold()
{
    AUIConnection connection;
    QVERIFY(connection.setEncoding(QStringLiteral("ISO-8859-1")));
    QByteArray unused;
    // iconv refuses the euro sign in Latin-1; the codec replaces it.
    QVERIFY(!iconvEncode("ISO-8859-1", QStringLiteral("\u20ac"), &unused));
    QCOMPARE(connection.codecRoundTrip(QStringLiteral("a\u20acb")), QStringLiteral("a?b"));
    QVERIFY(connection.setEncoding(QStringLiteral("UTF-8")));
    QCOMPARE(connection.codecRoundTrip(QStringLiteral("a\u20acb")), QStringLiteral("a\u20acb"));
}

void TestAUIConnection::toRuntimeCharset_data()
{
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1252 holds the left quote")
        << "windows-1252" << QStringLiteral("\u201cx\u201d") << QStringLiteral("\u201cx\u201d");
    QTest::newRow("Latin-1 gets a plain quote")
        << "ISO-8859-1" << QStringLiteral("\u201cx\u201d") << QStringLiteral("\"x\"");
    QTest::newRow("ellipsis in 8859-15")
        << "ISO-8859-15" << QStringLiteral("a\u2026b\u2026") << QStringLiteral("a...b...");
    QTest::newRow("arrows and dashes")
        << "ISO-8859-1" << QStringLiteral("\u2190 \u2192 \u27f5 \u27f6 \u2013 \u2039\u203a")
        << QStringLiteral("<- -> <-- --> - <>");
    QTest::newRow("bullets and circles")
        << "ISO-8859-1" << QStringLiteral("\u2022\u25cb\u25cf\u300c\uff02")
        << QStringLiteral("*o*\"\"");
    QTest::newRow("outside the table")
        << "ISO-8859-1" << QStringLiteral("x\u4e2dy") << QStringLiteral("x?y");
    QTest::newRow("symbol-font bullet with a Latin set")
        << "ISO-8859-1" << QStringLiteral("\uf0a7 \uf0e0 \uf0e8") << QStringLiteral("* -> -->");
    QTest::newRow("symbol-font bullet with another set")
        << "KOI8-R" << QStringLiteral("\uf0a7") << QStringLiteral("?");
    QTest::newRow("KOI8-R holds the bullet operator")
        << "KOI8-R" << QStringLiteral("\u2219") << QStringLiteral("\u2219");
    QTest::newRow("UTF-8 passes everything")
        << "UTF-8" << QStringLiteral("\u201c\u2026\uf0a7\u4e2d")
        << QStringLiteral("\u201c\u2026\uf0a7\u4e2d");
}

void TestAUIConnection::toRuntimeCharset()
{
    QFETCH(QString, charset);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    AUIConnection connection;
    QVERIFY(connection.setEncoding(charset));
    QCOMPARE(connection.toRuntimeCharset(text), expected);
}

void TestAUIConnection::forwardsToTheFrontEnd()
{
    RecordingHost host;
    Session session;
    AUIConnection *aui = session.aui();
    QCOMPARE(aui->frontEnd(), session.frontEnd.data());
    QCOMPARE(session.connection->auiConnection(), aui);
    QVERIFY(!aui->isHandshakeDone());
    QVERIFY(!aui->canSend()); // the token is held until the first message
    session.frontEnd->processHello(QStringLiteral(
        "meta Connection{{protocolVersion \"102\"}{interfaceVersion \"110\"}{encoding "
        "\"ISO-8859-1\"}{encapsulation \"1\"}{compression \"zlib\"}{filetransfer \"0\"}{procId "
        "\"p1\"}}\n"));
    // Answered with "meta Client", not with the older "client" line.
    QVERIFY(!aui->isHandshakeDone());
    QVERIFY(aui->isEncapsulated());
    QVERIFY(aui->isCompressed());
    QVERIFY(!aui->isFileTransferEnabled());
    QCOMPARE(aui->view(), session.frontEnd->view());
    QCOMPARE(aui->codecName(), QStringLiteral("ISO-8859-1"));
    QCOMPARE(aui->connectionNumber(), session.connection->number());
    QCOMPARE(aui->clientAddress(), QStringLiteral("127.0.0.1"));
    QCOMPARE(aui->backEndUrl(), QUrl(QStringLiteral("tcp://127.0.0.1")));
    QCOMPARE(aui->url(), session.connection->baseUrl());
    QVERIFY(aui->timerManager());
    QVERIFY(!aui->isLogReplay());
    aui->setBusy(true);
    QVERIFY(aui->isBusy());
    aui->setBusy(false);

    // Framed: the interrupt is an empty message of type 3.
    session.sent.clear();
    session.types.clear();
    aui->sendInterrupt();
    QCOMPARE(session.sent, QList<QByteArray>{QByteArray()});
    QCOMPARE(session.types, QList<int>{3});
}

void TestAUIConnection::connectionModeIsAskedOnce()
{
    Session session;
    QCOMPARE(session.aui()->connectionMode(), 2);
    QCOMPARE(session.aui()->connectionMode(), 2);
    QCOMPARE(session.backEnd->httpAsked, 1);
}

void TestAUIConnection::qaContinueWithoutHeldOrder()
{
    Session session;
    QSignalSpy errors(session.frontEnd.data(), &CFEAui::qaError);
    QVERIFY(!session.aui()->qaContinue(QStringLiteral("{ActionEvent 0{{idRef \"5\"}}}")));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("CFEAui::qaContinue:no order for '{ActionEvent 0{{idRef \"5\"}}}' "
                            "available"));
    QVERIFY(!session.aui()->qaContinue(QStringLiteral("x")));
    QCOMPARE(errors.size(), 2);
    QVERIFY(session.sent.isEmpty());
}

void TestAUIConnection::pendingFunctionCallIsReplaced()
{
    AUIConnection connection;
    View view(&connection);
    Node *firstNode = new NodeUnknown(&view, nullptr, 1, QStringLiteral("A"));
    Node *secondNode = new NodeUnknown(&view, nullptr, 2, QStringLiteral("B"));
    const QPointer<Node> first = firstNode;
    connection.setPendingFunctionCall(NodePointer(firstNode));
    NodePointer(firstNode)->removeFromTree(); // the tree lets go; the facade holds it
    QVERIFY(first);
    QCOMPARE(connection.pendingFunctionCall().data(), firstNode);
    connection.setPendingFunctionCall(NodePointer(secondNode));
    QVERIFY(first.isNull());
    connection.setPendingFunctionCall(NodePointer());
    QVERIFY(!connection.pendingFunctionCall());
}

void TestAUIConnection::raiseApplication()
{
    RecordingHost host;
    Session session;
    session.frontEnd->processHello(
        QStringLiteral("meta Connection{{interfaceVersion \"110\"}{encapsulation \"0\"}}\n"));
    QVERIFY(session.frontEnd->parser()->parse(
        QStringLiteral("om 0 {{an 0 UserInterface 0 {} {{Window 1 {} {}}}}}\n")));
    View *view = session.frontEnd->view();
    QWidget top;
    auto *inner = new QWidget(&top);
    view->userInterfaceNode()->setWidget(inner);
    const int number = session.connection->number();

    CFEAui::raiseApplication(number + 1000); // no such application
    QVERIFY(top.isHidden());
    CFEAui::raiseApplication(number);
    QVERIFY(top.isVisible());
    top.showMinimized();
    CFEAui::raiseApplication(number);
    QVERIFY(!top.isMinimized());

    // The window of the current node's widget is the one raised.
    QWidget other;
    view->nodeById(1)->setWidget(&other);
    view->setCurrentNode(view->nodeById(1));
    CFEAui::raiseApplication(number);
    QVERIFY(other.isVisible());

    // A stopped application is left alone.
    other.hide();
    view->setStopped(true);
    CFEAui::raiseApplication(number);
    QVERIFY(other.isHidden());
}

void TestAUIConnection::viewWithoutFrontEnd()
{
    AUIConnection connection;
    QCOMPARE(connection.view(), nullptr);
    QCOMPARE(connection.connectionMode(), 2);
    QVERIFY(!connection.canSend());
    {
        View view(&connection);
        QCOMPARE(connection.view(), &view);
        QCOMPARE(view.connection(), &connection);
        QCOMPARE(view.controllerUI()->view(), &view);
    }
    QCOMPARE(connection.view(), nullptr);
    QCOMPARE(connection.connectionNumber(), 0);
    QCOMPARE(AUIConnection(7).connectionNumber(), 7);
}

void TestAUIConnection::removeNodeEventsClearsFlag()
{
    View view(nullptr);
    NodePointer node(new NodeUnknown(&view, nullptr, 1, QStringLiteral("X")));
    node->flags().pendingEvents = true;
    view.controllerUI()->removeNodeEvents(node);
    QVERIFY(!node->flags().pendingEvents);
    view.controllerUI()->removeNodeEvents(NodePointer()); // harmless
}

MOX_TEST_MAIN(TestAUIConnection)
#include "tst_auiconnection.moc"
