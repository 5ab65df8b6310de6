// The handshake: the options of "meta Connection" to the exact line the
// runtime gets back ("meta Client", the legacy "client" line or "meta Error").
#include "../common/isolatedhome.h"
#include "common/clientidentity.h"
#include "controller/auimessageparser.h"
#include "platform/systemidentity.h"
#include "sessionfixture.h"
#include "view/core/view.h"

#include <QHostInfo>
#include <QtTest>

namespace {

QString connectionMeta(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    QString text = QStringLiteral("meta Connection{");
    for (const auto &[key, value] : pairs)
        text += QStringLiteral("{%1 \"%2\"}").arg(QLatin1String(key), QLatin1String(value));
    return text + QLatin1String("}\n");
}

const char *const clientTemplate =
    "meta Client{{name \"MOX\"}{version \"5.01.01-202504081202\"}{host \"%HOST\"}{connections "
    "\"1\"}{port \"6401\"}{frontEndID2 \"%FE2\"}{encapsulation \"%ENC\"}{clientInfo "
    "\"host-name =%HOST^hw-addr   =%MAC^host-addr =127.0.0.1^user-name =%USER^app-id    "
    "={%APPID}^cx-mode   =%CX\"}{gitVersion \"5.01.01-202504081202-0-g28c39cadb\"}";

// The "meta Client" line with the machine's own values filled in later.
QByteArray clientMeta(const char *encapsulation, const char *fileTransfer,
                      const char *compression = nullptr, const char *mode = "direct")
{
    QByteArray line =
        QByteArray(clientTemplate).replace("%ENC", encapsulation).replace("%CX", mode);
    line += QByteArray("{filetransfer \"") + fileTransfer + "\"}";
    if (compression)
        line += QByteArray("{compression \"") + compression + "\"}";
    return line + "}\n";
}

QByteArray clientLine(const char *tail = "")
{
    return QByteArray("client MOX %HOST 5.01.01-202504081202 connections: 1 frontEndID2: %FE2") +
           tail + "\n";
}

QByteArray errorLine(int number, const char *text)
{
    return QByteArray("meta Error{{number \"") + QByteArray::number(number) + "\"}{message \"" +
           text + "\"}}\n";
}

QByteArray fillIn(QByteArray line, const QString &procId)
{
    return line.replace("%HOST", QHostInfo::localHostName().toLocal8Bit())
        .replace("%FE2", frontEndIdForIdentity().toLatin1())
        .replace("%MAC", macAddressForIp(QStringLiteral("127.0.0.1")).toLatin1())
        .replace("%USER", currentUserName().toUtf8())
        .replace("%APPID", derivedUuid(procId).toLatin1());
}

} // namespace

class TestHandshake : public QObject
{
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void omnivueAnswerCarriesEncodingAndExtraFields();
    void logReplaySendsNoClientMeta();
    void connectionEndingDuringTheQuestion();
};

