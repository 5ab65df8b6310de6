// The three kinds of shortcut through both stores: every field saved and
// loaded back, the defaults of missing keys, stored texts read by
// containment, key locations and renames, ids, the HTTP URL, certificate keys
// and registry, and what a direct shortcut's start checks and asks of the
// listener.
#include "../common/isolatedhome.h"
#include "../common/testfiles.h"
#include "common/datafolders.h"
#include "config/configurationmanager.h"
#include "config/directshortcut.h"
#include "config/httpshortcut.h"
#include "config/localshortcut.h"
#include "config/settingsmanager.h"
#include "recordinghosts.h"
#include "terminal/moxterminal.h"

#include <QApplication>
#include <QTcpServer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// One character per switch lets several be joined into a fixed-width text, so a failed comparison
// shows by position which one differs: "100001" is the first and the last of six.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The index goes into every line's prefix, so two strings of one shortcut cannot be mistaken for
// each other. The flags line holds, in order, once, ignoreRemaining, sendResult, restart,
// clearPassword and useMessage; the first string of customDirect() gives "111100".
QStringList describe(const TerminalString &s, int index)
{
    const QString p = QStringLiteral("string%1.").arg(index);
    return {p + "expectedString=" + s.expectedString,
            p + "action=" + QString::number(s.action),
            p + "flags=" + flag(s.once) + flag(s.ignoreRemaining) + flag(s.sendResult) +
                flag(s.restart) + flag(s.clearPassword) + flag(s.useMessage),
            p + "message=" + s.message,
            p + "title=" + s.title,
            p + "defaultValue=" + s.defaultValue,
            p + "command=" + s.command,
            p + "timeout=" + QString::number(s.timeout),
            p + "stringToReturn=" + s.stringToReturn,
            p + "messageLineCount=" + QString::number(s.messageLineCount)};
}

// Every field of a shortcut but its id, one "name=value" line each.
QStringList describe(const Shortcut &s)
{
    // The common fields come first, then each cast below adds the lines of one class if the object
    // has it. A direct shortcut passes through two of the blocks, the authenticated one and its
    // own.
    QStringList d = {"type=" + QString::number(s.type()),  "name=" + s.name(),
                     "inSettings=" + flag(s.inSettings()), "location=" + s.location(),
                     "keyLocation=" + s.keyLocation(),     "iconFilePath=" + s.iconFilePath()};
    if (const auto *a = dynamic_cast<const AuthenticatedShortcut *>(&s)) {
        // The password is among the lines although it is not stored. roundTrip() therefore empties
        // it in the original before comparing, and a loaded shortcut has to show an empty one.
        d << "authenticationMode=" + QString::number(a->authenticationMode())
          << "userName=" + a->userName() << "passwordRequired=" + flag(a->passwordRequired())
          << "forwardKerberosTicket=" + flag(a->forwardKerberosTicket())
          << "loginBoxOnTop=" + flag(a->loginBoxOnTop()) << "kerberosREALM=" + a->kerberosREALM()
          << "keyFile=" + a->keyFile() << "customLoginFile=" + a->customLoginFile()
          << "password=" + a->password();
    }
    if (const auto *direct = dynamic_cast<const DirectShortcut *>(&s)) {
        // The five digits of the flags line stand for mustSendControlH, isTerminalPortUsed,
        // showTerminal, mustStartShell and forwardingPasswordShared, in that order.
        d << "protocol=" + QString::number(direct->protocol())
          << "emulationType=" + QString::number(direct->emulationType())
          << "flags=" + flag(direct->mustSendControlH()) + flag(direct->isTerminalPortUsed()) +
                 flag(direct->showTerminal()) + flag(direct->mustStartShell()) +
                 flag(direct->forwardingPasswordShared())
          << "terminalPort=" + QString::number(direct->terminalPort())
          << "forwardingMode=" + QString::number(direct->forwardingMode())
          << "forwardingAutoMinPort=" + QString::number(direct->forwardingAutoMinPort())
          << "forwardingAutoMaxPort=" + QString::number(direct->forwardingAutoMaxPort())
          << "forwardingPort=" + QString::number(direct->forwardingPort())
          << "forwardingCommand=" + direct->forwardingCommand()
          << "forwardingURL=" + direct->forwardingURL().toString()
          << "hostName=" + direct->hostName() << "hostCommand=" + direct->hostCommand()
          << "terminalStrings=" + QString::number(direct->terminalStrings().size());
        // The number of strings is already in the list at this point, so a lost string is reported
        // as a differing count and not as a confusing mismatch in some later line.
        for (int i = 0; i < direct->terminalStrings().size(); ++i)
            d << describe(direct->terminalStrings().at(i), i);
        // Settings equal to the defaults add no line, which keeps the list short. A setting that
        // is lost on the way changes the set of lines and is noticed by compareLines().
        for (const auto &[key, value] : direct->terminalConfig().differencesFromDefaults())
            d << "config." + key + "=" + value;
    }
    if (const auto *http = dynamic_cast<const HTTPShortcut *>(&s)) {
        // The encoded form keeps percent escapes visible, so a space that comes back encoded in
        // another way than it was saved counts as a difference.
        d << "url=" + QString::fromLatin1(http->url().toEncoded())
          << "certificate=" + QString::number(http->certificate())
          << "certificateFile=" + http->certificateFile()
          << "certificateKeyFile=" + http->certificateKeyFile()
          << "cryptoAPI=" + QString::number(http->cryptoAPI())
          << "cryptoAPISubject=" + http->cryptoAPISubject()
          << "cryptoAPIIssuer=" + http->cryptoAPIIssuer()
          << "cryptoAPIHash=" + http->cryptoAPIHash();
    }
    if (const auto *local = dynamic_cast<const LocalShortcut *>(&s)) {
        d << "executable=" + local->executable() << "workingDirectory=" + local->workingDirectory()
          << "parameters=" + local->parameters();
    }
    return d;
}

