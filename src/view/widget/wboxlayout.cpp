/*
 * Keeps a list of logical positions, m_positions, beside the items of a Qt box layout, entry i
 * belonging to item i. Insertions look up or clamp an index, insert into the layout and then
 * record the position; removals drop the entry before the item goes. Items appended through
 * addItem() or add() get no entry, so the list can be shorter than count(). The debug part is
 * separate: it lays marker frames over the items and tracks them in m_markers.
 */
#include "view/widget/wboxlayout.h"

#include "common/widgetutils.h"

#include <QFrame>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>

WBoxLayout::WBoxLayout(QWidget *parent, Direction direction, int spacing, const QString &name)
    : QBoxLayout(direction, parent)
{
    setObjectName(name);
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

WBoxLayout::~WBoxLayout()
{
    // The markers are children of the host widget, not of the layout, so they have to be deleted
    // here. One that is already gone reads as null, which delete ignores.
    for (const QPointer<QFrame> &marker : std::as_const(m_markers))
        delete marker.data();
}

// Takes the first item whose recorded position is not below the wanted one. With 0, 2, 5 recorded,
// position 3 gives index 2, before the 5; position 7 finds none and is clamped to the end. An
// equal position lands in front of the existing one.
int WBoxLayout::indexForPosition(int position) const
{
    int index = position;
    for (qsizetype i = 0; i < m_positions.size(); ++i) {
        if (m_positions.at(i) >= position) {
            index = int(i);
            break;
        }
    }
    return std::clamp(index, 0, count());
}

void WBoxLayout::insertItem(int position, QLayoutItem *item)
{
    const int index = indexForPosition(position);
    QBoxLayout::insertItem(index, item);
    // The list may be shorter than the layout, and inserting past its end is not allowed, hence
    // the minimum.
    m_positions.insert(std::min<qsizetype>(index, m_positions.size()), position);
    activate();
}

void WBoxLayout::insertWidget(int position, QWidget *widget, int stretch, Qt::Alignment alignment)
{
    const int index = indexForPosition(position);
    QBoxLayout::insertWidget(index, widget, stretch, alignment);
    m_positions.insert(std::min<qsizetype>(index, m_positions.size()), position);
}

void WBoxLayout::insertItemAt(int index, QLayoutItem *item)
{
    index = std::clamp(index, 0, count());
    QBoxLayout::insertItem(index, item);
    // The index itself is recorded as the position, and later calls of indexForPosition() compare
    // against it.
    m_positions.insert(std::min<qsizetype>(index, m_positions.size()), index);
    activate();
}

void WBoxLayout::insertWidgetAt(int index, QWidget *widget)
{
    index = std::clamp(index, 0, count());
    QBoxLayout::insertWidget(index, widget);
    m_positions.insert(std::min<qsizetype>(index, m_positions.size()), index);
}

void WBoxLayout::addItem(QLayoutItem *item)
{
    QBoxLayout::addItem(item);
}

void WBoxLayout::add(QWidget *widget)
{
    QBoxLayout::addWidget(widget);
}

void WBoxLayout::dropPositionAt(int index)
{
    // Covers both -1 from a failed indexOf() and items behind the recorded ones.
    if (index >= 0 && index < m_positions.size())
        m_positions.removeAt(index);
}

void WBoxLayout::removeWidget(QWidget *widget)
{
    // Must come before the removal, after which indexOf() no longer finds the widget.
    // QLayout::removeWidget() is not virtual, so a call through a QLayout pointer bypasses this
    // step.
    dropPositionAt(indexOf(widget));
    QBoxLayout::removeWidget(widget);
}

void WBoxLayout::removeAndDeleteItem(QLayoutItem *item)
{
    const int index = indexOf(item);
    // An item that is not in this layout is neither removed nor deleted.
    if (index < 0)
        return;
    dropPositionAt(index);
    removeItem(item);
    delete item;
}

QString WBoxLayout::getStretchWidgets() const
{
    const bool horizontal = direction() == LeftToRight || direction() == RightToLeft;
    QString text;
    for (int i = 0; i < count(); ++i) {
        QLayoutItem *entry = itemAt(i);
        if (QWidget *w = entry->widget()) {
            // Reports the stretch of the widget's size policy along the box's direction, not the
            // factor given to insertWidget().
            const QSizePolicy policy = w->sizePolicy();
            text += QLatin1Char('(') + QLatin1String(w->metaObject()->className()) +
                    QLatin1Char(' ') + w->objectName() + QLatin1String(")=") +
                    QString::number(horizontal ? policy.horizontalStretch()
                                               : policy.verticalStretch()) +
                    QLatin1Char(' ');
        } else if (entry->spacerItem()) {
            text += QLatin1String("spacer ");
        }
    }
    return text;
}

void WBoxLayout::doDebugOn()
{
    if (m_debug)
        return;
    QWidget *host = parentWidget();
    for (int i = 0; host && i < count(); ++i) {
        // Parented to the host but never added to the layout, so count() stays the same during the
        // loop. The geometry is copied once; markers do not follow later layout changes.
        auto *marker = new QFrame(host);
        marker->setFrameStyle(QFrame::Box | QFrame::Plain);
        marker->setMinimumSize(1, 1);
        setBackgroundColor(marker, Qt::green);
        marker->setGeometry(itemAt(i)->geometry());
        marker->raise();
        marker->show();
        m_markers.append(marker);
    }
    m_front = true;
    m_debug = true;
}

void WBoxLayout::doDebugOff()
{
    for (const QPointer<QFrame> &marker : std::as_const(m_markers))
        delete marker.data();
    m_markers.clear();
    m_debug = false;
}

void WBoxLayout::toggleZ()
{
    if (!m_debug)
        return;
    m_front = !m_front;
    for (const QPointer<QFrame> &marker : std::as_const(m_markers)) {
        if (!marker)
            continue;
        if (m_front)
            marker->raise();
        else
            marker->lower();
    }
}
