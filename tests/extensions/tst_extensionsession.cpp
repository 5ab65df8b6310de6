// The extension libraries end to end: the runtime stand-in plays front calls
// of the modules "sorvex" and "dabrel" against the mox program over TCP. The
// mail goes to a real SMTP server (aiosmtpd, read back with Python's email
// package), or to a server of this test that paces its replies, the desktop
// mail client is a stand-in xdg-email that records its arguments, and the DDE
// server is the stand-in on a thread of this test.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/testprocess.h"
#include "../common/waituntil.h"
#include "platform/dde/ddeframe.h"
#include "platform/dde/ddeserver.h"
#include "smtppeer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char debianPython[] = "/usr/bin/python3";

// Every message of the maildir as JSON, one a line.
const char readMaildir[] = R"(import email, email.policy, json, mailbox, sys
for key, raw in mailbox.Maildir(sys.argv[1], factory=None).items():
    msg = email.message_from_bytes(raw.as_bytes(), policy=email.policy.compat32)
    parts, files = [], []
    for part in msg.walk():
        if part.is_multipart():
            continue
        if part.get_filename():
            files.append({'name': part.get_filename(), 'hex': part.get_payload(decode=True).hex()})
        else:
            parts.append(part.get_payload(decode=True).decode(part.get_content_charset()))
    print(json.dumps({'from': msg['From'], 'to': msg['To'], 'cc': msg['Cc'],
                      'bcc': msg['Bcc'], 'subject': msg['Subject'], 'date': msg['Date'],
                      'mailfrom': msg['X-MailFrom'], 'rcptto': msg['X-RcptTo'],
                      'text': parts, 'files': files}))
)";

const char fakeXdgEmail[] =
    "#!/bin/sh\n"
    "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$FAKE_XDG_RECORD\"\n"
    "exit 0\n";

QByteArray escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
            continue;
        }
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('{') ||
            c == QLatin1Char('}') || c == QLatin1Char('$'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out.toUtf8();
}

struct Call
{
    QByteArray module;
    QByteArray function;
    QStringList params; // strings; "#7" is the integer 7
    int returnCount = 1;
    QByteArray answer;
    // The answers awaited before the next call: each is that of the oldest
    // call still open, which then leaves the tree.
    int waits = 1;
};

QByteArray callOrder(int order, int id, const Call &call)
{
    QByteArray text = "om " + QByteArray::number(order) + " {{an 0 FunctionCall " +
                      QByteArray::number(id) + " {{moduleName \"" + call.module + "\"}{name \"" +
                      call.function + "\"}{paramCount \"" + QByteArray::number(call.params.size()) +
                      "\"}{returnCount \"" + QByteArray::number(call.returnCount) + "\"}} {";
    for (qsizetype i = 0; i < call.params.size(); ++i) {
        const QString &p = call.params.at(i);
        const bool integer = p.startsWith(QLatin1Char('#'));
        text += "{FunctionCallParameter " + QByteArray::number(id + 1 + i) + " {{dataType \"" +
                (integer ? "INTEGER" : "STRING") + "\"}{value \"" +
                escaped(integer ? p.mid(1) : p) + "\"}} {}}";
    }
    return text + "}}}\n";
}

QByteArray intReturn(int position, int value)
{
    return "{FunctionCallReturn " + QByteArray::number(position) +
           " {{dataType \"INTEGER\"}{isNull \"0\"}{value \"" + QByteArray::number(value) +
           "\"}}{}}";
}
QByteArray stringReturn(int position, const QByteArray &value, bool isNull = false)
{
    return "{FunctionCallReturn " + QByteArray::number(position) +
           " {{dataType \"STRING\"}{isNull \"" + (isNull ? "1" : "0") + "\"}{value \"" + value +
           "\"}}{}}";
}
QByteArray result(int status, const QByteArray &returns)
{
    return "{FunctionCallEvent 0 {{result \"" + QByteArray::number(status) + "\"}}{ " + returns +
           "}}";
}
QByteArray ok(int value)
{
    return result(0, intReturn(1, value));
}

const QByteArray uiTree = "om 1 {{an 0 UserInterface 0 {{name \"mail\"}{runtimeStatus "
                          "\"interactive\"}} {{Window 1 {{name \"main\"}} {{Form 2 {} {{FormField "
                          "3 {{value \"a\"}} {{Edit 4 {} {}}}}}}}}}}}\n";