// Comparing line by line makes the failure message name the first differing field. A failing
// QCOMPARE returns from this helper and not from its caller, which goes on with its remaining
// checks.
void compareLines(const QStringList &actual, const QStringList &expected)
{
    for (qsizetype i = 0; i < qMin(actual.size(), expected.size()); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
    // The loop stops at the shorter list, so this check is what catches lines missing or added at
    // the end.
    QCOMPARE(actual.size(), expected.size());
}

// Fills the fields that direct and HTTP shortcuts share. The password is left to the callers, and
// customHttp() overrides three of these values again because an HTTP shortcut does not load them
// from the store.
void setAuthentication(AuthenticatedShortcut &s)
{
    s.setIconFilePath("/icons/a b.png");
    // Kerberos survives loading just with a fitting protocol: storedTexts() reads it back as 1
    // over SSH2 but as 0 over telnet. customDirect() therefore has to pair it with an SSH
    // protocol.
    s.setAuthenticationMode(AuthenticatedShortcut::Kerberos);
    s.setUserName("ann");
    s.setPasswordRequired(false);
    s.setForwardKerberosTicket(false);
    s.setLoginBoxOnTop(false);
    s.setKerberosREALM("EXAMPLE.ORG");
    s.setKeyFile("/keys/id_rsa");
    s.setCustomLoginFile("/ui/login.ui");
}

// Returns a new shortcut that the caller must delete. Its protocol, emulation, switches and ports
// differ from what missingKeys() expects for absent keys, so a field dropped while saving or
// loading cannot pass by matching a default.
Shortcut *customDirect()
{
    auto *s = new DirectShortcut;
    setAuthentication(*s);
    s->setProtocol(DirectShortcut::SSH);
    s->setEmulationType(4);
    s->setMustSendControlH(true);
    s->setTerminalPortUsed(true);
    s->setShowTerminal(true);
    s->setMustStartShell(true);
    s->setForwardingPasswordShared(true);
    s->setTerminalPort(2022);
    s->setForwardingMode(DirectShortcut::Automatic);
    s->setForwardingAutoMinPort(2000);
    s->setForwardingAutoMaxPort(3000);
    s->setForwardingPort(7001);
    s->setForwardingCommand("getport --now");
    s->setForwardingURL(QUrl("http://fw.example/p?q=1"));
    s->setHostName("host.example");
    // Quotes, semicolons, equals signs and commas, here and in the strings below, are characters
    // that a text store has to escape. The line break in the message serves the same end.
    s->setHostCommand("run app; echo \"done\"");
    TerminalString first;
    first.expectedString = "login: a=b; c,d";
    first.action = TerminalString::ExecuteCommand;
    first.once = true;
    first.ignoreRemaining = true;
    first.sendResult = true;
    first.restart = true;
    // These two are switched off because a new TerminalString starts with both on; leaving them
    // alone would not show whether they are stored.
    first.clearPassword = false;
    first.useMessage = false;
    first.message = "line one\nline two";
    first.title = "Title";
    first.defaultValue = "42";
    first.command = "ls -l";
    first.timeout = 30;
    first.stringToReturn = "yes";
    first.messageLineCount = 3;
    // The second string sets two fields and leaves the rest at the values of a new record, such as
    // a timeout of -1. Having two strings also checks that their order is kept.
    TerminalString second;
    second.expectedString = "menu>";
    second.action = TerminalString::EndTerminal;
    s->setTerminalStrings({first, second});
    // The configuration is reached by reference and changed in place. The font value has a comma
    // and spaces, so it must come back as one value and not be split.
    s->terminalConfig().setValue("Font", "Courier New, 10");
    s->terminalConfig().setValue("TermHeight", "40");
    // passwordNeverStored() searches both stores for exactly this text, here and in customHttp().
    // Change it in all places together, or that search looks for something that was never set.
    s->setPassword("secret-password");
    return s;
}

// Returns a new shortcut that the caller must delete.
Shortcut *customHttp()
{
    auto *s = new HTTPShortcut;
    setAuthentication(*s);
    // Whatever the store holds, an HTTP shortcut loads with a required password, a forwarded
    // ticket and no key file, as httpIgnoresDirectKeys() checks. The values of setAuthentication()
    // would make the round trip fail, so they are put back here.
    s->setPasswordRequired(true);
    s->setForwardKerberosTicket(true);
    s->setKeyFile(QString());
    // The URL has a port, spaces before and after the application separator and a space in the
    // query, so each part has to survive encoding and decoding.
    s->setUrl(QUrl("https://srv.example:8443/my base/.a/r/de mo?x=1&y=a b"));
    s->setCertificate(HTTPShortcut::File);
    // The ending matters: with ".pem" the key file is stored as well, while with ".pfx" or ".p12"
    // it would be left out and the round trip would differ.
    s->setCertificateFile("/certs/client.pem");
    s->setCertificateKeyFile("/certs/client.key");
    s->setPassword("secret-password");
    return s;
}

// Returns a new shortcut that the caller must delete. The "@SRVNUM" placeholder in the parameters
// must be saved and loaded as written, not replaced by a number.
Shortcut *customLocal()
{
    auto *s = new LocalShortcut;
    s->setIconFilePath("run.png");
    s->setExecutable("/opt/four js/bin/trlrun");
    s->setWorkingDirectory("/srv/app");
    s->setParameters("prog \"a b\" @SRVNUM");
    return s;
}

// Runs the loading constructor of the class that belongs to the type and hands the new object to
// the caller. Any type other than Http and Local gives a direct shortcut.
Shortcut *load(int type, const QString &name, bool inSettings, const QString &location)
{
    switch (type) {
    case Shortcut::Http:
        return new HTTPShortcut(name, inSettings, location);
    case Shortcut::Local:
        return new LocalShortcut(name, inSettings, location);
    default:
        return new DirectShortcut(name, inSettings, location);
    }
}

// The manager is one object for the whole process, so what a test stores here stays until init()
// empties it before the next one.
ConfigurationManager &config()
{
    return ConfigurationManager::instance();
}

// Builds a location in the main configuration file: the file's name, a slash, then the shortcut's
// name. A name with a slash of its own is appended unchanged, so "x/A" ends up as two path parts.
QString inMain(const QString &name)
{
    return config().fileName() + QLatin1Char('/') + name;
}

// Lists just the attributes of the shortcut's element. Terminal strings and terminal settings are
// not attributes and do not show up here.
QStringList storedKeys(const QString &name)
{
    QStringList keys;
    const QDomNamedNodeMap map = config().shortcutElement(name).attributes();
    for (int i = 0; i < map.size(); ++i)
        keys.append(map.item(i).toAttr().name());
    // The attribute map promises no order, so sorting is what lets tests compare against a written
    // list. Such lists have to be in ascending order themselves.
    keys.sort();
    return keys;
}

// The search goes through all levels below the owner, so the count covers each runner that is
// still alive and drops to zero once they are deleted.
int childCount(QObject *owner)
{
    return int(owner->findChildren<MOXTerminal *>().size());
}

} // namespace

// Qt Test calls init() and cleanup() around every test function and again around every data row,
// so each row starts with empty stores and new hosts. A slot ending in "_data" is not a test; it
// fills the table for the function it is named after.
class TestShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void passwordNeverStored();
    void missingKeys();
    void storedTexts_data();
    void storedTexts();
    void typeFromText_data();
    void typeFromText();
    void httpIgnoresDirectKeys();
    void unreadableMinimumPort();
    void keyLocationAndRename_data();
    void keyLocationAndRename();
    void ids();
    void iconDropped();
    void noStringsStayNone();
    void rloginSavedAsSsh();
    void sharedTerminalConfig();
    void lineBreaksLogged();
    void applicationUrl_data();
    void applicationUrl();
    void certificateKeys_data();
    void certificateKeys();
    void registry();
    void httpStart();
    void defaults();
    void actionLabels();
    void directStartListener_data();
    void directStartListener();
    void runnerChecks_data();
    void runnerChecks();
    void runnerProbes();

private:
    // Holds the programs the tests create. It lasts as long as the test object, and its files are
    // removed with it.
    QTemporaryDir m_Dir;
    // The two hosts and the owner are made in init() and deleted in cleanup(), so nothing recorded
    // in one row is seen by the next.
    RecordingConnectionHost *m_Host = nullptr;
    RecordingConfigurationHost *m_ConfigHost = nullptr;
    // Parent of the runners that start() creates. Counting its children tells whether a runner is
    // left.
    QObject *m_Owner = nullptr;
    QString m_Program;
};

