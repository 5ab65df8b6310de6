/*
 * Represents one cell of a table column or screen array and passes what happens to it on to the
 * widgets that show it. createView gets a field controller from the container; while the table
 * edits the cell, an attached cell editor comes first for focus, clipboard and typed text, but
 * attribute changes reach both. Styles are looked up on the decoration, then the array, then the
 * universal rules, and applyStyle lays the current cell or row highlight over them. The container
 * is the key to nearly everything here, so removing() drops it last.
 */
#include "view/fields/nvalue.h"

#include "common/textutils.h"
#include "controller/controllerui.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fcombobox.h"
#include "view/fields/ftextedit.h"
#include "view/fields/fwidget.h"
#include "view/styles/colornames.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/tables/nmatrix.h"
#include "view/tables/nscrollgrid.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"
#include "view/tables/tableprivateitemview.h"
#include "view/tables/tableprivatematrix.h"
#include "view/tables/valuecontainernode.h"
#include "view/widget/dragwidgets.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wtextedit.h"

#include <QEvent>
#include <QLineEdit>

#include <climits>

namespace {

// Either controller may be null and is skipped; with an editor open, both show the same selection
// colours.
void setSelectionColors(FWidget *editor, FWidget *field, const QColor &highlight,
                        const QColor &highlightedText)
{
    for (FWidget *controller : {editor, field}) {
        if (controller)
            controller->setSelectionColors(highlight, highlightedText);
    }
}

} // namespace

// Watches the widget of an attached cell editor: once Qt is about to
// delete it, the Value lets go of the editor.
class NValue::TableEditorListener : public QObject
{
public:
    // The parent is the editor's widget, so the listener dies with the widget it watches.
    TableEditorListener(NValue *value, QObject *parent)
        : QObject(parent)
        , m_value(value)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The deletion event arrives while the widget still exists, so the editor can still be
        // asked for it. Comparing the widgets keeps a listener left from an earlier editor from
        // releasing a newer one.
        if (event->type() == QEvent::DeferredDelete && m_value && m_value->cellEditor() &&
            m_value->cellEditor()->widget() == watched)
            m_value->releaseTableEditor();
        return QObject::eventFilter(watched, event);
    }

private:
    // The shared reference keeps the Value alive for as long as the watched widget can still
    // report its deletion.
    Shared<NValue> m_value;
};

// The parent is the list that holds the Values; the container is the list's own parent, a column
// or a screen array. Without a parent the Value starts with no container, and setContainer can
// supply it later.
NValue::NValue(View *view, const NodePointer &parent, int id)
    : AuiValue(view, parent, id)
    , m_container(parent ? parent->parentNode() : NodePointer())
{
    if (auto *values = dynamic_cast<ValueContainerNode *>(m_container.get()))
        setDecoration(values->decoration().get());
    m_itemViewCell = computeItemViewCell();
}

NValue::~NValue() = default;

void NValue::setContainer(const NodePointer &container)
{
    m_container = container;
    if (auto *values = dynamic_cast<ValueContainerNode *>(m_container.get()))
        setDecoration(values->decoration().get());
    m_itemViewCell = computeItemViewCell();
}

// True when the table view draws the cell itself, so that the cell has no laid-out field of its
// own. A Value without a container counts as false.
bool NValue::computeItemViewCell() const
{
    if (!m_container)
        return false;
    if (m_container->tag() == aui::tag::TableColumn)
        return true;
    // A screen array's cells are drawn by its table view unless it lays
    // them out as fields, which it decides when its view is built.
    const auto *matrix = dynamic_cast<const NMatrix *>(m_container.get());
    return matrix && !matrix->isFieldMode();
}

