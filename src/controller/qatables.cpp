// The "qa" calls that read tables and screen arrays: cells by their ids,
// column headers, the focused cell, the current row and matrix cells.
#include "controller/qa.h"

#include "common/textutils.h"
#include "view/core/auivocabulary.h"
#include "view/fields/fbuttonedit.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/fields/nvalue.h"
#include "view/tables/nmatrix.h"
#include "view/tables/ntable.h"
#include "view/tables/ntablecolumn.h"
#include "view/tables/tableprivate.h"
#include "view/tables/tableprivatematrix.h"
#include "view/widget/wbuttonedit.h"
#include "view/widget/wbuttoneditbutton.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>

namespace {

QString headerText(QAbstractItemModel *model, int column)
{
    return model ? model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                 : QString();
}

// The controller of a Value: the one whose widget is alive (its own, or the
// table's cell editor), else whichever there is.
FWidget *cellController(const NodePointer &value)
{
    auto *element = dynamic_cast<FormElement *>(value.get());
    FWidget *own = element ? element->controller() : nullptr;
    auto *cell = dynamic_cast<NValue *>(value.get());
    FWidget *editor = cell ? cell->cellEditor() : nullptr;
    if (own && own->widget())
        return own;
    if (editor && editor->widget())
        return editor;
    return own ? own : editor;
}

// The Value's page row: its place among the ValueList's Values.
int pageRowOf(const NodePointer &value)
{
    const NodePointer &list = value->parentNode();
    if (!list)
        return 0;
    int row = 0;
    for (const NodePointer &sibling : list->childNodes()) {
        if (sibling.get() == value.get())
            break;
        if (sibling->tag() != aui::tag::SpacerItem)
            ++row;
    }
    return row;
}

} // namespace

QString QA::tableItemAttribute(WTableItem *item, const QString &attribute)
{
    if (attribute == QLatin1String("text"))
        return item->text;
    if (attribute == QLatin1String("alignment")) {
        if (item->alignment & Qt::AlignRight)
            return QStringLiteral("2");
        if (item->alignment & Qt::AlignHCenter)
            return QStringLiteral("4");
        return QStringLiteral("1");
    }
    if (attribute == QLatin1String("paletteBackgroundColor"))
        return item->backgroundColor().name();
    if (attribute == QLatin1String("paletteForegroundColor"))
        return item->foregroundColor().name();
    if (attribute == QLatin1String("imageName"))
        return item->imageName;
    if (attribute == QLatin1String("treeExpanded"))
        return QString::number(item->treeExpanded());
    return QStringLiteral("error");
}

void QA::getTableAttributeById()
{
    if (wrongCount(count() != 4))
        return;
    const QString tabName = paramValue(0);
    const QString attribute = paramValue(3);
    const NodePointer column = findTableColumn(tabName, intParam(1), true);
    if (!column) {
        returnErrorString(QStringLiteral("no table column pointer"));
        return;
    }
    const NodePointer value = nodeOf(intParam(2));
    if (!value) {
        returnErrorString(QStringLiteral("no value pointer"));
        return;
    }
    if (value->tag() != aui::tag::Value) {
        returnErrorString(QStringLiteral("valueId no Value"));
        return;
    }
    const NodePointer &list = value->parentNode();
    if (!list || list->parentNode().get() != column.get()) {
        returnErrorString(QStringLiteral("valueId not belongs to TableColumn"));
        return;
    }
    FWidget *controller = cellController(value);
    if (!controller) {
        returnErrorString(QStringLiteral("no FWidget"));
        return;
    }
    if (QWidget *widget = controller->widget()) {
        const QVariant property = widget->property(attribute.toLocal8Bit().constData());
        if (!property.isValid()) {
            returnErrorString(QStringLiteral("property not found"));
            return;
        }
        returnString(property.toString());
        return;
    }
    auto *tableColumn = static_cast<NTableColumn *>(column.get());
    NTable *table = tableColumn->table();
    TablePrivate *strategy = table ? table->strategy() : nullptr;
    WTableItem *item = nullptr;
    if (strategy && strategy->model())
        item = strategy->model()->item(pageRowOf(value) + table->getOffset(),
                                       tableColumn->columnIndex());
    if (!item) {
        returnErrorString(QStringLiteral("no TableItem"));
        return;
    }
    returnString(tableItemAttribute(item, attribute));
}