// Writes a small script that ends at once with success, which stands in for the terminal program
// so that a start opens no real window.
void TestShortcuts::initTestCase()
{
    m_Program = m_Dir.filePath("trltty");
    writeFile(m_Program, "#!/bin/sh\nexit 0\n");
    // Without the execute permission a start would be refused with a message, which is the case
    // that the "program not executable" row tests on purpose.
    QFile::setPermissions(m_Program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Brings the shared state back to a known start. The registry of HTTP shortcuts is not emptied, so
// tests that look at its size compare with the size they found.
void TestShortcuts::init()
{
    m_Host = new RecordingConnectionHost;
    m_ConfigHost = new RecordingConfigurationHost;
    m_Owner = new QObject;
    m_ConfigHost->owner = m_Owner;
    // runnerChecks() points this path at missing or unusable programs, so it has to be set back
    // before every test.
    MOXTerminal::setTerminalProgramPath(m_Program);
    config().removeAllShortcuts();
    SettingsManager::instance().removeAllShortcuts();
}

// The owner goes first: deleting it deletes the runners still below it while both hosts exist.
void TestShortcuts::cleanup()
{
    delete m_Owner;
    delete m_ConfigHost;
    delete m_Host;
}

// Three types, two stores and two sets of values give 12 rows. The default rows matter as well,
// since a new shortcut must also come back unchanged.
void TestShortcuts::roundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("inSettings");
    QTest::addColumn<bool>("custom");
    for (int type : {Shortcut::Direct, Shortcut::Http, Shortcut::Local}) {
        for (bool inSettings : {false, true}) {
            for (bool custom : {false, true}) {
                // newRow() copies the text, so a name that lives for one pass of the loop is
                // enough.
                const QByteArray name = shortcutTypeText(type).toLatin1() +
                                        (inSettings ? " settings" : " config") +
                                        (custom ? " custom" : " defaults");
                QTest::newRow(name.constData()) << type << inSettings << custom;
            }
        }
    }
}

// Saves a shortcut, loads a second object from the same store and compares the descriptions of the
// two, so a field that is wrong in either direction shows up.
void TestShortcuts::roundTrip()
{
    QFETCH(int, type);
    QFETCH(bool, inSettings);
    QFETCH(bool, custom);
    std::unique_ptr<Shortcut> original;
    if (type == Shortcut::Direct)
        original.reset(custom ? customDirect() : new DirectShortcut);
    else if (type == Shortcut::Http)
        original.reset(custom ? customHttp() : new HTTPShortcut);
    else
        original.reset(custom ? customLocal() : new LocalShortcut);
    // A name holding "/" keeps its shortcut whole in both stores.
    const QString name = custom ? QStringLiteral("site/prod \u00e9") : QStringLiteral("plain");
    original->setName(name);
    original->setInSettings(inSettings);
    // For the settings an empty location is passed to the loader, which then takes the name as
    // location. The original is given that name directly, so both descriptions agree.
    const QString location = inSettings ? QString() : inMain(name);
    // Must come after setName(), because renaming can rewrite the location, as
    // keyLocationAndRename() shows.
    original->setLocation(inSettings ? name : location);
    original->save();
    // The password is not stored, so the original has to lose it before the comparison. A local
    // shortcut fails the cast and is left as it is.
    if (auto *a = dynamic_cast<AuthenticatedShortcut *>(original.get()))
        a->setPassword(QString());

    const std::unique_ptr<Shortcut> loaded(load(type, name, inSettings, location));
    compareLines(describe(*loaded), describe(*original));
    // The id is not part of the stored data: loading makes a new one, which is why describe()
    // leaves it out.
    QVERIFY(loaded->id() != original->id());
    // Exactly one name in the store, spelled in full, proves that the slash did not split the
    // shortcut into a group and an entry. This relies on init() having emptied the stores.
    if (inSettings)
        QCOMPARE(SettingsManager::instance().shortcutNames(), QStringList{name});
    else
        QCOMPARE(config().shortcutNames(), QStringList{name});
}

// Saves both kinds that have a password, first to the configuration and then, after the switch of
// inSettings, to the settings, and looks for the password text in each store.
void TestShortcuts::passwordNeverStored()
{
    for (Shortcut *s : {customDirect(), customHttp()}) {
        s->setName(QStringLiteral("p"));
        s->save();
        s->setInSettings(true);
        s->save();
        delete s;
    }
    // Settings may still be held in memory; sync() writes them out so that reading the file below
    // sees what was saved.
    SettingsManager::instance().sync();
    QVERIFY(!config().toText().contains(QLatin1String("secret-password")));
    QVERIFY(!readFile(SettingsManager::instance().fileName()).contains("secret-password"));
}

// An entry with nothing but its type shows what loading puts in for absent keys. These values can
// differ from those of a new shortcut, so both are checked where that matters.
void TestShortcuts::missingKeys()
{
    config().setValue("D", "type", "direct");
    const DirectShortcut direct(QStringLiteral("D"), false, QString());
    QCOMPARE(direct.protocol(), int(DirectShortcut::SSH2));
    QCOMPARE(direct.emulationType(), 2);
    QCOMPARE(direct.terminalPort(), 22);
    QCOMPARE(direct.forwardingMode(), int(DirectShortcut::Disabled));
    QCOMPARE(direct.forwardingAutoMinPort(), 1025);
    QCOMPARE(direct.forwardingAutoMaxPort(), 65535);
    QCOMPARE(direct.forwardingPort(), 6401);
    QVERIFY(!direct.mustSendControlH() && !direct.isTerminalPortUsed() && !direct.showTerminal() &&
            !direct.mustStartShell() && !direct.forwardingPasswordShared());
    QVERIFY(direct.terminalStrings().isEmpty());
    // No stored differences: the defaults, as a new shortcut has them.
    QCOMPARE(direct.terminalConfig().differencesFromDefaults(),
             DirectShortcut().terminalConfig().differencesFromDefaults());
    QCOMPARE(direct.authenticationMode(), int(AuthenticatedShortcut::Standard));
    QVERIFY(!direct.passwordRequired());
    // A new shortcut has it set; one loaded without the key has not.
    QVERIFY(!direct.forwardKerberosTicket());
    QVERIFY(DirectShortcut().forwardKerberosTicket());
    QVERIFY(direct.loginBoxOnTop());

    // The default port follows the protocol: the entry above has none, counts as SSH2 and gets 22,
    // while this one is telnet and gets 23.
    config().setValue("T", "type", "direct");
    config().setValue("T", "protocol", "TELNET");
    QCOMPARE(DirectShortcut(QStringLiteral("T"), false, QString()).terminalPort(), 23);

    // Terminal strings with missing keys.
    config().setTerminalStringValue("T", 0, "expectedString", "x");
    const TerminalString s =
        DirectShortcut(QStringLiteral("T"), false, QString()).terminalStrings().value(0);
    QCOMPARE(s.action, 0);
    // A loaded string without a clearPassword key has it off, whereas a new record has it on. So
    // this line also proves that a string was really loaded: value(0) on an empty list would give
    // a new record.
    QVERIFY(!s.once && !s.ignoreRemaining && !s.sendResult && !s.restart && !s.clearPassword);
    QVERIFY(s.useMessage);
    QCOMPARE(s.timeout, -1);
    QCOMPARE(s.messageLineCount, 1);

    // No entry with this name exists at all. Loading still gives a usable object with empty
    // fields, and for HTTP the password is required, unlike for a direct shortcut.
    const HTTPShortcut http(QStringLiteral("missing"), false, QString());
    QVERIFY(http.url().isEmpty());
    QCOMPARE(http.certificate(), int(HTTPShortcut::Disabled));
    QVERIFY(http.passwordRequired());
    const LocalShortcut local(QStringLiteral("missing"), true, QString());
    QVERIFY(local.executable().isEmpty() && local.parameters().isEmpty());
}

// Each row gives the keys to store, the field to look at and the number expected from it. An
// unknown text does not fail but falls back to a fixed value, mostly 0.
void TestShortcuts::storedTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariantMap>("keys");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("expected");
    // Written as a helper so that a row fits on one line; the row's type has to be one that has
    // the named field.
    const auto row = [](const char *name, int type, const QVariantMap &keys, const char *field,
                        int expected) {
        QTest::newRow(name) << type << keys << QString::fromLatin1(field) << expected;
    };
    const int D = Shortcut::Direct;
    const int H = Shortcut::Http;
    row("protocol telnet", D, {{"protocol", "telnet"}}, "protocol", 0);
    // "ssh2" also contains "ssh" and still gives 3, so the longer text has to win over the shorter
    // one. "SSH-2" in the next row does not contain "ssh2" and gives 2.
    row("protocol ssh2", D, {{"protocol", "ssh2"}}, "protocol", 3);
    row("protocol SSH-2", D, {{"protocol", "SSH-2"}}, "protocol", 2);
    // rlogin is read as the same number as plain SSH, which fits rloginSavedAsSsh(), where it is
    // also written as SSH.
    row("protocol rlogin", D, {{"protocol", "RLOGIN"}}, "protocol", 2);
    row("emulation vt100+", D, {{"emulationType", "vt100+"}}, "emulationType", 4);
    row("emulation VT400", D, {{"emulationType", "VT400"}}, "emulationType", 3);
    row("emulation sco", D, {{"emulationType", "sco"}}, "emulationType", 5);
    row("emulation linux", D, {{"emulationType", "LINUX"}}, "emulationType", 1);
    row("emulation esc", D, {{"emulationType", "esc[n~"}}, "emulationType", 0);
    // The fallback here is 2 and not 0; it is the same value a missing key gives.
    row("emulation unknown", D, {{"emulationType", "vt52"}}, "emulationType", 2);
    row("forwarding PORT", D, {{"forwardingMode", "PORT"}}, "forwardingMode", 1);
    row("forwarding Command", D, {{"forwardingMode", "Command"}}, "forwardingMode", 2);
    row("forwarding URL", D, {{"forwardingMode", "URL"}}, "forwardingMode", 3);
    row("forwarding automatic", D, {{"forwardingMode", "automatic"}}, "forwardingMode", 4);
    row("forwarding unknown", D, {{"forwardingMode", "tunnel"}}, "forwardingMode", 0);
    // No protocol is stored in this row, so the default SSH2 applies and Kerberos is kept. With
    // telnet in the next row it is dropped to 0.
    row("kerberos over ssh", D, {{"authenticationMode", "KERBEROS"}}, "authenticationMode", 1);
    row("kerberos over telnet", D, {{"authenticationMode", "kerberos"}, {"protocol", "TELNET"}},
        "authenticationMode", 0);
    row("authentication unknown", D, {{"authenticationMode", "ntlm"}}, "authenticationMode", 0);
    row("certificate System", H, {{"certificate", "System"}}, "certificate", 2);
    row("certificate FILE", H, {{"certificate", "FILE"}}, "certificate", 1);
    row("certificate unknown", H, {{"certificate", "smartcard"}}, "certificate", 0);
    // The cryptoAPI rows also store a system certificate, because the cryptoAPI keys are written
    // for that kind alone, as certificateKeys() shows.
    row("cryptoAPI ask", H, {{"certificate", "system"}, {"cryptoAPI", "ask"}}, "cryptoAPI", 4);
    row("cryptoAPI any", H, {{"certificate", "system"}, {"cryptoAPI", "Any"}}, "cryptoAPI", 3);
    row("cryptoAPI hash", H, {{"certificate", "system"}, {"cryptoAPI", "hash"}}, "cryptoAPI", 2);
    row("cryptoAPI issuer", H, {{"certificate", "system"}, {"cryptoAPI", "ISSUER"}}, "cryptoAPI",
        1);
    row("cryptoAPI unknown", H, {{"certificate", "system"}, {"cryptoAPI", "x"}}, "cryptoAPI", 0);
    // "string" is not a key of the store. storedTexts() takes it as a sign to write the text as
    // the action of the first terminal string.
    row("action SENDPASSWORD", D, {{"string", "SENDPASSWORD"}}, "action", 3);
    row("action endterminal", D, {{"string", "endterminal"}}, "action", 12);
    row("action unknown", D, {{"string", "wait"}}, "action", 0);
}

