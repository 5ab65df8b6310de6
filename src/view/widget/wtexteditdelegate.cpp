/*
 * Paints TextEdit cells by filling a parentless editor with the cell's value and rendering it into
 * the cell, and lays one live read-only editor over the cell under the pointer. paint() prepares
 * both; the live one is placed and shown later, from the event loop. They share mouseOverRow,
 * which takeAwayEditor() sets to -1 so that a placement still pending does nothing. Scroll offsets
 * are kept per persistent index, written when the live editor is taken away and read when the cell
 * is next painted. Cell editing is separate: setEditorData and setModelData work on the editor
 * handed to them.
 */
#include "view/widget/wtexteditdelegate.h"

#include "view/core/auivocabulary.h"
#include "view/fields/decoration.h"
#include "view/fields/formelement.h"
#include "view/fields/ftextedit.h"
#include "view/fields/fwidget.h"
#include "view/tables/tableprivateitemview.h"
#include "view/widget/spellcheck.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wtextedit.h"
#include "view/widget/wtexteditwithsearch.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// True for the enabled, selected cells while the table runs a drag; these are drawn see-through
// and get no live editor.
bool isDragLook(const TablePrivateItemView *strategy, const QStyleOptionViewItem &option)
{
    return strategy && strategy->testViewFlag(TablePrivateItemView::dragRunning) &&
           (option.state & QStyle::State_Enabled) && (option.state & QStyle::State_Selected);
}

// Sets a bar to value so that the change always reaches the editor.
void forceValue(QScrollBar *bar, int value)
{
    // QScrollBar reports only real changes, so the bar is first moved elsewhere. With a target of
    // 0 on a bar already at 0 it goes to 1 and back to 0, and the editor hears both steps. A bar
    // without a range cannot move and is left out.
    if (bar->maximum() - bar->minimum() > 0)
        bar->setValue(value == 0 ? 1 : 0);
    bar->setValue(value);
}

} // namespace

// Used for the painting editor and for the live one, so both show a cell with the same text, font,
// scroll bars and colors. The order matters: text, font and bar policies come before the offsets
// because they decide the scroll range, and a bar clamps a value outside its range.
void WTextEditDelegate::prepareTextEdit(WTextEditWithSearch *editor, const QModelIndex &index,
                                        const QStyleOptionViewItem &option,
                                        const NodePointer &value) const
{
    WTextEdit *edit = editor ? editor->editor() : nullptr;
    if (!edit)
        return;
    editor->setFixedSize(option.rect.size());
    editor->setEnabled(true);
    edit->setReadOnly(true);
    edit->viewport()->setCursor(Qt::ArrowCursor);
    if (SpellSyntaxHighlighter *spelling = edit->spellHighlighter())
        spelling->rehighlight();
    if (QFrame *tools = editor->toolBox())
        tools->setEnabled(false);
    if (editor->searchBox() && editor->searchBox()->isVisible())
        editor->closeSearch();
    QString text;
    if (value)
        value->getAttribute(text, aui::attr::value);
    edit->setText(text);
    edit->setFont(cellOption(option, index).font);
    QString bars;
    if (m_decoration)
        m_decoration->getAttribute(bars, aui::attr::scrollBars);
    const bool horizontal = bars == QLatin1String("horizontal") || bars == QLatin1String("both");
    const bool vertical = bars == QLatin1String("vertical") || bars == QLatin1String("both");
    edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Offsets are stored as vertical, then horizontal; a cell without an entry yields 0, 0. The
    // live editor is skipped here because setMouseOverGeometry() gives it the offsets of the
    // painting editor.
    if (editor != mouseOverEditor) {
        const QPair<int, int> kept = scrollPositions.value(QPersistentModelIndex(index));
        edit->verticalScrollBar()->setValue(kept.first);
        edit->horizontalScrollBar()->setValue(kept.second);
    }
    // Returns before the style and cell colors are applied, since these would cover the
    // transparent background again.
    if (isDragLook(m_strategy, option)) {
        for (QWidget *widget : {static_cast<QWidget *>(editor), static_cast<QWidget *>(edit)}) {
            QPalette palette = widget->palette();
            palette.setBrush(QPalette::Window, Qt::transparent);
            widget->setPalette(palette);
            widget->setAutoFillBackground(false);
        }
        return;
    }
    if (value)
        value->applyStyle();
    // The selected look needs both showDecorationSelected and the selected state.
    applyCellColors(
        option.palette, option.showDecorationSelected && (option.state & QStyle::State_Selected),
        option.state & QStyle::State_Enabled, option.state & QStyle::State_Active, index, editor);
}

