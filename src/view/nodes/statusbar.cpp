#include "view/nodes/statusbar.h"

#include "common/textutils.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "view/compat/nwindowprivatecompat.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nmessage.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/colornames.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wmessagebox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor transparent(0, 0, 0, 0);

// Measures the letter M for every status label.
QLabel *measuringLabel()
{
    static QLabel *label = [] {
        auto *l = new QLabel(QStringLiteral("M"));
        l->setObjectName(QStringLiteral("_static_Qlabel_for_minimumSizeHint"));
        return l;
    }();
    return label;
}

bool sameFont(const QFont &a, const QFont &b)
{
    return a == b && a.resolveMask() == b.resolveMask();
}

bool showsTip(const QString &position)
{
    return position == QLatin1String("statustip") || position == QLatin1String("both");
}

// The arrangements of the areas by statusBarType: stacked lines or panels,
// areas in order (c comment, m message, e error); a missing message area
// shares the error area, a missing error area the message area.
struct Arrangement
{
    const char *type;
    bool stacked;
    const char *areas;
    bool commentInError;
};

const Arrangement arrangements[] = {
    {"lines1", true, "ce", false},    {"lines2", true, "ec", false},
    {"lines3", true, "emc", false},   {"lines4", true, "em", false},
    {"lines5", true, "me", false},    {"lines6", false, "e", false},
    {"lines7", true, "cme", false},   {"panels1", false, "e", true},
    {"panels3", false, "ec", false},  {"panels4", false, "me", false},
    {"panels5", false, "em", false},  {"panels6", false, "cem", false},
    {"panels7", false, "cme", false},
};
const Arrangement defaultArrangement = {"", false, "cm", false};

} // namespace

// --- StatusLabel ---

StatusLabel::StatusLabel(QWidget *parent, const QString &name, const QColor &foreground,
                         const QColor &background)
    : QLabel(parent)
{
    setText(QString());
    setObjectName(name);
    setColors(this, foreground, background.isValid() ? background : transparent, QPalette::All);
    installEventFilter(this);
}

QString StatusLabel::paletteForegroundColor() const
{
    return palette().color(foregroundRole()).name();
}

QString StatusLabel::paletteBackgroundColor() const
{
    return palette().color(backgroundRole()).name();
}

QString StatusLabel::text() const
{
    return m_noText ? QString() : QLabel::text();
}

void StatusLabel::setText(const QString &text)
{
    if (text.isEmpty()) {
        m_noText = true;
        QLabel::setText(QStringLiteral(" "));
        return;
    }
    m_noText = false;
    QLabel::setText(text);
    setMinimumWidth(fontMetrics().boundingRect(text).width());
}

QSize StatusLabel::minimumSizeHint() const
{
    QLabel *measure = measuringLabel();
    measure->setFont(font());
    return measure->minimumSizeHint();
}

bool StatusLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        return Node::handleWidgetDebugClick(qobject_cast<QWidget *>(watched),
                                            static_cast<QMouseEvent *>(event));
    return false;
}

// --- StatusBar ---

StatusBar::StatusBar(View *view, const NodePointer &window, WMainWindow *mainWindow, bool sizeGrip,
                     bool shown)
    : m_view(view)
    , m_window(window)
{
    build(sizeGrip, mainWindow);
    if (!shown && m_bar) {
        m_bar->hide();
        if (auto *main = qobject_cast<WMainWindow *>(m_bar->parentWidget()))
            main->setHasStatusBar(false);
    }
}

StatusBar::~StatusBar() = default;

WMessageBox *StatusBar::openTipBox() const
{
    return m_openTipBox.data();
}

void StatusBar::dispose(StatusBar *bar)
{
    if (!bar)
        return;
    WMessageBox *box = bar->m_openTipBox.data();
    if (!box) {
        delete bar;
        return;
    }
    // The box's loop still runs in a slot of this object: end it, and the
    // slot deletes the object when the loop returns.
    bar->m_window = nullptr;
    bar->m_deleteLaterPending = true;
    box->hide();
    box->setParent(nullptr);
    box->done(-1);
}

QString StatusBar::windowStyle(int attribute) const
{
    QString value;
    if (m_window)
        m_window->styleAttribute(value, attribute, nullptr);
    return value;
}

void StatusBar::windowColors(QColor &foreground, QColor &background) const
{
    int state = -1;
    QString value;
    if (m_window)
        m_window->styleAttribute(value, StyleAttribute::textColor, &state);
    foreground = colorFromName(value);
    background = QColor();
    const StyleRegistry *registry = m_view ? m_view->styleRegistry() : nullptr;
    if (registry && registry->isAttributeUsed(StyleAttribute::backgroundColor)) {
        const QString name = registry->lookupUniversal(StyleAttribute::backgroundColor, state);
        const QColor color = colorFromName(name);
        if (!name.isEmpty() && color.isValid())
            background = color;
    }
}