// Stores the row's keys under one shortcut, loads it and reads the single field the row names.
void TestShortcuts::storedTexts()
{
    QFETCH(int, type);
    QFETCH(QVariantMap, keys);
    QFETCH(QString, field);
    QFETCH(int, expected);
    config().setValue("K", "type", shortcutTypeText(type));
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        if (it.key() == QLatin1String("string"))
            config().setTerminalStringValue("K", 0, "action", it.value());
        else
            config().setValue("K", it.key(), it.value());
    }
    const std::unique_ptr<Shortcut> s(load(type, "K", false, QString()));
    // Casts that do not fit the loaded type give null. That does no harm, since the functions
    // below use the pointers when called and just the one for the row's field is called.
    const auto *direct = dynamic_cast<const DirectShortcut *>(s.get());
    const auto *http = dynamic_cast<const HTTPShortcut *>(s.get());
    const auto *authenticated = dynamic_cast<const AuthenticatedShortcut *>(s.get());
    // Maps the field's name to a function that reads it. A name missing here gives an empty
    // function, and calling that throws, so a new field in the rows needs an entry too.
    const QHash<QString, std::function<int()>> fields = {
        {"protocol",
         [&] {
             return direct->protocol();
         }},
        {"emulationType",
         [&] {
             return direct->emulationType();
         }},
        {"forwardingMode",
         [&] {
             return direct->forwardingMode();
         }},
        {"authenticationMode",
         [&] {
             return authenticated->authenticationMode();
         }},
        {"certificate",
         [&] {
             return http->certificate();
         }},
        {"cryptoAPI",
         [&] {
             return http->cryptoAPI();
         }},
        {"action",
         [&] {
             return direct->terminalStrings().value(0).action;
         }},
    };
    QCOMPARE(fields.value(field)(), expected);
}

// The texts are matched without regard to case, and an empty or unknown one counts as direct.
void TestShortcuts::typeFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::newRow("HTTP") << "HTTP" << 1;
    QTest::newRow("Local") << "Local" << 2;
    QTest::newRow("direct") << "direct" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("unknown") << "ftp" << 0;
    // The text contains both words, and the result 0 instead of 2 fixes that "direct" takes
    // precedence over "local".
    QTest::newRow("direct first") << "local-direct" << 0;
}

