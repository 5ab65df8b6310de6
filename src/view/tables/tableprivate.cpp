/*
 * Holds what table views have in common: it owns the model, caches the preferred size, and hands
 * column and style settings from the node to the widget. createView() supplies no widget here, and
 * the palette and colour methods do nothing without one. applyColumns() drops the cached width, so
 * the next preferredWidth() asks the table again.
 */
#include "view/tables/tableprivate.h"

#include "common/widgetutils.h"
#include "view/core/auivocabulary.h"
#include "view/core/node.h"
#include "view/tables/ntable.h"
#include "view/tables/ntablecolumn.h"
#include "view/widget/wtablemodel.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

TablePrivate::TablePrivate(const NodePointer &node)
    : m_node(node)
{}

TablePrivate::~TablePrivate()
{
    delete m_model;
}

void TablePrivate::setModel(WTableModel *model)
{
    // Setting the same model again must change nothing, or it would be deleted and then kept. Any
    // other model replaces the old one, which is deleted at once, so pointers to it end here.
    if (model == m_model)
        return;
    delete m_model;
    m_model = model;
}

QWidget *TablePrivate::createWidget(QWidget *parent)
{
    return createView(parent);
}

QWidget *TablePrivate::createView(QWidget *)
{
    return nullptr;
}

int TablePrivate::preferredWidth()
{
    // -1 means not yet computed. The 0 for a node that is no table is cached like a real width.
    if (cachedPreferredWidth == -1) {
        auto *table = dynamic_cast<NTable *>(m_node.get());
        cachedPreferredWidth = table ? table->pixelWidth() : 0;
    }
    return cachedPreferredWidth;
}

int TablePrivate::preferredHeight()
{
    // Works like the width, but applyColumns() leaves this value cached.
    if (cachedPreferredHeight == -1) {
        auto *table = dynamic_cast<NTable *>(m_node.get());
        cachedPreferredHeight = table ? table->pixelHeight() : 0;
    }
    return cachedPreferredHeight;
}

int TablePrivate::currentPageRow() const
{
    return currentViewRow();
}

QRect TablePrivate::cellRect(int row, int column) const
{
    if (!m_model)
        return QRect();
    return visualRect(m_model->index(row, column, QModelIndex()));
}

void TablePrivate::setHeaderText(int column, const QString &text, bool notify)
{
    if (m_model)
        m_model->setHeaderText(column, text, notify);
}

int TablePrivate::viewportHeight() const
{
    const QWidget *port = viewport();
    return port ? port->geometry().height() : 0;
}

bool TablePrivate::hasComment() const
{
    return m_node && m_node->hasComment() && m_node->isSetComment();
}

QString TablePrivate::comment() const
{
    return m_node ? m_node->getComment() : QString();
}

QSize TablePrivate::minimumSize()
{
    int height = 0;
    auto *table = dynamic_cast<NTable *>(m_node.get());
    // A fixed page size demands the full preferred height. Otherwise one row has to fit: extra
    // height 4, scroll bar 16 and row 20 make 40.
    if (table && table->getWantFixedPageSize()) {
        preferredWidth();
        height = preferredHeight();
    } else {
        height = extraHeight() + horizontalScrollBarHeight() + (table ? table->rowHeight() : 0);
    }
    return QSize(10, height);
}

void TablePrivate::applyColumns()
{
    // A copy of the list, so the walk stays valid if a column's handler changes the node's
    // children.
    const QList<NodePointer> children = m_node ? m_node->childNodes() : QList<NodePointer>();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *column = dynamic_cast<NTableColumn *>(it->get());
        if (!column)
            continue;
        // Only attributes that were set are replayed, as the text "1" or "0" that
        // attributeChanged() takes.
        if (column->isSetUnsortable())
            column->attributeChanged(aui::attr::unsortable,
                                     QLatin1String(column->getUnsortable() ? "1" : "0"));
        if (column->isSetNoEntry())
            column->attributeChanged(aui::attr::noEntry,
                                     QLatin1String(column->getNoEntry() ? "1" : "0"));
        const int index = column->columnIndex();
        // A column without an index has no place in the view, so hiding and width do not apply to
        // it.
        if (index < 0)
            continue;
        setColumnHidden(index, column->isHidden());
        setColumnWidth(index, column->resolvedWidth());
    }
    cachedPreferredWidth = -1;
}

QList<QWidget *> TablePrivate::widgets() const
{
    QList<QWidget *> list;
    if (QWidget *own = widget())
        list.append(own);
    return list;
}

void TablePrivate::resetPalette()
{
    // The application's palette for this kind of widget replaces whatever setPalette() or
    // setColors() had put there.
    if (QWidget *own = widget())
        own->setPalette(QApplication::palette(own));
}

void TablePrivate::setPalette(const QPalette &palette)
{
    if (QWidget *own = widget())
        own->setPalette(palette);
}

void TablePrivate::setColors(const QColor &foreground, const QColor &background)
{
    QWidget *own = widget();
    if (!own)
        return;
    // All three groups are set, so the colours hold when the window is inactive or the widget
    // disabled. The leading :: picks the free function; without it the name would find this
    // method.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        ::setColors(own, foreground, background, group);
}

void TablePrivate::setBackgroundColor(const QColor &background)
{
    if (QWidget *own = widget())
        ::setBackgroundColor(own, background);
}

void TablePrivate::applyNodeStyle(int state)
{
    if (m_node)
        m_node->applyStyleFont(widget(), state);
}