void StatusBar::build(bool sizeGrip, WMainWindow *mainWindow)
{
    if (!mainWindow && m_window)
        mainWindow = qobject_cast<WMainWindow *>(m_window->widget());
    if (!mainWindow)
        return;
    const QString prefix = mainWindow->objectName() + QLatin1Char('_');
    int state = -1;
    QString type;
    if (m_window)
        m_window->styleAttribute(type, StyleAttribute::statusBarType, &state);
    QColor foreground;
    QColor background;
    windowColors(foreground, background);

    mainWindow->setHasStatusBar(true);
    QStatusBar *bar = mainWindow->statusBar();
    m_bar = bar;
    bar->setSizeGripEnabled(sizeGrip);

    const Arrangement *arrangement = &defaultArrangement;
    for (const Arrangement &entry : arrangements) {
        if (type == QLatin1String(entry.type))
            arrangement = &entry;
    }
    QWidget *stack = nullptr;
    if (arrangement->stacked) {
        stack = new QWidget(bar);
        setBackgroundColor(stack, transparent);
        stack->setLayout(new QVBoxLayout);
        stack->setObjectName(prefix + QLatin1String("VBOX"));
    }
    const bool single = qstrcmp(arrangement->type, "lines6") == 0;
    for (const char *area = arrangement->areas; *area; ++area) {
        QWidget *parent = stack ? stack : single ? bar : nullptr;
        QWidget *widget = nullptr;
        if (*area == 'c')
            widget = createCommentArea(parent, prefix, foreground, background);
        else if (*area == 'm')
            widget = createMessageArea(parent, prefix, foreground, background);
        else
            widget = createErrorArea(parent, prefix, foreground, background);
        if (!stack)
            bar->addWidget(widget, 10);
    }
    if (stack)
        bar->addWidget(stack, 10);
    if (!m_messageLabel) {
        m_messageLabel = m_errorLabel;
        m_messageButton = m_errorButton;
    }
    if (!m_errorLabel) {
        m_errorLabel = m_messageLabel;
        m_errorButton = m_messageButton;
    }
    if (arrangement->commentInError) {
        m_commentLabel = m_errorLabel;
        m_commentButton = m_errorButton;
    }
    if (arrangement == &defaultArrangement && isFalseString(type))
        bar->hide();

    QList<QToolButton *> buttons{m_errorButton.data()};
    if (m_messageButton != m_errorButton)
        buttons.append(m_messageButton.data());
    if (m_commentButton && m_commentButton != m_errorButton && m_commentButton != m_messageButton)
        buttons.append(m_commentButton.data());
    for (QToolButton *button : buttons) {
        button->setAutoRaise(true);
        if (QStyle *style = styleByName(QStringLiteral("windows")))
            button->setStyle(style);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
        button->hide();
    }

    m_insertLabel =
        new StatusLabel(bar, prefix + QLatin1String("STATUSBAR_INSERT"), foreground, background);
    m_insertLabel->setText(tr("OVR"));
    bar->addWidget(m_insertLabel, 0);
    bar->setObjectName(prefix + QLatin1String("STATUSBAR"));
}

QWidget *StatusBar::createArea(QWidget *parent, const QString &prefix, const QColor &foreground,
                               const QColor &background, const Area &area)
{
    auto *widget = new QWidget(parent);
    setBackgroundColor(widget, transparent);
    // The status bar lays out its own widgets; other parents stack areas.
    if (parent && !qobject_cast<QStatusBar *>(parent) && parent->layout()) {
        parent->layout()->addWidget(widget);
        parent->layout()->setSpacing(0);
        parent->layout()->setContentsMargins(1, 1, 1, 1);
    }
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label =
        new StatusLabel(widget, prefix + QLatin1String(area.labelName), foreground, background);
    layout->addWidget(label);
    auto *button = new QToolButton(widget);
    button->setFocusPolicy(Qt::NoFocus);
    button->setArrowType(Qt::DownArrow);
    button->setMaximumHeight(10);
    button->setObjectName(prefix + QLatin1String(area.buttonName));
    button->hide();
    layout->addWidget(button);
    *area.label = label;
    *area.button = button;
    return widget;
}

