// The oldest config.xml layout turned into today's, compared with documents
// written by hand from the mapping tables; the converter cache; version 1
// passing unchanged.
#include "../common/isolatedhome.h"
#include "../common/testfiles.h"
#include "config/configurationconverter.h"
#include "config/configurationmanager.h"
#include "domtext.h"
#include "recordinghosts.h"

#include <QtTest>

namespace {

// The Shortcut element made from one Application element, as text.
QString convertedApplication(const QByteArray &application)
{
    ConfigurationConverterFromQt3ToV1 converter;
    if (!converter.source.setContent("<MOX><Applications>" + application + "</Applications></MOX>"))
        return QStringLiteral("<not XML>");
    converter.convertDocument();
    const QDomElement shortcut =
        converter.result.documentElement().firstChildElement("Shortcuts").firstChildElement();
    QString text;
    appendDomText(shortcut, 0, text);
    return text;
}

QString expectedElement(const QByteArray &element)
{
    QDomDocument document;
    if (!document.setContent(element))
        return QStringLiteral("<expected is not XML>");
    QString text;
    appendDomText(document.documentElement(), 0, text);
    return text;
}

QDomElement convertedMonitor(const QByteArray &parameters)
{
    auto *converter = new ConfigurationConverterFromQt3ToV1;
    converter->source.setContent("<MOX>" + parameters + "</MOX>");
    converter->convertDocument();
    const QDomElement monitor = converter->result.documentElement().firstChildElement("Monitor");
    delete converter;
    return monitor;
}

const QByteArray versionZeroFile =
    "<kmv product=\"MOX\">\n"
    " <Parameters>\n"
    "  <Parameter name=\"ReportFontString\" value=\"Arial,10\"/>\n"
    "  <Parameter name=\"ReportPrinterString\" value=\"Office\"/>\n"
    "  <Parameter name=\"ReportPrinterType\" value=\"1\"/>\n"
    "  <Parameter name=\"ReportFontType\" value=\"x\"/>\n"
    "  <Parameter name=\"securityLevel\" value=\"3\"/>\n"
    "  <Parameter name=\"icon\" value=\"c:/mox.ico\"/>\n"
    "  <Parameter name=\"pingTimeout\" value=\"60\"/>\n"
    "  <Parameter name=\"pingTimeout\" value=\"90\"/>\n"
    "  <Parameter name=\"reportfontstring\" value=\"ignored\"/>\n"
    "  <Parameter name=\"WantMonitorButtonAutoRaised\" value=\"0\"/>\n"
    "  <Parameter name=\"WantMonitorButtonIcon\" value=\"1\"/>\n"
    "  <Parameter name=\"WantDialogButtonAutoRaised\" value=\"0\"/>\n"
    "  <Parameter name=\"WantDialogButtonIcon\" value=\"0\"/>\n"
    " </Parameters>\n"
    " <Applications>\n"
    "  <Application name=\"Term\" connecType=\"direct\" HOST=\" host1 \" type=\"1\" termType=\"2\" "
    "port=\"2222\"\n"
    "      user=\"bob\" isVisible=\"5\" backspace=\"0\" mustStartShell=\"1\" portfwd=\"7000\" "
    "command=\"run app\">\n"
    "   <ConnectionString expected=\"login:\" action=\"8\" once=\"1\"/>\n"
    "   <ConnectionString expected=\"Password:\" action=\"3\" once=\"true\"/>\n"
    "   <ConnectionString expected=\"menu\" action=\"0\" field1=\"Value?\" field2=\"Ask\" "
    "field3=\"42\" once=\"1\"/>\n"
    "   <ConnectionString expected=\"note\" action=\"1\" field1=\"Hello\" field2=\"Info\"/>\n"
    "   <ConnectionString expected=\"pw\" action=\"2\" field1=\"Pw?\" field2=\"Login\"/>\n"
    "   <ConnectionString expected=\"cmd\" action=\"4\"/>\n"
    "   <ConnectionString expected=\"local\" action=\"5\" field1=\"ls\" field2=\"30\" "
    "clearPassword=\"1\"/>\n"
    "   <ConnectionString expected=\"send\" action=\"6\" field1=\"yes\"/>\n"
    "   <ConnectionString expected=\"ign\" action=\"7\"/>\n"
    "   <Nested><ConnectionString expected=\"pf\" action=\"9\"/></Nested>\n"
    "   <ConnectionString expected=\"show\" action=\"10\"/>\n"
    "   <ConnectionString expected=\"hide\" action=\"11\"/>\n"
    "   <ConnectionString expected=\"bye\" action=\"12\" field1=\"Gone\" field2=\"End\" "
    "once=\"1\"/>\n"
    "   <ConnectionString expected=\"odd\" action=\"13\" field1=\"x\"/>\n"
    "  </Application>\n"
    "  <Application name=\"Web\" connecType=\"http\" url=\"http://srv/.a/r/app\"\n"
    "      CryptoAPISearch=\"Issuer:CN=Corp\" proxyType=\"2\" proxyUrl=\"http://p:8080\"\n"
    "      KerberosAuthentication=\"1\"/>\n"
    "  <Application name=\"Run\" connecType=\"local\" exec=\"/opt/trlrun\" param=\"prog\" "
    "workingDir=\"/tmp\"\n"
    "      icon=\"run.ico\"/>\n"
    " </Applications>\n"
    "</kmv>\n";

const QByteArray versionZeroConverted =
    "\n"
    "<kmv product=\"Ostrand Desktop Client\" version=\"5.01.01-202504081202\" "
    "configVersion=\"2\">\n"
    " <Monitor reportFont=\"Arial,10\" reportPrinter=\"Office\" reportPrinterBehavior=\"3\"\n"
    "     reportFontBehavior=\"2\" securityLevel=\"3\" iconFilePath=\"c:/mox.ico\" "
    "pingTimeout=\"90\"\n"
    "     monitorButtonsStyle=\"1\" dialogsButtonsStyle=\"0\"/>\n"
    " <Shortcuts>\n"
    "  <Shortcut forwardingMode=\"port\" name=\"Term\" type=\"direct\" hostName=\"host1\" "
    "protocol=\"SSH\"\n"
    "      emulationType=\"XTerm R6\" terminalPort=\"2222\" isTerminalPortUsed=\"true\" "
    "userName=\"bob\"\n"
    "      authenticationMode=\"standard\" showTerminal=\"true\" mustSendControlH=\"false\"\n"
    "      mustStartShell=\"true\" forwardingPort=\"7000\" hostCommand=\"run app\">\n"
    "   <TerminalStrings>\n"
    "    <TerminalString expectedString=\"login:\" action=\"sendUserName\" once=\"true\"/>\n"
    "    <TerminalString expectedString=\"Password:\" action=\"sendPassword\" once=\"false\"/>\n"
    "    <TerminalString expectedString=\"menu\" action=\"inputBox\" message=\"Value?\" "
    "title=\"Ask\"\n"
    "        defaultValue=\"42\" once=\"true\"/>\n"
    "    <TerminalString expectedString=\"note\" action=\"messageBox\" message=\"Hello\" "
    "title=\"Info\"\n"
    "        once=\"false\"/>\n"
    "    <TerminalString expectedString=\"pw\" action=\"askPassword\" message=\"Pw?\" "
    "title=\"Login\"\n"
    "        once=\"false\"/>\n"
    "    <TerminalString expectedString=\"cmd\" action=\"sendCommand\" once=\"false\"/>\n"
    "    <TerminalString expectedString=\"local\" action=\"executeCommand\" command=\"ls\" "
    "timeout=\"30\"\n"
    "        once=\"false\" sendResult=\"true\"/>\n"
    "    <TerminalString expectedString=\"send\" action=\"stringToReturn\" stringToReturn=\"yes\"\n"
    "        once=\"false\"/>\n"
    "    <TerminalString expectedString=\"ign\" action=\"ignoreString\" once=\"false\"/>\n"
    "    <TerminalString expectedString=\"pf\" action=\"portForwarding\" once=\"false\"/>\n"
    "    <TerminalString expectedString=\"show\" action=\"showTerminal\" once=\"false\"/>\n"
    "    <TerminalString expectedString=\"hide\" action=\"hideTerminal\" once=\"false\"/>\n"
    "    <TerminalString expectedString=\"bye\" action=\"endTerminal\" message=\"Gone\" "
    "title=\"End\"\n"
    "        restart=\"true\" sendResult=\"false\"/>\n"
    "    <TerminalString expectedString=\"odd\"/>\n"
    "   </TerminalStrings>\n"
    "  </Shortcut>\n"
    "  <Shortcut forwardingMode=\"disabled\" name=\"Web\" type=\"http\" "
    "url=\"http://srv/.a/r/app\"\n"
    "      cryptoAPI=\"Issuer\" cryptoAPIIssuer=\"CN=Corp\" certificate=\"system\" "
    "proxyType=\"system\"\n"
    "      proxyURL=\"http://p:8080\" authenticationMode=\"kerberos\"/>\n"
    "  <Shortcut forwardingMode=\"disabled\" name=\"Run\" type=\"local\" "
    "executable=\"/opt/trlrun\"\n"
    "      parameters=\"prog\" workingDirectory=\"/tmp\" iconFilePath=\"run.ico\"/>\n"
    " </Shortcuts>\n"
    "</kmv>\n";

} // namespace