void TestShortcuts::typeFromText()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QCOMPARE(shortcutTypeFromText(text), type);
}

// Stores values that a direct shortcut would obey and checks that an HTTP shortcut keeps its own
// fixed ones.
void TestShortcuts::httpIgnoresDirectKeys()
{
    config().setValue("H", "type", "http");
    config().setValue("H", "passwordRequired", "false");
    config().setValue("H", "forwardKerberosTicket", "false");
    config().setValue("H", "keyFile", "/k");
    HTTPShortcut http(QStringLiteral("H"), false, QString());
    QVERIFY(http.passwordRequired());
    QVERIFY(http.forwardKerberosTicket());
    QVERIFY(http.keyFile().isEmpty());
    // The shortcut is already in memory, so emptying the store here means that the keys found
    // afterwards come from save() alone.
    config().removeAllShortcuts();
    http.save();
    // The fixed value is still written for passwordRequired, while the key file and the ticket get
    // no key at all.
    QCOMPARE(config().value("H", "passwordRequired", QString()).toString(), QStringLiteral("true"));
    QVERIFY(!storedKeys("H").contains("keyFile"));
    QVERIFY(!storedKeys("H").contains("forwardKerberosTicket"));
}

// A minimum that is present but not a number gives 0, unlike a missing one, which gives 1025. The
// maximum of 3000 is readable, yet it is not used either and the range ends at 65535.
void TestShortcuts::unreadableMinimumPort()
{
    config().setValue("F", "type", "direct");
    config().setValue("F", "forwardingAutoMinPort", "low");
    config().setValue("F", "forwardingAutoMaxPort", "3000");
    const DirectShortcut s(QStringLiteral("F"), false, QString());
    QCOMPARE(s.forwardingAutoMinPort(), 0);
    QCOMPARE(s.forwardingAutoMaxPort(), 65535);
}

// Each row has the name and location before a rename, then the expected location and key location
// after it.
void TestShortcuts::keyLocationAndRename_data()
{
    QTest::addColumn<bool>("inSettings");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("newLocation");
    QTest::addColumn<QString>("keyLocation");
    // The old name at the end of the location is replaced and the file part in front is kept:
    // "/f/c.xml/A" becomes "/f/c.xml/B".
    QTest::newRow("file") << false << "A"
                          << "/f/c.xml/A"
                          << "B"
                          << "/f/c.xml/B"
                          << "/f/c.xml/B";
    // The whole old name "x/A" is taken off the end, not just the part after the last slash;
    // otherwise the result would be "/f/c.xml/x/y".
    QTest::newRow("file, name with slash") << false << "x/A"
                                           << "/f/c.xml/x/A"
                                           << "y"
                                           << "/f/c.xml/y"
                                           << "/f/c.xml/y";
    // In the settings the location keeps the old name "A" after the rename, while the key location
    // follows the new name.
    QTest::newRow("settings") << true << "A"
                              << ""
                              << "B"
                              << "A"
                              << "B";
    QTest::newRow("no location") << false << "A"
                                 << ""
                                 << "B"
                                 << "B"
                                 << "B";
    // The location "B" does not end with the old name "A", so there is nothing to replace and it
    // stays.
    QTest::newRow("location is the new name") << false << "A"
                                              << "B"
                                              << "B"
                                              << "B"
                                              << "B";
}

// Nothing is stored under these names; the loading constructor is used because it is the one that
// takes a name and a location.
void TestShortcuts::keyLocationAndRename()
{
    QFETCH(bool, inSettings);
    QFETCH(QString, name);
    QFETCH(QString, location);
    QFETCH(QString, newName);
    QFETCH(QString, newLocation);
    QFETCH(QString, keyLocation);
    // Loading with an empty location takes the name as location.
    LocalShortcut s(name, inSettings, location);
    QCOMPARE(s.location(), location.isEmpty() ? name : location);
    s.setName(newName);
    QCOMPARE(s.name(), newName);
    QCOMPARE(s.location(), newLocation);
    QCOMPARE(s.keyLocation(), keyLocation);
}

// A copy, a clone and an assignment all keep the id, so they count as the same shortcut. Every
// other construction draws a higher id, including a load that finds nothing in the store.
void TestShortcuts::ids()
{
    HTTPShortcut a;
    const HTTPShortcut copy(a);
    QCOMPARE(copy.id(), a.id());
    const std::unique_ptr<Shortcut> clone(a.clone());
    QCOMPARE(clone->id(), a.id());
    HTTPShortcut assigned;
    assigned = a;
    QCOMPARE(assigned.id(), a.id());
    const LocalShortcut b;
    QVERIFY(b.id() > a.id());
    const DirectShortcut loaded(QStringLiteral("none"), false, QString());
    QVERIFY(loaded.id() > b.id());
}

// An icon path is written just when there is one. The other texts of a local shortcut are stored
// even when empty, as the list of keys at the end shows.
void TestShortcuts::iconDropped()
{
    LocalShortcut s;
    s.setName(QStringLiteral("I"));
    s.setIconFilePath(QStringLiteral("/i.png"));
    s.save();
    QVERIFY(storedKeys("I").contains("iconFilePath"));
    // Without emptying the store, a key left from the first save could not be told from one
    // written by the second.
    config().removeAllShortcuts();
    s.setIconFilePath(QString());
    s.save();
    QCOMPARE(storedKeys("I"),
             (QStringList{"executable", "name", "parameters", "type", "workingDirectory"}));
}

// A new direct shortcut comes with default strings, but one loaded without any has none. Saving it
// must not bring the defaults in.
void TestShortcuts::noStringsStayNone()
{
    config().setValue("N", "type", "direct");
    DirectShortcut s(QStringLiteral("N"), false, QString());
    config().removeAllShortcuts();
    s.save();
    QCOMPARE(config().terminalStringCount("N"), 0);
    // The settings the terminal program's default file lacks are kept.
    const QDomElement differences =
        config().shortcutElement("N").firstChildElement("TrlttyConfigDiff");
    // The expected count is what a new shortcut reports as its differences, so the test follows
    // the default file and needs no fixed number.
    QCOMPARE(differences.elementsByTagName("Entry").size(),
             int(DirectShortcut().terminalConfig().differencesFromDefaults().size()));
}

void TestShortcuts::rloginSavedAsSsh()
{
    DirectShortcut s;
    s.setName(QStringLiteral("R"));
    s.setProtocol(DirectShortcut::RLOGIN);
    s.save();
    QCOMPARE(config().value("R", "protocol", QString()).toString(), QStringLiteral("SSH"));
}

// Copies and clones refer to one terminal configuration instead of having their own. A change
// through any of them, even a const copy, is seen by all.
void TestShortcuts::sharedTerminalConfig()
{
    DirectShortcut original;
    const DirectShortcut copy(original);
    const std::unique_ptr<Shortcut> clone(original.clone());
    // The clone and the copy exist before this change, so a configuration copied by value would
    // still show the old width.
    copy.terminalConfig().setValue(QStringLiteral("TermWidth"), QStringLiteral("132"));
    QCOMPARE(original.terminalConfig().value(QStringLiteral("TermWidth")), QStringLiteral("132"));
    QCOMPARE(static_cast<DirectShortcut *>(clone.get())->terminalConfig().value("TermWidth"),
             QStringLiteral("132"));
    // A shortcut made on its own still has 80, so the sharing is limited to copies and does not
    // reach all shortcuts.
    QCOMPARE(DirectShortcut().terminalConfig().value(QStringLiteral("TermWidth")),
             QStringLiteral("80"));
}