int NValue::getPosX() const
{
    const auto *matrix = dynamic_cast<const NMatrix *>(m_container.get());
    const Node *d = matrix ? matrix->decoration().get() : nullptr;
    if (!d)
        return 0;
    // In a resizable ScrollGrid the answer is the decoration's own position for each cell, without
    // a step.
    if (matrix->isInResizableScrollGrid())
        return d->getPosX();
    // With 3 columns, a start of 4 and a step of 10, the cell at index 5 lies in column 5 % 3 = 2,
    // at 4 + 10 * 2 = 24. The product is formed in 64 bits so that a large step cannot overflow.
    const qint64 x =
        qint64(d->getPosX()) + qint64(matrix->getStepX()) * (index() % matrix->columnCountOrOne());
    // Half the int range is the limit, which leaves a caller room to add a size to the result
    // without overflow.
    return int(std::clamp<qint64>(x, INT_MIN / 2, INT_MAX / 2));
}

int NValue::getPosY() const
{
    const auto *matrix = dynamic_cast<const NMatrix *>(m_container.get());
    const Node *d = matrix ? matrix->decoration().get() : nullptr;
    if (!d)
        return 0;
    if (matrix->isInResizableScrollGrid())
        return d->getPosY();
    // The row comes from the whole division: index 5 with 3 columns is in row 1, so a start of 2
    // and a step of 8 give 10.
    const qint64 y =
        qint64(d->getPosY()) + qint64(matrix->getStepY()) * (index() / matrix->columnCountOrOne());
    return int(std::clamp<qint64>(y, INT_MIN / 2, INT_MAX / 2));
}

void NValue::requestFocus(int cursor)
{
    auto *values = dynamic_cast<ValueContainerNode *>(m_container.get());
    if (!values)
        return;
    // Holds a reference to this node across the calls into the view and the container.
    const NodePointer self(this);
    if (View *owner = view())
        owner->setCursorNode(self);
    int cursor2 = cursor;
    // A cursor of -1 means the whole text: for "abc" the range becomes 0 to 3. Without a line edit
    // there is no length to read, and the end stays -1.
    if (cursor == -1) {
        const QLineEdit *edit = controller() ? controller()->lineEdit() : nullptr;
        cursor = 0;
        cursor2 = edit ? int(edit->text().size()) : -1;
    }
    values->valueFocused(self, cursor, cursor2);
}

// A table column is only one part of its array, so there the array is the column's parent; a
// screen array is its own container.
Node *NValue::arrayNode() const
{
    if (!m_container)
        return nullptr;
    if (m_container->tag() == aui::tag::TableColumn)
        return m_container->parentNode().get();
    return m_container.get();
}

Node *NValue::tableNode() const
{
    return m_container && m_container->tag() == aui::tag::TableColumn
               ? m_container->parentNode().get()
               : nullptr;
}

int NValue::index() const
{
    // The position in the list, not a count of Values ever made: a buffer
    // that shrank and grew again numbers its new Values right.
    return std::max(0, indexInParent());
}

// Unlike index(), which answers 0 for a Value outside its list, this falls back to the base
// class's row.
int NValue::rowIndex() const
{
    const int position = indexInParent();
    return position >= 0 ? position : AuiValue::rowIndex();
}

// Turns the place in the buffer into the row in the program's array: with an offset of 20, the
// Value at index 3 shows row 23.
int NValue::programRow() const
{
    const Node *array = arrayNode();
    return (array ? array->getOffset() : 0) + index();
}

bool NValue::isEvenRow() const
{
    // Parity follows the program's row, not the place on screen, so a row keeps its stripe while
    // the array scrolls.
    return programRow() % 2 == 0;
}

int NValue::stylePseudoState() const
{
    const FWidget *field = controller();
    const int state = field ? field->stylePseudoState() : 0;
    // Exactly one of the two row bits is added to the field's state: 4 for an even row, 8 for an
    // odd one.
    return state | (isEvenRow() ? 4 : 8);
}

bool NValue::isPasswordCell() const
{
    const Node *d = decoration();
    return d && d->hasIsPassword() && d->isSetIsPassword() && d->getIsPassword();
}

// --- view ---

