#include "view/widget/wpushbutton.h"

#include "common/textutils.h"
#include "connection/connectionhost.h"
#include "view/actions/actionmanager.h"
#include "view/actions/nmenuaction.h"
#include "view/core/accessibilitylog.h"
#include "view/core/auivocabulary.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/fields/fwidget.h"
#include "view/nodes/nwindow.h"
#include "view/styles/styleregistry.h"
#include "view/widget/compatwgrid.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>

int WPushButton::ms_MinimumHeight = -1;

WPushButton::WPushButton(QWidget *parent, const QString &name, View *view, const NodePointer &node,
                         bool actionView, Qt::Alignment alignment)
    : QPushButton(parent)
    , SizeFixable(this, true)
    , m_view(view)
    , m_node(node)
    , m_alignment(alignment)
{
    m_fixedSizeDependsOnImage = node && node->hasImage() && !node->getImage().isEmpty();
    setObjectName(name);
    if (node) {
        setAccessibleName(node->hasTag() ? node->getTag() : QString());
        setAccessibleDescription(node->hasComment() ? node->getComment() : QString());
        writeAccessibilityRecord(this, accessibleName(), accessibleDescription(), __FILE__,
                                 __LINE__);
        int state = -1;
        QString border;
        node->styleAttribute(border, StyleAttribute::border, &state);
        setFlat(isFalseString(border));
        if (!actionView) {
            // A traditional window sizes a button without a policy in
            // character cells.
            const QString policy = node->isSetSizePolicy() ? node->getSizePolicy()
                                   : isCompat()            ? QString(aui::val::fixed)
                                                           : QString(aui::val::initial);
            if (policy == aui::val::fixed) {
                m_fixedSizeMode = true;
                node->applyStyleFont(this, state);
                const QFontMetrics metrics(font());
                const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin);
                const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
                const int width = nodePixelWidth(node.get(), metrics) + 2 * (margin + frame);
                const int height = nodePixelHeight(node.get(), metrics) + margin + 2 * frame;
                fixedSize = QPushButton::sizeHint().expandedTo(QSize(width, height));
            }
        }
    }
    applyStyleSheet();
}

WPushButton::~WPushButton() = default;

void WPushButton::setText(const QString &text)
{
    QPushButton::setText(text);
    applyStyleSheet();
}

void WPushButton::enabledChange(bool enabled)
{
    setEnabled(enabled);
    if (auto *choice = dynamic_cast<NMenuAction *>(m_node.get()))
        choice->onButtonEnabledChange(this);
}

void WPushButton::setTextAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    applyStyleSheet();
}

void WPushButton::applyStyleSheet()
{
    QString sheet;
    switch (int(m_alignment)) {
    case Qt::AlignLeft:
        sheet = QStringLiteral("QPushButton{text-align:left;}");
        break;
    case Qt::AlignRight:
        sheet = QStringLiteral("QPushButton{text-align:right;}");
        break;
    case Qt::AlignHCenter | Qt::AlignVCenter:
        sheet = QStringLiteral("QPushButton{text-align:center;}");
        break;
    case Qt::AlignJustify:
        if (!icon().isNull() && !text().isEmpty())
            sheet = QStringLiteral("QPushButton{text-align:left;}");
        break;
    default:
        break;
    }
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

void WPushButton::setImageName(const QString &name, Node::pixmapType type)
{
    switch (type) {
    case Node::PIXMAPTYPENOTFOUND:
        m_imageName = QStringLiteral("__not_found__");
        break;
    case Node::PIXMAPTYPETEMPORARY:
        m_imageName = name;
        applyStyleSheet();
        return;
    default:
        m_imageName = name;
        break;
    }
    if (m_fixedSizeDependsOnImage && m_node && m_node->hasSizePolicy()) {
        if (m_node->isSetSizePolicy() && m_node->getSizePolicy() != aui::val::initial) {
            applyStyleSheet();
            return;
        }
        m_fixedSizeDependsOnImage = false;
        fixedSize = QSize(-1, -1);
        if (isVisible() && m_view && m_view->showScheduler())
            m_view->showScheduler()->addSizeFixable(this);
    }
    applyStyleSheet();
}

QString WPushButton::imageName() const
{
    return View::qaImageName(m_imageName, true);
}

int WPushButton::getMinimumWidth() const
{
    const int iconWidth = icon().isNull() ? 0 : iconSize().width();
    int width = iconWidth;
    if (!text().isEmpty()) {
        if (iconWidth > 0)
            width += 4;
        width += fontMetrics().size(Qt::TextShowMnemonic, text()).width();
    }
    return width;
}

int WPushButton::getCommonMinimumHeight()
{
    if (ms_MinimumHeight >= 0)
        return ms_MinimumHeight;
    QPushButton probe(QStringLiteral("MMMMMMMMMMM"));
    QPixmap dots(16, 16);
    dots.fill(Qt::black);
    probe.setIcon(QIcon(dots));
    ms_MinimumHeight = probe.minimumSizeHint().height();
    return ms_MinimumHeight;
}

bool WPushButton::isCompat() const
{
    const auto *window = m_node ? dynamic_cast<const NWindow *>(m_node->window().get()) : nullptr;
    return window && window->isCompatWindow();
}

int WPushButton::getCompatHeight() const
{
    const auto *grid = qobject_cast<const CompatWGrid *>(parentWidget());
    return grid ? int(grid->cellHeight()) : 0;
}

void WPushButton::resetMinimumHeight()
{
    ms_MinimumHeight = -1;
}

QSize WPushButton::sizeHintInt(int width, int height) const
{
    int w = qMax(getMinimumWidth(), width);
    const int h = qMax(getCommonMinimumHeight(), height);
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin);
    if (style()->inherits("MOXXPStyle") || style()->inherits("MOXVistaStyle"))
        w += margin + 2;
    else
        w += 2 * margin;
    return QSize(w, h);
}

