#include "view/widget/wpushbutton.h"

#include "view/actions/actionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QtDebug>

int WPushButton::ms_MinimumHeight = -1;

WPushButton::WPushButton(QWidget *parent, const QString &name, View *view, const NodePointer &node,
                         bool actionView, Qt::Alignment alignment, bool accessibleFromNode)
    : QPushButton(parent)
    , SizeFixable(this, true)
    , m_view(view)
    , m_node(node)
    , m_alignment(alignment)
{
    m_fixedSizeDependsOnImage = node && node->hasImage() && !node->getImage().isEmpty();
    setObjectName(name);
    if (node) {
        if (accessibleFromNode) {
            setAccessibleName(node->hasTag() ? node->getTag() : QString());
            setAccessibleDescription(node->hasComment() ? node->getComment() : QString());
        }
        if (!actionView && node->hasSizePolicy()) {
            const QString policy =
                node->isSetSizePolicy() ? node->getSizePolicy() : aui::val::initial;
            if (policy == aui::val::fixed) {
                m_fixedSizeMode = true;
                const QFontMetrics metrics(font());
                const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin);
                const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
                const int width =
                    node->textWidth(metrics, node->effectiveGridWidth()) + 2 * (margin + frame);
                const int height =
                    node->heightOfLines(metrics, node->effectiveGridHeight()) + margin + 2 * frame;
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
    int textWidth = 0;
    if (m_node && !fixedValid)
        textWidth = m_node->textWidth(fontMetrics(), m_node->effectiveGridWidth());
    if (m_fixedSizeMode) {
        const int height =
            qMax(getCommonMinimumHeight(), fixedValid ? fixedSize.height() : own.height());
        return QSize(fixedValid ? fixedSize.width() : textWidth, height);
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
    if (!owner || owner->isClosed() || !root || root->flags().removed)
        qDebug("execPopupMenuS: view deleted or ended");
    else
        owner->execPopupMenu(menu, event->globalPos());
    delete menu.data();
}
