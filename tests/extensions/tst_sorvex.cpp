// The mail library: its exports and their common frame, the texts of its
// errors, the SMTP dialogue and message against a scripted server on
// loopback, the date zone, and the desktop mail send through a recording
// Simple MAPI and through a stand-in xdg-email.
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "../common/processmemory.h"
#include "fakeclient.h"
#include "hostilesmtp.h"
#include "mailtables.h"
#include "platform/mapi/mapiapi.h"
#include "smtpconnection.h"
#include "smtpmessage.h"
#include "smtppeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
// The exports are declared here by hand, with C linkage so that the names match those of the
// library. They share one signature, which lets exportNamed() keep them in a map and call() run
// any of them. A changed export must be changed here too.
void initialize(void);
void finalize(void);
int Init(const FCExtensionCallbacks *);
int Close(const FCExtensionCallbacks *);
int SetSmtp(const FCExtensionCallbacks *);
int SetSubject(const FCExtensionCallbacks *);
int SetBody(const FCExtensionCallbacks *);
int AddAttachment(const FCExtensionCallbacks *);
int SetFrom(const FCExtensionCallbacks *);
int AddTo(const FCExtensionCallbacks *);
int AddCC(const FCExtensionCallbacks *);
int AddBCC(const FCExtensionCallbacks *);
int SendMailSMTP(const FCExtensionCallbacks *);
int SendMailMAPI(const FCExtensionCallbacks *);
int GetError(const FCExtensionCallbacks *);
}

using FakeClient::call;
using FakeClient::quoted;
using FakeClient::stackText;