void QA::getTableColumnInfo()
{
    if (wrongCount(count() != 4))
        return;
    const QString tabName = paramValue(0);
    const QString attribute = paramValue(3);
    const NodePointer tableNode = findTable(tabName, intParam(1), true);
    if (!tableNode) {
        returnErrorString(QStringLiteral("table not found"));
        return;
    }
    const NodePointer column = findTableColumn(tabName, intParam(2), true);
    if (!column) {
        returnErrorString(QStringLiteral("table column not found"));
        return;
    }
    auto *table = static_cast<NTable *>(tableNode.get());
    TablePrivate *strategy = table->strategy();
    QHeaderView *header = strategy ? strategy->headerView() : nullptr;
    WTableModel *model = strategy ? strategy->model() : nullptr;
    const int c = static_cast<NTableColumn *>(column.get())->columnIndex();
    QString text;
    if (attribute == QLatin1String("text"))
        text = headerText(model, c);
    else if (attribute == QLatin1String("pixelWidth"))
        text = QString::number(header ? header->sectionSize(c) : 0);
    else if (attribute == QLatin1String("resizable"))
        text = header && header->sectionResizeMode(c) == QHeaderView::Interactive
                   ? QStringLiteral("1")
                   : QStringLiteral("0");
    else if (attribute == QLatin1String("visible"))
        text = column->isHidden() ? QStringLiteral("0") : QStringLiteral("1");
    else if (attribute == QLatin1String("x"))
        text = QString::number(header ? header->sectionPosition(c) : -1);
    else if (attribute == QLatin1String("alignment"))
        text = qtEnumName("Alignment", model ? model->headerAlignment(c) : 0);
    else {
        returnErrorString(QStringLiteral("wrong attribute \"%1\", should be text, pixelWidth , "
                                         "resizable, visible, x or alignment, ")
                              .arg(attribute));
        return;
    }
    returnString(text);
}

void QA::getTableWidgetColumnAttribute()
{
    if (wrongCount(count() != 3))
        return;
    auto *view = qobject_cast<QTableView *>(findWidget(paramValue(0)));
    if (!view) {
        returnErrorString(QStringLiteral("table not found"));
        return;
    }
    const QString attribute = paramValue(2);
    if (!attribute.contains(QLatin1String("visible"), Qt::CaseInsensitive)) {
        returnErrorString(
            QStringLiteral("wrong attribute \"%1\", should be 'visible'.").arg(attribute));
        return;
    }
    returnString(view->isColumnHidden(intParam(1)) ? QStringLiteral("0") : QStringLiteral("1"));
}

void QA::getTableFocusColumnRow()
{
    if (wrongCount(count() != 2))
        return;
    const QString tabName = paramValue(0);
    const NodePointer tableNode = findTable(tabName, intParam(1), true);
    if (tableNode) {
        auto *table = static_cast<NTable *>(tableNode.get());
        TablePrivate *strategy = table->strategy();
        const int c = strategy ? strategy->currentColumn() : -1;
        if (c == -1) {
            returnErrorString(QStringLiteral("no visible current cell"));
            return;
        }
        const QString header = headerText(strategy->model(), c);
        const QList<NodePointer> columns = table->childrenByTag(aui::tag::TableColumn, false);
        if (columns.isEmpty()) {
            returnErrorString(QStringLiteral("table has no children"));
            return;
        }
        NodePointer match = columns.last();
        for (const NodePointer &column : columns) {
            if (static_cast<NTableColumn *>(column.get())->columnIndex() == c) {
                match = column;
                break;
            }
        }
        const QString columnText = match->getText();
        const int matchIndex = static_cast<NTableColumn *>(match.get())->columnIndex();
        if (matchIndex != c || columnText != header) {
            returnErrorString(
                QStringLiteral("column label does not match: %1 != %2").arg(columnText, header));
            return;
        }
        QString colName;
        match->getAttribute(colName, aui::attr::colName);
        returnString(QStringLiteral("%1,%2").arg(colName).arg(strategy->currentViewRow()));
        return;
    }
    int found = 0;
    QObject *object = findObject(tabName, "QWidget", true, found);
    auto *items = qobject_cast<QAbstractItemView *>(object);
    if (!items) {
        returnErrorString(QStringLiteral("table not found"));
        return;
    }
    const QModelIndex current = items->currentIndex();
    returnString(QStringLiteral("%1,%2")
                     .arg(headerText(items->model(), current.column()))
                     .arg(current.row()));
}

