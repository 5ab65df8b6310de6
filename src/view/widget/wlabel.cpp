#include "view/widget/wlabel.h"

#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "view/core/accessibilitylog.h"
#include "view/core/auivocabulary.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/fields/decoration.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QPicture>
#include <QStyle>
#include <QTextDocument>
#include <QUrl>

WLabel::WLabel(QWidget *parent, const QString &name, FWidget *controller)
    : QLabel(parent)
    , SizeFixable(this, false)
    , m_controller(controller)
    , m_view(controller ? controller->view() : nullptr)
{
    setObjectName(name);
    // Links go through openLink, never straight to the desktop.
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkActivated, this, &WLabel::openLink);
}

WLabel::WLabel(QWidget *parent, const QString &name, View *view, const Shared<Node> &node)
    : QLabel(parent)
    , SizeFixable(this, false)
    , m_view(view)
    , m_node(node)
{
    setObjectName(name);
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkActivated, this, &WLabel::openLink);
    if (node) {
        setAccessibleName(node->hasName() ? node->getName() : QString());
        setAccessibleDescription(node->hasComment() ? node->getComment() : QString());
        writeAccessibilityRecord(this, accessibleName().isEmpty() ? QString() : accessibleName(),
                                 accessibleDescription().isEmpty() ? QString()
                                                                   : accessibleDescription(),
                                 __FILE__, __LINE__);
    }
}

WLabel::~WLabel() = default;

bool WLabel::isInTableCell() const
{
    return m_controller && m_controller->formElement() && m_controller->isArrayCell();
}

void WLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (!isInTableCell())
        return;
    event->ignore();
    const auto *node = dynamic_cast<const Node *>(m_controller->formElement());
    const bool opensLinks = textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse);
    if (node && node->effectiveDialogType() == aui::val::DisplayArray && opensLinks &&
        event != m_pendingRelease.get()) {
        m_pendingRelease = std::make_unique<QMouseEvent>(
            QEvent::MouseButtonRelease, event->position(), event->scenePosition(),
            event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
            QPointingDevice::primaryPointingDevice());
    }
}

void WLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (isInTableCell())
        event->ignore();
}

void WLabel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    if (isInTableCell())
        event->ignore();
}

void WLabel::checkHide()
{
    if (m_pendingRelease)
        QCoreApplication::postEvent(this, m_pendingRelease.release());
    hide();
}

QSize WLabel::sizeHint() const
{
    if (fixedSize.width() >= 0 && fixedSize.height() >= 0 && fixedSize != QSize(0, 0))
        return fixedSize;
    // A selectable label measures through its text document, laid out
    // three times a measure: the metrics give the same size for most labels.
    if (measuresWithoutDocument())
        return metricsSizeHint();
    // QLabel measures a selectable label through its text control.
    const_cast<WLabel *>(this)->ensureInteraction();
    return QLabel::sizeHint();
}

int WLabel::heightForWidth(int width) const
{
    const_cast<WLabel *>(this)->ensureInteraction();
    return QLabel::heightForWidth(width);
}

void WLabel::setInteraction(Qt::TextInteractionFlags flags)
{
    m_interaction = flags;
    const bool selectable =
        flags.testAnyFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!selectable || flags.testFlag(Qt::LinksAccessibleByKeyboard) ||
        textFormat() != Qt::PlainText) {
        m_interactionDeferred = false;
        setTextInteractionFlags(flags);
        return;
    }
    // Not even the flags' focus policy yet: any focus makes QLabel build
    // the control.
    m_interactionDeferred = true;
}

void WLabel::ensureInteraction()
{
    if (!m_interactionDeferred)
        return;
    m_interactionDeferred = false;
    setTextInteractionFlags(m_interaction);
}

bool WLabel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
        ensureInteraction();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

bool WLabel::measuresWithoutDocument() const
{
    const QString content = text();
    if (content.isEmpty() || textFormat() != Qt::PlainText || wordWrap() || buddy() ||
        !pixmap().isNull() || movie() || !picture().isNull())
        return false;
    const QFont own = font();
    if (m_charactersChecked && own.isCopyOf(m_checkedFont) && content == m_checkedText)
        return m_charactersInFont;
    m_checkedText = content;
    m_checkedFont = own;
    m_charactersChecked = true;
    m_charactersInFont = false;
    if (QFontMetricsF(own).leading() != 0)
        return false;
    const QFontMetrics metrics(own);
    for (const QChar c : content) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return false;
        default:
            break;
        }
        if (!metrics.inFont(c))
            return false;
    }
    m_charactersInFont = true;
    return true;
}