class TestConfigurationConverter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cache();
    void versionZeroFileInAdminMode();
    void versionZeroFileOutsideAdminMode();
    void rootWithoutVersion();
    void behaviourMapping_data();
    void behaviourMapping();
    void buttonStyles_data();
    void buttonStyles();
    void applicationAttributes_data();
    void applicationAttributes();
    void connectionStrings_data();
    void connectionStrings();
    void versionOnePassesUnchanged();

private:
    QTemporaryDir *m_Dir = nullptr;
    RecordingConnectionHost *m_Host = nullptr;
};

void TestConfigurationConverter::init()
{
    m_Dir = new QTemporaryDir;
    m_Host = new RecordingConnectionHost;
    ConfigurationManager::setAdminMode(false);
}

void TestConfigurationConverter::cleanup()
{
    delete m_Host;
    delete m_Dir;
}

void TestConfigurationConverter::cache()
{
    ConfigurationConverter *first = ConfigurationConverter::create(0, 2);
    QVERIFY(first);
    QCOMPARE(ConfigurationConverter::create(0, 2), first);
    QVERIFY(dynamic_cast<ConfigurationConverterFromQt3ToV2 *>(first));
    QVERIFY(dynamic_cast<ConfigurationConverterFromV1ToV2 *>(ConfigurationConverter::create(1, 2)));
    QVERIFY(!ConfigurationConverter::create(2, 2));
    QVERIFY(!ConfigurationConverter::create(1, 3));
    QVERIFY(!ConfigurationConverter::create(7, 2));
    ConfigurationConverter::clearCache();
    QVERIFY(ConfigurationConverter::create(0, 2));
    ConfigurationConverter::clearCache();
}