// The tree, then each call, awaiting its answer, and its removal.
QByteArray callScript(const QList<Call> &calls)
{
    QByteArray script = uiTree;
    int order = 1;
    int id = 100;
    QList<int> open;
    for (const Call &call : calls) {
        script += callOrder(++order, id, call);
        open.append(id);
        for (int k = 0; k < call.waits && !open.isEmpty(); ++k)
            script += "wait\nom " + QByteArray::number(++order) + " {{rn " +
                      QByteArray::number(open.takeFirst()) + "}}\n";
        id += 100;
    }
    return script + "close\n";
}

// The answers of the front calls a runtime stand-in recorded, in order.
QList<QByteArray> recordedAnswers(const QString &record)
{
    QFile recorded(record);
    QList<QByteArray> answers;
    if (!recorded.open(QIODevice::ReadOnly))
        return answers;
    for (const QByteArray &line : recorded.readAll().split('\n')) {
        const qsizetype start = line.indexOf("{}{");
        if (line.contains("FunctionCallEvent") && start >= 0)
            answers << line.mid(start + 3).chopped(1);
    }
    return answers;
}

// mox on a port of its own, with its home, settings and runtime folder in
// dir; false when it does not listen.
bool startMox(TestProcess &mox, const QTemporaryDir &dir, quint16 port,
              const QProcessEnvironment &base = QProcessEnvironment::systemEnvironment())
{
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString sockets = dir.filePath(QStringLiteral("sockets"));
    QProcessEnvironment environment = base;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), sockets);
    mox.setProcessEnvironment(environment);
    mox.start(QStringLiteral(MOX_PROGRAM),
              {QStringLiteral("-n"), QStringLiteral("-A"), QStringLiteral("0"),
               QStringLiteral("-p"), QString::number(port), QStringLiteral("-q")});
    if (!mox.waitForStarted(10000))
        return false;
    return waitUntil([port] { return listensOnLoopback(port); }, 60000);
}

// The folders startMox takes; false when they cannot be made.
bool makeMoxFolders(const QTemporaryDir &dir)
{
    for (const char *folder : {"home", "sockets"})
        if (!QDir().mkpath(dir.filePath(QString::fromLatin1(folder))))
            return false;
    return QFile::setPermissions(dir.filePath(QStringLiteral("sockets")),
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
}

// A server that completes each reply a byte at a time, 400 ms apart: 8
// bytes, 3.2 s each, every wait of the client just short of its end.
void paceReplies(SmtpPeer &smtp)
{
    smtp.paceMs = 400;
    smtp.greeting = "220 ok\r\n";
    for (auto it = smtp.replies.begin(); it != smtp.replies.end(); ++it)
        it.value() = it.value().left(4) + "ok\r\n";
}

// A mail to 20 recipients (23 replies before the data), its send and its
// error.
QList<Call> mailToTwenty(quint16 smtpPort)
{
    QList<Call> calls{
        {"sorvex", "Init", {}, 1, ok(0)},
        {"sorvex", "SetSmtp", {"#0", QStringLiteral("127.0.0.1:%1").arg(smtpPort)}, 1, ok(1)},
        {"sorvex", "SetFrom", {"#0", "Ann", "ann@example.test"}, 1, ok(1)},
    };
    for (int k = 0; k < 20; ++k)
        calls.append(
            {"sorvex", "AddTo", {"#0", "", QStringLiteral("r%1@example.test").arg(k)}, 1, ok(1)});
    calls.append({"sorvex", "SendMailSMTP", {"#0"}, 1, ok(0)});
    calls.append({"sorvex", "GetError", {"#0"}, 1, QByteArray()});
    return calls;
}

// A runtime stand-in that plays the calls against mox on port; the path of
// its record, empty when it did not start.
QString startRuntime(TestProcess &runtime, const QTemporaryDir &dir, const char *name,
                     const QList<Call> &calls, quint16 port)
{
    const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(callScript(calls));
    file.close();
    const QString record = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".rec"));
    runtime.start(QStringLiteral(MOX_RUNTIME_PROGRAM),
                  {QStringLiteral("--port"), QString::number(port), QStringLiteral("--script"),
                   path, QStringLiteral("--record"), record});
    return runtime.waitForStarted(10000) ? record : QString();
}

} // namespace

class TestExtensionSession : public QObject
{
    Q_OBJECT

private slots:
    void mailAndDdeThroughMox();
    void mailSendLeavesOtherApplicationsServed();
    void quitDuringMailSend();
};