namespace {

// Data rows carry an export by its name as text, and this turns the name into the function. A name
// that is not in the map gives a default-constructed value, not an error, so a new export needs
// its entry here before a row can use it.
FCExtensionFunction exportNamed(const QString &name)
{
    // Static, so the map is built at the first call and then only read.
    static const QMap<QString, FCExtensionFunction> exports{
        {"Init", Init},
        {"Close", Close},
        {"SetSmtp", SetSmtp},
        {"SetSubject", SetSubject},
        {"SetBody", SetBody},
        {"AddAttachment", AddAttachment},
        {"SetFrom", SetFrom},
        {"AddTo", AddTo},
        {"AddCC", AddCC},
        {"AddBCC", AddBCC},
        {"SendMailSMTP", SendMailSMTP},
        {"SendMailMAPI", SendMailMAPI},
        {"GetError", GetError},
    };
    return exports.value(name);
}

// Runs Init and reads the identifier it pushed. Any status but 0, or a stack that does not hold
// exactly one value, gives -1, which no test expects as an identifier. Two calls in a row both
// pass the size check because call() does not pile a new result on top of an old one.
int newMail()
{
    if (call(Init, {}) != 0 || FakeClient::stack.size() != 1)
        return -1;
    return FakeClient::stack.last().text.toInt();
}

// Records written "kind|name|address", kind one of from, to, cc, bcc.
void compose(int mail, const QStringList &records)
{
    const QString id = QString::number(mail);
    for (const QString &record : records) {
        const QStringList parts = record.split(QLatin1Char('|'));
        const QString &kind = parts.at(0);
        // AddTo is the fallback, so a misspelt kind does not fail here but becomes a To recipient.
        const FCExtensionFunction function = kind == QLatin1String("from")  ? SetFrom
                                             : kind == QLatin1String("cc")  ? AddCC
                                             : kind == QLatin1String("bcc") ? AddBCC
                                                                            : AddTo;
        // The status is dropped: a record that was not taken shows later, in the commands or the
        // message that the test compares. The identifier goes in as a bare number and the two
        // texts as quoted literals.
        call(function, {id, quoted(parts.at(1)), quoted(parts.at(2))});
    }
}

// Serves the exports that take an identifier and one text: SetSmtp, SetSubject, SetBody and
// AddAttachment. The pushed result is ignored. Calling it again with AddAttachment adds a further
// file, as the tests with two attachments rely on.
void setText(FCExtensionFunction function, int mail, const QString &text)
{
    call(function, {QString::number(mail), quoted(text)});
}

// Gives the bare text, without the quotes that stackText() puts around a string. It makes a call
// of its own and so replaces what the send left on the stack: compare stackText() before calling
// this.
QString errorOf(int mail)
{
    call(GetError, {QString::number(mail)});
    return FakeClient::stack.value(0).text;
}

// Runs the SMTP send of the mail against the peer; its pushed result.
int sendTo(SmtpPeer &peer, int mail, const QString &server = QString())
{
    // The peer has to be started before its port can be written into the server text. The send
    // then runs on this thread while the peer answers from its own.
    peer.start();
    // A null server, the default, means the peer's own address; an empty text that is not null
    // would be passed on as it stands.
    setText(SetSmtp, mail,
            server.isNull() ? QStringLiteral("127.0.0.1:%1").arg(peer.port()) : server);
    const int status = call(SendMailSMTP, {QString::number(mail)});
    // -99 marks a call whose status was not 0, so that it cannot be taken for the 0 or 1 which the
    // send itself pushes.
    const int result = status == 0 ? FakeClient::stack.value(0).text.toInt() : -99;
    // The peer's commands and data are filled on its thread. Waiting for its end here lets the
    // caller read them without a lock.
    peer.wait(60000);
    return result;
}

// Runs the SMTP send of the mail on a thread of its own, as the client's GUI
// thread runs it, and waits for it to return; false when it has not within
// the time. Then release frees it, so that the thread can end.
bool sendReturns(int mail, int milliseconds, const std::function<void()> &release)
{
    // The unique_ptr owns the thread object, and Qt aborts the program when a QThread is destroyed
    // while it runs. Both ways out of this function therefore pass a wait that saw the thread end.
    std::unique_ptr<QThread> send(
        QThread::create([mail] { call(SendMailSMTP, {QString::number(mail)}); }));
    send->start();
    if (send->wait(QDeadlineTimer(milliseconds)))
        return true;
    // Past the time, release has to remove what the send hangs on, since the wait after it has no
    // limit. The result stays false even though the thread ends then, so the caller can still
    // report the failure after tidying up.
    release();
    send->wait();
    return false;
}

// The highest resident memory (VmHWM) counts anew from here.
bool resetPeakMemory()
{
    // Writing 5 to clear_refs makes Linux set VmHWM back to the present resident size. Without it
    // the peak of an earlier test would stay as the mark, and a later growth below that peak would
    // not be seen.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The command expected first after the greeting. It is built from this machine's own name, so the
// expected lists hold on whatever host the tests run.
QByteArray helo()
{
    return "HELO " + QSysInfo::machineHostName().toLocal8Bit();
}

// Replaces the one header line that changes from run to run, so that the rest of the message can
// be compared byte for byte. A date of another form does not match, stays in the text and makes
// the comparison fail, so the mask checks the form as well.
QByteArray maskDate(QByteArray data)
{
    // The line ends on both sides belong to the match, which ties it to a complete header line:
    // two digits for the day, seconds present, and a signed zone of four digits. The replacement
    // puts both line ends back.
    static const QRegularExpression date(
        QStringLiteral("\r\nDate: [A-Z][a-z]{2}, \\d\\d [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d "
                       "[+-]\\d{4}\r\n"));
    // Latin-1 maps each byte to one character and back, so bytes outside ASCII come through the
    // text replacement unchanged.
    QString text = QString::fromLatin1(data);
    text.replace(date, QStringLiteral("\r\nDate: DATE\r\n"));
    return text.toLatin1();
}

// Takes the place of the real Simple MAPI. It notes the order of the calls, keeps the flags and
// the message it was given, and answers with the results a test has set; the defaults let a send
// succeed. Tests hold it as a local object, and cleanup() takes the installed pointer out again.
class RecordingMapi : public MapiApi
{
public:
    // The first two answers decide how far a send gets: with loads false it ends with code 1000
    // after "load", with resolves false it ends with 1001 after "resolve" and "unload".
    bool loads = true;
    bool resolves = true;
    // Results of logon and sendMail as MAPI codes, 0 being success. A value other than 0 is
    // expected to come back unchanged as the mail's last error.
    quint32 logonResult = 0;
    quint32 sendResult = 0;
    // Names in order of arrival, with the session number where one is passed, so a single list
    // comparison checks order, count and session together.
    QStringList calls;
    quint32 logonFlags = 0;
    quint32 sendFlags = 0;
    // A copy taken in sendMail, so that it can be examined after the send has returned. A later
    // send overwrites it.
    MapiMessage message;

    bool load() override
    {
        calls << "load";
        return loads;
    }
    bool resolveLogon() override
    {
        calls << "resolve";
        return resolves;
    }
    quint32 logon(quintptr parent, quint32 flags, quintptr *session) override
    {
        calls << "logon";
        logonFlags = flags;
        *session = 77;
        // A parent window other than 0 is answered with the general error 2, so a send that passed
        // one would fail the tests without a check of its own. sendMail does the same.
        return parent == 0 ? logonResult : 2;
    }
    quint32 sendMail(quintptr session, quintptr parent, const MapiMessage &sent,
                     quint32 flags) override
    {
        // Writing the number down shows that the session handed out by logon is the one used: the
        // expected entry is "send 77".
        calls << QStringLiteral("send %1").arg(session);
        message = sent;
        sendFlags = flags;
        return parent == 0 ? sendResult : 2;
    }
    // Only the session is noted; the parent and the flags are ignored, and the call succeeds
    // whatever it is given.
    quint32 logoff(quintptr session, quintptr, quint32) override
    {
        calls << QStringLiteral("logoff %1").arg(session);
        return 0;
    }
    void unload() override { calls << "unload"; }
};

// Writes every argument with a NUL after it into the file named by FAKE_XDG_RECORD, then exits
// with FAKE_XDG_EXIT, or 0 when that is unset or empty. NUL is the one byte an argument cannot
// hold, so a body with line breaks still reads back as one argument. With the arguments a and b
// the file holds a, NUL, b, NUL.
const char fakeXdgEmail[] =
    "#!/bin/sh\n"
    "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$FAKE_XDG_RECORD\"\n"
    "exit ${FAKE_XDG_EXIT:-0}\n";

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row where there is
// a _data function. Every row thus starts from an empty library, which is why the tests can count
// on 0 being the first identifier.
class TestSorvex : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportFrames_data();
    void exportFrames();
    void identifiersLowestFirst();
    void errorTexts_data();
    void errorTexts();

    void serverText_data();
    void serverText();
    void smtpOutcomes_data();
    void smtpOutcomes();
    void portOutOfRange();
    void slowEndOfData();
    void serverStopsAnswering_data();
    void serverStopsAnswering();
    void hostileServer_data();
    void hostileServer();
    void wholeSendDeadline_data();
    void wholeSendDeadline();
    void smtpMessage_data();
    void smtpMessage();
    void attachmentNotRegular_data();
    void attachmentNotRegular();
    void attachmentStreamed();
    void unreachableServer_data();
    void unreachableServer();
    void dateZones_data();
    void dateZones();

    void mapiRecords();
    void mapiCodes_data();
    void mapiCodes();
    void xdgEmailArguments();
    void xdgEmailExitCodes_data();
    void xdgEmailExitCodes();
    void xdgEmailMissing();

private:
    // The environment as init() found it. A null m_tz means that TZ was not set, which is not the
    // same as set to an empty text.
    QByteArray m_path;
    QByteArray m_tz;
};

// The environment is saved before a test can change it, since cleanup() restores from these two
// members in any case.
void TestSorvex::init()
{
    initialize();
    m_path = qgetenv("PATH");
    m_tz = qgetenv("TZ");
}

// Runs after a failed test as well, so tests that change PATH or TZ, or install a RecordingMapi,
// need not undo it themselves. The recorder is already destroyed by then, being a local of the
// test, and the pointer to it is dropped here before another test can send.
void TestSorvex::cleanup()
{
    finalize();
    MapiApi::install(nullptr);
    qputenv("PATH", m_path);
    // An empty TZ is read as UTC by the C library, while an unset one means the system's zone.
    // Hence the variable is removed if it was absent, not set to nothing.
    if (m_tz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", m_tz);
}

void TestSorvex::exportFrames_data()
{
    // parameters go in as literals, returns is the number of results asked for, and count is -1
    // except in one row, where it claims three parameters although two are given. A wrong frame is
    // expected to give status -1 and leave the parameters on the stack untouched.
    QTest::addColumn<QString>("function");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<int>("returns");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("stack");

    // Mail 0 exists; 7 does not.
    const QStringList none;
    // Pushes 1 and not 0, because exportFrames() has made mail 0 before the call.
    QTest::newRow("Init") << "Init" << none << 1 << -1 << 0 << QStringList{"1"};
    // A refused call must not take its parameter off: the 3 is still there afterwards.
    QTest::newRow("Init with a parameter")
        << "Init" << QStringList{"3"} << 1 << -1 << -1 << QStringList{"3"};
    QTest::newRow("Init with two returns") << "Init" << none << 2 << -1 << -1 << none;
    QTest::newRow("Init with no return") << "Init" << none << 0 << -1 << -1 << none;
    QTest::newRow("SetBody with three parameters")
        << "SetBody" << QStringList{"0", "'a'", "'b'"} << 1 << -1 << -1
        << QStringList{"0", "'a'", "'b'"};
    // Two values on the stack but three announced: the export has to refuse by the announced
    // count.
    QTest::newRow("SetBody counted three")
        << "SetBody" << QStringList{"0", "'a'"} << 1 << 3 << -1 << QStringList{"0", "'a'"};
    QTest::newRow("AddTo with two parameters")
        << "AddTo" << QStringList{"0", "'a@x'"} << 1 << -1 << -1 << QStringList{"0", "'a@x'"};
    QTest::newRow("GetError with two returns")
        << "GetError" << QStringList{"0"} << 2 << -1 << -1 << QStringList{"0"};
    QTest::newRow("SendMailSMTP without id") << "SendMailSMTP" << none << 1 << -1 << -1 << none;

    // An unknown identifier is no frame error for the setters. Status stays 0 and the pushed value
    // tells the two apart: 1 for stored, 0 for no such mail.
    for (const char *setter : {"SetSmtp", "SetSubject", "SetBody", "AddAttachment"}) {
        QTest::addRow("%s", setter)
            << setter << QStringList{"0", "'v'"} << 1 << -1 << 0 << QStringList{"1"};
        QTest::addRow("%s unknown id", setter)
            << setter << QStringList{"7", "'v'"} << 1 << -1 << 0 << QStringList{"0"};
    }
    // The same pair of outcomes for the exports that take a name and an address after the
    // identifier, three parameters in all.
    for (const char *adder : {"SetFrom", "AddTo", "AddCC", "AddBCC"}) {
        QTest::addRow("%s", adder)
            << adder << QStringList{"0", "'n'", "'a@x'"} << 1 << -1 << 0 << QStringList{"1"};
        QTest::addRow("%s unknown id", adder)
            << adder << QStringList{"7", "'n'", "'a@x'"} << 1 << -1 << 0 << QStringList{"0"};
    }
    QTest::newRow("Close") << "Close" << QStringList{"0"} << 1 << -1 << 0 << QStringList{"1"};
    QTest::newRow("Close unknown id")
        << "Close" << QStringList{"7"} << 1 << -1 << 0 << QStringList{"0"};
    QTest::newRow("Close negative id")
        << "Close" << QStringList{"-1"} << 1 << -1 << 0 << QStringList{"0"};
    // The two sends differ from the setters here: with an unknown identifier they give status -2
    // and still push their 0.
    QTest::newRow("SendMailSMTP unknown id")
        << "SendMailSMTP" << QStringList{"7"} << 1 << -1 << -2 << QStringList{"0"};
    QTest::newRow("SendMailMAPI unknown id")
        << "SendMailMAPI" << QStringList{"7"} << 1 << -1 << -2 << QStringList{"0"};
    // A mail without an error gives null, not an empty string. An unknown identifier, in the row
    // after it, gives a text instead, so the two cases stay distinct.
    QTest::newRow("GetError after Init")
        << "GetError" << QStringList{"0"} << 1 << -1 << 0 << QStringList{"null"};
    QTest::newRow("GetError unknown id")
        << "GetError" << QStringList{"7"} << 1 << -1 << 0 << QStringList{"'Invalid Identifier.'"};
}

void TestSorvex::exportFrames()
{
    QFETCH(QString, function);
    QFETCH(QStringList, parameters);
    QFETCH(int, returns);
    QFETCH(int, count);
    QFETCH(int, status);
    QFETCH(QStringList, stack);
    // Makes the mail that the rows address as 0. It must come first: without it the rows for a
    // known identifier would turn into ones for an unknown identifier.
    QCOMPARE(newMail(), 0);
    QCOMPARE(call(exportNamed(function), parameters, returns, count), status);
    QCOMPARE(stackText(), stack);
}

void TestSorvex::identifiersLowestFirst()
{
    QCOMPARE(newMail(), 0);
    QCOMPARE(newMail(), 1);
    QCOMPARE(newMail(), 2);
    QCOMPARE(call(Close, {"1"}), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    // Closing twice is no error in the frame: the status is 0 again and only the pushed value
    // changes from 1 to 0.
    QCOMPARE(call(Close, {"1"}), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(errorOf(1), QStringLiteral("Invalid Identifier."));
    // The gap left by mail 1 is filled before the numbering goes on, so after 0, 1, 2 and the
    // closing of 1 the next two identifiers are 1 and 3.
    QCOMPARE(newMail(), 1);
    QCOMPARE(newMail(), 3);

    // Values stay with their mail and go with it.
    compose(1, {"to|Ann|ann@x"});
    setText(SetSubject, 1, QStringLiteral("kept"));
    // Reads the library's tables directly, so that a value is seen where it is stored and not only
    // through a send.
    QCOMPARE(mailTables().subject.value(1), QStringLiteral("kept"));
    QCOMPARE(mailTables().recipients.value(1).size(), 1);
    QCOMPARE(call(Close, {"1"}), 0);
    // The same number is handed out again, and the checks after it show that the new mail 1 does
    // not inherit the subject or recipient of the closed one.
    QCOMPARE(newMail(), 1);
    QVERIFY(mailTables().subject.value(1).isEmpty());
    QVERIFY(mailTables().recipients.value(1).isEmpty());

    // Nothing survives finalize.
    finalize();
    // After finalize the library still answers, treats mail 0 as unknown and starts counting at 0
    // again. cleanup() calls finalize once more after this, so a repeated call has to be harmless.
    QCOMPARE(errorOf(0), QStringLiteral("Invalid Identifier."));
    QCOMPARE(newMail(), 0);
}

void TestSorvex::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("text");
    const QString none;
    // Given in many rows to show where the detail is used and where it is not: -70002 and -70003
    // append it directly, with no space between, while 0, -70001, -70004, -70005 and -70007 must
    // ignore it.
    const QString detail = QStringLiteral("554 no");
    QTest::newRow("0") << 0 << detail << QString();
    QTest::newRow("1") << 1 << none
                       << "The user canceled one of the dialog boxes. No message was sent.";
    QTest::newRow("2") << 2 << none
                       << "One or more unspecified errors occurred. No message was sent.";
    QTest::newRow("3") << 3 << none
                       << "There was no default logon, and the user failed to log on "
                          "successfully when the logon dialog box was displayed. No message was "
                          "sent.";
    // A code between known ones that has no text of its own. Like 0 and -70007 it is expected to
    // give null, written here as a null QString.
    QTest::newRow("4") << 4 << none << QString();
    QTest::newRow("5") << 5 << none
                       << "There was insufficient memory to proceed. No message was sent.";
    QTest::newRow("9") << 9 << none << "There were too many file attachments. No message was sent.";
    QTest::newRow("10") << 10 << none << "There were too many recipients. No message was sent.";
    QTest::newRow("11") << 11 << none
                        << "The specified attachment was not found. No message was sent.";
    QTest::newRow("12") << 12 << none
                        << "The specified attachment could not be opened. No message was sent.";
    QTest::newRow("14") << 14 << none
                        << "A recipient did not appear in the address list. No message was sent.";
    QTest::newRow("15") << 15 << none
                        << "The type of a recipient was not MAPI_TO, MAPI_CC, or MAPI_BCC. No "
                           "message was sent.";
    QTest::newRow("18") << 18 << none
                        << "The text in the message was too large. No message was sent.";
    QTest::newRow("21") << 21 << none
                        << "A recipient matched more than one of the recipient descriptor "
                           "structures and MAPI_DIALOG was not set. No message was sent.";
    QTest::newRow("25") << 25 << none
                        << "One or more recipients were invalid or did not resolve to any "
                           "address.";
    QTest::newRow("1000") << 1000 << none
                          << "MAPI library not found on the system. Check if mapi32.dll is "
                             "installed.";
    QTest::newRow("1001") << 1001 << none
                          << "Needed functions can't be found in current MAPI library. "
                             "mapi32.dll may be corrupted.";
    QTest::newRow("-70001") << -70001 << detail << "Socket not initialized.";
    QTest::newRow("-70002") << -70002 << detail << "Failed to connect to smtp server.554 no";
    QTest::newRow("-70002 no reply") << -70002 << none << "Failed to connect to smtp server.";
    QTest::newRow("-70003") << -70003 << detail << "Failed to send message.554 no";
    QTest::newRow("-70004") << -70004 << detail << "'From' is missing.";
    QTest::newRow("-70005") << -70005 << detail
                            << "No addressee. At least one To, CC or BCC should be specified.";
    // For this code the detail is the path of the file, and it goes into the middle of the
    // sentence instead of after it.
    QTest::newRow("-70006") << -70006 << QStringLiteral("/tmp/a b.pdf")
                            << "Problem with attachment /tmp/a b.pdf (File not found or file not "
                               "readable).";
    QTest::newRow("-70007") << -70007 << detail << QString();
}

void TestSorvex::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, detail);
    QFETCH(QString, text);
    const int mail = newMail();
    // Sets the error directly, since most of these codes cannot be brought about by a send in a
    // test.
    setMailError(mail, code, detail);
    QCOMPARE(call(GetError, {QString::number(mail)}), 0);
    // A null text stands for the script value null, which appears without quotes; a real text is
    // expected as a quoted literal.
    QCOMPARE(stackText(), QStringList{text.isNull() ? QStringLiteral("null") : quoted(text)});
    // Reading does not reset the code.
    QCOMPARE(mailTables().lastError.value(mail), code);
}

void TestSorvex::serverText_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // The host is what precedes the first colon and the port what follows the last one:
    // "host:x:2526" gives "host" and 2526. A port that is missing, empty, not a number or 0
    // becomes 25.
    QTest::newRow("no colon") << "mail.test"
                              << "mail.test" << 25;
    QTest::newRow("2525") << "mail.test:2525"
                          << "mail.test" << 2525;
    QTest::newRow("0") << "mail.test:0"
                       << "mail.test" << 25;
    QTest::newRow("letters") << "host:abc"
                             << "host" << 25;
    QTest::newRow("empty port") << "host:"
                                << "host" << 25;
    QTest::newRow("two colons") << "host:x:2526"
                                << "host" << 2526;
    // Kept as given: the connection to such a port fails.
    QTest::newRow("past 65535") << "host:70000"
                                << "host" << 70000;
    // A negative number is a number other than 0, so it is not replaced by 25 either.
    QTest::newRow("negative") << "host:-5"
                              << "host" << -5;
    QTest::newRow("empty") << ""
                           << "" << 25;
}