void NValue::createView()
{
    // The constructor's answer may be out of date, since a screen array settles on field mode only
    // when its view is built.
    m_itemViewCell = computeItemViewCell();
    // A second call changes nothing once a controller exists.
    if (controller())
        return;
    auto *values = dynamic_cast<ValueContainerNode *>(m_container.get());
    if (!values)
        return;
    if (!decoration())
        setDecoration(values->decoration().get());
    FWidget *field = values->createValueWidget(NodePointer(this));
    if (!field)
        return;
    setController(field);
    setWidget(field->widget());
    auto *d = dynamic_cast<Decoration *>(decoration());
    // Only a cell laid out as a field takes the decoration's attributes now; one drawn by the
    // table view takes them when an editor is attached.
    if (!m_itemViewCell && d)
        d->copyAttributesTo(NodePointer(this));
    Node *array = arrayNode();
    const QString one = QStringLiteral("1");
    const QString zero = QStringLiteral("0");
    // Changes that came before the controller existed reached no widget, so the present state is
    // replayed here.
    attributeChanged(aui::attr::active, array && array->getActive() ? one : zero);
    attributeChanged(aui::attr::value, getValue());
    if (array && array->isDialogTypeSet()) {
        const QString type = array->effectiveDialogType();
        // Read-only in a display array, and in any other dialog while the array is inactive.
        field->setReadOnly(type == aui::val::DisplayArray || !array->getActive());
        attributeChanged(aui::attr::dialogType, type);
    }
    if (m_itemViewCell)
        applyStyle(nullptr);
    if (m_container->isAttributeSet(aui::attr::noEntry))
        attributeChanged(aui::attr::noEntry, m_container->getNoEntry() ? one : zero);
    // The widget starts hidden; showWidget shows it and puts it into the container.
    if (QWidget *own = widget())
        own->hide();
    afterUpdateDone();
}

void NValue::removing()
{
    // The table's open editor edits this Value: it closes with it.
    if (m_cellEditor) {
        auto *table = dynamic_cast<NTable *>(tableNode());
        if (table && table->strategy())
            table->strategy()->closeCurrentEditor();
    }
    // Must run while the container is still set: the release finds its table or matrix through it.
    releaseTableEditor();
    // A cell laid out as a field gives its place in the array's grid back,
    // whether the runtime removes the cell, its list or its array.
    if (flags().laidOut && dynamic_cast<NMatrix *>(m_container.get()))
        m_container->removeChildWidget(NodePointer(this));
    AuiValue::removing();
    // Cleared last, because the steps above reach the array through it.
    m_container = nullptr;
}

void NValue::attributeChanged(const char *name, const QString &value)
{
    auto *d = dynamic_cast<Decoration *>(decoration());
    // The decoration owns the date and time formats, so it hears of a new type before the widgets
    // below do and they meet formats that already fit.
    if (name == aui::attr::varType && d &&
        (d->tag() == aui::tag::TimeEdit || d->tag() == aui::tag::DateTimeEdit ||
         d->tag() == aui::tag::DateEdit))
        d->attributeChanged(name, value);
    const Node *array = arrayNode();
    // While an editor is open, a Value past the buffer's end takes no changes: with a buffer of 10
    // rows, index 9 still does and index 10 does not.
    if (m_cellEditor && array && index() >= array->getBufferSize())
        return;
    if (FWidget *field = controller()) {
        // Visibility is handled by the node alone and is not passed to the widgets.
        if (name == aui::attr::hidden) {
            AuiValue::attributeChanged(name, value);
        } else {
            // Both controllers are told, so the field is up to date when the editor closes.
            if (m_cellEditor)
                m_cellEditor->updateAttribute(name, value);
            if (name == aui::attr::active)
                applyActiveState(value);
            field->updateAttribute(name, value);
        }
    }
    // Cursor changes reach the base class even when no controller exists yet.
    if (name == aui::attr::cursor || name == aui::attr::cursor2)
        AuiValue::attributeChanged(name, value);
}

void NValue::applyActiveState(const QString &value)
{
    FWidget *field = controller();
    const Node *array = arrayNode();
    if (!field || !array)
        return;
    const QString type = array->effectiveDialogType();
    const bool on = value == QLatin1String("1");
    // In a plain input or construct only one row takes input: the field is active only if its row
    // is the array's current row, the container is active and the value is "1". Other dialogs
    // follow the value alone.
    if (type == aui::val::Input || type == aui::val::Construct) {
        const bool currentRow = programRow() == array->getCurrentRow();
        field->setActive(currentRow && m_container && m_container->getActive() && on ? 1 : 0);
    } else {
        field->setActive(on ? 1 : 0);
    }
}

