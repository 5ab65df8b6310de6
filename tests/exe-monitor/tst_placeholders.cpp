// Placeholders of command templates: the seventeen in their order, the five
// shell snippets run by the real shells, real-port markers, and the
// environment references "$(VAR)" and "%VAR%".
#include "../common/isolatedhome.h"
#include "../common/loopbackports.h"
#include "common/clientidentity.h"
#include "config/passwordscrambler.h"
#include "config/passwordstore.h"
#include "connection/frontendid.h"
#include "connection/networkauthentication.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/startupvalues.h"
#include "platform/systemidentity.h"

#include <QApplication>
#include <QHostInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace {

// The account of the user database, read here independently.
QString databaseAccount()
{
    const passwd *entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

} // namespace

class TestPlaceholders : public QObject
{
    Q_OBJECT

public:
    TestPlaceholders()
    {
        // The environment is captured once, at its first read.
        qputenv("MOXT_PLAIN", "plain-value");
        qputenv("MOXT_PAREN(x86)", "paren-value");
        qunsetenv("MOXT_UNSET");
    }

private slots:
    void initTestCase();
    void placeholders_data();
    void placeholders();
    void snippets_data();
    void snippets();
    void shellsTakeTheSnippets_data();
    void shellsTakeTheSnippets();
    void environment_data();
    void environment();
    void storedPasswordOfTheLoggedOnUser();
};

void TestPlaceholders::initTestCase()
{
    MessageBoxManager::instance()->setAnswerer(
        [](const MessageBoxManager::Request &) { return QMessageBox::Ok; });
    StartupValues values;
    QCOMPARE(parseStartupArguments({"-p", QString::number(freeLoopbackPort())}, values, {}),
             StartupParseResult::Parsed);
    Monitor::instance().init(values);
    QVERIFY(Monitor::instance().port() > 0);
}

void TestPlaceholders::placeholders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("markers");
    QTest::addColumn<QString>("expected");

    const QString me = currentUserName();
    const int listening = Monitor::instance().port();
    QTest::newRow("port 6401") << "@SRVNUM/@PORT" << 6401 << ""
                               << "" << false << "1/6401";
    QTest::newRow("port 80") << "@SRVNUM/@PORT" << 80 << ""
                             << "" << false << "-6320/80";
    QTest::newRow("port 0 is the listening port")
        << "@SRVNUM/@PORT" << 0 << ""
        << "" << false << QStringLiteral("%1/%2").arg(listening - 6400).arg(listening);
    QTest::newRow("markers") << "@SRVNUM/@PORT" << 6401 << ""
                             << "" << true << "[_TRL_MOX_REAL_PORT_]/[_MOX_REAL_PORT_]";
    QTest::newRow("address") << "@IP" << 6401 << ""
                             << "" << false << "127.0.0.1";
    QTest::newRow("address of the host") << "@IP" << 6401 << ""
                                         << "srv.example" << false << "srv.example";
    QTest::newRow("user given") << "@USER" << 6401 << "bob"
                                << "" << false << "bob";
    QTest::newRow("user holding @USER") << "@USER" << 6401 << "x@USERy"
                                        << "" << false << me;
    QTest::newRow("user names") << "@USR,@LUSR,@LEGACYUSR" << 6401 << ""
                                << "" << false << me + "," + me.toLower() + "," + databaseAccount();
    QTest::newRow("computer and version")
        << "@COMPUTER @4GLSRVVER" << 6401 << ""
        << "" << false << QHostInfo::localHostName() + " " + versionString();
    QTest::newRow("identifiers") << "@FEID2|@FEID|@E_SRV" << 6401 << ""
                                 << "" << false
                                 << frontEndId2() + "|" + frontEndId() + "|export TRLSERVER";
    QTest::newRow("longer first") << "@TRLNT2" << 6405 << ""
                                  << "h" << false
                                  << "set TRLSERVER=h:5 && set TRLGUI=1 && set _TRLFEID=" +
                                         frontEndId() + " && set _TRLFEID2=" + frontEndId2();
    // A replaced value is open to the later replacements.
    QTest::newRow("value replaced again") << "@USER" << 6401 << "@IP"
                                          << "" << false << "127.0.0.1";
    QTest::newRow("nothing to replace") << "plain text @ 100" << 6401 << ""
                                        << "" << false << "plain text @ 100";
}

void TestPlaceholders::placeholders()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, host);
    QFETCH(bool, markers);
    QTEST(Monitor::instance().expandPlaceholders(text, port, user, host, markers), "expected");
}