void TestExtensionSession::mailAndDdeThroughMox()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString maildir = dir.filePath(QStringLiteral("maildir"));
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString sockets = dir.filePath(QStringLiteral("sockets"));
    for (const QString &path : {home, bin, sockets})
        QVERIFY(QDir().mkpath(path));
    QFile xdg(bin + QStringLiteral("/xdg-email"));
    QVERIFY(xdg.open(QIODevice::WriteOnly));
    xdg.write(fakeXdgEmail);
    xdg.close();
    xdg.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString argvRecord = dir.filePath(QStringLiteral("xdg-argv"));

    // The attachment: every byte value, then enough bytes that differ from
    // their neighbours for the file to go out in several pieces.
    QByteArray figures;
    for (int k = 0; k < 769; ++k)
        figures += char(k % 256);
    for (quint32 k = 0; k < 700000; ++k)
        figures += char((k * 2654435761u) >> 24);
    const QString attachment = dir.filePath(QStringLiteral("figures.bin"));
    QFile file(attachment);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(figures);
    file.close();

    // The SMTP server.
    const quint16 smtpPort = freeLoopbackPort();
    TestProcess smtp;
    smtp.setProcessChannelMode(QProcess::ForwardedChannels);
    smtp.start(QString::fromLatin1(debianPython),
               {QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"),
                QStringLiteral("-l"), QStringLiteral("127.0.0.1:%1").arg(smtpPort),
                QStringLiteral("-c"), QStringLiteral("aiosmtpd.handlers.Mailbox"), maildir});
    QVERIFY(smtp.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listensOnLoopback(smtpPort), 20000);

    // The DDE server, found through the same private socket folder as mox
    // uses.
    QVERIFY(QFile::setPermissions(sockets, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(sockets));
    DdeServer dde(QStringLiteral("Excel"), [](const DdeServer::Transaction &t) {
        DdeServer::Reply reply;
        if (t.type == DdeFrame::Request)
            reply.data = QByteArray("42\r\n", 5);
        return reply;
    });
    QVERIFY(dde.start());

    const quint16 port = freeLoopbackPort();
    TestProcess mox;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), sockets);
    environment.insert(QStringLiteral("PATH"),
                       bin + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("FAKE_XDG_RECORD"), argvRecord);
    mox.setProcessEnvironment(environment);
    mox.start(QStringLiteral(MOX_PROGRAM),
              {QStringLiteral("-n"), QStringLiteral("-A"), QStringLiteral("0"),
               QStringLiteral("-p"), QString::number(port), QStringLiteral("-q")});
    QVERIFY(mox.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listensOnLoopback(port), 60000);

    const QString body = QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln\n.\nZweite Zeile \u2013 ok");
    const QString subject = QStringLiteral("$(touch PWNED)\"; x");
    const QByteArray missing = "/no/such/file.pdf";
    const QList<Call> calls{
        {"sorvex", "Init", {}, 1, ok(0)},
        {"sorvex", "SetSmtp", {"#0", QStringLiteral("127.0.0.1:%1").arg(smtpPort)}, 1, ok(1)},
        {"sorvex", "SetFrom", {"#0", "Ann Sender", "ann@example.test"}, 1, ok(1)},
        {"sorvex", "AddTo", {"#0", "Bob", "bob@example.test"}, 1, ok(1)},
        {"sorvex", "AddCC", {"#0", "", "carl@example.test"}, 1, ok(1)},
        {"sorvex", "AddBCC", {"#0", "Dora", "dora@example.test"}, 1, ok(1)},
        {"sorvex", "SetSubject", {"#0", "Quarterly figures"}, 1, ok(1)},
        {"sorvex", "SetBody", {"#0", body}, 1, ok(1)},
        {"sorvex", "AddAttachment", {"#0", attachment}, 1, ok(1)},
        {"sorvex", "SendMailSMTP", {"#0"}, 1, ok(1)},
        {"sorvex", "GetError", {"#0"}, 1, result(0, stringReturn(1, "", true))},
        {"sorvex", "AddAttachment", {"#0", QString::fromLatin1(missing)}, 1, ok(1)},
        {"sorvex", "SendMailSMTP", {"#0"}, 1, ok(0)},
        {"sorvex",
         "GetError",
         {"#0"},
         1,
         result(0, stringReturn(1, "Problem with attachment " + missing +
                                       " (File not found or file not readable)."))},
        // Failed calls: an unknown mail, wrong counts (the stack untouched).
        {"sorvex", "SendMailSMTP", {"#7"}, 1, result(-3, intReturn(1, 0))},
        {"sorvex", "GetError", {"#7"}, 1, result(0, stringReturn(1, "Invalid Identifier."))},
        {"sorvex", "Init", {"x"}, 1, result(-3, stringReturn(1, "x"))},
        {"sorvex", "Init", {}, 1, ok(1)},
        {"sorvex", "AddTo", {"#1", "Eve", "eve@example.test"}, 1, ok(1)},
        {"sorvex", "SetSubject", {"#1", subject}, 1, ok(1)},
        {"sorvex", "SendMailMAPI", {"#1"}, 1, ok(1)},
        {"sorvex", "Close", {"#1"}, 1, ok(1)},
        {"dabrel", "DDEConnect", {"Excel", "Sheet1"}, 1, ok(1)},
        {"dabrel", "DDEPoke", {"EXCEL", "SHEET1", "R1C1", "41"}, 1, ok(1)},
        {"dabrel",
         "DDEPeek",
         {"excel", "sheet1", "R1C1"},
         2,
         result(0, intReturn(1, 1) + stringReturn(2, "42"))},
        {"dabrel", "DDEExecute", {"excel", "sheet1", "[calc]", "ASCII"}, 1, ok(1)},
        {"dabrel", "DDEConnect", {"excel", "SHEET1"}, 1, ok(0)},
        {"dabrel",
         "DDEError",
         {},
         1,
         result(0, stringReturn(1, "Already connected to this identifier. You must call "
                                   "DDEFinish or DDEFinishAll before reconnecting."))},
        {"dabrel", "DDEFinishAll", {}, 1, ok(1)},
        {"dabrel",
         "DDEPeek",
         {"excel", "sheet1", "R1C1"},
         2,
         result(0, intReturn(1, 0) + stringReturn(2, "", true))},
    };

    QByteArray script = "om 1 {{an 0 UserInterface 0 {{name \"mail\"}{runtimeStatus "
                        "\"interactive\"}} {{Window 1 {{name \"main\"}} {{Form 2 {} {{FormField 3 "
                        "{{value \"a\"}} {{Edit 4 {} {}}}}}}}}}}}\n";
    int order = 1;
    int id = 100;
    for (const Call &call : calls) {
        script += callOrder(++order, id, call) + "wait\n";
        script += "om " + QByteArray::number(++order) + " {{rn " + QByteArray::number(id) + "}}\n";
        id += 100;
    }
    script += "close\n";
    const QString scriptPath = dir.filePath(QStringLiteral("script.txt"));
    QFile scriptFile(scriptPath);
    QVERIFY(scriptFile.open(QIODevice::WriteOnly));
    scriptFile.write(script);
    scriptFile.close();
    const QString record = dir.filePath(QStringLiteral("record.txt"));
    TestProcess runtime;
    runtime.start(QStringLiteral(MOX_RUNTIME_PROGRAM),
                  {QStringLiteral("--port"), QString::number(port), QStringLiteral("--script"),
                   scriptPath, QStringLiteral("--record"), record});
    QVERIFY(runtime.waitForStarted(10000));
    const bool ended = runtime.waitForFinished(60000);
    if (!ended) {
        QFile partial(record);
        partial.open(QIODevice::ReadOnly);
        qWarning("recorded so far:\n%s", partial.readAll().constData());
    }
    QVERIFY(ended);
    QCOMPARE(runtime.exitCode(), 0);

    QTRY_VERIFY_WITH_TIMEOUT(!holdsConnection(port), 30000);
    mox.terminate();
    QVERIFY(mox.waitForFinished(30000));
    smtp.terminate();
    smtp.waitForFinished(10000);
    QTRY_COMPARE(dde.openConversations(), 0);

    // Every call's answer, in order.
    QFile recorded(record);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QList<QByteArray> answers;
    for (const QByteArray &line : recorded.readAll().split('\n')) {
        const qsizetype start = line.indexOf("{}{");
        if (line.contains("FunctionCallEvent") && start >= 0)
            answers << line.mid(start + 3).chopped(1);
    }
    QCOMPARE(answers.size(), calls.size());
    for (qsizetype k = 0; k < calls.size(); ++k)
        QVERIFY2(answers.at(k) == calls.at(k).answer,
                 qPrintable(calls.at(k).function + ": " + answers.at(k)));

    // One mail reached the server: the second send stopped at its attachment.
    QProcess reader;
    reader.start(QString::fromLatin1(debianPython),
                 {QStringLiteral("-c"), QString::fromLatin1(readMaildir), maildir});
    QVERIFY(reader.waitForFinished(30000));
    const QList<QByteArray> mails = reader.readAllStandardOutput().trimmed().split('\n');
    QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
    QCOMPARE(mails.size(), 1);
    const QJsonObject mail = QJsonDocument::fromJson(mails.first()).object();
    QCOMPARE(mail.value("from").toString(), QStringLiteral("Ann Sender <ann@example.test>"));
    QCOMPARE(mail.value("to").toString(), QStringLiteral("Bob <bob@example.test>"));
    QCOMPARE(mail.value("cc").toString(), QStringLiteral("carl@example.test"));
    QVERIFY(mail.value("bcc").isNull());
    QCOMPARE(mail.value("subject").toString(), QStringLiteral("Quarterly figures"));
    QCOMPARE(mail.value("mailfrom").toString(), QStringLiteral("ann@example.test"));
    QCOMPARE(mail.value("rcptto").toString(),
             QStringLiteral("bob@example.test, carl@example.test, dora@example.test"));
    const QJsonArray text = mail.value("text").toArray();
    QCOMPARE(text.size(), 1);
    // The part ends with the first line end of "\r\n\r\n--" before an attachment.
    QCOMPARE(text.at(0).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
             body + QLatin1Char('\n'));
    const QJsonArray files = mail.value("files").toArray();
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.at(0).toObject().value("name").toString(), QStringLiteral("figures.bin"));
    QCOMPARE(QByteArray::fromHex(files.at(0).toObject().value("hex").toString().toLatin1()),
             figures);

    // The desktop mail client got the hostile subject as one argument.
    QFile argv(argvRecord);
    QVERIFY(argv.open(QIODevice::ReadOnly));
    QCOMPARE(argv.readAll(), QByteArray("--subject", 10) + subject.toUtf8() + QByteArray(1, 0) +
                                 QByteArray("eve@example.test", 17));
    QVERIFY(!QFile::exists(home + QStringLiteral("/PWNED")));

    // What the DDE server saw.
    const QList<DdeServer::Transaction> seen = dde.transactions();
    QCOMPARE(seen.size(), 4);
    QCOMPARE(seen.at(0).type, DdeFrame::Connect);
    QCOMPARE(seen.at(0).topic, QStringLiteral("Sheet1"));
    QCOMPARE(seen.at(1).type, DdeFrame::Poke);
    QCOMPARE(seen.at(1).item, QStringLiteral("R1C1"));
    QCOMPARE(seen.at(1).data, QByteArray("41", 3));
    QCOMPARE(seen.at(2).type, DdeFrame::Request);
    QCOMPARE(seen.at(3).type, DdeFrame::Execute);
    QCOMPARE(seen.at(3).data, QByteArray("[calc]", 7));
}