QSize WLabel::metricsSizeHint() const
{
    const QFont own = font();
    const QString content = text();
    const QMargins margins = contentsMargins();
    const int alignmentFlags = int(alignment());
    const int frame = frameWidth();
    const QSize minimum = minimumSize();
    MetricsMeasure &last = m_measure;
    if (last.valid && own.isCopyOf(last.font) && content == last.text && margins == last.margins &&
        alignmentFlags == last.alignment && margin() == last.margin && indent() == last.indent &&
        frame == last.frameWidth && minimum == last.minimumSize)
        return last.size;

    // As QLabel measures a label without a text control.
    const QFontMetrics metrics(own);
    const QSize marginSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    const int align =
        int(QStyle::visualAlignment(content.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight,
                                    alignment())) |
        Qt::TextExpandTabs;
    int hextra = 2 * margin();
    int vextra = hextra;
    int extra = indent();
    if (extra < 0 && frame)
        extra = metrics.horizontalAdvance(u'x') - margin() * 2;
    if (extra > 0) {
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            hextra += extra;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            vextra += extra;
    }
    const int width = (minimum.width() > 0 ? minimum.width() : 2000) - hextra - marginSize.width();
    const QRect bounds = metrics.boundingRect(
        0, 0, width, 2000, align & ~(Qt::AlignVCenter | Qt::AlignHCenter), content);
    const QSize size =
        (QSize(bounds.width() + hextra, bounds.height() + vextra) + marginSize).expandedTo(minimum);
    last = {content, own, margins, alignmentFlags, margin(), indent(), frame, minimum, size, true};
    return size;
}

QSize WLabel::minimumSizeHint() const
{
    return sizeHint();
}

QString WLabel::paletteBackgroundColor() const
{
    return palette().color(backgroundRole()).name();
}

QString WLabel::paletteForegroundColor() const
{
    return palette().color(QPalette::Text).name();
}

bool WLabel::isOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto"));
}

void WLabel::openLink(const QString &link)
{
    const QUrl url(link);
    if (isOpenableLink(url))
        QDesktopServices::openUrl(url);
}

void WLabel::copy()
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void WLabel::selectAll()
{
    ensureInteraction();
    // Selection positions of rich text count its plain characters.
    QString plain = text();
    if (textFormat() == Qt::RichText) {
        QTextDocument document;
        document.setHtml(plain);
        plain = document.toPlainText();
    }
    setSelection(0, int(plain.size()));
}

void WLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    if (fixedSize.width() >= 0 && fixedSize.height() >= 0)
        return;
    if (!m_view || !m_view->showScheduler())
        return;
    if (FWidget *own = m_controller.data()) {
        if (own->formElement() && own->formElement()->isArrayCell())
            return;
        const Decoration *decoration = own->decoration();
        if (!decoration || decoration->getSizePolicy() != QLatin1String("initial"))
            return;
    } else if (!m_node || m_node->getSizePolicy() != QLatin1String("initial")) {
        return;
    }
    view = m_view;
    m_view->showScheduler()->addSizeFixable(this);
}

void WLabel::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    if (m_controller)
        menu->installEventFilter(m_controller.data());
    QAction *copyAction =
        menu->addAction(tr("&Copy") + QLatin1Char('\t') +
                        QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText));
    copyAction->setObjectName(QStringLiteral("edit-copy"));
    if (QIcon::hasThemeIcon(QStringLiteral("edit-copy")))
        copyAction->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    copyAction->setEnabled(hasSelectedText());
    connect(copyAction, &QAction::triggered, this, &WLabel::copy);
    menu->addSeparator();
    QAction *selectAction =
        menu->addAction(tr("Select All") + QLatin1Char('\t') +
                        QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText));
    selectAction->setObjectName(QStringLiteral("select-all"));
    selectAction->setEnabled(!text().isEmpty());
    connect(selectAction, &QAction::triggered, this, &WLabel::selectAll);
    const QPointer<QMenu> guard(menu);
    const QPointer<View> view = m_view;
    if (view)
        view->fillDefaultContextMenu(m_controller.data(), this, menu);
    // A label cell of a table view shows the table's menu.
    if (guard && m_controller && m_controller->doContextMenuInTable(event, guard.data())) {
        delete guard.data();
        return;
    }
    if (guard) {
        const NodePointer root = view ? view->userInterfaceNode() : NodePointer();
        if (!view || view->isClosed() || !root || root->flags().removed) {
            if (ConnectionHost *host = ConnectionHost::instance())
                host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"),
                              "contextMenuEvent", __FILE__, __LINE__, -2);
        } else {
            view->execPopupMenu(guard.data(), event->globalPos());
        }
    }
    delete guard.data();
}

namespace {

const QColor debugRed(254, 2, 3);
const QColor debugYellow(254, 254, 204);

} // namespace

void WLabel::saveBackgroundColor(bool force)
{
    if (m_colorSaved && (!force || m_yellowHighlight || m_redHighlight))
        return;
    const QColor current = palette().color(backgroundRole());
    if (current == debugRed || current == debugYellow)
        return;
    m_savedBackground = current;
    m_colorSaved = true;
}

void WLabel::applyDebugHighlight()
{
    if (m_highlightBusy)
        return;
    m_highlightBusy = true;
    if (m_yellowHighlight || m_redHighlight)
        setBackgroundColor(this, m_redHighlight ? debugRed : debugYellow);
    else if (m_colorSaved)
        setBackgroundColor(this, m_savedBackground);
    m_highlightBusy = false;
}