void TestSorvex::serverText()
{
    QFETCH(QString, server);
    QFETCH(QString, host);
    QFETCH(int, port);
    QString gotHost;
    // Begins at a value that no row expects, so a port that was not written would fail the
    // comparison.
    int gotPort = -1;
    splitSmtpServer(server, &gotHost, &gotPort);
    QCOMPARE(gotHost, host);
    QCOMPARE(gotPort, port);
}

void TestSorvex::smtpOutcomes_data()
{
    // An empty verb leaves the peer's replies as they are. A verb with an empty reply makes the
    // peer stay silent at that step. commands lists what the peer should have received after HELO,
    // which shows where the send stopped as well as that it did.
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QByteArray>("verb");  // whose reply is replaced
    QTest::addColumn<QByteArray>("reply"); // the replacement
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QList<QByteArray>>("commands"); // after HELO

    const QStringList usual{"from|Ann|ann@x.test", "to|Bob|bob@y.test", "cc||cc@y.test",
                            "bcc||hidden@z.test"};
    // The order of the commands for the usual records: the sender, one RCPT for each recipient
    // with BCC among them, then DATA and QUIT.
    const QList<QByteArray> dialogue{"MAIL FROM:<ann@x.test>",
                                     "RCPT TO:<bob@y.test>",
                                     "RCPT TO:<cc@y.test>",
                                     "RCPT TO:<hidden@z.test>",
                                     "DATA",
                                     "QUIT"};
    // For sends that end before MAIL. The client still takes its leave with QUIT instead of just
    // dropping the connection.
    const QList<QByteArray> quitOnly{"QUIT"};
    const QString none;
    QTest::newRow("accepted") << usual << "Hi" << QByteArray() << QByteArray() << 1 << 0 << none
                              << dialogue;
    // A hyphen after the code announces a further line, and the reply is over at "250 HELP". A
    // client that went on after the first line would take the later ones for the answers to its
    // next commands.
    QTest::newRow("multi-line replies waited for")
        << usual << "Hi" << QByteArray("HELO")
        << QByteArray("250-peer.test\r\n250-SIZE 100\r\n250 HELP\r\n") << 1 << 0 << none
        << dialogue;
    // The lines are kept with the break between them, and only the last line end is cut off the
    // detail.
    QTest::newRow("multi-line refusal kept whole")
        << usual << "Hi" << QByteArray("MAIL") << QByteArray("550-not you\r\n550 go away\r\n") << 0
        << -70003 << "550-not you\r\n550 go away" << QList<QByteArray>{dialogue.first(), "QUIT"};
    // With the greeting refused no HELO is sent, so QUIT is the only command; smtpOutcomes()
    // leaves HELO out of the expected list for this verb.
    QTest::newRow("opening refused")
        << usual << "Hi" << QByteArray("greeting") << QByteArray("554 closed today\r\n") << 0
        << -70002 << "554 closed today" << quitOnly;
    QTest::newRow("HELO refused") << usual << "Hi" << QByteArray("HELO")
                                  << QByteArray("501 who are you\r\n") << 0 << -70002
                                  << "501 who are you" << quitOnly;
    // Silence after HELO still counts as failing to connect, -70002, and since nothing came there
    // is no detail to append.
    QTest::newRow("opening then silence")
        << usual << "Hi" << QByteArray("HELO") << QByteArray() << 0 << -70002 << none << quitOnly;
    // The first refused recipient ends the send: the other two are not tried, and the mail does
    // not go out to a part of its recipients.
    QTest::newRow("RCPT refused") << usual << "Hi" << QByteArray("RCPT")
                                  << QByteArray("550 no such user\r\n") << 0 << -70003
                                  << "550 no such user"
                                  << QList<QByteArray>{dialogue.at(0), dialogue.at(1), "QUIT"};
    // mid(0, 5) takes MAIL, the three RCPT and DATA. The refusal comes before any content is sent,
    // so QUIT follows at once.
    QTest::newRow("DATA refused") << usual << "Hi" << QByteArray("DATA")
                                  << QByteArray("451 later\r\n") << 0 << -70003 << "451 later"
                                  << QList<QByteArray>{dialogue.mid(0, 5) + quitOnly};
    // "END" names the reply to the end of the data, not a command. The whole dialogue has taken
    // place by then, yet the result is 0.
    QTest::newRow("end of data refused")
        << usual << "Hi" << QByteArray("END") << QByteArray("554 spam\r\n") << 0 << -70003
        << "554 spam" << dialogue;
    // "2x0" begins like a success but is not a number, so it has to count as a refusal, with its
    // text kept as the detail.
    QTest::newRow("reply code not a number")
        << usual << "Hi" << QByteArray("MAIL") << QByteArray("2x0 odd\r\n") << 0 << -70003
        << "2x0 odd" << QList<QByteArray>{dialogue.first(), "QUIT"};
    // A sender alone is a record: what lacks is an addressee.
    QTest::newRow("only a sender") << QStringList{"from|Ann|ann@x.test"} << "Hi" << QByteArray()
                                   << QByteArray() << 0 << -70005 << none << quitOnly;
    // The sender is checked before the recipients: with both missing the code is -70004, not
    // -70005.
    QTest::newRow("no records") << QStringList() << "Hi" << QByteArray() << QByteArray() << 0
                                << -70004 << none << quitOnly;
    QTest::newRow("no sender") << QStringList{"to|Bob|bob@y.test"} << "Hi" << QByteArray()
                               << QByteArray() << 0 << -70004 << none << quitOnly;
    // Recipients are counted by address. Records with a name alone add nobody, so this ends like a
    // mail with no recipients at all.
    QTest::newRow("recipients without addresses")
        << QStringList{"from|Ann|ann@x.test", "to|Bob|", "cc|Cy|"} << "Hi" << QByteArray()
        << QByteArray() << 0 << -70005 << none << quitOnly;
    // A later From record replaces an earlier one even with a recipient between them, both in MAIL
    // and in the count of senders.
    QTest::newRow("the last sender counts")
        << QStringList{"from||first@x.test", "to||bob@y.test", "from|Ann|second@x.test"} << "Hi"
        << QByteArray() << QByteArray() << 1 << 0 << none
        << QList<QByteArray>{"MAIL FROM:<second@x.test>", "RCPT TO:<bob@y.test>", "DATA", "QUIT"};
    QTest::newRow("BCC only") << QStringList{"from||a@x.test", "bcc||b1@y.test", "bcc|B|b2@y.test"}
                              << "Hi" << QByteArray() << QByteArray() << 1 << 0 << none
                              << QList<QByteArray>{"MAIL FROM:<a@x.test>", "RCPT TO:<b1@y.test>",
                                                   "RCPT TO:<b2@y.test>", "DATA", "QUIT"};
    // Line breaks in what goes into commands and header lines.
    const QString broken = QStringLiteral(" CR or LF in %1.");
    // Written out as it is, this subject would end its header line and start a Bcc line of its
    // own. It is refused after HELO and before MAIL. The detail begins with a space because it is
    // appended directly: "Failed to send message. CR or LF in the subject."
    QTest::newRow("LF in the subject")
        << usual << "Hi\nBcc: all@x.test" << QByteArray() << QByteArray() << 0 << -70003
        << broken.arg("the subject") << quitOnly;
    // The address goes into the MAIL command, where the CR could end the command early and the
    // rest be read as a further one.
    QTest::newRow("CR in the sender's address")
        << QStringList{"from|Ann|ann@x.test\rRCPT TO:<x@y>", "to||b@y.test"} << "Hi" << QByteArray()
        << QByteArray() << 0 << -70003 << broken.arg("the From address") << quitOnly;
    QTest::newRow("LF in the sender's name")
        << QStringList{"from|Ann\nX: y|ann@x.test", "to||b@y.test"} << "Hi" << QByteArray()
        << QByteArray() << 0 << -70003 << broken.arg("the From name") << quitOnly;
    QTest::newRow("CR LF in a CC name")
        << QStringList{"from||a@x.test", "cc|C\r\nD|c@y.test"} << "Hi" << QByteArray()
        << QByteArray() << 0 << -70003 << broken.arg("a CC name") << quitOnly;
    // A BCC address appears in no header line but does go into a RCPT command, so it is checked
    // too. A single LF at its very end is enough for the refusal.
    QTest::newRow("LF in a BCC address")
        << QStringList{"from||a@x.test", "bcc||b@y.test\n"} << "Hi" << QByteArray() << QByteArray()
        << 0 << -70003 << broken.arg("a BCC address") << quitOnly;
    QTest::newRow("LF in a To address")
        << QStringList{"from||a@x.test", "to||b@y.test\nDATA"} << "Hi" << QByteArray()
        << QByteArray() << 0 << -70003 << broken.arg("a To address") << quitOnly;
}