QWidget *StatusBar::createCommentArea(QWidget *parent, const QString &prefix,
                                      const QColor &foreground, const QColor &background)
{
    return createArea(
        parent, prefix, foreground, background,
        {&m_commentLabel, &m_commentButton, "STATUSBAR_COMMENT", "STATUSBAR_COMMENT_BUTTON"});
}

QWidget *StatusBar::createMessageArea(QWidget *parent, const QString &prefix,
                                      const QColor &foreground, const QColor &background)
{
    return createArea(
        parent, prefix, foreground, background,
        {&m_messageLabel, &m_messageButton, "STATUSBAR_INFO", "STATUSBAR_INFO_BUTTON"});
}

QWidget *StatusBar::createErrorArea(QWidget *parent, const QString &prefix,
                                    const QColor &foreground, const QColor &background)
{
    return createArea(parent, prefix, foreground, background,
                      {&m_errorLabel, &m_errorButton, "STATUSBAR_ERROR", "STATUSBAR_ERROR_BUTTON"});
}

void StatusBar::showText(QLabel *label, QToolButton *button, const QString &text, bool tip,
                         void (StatusBar::*slot)())
{
    auto *own = qobject_cast<StatusLabel *>(label);
    auto show = [&](const QString &shown) {
        if (own)
            own->setText(shown);
        else
            label->setText(shown);
    };
    if (tip) {
        show(firstLine(text));
        label->setToolTip(text);
        if (button) {
            button->setMaximumHeight(label->sizeHint().height());
            button->show();
            disconnect(button, &QToolButton::clicked, this, slot);
            connect(button, &QToolButton::clicked, this, slot);
        }
        return;
    }
    show(text);
    label->setToolTip(text);
    if (button)
        button->hide();
}

void StatusBar::setComment(const QString &text)
{
    m_commentText = text;
    const QString position = windowStyle(StyleAttribute::commentPosition);
    if (!text.isEmpty() &&
        (position == QLatin1String("popup") || position == QLatin1String("both"))) {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->queueMessageBox(tr("Comment"), m_commentText, m_bar.data(),
                                  QMessageBox::Information, QMessageBox::NoButton,
                                  QMessageBox::NoButton, nullptr);
    }
    StatusLabel *label = m_commentLabel.data();
    if (!label)
        return;
    const bool tip = !text.isEmpty() && showsTip(position);
    const bool withFont = m_window && m_view;
    const QFont font = withFont ? messageFont() : QFont();
    QColor foreground;
    QColor background;
    windowColors(foreground, background);
    if (!background.isValid())
        background = transparent;
    // Renders repeat the same comment: when the label still shows what the
    // last call gave it (another area sharing the label may have changed
    // it), there is nothing to do. Fonts and palettes compare by value, so
    // their resolve masks are compared too.
    CommentLook &last = m_commentLook;
    if (!tip && last.valid && last.label == label && last.withFont == withFont &&
        (!withFont || sameFont(last.font, font)) && last.foreground == foreground &&
        last.background == background && last.text == m_commentText &&
        last.shown == lookOf(label) && label->toolTip() == m_commentText &&
        (!m_commentButton || m_commentButton->isHidden()))
        return;
    if (withFont)
        label->setFont(font);
    setColors(label, foreground, background, QPalette::All);
    showText(label, m_commentButton.data(), m_commentText, tip, &StatusBar::showCommentStatusTip);
    last.valid = !tip;
    last.label = label;
    last.withFont = withFont;
    last.font = font;
    last.foreground = foreground;
    last.background = background;
    last.text = m_commentText;
    last.shown = lookOf(label);
}

QFont StatusBar::messageFont()
{
    // The font that Message styles give depends on the styles, the
    // application font and whether the window draws in fixed pitch.
    const StyleRegistry *registry = m_view->styleRegistry();
    const quint64 generation = registry ? registry->generation() : 0;
    const QFont base = QApplication::font();
    const auto *root = dynamic_cast<const NUserInterface *>(m_view->userInterfaceNode().get());
    const bool traditional = root && root->isTraditionalMode();
    auto *window = dynamic_cast<NWindow *>(m_window.get());
    const bool compat =
        !window || !window->strategy() || dynamic_cast<NWindowPrivateCompat *>(window->strategy());
    MessageFont &cached = m_messageFont;
    if (cached.valid && cached.generation == generation && cached.traditional == traditional &&
        cached.compat == compat && sameFont(cached.base, base))
        return cached.font;
    // Computed through a node that lives only for this.
    NodePointer probe(new NMessage(m_view, m_window, -2000));
    const QFont font = probe->computeFont(base, -1);
    probe->invalidateWindowLayout();
    probe->removeFromTree();
    cached = {true, generation, traditional, compat, base, font};
    return font;
}