// Creates the live editor on first use and afterwards only moves it between viewports. Returns
// null when the cell has no viewport.
WTextEditWithSearch *WTextEditDelegate::ensureMouseOverEditor(const QModelIndex &index) const
{
    QWidget *viewport = m_strategy ? m_strategy->itemViewport(index) : nullptr;
    if (!viewport)
        return nullptr;
    if (!mouseOverEditor) {
        auto *self = const_cast<WTextEditDelegate *>(this);
        auto *controller = qobject_cast<FTextEdit *>(paintController());
        mouseOverEditor = new WTextEditWithSearch(viewport, QString(), controller);
        mouseOverEditor->setObjectName(QStringLiteral("TABLE_MOUSEOVER_TEXTEDIT"));
        // Mouse events of a scroll area arrive at its viewport, so the filter sits there and not
        // on the frame.
        if (WTextEdit *edit = mouseOverEditor->editor())
            edit->viewport()->installEventFilter(self);
        connect(mouseOverEditor, &QObject::destroyed, self,
                &WTextEditDelegate::mouseOverEditorDestroyed);
        if (QWidget *own = m_strategy->widget())
            connect(own, SIGNAL(viewportLeave()), mouseOverEditor, SLOT(hide()));
        m_strategy->connectMouseOverEditor(self);
        mouseOverEditor->hide();
        mouseOverEditor->setFrameStyle(0);
        if (WTextEdit *edit = mouseOverEditor->editor())
            edit->setFrameStyle(0);
        if (QAbstractItemModel *model = m_strategy->model())
            connect(model, &QAbstractItemModel::dataChanged, self, &WTextEditDelegate::dataChanged);
    }
    // setParent() also hides the widget; setMouseOverGeometry() shows it again.
    if (mouseOverEditor->parentWidget() != viewport)
        mouseOverEditor->setParent(viewport);
    return mouseOverEditor;
}

WTextEditWithSearch *WTextEditDelegate::mouseOverWidget() const
{
    return mouseOverEditor;
}

// Must run while the editor still lies on its old cell, because the cell is found from the
// editor's position.
void WTextEditDelegate::saveMouseOverScroll() const
{
    WTextEdit *edit = mouseOverEditor ? mouseOverEditor->editor() : nullptr;
    if (!edit || !m_strategy)
        return;
    const int vertical = edit->verticalScrollBar()->value();
    const int horizontal = edit->horizontalScrollBar()->value();
    // The cell under the editor, asked of the view it lies on: without an
    // open cell editor (a display array) the strategy knows no view.
    QModelIndex at;
    QWidget *viewport = mouseOverEditor->parentWidget();
    if (auto *view =
            viewport ? qobject_cast<QAbstractItemView *>(viewport->parentWidget()) : nullptr;
        view && view->viewport() == viewport)
        at = view->indexAt(mouseOverEditor->pos());
    else
        at = m_strategy->editorIndexAt(mouseOverEditor->pos());
    if (!at.isValid())
        return;
    const QPersistentModelIndex index(at);
    // An unscrolled cell needs no entry, as a missing one already reads as 0, 0.
    if (vertical != 0 || horizontal != 0)
        scrollPositions.insert(index, {vertical, horizontal});
    else
        scrollPositions.remove(index);
}

