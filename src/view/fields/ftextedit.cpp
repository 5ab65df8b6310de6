/*
 * Connects a multi-line text editor, plain or HTML, with its form element. Attributes from the
 * client are put into the editor with signals blocked, and cursor changes wait for
 * afterUpdateDone(), when the text they refer to is in place. In the other direction the event
 * filter sees the editor's keys, clicks and focus changes first, and askForValueValidation()
 * queues the value and then sends the cursor. In HTML mode HtmlTextWalker translates between
 * positions in the source and in the visible text. The rich text commands work on the editor's
 * cursor and use m_formatFont, the font last reported there, to decide which way to toggle.
 */
#include "view/fields/ftextedit.h"

#include "common/logmessage.h"
#include "common/textutils.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/htmltextwalker.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wtextedit.h"
#include "view/widget/wtexteditwithsearch.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextList>

namespace {

// A null node gives an empty string, so callers can compare the result without a check of their
// own.
QString attributeText(const Node *node, const char *name)
{
    QString value;
    if (node)
        node->getAttribute(value, name);
    return value;
}

// The line number is whatever the caller passes. A name or description that is empty is left out
// of the message; a single space is written as accessibleName: ' '. Without a ConnectionHost
// nothing is logged.
void logAccessibility(const QWidget *widget, const QString &name, const QString &description,
                      int line)
{
    QString text =
        QStringLiteral(" %1:%2 - %3")
            .arg(QStringLiteral("view\\FTextEdit"), QString::number(line), widget->objectName());
    if (!name.isEmpty())
        text += QStringLiteral(" - accessibleName: '%1'").arg(name);
    if (!description.isEmpty())
        text += QStringLiteral(" - accessibleDescription: '%1'").arg(description);
    if (ConnectionHost *host = ConnectionHost::instance())
        host->writeLog(
            LogMessage(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"), text));
}

} // namespace

// The base gets no widget, because the frame is only created in the body; setWidgets() hands it
// over later. formElement and decoration may both be null.
FTextEdit::FTextEdit(View *view, const Shared<FormElement> &formElement,
                     const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    m_richText = styleValue(StyleAttribute::textFormat, 0) == QLatin1String("html");
    const QString ignore = styleValue(StyleAttribute::ignoreCursor, 0);
    m_ignoreCursor = ignore == QLatin1String("1") || ignore == QLatin1String("yes") ||
                     ignore == QLatin1String("true");
    const QString name = formElement ? formElement->qaObjectName() : QString();
    m_frame = new WTextEditWithSearch(parent, name, this);

    QString search;
    QString toolBox;
    if (decoration) {
        int state = 0;
        decoration->styleAttribute(search, StyleAttribute::integratedSearch, &state);
        state = 0;
        decoration->styleAttribute(toolBox, StyleAttribute::showEditToolBox, &state);
    }
    const bool searchOn = search == QLatin1String("1") || search == QLatin1String("yes") ||
                          search == QLatin1String("true");
    m_frame->setIntegratedSearch(searchOn);
    if (searchOn)
        m_frame->createSearchBox();
    // Only HTML fields get a tool box, and a false style value suppresses it. The argument tells
    // an explicit true from any other value that is not false.
    if (m_richText && !isFalseString(toolBox))
        m_frame->createRichTextToolBox(isTrueString(toolBox));
    // The frame has to be registered before the accessibility texts are refreshed, as these are
    // written to the frame and its editor.
    setWidgets(m_frame, nullptr);
    refreshAccessibility();
    WTextEdit *edit = m_frame->editor();
    // Inside a table cell neither the frame nor the editor draws a border of its own.
    if (isArrayCell()) {
        m_frame->setFrameStyle(0);
        edit->setFrameStyle(0);
    }
    // Both objects are watched: key and focus events reach the editor, while mouse events in the
    // text area go to its viewport.
    installEventFilterOn(edit);
    installEventFilterOn(edit->viewport());
    connect(edit, &QTextEdit::currentCharFormatChanged, this, &FTextEdit::currentCharFormatChanged);
    // The signal reports changes only, so the starting font is read once here. Without it the
    // first bold or italic toggle would start from a default font.
    m_formatFont = edit->currentCharFormat().font();
    m_tableItemSync = true;
}

// The frame belongs to the widget tree; the editor notices the controller
// is gone and deletes itself on the next release.
FTextEdit::~FTextEdit() = default;

// Null when there is no frame, which is why the methods below test the result before use.
WTextEdit *FTextEdit::editor() const
{
    return m_frame ? m_frame->editor() : nullptr;
}

WTextEditWithSearch *FTextEdit::frame() const
{
    return m_frame.data();
}

// One hidden line edit serves all fields as a ruler for the height of a single line. Since it is
// shared, a caller must set its font before each measurement.
QLineEdit *FTextEdit::sharedMeasuringLineEdit()
{
    // Owned by the application, so that it goes before it.
    static QPointer<QLineEdit> edit;
    // The QPointer becomes null when the widget is deleted, so a later call makes a new one
    // instead of using a dead pointer.
    if (!edit) {
        edit = new QLineEdit;
        edit->setParent(nullptr);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, edit.data(), &QObject::deleteLater);
        edit->setObjectName(QStringLiteral("sharedMeasuringLineEdit"));
    }
    return edit;
}

// True only if the property exists, is set and is true; without a decoration the field counts as
// editable.
bool FTextEdit::notEditable() const
{
    const Decoration *d = decoration();
    return d && d->hasNotEditable() && d->isSetNotEditable() && d->getNotEditable();
}

// HTML fields are read through text(), plain ones through toPlainText(). The positions given to
// HtmlTextWalker refer to this same string.
QString FTextEdit::currentValue() const
{
    WTextEdit *edit = editor();
    if (!edit)
        return QString();
    return m_richText ? edit->text() : edit->toPlainText();
}

// "both" counts for either direction, so with scrollBars "both" the vertical and the horizontal
// question are answered with true.
bool FTextEdit::scrollBarsInclude(const char *which) const
{
    const QString bars = attributeText(decoration(), aui::attr::scrollBars);
    return bars == QLatin1String(which) || bars == QLatin1String("both");
}

// --- attributes ---

void FTextEdit::updateAttribute(const char *name, const QString &value)
{
    // The frame's signals are blocked for the whole call and the earlier state is put back at the
    // end, so a caller that had blocked them itself finds them still blocked.
    WTextEdit *edit = editor();
    const bool blocked = m_frame ? m_frame->blockSignals(true) : false;
    if (name == aui::attr::value) {
        // An equal value is not set again, which leaves the user's cursor and selection alone.
        if (edit && currentValue() != value) {
            const bool editBlocked = edit->blockSignals(true);
            edit->setText(value);
            edit->blockSignals(editBlocked);
            // The signals were blocked: the HTML is stale all the same.
            edit->contentChanged();
            // New text loses the old cursor position, so the client's cursor has to be applied
            // again in afterUpdateDone().
            m_cursorPending = true;
        }
    } else if (name == aui::attr::stretch) {
        if (!isArrayCell() && decoration())
            decoration()->flags().stretchChanged = true;
    } else if (name == aui::attr::scrollBars) {
        // Lines wrap in the "vertical" case and when no scroll bar is asked for; with a horizontal
        // bar they run on and are scrolled. The wrapPolicy style "anywhere" allows breaks inside
        // words, any other value breaks at words.
        if (edit) {
            QString policy;
            if (decoration()) {
                int state = 0;
                decoration()->styleAttribute(policy, StyleAttribute::wrapPolicy, &state);
            }
            const QTextOption::WrapMode wrap = policy == QLatin1String("anywhere")
                                                   ? QTextOption::WrapAnywhere
                                                   : QTextOption::WordWrap;
            if (value == QLatin1String("vertical")) {
                edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                edit->setLineWrapMode(QTextEdit::WidgetWidth);
                if (decoration())
                    edit->setLineWrapColumnOrWidth(decoration()->effectiveGridWidth());
                edit->setWordWrapMode(wrap);
            } else if (value == QLatin1String("horizontal")) {
                edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                edit->setLineWrapMode(QTextEdit::NoWrap);
            } else if (value == QLatin1String("both")) {
                edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                edit->setLineWrapMode(QTextEdit::NoWrap);
            } else {
                edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                edit->setLineWrapMode(QTextEdit::WidgetWidth);
                edit->setWordWrapMode(wrap);
            }
        }
    } else if (name == aui::attr::uneditable) {
        setReadOnly(value == QLatin1String("1"));
    } else if (name == aui::attr::cursor || name == aui::attr::cursor2) {
        m_cursorPending = true;
    } else {
        FWidget::updateAttribute(name, value);
        // In a construct a dialogType change makes the field writable, after the base has handled
        // the attribute. notEditable() still wins inside setReadOnly().
        if (name == aui::attr::dialogType && isConstruct())
            setReadOnly(false);
    }
    if (m_frame)
        m_frame->blockSignals(blocked);
}

// The base is told the state that was asked for, while the frame also stays read-only if the
// decoration says notEditable. setReadOnly(false) therefore does not open such a field for typing.
void FTextEdit::setReadOnly(bool readOnly)
{
    FWidget::setReadOnly(readOnly);
    if (!m_frame)
        return;
    m_frame->setReadOnly(readOnly || notEditable());
}

void FTextEdit::afterUpdateDone()
{
    FWidget::afterUpdateDone();
    // The cursor waits for the end of the batch, because value, cursor and cursor2 can arrive in
    // any order. The flag is cleared before the cursor is applied.
    if (m_cursorPending) {
        m_cursorPending = false;
        applyCursor();
    }
    // -1 marks the cached minimum sizes as unknown; the batch may have changed the font or the
    // scroll bars, so the next size hint computes them again.
    m_minimumWidth = -1;
    m_minimumHeight = -1;
}

// --- value and cursor ---

int FTextEdit::runtimePosition(int plainPosition) const
{
    if (!m_richText || m_ignoreCursor)
        return plainPosition;
    // The walker converts two positions in place; with a single one both start equal and one
    // result is used.
    int a = plainPosition;
    int b = plainPosition;
    HtmlTextWalker::plainToSource(currentValue(), a, b);
    return a;
}

// Does nothing once the view is closed. The value is queued before the cursor is sent, so the
// positions follow the text they belong to. A notEditable field sends no value but may still send
// its cursor.
void FTextEdit::askForValueValidation(bool sendCursor) const
{
    WTextEdit *edit = editor();
    View *owner = view();
    if (!edit || !owner || owner->isClosed() || !formElement())
        return;
    const QString value = currentValue();
    if (!notEditable()) {
        if (ControllerUI *queue = owner->controllerUI())
            queue->addConfigureEvent(NodePointer(formElement()), aui::attr::value, value);
    }
    if (m_ignoreCursor || !sendCursor || !decoration())
        return;
    const QTextCursor cursor = edit->textCursor();
    // position is the end that moves and other is the fixed end. With characters 2 to 5 selected
    // backwards the caret is at 2, so position is 2 and other is 5.
    int position = cursor.position();
    int other =
        cursor.selectionStart() == position ? cursor.selectionEnd() : cursor.selectionStart();
    if (m_richText) {
        HtmlTextWalker::plainToSource(value, position, other);
    }
    owner->sendCursor(decoration()->parentNode(), position, other, false);
}

// Puts the node's cursor and cursor2 into the editor, the reverse of what askForValueValidation()
// sends: cursor is the caret and cursor2 the anchor.
void FTextEdit::applyCursor()
{
    WTextEdit *edit = editor();
    const Decoration *d = decoration();
    if (!edit || !d || m_ignoreCursor)
        return;
    const Node *parent = d->parentNode().get();
    if (!parent)
        return;
    int cursor = parent->getCursor();
    int cursor2 = std::max(0, parent->getCursor2());
    // The node's positions count in its value attribute. They are converted only while the editor
    // holds that same HTML; for any other text the mapping would not fit, and the numbers are just
    // clamped below.
    if (m_richText && edit->text() == attributeText(parent, aui::attr::value))
        HtmlTextWalker::sourceToPlain(edit->text(), cursor, cursor2);
    // characterCount() includes the closing paragraph separator, so the last valid position is one
    // less: "abc" counts 4 and allows 0 to 3, and an empty document allows 0.
    const int last = edit->document()->characterCount() - 1;
    cursor = qBound(0, cursor, last);
    cursor2 = qBound(0, cursor2, last);
    QTextCursor selection(edit->document());
    // The anchor is set first and the caret then moved from it. cursor 2 and cursor2 5 start at 5
    // and go three to the left, which selects 2 to 5 with the caret at 2.
    selection.setPosition(cursor2);
    selection.movePosition(cursor > cursor2 ? QTextCursor::Right : QTextCursor::Left,
                           QTextCursor::KeepAnchor, std::abs(cursor - cursor2));
    const QTextCursor current = edit->textCursor();
    // If caret and selection are already right the editor is left alone, so it does not scroll
    // under the user.
    if (selection.selectionStart() == current.selectionStart() &&
        selection.selectionEnd() == current.selectionEnd() &&
        selection.position() == current.position())
        return;
    // The start of a long selection is shown first.
    QTextCursor start(edit->document());
    start.setPosition(selection.selectionStart());
    edit->setTextCursor(start);
    edit->ensureCursorVisible();
    edit->setTextCursor(selection);
    edit->ensureCursorVisible();
}

// --- events ---

bool FTextEdit::eventFilter(QObject *watched, QEvent *event)
{
    // A closing context menu ends the exception made for it in FocusOut. Menu events are not
    // passed on to the base class.
    if (qobject_cast<QMenu *>(watched)) {
        if (event->type() == QEvent::Close)
            m_contextMenuOpen = false;
        return false;
    }
    WTextEdit *edit = editor();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        FormElement *element = formElement();
        // A debug click is taken before any focus handling.
        if (element && element->handleDebugClick(edit, mouse))
            return true;
        // A click into a field that is not active only asks for the focus and is consumed here, so
        // the editor does not move its own cursor. The position sent along says where the cursor
        // should go.
        if (edit && element && activeState() == 1 && !element->focusRequested()) {
            // This click replaces one held back on another field.
            if (View *owner = view())
                owner->setPendingTarget(NodePointer(element), 1, false);
            int position = 0;
            if (!m_ignoreCursor) {
                // cursorForPosition() expects viewport coordinates, so a click seen on the editor
                // itself is mapped first. A click seen on the viewport already has them.
                const QPoint at = watched == edit
                                      ? edit->viewport()->mapFrom(edit, mouse->position().toPoint())
                                      : mouse->position().toPoint();
                position = runtimePosition(edit->cursorForPosition(at).position());
            }
            element->requestFocus(position);
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        if (handleKeyPress(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::FocusIn:
        if (edit) {
            // Without a view the editor is set to insert, not overwrite.
            setInsertMode(!view() || view()->insertMode());
            if (isArrayCell() && m_tableItemSync) {
                if (WTableItem *item = tableItem(tableStrategy(), -1, false))
                    item->commit();
            }
            // Set again after the check above, so that a return from a deactivated window skips
            // one commit and later focus changes work as usual.
            m_tableItemSync = true;
            if (m_frame && m_frame->toolBox())
                m_frame->toolBox()->setEnabled(!isReadOnly());
        }
        return false;
    case QEvent::FocusOut:
        if (edit) {
            // The edited text is copied into the cell's item when the focus leaves. If the window
            // was deactivated before, m_tableItemSync is false and the item keeps its old text, as
            // editing is not over.
            if (isArrayCell() && m_tableItemSync) {
                if (WTableItem *item = tableItem(tableStrategy(), -1, false)) {
                    item->setText(edit->text());
                    item->commit();
                }
            }
            if (m_frame) {
                if (m_frame->toolBox())
                    m_frame->toolBox()->setEnabled(false);
                // Comes after the tool box is disabled, so the buttons are refreshed in the state
                // without focus.
                m_frame->updateRichTextButtons();
            }
            // An open context menu also takes the focus away. The selection must survive that, or
            // the menu's copy and cut would have nothing to work on.
            if (activeState() != 1 && !m_contextMenuOpen)
                resetInputState();
        }
        break;
    case QEvent::WindowDeactivate:
        // Holds until the next FocusIn, so a FocusOut in between does not write to the table item.
        m_tableItemSync = false;
        break;
    case QEvent::ContextMenu:
        m_contextMenuOpen = true;
        break;
    case QEvent::InputMethod: {
        auto *input = static_cast<QInputMethodEvent *>(event);
        // Text from an input method does not come as key presses, so the length limit is checked
        // here too. Only the commit string is emptied; the event itself goes on.
        if (edit && edit->maxReached(input->commitString()))
            input->setCommitString(QString());
        break;
    }
    default:
        break;
    }
    return FWidget::eventFilter(watched, event);
}

// Returns true in all cases: a Return or Tab that gets here is never left for the editor to
// handle.
bool FTextEdit::insertWantedKey(QKeyEvent *event, bool wanted, const QString &text)
{
    View *owner = view();
    ControllerUI *queue = owner ? owner->controllerUI() : nullptr;
    WTextEdit *edit = editor();
    if (!wanted) {
        // The window's accelerators first, then the client's own keys:
        // the client's meaning of a key the window binds (Insert) would
        // take the key from the window's action.
        if (!handleAcceleratorKey(event) && queue)
            queue->filterKeyPress(event);
        return true;
    }
    // If the queue stores the key, nothing may be inserted now, or the character could come in
    // twice.
    if (queue && queue->storeKeyEvent(event))
        return true;
    const Decoration *d = decoration();
    const int maxLength = d ? d->getMaxLength() : 0;
    // A maxLength of 0 or less means no limit. With a limit of 10 a text of size 9 takes one more
    // character, and at 10 the key is swallowed without effect.
    if (edit && (maxLength <= 0 || edit->text().size() < maxLength)) {
        if (!edit->isReadOnly())
            edit->insertPlainText(text);
        edit->ensureCursorVisible();
    }
    return true;
}

// Returns true when the key is used up. The order is: wanted Return and Tab, the window's
// accelerators, the client's keys, and last the integrated search.
bool FTextEdit::handleKeyPress(QKeyEvent *event)
{
    WTextEdit *edit = editor();
    if (!edit)
        return false;
    // An accelerator or client action can delete this controller, so the guard is checked before
    // members are touched again.
    const QPointer<FTextEdit> guard(this);
    const bool touch = edit->touchDetectionOn();
    const QString before = touch ? edit->text() : QString();
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Return and Tab go into the text when the field wants them.
    const char *wantedBy = nullptr;
    QString inserted;
    // The modifiers are compared exactly. Ctrl+Return or Shift+Tab is not covered here and goes
    // through the accelerators like any other key.
    if ((key == Qt::Key_Return && modifiers == Qt::NoModifier) ||
        (key == Qt::Key_Enter && modifiers == Qt::KeypadModifier)) {
        wantedBy = aui::attr::wantReturns;
        inserted = QStringLiteral("\n");
    } else if (key == Qt::Key_Tab && modifiers == Qt::NoModifier) {
        wantedBy = aui::attr::wantTabs;
        inserted = QStringLiteral("\t");
    }
    if (wantedBy) {
        const bool wanted = attributeText(decoration(), wantedBy) == QLatin1String("1");
        const bool consumed = insertWantedKey(event, wanted, inserted);
        // The texts are compared because a wanted key may change nothing, for example at the
        // length limit or in a read-only editor. valueChanged() is then not called.
        if (guard && touch && editor() && editor()->text() != before)
            valueChanged();
        return consumed;
    }
    // The window's accelerators come first, as in every field: the client
    // finds only those outside windows.
    if (handleAcceleratorKey(event))
        return true;
    if (!guard)
        return true;
    View *owner = view();
    ControllerUI *queue = owner ? owner->controllerUI() : nullptr;
    // Ctrl+C in a field that is not active is reported as not consumed even though the client's
    // filter took it, so it still travels on and the selected text can be copied.
    if (queue && queue->filterKeyPress(event))
        return !(modifiers == Qt::ControlModifier && key == Qt::Key_C && activeState() != 1);
    if (!guard)
        return true;
    // The search keys come last, so a window accelerator or a client action on Ctrl+F takes
    // precedence over the search box.
    if (m_frame && m_frame->integratedSearch()) {
        if (key == Qt::Key_F && modifiers == Qt::ControlModifier) {
            m_frame->showSearch();
            return true;
        }
        return m_frame->searchStepKey(event);
    }
    return false;
}

bool FTextEdit::hasFocus() const
{
    const WTextEdit *edit = editor();
    return edit && edit->hasFocus();
}

void FTextEdit::setInsertMode(bool insert)
{
    if (WTextEdit *edit = editor())
        edit->setOverwriteMode(!insert);
}

bool FTextEdit::handleNavigationKey(QKeyEvent *event)
{
    WTextEdit *edit = editor();
    return edit && edit->handleLocalAccelerators(event);
}

// Drops the selection but keeps the caret where it is. The scroll positions are saved and put
// back, because setting the cursor can scroll the text.
void FTextEdit::resetInputState()
{
    WTextEdit *edit = editor();
    if (!edit)
        return;
    const int horizontal = edit->horizontalScrollBar()->value();
    const int vertical = edit->verticalScrollBar()->value();
    QTextCursor cursor = edit->textCursor();
    cursor.clearSelection();
    edit->setTextCursor(cursor);
    edit->horizontalScrollBar()->setValue(horizontal);
    edit->verticalScrollBar()->setValue(vertical);
}

// --- clipboard ---

void FTextEdit::editCopy() const
{
    // Without a selection the clipboard keeps what it has.
    WTextEdit *edit = editor();
    if (edit && edit->textCursor().hasSelection())
        edit->copy();
}

void FTextEdit::editCut()
{
    WTextEdit *edit = editor();
    if (!edit)
        return;
    edit->cut();
    valueChanged();
}

void FTextEdit::editPaste()
{
    WTextEdit *edit = editor();
    View *owner = view();
    if (!edit || !owner || !owner->clipboardHasText())
        return;
    const Decoration *d = decoration();
    const int maxLength = d ? d->getMaxLength() : 0;
    // Without a limit the editor pastes by itself, whatever the length.
    if (maxLength < 1) {
        edit->paste();
        valueChanged();
        return;
    }
    // The selection will be replaced, so its length counts as free. With a limit of 10, a text of
    // length 8 and 3 of it selected, there is room for 5.
    const int room =
        maxLength - edit->MBStringLength(edit->text()) + edit->MBStringLength(edit->selectedText());
    if (room <= 0)
        return;
    QString text = QGuiApplication::clipboard()->text();
    const qsizetype original = text.size();
    // Shortened from the end one character at a time and measured again, because MBStringLength()
    // need not equal the number of characters.
    while (!text.isEmpty() && edit->MBStringLength(text) > room)
        text.chop(1);
    // An unchanged size means that everything fits, and the editor's own paste can be used.
    if (text.size() == original) {
        edit->paste();
    } else {
        // The shortened text goes in as a paste would; the clipboard stays.
        edit->insertText(text);
    }
    valueChanged();
}

void FTextEdit::copyToClipboard() const
{
    WTextEdit *edit = editor();
    if (!edit)
        return;
    // Copying needs a selection, so all the text is selected for a moment and the user's cursor
    // and selection are put back afterwards.
    const QTextCursor previous = edit->textCursor();
    edit->selectAll();
    edit->copy();
    edit->setTextCursor(previous);
}

// --- look ---

void FTextEdit::setFrame(bool on)
{
    if (m_frame)
        m_frame->setFrameStyle(on ? 1 : 0);
}

// The frame, the editor and the viewport are separate widgets that fill their own areas, so all
// three get the colour. The :: prefix picks the helper function, as the method of the same name
// would call itself.
void FTextEdit::setBackgroundColor(const QColor &color)
{
    if (!m_frame)
        return;
    ::setBackgroundColor(m_frame, color);
    ::setBackgroundColor(m_frame->editor(), color);
    ::setBackgroundColor(m_frame->editor()->viewport(), color);
}

void FTextEdit::doApplyColor(const QColor &foreground, const QColor &background) const
{
    FWidget::doApplyColor(foreground, background);
    WTextEdit *edit = editor();
    // Only a field outside a table and without a valid background gets the default here; in other
    // cases the base's colours stand.
    if (!edit || isArrayCell() || background.isValid())
        return;
    // The colour depends on the field's active state, not on whether the widget is enabled.
    const QColor base = QApplication::palette().color(
        activeState() == 1 ? QPalette::Active : QPalette::Disabled, QPalette::Base);
    ::setBackgroundColor(edit->viewport(), base);
}

void FTextEdit::setBackgroundPixmap(const QPixmap &pixmap, bool framesOnly)
{
    WTextEdit *edit = editor();
    if (framesOnly || !edit)
        return;
    ::setBackgroundPixmap(edit->viewport(), pixmap);
    // Filling is switched on when there is a pixmap; a null pixmap is passed on but leaves the
    // setting as it is.
    if (!pixmap.isNull()) {
        m_frame->setAutoFillBackground(true);
        edit->setAutoFillBackground(true);
        edit->viewport()->setAutoFillBackground(true);
    }
}

void FTextEdit::updateAlignment() const
{
    WTextEdit *edit = editor();
    const Decoration *d = decoration();
    if (!edit || !d)
        return;
    Qt::Alignment alignment = Qt::AlignLeft;
    // A justify that is set decides alone: any value but "right" and "center" means left, even for
    // a numAlign field. numAlign is looked at only when justify is not set.
    if (d->hasJustify() && d->isSetJustify()) {
        const QString &justify = d->getJustify();
        if (justify == QLatin1String("right"))
            alignment = Qt::AlignRight;
        else if (justify == QLatin1String("center"))
            alignment = Qt::AlignHCenter;
    } else if (const Node *parent = d->parentNode().get(); parent && parent->getNumAlign()) {
        alignment = Qt::AlignRight;
    }
    // Blocked so that a change of layout is not taken for an edit by the user.
    const bool blocked = edit->blockSignals(true);
    edit->setAlignment(alignment | Qt::AlignVCenter);
    edit->blockSignals(blocked);
}

void FTextEdit::updateAccessibility(const QString &name, const QString &description)
{
    if (!m_frame)
        return;
    // An empty text is replaced by one space, so neither widget is given an empty accessible name
    // or description.
    const QString realName = name.isEmpty() ? QStringLiteral(" ") : name;
    const QString realDescription = description.isEmpty() ? QStringLiteral(" ") : description;
    // The log numbers are counted up from here: the frame is reported with 218 and the editor with
    // 219.
    int line = 218;
    for (QWidget *w :
         {static_cast<QWidget *>(m_frame.data()), static_cast<QWidget *>(m_frame->editor())}) {
        w->setAccessibleName(realName);
        w->setAccessibleDescription(realDescription);
        logAccessibility(w, realName, realDescription, line++);
    }
}

void FTextEdit::updatePlaceholder(const QString &placeholder)
{
    WTextEdit *edit = editor();
    // An equal placeholder is skipped, and the signals are blocked for the same reason as in
    // updateAlignment().
    if (!edit || edit->placeholderText() == placeholder)
        return;
    const bool blocked = edit->blockSignals(true);
    edit->setPlaceholderText(placeholder);
    edit->blockSignals(blocked);
}

// --- sizes ---

int FTextEdit::getPixelWidth() const
{
    WTextEdit *edit = editor();
    // Adds 4 pixels to the base width, and the width of the vertical bar if the field shows one.
    int width = FWidget::getPixelWidth() + 2 * 2;
    if (edit && scrollBarsInclude("vertical"))
        width += edit->verticalScrollBar()->sizeHint().width();
    return width;
}

int FTextEdit::getPixelHeight() const
{
    WTextEdit *edit = editor();
    const Decoration *d = decoration();
    if (!edit || !d)
        return 0;
    // The shared line edit measures in this field's font. Its height is the lower bound, so a
    // one-row text field is at least as high as a line edit.
    QLineEdit *measure = sharedMeasuringLineEdit();
    measure->setFont(m_frame->font());
    const int lineHeight = measure->sizeHint().height();
    const int base = FWidget::getPixelHeight();
    // With a line height of 22, a one-row field with base 16 becomes 22 high, while a field of
    // several rows with base 60 becomes 64.
    int height = d->effectiveGridHeight() < 2 ? std::max(lineHeight, base)
                                              : std::max(base + 2 * 2, lineHeight);
    if (scrollBarsInclude("horizontal"))
        height += edit->horizontalScrollBar()->sizeHint().height();
    return height;
}

int FTextEdit::sizeHintWidth()
{
    WTextEdit *edit = editor();
    const Decoration *d = decoration();
    if (!edit || !d)
        return 0;
    // Computed on demand and kept until afterUpdateDone() resets it to -1. The minimum is one
    // character plus both frame edges and the vertical bar, if any.
    if (m_minimumWidth < 0) {
        const QFontMetrics metrics(m_frame->font());
        m_minimumWidth = d->widthOfCharacters(metrics, 1) + 2 * frameWidth();
        if (scrollBarsInclude("vertical"))
            m_minimumWidth += edit->verticalScrollBar()->sizeHint().width();
    }
    return m_minimumWidth;
}

int FTextEdit::sizeHintHeight()
{
    WTextEdit *edit = editor();
    const Decoration *d = decoration();
    if (!edit || !d)
        return 0;
    // Cached like the width: one line plus frame and horizontal bar, but not less than a line edit
    // in the same font.
    if (m_minimumHeight < 0) {
        const QFontMetrics metrics(m_frame->font());
        m_minimumHeight = d->heightOfLines(metrics, 1) + 2 * frameWidth();
        if (scrollBarsInclude("horizontal"))
            m_minimumHeight += edit->horizontalScrollBar()->sizeHint().height();
        QLineEdit *measure = sharedMeasuringLineEdit();
        measure->setFont(m_frame->font());
        m_minimumHeight = std::max(m_minimumHeight, measure->sizeHint().height());
    }
    return m_minimumHeight;
}

// --- rich text ---

void FTextEdit::currentCharFormatChanged(const QTextCharFormat &format)
{
    // The stored font must be renewed before the buttons are refreshed, since isBold(), isItalic()
    // and isUnderline() answer from it.
    m_formatFont = format.font();
    updateREViews();
}

// The action manager is pointed at this field's node before the frame's buttons are updated.
void FTextEdit::updateREViews()
{
    if (View *owner = view(); owner && owner->localActionManager() && formElement())
        owner->localActionManager()->setFocusNode(NodePointer(formElement()));
    if (m_frame)
        m_frame->updateRichTextButtons();
}

void FTextEdit::mergeCharFormat(const QTextCharFormat &format)
{
    WTextEdit *edit = editor();
    if (!edit)
        return;
    QTextCursor cursor = edit->textCursor();
    // Without a selection the format goes to the word under the caret.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    // The first merge changes existing text through a copy of the cursor; this one makes the text
    // typed next carry the format too.
    edit->mergeCurrentCharFormat(format);
}

void FTextEdit::richTextBold()
{
    // Any weight other than Normal goes back to Normal, so a second call undoes the first.
    const QFont::Weight weight =
        m_formatFont.weight() == QFont::Normal ? QFont::Bold : QFont::Normal;
    QTextCharFormat format;
    format.setFontWeight(weight);
    mergeCharFormat(format);
    // Recorded at once, so the next toggle starts from the new weight.
    m_formatFont.setWeight(weight);
    valueChanged();
}

void FTextEdit::richTextItalic()
{
    QTextCharFormat format;
    // The direction comes from m_formatFont, so a selection of mixed text becomes uniform instead
    // of each part being flipped.
    format.setFontItalic(!m_formatFont.italic());
    mergeCharFormat(format);
    valueChanged();
}

void FTextEdit::richTextUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(!m_formatFont.underline());
    mergeCharFormat(format);
    valueChanged();
}

void FTextEdit::richTextAlignLeft()
{
    // AlignAbsolute keeps the text on the physical left side in a right-to-left layout too, where
    // plain AlignLeft would mean the right.
    if (WTextEdit *edit = editor())
        edit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    updateREViews();
}

void FTextEdit::richTextAlignRight()
{
    if (WTextEdit *edit = editor())
        edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    updateREViews();
}

void FTextEdit::richTextAlignCenter()
{
    if (WTextEdit *edit = editor())
        edit->setAlignment(Qt::AlignHCenter);
    updateREViews();
}

void FTextEdit::richTextAlignJustify()
{
    if (WTextEdit *edit = editor())
        edit->setAlignment(Qt::AlignJustify);
    updateREViews();
}

// Looks at the list of the paragraph the caret is in; outside a list, or without an editor, the
// answer is false.
bool FTextEdit::isListBullet() const
{
    const WTextEdit *edit = editor();
    const QTextList *list = edit ? edit->textCursor().currentList() : nullptr;
    return list && list->format().style() == QTextListFormat::ListDisc;
}

bool FTextEdit::isListDecimal() const
{
    const WTextEdit *edit = editor();
    const QTextList *list = edit ? edit->textCursor().currentList() : nullptr;
    return list && list->format().style() == QTextListFormat::ListDecimal;
}

bool FTextEdit::isBold() const
{
    return m_formatFont.weight() > QFont::Normal;
}

bool FTextEdit::isItalic() const
{
    return m_formatFont.italic();
}

bool FTextEdit::isUnderline() const
{
    return m_formatFont.underline();
}

Qt::Alignment FTextEdit::paragraphAlignment() const
{
    const WTextEdit *edit = editor();
    return edit ? edit->alignment() : Qt::Alignment();
}

// ListStyleUndefined takes the caret's paragraph out of its list; any other style creates a list
// or changes the style of the present one. The edit block makes all steps one undo step.
void FTextEdit::richTextApplyList(QTextListFormat::Style style)
{
    WTextEdit *edit = editor();
    if (!edit)
        return;
    QTextCursor cursor = edit->textCursor();
    cursor.beginEditBlock();
    QTextBlockFormat blockFormat = cursor.blockFormat();
    if (style == QTextListFormat::ListStyleUndefined) {
        if (QTextList *list = cursor.currentList())
            list->remove(cursor.block());
        // Read again, because removing the paragraph from the list changes its indent. Setting the
        // old format back would bring outdated values in.
        blockFormat = cursor.blockFormat();
        blockFormat.setIndent(0);
        cursor.setBlockFormat(blockFormat);
    } else {
        QTextListFormat listFormat;
        if (QTextList *list = cursor.currentList()) {
            listFormat = list->format();
        } else {
            // The list takes over the paragraph's indent plus one level and the paragraph itself
            // goes to 0, otherwise the indent would count twice. An indent of 2 becomes a list at
            // 3.
            listFormat.setIndent(blockFormat.indent() + 1);
            blockFormat.setIndent(0);
            cursor.setBlockFormat(blockFormat);
        }
        listFormat.setStyle(style);
        cursor.createList(listFormat);
    }
    cursor.endEditBlock();
}

void FTextEdit::richTextListBullet()
{
    // A bullet list is switched off, while a decimal list is turned into a bullet list.
    // richTextListDecimal() works the other way round.
    richTextApplyList(isListBullet() ? QTextListFormat::ListStyleUndefined
                                     : QTextListFormat::ListDisc);
    updateREViews();
}

void FTextEdit::richTextListDecimal()
{
    richTextApplyList(isListDecimal() ? QTextListFormat::ListStyleUndefined
                                      : QTextListFormat::ListDecimal);
    updateREViews();
}

// Steps grow with the size: 11 gives 12, 12 gives 14, 26 and 27 give 28, 30 gives 36, and from 80
// on the next full ten follows, so 80 and 85 both give 90. Zero or less, an unknown size, gives 9.
int FTextEdit::nextLargerFontSize(int s)
{
    if (s <= 0)
        return 9;
    if (s < 12 || s == 13 || s == 27)
        return s + 1;
    if (s < 27)
        return s + 2;
    if (s < 36)
        return 36;
    if (s < 48)
        return 48;
    if (s < 72)
        return 72;
    if (s < 80)
        return 80;
    return (s / 10 + 1) * 10;
}

// Goes down through similar steps: 14 gives 12, 29 gives 28, 40 gives 36, 90 gives 80 and 95 gives
// 90. It stops at 1, and an unknown size gives 7.
int FTextEdit::nextSmallerFontSize(int s)
{
    if (s <= 0)
        return 7;
    if (s == 1)
        return 1;
    if (s < 13 || s == 29)
        return s - 1;
    if (s < 29)
        return s - 2;
    if (s <= 36)
        return 28;
    if (s <= 48)
        return 36;
    if (s <= 72)
        return 48;
    if (s <= 80)
        return 72;
    // The - 1 makes a full ten go down to the one below; without it 90 would stay 90.
    return ((s - 1) / 10) * 10;
}

void FTextEdit::setFontSize(int size)
{
    if (WTextEdit *edit = editor())
        edit->setFontPointSize(size);
}

void FTextEdit::richTextIncreaseFontSize()
{
    WTextEdit *edit = editor();
    if (!edit)
        return;
    // A fraction is cut off, so 10.5 counts as 10 and becomes 11. fontPointSize() is 0 when the
    // text has no size of its own, and then the editor's font is used. A font set in pixels
    // reports -1, which the step function treats as unknown.
    int size = int(edit->fontPointSize());
    if (size == 0)
        size = edit->font().pointSize();
    setFontSize(nextLargerFontSize(size));
}

void FTextEdit::richTextDecreaseFontSize()
{
    WTextEdit *edit = editor();
    if (!edit)
        return;
    int size = int(edit->fontPointSize());
    if (size == 0)
        size = edit->font().pointSize();
    setFontSize(nextSmallerFontSize(size));
}

// The indent does not go below 0. It is read from the caret's paragraph, and the resulting format
// is set on all selected paragraphs, as one undo step.
void FTextEdit::changeIndent(int delta)
{
    WTextEdit *edit = editor();
    if (!edit)
        return;
    QTextCursor cursor = edit->textCursor();
    cursor.beginEditBlock();
    QTextBlockFormat format = cursor.blockFormat();
    format.setIndent(std::max(0, format.indent() + delta));
    cursor.setBlockFormat(format);
    cursor.endEditBlock();
}

void FTextEdit::richTextIncreaseIndent()
{
    changeIndent(1);
}

void FTextEdit::richTextDecreaseIndent()
{
    changeIndent(-1);
}

// Names are matched exactly, in lower case. An unknown name changes nothing and returns false;
// true means that the command was called, not that the text changed.
bool FTextEdit::performRichTextAction(const QString &name)
{
    static const QHash<QString, void (FTextEdit::*)()> commands = {
        {QStringLiteral("richtextbold"), &FTextEdit::richTextBold},
        {QStringLiteral("richtextitalic"), &FTextEdit::richTextItalic},
        {QStringLiteral("richtextunderline"), &FTextEdit::richTextUnderline},
        {QStringLiteral("richtextalignleft"), &FTextEdit::richTextAlignLeft},
        {QStringLiteral("richtextalignright"), &FTextEdit::richTextAlignRight},
        {QStringLiteral("richtextaligncenter"), &FTextEdit::richTextAlignCenter},
        {QStringLiteral("richtextalignjustify"), &FTextEdit::richTextAlignJustify},
        {QStringLiteral("richtextlistbullet"), &FTextEdit::richTextListBullet},
        {QStringLiteral("richtextlistdecimal"), &FTextEdit::richTextListDecimal},
        {QStringLiteral("richtextincreasefontsize"), &FTextEdit::richTextIncreaseFontSize},
        {QStringLiteral("richtextdecreasefontsize"), &FTextEdit::richTextDecreaseFontSize},
        {QStringLiteral("richtextincreaseindent"), &FTextEdit::richTextIncreaseIndent},
        {QStringLiteral("richtextdecreaseindent"), &FTextEdit::richTextDecreaseIndent},
    };
    const auto found = commands.constFind(name);
    if (found == commands.constEnd())
        return false;
    (this->*found.value())();
    return true;
}