bool NValue::handleKey(QKeyEvent *event)
{
    // The line edit, or the text edit, of the editor the table opened, else
    // the field's own, keeps its navigation keys.
    FWidget *target = controller() ? serving() : nullptr;
    return target && target->handleNavigationKey(event);
}

void NValue::afterUpdateDone()
{
    if (FWidget *field = controller())
        field->afterUpdateDone();
    if (m_cellEditor)
        m_cellEditor->afterUpdateDone();
    // The pair holds foreground, then background; an invalid background means that no highlight is
    // in force.
    if (FWidget *field = controller(); field && m_fieldHighlight.second.isValid())
        field->applyColorAttributes(m_fieldHighlight.first, m_fieldHighlight.second);
}

void NValue::afterUpdate()
{
    AuiValue::afterUpdate();
    if (m_cellEditor)
        m_cellEditor->resetInputState();
}

void NValue::takeFocus()
{
    FWidget *target = m_cellEditor ? m_cellEditor.data() : controller();
    // Focus already asked for and held is left alone, which spares a restyling.
    if (focusRequested() && target && target->hasFocus())
        return;
    setFocusRequested(true);
    applyStyle(nullptr);
    if (!target)
        return;
    target->setFocus();
    // Records whether the focus really arrived, since Qt may not grant it at once, for example in
    // a window that is not active.
    if (View *owner = view())
        owner->setFocusTaken(target->hasFocus());
}

void NValue::applyCursor()
{
    if (FWidget *target = m_cellEditor ? m_cellEditor.data() : controller())
        target->applyCursor();
}

void NValue::editCopy()
{
    // A password's value never reaches the clipboard.
    if (isPasswordCell())
        return;
    if (FWidget *target = m_cellEditor ? m_cellEditor.data() : controller())
        target->editCopy();
}

void NValue::editCut()
{
    if (isPasswordCell())
        return;
    if (FWidget *target = m_cellEditor ? m_cellEditor.data() : controller())
        target->editCut();
}

void NValue::editPaste()
{
    if (FWidget *target = m_cellEditor ? m_cellEditor.data() : controller())
        target->editPaste();
}

bool NValue::isEditable() const
{
    const Node *d = decoration();
    const bool textEdit = d && d->tag() == aui::tag::TextEdit;
    // An open editor decides by its kind alone. The read-only and active checks below apply only
    // to the field's own controller.
    if (m_cellEditor)
        return textEdit || m_cellEditor->lineEdit();
    const FWidget *field = controller();
    if (!field || field->isReadOnly())
        return false;
    return field->activeState() == 1 && (field->lineEdit() || textEdit);
}

bool NValue::keepsInputForIdleAction() const
{
    // The cell editor serves while it is open, else the field controller.
    const FWidget *own = m_cellEditor ? m_cellEditor.data() : controller();
    return own && own->isCompleterPopupVisible();
}

void NValue::setInsertMode(bool on)
{
    // The table view edits through its cell editor while one is open.
    if (FWidget *target = m_cellEditor ? m_cellEditor.data() : controller())
        target->setInsertMode(on);
}

void NValue::askForValueValidation(bool ask)
{
    if (FWidget *target = m_cellEditor ? m_cellEditor.data() : controller())
        target->askForValueValidation(ask);
}

QString NValue::qaObjectName() const
{
    const NodePointer enclosing = const_cast<NValue *>(this)->window();
    if (!enclosing)
        return QString();
    QString colName;
    if (m_container)
        m_container->getAttribute(colName, aui::attr::colName);
    // In a window named "w1", the third Value of column "name" becomes "w1_Value_name_2". The
    // number is the place in the buffer, so it stays the same when scrolling brings another row
    // into it.
    return enclosing->getName() + QLatin1String("_Value_") + colName + QLatin1Char('_') +
           QString::number(index());
}

// --- style ---

