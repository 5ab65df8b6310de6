#include "exe-monitor/aboutbox.h"

#include "common/clientidentity.h"
#include "config/configurationmanager.h"
#include "connection/authorizedhostsmanager.h"
#include "connection/plvmanager.h"
#include "exe-monitor/monitor.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel *textLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The window manager's frame around a box: known once a window is framed,
// otherwise (and while the window system reports nonsense) the allowance
// that QDialog itself places a box with, which is larger than real frames.
QMargins frameAllowance(const QWidget *box)
{
    const auto margins = [](const QWidget *window) {
        const QRect frame = window->frameGeometry();
        const QRect inner = window->geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    };
    const auto plausible = [](const QMargins &m) {
        return m.left() >= 0 && m.right() >= 0 && m.top() >= 0 && m.bottom() >= 0 &&
               m.left() + m.right() > 0 && m.top() + m.bottom() > 0 && m.left() < 40 &&
               m.right() < 40 && m.top() < 80 && m.bottom() < 40;
    };
    QList<const QWidget *> windows{box};
    for (const QWidget *window : QApplication::topLevelWidgets())
        windows.append(window);
    for (const QWidget *window : windows) {
        if (window->isVisible() && plausible(margins(window)))
            return margins(window);
    }
    return QMargins(10, 40, 10, 10);
}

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

} // namespace

AboutBox::AboutBox(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_TextArea(new QScrollArea(this))
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About %1").arg(productName()));
    auto *content = new QWidget(m_TextArea);
    m_Text = textLabel(content);
    m_Text->setText(productName() + QLatin1Char('\n') + tr("Version %1").arg(versionString()) +
                    QLatin1Char('\n') + Monitor::instance().systemInformation());
    m_ViewerVersion = textLabel(content);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(m_Text);
    contentLayout->addWidget(m_ViewerVersion);
    contentLayout->addStretch();
    // Whatever the texts, the box fits its screen: they wrap, and what
    // still does not fit scrolls while the button stays in view.
    m_TextArea->setFrameShape(QFrame::NoFrame);
    m_TextArea->setWidgetResizable(true);
    m_TextArea->setWidget(content);
    m_TextArea->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *support = buttons->addButton(tr("&Copy to clipboard"), QDialogButtonBox::ActionRole);
    support->setObjectName(QStringLiteral("m_SupportPushButton"));
    support->setToolTip(tr("Copy support information to clipboard"));
    support->setStatusTip(tr("Copy support information to clipboard"));
    connect(support, &QPushButton::clicked, this, &AboutBox::on_m_SupportPushButton_clicked);
    // The viewer's version is shown as text: whatever it holds is no markup.
    m_ViewerVersion->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_TextArea, 1);
    layout->addWidget(buttons);

    PLVManager *viewer = PLVManager::instance();
    connect(viewer, &PLVManager::versionChanged, this, &AboutBox::viewerVersionChanged);
    viewer->queryVersion();
}

QString AboutBox::text() const
{
    return m_Text->text() + QLatin1Char('\n') + m_ViewerVersion->text();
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
    text += m_Text->text() + QLatin1String("\n\n");
    text += m_ViewerVersion->text() + QLatin1String("\n\n");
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

void AboutBox::setVisible(bool visible)
{
    // Sized before QDialog places it, so that it is placed inside the screen.
    if (visible)
        fitToScreen();
    QDialog::setVisible(visible);
}

void AboutBox::viewerVersionChanged(const QString &version)
{
    m_ViewerVersion->setText(tr("Report viewer: %1").arg(version.trimmed()));
    if (isVisible())
        fitToScreen();
}

void AboutBox::fitToScreen()
{
    QScreen *target = nullptr;
    if (isVisible())
        target = screen();
    else if (parentWidget())
        target = parentWidget()->window()->screen();
    else
        target = QGuiApplication::screenAt(QCursor::pos());
    if (!target)
        target = QGuiApplication::primaryScreen();
    if (!target)
        return;

    ensurePolished();
    const QRect area = target->availableGeometry();
    const QMargins frame = frameAllowance(this);
    const QSize room = area.size().shrunkBy(frame).expandedTo(QSize(1, 1));
    setMaximumSize(room);

    // Lines of up to 80 characters read well; a shorter text keeps its
    // width. The height follows the text wrapped at that width.
    const auto *buttons = findChild<QDialogButtonBox *>();
    const QMargins margins = layout()->contentsMargins();
    const int chromeWidth = margins.left() + margins.right();
    const int chromeHeight = margins.top() + margins.bottom() + layout()->spacing() +
                             (buttons ? buttons->sizeHint().height() : 0);
    int natural = 0;
    for (const QLabel *label : {m_Text, m_ViewerVersion})
        natural =
            qMax(natural, label->fontMetrics().size(Qt::TextExpandTabs, label->text()).width());
    int textWidth = qMin(natural, fontMetrics().averageCharWidth() * 80);
    textWidth = qMin(textWidth, room.width() - chromeWidth);
    int textHeight = m_TextArea->widget()->heightForWidth(textWidth);
    if (textHeight < 0)
        textHeight = m_TextArea->widget()->sizeHint().height();
    // What is taller than the screen scrolls: room for the scroll bar.
    if (chromeHeight + textHeight > room.height())
        textWidth += m_TextArea->verticalScrollBar()->sizeHint().width();
    const int buttonsWidth = buttons ? buttons->sizeHint().width() : 0;
    const int width = qMin(chromeWidth + qMax(textWidth, buttonsWidth), room.width());
    const int height = qMin(chromeHeight + textHeight, room.height());
    if (!isVisible()) {
        resize(width, height);
        return;
    }
    // Already shown: the grown box stays inside the screen, frame and all,
    // in one request to the window system. The place is given for the box
    // itself, so that an allowance larger than the real frame errs inside.
    QRect outer = QRect(geometry().topLeft(), QSize(width, height)).marginsAdded(frame);
    outer.moveRight(qMin(outer.right(), area.right()));
    outer.moveBottom(qMin(outer.bottom(), area.bottom()));
    outer.moveLeft(qMax(outer.left(), area.left()));
    outer.moveTop(qMax(outer.top(), area.top()));
    const QRect inner = outer.marginsRemoved(frame);
    if (inner != geometry())
        setGeometry(inner);
}