void TestSorvex::smtpOutcomes()
{
    QFETCH(QStringList, records);
    QFETCH(QString, subject);
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, reply);
    QFETCH(int, result);
    QFETCH(int, code);
    QFETCH(QString, detail);
    QFETCH(QList<QByteArray>, commands);

    SmtpPeer peer;
    // The greeting answers no command and so has a field of its own; the other steps are keyed by
    // verb in the replies.
    if (verb == "greeting")
        peer.greeting = reply;
    else if (!verb.isEmpty())
        peer.replies.insert(verb, reply);
    const int mail = newMail();
    compose(mail, records);
    setText(SetSubject, mail, subject);
    setText(SetBody, mail, QStringLiteral("Body"));
    // Leaves an old error behind on purpose. A successful send must set the code back to 0, and
    // the codes -70004 and -70005 are expected to leave the old detail as it was.
    setMailError(mail, 5, QStringLiteral("old"));
    // Read only in the row with a silent server. The lower bound of 1990 ms leaves a little room
    // under the 2 s, and the upper one catches a wait far beyond them.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(sendTo(peer, mail), result);
    // A silent server is given 2 s after its last data.
    if (!verb.isEmpty() && reply.isEmpty())
        QVERIFY2(clock.elapsed() >= 1990 && clock.elapsed() < 15000,
                 qPrintable(QString::number(clock.elapsed())));
    QVERIFY(peer.accepted);
    QCOMPARE(mailTables().lastError.value(mail), code);
    // The detail is compared only for a failed send. After a success its content is left open,
    // since code 0 gives no text whatever the detail holds.
    if (code != 0)
        QCOMPARE(mailTables().errorDetail.value(mail),
                 code == -70004 || code == -70005 ? QStringLiteral("old") : detail);
    QList<QByteArray> expected = commands;
    // The client speaks first only after a good greeting, so HELO is expected in every row but the
    // refused opening.
    if (verb != "greeting")
        expected.prepend(helo());
    QCOMPARE(peer.commands, expected);
    // The connection was closed on every path: the peer saw its end.
    QVERIFY(peer.isFinished());
}

// A port outside 1-65535 fails to connect, and is not taken as the port it
// names in its low 16 bits.
void TestSorvex::portOutOfRange()
{
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    const int mail = newMail();
    compose(mail, {"from||a@x.test", "to||b@y.test"});
    // Adding 65536 leaves the low 16 bits as they were. With a listener on 40000 the text says
    // 105536, which cut down to 16 bits would be 40000 again and would connect.
    setText(SetSmtp, mail, QStringLiteral("127.0.0.1:%1").arg(int(listener.serverPort()) + 65536));
    QCOMPARE(call(SendMailSMTP, {QString::number(mail)}), 0);
    QCOMPARE(FakeClient::stack.value(0).text.toInt(), 0);
    QCOMPARE(mailTables().lastError.value(mail), -70002);
    // With a time of 0 this looks for a connection already waiting. The listener is open
    // throughout, so false means that the client did not reach it, not that nobody was there.
    QVERIFY(!listener.waitForNewConnection(0));
}

// Servers may scan a mail before they accept it: its end is given 30 s.
void TestSorvex::slowEndOfData()
{
    SmtpPeer peer;
    // 3 s is longer than the 2 s after which a silent server is given up in smtpOutcomes(), so the
    // send succeeds only if the end of the data has a longer limit than the other replies.
    peer.scanMs = 3000;
    const int mail = newMail();
    compose(mail, {"from||a@x.test", "to||b@y.test"});
    QCOMPARE(sendTo(peer, mail), 1);
    QCOMPARE(mailTables().lastError.value(mail), 0);
}

void TestSorvex::serverStopsAnswering_data()
{
    // "silent" and "stall" are two settings of the SmtpPeer; "full" uses a bare socket instead and
    // leaves the peer unstarted.
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error");
    QTest::newRow("accepts and never greets")
        << "silent" << -70002 << QStringLiteral("Failed to connect to smtp server.");
    QTest::newRow("never takes the connection")
        << "full" << -70002 << QStringLiteral("Failed to connect to smtp server.");
    QTest::newRow("stops taking the mail")
        << "stall" << -70003 << QStringLiteral("Failed to send message.");
}