// Hiding leaves position and scroll values alone, so saving afterwards still finds the right cell.
void WTextEditDelegate::takeAwayEditor() const
{
    mouseOverRow = -1;
    if (mouseOverEditor)
        mouseOverEditor->hide();
    saveMouseOverScroll();
}

void WTextEditDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    if (isOutsideBuffer(index))
        return;
    const QStyleOptionViewItem opt = cellOption(option, index);
    if (!hasCellData(index)) {
        drawBackground(painter, opt, index);
        return;
    }
    auto *model = qobject_cast<const WTableModel *>(index.model());
    const NodePointer value = model ? model->valueNode(index, false) : NodePointer();
    FWidget *controller = ensurePaintController(value, m_decoration, true);
    auto *painted =
        controller ? qobject_cast<WTextEditWithSearch *>(controller->widget()) : nullptr;
    if (!painted)
        return;
    const Node *array = m_strategy ? m_strategy->node().get() : nullptr;
    // The live editor is offered in display arrays, and elsewhere only for read-only fields.
    const bool wanted =
        (array && array->getDialogType() == aui::val::DisplayArray) || controller->isReadOnly();
    if (painted->parentWidget())
        painted->setParent(nullptr);
    prepareTextEdit(painted, index, opt, value);
    if (!isDragLook(m_strategy, opt)) {
        QWidget *viewport = m_strategy->itemViewport(index);
        const QPoint pointer = viewport ? viewport->mapFromGlobal(QCursor::pos()) : QPoint();
        const QRect cell = m_strategy->visualRect(index);
        if (!cell.contains(pointer)) {
            // With the pointer going from row 3 to row 5, painting row 3 first takes the editor
            // away here. Painting row 5 first does it in the other branch, and row 3 then finds
            // mouseOverRow at 5 and leaves the editor alone.
            if (mouseOverEditor && mouseOverRow == index.row())
                takeAwayEditor();
        } else if (wanted) {
            if (WTextEditWithSearch *over = ensureMouseOverEditor(index)) {
                if (over->isVisible() && mouseOverRow != index.row())
                    takeAwayEditor();
                mouseOverRow = index.row();
                // The live editor acts for the cell under the pointer.
                if (auto *element = dynamic_cast<FormElement *>(value.get()))
                    controller->setFormElement(element);
                prepareTextEdit(over, index, opt, value);
                mouseOverGeometry = opt.rect;
                paintedEditor = painted;
                // Moving, showing and scrolling widgets would disturb the paint in progress, so
                // this waits until control is back in the event loop.
                QTimer::singleShot(0, const_cast<WTextEditDelegate *>(this),
                                   &WTextEditDelegate::setMouseOverGeometry);
            }
        }
    }
    renderWidgetIntoCell(painted, painter, opt);
}

// The row is tested again because the editor may have been taken away since paint() queued this
// call.
void WTextEditDelegate::setMouseOverGeometry()
{
    if (mouseOverRow == -1 || !mouseOverEditor || !paintedEditor)
        return;
    auto *source = qobject_cast<WTextEditWithSearch *>(paintedEditor.data());
    WTextEdit *from = source ? source->editor() : nullptr;
    WTextEdit *to = mouseOverEditor->editor();
    // The fixed size goes first, since setGeometry() cannot exceed the size limits still in force.
    // The offsets follow because the scroll range depends on the size.
    mouseOverEditor->setFixedSize(mouseOverGeometry.size());
    mouseOverEditor->setGeometry(mouseOverGeometry);
    if (from && to) {
        forceValue(to->verticalScrollBar(), from->verticalScrollBar()->value());
        forceValue(to->horizontalScrollBar(), from->horizontalScrollBar()->value());
    }
    mouseOverEditor->show();
    mouseOverEditor->raise();
}

