#include "config/configurationconverter.h"

#include "common/clientidentity.h"
#include "common/datafolders.h"
#include "config/configurationhost.h"
#include "config/directshortcut.h"
#include "config/httpshortcut.h"
#include "config/localshortcut.h"
#include "config/settingsmanager.h"
#include "config/terminalprotocol.h"
#include "connection/connectionhost.h"

#include <QCoreApplication>
#include <QDomNamedNodeMap>
#include <QFont>
#include <QHash>
#include <QSettings>

#include <algorithm>
#include <memory>

namespace {

using ConverterCache = QHash<QString, ConfigurationConverter *>;
ConverterCache *converterCache = nullptr;

int decimal(const QString &text)
{
    return text.toInt(nullptr, 10);
}

QString flagText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The behaviour of the oldest layout's report printer and font switches.
int behaviour(const QString &value)
{
    switch (decimal(value)) {
    case 1:
        return 3;
    case 2:
        return 0;
    case 3:
        return 1;
    default:
        return 2;
    }
}

int buttonsStyle(bool icon, bool autoRaise)
{
    return autoRaise ? 2 : icon ? 1 : 0;
}

void convertParameters(const QDomDocument &source, QDomDocument &result, QDomElement &root)
{
    QDomElement monitor = result.createElement(QStringLiteral("Monitor"));
    root.appendChild(monitor);
    bool monitorIcon = true;
    bool monitorAutoRaise = true;
    bool dialogIcon = true;
    bool dialogAutoRaise = true;

    const QDomNodeList parameters = source.elementsByTagName(QStringLiteral("Parameter"));
    for (int i = 0; i < parameters.size(); ++i) {
        const QDomElement parameter = parameters.at(i).toElement();
        const QString name = parameter.attribute(QStringLiteral("name"));
        const QString value = parameter.attribute(QStringLiteral("value"));
        const bool on = decimal(value) != 0;
        if (name == QLatin1String("ReportFontString"))
            monitor.setAttribute(QStringLiteral("reportFont"), value);
        else if (name == QLatin1String("ReportPrinterString"))
            monitor.setAttribute(QStringLiteral("reportPrinter"), value);
        else if (name == QLatin1String("ReportPrinterType"))
            monitor.setAttribute(QStringLiteral("reportPrinterBehavior"), behaviour(value));
        else if (name == QLatin1String("ReportFontType"))
            monitor.setAttribute(QStringLiteral("reportFontBehavior"), behaviour(value));
        else if (name == QLatin1String("securityLevel"))
            monitor.setAttribute(QStringLiteral("securityLevel"), value);
        else if (name == QLatin1String("icon"))
            monitor.setAttribute(QStringLiteral("iconFilePath"), value);
        else if (name == QLatin1String("pingTimeout"))
            monitor.setAttribute(QStringLiteral("pingTimeout"), value);
        else if (name == QLatin1String("WantMonitorButtonIcon"))
            monitorIcon = on;
        else if (name == QLatin1String("WantMonitorButtonAutoRaised"))
            monitorAutoRaise = on;
        else if (name == QLatin1String("WantDialogButtonIcon"))
            dialogIcon = on;
        else if (name == QLatin1String("WantDialogButtonAutoRaised"))
            dialogAutoRaise = on;
    }
    monitor.setAttribute(QStringLiteral("monitorButtonsStyle"),
                         buttonsStyle(monitorIcon, monitorAutoRaise));
    monitor.setAttribute(QStringLiteral("dialogsButtonsStyle"),
                         buttonsStyle(dialogIcon, dialogAutoRaise));
}

void setUnlessSet(QDomElement &element, const QString &name, const QString &value)
{
    if (!element.hasAttribute(name))
        element.setAttribute(name, value);
}

void convertApplicationAttribute(QDomElement &shortcut, const QString &name, const QString &value)
{
    const auto is = [&name](const char *old) {
        return name.compare(QLatin1String(old), Qt::CaseInsensitive) == 0;
    };
    const auto set = [&shortcut](const char *attribute, const QString &text) {
        shortcut.setAttribute(QLatin1String(attribute), text);
    };
    const QString flag = flagText(decimal(value) != 0);
    const QString standard = QStringLiteral("standard");
    const QString authenticationMode = QStringLiteral("authenticationMode");

    if (is("command")) {
        set("hostCommand", value);
    } else if (is("connecType")) {
        set("type", value);
    } else if (is("exec")) {
        set("executable", value);
    } else if (is("host")) {
        set("hostName", value);
    } else if (is("icon")) {
        set("iconFilePath", value);
    } else if (is("isVisible")) {
        set("showTerminal", flag);
    } else if (is("param")) {
        set("parameters", value);
    } else if (is("port")) {
        set("terminalPort", value);
        set("isTerminalPortUsed", QStringLiteral("true"));
    } else if (is("portfwdcmd")) {
        set("forwardingCommand", value);
        set("forwardingMode", QStringLiteral("command"));
    } else if (is("portfwdhost")) {
        set("forwardingURL", value);
        set("forwardingMode", QStringLiteral("url"));
    } else if (is("portfwd")) {
        set("forwardingPort", value);
        set("forwardingMode", QStringLiteral("port"));
    } else if (is("portfwdshare")) {
        set("forwardingPasswordShared", flag);
    } else if (is("proxyType")) {
        static const char *const types[] = {"url", "none", "system"};
        const int type = decimal(value);
        set("proxyType",
            type >= 0 && type <= 2 ? QLatin1String(types[type]) : QLatin1String("monitor"));
    } else if (is("proxyUrl")) {
        set("proxyURL", value);
    } else if (is("termType")) {
        static const std::pair<int, const char *> emulations[] = {
            {0, "ESC[n~"}, {1, "Linux"}, {3, "VT400"}, {4, "VT100+"}, {5, "SCO"}};
        QString emulation = QStringLiteral("XTerm R6");
        for (const auto &[number, text] : emulations) {
            if (decimal(value) == number)
                emulation = QLatin1String(text);
        }
        set("emulationType", emulation);
    } else if (is("url")) {
        set("url", value);
    } else if (is("user")) {
        set("userName", value);
        setUnlessSet(shortcut, authenticationMode, standard);
    } else if (is("workingDir")) {
        set("workingDirectory", value);
    } else if (is("name")) {
        set("name", value);
    } else if (is("type")) {
        const int type = decimal(value);
        set("protocol", type == 0   ? QStringLiteral("TELNET")
                        : type == 3 ? QStringLiteral("SSH2")
                                    : QStringLiteral("SSH"));
    } else if (is("SSHKey")) {
        if (!value.isEmpty()) {
            set("authenticationMode", standard);
            set("keyFile", value);
        } else {
            setUnlessSet(shortcut, authenticationMode, standard);
        }
    } else if (is("KerberosAuthentication")) {
        if (decimal(value) != 0)
            set("authenticationMode", QStringLiteral("kerberos"));
        else
            setUnlessSet(shortcut, authenticationMode, standard);
    } else if (is("KerberosTicketForwarding")) {
        set("forwardKerberosTicket", flag);
    } else if (is("KerberosRealm")) {
        set("kerberosREALM", value);
    } else if (is("PKCS12ClientCertificate")) {
        if (!value.isEmpty()) {
            set("certificateFile", value);
            set("certificate", QStringLiteral("file"));
        }
    } else if (is("CryptoAPISearch")) {
        const qsizetype colon = value.indexOf(QLatin1Char(':'));
        const QString kind = colon < 0 ? value : value.left(colon);
        const QString text = colon < 0 ? QString() : value.mid(colon + 1);
        set("cryptoAPI", kind);
        if (kind.compare(QLatin1String("SUBJECT"), Qt::CaseInsensitive) == 0)
            set("cryptoAPISubject", text);
        else if (kind.compare(QLatin1String("ISSUER"), Qt::CaseInsensitive) == 0)
            set("cryptoAPIIssuer", text);
        else if (kind.compare(QLatin1String("HASH"), Qt::CaseInsensitive) == 0)
            set("cryptoAPIHash", text);
        set("certificate", QStringLiteral("system"));
    } else if (is("backspace")) {
        set("mustSendControlH", flag);
    } else if (is("mustStartShell")) {
        set("mustStartShell", flag);
    }
}

void convertConnectionString(const QDomElement &old, QDomDocument &result, QDomElement &strings)
{
    QDomElement string = result.createElement(QStringLiteral("TerminalString"));
    strings.appendChild(string);
    bool once = false;
    bool clearPassword = false;
    int action = 0;
    QString fields[3];
    const QDomNamedNodeMap attributes = old.attributes();
    for (int i = 0; i < attributes.size(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        const QString name = attribute.name();
        const QString value = attribute.value();
        const auto is = [&name](const char *key) {
            return name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
        };
        if (is("expected"))
            string.setAttribute(QStringLiteral("expectedString"), value);
        else if (is("once"))
            once = value == QLatin1String("1");
        else if (is("clearPassword"))
            clearPassword = value == QLatin1String("1");
        else if (is("action"))
            action = decimal(value);
        else if (is("field1"))
            fields[0] = value;
        else if (is("field2"))
            fields[1] = value;
        else if (is("field3"))
            fields[2] = value;
    }
    if (action < 0 || action > 12)
        return;
    const auto set = [&string](const char *name, const QString &value) {
        string.setAttribute(QLatin1String(name), value);
    };
    set("action", TerminalString::actionName(action));
    switch (action) {
    case TerminalString::InputBox:
        set("message", fields[0]);
        set("title", fields[1]);
        set("defaultValue", fields[2]);
        break;
    case TerminalString::MessageBox:
    case TerminalString::AskPassword:
        set("message", fields[0]);
        set("title", fields[1]);
        break;
    case TerminalString::ExecuteCommand:
        set("command", fields[0]);
        set("timeout", fields[1]);
        break;
    case TerminalString::StringToReturn:
        set("stringToReturn", fields[0]);
        break;
    case TerminalString::EndTerminal:
        set("message", fields[0]);
        set("title", fields[1]);
        set("restart", flagText(once));
        set("sendResult", flagText(clearPassword));
        return;
    default:
        break;
    }
    set("once", flagText(once));
    if (action == TerminalString::ExecuteCommand)
        set("sendResult", flagText(clearPassword));
}

void convertApplications(const QDomDocument &source, QDomDocument &result, QDomElement &root)
{
    const QDomNodeList applications = source.elementsByTagName(QStringLiteral("Application"));
    if (applications.isEmpty())
        return;
    QDomElement shortcuts = result.createElement(QStringLiteral("Shortcuts"));
    root.appendChild(shortcuts);
    for (int i = 0; i < applications.size(); ++i) {
        const QDomElement application = applications.at(i).toElement();
        QDomElement shortcut = result.createElement(QStringLiteral("Shortcut"));
        shortcuts.appendChild(shortcut);
        shortcut.setAttribute(QStringLiteral("forwardingMode"), QStringLiteral("disabled"));

        // The DOM keeps no order of attributes; taking them by name makes
        // the outcome of conflicting old keys the same on every run.
        QList<std::pair<QString, QString>> attributes;
        const QDomNamedNodeMap map = application.attributes();
        for (int j = 0; j < map.size(); ++j) {
            const QDomAttr attribute = map.item(j).toAttr();
            attributes.append({attribute.name().trimmed(), attribute.value().trimmed()});
        }
        std::sort(attributes.begin(), attributes.end(), [](const auto &a, const auto &b) {
            const int order = a.first.compare(b.first, Qt::CaseInsensitive);
            return order != 0 ? order < 0 : a.first < b.first;
        });
        for (const auto &[name, value] : std::as_const(attributes))
            convertApplicationAttribute(shortcut, name, value);

        const QDomNodeList connectionStrings =
            application.elementsByTagName(QStringLiteral("ConnectionString"));
        if (connectionStrings.isEmpty())
            continue;
        QDomElement strings = result.createElement(QStringLiteral("TerminalStrings"));
        shortcut.appendChild(strings);
        for (int j = 0; j < connectionStrings.size(); ++j)
            convertConnectionString(connectionStrings.at(j).toElement(), result, strings);
    }
}

bool nonZero(const QString &value)
{
    return decimal(value) != 0;
}

bool applyAuthenticationKey(AuthenticatedShortcut &shortcut, const QString &key,
                            const QString &value)
{
    const auto is = [&key](const char *name) {
        return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("passNeeded")) {
        shortcut.setPasswordRequired(nonZero(value));
    } else if (is("user")) {
        shortcut.setUserName(value);
    } else if (is("SSHKey")) {
        if (!value.isEmpty()) {
            shortcut.setAuthenticationMode(AuthenticatedShortcut::Standard);
            shortcut.setKeyFile(value);
        }
    } else if (is("KerberosAuthentication")) {
        if (nonZero(value))
            shortcut.setAuthenticationMode(AuthenticatedShortcut::Kerberos);
    } else if (is("KerberosTicketForwarding")) {
        shortcut.setForwardKerberosTicket(nonZero(value));
    } else if (is("KerberosRealm")) {
        shortcut.setKerberosREALM(value);
    } else {
        return false;
    }
    return true;
}

// A port from 1 to 65535, else 0.
int portValue(const QString &value)
{
    bool ok = false;
    const int port = value.toInt(&ok, 10);
    return ok && port >= 1 && port <= 65535 ? port : 0;
}

void applyDirectKey(DirectShortcut &shortcut, const QString &key, const QString &value)
{
    const auto is = [&key](const char *name) {
        return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("host")) {
        shortcut.setHostName(value);
    } else if (is("command")) {
        shortcut.setHostCommand(value);
    } else if (is("isVisible")) {
        shortcut.setShowTerminal(nonZero(value));
    } else if (is("port")) {
        if (const int port = portValue(value)) {
            shortcut.setTerminalPort(port);
            shortcut.setTerminalPortUsed(true);
        }
    } else if (is("portfwdcmd")) {
        shortcut.setForwardingMode(DirectShortcut::Command);
        shortcut.setForwardingCommand(value);
    } else if (is("portfwdhost")) {
        shortcut.setForwardingMode(DirectShortcut::Url);
        shortcut.setForwardingURL(QUrl(value, QUrl::TolerantMode));
    } else if (is("portfwd")) {
        if (const int port = portValue(value)) {
            shortcut.setForwardingPort(port);
            shortcut.setForwardingMode(DirectShortcut::Port);
        }
    } else if (is("portfwdshare")) {
        shortcut.setForwardingPasswordShared(nonZero(value));
    } else if (is("type")) {
        shortcut.setProtocol(terminalProtocolFromName(value));
    } else if (is("termType")) {
        const int emulation = decimal(value);
        shortcut.setEmulationType(emulation >= 0 && emulation <= 5 ? emulation : 2);
    } else if (is("backspace")) {
        shortcut.setMustSendControlH(nonZero(value));
    } else if (is("mustStartShell")) {
        shortcut.setMustStartShell(nonZero(value));
    }
}

void applyHttpKey(HTTPShortcut &shortcut, const QString &key, const QString &value)
{
    const auto is = [&key](const char *name) {
        return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("url")) {
        shortcut.setUrl(QUrl(value));
        httpShortcutRegistryEntry(shortcut.id()) = shortcut;
    } else if (is("PKCS12ClientCertificate")) {
        if (!value.isEmpty()) {
            shortcut.setCertificate(HTTPShortcut::File);
            shortcut.setCertificateFile(value);
        }
    } else if (is("CryptoAPISearch")) {
        const qsizetype colon = value.indexOf(QLatin1Char(':'));
        const int kind = cryptoAPISearchType((colon < 0 ? value : value.left(colon)).trimmed());
        const QString text = colon < 0 ? QString() : value.mid(colon + 1).trimmed();
        shortcut.setCertificate(HTTPShortcut::System);
        shortcut.setCryptoAPI(kind);
        if (kind == HTTPShortcut::SUBJECT)
            shortcut.setCryptoAPISubject(text);
        else if (kind == HTTPShortcut::ISSUER)
            shortcut.setCryptoAPIIssuer(text);
        else if (kind == HTTPShortcut::HASH)
            shortcut.setCryptoAPIHash(text);
    }
}

void applyLocalKey(LocalShortcut &shortcut, const QString &key, const QString &value)
{
    const auto is = [&key](const char *name) {
        return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("icon"))
        shortcut.setIconFilePath(value);
    else if (is("exec"))
        shortcut.setExecutable(value);
    else if (is("param"))
        shortcut.setParameters(value);
    else if (is("workingDir"))
        shortcut.setWorkingDirectory(value);
}

// One terminal string of the oldest store; the current group is its own.
TerminalString oldTerminalString(const QSettings &store)
{
    QString expected;
    bool once = false;
    bool clearPassword = false;
    int action = 0;
    QString fields[3];
    const QStringList keys = store.childKeys();
    for (const QString &key : keys) {
        const QString value = store.value(key).toString();
        const auto is = [&key](const char *name) {
            return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        if (is("expected"))
            expected = value;
        else if (is("once"))
            once = nonZero(value);
        else if (is("clearPassword"))
            clearPassword = nonZero(value);
        else if (is("action"))
            action = decimal(value);
        else if (is("field1"))
            fields[0] = value;
        else if (is("field2"))
            fields[1] = value;
        else if (is("field3"))
            fields[2] = value;
    }
    TerminalString s;
    s.expectedString = expected;
    if (action < 0 || action > 12)
        return s;
    s.action = action;
    switch (action) {
    case TerminalString::InputBox:
        s.message = fields[0];
        s.title = fields[1];
        s.defaultValue = fields[2];
        break;
    case TerminalString::MessageBox:
    case TerminalString::AskPassword:
        s.message = fields[0];
        s.title = fields[1];
        break;
    case TerminalString::ExecuteCommand:
        s.command = fields[0];
        s.timeout = decimal(fields[1]);
        s.sendResult = clearPassword;
        break;
    case TerminalString::StringToReturn:
        s.stringToReturn = fields[0];
        break;
    case TerminalString::EndTerminal:
        s.message = fields[0];
        s.title = fields[1];
        s.restart = once;
        s.sendResult = clearPassword;
        return s;
    default:
        break;
    }
    s.once = once;
    return s;
}

void convertOldShortcut(QSettings &store, const QString &group)
{
    store.beginGroup(group);
    const QString type = store.value(QStringLiteral("connecType")).toString().trimmed();
    std::unique_ptr<Shortcut> shortcut;
    if (type.compare(QLatin1String("direct"), Qt::CaseInsensitive) == 0)
        shortcut = std::make_unique<DirectShortcut>();
    else if (type.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        shortcut = std::make_unique<HTTPShortcut>();
    else if (type.compare(QLatin1String("local"), Qt::CaseInsensitive) == 0)
        shortcut = std::make_unique<LocalShortcut>();
    if (!shortcut) {
        store.endGroup();
        return;
    }
    shortcut->setName(group);
    shortcut->setInSettings(true);

    auto *direct = dynamic_cast<DirectShortcut *>(shortcut.get());
    auto *http = dynamic_cast<HTTPShortcut *>(shortcut.get());
    auto *local = dynamic_cast<LocalShortcut *>(shortcut.get());
    const QStringList keys = store.childKeys();
    for (qsizetype i = keys.size() - 1; i >= 0; --i) {
        const QString &key = keys.at(i);
        const QString value = store.value(key).toString();
        if (local) {
            applyLocalKey(*local, key, value);
            continue;
        }
        auto *authenticated = static_cast<AuthenticatedShortcut *>(shortcut.get());
        if (applyAuthenticationKey(*authenticated, key, value))
            continue;
        if (direct)
            applyDirectKey(*direct, key, value);
        else if (http)
            applyHttpKey(*http, key, value);
    }

    if (direct) {
        TerminalStringList strings;
        store.beginGroup(QStringLiteral("ConnectionStrings"));
        const QStringList entries = store.childGroups();
        for (const QString &entry : entries) {
            store.beginGroup(entry);
            strings.append(oldTerminalString(store));
            store.endGroup();
        }
        store.endGroup();
        if (!strings.isEmpty())
            direct->setTerminalStrings(strings);
    }
    store.endGroup();
    shortcut->save();
}

} // namespace

ConfigurationConverter::~ConfigurationConverter() = default;

ConfigurationConverter *ConfigurationConverter::create(int from, int to)
{
    const QString key = QStringLiteral("%1:%2").arg(from).arg(to);
    if (!converterCache)
        converterCache = new ConverterCache;
    if (ConfigurationConverter *converter = converterCache->value(key))
        return converter;
    ConfigurationConverter *converter = nullptr;
    if (key == QLatin1String("0:2"))
        converter = new ConfigurationConverterFromQt3ToV2;
    else if (key == QLatin1String("1:2"))
        converter = new ConfigurationConverterFromV1ToV2;
    if (converter)
        converterCache->insert(key, converter);
    return converter;
}

void ConfigurationConverter::clearCache()
{
    if (!converterCache)
        return;
    qDeleteAll(*converterCache);
    delete converterCache;
    converterCache = nullptr;
}

void ConfigurationConverterFromQt3ToV1::convertDocument()
{
    result.clear();
    QDomElement root = result.createElement(QStringLiteral("kmv"));
    root.setAttribute(QStringLiteral("product"), DataNames::productName);
    root.setAttribute(QStringLiteral("version"), versionString());
    root.setAttribute(QStringLiteral("configVersion"), 2);
    result.appendChild(root);
    convertParameters(source, result, root);
    convertApplications(source, result, root);
}

void ConfigurationConverterFromQt3ToV1::convertSettings()
{
    QSettings oldest(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kelmar"),
                     QStringLiteral("MOX"));
    SettingsManager &settings = SettingsManager::instance();

    settings.setSettingsDisabled(
        oldest.value(QStringLiteral("Monitor/ignoreSettings"), false).toBool());
    const auto takeFont = [&](const char *oldKey, const char *overrideKey, const char *key) {
        const QString text = oldest.value(QLatin1String(oldKey)).toString();
        QFont font;
        if (text.isEmpty() || !font.fromString(text))
            return;
        settings.setMonitorValue(QLatin1String(overrideKey), true);
        settings.setMonitorValue(QLatin1String(key), font.toString());
    };
    takeFont("Fonts/MainFont", "Fonts/overrideDefaultFont", "Fonts/default");
    takeFont("Fonts/monospace", "Fonts/overrideMonospaceFont", "Fonts/monospace");

    oldest.beginGroup(QStringLiteral("Shortcuts"));
    const QStringList groups = oldest.childGroups();
    for (qsizetype i = groups.size() - 1; i >= 0; --i)
        convertOldShortcut(oldest, groups.at(i));
    oldest.endGroup();
}

void ConfigurationConverterFromV1ToV2::convertDocument()
{
    rloginReplaced = false;
    result = source;
}

void ConfigurationConverterFromV1ToV2::convertSettings()
{
    SettingsManager &settings = SettingsManager::instance();
    const QStringList names = settings.shortcutNames();
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        const QString &name = names.at(i);
        bool isNumber = false;
        const int type = static_cast<ShortcutSerializer &>(settings)
                             .value(name, QStringLiteral("type"), 0)
                             .toInt(&isNumber);
        if (!isNumber || type != 0)
            continue;
        bool found = false;
        const QString protocol =
            static_cast<ShortcutSerializer &>(settings)
                .value(name, QStringLiteral("protocol"), QStringLiteral("SSH2"), &found)
                .toString();
        if (found && protocol.contains(QLatin1String("RLOGIN"), Qt::CaseInsensitive)) {
            static_cast<ShortcutSerializer &>(settings).setValue(name, QStringLiteral("protocol"),
                                                                 QStringLiteral("SSH2"));
            rloginReplaced = true;
        }
    }
    if (!rloginReplaced)
        return;
    ConnectionHost::instance()->queueMessageBox(
        DataNames::productName +
            QCoreApplication::translate("ConfigurationConverter", " - Shortcut conversion"),
        QCoreApplication::translate("ConfigurationConverter",
                                    "Sorry, but for strong security concern, RLOGIN protocol is "
                                    "no more supported. SSH2 protocol will be used instead."),
        ConfigurationHost::instance()->converterWarningParent(), QMessageBox::Warning,
        QMessageBox::Ok, QMessageBox::Ok, nullptr);
}

void ConfigurationConverterFromQt3ToV2::convertDocument()
{
    m_ToV1.source = source;
    m_ToV1.convertDocument();
    m_ToV2.source = m_ToV1.result;
    m_ToV2.convertDocument();
    result = m_ToV2.result;
}

void ConfigurationConverterFromQt3ToV2::convertSettings()
{
    m_ToV1.convertSettings();
    m_ToV2.convertSettings();
}