// The send blocks the client's GUI thread: a server that cannot be reached,
// or stops answering or reading, ends it with the error after a bounded wait
// instead of the system's minutes.
void TestSorvex::serverStopsAnswering()
{
    QFETCH(QString, server);
    QFETCH(int, code);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SmtpPeer peer;
    const int mail = newMail();
    compose(mail, {"from||a@x.test", "to||b@y.test"});
    // -1 means not opened. Only the "full" case sets the two descriptors, and they are closed
    // after the send has ended.
    int fullBacklog = -1;
    int waiting = -1;
    quint16 port = 0;
    if (server == QLatin1String("full")) {
        // One connection fills a queue of none that nobody takes: further
        // connection requests are dropped unanswered, as an unreachable
        // server's are.
        fullBacklog = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port is left at 0, so the system picks a free one at bind, and getsockname then
        // reads it back into the same structure for the server text.
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        QVERIFY(::bind(fullBacklog, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0);
        QVERIFY(::listen(fullBacklog, 0) == 0);
        QVERIFY(::getsockname(fullBacklog, reinterpret_cast<sockaddr *>(&at), &length) == 0);
        port = ntohs(at.sin_port);
        // This connection takes the one place in the queue and must stay open until the send is
        // over. Were it closed earlier, the client's request could be taken after all.
        waiting = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(::connect(waiting, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0);
    } else {
        if (server == QLatin1String("silent")) {
            // Without a greeting the peer takes the connection and says nothing, so the client's
            // wait for the opening has to run out.
            peer.greeting.clear();
        } else {
            // Far more than the sockets' buffers hold.
            peer.stallAfterData = true;
            // Made by resizing, so it is sparse and costs next to no disk space. 48 MiB become
            // about 64 MiB of Base64.
            QFile file(dir.filePath(QStringLiteral("big.bin")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(48 * 1024 * 1024));
            file.close();
            setText(AddAttachment, mail, file.fileName());
        }
        peer.start();
        port = peer.port();
    }
    setText(SetSmtp, mail, QStringLiteral("127.0.0.1:%1").arg(port));

    // Written on the sending thread and read on this one, hence atomic. -99 would show that the
    // call did not get as far as storing its status.
    std::atomic<int> status{-99};
    std::unique_ptr<QThread> send(
        QThread::create([&status, mail] { status = call(SendMailSMTP, {QString::number(mail)}); }));
    send->start();
    // Polls while it lets this thread's events run. The 40 s are the bound on the send as a whole,
    // whichever of the three ways the server fails in.
    QTRY_VERIFY_WITH_TIMEOUT(send->isFinished(), 40000);
    send->wait();
    // The peer is let go only after the send has returned, so the send cannot have ended because
    // the peer began to read again.
    peer.stallReleased.release();
    QVERIFY(peer.wait(60000));
    // The peer did not leave its stall by itself either, which leaves the client's own limit as
    // what ended the send.
    QVERIFY(!peer.stallGaveUp);
    if (fullBacklog >= 0) {
        ::close(waiting);
        ::close(fullBacklog);
    }
    QCOMPARE(int(status), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(mailTables().lastError.value(mail), code);
    QCOMPARE(errorOf(mail), error);
}

void TestSorvex::hostileServer_data()
{
    QTest::addColumn<QByteArray>("step");
    // The enum travels through the table as an int, which needs no registration as a meta type;
    // hostileServer() casts it back.
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error");
    const QString connect = QStringLiteral("Failed to connect to smtp server.");
    const QString send = QStringLiteral("Failed to send message.");
    // The step decides the code: up to the reply to HELO a failure is one of connecting, -70002,
    // and from MAIL on it is one of sending, -70003.
    QTest::newRow("the greeting trickles")
        << QByteArray("greeting") << int(HostileSmtp::Trickle) << -70002 << connect;
    QTest::newRow("the reply to MAIL trickles")
        << QByteArray("MAIL") << int(HostileSmtp::Trickle) << -70003 << send;
    QTest::newRow("no reply to MAIL")
        << QByteArray("MAIL") << int(HostileSmtp::Silence) << -70003 << send;
    QTest::newRow("a greeting without end")
        << QByteArray("greeting") << int(HostileSmtp::EndlessLine) << -70002 << connect;
    QTest::newRow("endless lines to MAIL")
        << QByteArray("MAIL") << int(HostileSmtp::EndlessLines) << -70003 << send;
}

// The send runs on the client's GUI thread: whatever a server sends, or
// does not, each reply ends after a bounded time, the send with it, and the
// error gives what had come of the reply.
void TestSorvex::hostileServer()
{
    QFETCH(QByteArray, step);
    QFETCH(int, behaviour);
    QFETCH(int, code);
    QFETCH(QString, error);
    HostileSmtp server;
    server.step = step;
    server.behaviour = HostileSmtp::Behaviour(behaviour);
    server.start();
    const int mail = newMail();
    compose(mail, {"from||a@x.test", "to||b@y.test"});
    setText(SetSmtp, mail, QStringLiteral("127.0.0.1:%1").arg(server.port()));
    // If the send is still running after 90 s, stop makes the server give up, which lets the
    // thread end. Both threads are waited for before returned is verified, since a failed check
    // leaves the function at once.
    const bool returned = sendReturns(mail, 90000, [&server] { server.stop = true; });
    QVERIFY(server.wait(60000));
    QVERIFY(returned);
    // It is not enough that the call returned: the server must also have seen the client close the
    // connection.
    QVERIFY(server.clientLeft);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(mailTables().lastError.value(mail), code);
    // Taken from the table, because how much of a reply came in depends on timing. The error text
    // is then expected to be the fixed sentence with exactly this detail after it.
    const QByteArray detail = mailTables().errorDetail.value(mail).toLatin1();
    QCOMPARE(errorOf(mail), error + QString::fromLatin1(detail));
    switch (behaviour) {
    case HostileSmtp::Trickle:
        // What had arrived when the wait ran out is kept, so the detail is a beginning of the
        // trickled text and not empty.
        QVERIFY2(!detail.isEmpty() && QByteArray(HostileSmtp::trickled).startsWith(detail),
                 detail.constData());
        break;
    case HostileSmtp::Silence:
        QCOMPARE(detail, QByteArray());
        break;
    default:
        // An endless reply must not be collected without limit. Its beginning is kept, and the
        // check allows at most twice MaxReply bytes of it.
        QVERIFY(detail.startsWith("220"));
        QVERIFY(detail.size() <= 2 * CSMTPConnection::MaxReply);
    }
}

void TestSorvex::wholeSendDeadline_data()
{
    // In milliseconds, passed straight to sendMailBySMTP(). The limit for attachments comes on top
    // of it.
    QTest::addColumn<int>("deadline");
    QTest::addColumn<int>("paceMs");     // each reply a byte at a time
    // At 150 ms a byte the 8 bytes of "220 ok" with its line end take about 1.2 s. The greeting
    // and the reply to HELO together need some 2.4 s, past a deadline of 1.5 s but within one of 5
    // s, which then runs out among the later commands. That is why the first two rows expect
    // different codes.
    QTest::addColumn<int>("dataPaceMs"); // the data 16 KiB at a time
    QTest::addColumn<int>("attachment"); // MiB
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error");
    const QString connect = QStringLiteral("Failed to connect to smtp server.");
    const QString send = QStringLiteral("Failed to send message.");
    QTest::newRow("greeting and HELO paced") << 1500 << 150 << 0 << 0 << -70002 << connect;
    QTest::newRow("every reply paced") << 5000 << 150 << 0 << 0 << -70003 << send;
    // The attachments add their own time: 8 MiB is 16 s more. Taken at
    // about 300 kB/s, its 11 MB of Base64 would take twice that.
    QTest::newRow("the data taken slowly") << 3000 << 0 << 50 << 8 << -70003 << send;
}

// A server that completes each reply just before the client's wait for it
// would run out, or takes the data just fast enough, would stretch the send
// without end: the send as a whole ends at its deadline with the error.
void TestSorvex::wholeSendDeadline()
{
    QFETCH(int, deadline);
    QFETCH(int, paceMs);
    QFETCH(int, dataPaceMs);
    QFETCH(int, attachment);
    QFETCH(int, code);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SmtpPeer peer;
    peer.paceMs = paceMs;
    peer.dataPaceMs = dataPaceMs;
    // Short replies: each comes within the client's 10 s for a reply.
    peer.greeting = "220 ok\r\n";
    // left(4) keeps the code and the space after it, so a default reply to a command becomes "250
    // ok" or the like. Equal lengths make the time of each reply predictable.
    for (auto it = peer.replies.begin(); it != peer.replies.end(); ++it)
        it.value() = it.value().left(4) + "ok\r\n";
    const int mail = newMail();
    QStringList records{"from||a@x.test"};
    // Twelve recipients mean twelve more replies, about 14 s at the pace of the second row. Every
    // one of them arrives in time by itself, so only a limit on the whole send can stop it.
    for (int k = 0; k < 12; ++k)
        records << QStringLiteral("to||r%1@y.test").arg(k);
    compose(mail, records);
    if (attachment > 0) {
        QFile file(dir.filePath(QStringLiteral("big.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The shift turns MiB into bytes, 8 into 8388608. The file is sparse, and its content does
        // not matter here.
        QVERIFY(file.resize(qint64(attachment) << 20));
        file.close();
        setText(AddAttachment, mail, file.fileName());
    }
    peer.start();
    setText(SetSmtp, mail, QStringLiteral("127.0.0.1:%1").arg(peer.port()));
    std::atomic<int> result{-99};
    std::unique_ptr<QThread> send(
        QThread::create([&result, mail, deadline] { result = sendMailBySMTP(mail, deadline); }));
    send->start();
    // Without the deadline each ends in a sent mail, after about 20 s.
    const bool returned = send->wait(QDeadlineTimer(60000));
    // Frees a send that is still held up by the pacing, so that the unlimited wait after it can
    // end. This comes before the checks, as a failing one would otherwise leave the thread
    // running.
    peer.stop = true;
    send->wait();
    QVERIFY(peer.wait(60000));
    QVERIFY(returned);
    QCOMPARE(int(result), 0);
    QCOMPARE(mailTables().lastError.value(mail), code);
    // Only the beginning is compared: a reply cut off by the deadline may have left some bytes
    // that follow the sentence.
    QVERIFY2(errorOf(mail).startsWith(error), qPrintable(errorOf(mail)));
}

void TestSorvex::smtpMessage_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QList<QByteArray>>("files"); // name, then bytes, in turns
    QTest::addColumn<QByteArray>("data");

    // The line end, the single dot and the line end that close the data. The peer's data is
    // compared as it came over the wire, so the dot and the doubled dots are in it.
    const QByteArray end = "\r\n.\r\n";
    // The headers after From, To and Cc for a mail without attachments; the body is then the whole
    // content. DATE is what maskDate() puts in.
    const QByteArray single = "Subject: S\r\nDate: DATE\r\nX-Mailer: CSMTPConnection v1.3\r\n"
                              "MIME-Version: 1.0\r\nContent-type: text/plain; charset=UTF-8\r\n"
                              "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    // With attachments the message becomes multipart, and the body moves into a first part with
    // headers of its own.
    const QByteArray multi = "Subject: S\r\nDate: DATE\r\nX-Mailer: CSMTPConnection v1.3\r\n"
                             "MIME-Version: 1.0\r\nContent-type: multipart/mixed; "
                             "boundary=\"#BOUNDARY#\"\r\n\r\n"
                             "\r\n--#BOUNDARY#\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                             "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    // %1 is a mark for QByteArray::replace, which fills in both places, the type's name and the
    // disposition's filename.
    const QByteArray part = "\r\n\r\n--#BOUNDARY#\r\nContent-Type: application/octet-stream; "
                            "name=\"%1\"\r\nContent-Transfer-Encoding: base64\r\n"
                            "Content-Disposition: attachment; filename=\"%1\"\r\n\r\n";
    const QStringList one{"from|Ann|a@x.test", "to||b@y.test"};
    const QByteArray oneHead = "From: Ann <a@x.test>\r\nTo: b@y.test\r\n";

    // The hidden recipient is told to the server by RCPT but must not show in the message. The To
    // line stays although it is empty.
    QTest::newRow("BCC only: empty To line, no Cc line")
        << QStringList{"from||a@x.test", "bcc|Hidden|h@y.test"} << "Body" << QList<QByteArray>()
        << "From: a@x.test\r\nTo: \r\n" + single + "Body" + end;
    // Addresses are joined by a comma without a space, with angle brackets only where there is a
    // name. "to|Nobody|" has no address and leaves no trace in the line.
    QTest::newRow("To line and Cc line")
        << QStringList{"from|Ann|a@x.test", "to|Bob|b@y.test", "to||c@y.test",
                       "cc|Di|d@y.test",    "cc||e@y.test",    "to|Nobody|"}
        << "Body" << QList<QByteArray>()
        << "From: Ann <a@x.test>\r\nTo: Bob <b@y.test>,c@y.test\r\nCc: Di <d@y.test>,e@y.test\r\n" +
               single + "Body" + end;
    // A dot at the start of a line is doubled, since a line with a lone dot would end the data. So
    // "." becomes "..", "..a" becomes "...a" and ".c" becomes "..c", while the dot at the end of
    // "b." stays single.
    QTest::newRow("dots at line starts") << one << ".\n..a\nb.\r\n.c" << QList<QByteArray>()
                                         << oneHead + single + "..\r\n...a\r\nb.\r\n..c" + end;
    // LF, CR and CR LF each count as one line end. "c" is followed by two CR LF pairs and keeps
    // its empty line, which shows that a pair is not counted as two.
    QTest::newRow("line ends become CR LF") << one << "a\nb\rc\r\n\r\nd" << QList<QByteArray>()
                                            << oneHead + single + "a\r\nb\r\nc\r\n\r\nd" + end;
    // The two letters outside ASCII become two encoded bytes each, as in UTF-8, and the equals
    // sign becomes =3D. A space is written =20 only at the end of a line or of the body; the
    // others stay.
    QTest::newRow("quoted-printable")
        << one << QStringLiteral("Gr\u00fc\u00dfe = Salut \nend ") << QList<QByteArray>()
        << oneHead + single + "Gr=C3=BC=C3=9Fe =3D Salut=20\r\nend=20" + end;
    const QString longLine = QString(80, QLatin1Char('x'));
    // A quoted-printable line may hold 76 characters. With the equals sign of the soft break that
    // leaves 75, so 80 characters are split into 75 and 5.
    QTest::newRow("long line, soft break")
        << one << longLine << QList<QByteArray>()
        << oneHead + single + QByteArray(75, 'x') + "=\r\n" + QByteArray(5, 'x') + end;
    // The dot is the 76th character of its line and reaches a line start only through the soft
    // break. It must be doubled all the same, so the doubling has to follow the encoding.
    QTest::newRow("a dot after a soft break")
        << one << QString(75, QLatin1Char('x')) + QStringLiteral(".y") << QList<QByteArray>()
        << oneHead + single + QByteArray(75, 'x') + "=\r\n..y" + end;
    // 57 bytes give exactly one full line of 76 characters, and an empty line comes after it. The
    // next row has one byte more: its second line is "QQ==", and no empty line follows.
    QTest::newRow("57-byte attachment")
        << one << "Body" << QList<QByteArray>{"f57.bin", QByteArray(57, 'A')}
        << oneHead + multi + "Body" + QByteArray(part).replace("%1", "f57.bin") +
               QByteArray(57, 'A').toBase64() + "\r\n\r\n" + "\r\n--#BOUNDARY#--" + end;
    QTest::newRow("58-byte attachment")
        << one << "Body" << QList<QByteArray>{"f58.bin", QByteArray(58, 'A')}
        << oneHead + multi + "Body" + QByteArray(part).replace("%1", "f58.bin") +
               QByteArray(57, 'A').toBase64() + "\r\nQQ==\r\n" + "\r\n--#BOUNDARY#--" + end;
    // The quotes in the name are escaped by a backslash in both headers. An empty file counts as a
    // multiple of 57 bytes, so it consists of the empty line alone.
    QTest::newRow("empty attachment and a quoted name")
        << one << "Body" << QList<QByteArray>{"say \"hi\".txt", QByteArray()}
        << oneHead + multi + "Body" + QByteArray(part).replace("%1", "say \\\"hi\\\".txt") +
               "\r\n" + "\r\n--#BOUNDARY#--" + end;
    // Files of many lines, their bytes all different from their neighbours'.
    for (const qsizetype length : {qsizetype(57 * 3072), qsizetype(300000)}) {
        // 57 * 3072 is 175104 bytes, all full lines with the empty line at the end. 300000 bytes
        // are 5263 full lines and 9 bytes over, which make a last line of 12 characters. Between
        // them they cover both endings over many reads.
        QByteArray bytes(length, Qt::Uninitialized);
        for (qsizetype k = 0; k < length; ++k)
            bytes[k] = char((quint32(k) * 2654435761u) >> 13);
        const QByteArray base64 = bytes.toBase64();
        QByteArray encoded;
        // Rebuilds the expected lines from a Base64 text made in one go, so a piece that was
        // encoded with padding in the middle of the file would differ.
        for (qsizetype at = 0; at < base64.size(); at += 76)
            encoded += base64.mid(at, 76) + "\r\n";
        if (length % 57 == 0)
            encoded += "\r\n";
        QTest::addRow("%lld bytes", qlonglong(length))
            << one << "Body" << QList<QByteArray>{"many.bin", bytes}
            << oneHead + multi + "Body" + QByteArray(part).replace("%1", "many.bin") + encoded +
                   "\r\n--#BOUNDARY#--" + end;
    }
    // The body holds the usual boundary text, so a number is put into it until it no longer
    // occurs. The new one must be used alike in the header, before the parts and at the end.
    // "YWJj" is the Base64 of "abc".
    QTest::newRow("a boundary the body does not hold")
        << one << "--#BOUNDARY#--" << QList<QByteArray>{"a.txt", QByteArray("abc")}
        << oneHead + QByteArray(multi).replace("#BOUNDARY#", "#BOUNDARY1#") + "--#BOUNDARY#--" +
               QByteArray(part).replace("%1", "a.txt").replace("#BOUNDARY#", "#BOUNDARY1#") +
               "YWJj\r\n" + "\r\n--#BOUNDARY1#--" + end;
}

void TestSorvex::smtpMessage()
{
    QFETCH(QStringList, records);
    QFETCH(QString, body);
    QFETCH(QList<QByteArray>, files);
    QFETCH(QByteArray, data);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SmtpPeer peer;
    const int mail = newMail();
    compose(mail, records);
    setText(SetSubject, mail, QStringLiteral("S"));
    setText(SetBody, mail, body);
    // Names stand at the even places and contents at the odd ones, hence the step of two. The full
    // path is attached, while the message is expected to show only the last part of it.
    for (qsizetype k = 0; k + 1 < files.size(); k += 2) {
        QFile file(dir.filePath(QString::fromUtf8(files.at(k))));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(files.at(k + 1));
        file.close();
        setText(AddAttachment, mail, file.fileName());
    }
    QCOMPARE(sendTo(peer, mail), 1);
    QCOMPARE(maskDate(peer.data), data);
}

void TestSorvex::unreachableServer_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("attachments");
    // The attachment does not exist, yet the error expected is that of the connection: the file is
    // not looked at while there is no server to send to.
    QTest::newRow("nothing listens") << "127.0.0.1:%1" << QStringList{"/no/such/file"};
    // Letters fall back to port 25, so this row relies on nothing listening there on this machine.
    QTest::newRow("port letters, port 25") << "127.0.0.1:abc" << QStringList();
    // Names under .invalid are reserved never to resolve, which makes the lookup itself fail.
    QTest::newRow("unknown host") << "no-such-host.invalid:%1" << QStringList();
    QTest::newRow("empty server") << "" << QStringList();
}

// Nothing is examined before the server has answered HELO.
void TestSorvex::unreachableServer()
{
    QFETCH(QString, server);
    QFETCH(QStringList, attachments);
    const quint16 closedPort = freeLoopbackPort();
    QVERIFY(closedPort != 0);
    const int mail = newMail();
    compose(mail, {"from||a@x.test", "to||b@y.test"});
    for (const QString &path : attachments)
        setText(AddAttachment, mail, path);
    // Only the templates with a place for the port go through arg(). The others are passed on
    // unchanged.
    setText(SetSmtp, mail, server.contains("%1") ? server.arg(closedPort) : server);
    QCOMPARE(call(SendMailSMTP, {QString::number(mail)}), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(errorOf(mail), QStringLiteral("Failed to connect to smtp server."));
}

void TestSorvex::attachmentNotRegular_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<QByteArray>>("commands"); // after HELO
    // These files are refused before MAIL, so the server learns nothing of the mail and the client
    // leaves by QUIT.
    const QList<QByteArray> quitOnly{"QUIT"};
    QTest::newRow("a pipe without a writer") << "fifo" << quitOnly;
    QTest::newRow("a device without end") << "/dev/zero" << quitOnly;
    QTest::newRow("a folder") << "folder" << quitOnly;
    QTest::newRow("more than the limit in all") << "huge" << quitOnly;
    // A read that fails once the data has begun: the connection is dropped
    // before the end of the data, so that no mail goes out with a part of
    // the file; a QUIT would be read as part of the mail.
    QTest::newRow("a read error after the first bytes")
        << "/proc/self/mem"
        << QList<QByteArray>{"MAIL FROM:<a@x.test>", "RCPT TO:<b@y.test>", "DATA"};
}

// What names no regular file is refused as an attachment at once, with the
// connection open and the caller's thread waiting: a pipe would wait for its
// writer, a device give bytes without end.
void TestSorvex::attachmentNotRegular()
{
    QFETCH(QString, kind);
    QFETCH(QList<QByteArray>, commands);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const int mail = newMail();
    compose(mail, {"from||a@x.test", "to||b@y.test"});
    // A readable file before it goes nowhere either.
    QFile first(dir.filePath(QStringLiteral("first.txt")));
    QVERIFY(first.open(QIODevice::WriteOnly) && first.write("abc") == 3);
    first.close();
    setText(AddAttachment, mail, first.fileName());
    // Rows that name a path, /dev/zero and /proc/self/mem, are attached just as they are. The
    // other kinds replace this with something made in the temporary folder. The first reads
    // without end; the second opens like a file, but reading from its start fails.
    QString failing = kind;
    if (kind == QLatin1String("fifo")) {
        failing = dir.filePath(QStringLiteral("pipe"));
        // Opening a pipe for reading waits until somebody opens it for writing, and nobody does.
        // An attachment opened without a look at its type would hang here.
        QVERIFY(::mkfifo(QFile::encodeName(failing).constData(), 0600) == 0);
    } else if (kind == QLatin1String("folder")) {
        failing = dir.path();
    } else if (kind == QLatin1String("huge")) {
        // Sparse: each alone is within the limit, the second passes it.
        for (const char *name : {"half1.bin", "half2.bin"}) {
            QFile half(dir.filePath(QLatin1String(name)));
            QVERIFY(half.open(QIODevice::WriteOnly));
            // Half the limit and one byte more: the first file passes by itself, and the two
            // together are over the limit. The sum has to be checked, not just each size.
            QVERIFY(half.resize(CSMTPAttachment::MaxTotalSize / 2 + 1));
            half.close();
            // Ends up naming the second file, which is the one the error must mention. The first
            // is attached within the loop and the second after it, together with the other kinds.
            failing = half.fileName();
            if (qstrcmp(name, "half1.bin") == 0)
                setText(AddAttachment, mail, failing);
        }
    }
    setText(AddAttachment, mail, failing);
    SmtpPeer peer;
    peer.start();
    setText(SetSmtp, mail, QStringLiteral("127.0.0.1:%1").arg(peer.port()));
    // Needed only if the send hangs on the pipe. O_NONBLOCK keeps this open from waiting in its
    // turn: with no reader it fails and there is nothing to close.
    const bool returned = sendReturns(mail, 30000, [&failing] {
        // A writer that goes at once: the reader sees the end of the pipe.
        const int fd = ::open(QFile::encodeName(failing).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    QVERIFY(peer.wait(60000));
    QVERIFY(returned);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(mailTables().lastError.value(mail), -70006);
    QCOMPARE(errorOf(mail), QStringLiteral("Problem with attachment %1 (File not found or file "
                                           "not readable).")
                                .arg(failing));
    QCOMPARE(peer.commands, QList<QByteArray>{helo()} + commands);
    // Nothing of the readable first file may have been delivered as a mail either.
    QVERIFY(peer.data.isEmpty());
}

// An attachment goes out in pieces as it is read: a gigabyte leaves the
// caller's memory as it was.
void TestSorvex::attachmentStreamed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The size is that of a sparse file, so the test needs neither the disk space nor the time to
    // write a gigabyte.
    const qint64 size = qint64(1) << 30;
    QFile file(dir.filePath(QStringLiteral("sparse.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
    file.close();
    SmtpPeer peer;
    // The peer lives in this same process, so what it kept would count as growth. It counts the
    // bytes and holds on to the end of them, which the last check reads.
    peer.discardData = true;
    const int mail = newMail();
    compose(mail, {"from||a@x.test", "to||b@y.test"});
    setText(AddAttachment, mail, file.fileName());
    // The peak is reset first and the present size read after it, so the difference covers the
    // send and not what earlier tests used.
    QVERIFY(resetPeakMemory());
    const qint64 pid = QCoreApplication::applicationPid();
    const qint64 before = processMemory(pid);
    QVERIFY(before > 0);
    QCOMPARE(sendTo(peer, mail), 1);
    // Uses the high-water mark and not the size after the send: memory taken during the send and
    // given back again would otherwise go unseen.
    const qint64 grown = processMemory(pid, "VmHWM") - before;
    QVERIFY2(grown < memoryBound(qint64(64) << 20),
             qPrintable(QStringLiteral("grew by %1 MB").arg(grown >> 20)));
    // Every line of the Base64 came, then the end of the message.
    const qint64 base64 = (size + 2) / 3 * 4;
    // For this size the Base64 is 1431655768 characters long and fills 18837576 lines. 49 bytes
    // are left over for the last line, so the extra empty line does not apply. With two bytes for
    // each line end that makes 1469330920 bytes.
    const qint64 lines = (base64 + 75) / 76 + (size % 57 == 0 ? 1 : 0);
    const qint64 encoded = base64 + 2 * lines;
    // The 2048 bytes above the encoded size are room for the headers, the boundaries and the end.
    // A lost or doubled piece of any size beyond that would leave the range.
    QVERIFY2(peer.dataBytes > encoded && peer.dataBytes < encoded + 2048,
             qPrintable(QString::number(peer.dataBytes)));
    // A gigabyte is one byte past a multiple of 3: its last group is padded.
    QVERIFY2(peer.data.endsWith("AAAAAA==\r\n\r\n--#BOUNDARY#--\r\n.\r\n"), peer.data.constData());
}

void TestSorvex::dateZones_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("suffix");
    // In this form of TZ the sign counts westwards, the reverse of the mail header: "IST-5:30"
    // lies east and gives +0530. The rule is complete in itself, so no zone database is needed.
    QTest::newRow("five and a half east") << QByteArray("IST-5:30") << "+0530";
    QTest::newRow("three and a half west") << QByteArray("NST3:30") << "-0330";
    QTest::newRow("UTC") << QByteArray("UTC0") << "+0000";
}

void TestSorvex::dateZones()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, suffix);
    // Set while the program runs, so mailDate() has to take up the new zone at the call. cleanup()
    // puts the old value back.
    qputenv("TZ", zone);
    const QString date = mailDate();
    QVERIFY2(date.endsWith(QLatin1Char(' ') + suffix), qPrintable(date));
    // English names whatever the locale; the clock reads in the zone.
    static const QRegularExpression pattern(QStringLiteral(
        "^(Sun|Mon|Tue|Wed|Thu|Fri|Sat), \\d\\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
        "\\d{4} \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$"));
    QVERIFY2(pattern.match(date).hasMatch(), qPrintable(date));
    // From hours and minutes to seconds, with the sign applied to both: "-0330" gives -60 * (3 *
    // 60 + 30), which is -12600.
    const int offset = (suffix.startsWith(QLatin1Char('-')) ? -60 : 60) *
                       (suffix.mid(1, 2).toInt() * 60 + suffix.mid(3, 2).toInt());
    // Skips the five characters of the weekday, the comma and the space, and takes the 20 of the
    // date and time. The zone is left off and supplied separately.
    QDateTime read = QDateTime::fromString(date.mid(5, 20), QStringLiteral("dd MMM yyyy HH:mm:ss"));
    QVERIFY2(read.isValid(), qPrintable(date));
    // Keeps the clock reading and says which zone it belongs to. Only then does the comparison
    // with the present time show whether the clock really reads in that zone.
    read.setOffsetFromUtc(offset);
    QVERIFY2(qAbs(read.secsTo(QDateTime::currentDateTimeUtc())) < 10, qPrintable(date));
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so place 0 is a filler.
    static const char *const days[] = {"", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    QCOMPARE(date.left(3), QString::fromLatin1(days[read.date().dayOfWeek()]));

    // The header carries it.
    SmtpPeer peer;
    const int mail = newMail();
    compose(mail, {"from||a@x.test", "to||b@y.test"});
    QCOMPARE(sendTo(peer, mail), 1);
    // Searched together with the header that follows, so the zone is known to stand at the end of
    // the Date line and not somewhere else in the message.
    QVERIFY2(peer.data.contains(" " + suffix.toLatin1() + "\r\nX-Mailer: "), peer.data.constData());
}

void TestSorvex::mapiRecords()
{
    RecordingMapi mapi;
    // Has to be installed before the send; the send then goes to the recorder and no mail program
    // is involved.
    MapiApi::install(&mapi);
    const int mail = newMail();
    // Holds the odd cases on purpose: an address that already begins with "SMTP:", a recipient
    // with neither name nor address, and a second sender.
    compose(mail, {"from|Ann|ann@x.test", "to||bob@y.test", "cc|Cy|SMTP:cy@y.test",
                   "bcc|Di|di@y.test", "to||", "from|Again|again@x.test"});
    setText(SetSubject, mail, QStringLiteral("S"));
    // Line ends of both kinds and dots at line starts. Unlike the SMTP send, this one must hand
    // the body over unchanged.
    const QString body = QStringLiteral(".first\nsecond\r\n.\n");
    setText(SetBody, mail, body);
    setText(AddAttachment, mail, QStringLiteral("/a/one.txt"));
    setText(AddAttachment, mail, QStringLiteral("C:\\b\\two.txt"));
    QCOMPARE(call(SendMailMAPI, {QString::number(mail)}), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    QCOMPARE(mailTables().lastError.value(mail), 0);
    QCOMPARE(mapi.calls,
             (QStringList{"load", "resolve", "logon", "send 77", "logoff 77", "unload"}));
    QCOMPARE(mapi.logonFlags, 1u);
    QCOMPARE(mapi.sendFlags, 0x1009u);
    const MapiMessage &m = mapi.message;
    QCOMPARE(m.subject, QStringLiteral("S"));
    QCOMPARE(m.noteText, body);
    QCOMPARE(m.flags, 4u);
    // The From records are not passed as the originator. They appear among the recipients instead,
    // with the class of a To.
    QVERIFY(!m.hasOriginator);
    QVERIFY(m.messageType.isNull() && m.dateReceived.isNull() && m.conversationId.isNull());
    QStringList recipients;
    // Each recipient is flattened into one line of class, name, address, reserved and entry size,
    // so the whole list is compared at once and a failure shows it.
    for (const MapiRecipient &r : m.recipients)
        recipients << QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(r.recipientClass)
                          .arg(r.name, r.address)
                          .arg(r.reserved)
                          .arg(r.entryIdSize);
    // Two spaces in a row mean an empty name. The prefix is added without a look at what is there,
    // hence "SMTP:SMTP:", and the empty record is kept as a bare "SMTP:". SMTP leaves out such a
    // record, this send does not.
    QCOMPARE(recipients, (QStringList{"1 Ann SMTP:ann@x.test 0 0", "1  SMTP:bob@y.test 0 0",
                                      "2 Cy SMTP:SMTP:cy@y.test 0 0", "3 Di SMTP:di@y.test 0 0",
                                      "1  SMTP: 0 0", "1 Again SMTP:again@x.test 0 0"}));
    QCOMPARE(m.files.size(), 2);
    QCOMPARE(m.files.at(0).pathName, QStringLiteral("/a/one.txt"));
    QCOMPARE(m.files.at(1).pathName, QStringLiteral("C:\\b\\two.txt"));
    for (const MapiFile &f : m.files) {
        // The unsigned form of -1, with which MAPI marks an attachment that has no place of its
        // own in the text.
        QCOMPARE(f.position, 0xFFFFFFFFu);
        QCOMPARE(f.flags, 0u);
        QVERIFY(f.fileName.isNull() && f.fileType.isNull());
    }

    // Nothing at all is still handed over.
    const int empty = newMail();
    QCOMPARE(call(SendMailMAPI, {QString::number(empty)}), 0);
    QCOMPARE(stackText(), QStringList{"1"});
    QVERIFY(mapi.message.recipients.isEmpty() && mapi.message.files.isEmpty());
}

void TestSorvex::mapiCodes_data()
{
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("resolves");
    QTest::addColumn<int>("logon");
    QTest::addColumn<int>("send");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("calls");
    // The full course also applies when sendMail fails: the session is closed and the library
    // unloaded before the code is given back.
    const QStringList all{"load", "resolve", "logon", "send 77", "logoff 77", "unload"};
    // What was opened is what gets closed. A library that did not load is not unloaded; one that
    // did is, even without its functions; and a failed logon has no session to log off.
    QTest::newRow("no library") << false << true << 0 << 0 << 1000 << QStringList{"load"};
    QTest::newRow("no logon functions")
        << true << false << 0 << 0 << 1001 << QStringList{"load", "resolve", "unload"};
    QTest::newRow("logon fails") << true << true << 3 << 0 << 3
                                 << QStringList{"load", "resolve", "logon", "unload"};
    QTest::newRow("user cancels") << true << true << 0 << 1 << 1 << all;
    QTest::newRow("attachment missing") << true << true << 0 << 11 << 11 << all;
    // 26 has no text among those tested, but it must still be stored as it came and not be turned
    // into the general 2.
    QTest::newRow("code without a text") << true << true << 0 << 26 << 26 << all;
}

void TestSorvex::mapiCodes()
{
    QFETCH(bool, loads);
    QFETCH(bool, resolves);
    QFETCH(int, logon);
    QFETCH(int, send);
    QFETCH(int, code);
    QFETCH(QStringList, calls);
    RecordingMapi mapi;
    mapi.loads = loads;
    mapi.resolves = resolves;
    mapi.logonResult = quint32(logon);
    mapi.sendResult = quint32(send);
    MapiApi::install(&mapi);
    const int mail = newMail();
    compose(mail, {"to||b@y.test"});
    // A code that no row expects, so a send that failed without storing its own would be noticed.
    setMailError(mail, 99);
    QCOMPARE(call(SendMailMAPI, {QString::number(mail)}), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(mailTables().lastError.value(mail), code);
    QCOMPARE(mapi.calls, calls);
}

void TestSorvex::xdgEmailArguments()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile script(dir.filePath(QStringLiteral("xdg-email")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(fakeXdgEmail);
    script.close();
    // The search along PATH only takes files that may be executed, and a newly written file is not
    // one.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The folder comes first, so its xdg-email is found before one that may be installed; the rest
    // of PATH stays usable.
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + m_path);
    qputenv("FAKE_XDG_RECORD", QFile::encodeName(dir.filePath(QStringLiteral("argv"))));
    qputenv("FAKE_XDG_EXIT", "0");
    // The working folder is moved into the temporary one, because "touch PWNED" would create its
    // file there if a shell ever read the subject or the body. The checks for the two files look
    // in the same place.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());

    const int mail = newMail();
    compose(mail, {"from|Ann|ann@x.test", "to|Bob|bob@y.test", "cc||cc@y.test", "bcc||bcc@z.test"});
    const QString subject = QStringLiteral("$(touch PWNED)\"; x");
    setText(SetSubject, mail, subject);
    setText(SetBody, mail, QStringLiteral("line one\n.line two `touch PWNED2`"));
    setText(AddAttachment, mail, QStringLiteral("/tmp/report 1.pdf"));
    QCOMPARE(call(SendMailMAPI, {QString::number(mail)}), 0);
    // Put back before the comparisons: a failing one leaves the function, and cleanup() does not
    // restore the folder.
    QDir::setCurrent(previous);
    QCOMPARE(stackText(), QStringList{"1"});

    QFile recorded(dir.filePath(QStringLiteral("argv")));
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    // The NUL after the last argument makes split() give one more, empty piece. Taking it off also
    // verifies that the record was written to its end.
    QList<QByteArray> argv = recorded.readAll().split('\0');
    QVERIFY(argv.takeLast().isEmpty());
    // Options come first and the plain addresses last, the sender among them. Names are dropped,
    // and every text arrives as one argument, with its spaces, quotes and line break as they were.
    const QList<QByteArray> expected{
        "--cc",      "cc@y.test",         "--bcc",      "bcc@z.test",
        "--subject", subject.toUtf8(),    "--body",     "line one\n.line two `touch PWNED2`",
        "--attach",  "/tmp/report 1.pdf", "ann@x.test", "bob@y.test"};
    QCOMPARE(argv, expected);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("PWNED"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("PWNED2"))));

    // An address that xdg-email would read as an option never reaches it.
    QFile::remove(recorded.fileName());
    const int hostile = newMail();
    // Passed on as they are, the two would read as the option --attach and its file. The send is
    // refused with code 25 before the program is started, which the missing record shows.
    compose(hostile, {"to||--attach", "to||/etc/passwd"});
    QCOMPARE(call(SendMailMAPI, {QString::number(hostile)}), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(mailTables().lastError.value(hostile), 25);
    QVERIFY(!QFile::exists(recorded.fileName()));
}

void TestSorvex::xdgEmailExitCodes_data()
{
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<int>("code");
    // The exit code is translated into the codes that GetError has texts for: 2 to 11, 3 to 1000
    // and 5 to 12. 1, 4 and the unlisted 9 become the general 2.
    QTest::newRow("0") << QByteArray("0") << 0;
    QTest::newRow("1 syntax") << QByteArray("1") << 2;
    QTest::newRow("2 file missing") << QByteArray("2") << 11;
    QTest::newRow("3 no tool") << QByteArray("3") << 1000;
    QTest::newRow("4 action failed") << QByteArray("4") << 2;
    QTest::newRow("5 no permission") << QByteArray("5") << 12;
    QTest::newRow("9") << QByteArray("9") << 2;
}

void TestSorvex::xdgEmailExitCodes()
{
    QFETCH(QByteArray, exit);
    QFETCH(int, code);
    QTemporaryDir dir;
    QFile script(dir.filePath(QStringLiteral("xdg-email")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(fakeXdgEmail);
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // PATH holds this folder alone. The script still runs, as its first line names the shell by
    // its full path and printf is built into common shells.
    qputenv("PATH", QFile::encodeName(dir.path()));
    qputenv("FAKE_XDG_RECORD", QFile::encodeName(dir.filePath(QStringLiteral("argv"))));
    qputenv("FAKE_XDG_EXIT", exit);
    const int mail = newMail();
    compose(mail, {"to||b@y.test"});
    QCOMPARE(call(SendMailMAPI, {QString::number(mail)}), 0);
    // The pushed result says only whether the mail was handed over; the reason is in the stored
    // code.
    QCOMPARE(stackText(), QStringList{code == 0 ? "1" : "0"});
    QCOMPARE(mailTables().lastError.value(mail), code);
}

void TestSorvex::xdgEmailMissing()
{
    QTemporaryDir dir;
    // An empty folder as the whole of PATH, so no xdg-email can be found even where one is
    // installed. The error is the one for a missing MAPI library, the same as for exit code 3.
    qputenv("PATH", QFile::encodeName(dir.path()));
    const int mail = newMail();
    compose(mail, {"to||b@y.test"});
    QCOMPARE(call(SendMailMAPI, {QString::number(mail)}), 0);
    QCOMPARE(stackText(), QStringList{"0"});
    QCOMPARE(
        errorOf(mail),
        QStringLiteral("MAPI library not found on the system. Check if mapi32.dll is installed."));
}

// The class with Q_OBJECT is declared in this .cpp, so the code that moc generates for it has to
// be included after it, or its meta object would be missing at link time.
MOX_TEST_GUILESS_MAIN(TestSorvex)
#include "tst_sorvex.moc"