// Hands left-button drags over the live editor to the widget beneath it; other events go on to the
// editor.
bool WTextEditDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // Only moves count: the editor's last events, sent while its widgets
    // are destroyed, must not reach into them.
    if (event->type() != QEvent::MouseMove)
        return false;
    WTextEdit *edit = mouseOverEditor ? mouseOverEditor->editor() : nullptr;
    const Node *array = m_strategy ? m_strategy->node().get() : nullptr;
    if (!edit || watched != edit->viewport() || !array ||
        array->getDialogType() != aui::val::DisplayArray)
        return false;
    auto *move = static_cast<QMouseEvent *>(event);
    if (!(move->buttons() & Qt::LeftButton))
        return false;
    // A drag from the live editor of a display array is the table's drag.
    QWidget *parent = mouseOverEditor->parentWidget();
    if (!parent)
        return false;
    // Translates from the inner viewport to the frame, then to the parent. With the viewport at 1,
    // 1 in the frame and the frame at 100, 40, a move at 5, 4 becomes 106, 45.
    const QPointF at =
        QPointF(edit->viewport()->mapTo(mouseOverEditor, move->position().toPoint()) +
                mouseOverEditor->pos());
    QMouseEvent copy(QEvent::MouseMove, at, move->globalPosition(), move->button(), move->buttons(),
                     move->modifiers(), QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(parent, &copy);
    // Swallows the original move, so the editor does not start selecting text as well.
    return true;
}

void WTextEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *frame = qobject_cast<WTextEditWithSearch *>(editor);
    WTextEdit *edit = frame ? frame->editor() : nullptr;
    if (!edit)
        return;
    {
        // Filling the editor must not look like input; the block covers the frame's own signals
        // and ends before the press is replayed.
        const QSignalBlocker quiet(frame);
        edit->setText(index.data(Qt::EditRole).toString());
    }
    replayPendingPress(editor);
}

// The model receives text(), which for a rich field is HTML and not the visible characters.
void WTextEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    auto *frame = qobject_cast<WTextEditWithSearch *>(editor);
    if (frame && frame->editor() && model)
        model->setData(index, frame->editor()->text(), Qt::EditRole);
}

// Recolors the live editor without waiting for a paint, and takes it away if the pointer has left
// the cell.
void WTextEditDelegate::refreshMouseOverEditorHighlight(const QModelIndex &newIndex)
{
    if (newIndex.row() < 0 || newIndex.column() < 0 || !newIndex.model() || !mouseOverEditor ||
        mouseOverEditor->isHidden() || !m_strategy)
        return;
    // newIndex may lie in another column; the live editor belongs to this delegate's column of
    // that row.
    const QModelIndex cell = newIndex.sibling(newIndex.row(), m_column);
    QWidget *own = m_strategy->widget();
    if (!own)
        return;
    QItemSelectionModel *selection = m_strategy->selectionModel();
    applyCellColors(own->palette(), selection && selection->isSelected(cell), own->isEnabled(),
                    own->hasFocus(), cell, mouseOverEditor);
    QWidget *viewport = m_strategy->itemViewport(cell);
    const QPoint pointer = viewport ? viewport->mapFromGlobal(QCursor::pos()) : QPoint();
    if (!m_strategy->visualRect(cell).contains(pointer))
        takeAwayEditor();
}

// The editor dies with the viewport that is its parent; clearing the pointer lets
// ensureMouseOverEditor() build a new one.
void WTextEditDelegate::mouseOverEditorDestroyed()
{
    mouseOverEditor = nullptr;
}

// A change covering the live cell takes the editor away, as its text may be outdated; a later
// paint under the pointer fills it again. For row 4, a change of rows 2 to 6 counts only if its
// columns include m_column.
void WTextEditDelegate::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!mouseOverEditor || mouseOverRow == -1 || mouseOverEditor->isHidden())
        return;
    if (mouseOverRow >= topLeft.row() && mouseOverRow <= bottomRight.row() &&
        m_column >= topLeft.column() && m_column <= bottomRight.column())
        takeAwayEditor();
}