// A mail server that paces its replies: the send ends at its own deadline (60 s)
// as a failed one, and meanwhile another application of the same mox has
// its front calls answered, those of another library among them.
void TestExtensionSession::mailSendLeavesOtherApplicationsServed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeMoxFolders(dir));
    SmtpPeer smtp;
    paceReplies(smtp);
    const quint16 port = freeLoopbackPort();
    TestProcess mox;
    QVERIFY(startMox(mox, dir, port));
    smtp.start();
    // Also when a check fails: the server's thread ends once mox is gone.
    const auto stopServer = qScopeGuard([&mox, &smtp] {
        mox.kill();
        mox.waitForFinished(30000);
        smtp.stop = true;
        smtp.wait();
    });

    // The runtime moves on twice while the send runs: the second send, failed
    // before its turn, never runs.
    QList<Call> mailCalls = mailToTwenty(smtp.port());
    const QByteArray replaced =
        "{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage \"Front "
        "call SendMailSMTP replaced by a newer one before it answered\"} } }";
    mailCalls[mailCalls.size() - 2].answer = replaced;
    mailCalls[mailCalls.size() - 2].waits = 0;
    mailCalls.insert(mailCalls.size() - 1, {"sorvex", "SendMailSMTP", {"#0"}, 1, replaced});
    mailCalls.last().waits = 2;
    const QList<Call> otherCalls{
        {"standard", "feinfo", {"fename"}, 1, result(0, stringReturn(0, "Ostrand Desktop Client"))},
        {"standard", "feinfo", {"devicemodel"}, 1, result(0, stringReturn(0, "desktop"))},
        // Another library's call waits for no send either.
        {"dabrel", "DDEFinishAll", {}, 1, ok(1)},
    };

    TestProcess mailer;
    const QString mailRecord = startRuntime(mailer, dir, "mailer", mailCalls, port);
    QVERIFY(!mailRecord.isEmpty());
    // The send has begun.
    QTRY_VERIFY_WITH_TIMEOUT(smtp.accepted, 30000);

    TestProcess other;
    const QString otherRecord = startRuntime(other, dir, "other", otherCalls, port);
    QVERIFY(!otherRecord.isEmpty());
    QVERIFY(other.waitForFinished(45000));
    QCOMPARE(other.exitCode(), 0);
    // Answered while the server still paces the send.
    QVERIFY(!smtp.isFinished());
    QTRY_COMPARE_WITH_TIMEOUT(recordedAnswers(mailRecord).size(), mailCalls.size() - 1, 30000);
    const QList<QByteArray> otherAnswers = recordedAnswers(otherRecord);
    QCOMPARE(otherAnswers.size(), otherCalls.size());
    for (qsizetype k = 0; k < otherCalls.size(); ++k)
        QCOMPARE(otherAnswers.at(k), otherCalls.at(k).answer);

    // The send fails at its deadline, long before the server's replies end.
    const bool mailerEnded = mailer.waitForFinished(150000);
    if (!mailerEnded) {
        QFile partial(mailRecord);
        partial.open(QIODevice::ReadOnly);
        qWarning("recorded so far:\n%s", partial.readAll().constData());
    }
    QVERIFY(mailerEnded);
    QCOMPARE(mailer.exitCode(), 0);
    QVERIFY(smtp.wait(30000));
    QVERIFY2(smtp.commands.size() < 23, qPrintable(QString::number(smtp.commands.size())));
    const QList<QByteArray> answers = recordedAnswers(mailRecord);
    QCOMPARE(answers.size(), mailCalls.size());
    for (qsizetype k = 0; k < mailCalls.size() - 1; ++k)
        QVERIFY2(answers.at(k) == mailCalls.at(k).answer,
                 qPrintable(mailCalls.at(k).function + ": " + answers.at(k)));
    // The error of the first send: the second would have found no server.
    const QByteArray failed = result(0, stringReturn(1, "Failed to send message."));
    QVERIFY2(answers.last().startsWith(failed.left(failed.indexOf("message.") + 8)),
             answers.last().constData());

    QTRY_VERIFY_WITH_TIMEOUT(!holdsConnection(port), 30000);
    mox.terminate();
    QVERIFY(mox.waitForFinished(30000));
    QCOMPARE(mox.exitStatus(), QProcess::NormalExit);
}