void TestHandshake::options_data()
{
    QTest::addColumn<QString>("hello");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("omnivue");
    QTest::addColumn<bool>("http");
    QTest::addColumn<bool>("keyAllowed");
    QTest::addColumn<int>("boxAnswer");
    QTest::addColumn<QByteArray>("answer"); // empty: nothing is sent
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("state"); // encapsulation, file transfer, compression
    QTest::addColumn<QString>("runtimeVersion");
    QTest::addColumn<int>("boxes");

    const int none = QMessageBox::NoButton;
    QTest::newRow("current, framed and compressed")
        << connectionMeta({{"protocolVersion", "102"},
                           {"interfaceVersion", "110"},
                           {"runtimeVersion", "3.20.05"},
                           {"encoding", "UTF-8"},
                           {"encapsulation", "1"},
                           {"compression", "zlib"},
                           {"filetransfer", "0"},
                           {"procId", "p7"}})
        << false << false << false << true << none << clientMeta("1", "0", "zlib") << true
        << "1 0 zlib"
        << "3.20.05" << 0;
    QTest::newRow("no encapsulation or file-transfer key: both on")
        << connectionMeta({{"protocolVersion", "102"}, {"interfaceVersion", "110"}}) << false
        << false << false << true << none << clientMeta("1", "1") << true << "1 1 "
        << "2.00" << 0;
    QTest::newRow("encapsulation 0: both off")
        << connectionMeta({{"interfaceVersion", "110"}, {"encapsulation", "0"}}) << false << false
        << false << true << none << clientMeta("0", "0") << true << "0 0 "
        << "2.00" << 0;
    QTest::newRow("file-transfer version 2")
        << connectionMeta(
               {{"interfaceVersion", "110"}, {"filetransfer", "1"}, {"filetransferVersion", "2"}})
        << false << false << false << true << none << clientMeta("1", "2") << true << "1 1 "
        << "2.00" << 0;
    QTest::newRow("file-transfer version 2, transfer refused")
        << connectionMeta(
               {{"interfaceVersion", "110"}, {"filetransfer", "0"}, {"filetransferVersion", "2"}})
        << false << false << false << true << none << clientMeta("0", "0") << true << "0 0 "
        << "2.00" << 0;
    QTest::newRow("compression in capitals is ignored")
        << connectionMeta({{"interfaceVersion", "110"}, {"compression", "ZLIB"}}) << false << false
        << false << true << none << clientMeta("1", "1") << true << "1 1 "
        << "2.00" << 0;
    QTest::newRow("the older key version")
        << connectionMeta({{"version", "110"}, {"runtimeVersion", "3.10"}}) << false << false
        << false << true << none << clientMeta("1", "1") << true << "1 1 "
        << "3.10" << 0;
    QTest::newRow("unknown keys are read and ignored")
        << connectionMeta({{"interfaceVersion", "110"}, {"colour", "blue"}}) << false << false
        << false << true << none << clientMeta("1", "1") << true << "1 1 "
        << "2.00" << 0;
    QTest::newRow("meta ClientInfo")
        << QStringLiteral("meta ClientInfo{{interfaceVersion \"110\"}}\n") << false << false
        << false << true << none << clientMeta("1", "1") << true << "1 1 "
        << "2.00" << 0;
    QTest::newRow("frontEndID as a bare word")
        << QStringLiteral("meta Connection{{frontEndID abc-1}{interfaceVersion \"110\"}}\n")
        << false << false << false << true << none << clientMeta("1", "1") << true << "1 1 "
        << "2.00" << 0;
    QTest::newRow("no options: legacy, refused outside debug mode")
        << QStringLiteral("meta Connection{}\n") << false << false << false << true << none
        << errorLine(4, "Wrong connection string") << false << "0 0 "
        << "1.30" << 0;
    QTest::newRow("no options in debug mode: client line")
        << QStringLiteral("meta Connection{}\n") << true << false << false << true << none
        << clientLine() << true << "0 0 "
        << "1.30" << 0;
    QTest::newRow("older interface in debug mode")
        << connectionMeta({{"interfaceVersion", "100"},
                           {"encapsulation", "1"},
                           {"compression", "zlib"},
                           {"filetransfer", "1"}})
        << true << false << false << true << none
        << clientLine(" encapsulation: 1 compression: zlib filetransfer: 1") << true << "1 1 zlib"
        << "1.30" << 0;
    QTest::newRow("older interface outside debug mode")
        << connectionMeta({{"interfaceVersion", "100"}}) << false << false << false << true << none
        << errorLine(4, "Wrong connection string") << false << "0 0 "
        << "1.30" << 0;
    QTest::newRow("protocol 101, whatever follows")
        << connectionMeta({{"protocolVersion", "101"}, {"interfaceVersion", "110"}}) << false
        << false << false << true << none
        << errorLine(2, "Unexpected protocol version sent by the runtime system") << false << "0 0 "
        << "" << 0;
    QTest::newRow("interface 111, Abort")
        << connectionMeta({{"interfaceVersion", "111"}}) << false << false << false << true
        << int(QMessageBox::Abort)
        << errorLine(1, "Unexpected interface version sent by the runtime system") << false
        << "0 0 "
        << "" << 1;
    QTest::newRow("interface 111, Ignore: legacy")
        << connectionMeta({{"interfaceVersion", "111"}}) << false << false << false << true
        << int(QMessageBox::Ignore) << errorLine(4, "Wrong connection string") << false << "0 0 "
        << "1.30" << 1;
    QTest::newRow("interface 111, Ignore, debug mode")
        << connectionMeta({{"interfaceVersion", "111"}}) << true << false << false << true
        << int(QMessageBox::Ignore) << clientLine() << true << "0 0 "
        << "1.30" << 1;
    QTest::newRow("key refused: no answer")
        << connectionMeta({{"frontEndID", "{wrong}"}, {"interfaceVersion", "110"}}) << false
        << false << false << false << none << QByteArray() << false << "1 1 "
        << "2.00" << 0;
    QTest::newRow("option without its closing brace")
        << QStringLiteral("meta Connection{{interfaceVersion \"110\"{encapsulation \"1\"}}\n")
        << false << false << false << true << none << QByteArray() << false << "0 0 "
        << "" << 0;
    QTest::newRow("no brace after the meta word")
        << QStringLiteral("meta Connection \"x\"\n") << false << false << false << true << none
        << QByteArray() << false << "0 0 "
        << "" << 0;
    QTest::newRow("Omnivue from 3.20: nothing is sent")
        << connectionMeta({{"interfaceVersion", "110"},
                           {"runtimeVersion", "3.20.01"},
                           {"compression", "zlib"},
                           {"encapsulation", "1"}})
        << false << true << false << true << none << QByteArray() << true << "1 1 "
        << "3.20.01" << 0;
    QTest::newRow("Omnivue before 3.20: refused")
        << connectionMeta({{"interfaceVersion", "110"}, {"runtimeVersion", "3.10"}}) << false
        << true << false << true << none
        << errorLine(4, "Cannot use omnivue with runtime prior to version 3.20. (current "
                        "version: 3.10)")
        << false << "1 1 "
        << "3.10" << 0;
    QTest::newRow("error text is escaped")
        << QStringLiteral("meta Connection{{interfaceVersion \"110\"}{runtimeVersion \"3.1 "
                          "\\\"b\\\"}{x\"}}\n")
        << false << true << false << true << none
        << errorLine(4, "Cannot use omnivue with runtime prior to version 3.20. (current "
                        "version: 3.1 \\\"b\\\"\\}\\{x)")
        << false << "1 1 "
        << "3.1 \"b\"}{x" << 0;
    QTest::newRow("through the server, nothing offered: both on")
        << connectionMeta({{"interfaceVersion", "110"}, {"compression", "zlib"}}) << false << false
        << true << true << none << clientMeta("1", "1", "zlib", "hvn") << true << "1 1 zlib"
        << "2.00" << 0;
    QTest::newRow("through the server, an offer counts as refused")
        << connectionMeta({{"interfaceVersion", "110"}, {"encapsulation", "1"}}) << false << false
        << true << true << none << clientMeta("0", "0", nullptr, "hvn") << true << "0 0 "
        << "2.00" << 0;
}