// A stored terminal setting that its record cannot keep (a line break ends
// the line) is left out on loading, each with a line in the shortcut's log,
// and never cuts off what follows it.
void TestShortcuts::lineBreaksLogged()
{
    config().setValue("N", "type", "direct");
    // The environment splits at its commas into four entries. "B=1\n2" and "X\rY=4" have a line
    // break and are dropped, and the other two are joined again as "C=3,PATH=/bin". The title is a
    // single value, so it is dropped whole.
    config().setTerminalConfigDifferences(
        "N", {{"Environment", "B=1\n2,C=3,X\rY=4,PATH=/bin"}, {"WinTitle", "one\ntwo"}});
    const DirectShortcut s(QStringLiteral("N"), false, QString());
    QCOMPARE(s.terminalConfig().value(QStringLiteral("Environment")),
             QStringLiteral("C=3,PATH=/bin"));
    QCOMPARE(s.terminalConfig().value(QStringLiteral("WinTitle")), QString());
    QStringList lines;
    for (const LogMessage &record : std::as_const(m_Host->logs)) {
        QCOMPARE(record.type, LogMessage::Shortcut);
        QCOMPARE(record.id, QStringLiteral("N"));
        lines.append(record.text);
    }
    // The list has to match exactly, so any further log line fails the test too. In the message
    // for the second entry the carriage return is spelled as a backslash and an "r", which keeps
    // the log entry on one line.
    QCOMPARE(lines, (QStringList{
                        "Terminal setting Environment: entry \"B\" left out, a line break "
                        "cannot be saved.",
                        "Terminal setting Environment: entry \"X\\rY\" left out, a line break "
                        "cannot be saved.",
                        "Terminal setting WinTitle left out: a line break cannot be saved.",
                    }));
}

// The URL is cut at the separator in front of the application's name. What comes before it is the
// server's URL, and what follows is the name.
void TestShortcuts::applicationUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("application");
    QTest::newRow("prefix") << "http://srv/base/.a/r/app"
                            << "http://srv/base"
                            << "app";
    QTest::newRow("no prefix") << "http://srv/.a/r/app"
                               << "http://srv"
                               << "app";
    // With two separators the last one counts, so the first stays part of the server's URL.
    QTest::newRow("two separators") << "http://srv/p/ua/r/x/ua/r/app"
                                    << "http://srv/p/ua/r/x"
                                    << "app";
    // Without a separator the whole URL is the server's and the name is empty.
    QTest::newRow("none") << "http://srv/app"
                          << "http://srv/app"
                          << "";
    // The query moves to the server's URL and is not part of the name. The name is given decoded,
    // while the server's URL is compared in its encoded form.
    QTest::newRow("encoded") << "https://srv:8443/my%20base/.a/r/my%20app?x=1"
                             << "https://srv:8443/my%20base?x=1"
                             << "my app";
}

void TestShortcuts::applicationUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, server);
    QFETCH(QString, application);
    HTTPShortcut s;
    s.setUrl(QUrl(url));
    QCOMPARE(QString::fromLatin1(s.applicationServerUrl().toEncoded()), server);
    QCOMPARE(s.applicationName(), application);
}

// The last column lists the certificate keys that save() should write besides "certificate"
// itself. They are in ascending order, because storedKeys() sorts them.
void TestShortcuts::certificateKeys_data()
{
    QTest::addColumn<int>("certificate");
    QTest::addColumn<int>("cryptoAPI");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("disabled") << 0 << 0 << "c.pem" << QStringList();
    QTest::newRow("file") << 1 << 0 << "c.pem"
                          << QStringList{"certificateFile", "certificateKeyFile"};
    // The ending is compared with its case: "c.PFX" still gets a key file entry, while "c.pfx" and
    // "c.p12" do not. Files of that format can hold the private key themselves.
    QTest::newRow("file PFX") << 1 << 0 << "c.PFX"
                              << QStringList{"certificateFile", "certificateKeyFile"};
    QTest::newRow("file pfx") << 1 << 0 << "c.pfx" << QStringList{"certificateFile"};
    QTest::newRow("file p12") << 1 << 0 << "c.p12" << QStringList{"certificateFile"};
    // From here on the certificate is of the system kind. The cryptoAPI numbers are those of
    // storedTexts(): 1 is issuer, 2 hash, 3 any, 4 ask, and 0 is the subject.
    QTest::newRow("subject") << 2 << 0 << "" << QStringList{"cryptoAPI", "cryptoAPISubject"};
    QTest::newRow("issuer") << 2 << 1 << "" << QStringList{"cryptoAPI", "cryptoAPIIssuer"};
    QTest::newRow("hash") << 2 << 2 << "" << QStringList{"cryptoAPI", "cryptoAPIHash"};
    QTest::newRow("any") << 2 << 3 << "" << QStringList{"cryptoAPI"};
    QTest::newRow("ask") << 2 << 4 << "" << QStringList{"cryptoAPI"};
}

// Fills every certificate field whatever the row, so a key missing from the store is missing
// because of the chosen kind and not because its field was empty.
void TestShortcuts::certificateKeys()
{
    QFETCH(int, certificate);
    QFETCH(int, cryptoAPI);
    QFETCH(QString, file);
    QFETCH(QStringList, keys);
    HTTPShortcut s;
    s.setName(QStringLiteral("C"));
    s.setCertificate(certificate);
    s.setCryptoAPI(cryptoAPI);
    s.setCertificateFile(file);
    s.setCertificateKeyFile("k.pem");
    s.setCryptoAPISubject("CN=s");
    s.setCryptoAPIIssuer("CN=i");
    s.setCryptoAPIHash("ab");
    s.save();
    QStringList stored;
    for (const QString &key : storedKeys("C")) {
        // "certificate" itself is skipped, since the rows list just the keys that depend on it.
        if (key.startsWith(QLatin1String("certificate")) && key != QLatin1String("certificate"))
            stored.append(key);
        if (key.startsWith(QLatin1String("cryptoAPI")))
            stored.append(key);
    }
    QCOMPARE(stored, keys);
    // And back: what was stored is read, nothing else.
    const HTTPShortcut loaded(QStringLiteral("C"), false, QString());
    QCOMPARE(loaded.certificate(), certificate);
    // A field is empty after loading exactly when its key was not stored, so values that do not
    // fit the kind are gone after a save and a load.
    QCOMPARE(loaded.certificateKeyFile().isEmpty(), !keys.contains("certificateKeyFile"));
    QCOMPARE(loaded.cryptoAPISubject().isEmpty(), !keys.contains("cryptoAPISubject"));
    QCOMPARE(loaded.cryptoAPIHash().isEmpty(), !keys.contains("cryptoAPIHash"));
    // For the other kinds no cryptoAPI key is stored, so there is nothing to compare with the
    // row's value.
    if (certificate == HTTPShortcut::System)
        QCOMPARE(loaded.cryptoAPI(), cryptoAPI);
}