void NValue::styleAttribute(QString &value, int attribute, int *state)
{
    const StyleRegistry *registry = view() ? view()->styleRegistry() : nullptr;
    // The state works both ways: -1 on entry asks for the cell's own state, and -1 on return says
    // that no style uses this attribute. Callers must therefore not reuse the variable for another
    // lookup without setting it again.
    if (!registry || !registry->isAttributeUsed(attribute)) {
        value = QString();
        if (state)
            *state = -1;
        return;
    }
    int wanted = state ? *state : -1;
    if (wanted == -1) {
        wanted = stylePseudoState();
        if (state)
            *state = wanted;
    }
    QString candidate;
    int best = -1;
    const Node *d = decoration();
    if (d) {
        int matched = -1;
        const QString found =
            registry->lookup(attribute, d->tag(), d->styleName(), wanted, &matched);
        // An exact match of the wanted state ends the search; a weaker one is kept as a candidate.
        if (!found.isNull() && matched == wanted) {
            value = found;
            return;
        }
        if (!found.isNull()) {
            candidate = found;
            best = matched;
        }
    }
    if (const Node *array = arrayNode()) {
        int matched = -1;
        const QString found =
            registry->lookup(attribute, array->tag(), array->styleName(), wanted, &matched);
        if (!found.isNull() && matched == wanted) {
            value = found;
            return;
        }
        // Only a higher matched state replaces the candidate, so on a tie the decoration wins over
        // the array and both win over the universal rule. If the decoration matched 0 and the
        // array 4, the array's value is taken.
        if (!found.isNull() && matched > best) {
            candidate = found;
            best = matched;
        }
    }
    int matched = -1;
    const QString universal = registry->lookupUniversal(attribute, wanted, &matched);
    if (!universal.isNull() && matched > best)
        candidate = universal;
    value = candidate;
}