QSize WPushButton::sizeHint() const
{
    if (m_explicitSizeHint.width() >= 0 && m_explicitSizeHint.height() >= 0)
        return m_explicitSizeHint;
    const bool fixedValid = fixedSize.width() >= 0 && fixedSize.height() >= 0;
    const QSize own = QPushButton::sizeHint();
    const bool compat = m_fixedSizeMode && isCompat();
    int textWidth = 0;
    if (m_node && (!fixedValid || compat))
        textWidth = m_node->textWidth(fontMetrics(), m_node->effectiveGridWidth());
    if (m_fixedSizeMode) {
        const int height = qMax(compat ? getCompatHeight() : getCommonMinimumHeight(),
                                fixedValid ? fixedSize.height() : own.height());
        return QSize(compat || !fixedValid ? textWidth : fixedSize.width(), height);
    }
    if (m_node && m_node->hasSizePolicy() &&
        (m_node->isSetSizePolicy() ? m_node->getSizePolicy() : aui::val::initial) ==
            aui::val::initial)
        return fixedValid ? fixedSize : sizeHintInt(textWidth, own.height());
    return sizeHintInt(0, own.height());
}

QSize WPushButton::minimumSizeHint() const
{
    return sizeHint();
}

void WPushButton::mousePressEvent(QMouseEvent *event)
{
    if (m_node && m_node->handleDebugClick(this, event))
        return;
    QPushButton::mousePressEvent(event);
    event->accept();
}

bool WPushButton::hitButton(const QPoint &position) const
{
    return rect().contains(position);
}

void WPushButton::showEvent(QShowEvent *event)
{
    m_shownOnce = true;
    QPushButton::showEvent(event);
    if (!m_node)
        return;
    const char *tag = m_node->tag();
    if (tag == aui::tag::MenuAction || tag == aui::tag::Action)
        return;
    const bool fixedValid = fixedSize.width() >= 0 && fixedSize.height() >= 0;
    const QString policy = m_node->hasSizePolicy() && m_node->isSetSizePolicy()
                               ? m_node->getSizePolicy()
                               : aui::val::initial;
    if (fixedValid || policy != aui::val::initial)
        return;
    const NodePointer &parent = m_node->parentNode();
    if (parent && parent->tag() == aui::tag::TableColumn)
        return;
    if (m_view && m_view->showScheduler())
        m_view->showScheduler()->addSizeFixable(this);
}

void WPushButton::contextMenuEvent(QContextMenuEvent *event)
{
    QPointer<QMenu> menu = new QMenu(this);
    QPointer<View> owner = m_view;
    if (owner)
        owner->actionManager()->populateContextMenu(menu);
    if (!style()->inherits("QStyleSheetStyle") && menu->style() != style())
        menu->setStyle(style());
    const NodePointer root = owner ? owner->userInterfaceNode() : NodePointer();
    if (!owner || owner->isClosed() || !root || root->flags().removed) {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"),
                          "contextMenuEvent", __FILE__, __LINE__, -2);
    } else {
        owner->execPopupMenu(menu, event->globalPos());
    }
    delete menu.data();
}