StatusBar::LabelLook StatusBar::lookOf(const QLabel *label)
{
    return {label->font(),
            label->palette(),
            label->text(),
            label->minimumWidth(),
            label->autoFillBackground(),
            label->testAttribute(Qt::WA_SetFont),
            label->testAttribute(Qt::WA_SetPalette)};
}

bool StatusBar::LabelLook::operator==(const LabelLook &other) const
{
    return sameFont(font, other.font) && palette == other.palette &&
           palette.resolveMask() == other.palette.resolveMask() && text == other.text &&
           minimumWidth == other.minimumWidth && autoFill == other.autoFill &&
           fontSet == other.fontSet && paletteSet == other.paletteSet;
}

void StatusBar::showErrorMessage(const QString &text)
{
    setComment(text);
}

void StatusBar::updateMessageLabel(const NodePointer &message, Label label)
{
    updateMessageLabel(message, label == ErrorLabel ? m_errorLabel.data() : m_messageLabel.data());
}

void StatusBar::updateMessageLabel(const NodePointer &message, QLabel *label)
{
    if (!message || !label)
        return;
    label->setPalette(QApplication::palette(label));
    const QString text = message->getText();
    if (!text.isEmpty()) {
        label->setFont(message->computeFont(QApplication::font(), -1));
        int state = -1;
        QString foregroundName;
        QString backgroundName;
        message->styleAttribute(foregroundName, StyleAttribute::textColor, &state);
        message->styleAttribute(backgroundName, StyleAttribute::backgroundColor, &state);
        const QColor foreground = colorFromName(foregroundName);
        QColor background = colorFromName(backgroundName);
        if (!background.isValid())
            background = transparent;
        QString color;
        message->getAttribute(color, aui::attr::color);
        QString reverse;
        message->getAttribute(reverse, aui::attr::reverse);
        if (message->isAttributeSet(aui::attr::reverse) && reverse == QLatin1String("1")) {
            setColors(label, foreground, lighterColorFromName(color), QPalette::All);
        } else if (message->isAttributeSet(aui::attr::color)) {
            setForegroundColor(label, darkerColorFromName(color));
            if (!backgroundName.isEmpty())
                setBackgroundColor(label, background);
        } else {
            if (!foregroundName.isEmpty())
                setForegroundColor(label, foreground);
            if (!backgroundName.isEmpty())
                setBackgroundColor(label, background);
        }
        QString format;
        message->styleAttribute(format, StyleAttribute::textFormat, &state);
        label->setTextFormat(format == QLatin1String("html") ? Qt::RichText : Qt::PlainText);
    }
    QString type;
    message->getAttribute(type, aui::attr::type);
    const bool error = type == QLatin1String("error");
    QString &stored = error ? m_errorText : m_messageText;
    stored = text;
    QString position;
    message->styleAttribute(position, StyleAttribute::position, nullptr);
    if (position.isEmpty())
        position = windowStyle(error ? StyleAttribute::errorMessagePosition
                                     : StyleAttribute::messagePosition);
    QToolButton *button = error ? m_errorButton.data() : m_messageButton.data();
    const auto slot =
        error ? &StatusBar::showErrorMessageStatusTip : &StatusBar::showMessageStatusTip;
    if (!stored.isEmpty() && showsTip(position))
        showText(label, button, stored, true, slot);
    else if (position != QLatin1String("popup"))
        showText(label, button, stored, false, slot);
    if (text.isEmpty())
        setBackgroundColor(label, transparent);
}

void StatusBar::setInsertLabelEnabled(bool enabled)
{
    if (m_insertLabel)
        m_insertLabel->setEnabled(enabled);
}

void StatusBar::showTip(const QString &title, const QString &text, bool warning)
{
    // On the heap and watched: the window, and this object with it, may go
    // while the box's loop runs.
    auto *box = new WMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information, title,
                                text, QMessageBox::Ok, m_bar.data(),
                                Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const QPointer<WMessageBox> boxGuard(box);
    const QPointer<StatusBar> self(this);
    m_openTipBox = box;
    box->exec();
    delete boxGuard.data();
    if (!self)
        return;
    m_openTipBox = nullptr;
    if (m_deleteLaterPending)
        deleteLater();
}

void StatusBar::showCommentStatusTip()
{
    if (m_commentLabel)
        showTip(tr("Comment"), m_commentText, false);
}

void StatusBar::showMessageStatusTip()
{
    showTip(tr("Message"), m_messageText, false);
}

void StatusBar::showErrorMessageStatusTip()
{
    showTip(tr("Error message"), m_errorText, true);
}