void NValue::applyStyle(int *state)
{
    int pseudoState = state && *state != -1 ? *state : stylePseudoState();
    auto *table = dynamic_cast<NTable *>(tableNode());
    auto *matrix = dynamic_cast<NMatrix *>(m_container.get());
    const bool fieldMode = matrix && matrix->isFieldMode();
    const QString type = effectiveDialogType();
    const bool display = type == aui::val::DisplayArray;
    // A display array's table view draws its own highlight.
    if (!fieldMode && (!(table || matrix) || display)) {
        AuiValue::applyStyle(&pseudoState);
        return;
    }
    const Node *current = currentArrayValue();
    // When there is no table, the check above guarantees a matrix, so it can be used here without
    // a test.
    const bool isCurrent = current == this && (table || matrix->isFocusNode());
    // A screen array in a ScrollGrid takes the grid's highlight styles.
    const NodePointer grid = matrix ? matrix->scrollGrid() : NodePointer();
    Node *source = grid ? grid.get() : this;
    // True when the highlight belongs to a single field rather than to the whole row; it decides
    // below which of the two rules counts.
    const bool fieldFocus =
        table ? table->getFocusOnField() : grid && NScrollGrid::hasMatrixWithoutCurrentRow(grid);
    // Each lookup gets its own copy: an attribute no style defines answers
    // with the state -1.
    const auto lookup = [source, pseudoState](int attribute) {
        QString value;
        int wanted = pseudoState;
        source->styleAttribute(value, attribute, &wanted);
        return value;
    };
    const QString cellRule = lookup(StyleAttribute::highlightCurrentCell);
    const QString rowRule = lookup(StyleAttribute::highlightCurrentRow);
    QColor background = colorFromName(lookup(StyleAttribute::highlightColor));
    QColor foreground = colorFromName(lookup(StyleAttribute::highlightTextColor));
    // The default differs by dialog: a display array with field focus highlights the current cell
    // unless the rule says false, while other dialogs do so only if it says true.
    const bool highlighted = display ? isCurrent && fieldFocus && !isFalseString(cellRule)
                                     : isCurrent && isTrueString(cellRule);
    bool rowOn = false;
    // The row rule is read for field-mode cells only, and has the same split: on by default in a
    // display array without field focus, otherwise only when asked for.
    if (fieldMode && current == this)
        rowOn = display && !fieldFocus ? !isFalseString(rowRule) : isTrueString(rowRule);
    // The defaults are the cell widget's own selection colours.
    const auto own = [this, table](QPalette::ColorRole role) {
        // The field's controller is asked first, then the open editor; if neither has a widget,
        // the table's palette answers.
        for (const FWidget *field : {static_cast<const FWidget *>(controller()),
                                     static_cast<const FWidget *>(m_cellEditor.data())}) {
            if (field && field->widget())
                return field->ownSelectionColor(role);
        }
        const QWidget *w = table ? table->widget() : nullptr;
        return w ? w->palette().color(role) : QColor();
    };
    if (!background.isValid())
        background = own(QPalette::Highlight);
    if (!foreground.isValid())
        foreground = own(QPalette::HighlightedText);
    // The row highlight covers the array's current value when the array is not the focus node, and
    // also in a display array without field focus. In that last case highlighted is false, but
    // rowOn is true unless its rule says false, so the cell is still marked.
    const bool applied =
        highlighted || (rowOn && (!isCurrent || (isCurrent && display && !fieldFocus)));
    // The field-mode highlight outlasts the controller's own colour step of
    // the same update.
    m_fieldHighlight =
        fieldMode && applied ? std::make_pair(foreground, background) : std::pair<QColor, QColor>();
    if (applied) {
        applyColors(foreground, background);
    } else {
        // A field-mode cell that loses the highlight is first marked as not current, then given
        // its plain style.
        if (fieldMode && controller())
            controller()->setCurrent(false);
        AuiValue::applyStyle(&pseudoState);
    }
    FWidget *field = controller();
    if (fieldMode && display && matrix->getActive() && field && field->widget()) {
        // A display array's field-mode cell selects in its own colours.
        const QWidget *w = field->widget();
        const QPalette palette = w->palette();
        field->setSelectionColors(palette.color(w->backgroundRole()),
                                  palette.color(w->foregroundRole()));
    } else if (type == aui::val::InputArray && isCurrent && applied) {
        // Selected text of the current input cell shows the highlight
        // reversed.
        setSelectionColors(m_cellEditor.data(), field, foreground, background);
    } else {
        setSelectionColors(m_cellEditor.data(), field, QColor(), QColor());
    }
    applyFont(&pseudoState);
}

void NValue::applyColors(const QColor &foreground, const QColor &background)
{
    if (m_cellEditor)
        m_cellEditor->applyColorAttributes(foreground, background);
    if (FWidget *field = controller())
        field->applyColorAttributes(foreground, background);
}

bool NValue::isHidden() const
{
    if (const Node *table = tableNode()) {
        // Hides buffer rows past the end of the data: with an offset of 95 and a size of 100,
        // index 4 shows the last row and index 5 is hidden. The sum is taken in 64 bits to avoid
        // overflow.
        if (qint64(table->getOffset()) + index() >= table->getSize())
            return true;
    }
    return m_container ? m_container->isHidden() : AuiValue::isHidden();
}

QString NValue::effectiveDialogType() const
{
    const QString own = m_container ? m_container->effectiveDialogType() : QString();
    if (!own.isEmpty())
        return own;
    const Node *array = arrayNode();
    return array ? array->effectiveDialogType() : QString();
}

bool NValue::isDialogTypeSet() const
{
    const Node *array = arrayNode();
    return array && array->isDialogTypeSet();
}

// --- cell editor ---

void NValue::attachTableEditor(FWidget *editor)
{
    // The previous editor is let go first, so at most one is attached; a null editor only
    // detaches.
    releaseTableEditor();
    if (!editor)
        return;
    m_cellEditor = editor;
    editor->setActive(1);
    // The new editor starts without the decoration's settings; copying them again sends them
    // through this Value.
    if (auto *d = dynamic_cast<Decoration *>(decoration()))
        d->copyAttributesTo(NodePointer(this));
    applyStyle(nullptr);
    editor->updateAlignment();
    if (QWidget *own = editor->widget()) {
        auto *listener = new TableEditorListener(this, own);
        own->installEventFilter(listener);
    }
}