// Follows HTTP shortcuts through the registry of running ones and the short list of ended ones.
// findHTTPShortcut() looks in both.
void TestShortcuts::registry()
{
    // The registry lasts for the whole process, so the test counts from what is there and not from
    // zero.
    const qsizetype before = httpShortcutRegistry().size();
    HTTPShortcut s;
    s.setUrl(QUrl("http://srv/.a/r/app"));
    // An unknown id leaves nothing behind.
    const HTTPShortcut unknown = findHTTPShortcut(s.id());
    QVERIFY(unknown.id() != s.id());
    QCOMPARE(httpShortcutRegistry().size(), before);

    // Unlike the search, this function adds a missing entry and returns a reference, so assigning
    // to it registers the shortcut.
    httpShortcutRegistryEntry(s.id()) = s;
    QCOMPARE(findHTTPShortcut(s.id()).url(), s.url());
    // The entry is made under the key -5, but the shortcut in it has drawn a normal id. Together
    // with the one assigned above, that makes two new entries.
    const int fresh = httpShortcutRegistryEntry(-5).id();
    QVERIFY(fresh > s.id());
    QCOMPARE(httpShortcutRegistry().size(), before + 2);

    // The ten most recently ended, newest first.
    QList<HTTPShortcut> ended;
    // Eleven are ended, one more than the list keeps. Each leaves the registry as soon as it ends.
    for (int i = 0; i < 11; ++i) {
        HTTPShortcut e;
        e.setUrl(QUrl(QStringLiteral("http://srv/%1").arg(i)));
        httpShortcutRegistryEntry(e.id()) = e;
        httpShortcutEnded(e);
        ended.append(e);
        QVERIFY(!httpShortcutRegistry().contains(e.id()));
    }
    const QList<HTTPShortcut> &recent = recentlyEndedHTTPShortcuts();
    QCOMPARE(recent.size(), 10);
    // The last one ended, number 10, is at the front. Number 1 is at the back, because number 0
    // was pushed out.
    QCOMPARE(recent.first().id(), ended.last().id());
    QCOMPARE(recent.last().id(), ended.at(1).id());
    QCOMPARE(findHTTPShortcut(ended.at(5).id()).url(), ended.at(5).url());
    // Number 0 is in neither place any more, so the search returns a new shortcut with an empty
    // URL.
    QVERIFY(findHTTPShortcut(ended.first().id()).url().isEmpty());
}

// A shortcut without a URL must refuse to run with a single warning and must leave no entry in the
// registry.
void TestShortcuts::httpStart()
{
    QWidget parent;
    m_ConfigHost->parent = &parent;
    const qsizetype before = httpShortcutRegistry().size();
    HTTPShortcut s;
    s.setName(QStringLiteral("Web"));
    QVERIFY(!s.run());
    QCOMPARE(m_Host->boxes.size(), 1);
    const RecordingConnectionHost::Box &box = m_Host->boxes.first();
    QCOMPARE(box.title, QStringLiteral("Start an application"));
    QCOMPARE(box.text,
             QStringLiteral("Some information needed are missing. Please check Web's settings."));
    QCOMPARE(box.parent.data(), &parent);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(httpShortcutRegistry().size(), before);
    // The run is logged under the shortcut's name.
    QCOMPARE(m_Host->logs.first().type, LogMessage::Shortcut);
    QCOMPARE(m_Host->logs.first().id, QStringLiteral("Web"));
    QCOMPARE(m_Host->logs.first().text, QStringLiteral("start"));
    // The override cursor belongs to the whole application and would carry over into later tests.
    // The call does nothing if none is set.
    QGuiApplication::restoreOverrideCursor();
}

void TestShortcuts::defaults()
{
    // The pair with -1 shows the fallback: a protocol outside the known numbers gets 6400.
    const QList<std::pair<int, int>> ports = {{0, 23},  {1, 513}, {2, 22}, {3, 22},   {4, 80},
                                              {5, 443}, {6, 21},  {7, 22}, {8, 6400}, {-1, 6400}};
    for (const auto &[protocol, port] : ports)
        QCOMPARE(defaultPortForProtocol(protocol), port);
    const QStringList emulations = {"XTerm R6", "ESC[n~", "Linux", "XTerm R6",
                                    "VT400",    "VT100+", "SCO",   "XTerm R6"};
    // Runs one step past both ends. Since i starts at -1, the text for i is at i + 1, and both -1
    // and 6 fall back to "XTerm R6".
    for (int i = -1; i <= 6; ++i)
        QCOMPARE(emulationText(i), emulations.at(i + 1));

    const TerminalStringList strings = DirectShortcut::defaultTerminalStrings();
    QCOMPARE(DirectShortcut().terminalStrings(), strings);
    // Each line is the expected text, action number, six switches, message and title. "100111"
    // means once, restart, clearPassword and useMessage. The order counts, as the lists are
    // compared item by item.
    QStringList expected = {
        "password:|3|100001||",
        "last login:|4|110001||",
        "incorrect|12|100111|Invalid login. Please enter the login information again.\n|Error",
        "Permission denied|12|100111|Invalid login. Please enter the login information "
        "again.\n|Error",
        "Access denied|12|100111|Invalid login. Please enter the login information again.\n|Error",
        "<TRLAUTOPORT>=|9|100000||",
    };
    QCOMPARE(strings.size(), expected.size());
    for (int i = 0; i < strings.size(); ++i) {
        const TerminalString &s = strings.at(i);
        QCOMPARE(QStringList({s.expectedString, QString::number(s.action),
                              flag(s.once) + flag(s.ignoreRemaining) + flag(s.sendResult) +
                                  flag(s.restart) + flag(s.clearPassword) + flag(s.useMessage),
                              s.message, s.title})
                     .join('|'),
                 expected.at(i));
        // The default strings have a timeout of 0, while a new record has -1; the check at the end
        // of this test covers the other value.
        QCOMPARE(s.timeout, 0);
        QCOMPARE(s.messageLineCount, 1);
        QVERIFY(s.defaultValue.isEmpty() && s.command.isEmpty() && s.stringToReturn.isEmpty());
    }
    // A record of its own starts with two flags set.
    const TerminalString record;
    QVERIFY(record.clearPassword && record.useMessage && !record.once);
    QCOMPARE(record.timeout, -1);
}

// Actions have a label for display and a name for the store. Both fall back to the first action
// for a number out of range, and a text without any known label gives 0.
void TestShortcuts::actionLabels()
{
    QCOMPARE(TerminalString::actionText(5), QStringLiteral("execute local command"));
    QCOMPARE(TerminalString::actionText(13), QStringLiteral("ask a value from user"));
    QCOMPARE(TerminalString::actionText(-1), QStringLiteral("ask a value from user"));
    QCOMPARE(TerminalString::actionFromText(QStringLiteral("Please EXECUTE LOCAL COMMAND")), 5);
    QCOMPARE(TerminalString::actionFromText(QStringLiteral("end terminal")), 12);
    QCOMPARE(TerminalString::actionFromText(QStringLiteral("nothing")), 0);
    QCOMPARE(TerminalString::actionName(0), QStringLiteral("inputBox"));
    QCOMPARE(TerminalString::actionName(12), QStringLiteral("endTerminal"));
    QCOMPARE(TerminalString::actionName(13), QStringLiteral("inputBox"));
}