// mox asked to end while a send waits on a pacing server ends in order at
// once: it waits neither for the send's deadline nor for the send to end.
void TestExtensionSession::quitDuringMailSend()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeMoxFolders(dir));
    SmtpPeer smtp;
    paceReplies(smtp);
    const quint16 port = freeLoopbackPort();
    TestProcess mox;
    QVERIFY(startMox(mox, dir, port));
    smtp.start();
    const auto stopServer = qScopeGuard([&mox, &smtp] {
        mox.kill();
        mox.waitForFinished(30000);
        smtp.stop = true;
        smtp.wait();
    });

    const QList<Call> mailCalls = mailToTwenty(smtp.port());
    TestProcess mailer;
    const QString mailRecord = startRuntime(mailer, dir, "mailer", mailCalls, port);
    QVERIFY(!mailRecord.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(smtp.accepted, 30000);

    mox.terminate();
    // Half the send's deadline: a quit that waited for the send would not
    // have ended here.
    QVERIFY(mox.waitForFinished(30000));
    QCOMPARE(mox.exitStatus(), QProcess::NormalExit);
    QCOMPARE(mox.exitCode(), 0);
    QVERIFY(mailer.waitForFinished(30000));
    // The send never gave its result: its connection ended with mox. (The
    // stand-in takes mox's close for the answer it waits for and sends the
    // next call, which fails the open one.)
    const QList<QByteArray> answers = recordedAnswers(mailRecord);
    QVERIFY(answers.size() >= mailCalls.size() - 2);
    for (qsizetype k = 0; k < answers.size(); ++k)
        QVERIFY2(k < mailCalls.size() - 2 ? answers.at(k) == mailCalls.at(k).answer
                                          : !answers.at(k).contains("result \"0\""),
                 answers.at(k).constData());
}

MOX_TEST_GUILESS_MAIN(TestExtensionSession)
#include "tst_extensionsession.moc"