void NValue::releaseTableEditor()
{
    FWidget *editor = m_cellEditor.data();
    if (!editor)
        return;
    // Cleared before the rest, so a call that comes back here during the clean-up finds nothing to
    // release.
    m_cellEditor.clear();
    auto *table = dynamic_cast<NTable *>(tableNode());
    if (m_itemViewCell && table && view() && view()->pixMapFactory())
        view()->pixMapFactory()->forgetNode(NodePointer(this));
    // The view that still shows the editor disposes of it; one it let go is
    // ours to dispose of.
    TablePrivate *strategy = table ? table->strategy() : nullptr;
    // A screen array is its own container, so it supplies the strategy that tableNode cannot find.
    if (auto *matrix = dynamic_cast<NMatrix *>(m_container.get()))
        strategy = matrix->strategy();
    const auto *items = dynamic_cast<const TablePrivateItemView *>(strategy);
    // Ownership test: while the view still records this editor, it is only renamed here and not
    // deleted.
    if (items && items->cellEditor == editor) {
        editor->setObjectName(QStringLiteral("DragFWidget"));
        return;
    }
    if (QWidget *own = editor->widget())
        releaseDragWidget(own);
    // Deletion waits for the event loop, because this can run inside the event filter of the
    // editor's own widget.
    editor->deleteLater();
}

// --- shown, images, font ---

FWidget *NValue::serving() const
{
    // The one rule for who serves the cell: the editor while attached, else the field, and null
    // when there is neither.
    return m_cellEditor ? m_cellEditor.data() : controller();
}

void NValue::scheduleShow()
{
    if (!m_showPending)
        return;
    // Reset before the call, since showWidget sets it again if there is still no widget.
    m_showPending = false;
    showWidget();
}

void NValue::showWidget()
{
    // A request that comes before the widget exists is remembered, and scheduleShow carries it out
    // later.
    if (!widget()) {
        m_showPending = true;
        return;
    }
    Node::showWidget();
    if (m_container)
        m_container->insertChildWidget(NodePointer(this));
}

void NValue::hideWidget()
{
    if (!widget())
        return;
    // Hiding gives up the place in the container as well, and showWidget takes it back.
    Node::hideWidget();
    if (m_container)
        m_container->removeChildWidget(NodePointer(this));
}

bool NValue::showsNoImage() const
{
    const Node *d = decoration();
    const Node *table = tableNode();
    // Applies only to ButtonEdit and DateEdit cells of a table whose dialog type is set to one of
    // the input kinds; setPixmap then leaves the field without its picture.
    if (!d || !table || !(d->tag() == aui::tag::ButtonEdit || d->tag() == aui::tag::DateEdit) ||
        !table->isDialogTypeSet())
        return false;
    const QString &type = table->getDialogType();
    return type == aui::val::Input || type == aui::val::Construct || type == aui::val::InputArray;
}

bool NValue::setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                       Node::pixmapType type)
{
    // A cell has no background picture of its own.
    if (apply)
        return true;
    // An open editor takes the picture even where showsNoImage keeps it from the field.
    if (m_cellEditor)
        m_cellEditor->setPixmap(pixmap, name, false, type);
    else if (FWidget *field = controller(); field && !showsNoImage())
        field->setPixmap(pixmap, name, false, type);
    return true;
}

void NValue::setSVG(const QByteArray &data, const QString &name, bool apply, Node::pixmapType type)
{
    // Unlike a pixmap, an SVG to be applied as background goes to the node itself; otherwise the
    // serving controller gets it.
    if (apply)
        Node::setSVG(data, name, apply, type);
    else if (FWidget *target = serving())
        target->setSVG(data, name, false, type);
}

void NValue::setSVGByFile(const QString &file, const QString &name, bool apply,
                          Node::pixmapType type)
{
    if (apply)
        Node::setSVGByFile(file, name, apply, type);
    else if (FWidget *target = serving())
        target->setSVGByFile(file, name, false, type);
}

