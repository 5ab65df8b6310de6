#include "view/widget/wheaderview.h"

#include "common/textutils.h"
#include "common/widgetutils.h"
#include "view/styles/styleregistry.h"
#include "view/tables/ntable.h"
#include "view/tables/ntablecolumn.h"
#include "view/tables/tableprivate.h"
#include "view/widget/abstractitemview.h"
#include "view/widget/wtablemodel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

FakeCornerButton::FakeCornerButton(QWidget *parent)
    : QAbstractButton(parent)
{}

void FakeCornerButton::paintEvent(QPaintEvent *)
{
    QStyleOptionHeader option;
    option.initFrom(this);
    option.state |= QStyle::State_Raised;
    option.rect = rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    QPainter painter(this);
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
}

WHeaderView::WHeaderView(QWidget *parent, const NodePointer &table, const NodePointer &second,
                         WHeaderView *sizeHintHeader)
    : QHeaderView(Qt::Horizontal, parent)
    , m_sizeHintHeader(sizeHintHeader)
    , m_table(table)
    , m_second(second)
{
    disconnect(this, &QHeaderView::sectionResized, nullptr, nullptr);
    disconnect(this, &QHeaderView::sectionMoved, nullptr, nullptr);
    if (auto *own = dynamic_cast<NTable *>(m_table.get())) {
        connect(this, &QHeaderView::sectionResized, this,
                &WHeaderView::on_HorizontalHeaderSectionResized);
        connect(this, &QHeaderView::sectionMoved, own, &NTable::on_HorizontalHeaderSectionMoved);
        if (TablePrivate *strategy = own->strategy(); strategy && strategy->model())
            connect(strategy->model(), &WTableModel::headerTextChanged, this,
                    &QHeaderView::headerDataChanged);
    }
    m_cornerButton = new FakeCornerButton(this);
    m_cornerButton->setObjectName(objectName() + QLatin1String("_RIGHTCORNER"));
    m_cornerButton->setFocusPolicy(Qt::NoFocus);
    if (stretchLastSection())
        m_cornerButton->hide();
    setStretchLastSection(stretchLastSection());
    setMinimumSectionSize(6);
    // The corner button takes its name from the header's once that is set.
    connect(this, &QObject::objectNameChanged, m_cornerButton, [this](const QString &name) {
        m_cornerButton->setObjectName(name + QLatin1String("_RIGHTCORNER"));
    });
}

WHeaderView::~WHeaderView()
{
    m_pressedColumn = nullptr;
    m_second = nullptr;
    m_table = nullptr;
}

QSize WHeaderView::sizeHint() const
{
    return m_sizeHintHeader ? m_sizeHintHeader->sizeHint() : QHeaderView::sizeHint();
}

void WHeaderView::swapSectionsSilently(int first, int second)
{
    const bool before = blockSignals(true);
    swapSections(first, second);
    blockSignals(before);
}

void WHeaderView::setColors(const QColor &foreground, const QColor &background)
{
    setPalette(QApplication::palette(this));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        ::setColors(this, foreground, background, group);
}

void WHeaderView::setStretchLastSection(bool stretch)
{
    if (stretch && m_cornerButton)
        m_cornerButton->hide();
    QHeaderView::setStretchLastSection(stretch);
}

void WHeaderView::applyResizeFillsEmptySpace()
{
    if (!m_table)
        return;
    QString fill;
    m_table->styleAttribute(fill, StyleAttribute::resizeFillsEmptySpace, nullptr);
    // A false value leaves stretching as it is.
    if (isTrueString(fill))
        setStretchLastSection(true);
}

void WHeaderView::on_HorizontalHeaderSectionResized(int section, int, int newSize)
{
    auto *table = dynamic_cast<NTable *>(m_table.get());
    const NodePointer column = table ? table->columnNode(section) : NodePointer();
    auto *own = dynamic_cast<NTableColumn *>(column.get());
    if (!own)
        return;
    // Kept by the column; nothing goes to the runtime.
    own->effectiveWidth = newSize;
    const bool suppressed =
        m_sizeHintHeader ? m_sizeHintHeader->resizeFillSuppressed : resizeFillSuppressed;
    if (!suppressed)
        applyResizeFillsEmptySpace();
    if (TablePrivate *strategy = table->strategy()) {
        if (AbstractItemView *view = strategy->itemView(); view && view->summaryLine)
            view->summaryLine->update();
    }
}

void WHeaderView::mousePressEvent(QMouseEvent *event)
{
    m_pressedColumn = nullptr;
    m_pressedMovable = false;
    auto *table = dynamic_cast<NTable *>(m_table.get());
    // A press on a section border starts a resize: Qt's alone.
    if (table && cursor().shape() != Qt::SplitHCursor) {
        const int logical = logicalIndexAt(event->position().toPoint());
        const NodePointer column = logical >= 0 ? table->columnNode(logical) : NodePointer();
        if (auto *own = dynamic_cast<NTableColumn *>(column.get())) {
            m_pressedMovable = !table->getUnmovableColumns() && !own->getUnmovable();
            m_pressedColumn = column;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void WHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedColumn && !m_pressedMovable) {
        event->accept();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void WHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressedMovable = false;
    m_pressedColumn = nullptr;
    QHeaderView::mouseReleaseEvent(event);
}

void WHeaderView::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    if (!m_cornerButton)
        return;
    // Stretching may have been switched on past the virtual setter.
    if (stretchLastSection()) {
        m_cornerButton->hide();
        return;
    }
    int last = -1;
    for (int visual = QHeaderView::count() - 1; visual >= 0 && last < 0; --visual) {
        const int logical = logicalIndex(visual);
        if (!isSectionHidden(logical))
            last = logical;
    }
    if (last < 0)
        return;
    const int x = QHeaderView::sectionViewportPosition(last) + QHeaderView::sectionSize(last);
    if (x < width()) {
        m_cornerButton->setGeometry(QRect(QPoint(x, 0), QPoint(width() + 1, height() - 1)));
        m_cornerButton->show();
    } else {
        m_cornerButton->hide();
    }
}
