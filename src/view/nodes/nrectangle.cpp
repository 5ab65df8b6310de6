#include "view/nodes/nrectangle.h"

#include "common/defaultvalues.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/gridspandefaults.h"
#include "view/styles/colornames.h"
#include "view/widget/compatwgrid.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

const char rectangleElemTag[] = "RectangleElem";

const char *const sideAttributes[] = {aui::attr::posX, aui::attr::posY, aui::attr::width,
                                      aui::attr::height, aui::attr::name};
constexpr int sideAttributeCount = 5;

// Far beyond any screen; keeps every pixel size in range.
constexpr int maxCells = 2000;

int bounded(int cells)
{
    return std::clamp(cells, -maxCells, maxCells);
}

} // namespace

// --- NRectangle ---

NRectangle::NRectangle(View *view, const NodePointer &parent, int id)
    : AuiRectangle(view, parent, id)
{}

void NRectangle::setDefaultAttributes()
{
    setDefaultGridSpans(this);
    if (m_sides[0])
        return;
    View *owner = view();
    static constexpr int order[] = {NRectangleElem::Top, NRectangleElem::Left,
                                    NRectangleElem::Right, NRectangleElem::Bottom};
    for (int i = 0; i < 4; ++i) {
        const int id = -(i + 1);
        const NodePointer previous = owner ? owner->nodeById(id) : NodePointer();
        auto *side = new NRectangleElem(owner, this, id, order[i]);
        if (owner)
            owner->restoreNodeId(id, previous);
        m_sides[order[i]] = side;
    }
}

void NRectangle::insertChildWidget(const NodePointer &child, int flag)
{
    if (!child || child->flags().laidOut)
        return;
    if (const NodePointer &container = parentNode())
        container->insertChildWidget(child, flag);
    child->flags().laidOut = true;
}

NRectangleElem *NRectangle::side(int index) const
{
    return index >= 0 && index < 4 ? m_sides[index].data() : nullptr;
}

// --- NRectangleElem ---

QRect NRectangleElem::sideCells(int side, int posX, int posY, int width, int height)
{
    const int inner = std::max(0, height - 2);
    switch (side) {
    case Top:
        return QRect(posX, posY, width, 1);
    case Left:
        return QRect(posX, posY + 1, 1, inner);
    case Bottom:
        return QRect(posX, posY + height - 1, width, 1);
    default:
        return QRect(posX + width - 1, posY + 1, 1, inner);
    }
}

QString NRectangleElem::sideName(int side)
{
    switch (side) {
    case Top:
        return QStringLiteral("top");
    case Left:
        return QStringLiteral("left");
    case Bottom:
        return QStringLiteral("bottom");
    default:
        return QStringLiteral("right");
    }
}

NRectangleElem::NRectangleElem(View *view, NRectangle *rectangle, int id, int side)
    : Node(view, NodePointer(rectangle), id, rectangleElemTag)
    , m_side(side)
{
    const QRect cells =
        sideCells(side, bounded(rectangle->getPosX()), bounded(rectangle->getPosY()),
                  std::clamp(rectangle->effectiveGridWidth(), 0, maxCells),
                  std::clamp(rectangle->effectiveGridHeight(), 0, maxCells));
    m_posX = cells.x();
    m_posY = cells.y();
    m_width = std::max(0, cells.width());
    m_height = std::max(0, cells.height());
}

NRectangle *NRectangleElem::rectangle() const
{
    return dynamic_cast<NRectangle *>(parentNode().get());
}

void NRectangleElem::getAttribute(QString &value, const char *name) const
{
    if (name == aui::attr::posX)
        value = QString::number(m_posX);
    else if (name == aui::attr::posY)
        value = QString::number(m_posY);
    else if (name == aui::attr::width)
        value = QString::number(m_width);
    else if (name == aui::attr::height)
        value = QString::number(m_height);
    else if (name == aui::attr::name)
        value = sideName(m_side);
    else
        value = QString();
}

void NRectangleElem::storeAttribute(const char *, const QString &) {}

bool NRectangleElem::isAttributeSet(const char *name) const
{
    return std::find(std::begin(sideAttributes), std::end(sideAttributes), name) !=
           std::end(sideAttributes);
}

const char *const *NRectangleElem::attributeNames() const
{
    return sideAttributes;
}

const char *NRectangleElem::attributeName(int index) const
{
    return index >= 0 && index < sideAttributeCount ? sideAttributes[index] : nullptr;
}

int NRectangleElem::attributeCount() const
{
    return sideAttributeCount;
}

bool NRectangleElem::acceptsChild(const char *) const
{
    return false;
}

const QString &NRectangleElem::getName() const
{
    static const QString names[] = {sideName(Top), sideName(Left), sideName(Bottom),
                                    sideName(Right)};
    return names[std::clamp(m_side, 0, 3)];
}

void NRectangleElem::createView()
{
    NRectangle *box = rectangle();
    const NodePointer container = box ? box->parentNode() : NodePointer();
    QWidget *host = container ? container->widget() : nullptr;
    if (!host)
        return;
    if (const auto *cells = qobject_cast<CompatWGrid *>(host)) {
        m_cellWidth = cells->cellWidth();
        m_cellHeight = int(cells->cellHeight());
    } else {
        const QFontMetrics metrics(host->font());
        m_cellWidth = textWidth(metrics, 1);
        m_cellHeight = heightOfLines(metrics, 1);
    }
    auto *frame = new RectFrame(this, host, qaObjectName());
    frame->setFixedSize(int(m_width * m_cellWidth), m_cellHeight * m_height);
    setWidget(frame);
    frame->show();
}

void NRectangleElem::paint(QPainter &painter) const
{
    NRectangle *box = rectangle();
    if (!box)
        return;
    painter.setPen(lighterColorFromName(box->getColor()));
    const double half = m_cellWidth * 0.5;
    const int left = int(half);
    const int right = int((m_width - 1) * m_cellWidth + half);
    switch (m_side) {
    case Top: {
        const NodePointer container = box->parentNode();
        QWidget *host = container ? container->widget() : nullptr;
        const int ascent = host ? QFontMetrics(host->font()).ascent() : 0;
        painter.drawRect(QRect(QPoint(left, ascent / 2 + 2), QPoint(right, 2 * m_cellHeight)));
        break;
    }
    case Left:
        painter.drawLine(left, 0, left, m_cellHeight * m_height);
        break;
    case Bottom:
        painter.drawRect(QRect(QPoint(left, -2 * m_cellHeight), QPoint(right, m_cellHeight / 2)));
        break;
    default:
        painter.drawLine(left + 1, 0, left + 1, m_cellHeight * m_height);
        break;
    }
}

// --- RectFrame ---

RectFrame::RectFrame(NRectangleElem *side, QWidget *parent, const QString &name)
    : QWidget(parent)
    , m_side(side)
{
    setObjectName(name);
}

void RectFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.eraseRect(rect());
    if (m_side)
        m_side->paint(painter);
    painter.restore();
}