void QA::getTableCurrentRowData()
{
    if (wrongCount(count() < 1))
        return;
    int found = 0;
    auto *items =
        qobject_cast<QAbstractItemView *>(findObject(paramValue(0), "QWidget", true, found));
    if (!items || !items->model()) {
        returnErrorString(QStringLiteral("table not found"));
        return;
    }
    QAbstractItemModel *model = items->model();
    const QModelIndex current = items->currentIndex();
    const int columns = model->columnCount(items->rootIndex());
    const QString title = count() > 1 ? paramValue(1) : QString();
    const auto cellText = [&](int column) {
        return model->index(current.row(), column, current.parent())
            .data(Qt::DisplayRole)
            .toString();
    };
    if (title.isEmpty()) {
        QStringList texts;
        for (int column = 0; column < columns; ++column)
            texts.append(cellText(column));
        returnString(texts.join(QLatin1Char('|')));
        return;
    }
    bool matched = false;
    QString text;
    for (int column = 0; column < columns; ++column) {
        if (headerText(model, column) == title) {
            text = cellText(column);
            matched = true;
        }
    }
    if (!matched) {
        returnErrorString(QStringLiteral("colTitle '%1' not found").arg(title));
        return;
    }
    returnString(text);
}

void QA::getMatrixInfo()
{
    if (wrongCount(count() < 3))
        return;
    const NodePointer node = nodeOf(intParam(0));
    const int row = intParam(1);
    const QString attribute = paramValue(2);
    int code = -1;
    QString text;
    auto *matrix =
        node && node->tag() == aui::tag::Matrix ? static_cast<NMatrix *>(node.get()) : nullptr;
    if (matrix && row < matrix->getPageSize()) {
        TablePrivate *strategy = matrix->isFieldMode() ? nullptr : matrix->strategy();
        WTableItem *item = nullptr;
        if (strategy && strategy->model())
            item = strategy->model()->item(row + matrix->getOffset(), 0);
        const NodePointer value = matrix->valueAt(row);
        if (attribute == QLatin1String("text")) {
            if (strategy) {
                if (item) {
                    text = item->text;
                    code = 0;
                }
            } else if (QWidget *widget = value ? value->widget() : nullptr) {
                QVariant property = widget->property("text");
                if (!property.isValid()) {
                    if (auto *field = widget->findChild<QWidget *>(widget->objectName() +
                                                                   QLatin1String("_FIELD")))
                        property = field->property("text");
                }
                if (!property.isValid()) {
                    for (QObject *child : widget->children()) {
                        property = child->property("text");
                        if (property.isValid())
                            break;
                    }
                }
                if (property.isValid()) {
                    text = property.toString();
                    code = 0;
                }
            }
        } else if (attribute == QLatin1String("buttonEditImage")) {
            const NodePointer &decoration = matrix->decoration();
            if (decoration && decoration->tag() == aui::tag::ButtonEdit && value) {
                // What the button shows, not the name the runtime sent.
                FWidget *controller = cellController(value);
                auto *edit = controller ? qobject_cast<FButtonEdit *>(controller) : nullptr;
                WButtonEdit *widget =
                    edit ? edit->buttonEdit() : qobject_cast<WButtonEdit *>(value->widget());
                if (edit || widget) {
                    if (widget && widget->button())
                        text = widget->button()->imageName();
                    code = 0;
                }
            }
        } else if (strategy) {
            if (item) {
                text = tableItemAttribute(item, attribute);
                code = 0;
            }
        } else {
            raiseError(QStringLiteral("no QA support for attribute:%1 in non table Matrix")
                           .arg(attribute));
        }
        // A row the table holds no item for is not found, whatever the
        // attribute: the button's image is still told.
        if (strategy && !item)
            code = -1;
    }
    beginResult(FCStatus::Ok);
    addIntReturn(2, false, code);
    addStringReturn(1, false, text);
    sendResult();
}