// Just mode 3, called "auto" in the row names, may move the listener. It does so once, unless an
// SSH shortcut has forwarding turned on; telnet ignores the forwarding setting, so its rows both
// move.
void TestShortcuts::directStartListener_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("forwarding");
    QTest::addColumn<int>("moves");
    QTest::newRow("auto, telnet") << 3 << 0 << 0 << 1;
    QTest::newRow("auto, telnet with forwarding") << 3 << 0 << 1 << 1;
    QTest::newRow("auto, ssh2 without forwarding") << 3 << 3 << 0 << 1;
    QTest::newRow("auto, ssh2 tunnelled") << 3 << 3 << 1 << 0;
    QTest::newRow("auto, ssh automatic port") << 3 << 2 << 4 << 0;
    QTest::newRow("any address") << 1 << 0 << 0 << 0;
    QTest::newRow("loopback") << 2 << 0 << 0 << 0;
}

// No host name is set, so every row ends in a refusal and no connection is tried. The listener's
// move comes before that check, which is why it can be counted here.
void TestShortcuts::directStartListener()
{
    QFETCH(int, mode);
    QFETCH(int, protocol);
    QFETCH(int, forwarding);
    QFETCH(int, moves);
    m_ConfigHost->mode = mode;
    DirectShortcut s;
    s.setName(QStringLiteral("T"));
    s.setProtocol(protocol);
    s.setForwardingMode(forwarding);
    // No host: the runner refuses after the listener has moved.
    QVERIFY(!s.start());
    QCOMPARE(m_ConfigHost->moves, moves);
    // A refused runner must not stay behind as a child of the owner.
    QCOMPARE(childCount(m_Owner), 0);
}

// An empty program keeps the working script from init(). "@" followed by the program's name stands
// for its full path, which is not known until the test runs.
void TestShortcuts::runnerChecks_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing program") << "missing"
                                     << "T"
                                     << "h" << 0
                                     << "The terminal emulation software was not found, expected: "
                                        "@missing";
    QTest::newRow("program is a folder")
        << "folder"
        << "T"
        << "h" << 0 << "The terminal emulation software was not found, expected: @folder";
    QTest::newRow("program not executable")
        << "plain"
        << "T"
        << "h" << 0 << "The terminal emulation software cannot be executed, check file permission.";
    // The port is 0 here as well, yet the message is about the host. So the host is checked before
    // the port, and the rows above show the same for the program.
    QTest::newRow("no host") << ""
                             << "T"
                             << "" << 0
                             << "There is no hostname specified. Please check the shortcut named "
                                "'T'";
    // Without a name there is no shortcut to point at, so the message speaks of the command line
    // instead.
    QTest::newRow("no host, no name")
        << ""
        << ""
        << "" << 0 << "There is no hostname specified. Please check the command line argument.";
    // 0 and 65536 are the nearest values outside the valid ports 1 to 65535.
    QTest::newRow("port 0") << ""
                            << "T"
                            << "h" << 0
                            << "The port number '0' is out of range. Please check the shortcut "
                               "named 'T'";
    QTest::newRow("port 65536") << ""
                                << "T"
                                << "h" << 65536
                                << "The port number '65536' is out of range. Please check the "
                                   "shortcut named 'T'";
}

void TestShortcuts::runnerChecks()
{
    QFETCH(QString, program);
    QFETCH(QString, name);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, text);
    // Both are made again for every row, which works because mkpath() also succeeds when the
    // folder exists. "missing" is not created.
    QVERIFY(QDir(m_Dir.path()).mkpath("folder"));
    writeFile(m_Dir.filePath("plain"), "#!/bin/sh\n");
    QFile::setPermissions(m_Dir.filePath("plain"), QFile::ReadOwner | QFile::WriteOwner);
    if (!program.isEmpty()) {
        MOXTerminal::setTerminalProgramPath(m_Dir.filePath(program));
        // The message shows the path in the platform's own spelling, so the expected text needs
        // the same conversion.
        text.replace(QLatin1Char('@') + program, nativeFilePath(m_Dir.filePath(program)));
    }
    DirectShortcut s;
    s.setName(name);
    s.setHostName(host);
    // Makes the shortcut use the port set below, which is what brings 0 and 65536 to the check.
    s.setTerminalPortUsed(true);
    s.setTerminalPort(port);
    QVERIFY(!s.start());
    // Exactly one box: the checks stop at the first one that fails.
    QCOMPARE(m_Host->boxes.size(), 1);
    QCOMPARE(m_Host->boxes.first().text, text);
    QCOMPARE(m_Host->boxes.first().title,
             QStringLiteral("Ostrand Desktop Client - Terminal emulation software error"));
    QCOMPARE(m_Host->boxes.first().icon, QMessageBox::Critical);
    QVERIFY(!m_Host->boxes.first().parent);
    QCOMPARE(childCount(m_Owner), 0);
}

// Starts the runner against a real local server, once with the port open and once with it closed,
// and checks that it ends by itself both times.
void TestShortcuts::runnerProbes()
{
    // The host goes through the placeholders: "@SRVNUM" is the listening
    // port minus 6400.
    m_Host->port = 6401;
    QTcpServer server;
    // No port is given, so the system picks a free one, and tests running at the same time do not
    // collide.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    DirectShortcut s;
    s.setName(QStringLiteral("T"));
    // Known credentials: no login box; the program ends at once, silently.
    s.setPasswordRequired(false);
    s.setUserName(QStringLiteral("ann"));
    s.setHostName(QStringLiteral("127.0.0.@SRVNUM"));
    s.setTerminalPortUsed(true);
    s.setTerminalPort(server.serverPort());
    QVERIFY(s.start());
    // Has to come before anything that runs the event loop, since the runner may end and be
    // deleted there.
    QCOMPARE(childCount(m_Owner), 1);
    // The guarded pointer turns null when the runner is deleted, which is how the test can wait
    // for its end.
    QPointer<MOXTerminal> runner = m_Owner->findChild<MOXTerminal *>();
    QCOMPARE(runner->shortcut().name(), QStringLiteral("T"));
    QVERIFY(server.waitForNewConnection(5000));
    QTRY_VERIFY(!runner);
    QVERIFY(m_Host->boxes.isEmpty());
    QVERIFY2(m_Host->allLogText().contains(
                 QLatin1String("Connected. Can close socket. Local IP is : 127.0.0.1.")),
             qPrintable(m_Host->allLogText()));

    // A refused probe is told and ends the runner.
    const quint16 closedPort = server.serverPort();
    server.close();
    s.setTerminalPort(closedPort);
    // The start itself still succeeds: the refusal arrives later, through the event loop, and is
    // then shown in a box.
    QVERIFY(s.start());
    runner = m_Owner->findChild<MOXTerminal *>();
    QTRY_VERIFY(!runner);
    // The first half left no box, so this one belongs to the refused connection.
    QCOMPARE(m_Host->boxes.size(), 1);
    QCOMPARE(m_Host->boxes.first().text,
             QStringLiteral("The connection was refused by the peer (or timed out)."));
}

// A QApplication is needed because the tests use widgets. The moc file is included below because
// the class with Q_OBJECT is declared in this source file and not in a header.
MOX_ISOLATED_TEST_MAIN(TestShortcuts, QApplication)
#include "tst_shortcuts.moc"