void TestHandshake::options()
{
    QFETCH(QString, hello);
    QFETCH(bool, debug);
    QFETCH(bool, omnivue);
    QFETCH(bool, http);
    QFETCH(bool, keyAllowed);
    QFETCH(int, boxAnswer);
    QFETCH(QByteArray, answer);
    QFETCH(bool, accepted);
    QFETCH(QString, state);
    QFETCH(QString, runtimeVersion);
    QFETCH(int, boxes);

    RecordingHost host;
    host.debugMode = debug;
    BoxAnswers answers{QMessageBox::StandardButton(boxAnswer)};
    Session session(omnivue, http);
    session.backEnd->allow = keyAllowed;
    session.frontEnd->processHello(hello);
    View *view = session.frontEnd->view();

    const QString procId = hello.contains(QLatin1String("p7")) ? QStringLiteral("p7") : QString();
    const QList<QByteArray> expected =
        answer.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{fillIn(answer, procId)};
    QCOMPARE(session.sent, expected);
    // Handshake answers are raw lines, never framed.
    for (int type : std::as_const(session.types))
        QCOMPARE(type, 0);
    QCOMPARE(!view->isFailed(), accepted);
    const CFEAui *fe = session.frontEnd;
    QCOMPARE(QStringLiteral("%1 %2 %3")
                 .arg(int(fe->isEncapsulated()))
                 .arg(int(fe->isFileTransferEnabled()))
                 .arg(fe->compressionName()),
             state);
    QCOMPARE(view->runtimeVersion(), runtimeVersion);
    QCOMPARE(answers.requests.size(), boxes);
    if (boxes) {
        const MessageBoxManager::Request &box = answers.requests.first();
        QVERIFY(box.modal);
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.text, QStringLiteral("Unexpected protocol version sent by the runtime "
                                          "system.\nYou can continue, but the application may "
                                          "be unstable..."));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::Abort | QMessageBox::Ignore);
        QCOMPARE(box.defaultButton, QMessageBox::Abort);
    }
    // Every answer is logged as sent by the front end.
    if (!answer.isEmpty()) {
        bool logged = false;
        for (const LogMessage &r : std::as_const(host.records))
            logged |= r.type == LogMessage::FrontEnd && r.text.toLocal8Bit() == expected.first() &&
                      r.id == QString::number(session.connection->number());
        QVERIFY(logged);
    }
    // Only the older "client" line marks the handshake as done.
    QCOMPARE(fe->isHandshakeDone(), accepted && answer.startsWith("client "));
    if (hello.contains(QLatin1String("Omnivue")) || (omnivue && !accepted))
        QCOMPARE(host.warnings.size(), 1);
    if (hello.contains(QLatin1String("abc-1")))
        QCOMPARE(session.backEnd->keys, QStringList{QStringLiteral("abc-1")});
}

