#include "exe-monitor/aboutbox.h"

#include "common/clientidentity.h"
#include "common/datafolders.h"
#include "config/configurationmanager.h"
#include "connection/authorizedhostsmanager.h"
#include "connection/plvmanager.h"
#include "exe-monitor/monitor.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>

namespace {

const QString passwordMask = QStringLiteral("********");

// A section's start or end line: 90 characters.
QString marker(const QString &title)
{
    QString line = QLatin1String("## ") + title + QLatin1Char(' ');
    if (line.size() < 90)
        line += QString(90 - line.size(), QLatin1Char('#'));
    return line;
}

// The password of every URL of the configuration text (a proxy URL with
// its login, say) masked.
QString maskedConfiguration(QString text)
{
    static const QRegularExpression login(QStringLiteral("(\\w+://[^/\\s\"':@]*:)([^@\\s\"/]*)@"));
    text.replace(login, QLatin1String("\\1") + passwordMask + QLatin1Char('@'));
    return text;
}

// Built at the first box of the process and kept: later boxes show the
// usage in the language of that moment.
struct SharedTexts
{
    QString versionHtml;
    QString usageHtml;
    QPixmap logo;
};

const SharedTexts &sharedTexts()
{
    static const SharedTexts texts{
        AboutBox::versionHtml(AboutBox::clientVersionText()),
        QCoreApplication::translate(
            "AboutBox",
            "<code>Usage: MOX [options]<br><br>-p, --port {port number}<br>Specifies the "
            "port.<br><br>-S, --Start {shortcut name}<br>Starts Ostrand Desktop Client and the "
            "specified shortcut.<br><br>-U, --User {user name}<br>Specify the user name used in "
            "a shorcut.<br>Works with --Start option only.<br><br>-n, --new<br>Starts a new "
            "instance of Ostrand Desktop Client.<br>Without this option only one instance can "
            "be started at once.<br><br>-M, --Minimized<br>Starts Ostrand Desktop Client "
            "minimized.<br><br>Please refer to the documentation for more details.<br></code>"),
        // The image reader finds the file by its suffix.
        QPixmap(QStringLiteral(":/MOX/ostrand_logo")),
    };
    return texts;
}

} // namespace

AboutBox::AboutBox(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    setWindowTitle(DataNames::productName + tr(" - About"));

    PLVManager *viewer = PLVManager::instance();
    connect(viewer, &PLVManager::versionChanged, this, &AboutBox::setPLVVersion);
    viewer->queryVersion();

    const SharedTexts &texts = sharedTexts();
    m_Logo->setPixmap(texts.logo);
    m_MOXVersion->setHtml(texts.versionHtml);
    textBrowser->setHtml(texts.usageHtml);

    const int style = Monitor::instance().dialogsButtonsStyle();
    if (style != 2) {
        for (QPushButton *button : {m_SupportPushButton, m_OKPushButton}) {
            button->setFlat(false);
            if (style == 1)
                button->setIconSize(QSize(20, 20));
            else
                button->setIcon(QIcon());
        }
    }
}

QString AboutBox::clientVersionText()
{
    return DataNames::productName + QLatin1Char('\n') + QLatin1String("Version ") +
           DataNames::version + QLatin1String(" build-") + DataNames::buildNumber +
           QLatin1Char('\n') + QLatin1String("Target ") + compilerTarget() + QLatin1Char('\n') +
           QLatin1String("Qt Version ") + QLatin1String(QT_VERSION_STR) + QLatin1Char('\n') +
           QLatin1Char('\n');
}

QString AboutBox::versionHtml(const QString &text)
{
    // Escaped first: a viewer that prints markup is shown as it printed it.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1String("\n"), QLatin1String("<br>"));
    html.replace(QLatin1String("<br> "), QLatin1String("<br>&nbsp;"));
    while (html.contains(QLatin1String("&nbsp; ")))
        html.replace(QLatin1String("&nbsp; "), QLatin1String("&nbsp;&nbsp;"));
    return QLatin1String("<code>") + html + QLatin1String("</code>");
}

void AboutBox::setPLVVersion(const QString &version)
{
    m_PLVVersion->setHtml(versionHtml(version));
}

void AboutBox::on_m_OKPushButton_clicked()
{
    accept();
}

QStringList AboutBox::maskedArguments(const QStringList &arguments)
{
    QStringList result;
    bool maskNext = false;
    for (const QString &argument : arguments) {
        if (maskNext) {
            result.append(passwordMask);
            maskNext = false;
            continue;
        }
        if (argument == QLatin1String("--Password")) {
            result.append(argument);
            maskNext = true;
        } else if (argument.startsWith(QLatin1String("--Password="))) {
            result.append(QLatin1String("--Password=") + passwordMask);
        } else if (argument.startsWith(QLatin1Char('-')) &&
                   !argument.startsWith(QLatin1String("--")) &&
                   argument.contains(QLatin1Char('P'))) {
            // Short options together: what follows the P is its value, or
            // the next argument when nothing does.
            const qsizetype at = argument.indexOf(QLatin1Char('P'));
            result.append(argument.left(at + 1) +
                          (at + 1 < argument.size() ? passwordMask : QString()));
            maskNext = at + 1 == argument.size();
        } else {
            result.append(argument);
        }
    }
    return result;
}

QString AboutBox::supportText() const
{
    const Monitor &monitor = Monitor::instance();
    QString text =
        QLatin1String("\n") + marker(QStringLiteral("VERSION START")) + QLatin1String("\n\n");
    text += m_MOXVersion->toPlainText() + QLatin1String("\n\n");
    text += m_PLVVersion->toPlainText() + QLatin1String("\n\n");
    text += QStringLiteral("Protocol version:%1\n").arg(102);
    text += QStringLiteral("Interface version:%1\n").arg(110);
    text += QStringLiteral("Config version:%1\n").arg(2);
    text += QLatin1String("\n\n") + marker(QStringLiteral("VERSION END")) + QLatin1String("\n\n");
    text += marker(QStringLiteral("COMMAND LINE START")) + QLatin1Char('\n');
    text += QLatin1String("Application file path = \"") + QCoreApplication::applicationFilePath() +
            QLatin1String("\"\n");
    text += QLatin1String("Arguments = \"") +
            maskedArguments(QCoreApplication::arguments()).join(QLatin1Char(' ')) +
            QLatin1String("\"\n");
    text += marker(QStringLiteral("COMMAND LINE END")) + QLatin1String("\n\n");
    text += marker(QStringLiteral("OS INFORMATION START")) + QLatin1Char('\n');
    text += monitor.systemInformation();
    text += marker(QStringLiteral("OS INFORMATION END")) + QLatin1String("\n\n");
    if (monitor.isAdmin() && monitor.isDebug()) {
        const QString configuration = ConfigurationManager::instance().toText();
        if (!configuration.isEmpty()) {
            text += marker(QStringLiteral("CONFIG.XML START")) + QLatin1Char('\n');
            text += maskedConfiguration(configuration);
            text += marker(QStringLiteral("CONFIG.XML END")) + QLatin1String("\n\n");
        }
        const QString hosts =
            AuthorizedHostsManager::instance()->hostsElement().ownerDocument().toString(2);
        if (!hosts.isEmpty()) {
            text += marker(QStringLiteral("HOSTS.XML START")) + QLatin1Char('\n');
            text += hosts;
            text += marker(QStringLiteral("HOSTS.XML END")) + QLatin1String("\n\n");
        }
    }
    return text;
}

void AboutBox::on_m_SupportPushButton_clicked()
{
    QGuiApplication::clipboard()->setText(supportText(), QClipboard::Clipboard);
}