void TestConfigurationConverter::versionZeroFileInAdminMode()
{
    const QString path = m_Dir->filePath("config.xml");
    writeFile(path, versionZeroFile);
    ConfigurationManager::setAdminMode(true);
    ConfigurationManager config(path, true);
    QCOMPARE(domText(readFile(path)), domText(versionZeroConverted));
    // Read back as the layout of today, with its declaration in memory.
    ConfigurationManager reread(path, true);
    QCOMPARE(reread.monitorValue("pingTimeout", 0).toInt(), 90);
    QCOMPARE(reread.value("Term", "hostName", QString()).toString(), QStringLiteral("host1"));
    QVERIFY(reread.toText().startsWith(QLatin1String("<?xml version=\"1.0\"")));
    QVERIFY(m_Host->logs.isEmpty());
}

void TestConfigurationConverter::versionZeroFileOutsideAdminMode()
{
    // Converted in memory only; the file waits for an administrator.
    const QString path = m_Dir->filePath("config.xml");
    writeFile(path, versionZeroFile);
    ConfigurationManager config(path, true);
    QCOMPARE(readFile(path), versionZeroFile);
    QCOMPARE(config.monitorValue("pingTimeout", 0).toInt(), 90);
    QCOMPARE(config.shortcutNames(), (QStringList{"Run", "Web", "Term"}));
}