void TestHandshake::omnivueAnswerCarriesEncodingAndExtraFields()
{
    RecordingHost host;
    Session session(true);
    session.frontEnd->processHello(connectionMeta({{"interfaceVersion", "110"},
                                                   {"runtimeVersion", "4.01"},
                                                   {"encoding", "8859-1"},
                                                   {"filetransfer", "1"},
                                                   {"filetransferVersion", "2"}}));
    QVERIFY(session.sent.isEmpty());
    session.frontEnd->sendClientMeta(
        1,
        QVariantMap{{QStringLiteral("zeta"), 2}, {QStringLiteral("alpha"), QStringLiteral("a")}});
    QCOMPARE(session.types, QList<int>{1});
    const QByteArray line = session.sent.value(0);
    QVERIFY2(line.endsWith("{encoding \"ISO-8859-1\"}{filetransfer \"2\"}{alpha \"a\"}{zeta "
                           "\"2\"}}\n"),
             line.constData());
}

void TestHandshake::logReplaySendsNoClientMeta()
{
    RecordingHost host;
    Session session;
    session.frontEnd->setLogReplay(true);
    session.frontEnd->processHello(connectionMeta({{"interfaceVersion", "110"}}));
    QVERIFY(session.sent.isEmpty());
    QVERIFY(!session.frontEnd->view()->isFailed());
}

void TestHandshake::connectionEndingDuringTheQuestion()
{
    RecordingHost host;
    Session session;
    QPointer<View> view;
    // The transport ends while the user reads the question, and the nested
    // event loop runs deferred deletions.
    MessageBoxManager::instance()->setAnswerer([&](const MessageBoxManager::Request &) {
        view = session.frontEnd->view();
        session.frontEnd->endConnection();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return QMessageBox::Abort;
    });
    session.frontEnd->processHello(connectionMeta({{"interfaceVersion", "120"}}));
    MessageBoxManager::instance()->setAnswerer({});
    QVERIFY(view);
    QCOMPARE(session.sent, QList<QByteArray>{errorLine(1, "Unexpected interface version sent by "
                                                          "the runtime system")});
    // Once the message is done, the View goes and the front end after it.
    QTRY_VERIFY(view.isNull());
    QTRY_VERIFY(session.frontEnd.isNull());
}

MOX_TEST_MAIN(TestHandshake)
#include "tst_handshake.moc"