void NValue::applyFont(int *state)
{
    QWidget *target = widget();
    // The editor's widget gets the font only when the cell has no widget of its own.
    if (!target && m_cellEditor)
        target = m_cellEditor->widget();
    if (target)
        applyStyleFont(target, state ? *state : -1);
}

bool NValue::transparentByDefault() const
{
    const Node *d = decoration();
    return d ? d->transparentByDefault() : AuiValue::transparentByDefault();
}

bool NValue::hasScreenRecord() const
{
    return m_container && m_container->hasScreenRecord();
}

bool NValue::isSetScreenRecord() const
{
    return m_container && m_container->isSetScreenRecord();
}

// Null for a Value in neither a table nor a screen array, so callers must test the result.
Node *NValue::currentArrayValue() const
{
    if (auto *matrix = dynamic_cast<const NMatrix *>(m_container.get()))
        return matrix->currentValue().get();
    if (auto *table = dynamic_cast<const NTable *>(tableNode()))
        return table->currentCellValue().get();
    return nullptr;
}

void NValue::replayPendingContextMenu()
{
    Node *current = currentArrayValue();
    const auto *currentCell = dynamic_cast<const NValue *>(current);
    const Node *currentContainer = currentCell ? currentCell->container() : nullptr;
    // For the current cell, or in a display array, the array replays the menu for all its cells.
    // Any other cell first has its field copy to the clipboard.
    if (current == this ||
        (currentContainer && currentContainer->effectiveDialogType() == aui::val::DisplayArray)) {
        if (Node *array = arrayNode())
            array->replayPendingContextMenu();
        return;
    }
    // The weak pointer turns null if the view is destroyed during the call below, and self keeps
    // this node valid, so both can still be examined afterwards.
    const QPointer<View> owner(view());
    const NodePointer self(this);
    if (FWidget *field = controller())
        field->invokeCopyToClipboard();
    if (!owner || owner->isEnded() || owner->isClosed())
        return;
    const NodePointer &userInterface = owner->userInterfaceNode();
    if (userInterface && (userInterface->flags().beingRemoved || userInterface->flags().removed))
        return;
    flags().contextMenuPending = false;
}

// --- values from the client ---

void NValue::pasteValue(const QString &text)
{
    const Node *d = decoration();
    // An open combo box takes the text as a whole value instead of inserting it, and ignores text
    // equal to the present value. The pending text is set before the update so that it is in place
    // when the new value arrives.
    if (m_cellEditor && d && d->tag() == aui::tag::ComboBox) {
        if (text == getValue())
            return;
        if (auto *combo = dynamic_cast<FComboBox *>(m_cellEditor.data())) {
            combo->setPendingValueText(text);
            combo->updateAttribute(aui::attr::value, text);
        }
        return;
    }
    if (m_cellEditor) {
        if (QLineEdit *edit = m_cellEditor->lineEdit()) {
            // Both ways insert at the cursor and keep the rest of the line; the application's own
            // line edit filters the text first.
            if (auto *own = qobject_cast<WLineEdit *>(edit))
                own->insertFiltered(text);
            else
                edit->insert(text);
            return;
        }
    }
    // With no line edit to insert into, the text replaces the whole shown value.
    attributeChanged(aui::attr::value, text);
    afterUpdateDone();
}

void NValue::setValueFromClient(const QString &text)
{
    const NodePointer self(this);
    // Text goes into the current cell, as into the current field; the node
    // keeps the runtime's value until the runtime takes the new one.
    setFocusRequested(true);
    if (FWidget *own = m_cellEditor ? m_cellEditor.data() : controller()) {
        if (QLineEdit *edit = own->lineEdit())
            edit->setText(text);
        // A multi-line editor has no line edit; the value it shows is what
        // goes to the runtime.
        else if (auto *multiLine = qobject_cast<FTextEdit *>(own); multiLine && multiLine->editor())
            multiLine->editor()->setText(text);
    }
    // The event is queued even when no widget took the text, so the runtime still hears of the
    // value.
    if (ControllerUI *queue = view() ? view()->controllerUI() : nullptr)
        queue->addConfigureEvent(self, aui::attr::value, text);
}