void TestConfigurationConverter::rootWithoutVersion()
{
    // A kmv root without configVersion is the oldest layout: only its
    // Parameter and Application elements survive.
    const QString path = m_Dir->filePath("config.xml");
    writeFile(path, "<kmv><Monitor pingTimeout=\"5\"/><Parameter name=\"pingTimeout\" "
                    "value=\"7\"/><Shortcuts><Shortcut name=\"lost\"/></Shortcuts></kmv>");
    ConfigurationManager::setAdminMode(true);
    ConfigurationManager config(path, true);
    QCOMPARE(config.monitorValue("pingTimeout", 0).toInt(), 7);
    QVERIFY(config.shortcutNames().isEmpty());
    QCOMPARE(domText(readFile(path)),
             domText("<kmv product=\"Ostrand Desktop Client\" version=\"5.01.01-202504081202\" "
                     "configVersion=\"2\"><Monitor pingTimeout=\"7\" monitorButtonsStyle=\"2\" "
                     "dialogsButtonsStyle=\"2\"/></kmv>"));
}

void TestConfigurationConverter::behaviourMapping_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("behaviour");
    QTest::newRow("1") << "1"
                       << "3";
    QTest::newRow("2") << "2"
                       << "0";
    QTest::newRow("3") << "3"
                       << "1";
    QTest::newRow("0") << "0"
                       << "2";
    QTest::newRow("7") << "7"
                       << "2";
    QTest::newRow("x") << "x"
                       << "2";
}

void TestConfigurationConverter::behaviourMapping()
{
    QFETCH(QString, value);
    QFETCH(QString, behaviour);
    const QDomElement monitor = convertedMonitor(
        "<Parameter name=\"ReportPrinterType\" value=\"" + value.toLatin1() +
        "\"/><Parameter name=\"ReportFontType\" value=\"" + value.toLatin1() + "\"/>");
    QCOMPARE(monitor.attribute("reportPrinterBehavior"), behaviour);
    QCOMPARE(monitor.attribute("reportFontBehavior"), behaviour);
}

void TestConfigurationConverter::buttonStyles_data()
{
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QString>("monitorStyle");
    QTest::addColumn<QString>("dialogsStyle");
    QTest::newRow("none") << QByteArray() << "2"
                          << "2";
    QTest::newRow("icons without raise")
        << QByteArray("<Parameter name=\"WantMonitorButtonAutoRaised\" value=\"0\"/>"
                      "<Parameter name=\"WantMonitorButtonIcon\" value=\"1\"/>"
                      "<Parameter name=\"WantDialogButtonAutoRaised\" value=\"0\"/>")
        << "1"
        << "1";
    QTest::newRow("both off") << QByteArray(
                                     "<Parameter name=\"WantMonitorButtonAutoRaised\" value=\"0\"/>"
                                     "<Parameter name=\"WantMonitorButtonIcon\" value=\"0\"/>"
                                     "<Parameter name=\"WantDialogButtonIcon\" value=\"0\"/>")
                              << "0"
                              << "2";
}