void TestPlaceholders::snippets_data()
{
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("expected");
    const QString a = QStringLiteral("10.1.2.3:7");
    const QString f = frontEndId();
    const QString g = frontEndId2();
    QTest::newRow("@TRL") << "@TRL"
                          << "TRLSERVER=" + a +
                                 "; export TRLSERVER; TRLGUI=1; export TRLGUI; "
                                 "_TRLFEID=" +
                                 f + "; export _TRLFEID; _TRLFEID2=" + g + "; export _TRLFEID2";
    QTest::newRow("@TRLKSH") << "@TRLKSH"
                             << "TRLSERVER=\"" + a +
                                    "\"; export TRLSERVER; TRLGUI=1; export TRLGUI; _TRLFEID=\"" +
                                    f + "\"; export _TRLFEID; _TRLFEID2=\"" + g +
                                    "\"; export _TRLFEID2";
    QTest::newRow("@TRLCSH") << "@TRLCSH"
                             << "setenv TRLSERVER \"" + a +
                                    "\"; setenv TRLGUI 1; setenv _TRLFEID \"" + f +
                                    "\"; setenv _TRLFEID2 \"" + g + "\"";
    QTest::newRow("@TRLNT") << "@TRLNT"
                            << "set \"TRLSERVER=" + a +
                                   "\" && set \"TRLGUI=1\" && set \"_TRLFEID=" + f +
                                   "\" && set \"_TRLFEID2=" + g + "\"";
    QTest::newRow("@TRLNT2") << "@TRLNT2"
                             << "set TRLSERVER=" + a + " && set TRLGUI=1 && set _TRLFEID=" + f +
                                    " && set _TRLFEID2=" + g;
}

void TestPlaceholders::snippets()
{
    QFETCH(QString, placeholder);
    QTEST(Monitor::instance().expandPlaceholders(placeholder, 6407, QString(),
                                                 QStringLiteral("10.1.2.3"), false),
          "expected");
}

void TestPlaceholders::shellsTakeTheSnippets_data()
{
    QTest::addColumn<QString>("shell");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("sh") << "sh"
                        << "@TRL";
    QTest::newRow("ksh") << "ksh"
                         << "@TRLKSH";
    QTest::newRow("tcsh") << "tcsh"
                          << "@TRLCSH";
}

void TestPlaceholders::shellsTakeTheSnippets()
{
    QFETCH(QString, shell);
    QFETCH(QString, placeholder);
    const QString program = QStandardPaths::findExecutable(shell);
    QVERIFY2(!program.isEmpty(), qPrintable(shell + " is installed by scripts/install-deps.sh"));
    const QString command = Monitor::instance().expandPlaceholders(placeholder + "; env", 6403,
                                                                   QString(), QString(), false);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"TRLSERVER", "TRLGUI", "_TRLFEID", "_TRLFEID2"})
        environment.remove(QLatin1String(name));
    process.setProcessEnvironment(environment);
    process.start(program, {"-c", command});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n');
    QVERIFY(lines.contains("TRLSERVER=127.0.0.1:3"));
    QVERIFY(lines.contains("TRLGUI=1"));
    QVERIFY(lines.contains("_TRLFEID=" + frontEndId()));
    QVERIFY(lines.contains("_TRLFEID2=" + frontEndId2()));
}

void TestPlaceholders::environment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("parenthesised") << "a $(MOXT_PLAIN) b"
                                   << "a plain-value b";
    QTest::newRow("percent") << "a %MOXT_PLAIN% b"
                             << "a plain-value b";
    QTest::newRow("both, twice") << "$(MOXT_PLAIN)%MOXT_PLAIN%$(MOXT_PLAIN)"
                                 << "plain-valueplain-valueplain-value";
    QTest::newRow("name with parentheses") << "x $(MOXT_PAREN(x86)) y"
                                           << "x paren-value y";
    QTest::newRow("unset stays") << "$(MOXT_UNSET) %MOXT_UNSET%"
                                 << "$(MOXT_UNSET) %MOXT_UNSET%";
    QTest::newRow("unterminated $(") << "a $(MOXT_PLAIN b"
                                     << "a $(MOXT_PLAIN b";
    QTest::newRow("lone percent") << "100% of %MOXT_PLAIN"
                                  << "100% of %MOXT_PLAIN";
    QTest::newRow("percent pair then a lone one") << "%MOXT_PLAIN% and 5%"
                                                  << "plain-value and 5%";
    QTest::newRow("nested reference ends") << "$(A$(MOXT_PLAIN)B) $(MOXT_PLAIN)"
                                           << "$(Aplain-valueB) plain-value";
    QTest::newRow("closing before opening") << ")$("
                                            << ")$(";
}

void TestPlaceholders::environment()
{
    QFETCH(QString, text);
    QTEST(Monitor::expandEnvironmentVariables(text), "expected");
}

void TestPlaceholders::storedPasswordOfTheLoggedOnUser()
{
    // A URL's user "@USR" stands for the logged-on user, whose stored
    // password answers the server.
    const QString me = currentUserName();
    PasswordStore::instance()->setPassword(me + passwordHostKey("auth.example", 8443), "stored-pw");
    const NetworkAuthentication found =
        Monitor::instance().findStoredAuthentication(QUrl("https://%40USR@auth.example:8443/app"));
    QCOMPARE(found.passwordKey, me + passwordHostKey("auth.example", 8443));
    QCOMPARE(found.url.userName(), me);
    QCOMPARE(found.url.password(), QStringLiteral("stored-pw"));
}

MOX_ISOLATED_TEST_MAIN(TestPlaceholders, QApplication)
#include "tst_placeholders.moc"
