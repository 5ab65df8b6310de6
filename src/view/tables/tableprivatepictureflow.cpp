/*
 * Connects a table strategy to a picture-flow widget, with the flow's centre slide serving as the
 * current row. wantsPictureFlow tests whether a table qualifies, and createView then makes the
 * model and the flow. The flow is held by a guarded pointer and also points back to the strategy,
 * so either side may go first.
 */
#include "view/tables/tableprivatepictureflow.h"

#include "view/core/auivocabulary.h"
#include "view/styles/styleregistry.h"
#include "view/tables/ntable.h"
#include "view/tables/valuecontainernode.h"
#include "view/widget/wpictureflow.h"
#include "view/widget/wtablemodel.h"

#include <QFontMetrics>

TablePrivatePictureFlow::TablePrivatePictureFlow(const NodePointer &owner)
    : TablePrivate(owner)
{}

TablePrivatePictureFlow::~TablePrivatePictureFlow()
{
    // The model goes with the strategy; the flow must not ask it any more.
    if (m_pictureFlow) {
        if (model())
            QObject::disconnect(model(), nullptr, m_pictureFlow.data(), nullptr);
        // The widget can outlive the strategy, so its back pointer is cleared here.
        m_pictureFlow->strategy = nullptr;
    }
}

bool TablePrivatePictureFlow::wantsPictureFlow(Node *table)
{
    auto *own = dynamic_cast<NTable *>(table);
    if (!own)
        return false;
    QString type;
    // The pseudo state is passed along so that the style lookup can take it into account.
    int state = own->tablePseudoState();
    own->styleAttribute(type, StyleAttribute::tableType, &state);
    if (type != QLatin1String("pictureFlow"))
        return false;
    const auto *column = dynamic_cast<const ValueContainerNode *>(own->columnNode(0).get());
    const NodePointer decoration = column ? column->decoration() : NodePointer();
    // A table styled "pictureFlow" whose first column is decorated with anything but an image is
    // refused, as is one without a first column.
    return decoration && decoration->tag() == aui::tag::Image;
}

QWidget *TablePrivatePictureFlow::createView(QWidget *parent)
{
    const QString name = node() ? node()->qaObjectName() : QString();
    // The model is set before the flow is created, because the flow receives this strategy in its
    // constructor.
    setModel(new WTableModel(nullptr, this, name));
    m_pictureFlow = new WPictureFlow(parent, this);
    return m_pictureFlow;
}

QWidget *TablePrivatePictureFlow::widget() const
{
    return m_pictureFlow.data();
}

void TablePrivatePictureFlow::setCurrentRow(int row)
{
    if (m_pictureFlow)
        m_pictureFlow->placeOn(row);
}

int TablePrivatePictureFlow::currentViewRow() const
{
    return m_pictureFlow ? m_pictureFlow->centerIndex() : -1;
}

QModelIndex TablePrivatePictureFlow::currentIndex() const
{
    return model() ? model()->index(currentViewRow(), 0) : QModelIndex();
}

void TablePrivatePictureFlow::refreshSlides()
{
    if (m_pictureFlow)
        m_pictureFlow->reloadSlides();
}

int TablePrivatePictureFlow::rowHeight() const
{
    // A flow has no rows to measure, so one text line in its font stands in for the row height.
    return m_pictureFlow ? QFontMetrics(m_pictureFlow->font()).lineSpacing() : 0;
}

void TablePrivatePictureFlow::setColors(const QColor &foreground, const QColor &background)
{
    if (!m_pictureFlow)
        return;
    TablePrivate::setColors(foreground, background);
    // Building the colour from rgb() drops the alpha value: a half-transparent red reaches the
    // flow as solid red. An invalid colour leaves the flow's background as it was.
    if (background.isValid())
        m_pictureFlow->setBackgroundColor(QColor(background.rgb()));
}

void TablePrivatePictureFlow::setBackgroundColor(const QColor &background)
{
    if (!m_pictureFlow)
        return;
    TablePrivate::setBackgroundColor(background);
    if (background.isValid())
        m_pictureFlow->setBackgroundColor(QColor(background.rgb()));
}