void TestConfigurationConverter::buttonStyles()
{
    QFETCH(QByteArray, parameters);
    QFETCH(QString, monitorStyle);
    QFETCH(QString, dialogsStyle);
    const QDomElement monitor = convertedMonitor(parameters);
    QCOMPARE(monitor.attribute("monitorButtonsStyle"), monitorStyle);
    QCOMPARE(monitor.attribute("dialogsButtonsStyle"), dialogsStyle);
}

void TestConfigurationConverter::applicationAttributes_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QByteArray>("expected");
    const auto row = [](const char *name, const char *attributes, const char *expected) {
        // Every shortcut starts with forwarding disabled.
        const QByteArray mode = QByteArray(expected).contains("forwardingMode")
                                    ? QByteArray()
                                    : QByteArray("forwardingMode=\"disabled\" ");
        QTest::newRow(name) << QByteArray(attributes)
                            << QByteArray("<Shortcut ") + mode + expected + "/>";
    };
    row("proxyType 0", "proxyType=\"0\"", "proxyType=\"url\"");
    row("proxyType 1", "proxyType=\"1\"", "proxyType=\"none\"");
    row("proxyType 2", "proxyType=\"2\"", "proxyType=\"system\"");
    row("proxyType 7", "proxyType=\"7\"", "proxyType=\"monitor\"");
    row("proxyType text", "proxyType=\"x\"", "proxyType=\"url\"");
    row("termType 0", "termType=\"0\"", "emulationType=\"ESC[n~\"");
    row("termType 1", "termType=\"1\"", "emulationType=\"Linux\"");
    row("termType 3", "termType=\"3\"", "emulationType=\"VT400\"");
    row("termType 4", "termType=\"4\"", "emulationType=\"VT100+\"");
    row("termType 5", "termType=\"5\"", "emulationType=\"SCO\"");
    row("termType 9", "termType=\"9\"", "emulationType=\"XTerm R6\"");
    row("type 0", "type=\"0\"", "protocol=\"TELNET\"");
    row("type 3", "type=\"3\"", "protocol=\"SSH2\"");
    row("type 1", "type=\"1\"", "protocol=\"SSH\"");
    row("type text", "type=\"ssh\"", "protocol=\"TELNET\"");
    row("port", "port=\"23\"", "terminalPort=\"23\" isTerminalPortUsed=\"true\"");
    row("portfwdcmd", "portfwdcmd=\"getport\"",
        "forwardingCommand=\"getport\" forwardingMode=\"command\"");
    row("portfwdhost", "portfwdhost=\"http://h/p\"",
        "forwardingURL=\"http://h/p\" forwardingMode=\"url\"");
    row("portfwdshare", "portfwdshare=\"2\"", "forwardingPasswordShared=\"true\"");
    row("user", "user=\"ann\"", "userName=\"ann\" authenticationMode=\"standard\"");
    row("SSHKey", "SSHKey=\"id\"", "keyFile=\"id\" authenticationMode=\"standard\"");
    row("SSHKey empty", "SSHKey=\"\"", "authenticationMode=\"standard\"");
    row("Kerberos on", "KerberosAuthentication=\"1\"", "authenticationMode=\"kerberos\"");
    row("Kerberos off", "KerberosAuthentication=\"0\"", "authenticationMode=\"standard\"");
    // Conflicting old keys are taken in the order of their names.
    row("Kerberos then key", "SSHKey=\"id\" KerberosAuthentication=\"1\"",
        "keyFile=\"id\" authenticationMode=\"standard\"");
    row("Kerberos then user", "user=\"ann\" KerberosAuthentication=\"1\"",
        "userName=\"ann\" authenticationMode=\"kerberos\"");
    row("ticket", "KerberosTicketForwarding=\"0\" KerberosRealm=\"R\"",
        "forwardKerberosTicket=\"false\" kerberosREALM=\"R\"");
    row("PKCS12", "PKCS12ClientCertificate=\"c.p12\"",
        "certificateFile=\"c.p12\" certificate=\"file\"");
    row("PKCS12 empty", "PKCS12ClientCertificate=\"\"", "");
    row("subject", "CryptoAPISearch=\"SUBJECT:CN=a\"",
        "cryptoAPI=\"SUBJECT\" cryptoAPISubject=\"CN=a\" certificate=\"system\"");
    row("hash", "CryptoAPISearch=\"hash:ab:cd\"",
        "cryptoAPI=\"hash\" cryptoAPIHash=\"ab:cd\" certificate=\"system\"");
    row("any", "CryptoAPISearch=\"ANY\"", "cryptoAPI=\"ANY\" certificate=\"system\"");
    row("flags", "isVisible=\"0\" backspace=\"3\" mustStartShell=\"x\"",
        "showTerminal=\"false\" mustSendControlH=\"true\" mustStartShell=\"false\"");
    row("case and blanks", "HOST=\" h \" Url=\"u\" EXEC=\"e\" Param=\"p\" workingdir=\"w\"",
        "hostName=\"h\" url=\"u\" executable=\"e\" parameters=\"p\" workingDirectory=\"w\"");
    row("names", "name=\"N\" connecType=\"http\" icon=\"i\" command=\"c\" proxyUrl=\"p\"",
        "name=\"N\" type=\"http\" iconFilePath=\"i\" hostCommand=\"c\" proxyURL=\"p\"");
    row("unknown", "foo=\"1\"", "");
}

void TestConfigurationConverter::applicationAttributes()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QByteArray, expected);
    QCOMPARE(convertedApplication("<Application " + attributes + "/>"), expectedElement(expected));
}

void TestConfigurationConverter::connectionStrings_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("once true is not 1")
        << QByteArray("expected=\"a\" action=\"3\" once=\"true\"")
        << QByteArray("expectedString=\"a\" action=\"sendPassword\" once=\"false\"");
    QTest::newRow("names in any case")
        << QByteArray("EXPECTED=\"a\" Action=\"6\" FIELD1=\"s\" ONCE=\"1\"")
        << QByteArray(
               "expectedString=\"a\" action=\"stringToReturn\" stringToReturn=\"s\" once=\"true\"");
    QTest::newRow("values kept as they are")
        << QByteArray("expected=\" a \" action=\"4\"")
        << QByteArray("expectedString=\" a \" action=\"sendCommand\" once=\"false\"");
    QTest::newRow("no action")
        << QByteArray("expected=\"a\"")
        << QByteArray("expectedString=\"a\" action=\"inputBox\" message=\"\" title=\"\" "
                      "defaultValue=\"\" once=\"false\"");
    QTest::newRow("end terminal")
        << QByteArray("expected=\"a\" action=\"12\" once=\"1\" clearPassword=\"1\"")
        << QByteArray("expectedString=\"a\" action=\"endTerminal\" message=\"\" title=\"\" "
                      "restart=\"true\" sendResult=\"true\"");
    QTest::newRow("action out of range") << QByteArray("expected=\"a\" action=\"-1\" once=\"1\"")
                                         << QByteArray("expectedString=\"a\"");
}

void TestConfigurationConverter::connectionStrings()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QByteArray, expected);
    QCOMPARE(
        convertedApplication("<Application><ConnectionString " + attributes + "/></Application>"),
        expectedElement("<Shortcut forwardingMode=\"disabled\"><TerminalStrings>"
                        "<TerminalString " +
                        expected + "/></TerminalStrings></Shortcut>"));
}

void TestConfigurationConverter::versionOnePassesUnchanged()
{
    ConfigurationConverter *converter = ConfigurationConverter::create(1, 2);
    QVERIFY(converter->source.setContent(
        QByteArray("<kmv configVersion=\"1\"><Shortcuts><Shortcut name=\"A\" protocol=\"RLOGIN\"/>"
                   "</Shortcuts></kmv>")));
    const QString before = domText(converter->source);
    converter->convertDocument();
    QCOMPARE(domText(converter->result), before);
}

MOX_ISOLATED_GUILESS_MAIN(TestConfigurationConverter)
#include "tst_configurationconverter.moc"
