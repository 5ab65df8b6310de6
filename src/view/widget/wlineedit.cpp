/*
 * A line edit for form fields that takes plain text or text under a picture, a mask in which the
 * X, A and # positions take input and other characters stay fixed. Keys pass from keyPressEvent to
 * processKey, which may resend them converted or hand them to handlePictureInput; pastes and drops
 * from elsewhere pass through insertFiltered. Changes are reported to the controller by
 * valueChanged. Limits are kept by a validator for typing and by insertFiltered for inserted text.
 * Several handlers hold a guard pointer, because the widget can be deleted while they run.
 */
#include "view/widget/wlineedit.h"

#include "common/textutils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/pastebuffer.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/fields/decoration.h"
#include "view/fields/fcheckbox.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/nodes/nwindow.h"
#include "view/widget/wnumericfields.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QStyleOptionFrame>
#include <QTimerEvent>

// --- pictures ---

bool isPicturePlaceholder(const QString &picture, int index)
{
    // An index outside the picture simply is no placeholder, so callers may probe one past the
    // end.
    if (index < 0 || index >= picture.size())
        return false;
    const QChar c = picture.at(index);
    return c == QLatin1Char('X') || c == QLatin1Char('A') || c == QLatin1Char('#');
}

// Judges only the first character of text. Under the picture "##-AA", "7" is accepted at 0 and
// refused at 3; index 2 refuses everything, even a dash, because it is no placeholder.
bool pictureAccepts(const QString &picture, const QString &text, int index)
{
    if (!isPicturePlaceholder(picture, index) || text.isEmpty())
        return false;
    const QChar c = picture.at(index);
    if (c == QLatin1Char('X'))
        return true;
    if (c == QLatin1Char('A'))
        return text.at(0).isLetter();
    return text.at(0).isDigit();
}

// Blanks the placeholders and keeps the length, so one index means the same place in the picture,
// the template and the field's text: "##-AA" gives two blanks, the dash and two blanks.
QString pictureTemplate(const QString &picture)
{
    QString result = picture;
    for (int i = 0; i < result.size(); ++i) {
        if (isPicturePlaceholder(picture, i))
            result[i] = QLatin1Char(' ');
    }
    return result;
}

bool containsPictureRefusedCharacter(const QString &text)
{
    // The ranges cover kana, CJK ideographs, half-width katakana and Hangul. The pattern is static
    // so that it is compiled once and not for each key.
    static const QRegularExpression pattern(
        QStringLiteral("[\\x{3040}-\\x{30ff}\\x{3400}-\\x{4dbf}\\x{4e00}-\\x{9fff}\\x{f900}-"
                       "\\x{faff}\\x{ff66}-\\x{ff9f}\\x{3131}-\\x{d79d}]"));
    return pattern.match(text).hasMatch();
}

bool keepsKeyInField(const QKeyEvent *event, const QString &localAccelerators, int cursor,
                     int textLength)
{
    if (!event)
        return false;
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Home && key != Qt::Key_End &&
        key != Qt::Key_Delete && key != Qt::Key_Backspace)
        return false;
    if (isFalseString(localAccelerators))
        return false;
    // Under "auto" a key that could do nothing at its end of the text is not kept: in a text of 5,
    // Left is kept at cursor 1 but not at 0, and Delete is not kept at 5. Other settings that are
    // not false keep these keys at the ends too.
    const bool automatic = localAccelerators == QLatin1String("auto");
    const bool atStart = automatic && cursor == 0;
    const bool atEnd = automatic && cursor == textLength;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool plain = modifiers == Qt::NoModifier;
    // Delete and Backspace also count with Ctrl or from the keypad; the four moving keys count
    // only without a modifier.
    const bool editing =
        plain || modifiers == Qt::ControlModifier || modifiers == Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Home:
        return plain && !atStart;
    case Qt::Key_Right:
    case Qt::Key_End:
        return plain && !atEnd;
    case Qt::Key_Delete:
        return editing && !atEnd;
    default:
        return editing && !atStart;
    }
}

bool lineEditHasFocus(QLineEdit *lineEdit)
{
    if (!lineEdit)
        return false;
    if (lineEdit->hasFocus())
        return true;
    // The focus may sit on the parent instead. That counts as the line edit's own focus only when
    // the field's decoration is a ComboBox.
    const QWidget *parent = lineEdit->parentWidget();
    if (!parent || !parent->hasFocus())
        return false;
    const auto *edit = qobject_cast<WLineEdit *>(lineEdit);
    const FormElement *element = edit ? edit->formElement() : nullptr;
    const Node *decoration = element ? element->decoration() : nullptr;
    return decoration && decoration->tag() == aui::tag::ComboBox;
}

// --- the validator ---

MaxLengthValidator::MaxLengthValidator(FWidget *controller, WLineEdit *edit)
    : QValidator(edit)
    , m_controller(controller)
    , m_edit(edit)
{}

// Never refuses input: it shortens the text from its end and answers Acceptable, so what goes over
// a limit is cut off while the rest stays.
QValidator::State MaxLengthValidator::validate(QString &input, int &position) const
{
    const FWidget *controller = m_controller.data();
    const WLineEdit *edit = m_edit.data();
    if (!controller || !edit)
        return Acceptable;
    const View *view = controller->view();
    const ControllerUI *queue = view ? view->controllerUI() : nullptr;
    const int maxLength = edit->ownMaxLength();
    // With a limit of 5 and no queue to ask, "abcdé" measures 6 UTF-8 bytes; one chop removes the
    // é whole and leaves "abcd" with 4. A limit of 0 or less means none.
    if (maxLength > 0) {
        // The runtime's count (bytes under byte semantics) limits the text;
        // positions stay characters.
        while (!input.isEmpty() &&
               (queue ? queue->encodedLength(input) : int(input.toUtf8().size())) > maxLength)
            input.chop(1);
    }
    if (!qobject_cast<const QComboBox *>(edit->parentWidget())) {
        const int limit = controller->characterInputLimit();
        if (limit > 0) {
            while (!input.isEmpty() && textColumnWidth(input) > limit)
                input.chop(1);
        }
    }
    // The cursor may now lie past the end of the shortened text.
    position = std::min(position, int(input.size()));
    return Acceptable;
}

// --- the widget ---

WLineEdit::WLineEdit(QWidget *parent, const QString &name, FWidget *controller)
    : QLineEdit(parent)
    , m_controller(controller)
{
    FormElement *element = controller ? controller->formElement() : nullptr;
    const NodePointer window = element ? element->window() : NodePointer();
    // Settled once at construction and read in showEvent. The cast gives null when there is no
    // window node.
    if (const auto *host = dynamic_cast<const NWindow *>(window.get()))
        m_inMdiChild = host->isMdiChild();
    setObjectName(name);
    setDragEnabled(true);
    setAcceptDrops(true);
    connect(this, &QLineEdit::selectionChanged, this, &WLineEdit::updateLocalActionViews);
    connect(this, &QLineEdit::selectionChanged, this, &WLineEdit::changeSelectionColor);
    connect(this, &QLineEdit::textChanged, this, &WLineEdit::updateLocalActionViews);
    connect(this, &QLineEdit::textChanged, this, &WLineEdit::onTextChanged);
    if (controller)
        setSizePolicy(QSizePolicy::Preferred,
                      controller->isArrayCell() ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    // The widget filters its own events, so that eventFilter sees input method text before
    // QLineEdit handles it.
    installEventFilter(this);
}

WLineEdit::~WLineEdit()
{
    // The timer is registered with the view's TimerManager, not with this object alone, so a
    // pending automatic move has to be stopped here.
    if (m_controller) {
        if (View *view = m_controller->view())
            TimerManager::stopTimer(view->timerManager(), m_autoNextTimer);
    }
}

FWidget *WLineEdit::controller() const
{
    return m_controller.data();
}

FormElement *WLineEdit::formElement() const
{
    if (m_controller)
        return m_controller->formElement();
    View *view = View::ofWidget(const_cast<WLineEdit *>(this));
    if (!view)
        return nullptr;
    // Without a controller the nearest widget upwards that has a node decides. If that node is no
    // FormElement, the result is null and the search does not go on.
    for (const QWidget *w = this; w; w = w->parentWidget()) {
        if (const NodePointer node = view->nodeOfWidget(const_cast<QWidget *>(w)))
            return dynamic_cast<FormElement *>(node.get());
    }
    return nullptr;
}

Decoration *WLineEdit::decoration() const
{
    return m_controller ? m_controller->decoration() : nullptr;
}

View *WLineEdit::fieldView() const
{
    return m_controller ? m_controller->view() : nullptr;
}

QString WLineEdit::dialogType() const
{
    const FormElement *element = formElement();
    return element ? element->effectiveDialogType() : QString();
}

bool WLineEdit::isCurrentField() const
{
    const FormElement *element = formElement();
    return element && element->focusRequested();
}

int WLineEdit::encodedLength(const QString &text) const
{
    const View *view = fieldView();
    const ControllerUI *queue = view ? view->controllerUI() : nullptr;
    // Without a queue the length is counted in UTF-8 bytes, so "é" counts 2.
    return queue ? queue->encodedLength(text) : int(text.toUtf8().size());
}

QString WLineEdit::shifted(const QString &text) const
{
    const Decoration *d = decoration();
    const QString shift = d ? d->getShift() : QString();
    // An ordinary upper-casing turns ß into SS, which would make the text longer and move the
    // characters after it.
    if (shift == QLatin1String("up"))
        return upperCaseKeepingSharpS(text);
    if (shift == QLatin1String("down"))
        return text.toLower();
    return text;
}

QString WLineEdit::picture() const
{
    const Decoration *d = decoration();
    return d && d->isSetPicture() ? d->getPicture() : QString();
}

// Typing follows the picture only in Input and InputArray; pasting, by picturePasting, does so in
// every dialog type but Construct.
bool WLineEdit::pictureTyping() const
{
    if (picture().isEmpty())
        return false;
    const QString type = dialogType();
    return type == aui::val::Input || type == aui::val::InputArray;
}

bool WLineEdit::picturePasting() const
{
    return !picture().isEmpty() && dialogType() != aui::val::Construct;
}

int WLineEdit::maxUCWidth() const
{
    return m_controller ? m_controller->characterInputLimit() : 0;
}

int WLineEdit::ucWidth() const
{
    return textColumnWidth(text());
}

// --- values and cursor ---

void WLineEdit::setValueText(const QString &value)
{
    const QString tmpl = pictureTemplate(picture());
    // Picture cells are characters: the template fills what the value
    // leaves open.
    if (dialogType() != aui::val::Construct && value.size() < tmpl.size()) {
        // Under "##-AA" the value "12" lacks 3 of 5 characters, so the last 3 of the template are
        // added and the field shows "12-" and two blanks. setText moves the cursor to the end,
        // hence the old position is kept to be put back.
        const int old = cursorPosition();
        const QString shown = value + tmpl.right(tmpl.size() - value.size());
        setText(shown);
        if (cursorPosition() != old && old >= 0)
            setCursorPosition(std::min(old, int(shown.size())));
    } else if (text() != value) {
        // Reached only for a changed value: setText would drop the selection and the undo history
        // even for the same text.
        setTextKeepingCursor(value);
    }
    // A field without the focus shows its text from the start. Array cells keep their cursor,
    // except when the value is empty.
    const bool cell = m_controller && m_controller->isArrayCell();
    if ((!lineEditHasFocus(this) && !cell) || value.isEmpty())
        setCursorPosition(0);
}

void WLineEdit::setTextKeepingCursor(const QString &newText)
{
    const int old = cursorPosition();
    setText(newText);
    if (cursorPosition() != old && old >= 0)
        setCursorPosition(std::min(old, int(newText.size())));
}

void WLineEdit::restoreCursorPosition()
{
    // With signals blocked the selectionChanged slots stay quiet; the current field then refreshes
    // the local actions by hand once the block is lifted.
    const bool blocked = blockSignals(true);
    if (isCurrentField()) {
        // A remembered position of -1 stands for the whole text. Others are clamped, since the
        // text may have become shorter: 8 in a text of 5 becomes 5.
        if (m_rememberedCursor == -1)
            selectAll();
        else
            setCursorPosition(std::clamp(m_rememberedCursor, 0, int(text().size())));
        blockSignals(blocked);
        updateLocalActionViews();
        return;
    }
    setCursorPosition(0);
    blockSignals(blocked);
}

void WLineEdit::setSelectionRange(int start, int length)
{
    // An explicit selection replaces the one saved when the focus left; otherwise focusInEvent
    // would put the old one back.
    m_savedSelectionStart = -1;
    m_savedSelectionEnd = -1;
    if (pictureTyping()) {
        setPictureCursor(start, length);
        return;
    }
    if (start == -1) {
        m_rememberedCursor = -1;
        restoreCursorPosition();
        return;
    }
    const int size = int(text().size());
    start = std::clamp(start, 0, size);
    // A negative length selects backwards: start 4 with length -3 ends at 1, and setSelection gets
    // -3, which leaves the cursor at 1.
    const int end = std::clamp(start + length, 0, size);
    if (end == start) {
        deselect();
        setCursorPosition(start);
    } else {
        setSelection(start, end - start);
    }
}

void WLineEdit::resetSelection()
{
    const FormElement *element = formElement();
    const View *view = fieldView();
    const NodePointer root = view ? view->userInterfaceNode() : NodePointer();
    // While the field or the whole interface is being taken down, neither the selection nor the
    // local actions are touched.
    if ((element && element->flags().beingRemoved) || (root && root->flags().beingRemoved) ||
        (view && view->isClosed()))
        return;
    const bool cell = m_controller && m_controller->isArrayCell();
    // Unlike hasFocus, the window's focusWidget still names this edit while the window itself is
    // inactive.
    if (window()->focusWidget() == this && !cell)
        deselect();
    updateLocalActionViews();
}

void WLineEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    QLineEdit::setReadOnly(readOnly);
    setAttribute(Qt::WA_MacShowFocusRect, !readOnly);
    if (m_keepsOwnValidator)
        return;
    // Without this validator a read-only field shows a value longer than the limits uncut, because
    // the validator would also shorten text set by the program.
    if (readOnly) {
        setValidator(nullptr);
        return;
    }
    // Made when the field first becomes writable and reused afterwards; it is a child of this edit
    // and goes with it.
    if (!m_validator)
        m_validator = new MaxLengthValidator(m_controller.data(), this);
    setValidator(m_validator);
}

void WLineEdit::updateLocalActionViews()
{
    FormElement *element = formElement();
    View *view = m_controller ? m_controller->view() : View::ofWidget(this);
    if (!view || !element || !view->localActionManager())
        return;
    // Text and selection also change in fields the user is not in, for instance when values are
    // set. Only the field that has the focus, or is getting it, may write the shared selection
    // state that copy and cut go by.
    if (lineEditHasFocus(this) || element->focusRequested() ||
        view->currentNode().get() == element) {
        // What copy and cut may act on.
        view->localActionManager()->hasSelection = hasSelectedText();
        view->localActionManager()->setFocusNode(NodePointer(element));
    }
}

void WLineEdit::changeSelectionColor()
{
    // Acts only after a block cursor or a select-all has raised the flag, so ordinary selection
    // changes cost no palette change.
    if (!m_highlightChanged)
        return;
    m_highlightChanged = false;
    // A line edit that is never shown supplies the default highlight brush, since this widget's
    // own palette has been altered.
    static QLineEdit *const plain = new QLineEdit;
    QPalette own = palette();
    own.setBrush(QPalette::Active, QPalette::Highlight,
                 plain->palette().brush(QPalette::Active, QPalette::Highlight));
    setPalette(own);
}

// --- automatic move ---

void WLineEdit::onTextChanged(const QString &current)
{
    const FWidget *controller = m_controller.data();
    const Decoration *d = decoration();
    if (!controller || !d || isReadOnly() || dialogType() == aui::val::Construct)
        return;
    // Picture fields are left out because handlePictureInput makes their automatic move itself.
    if (!d->getAutoNext() || !picture().isEmpty())
        return;
    // The cursor has to stand at the end, so filling a gap in the middle of the text does not
    // leave the field.
    if (current.size() != cursorPosition())
        return;
    const int limit = controller->characterInputLimit();
    // Full means exactly at a limit: with m_maxLength 5, "abcde" is full, and so is "abcé" when
    // counted in UTF-8 bytes, 3 plus 2.
    const bool full = (m_maxLength > 0 && encodedLength(current) == m_maxLength) ||
                      (limit > 0 && limit == textColumnWidth(current));
    if (!full)
        return;
    TimerManager *timers = controller->view() ? controller->view()->timerManager() : nullptr;
    // The move waits for a timer of 0, so the key that filled the field is processed to its end
    // and its change reported before the field is left. Stopping the earlier timer keeps at most
    // one move pending.
    TimerManager::stopTimer(timers, m_autoNextTimer);
    m_autoNextTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
}

void WLineEdit::timerEvent(QTimerEvent *event)
{
    // An m_autoNextTimer of 0 means that no move is pending and must not match an event.
    if (event->timerId() == m_autoNextTimer && m_autoNextTimer != 0) {
        View *view = fieldView();
        TimerManager::stopTimer(view ? view->timerManager() : nullptr, m_autoNextTimer);
        if (m_controller)
            m_controller->performNextField();
        return;
    }
    // Running out is all this timer does: mouseReleaseEvent asks whether it is still active.
    if (event->timerId() == m_doubleClickTimer.timerId()) {
        m_doubleClickTimer.stop();
        return;
    }
    QLineEdit::timerEvent(event);
}

// --- keys ---

void WLineEdit::keyPressEvent(QKeyEvent *event)
{
    FWidget *controller = m_controller.data();
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // While the completer's list is open these keys must not act on the edit; ignoring them passes
    // them on. Enter on the keypad carries the keypad modifier, hence its own test.
    if (controller && controller->isCompleterPopupVisible() &&
        ((key == Qt::Key_Return && modifiers == Qt::NoModifier) ||
         (key == Qt::Key_Enter && modifiers == Qt::KeypadModifier) || key == Qt::Key_Escape)) {
        event->ignore();
        return;
    }
    // Select-all and copy change no text, so they may pass by the queue's filter and the change
    // report. In active state 1 they take the usual way, where processKey has its own select-all
    // for pictures.
    if (modifiers == Qt::ControlModifier && (key == Qt::Key_A || key == Qt::Key_C) &&
        (!controller || controller->activeState() != 1)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Handling the key can end the field and delete this widget, so the guard is tested below
    // before text() or a member is read.
    const QPointer<WLineEdit> guard(this);
    const QString before = text();
    View *view = fieldView();
    ControllerUI *queue = view ? view->controllerUI() : nullptr;
    bool handled = false;
    // A resent key is not offered to the filter again, because the original already was.
    if (!m_resending && queue && queue->filterKeyPress(event))
        handled = true;
    else
        handled = processKey(event);
    // A spin box handling the key reports the change itself.
    const auto *spin = dynamic_cast<const WSpinEdit *>(parentWidget());
    // After a resend processKey answers false: the nested keyPressEvent has already compared the
    // text and reported the change, and a second report here would double it.
    if (guard && handled && text() != before && m_controller && !(spin && spin->isHandlingKey()))
        m_controller->valueChanged();
}

void WLineEdit::resend(QKeyEvent *event, const QString &converted)
{
    QKeyEvent copy(event->type(), event->key(), Qt::NoModifier, converted, event->isAutoRepeat(),
                   ushort(event->count()));
    // The flag keeps the nested pass out of the key filter, the caps lock warning and the case
    // shift. The earlier value is put back, not false, so a resend inside a resend leaves the
    // outer one marked.
    const bool was = m_resending;
    m_resending = true;
    QCoreApplication::sendEvent(this, &copy);
    m_resending = was;
}

bool WLineEdit::processKey(QKeyEvent *event)
{
    const QString keyText = event->text();
    const int key = event->key();
    const bool pictureMode = pictureTyping();
    const View *typing = fieldView();
    if (typing && !typing->insertMode() && picture().isEmpty() && !keyText.isEmpty() &&
        key != Qt::Key_Delete && key != Qt::Key_Backspace && !isReadOnly())
        del();
    if (echoMode() == QLineEdit::Password && !m_resending)
        capsLockWarning(event, this);
    const View *view = fieldView();
    const AUIConnection *connection = view ? view->connection() : nullptr;
    const QString converted = connection ? connection->toRuntimeCharset(keyText) : keyText;
    if (converted != keyText) {
        resend(event, converted);
        return false;
    }
    const Decoration *d = decoration();
    const QString shift = d ? d->getShift() : QString();
    if (!keyText.isEmpty() && !m_resending) {
        // The ß is tested by hand, since its toUpper is SS and differs from it; without the test
        // the key would be resent for nothing.
        if (shift == QLatin1String("up") && keyText != keyText.toUpper() &&
            keyText.at(0) != QChar(0x00DF)) {
            resend(event, upperCaseKeepingSharpS(keyText));
            return false;
        }
        if (shift == QLatin1String("down") && keyText.toLower() != keyText) {
            resend(event, keyText.toLower());
            return false;
        }
    }
    if (pictureMode) {
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        if (key == Qt::Key_Home) {
            // The made-up Left key finds no placeholder before position 0 and so puts the block
            // cursor on 0.
            setCursorPosition(0);
            QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
            handlePictureInput(picture(), &left, QString());
        } else if (key == Qt::Key_End) {
            deselect();
            setCursorPosition(int(text().size()));
        } else if (key == Qt::Key_A && modifiers == Qt::ControlModifier) {
            // changeSelectionColor works only with the flag raised. Calling it first gives the
            // selected text the normal highlight and not the block cursor's color.
            m_highlightChanged = true;
            changeSelectionColor();
            m_rememberedCursor = -1;
            restoreCursorPosition();
        } else {
            handlePictureInput(picture(), event, event->text());
        }
        return true;
    }
    if (m_controller && m_controller->isArrayCell() && key == Qt::Key_F10 &&
        event->modifiers() == Qt::ShiftModifier) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(0, 0), mapToGlobal(QPoint()));
        contextMenuEvent(&menu);
        return true;
    }
    QLineEdit::keyPressEvent(event);
    return true;
}

bool WLineEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::InputMethod) {
        auto *input = static_cast<QInputMethodEvent *>(event);
        // Under a picture the composed text never reaches QLineEdit. Only committed text is used,
        // without a key event, and returning true swallows the preedit as well.
        if (pictureTyping()) {
            if (!input->commitString().isEmpty())
                handlePictureInput(picture(), nullptr, input->commitString());
            return true;
        }
        if (!input->commitString().isEmpty()) {
            // The event is altered in place, and QLineEdit then inserts the shifted text. The
            // replacement range is handed over again because setCommitString would otherwise reset
            // it to nothing.
            const QString converted = shifted(input->commitString());
            if (converted != input->commitString())
                input->setCommitString(converted, input->replacementStart(),
                                       input->replacementLength());
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

// --- picture editing ---

void WLineEdit::setPictureCursor(int position, int length)
{
    // Signals stay blocked until the selection stands: selectionChanged would call
    // changeSelectionColor, which would take the block cursor's color away at once. The next
    // selection change outside this method does that.
    const bool blocked = blockSignals(true);
    // One selected character is drawn as a block cursor by giving the highlight the color of the
    // text.
    if (length == 1 || length == -1) {
        QPalette own = palette();
        own.setColor(QPalette::Active, QPalette::Highlight,
                     own.color(QPalette::Active, QPalette::WindowText));
        setPalette(own);
        m_highlightChanged = true;
    }
    m_savedSelectionStart = -1;
    m_savedSelectionEnd = -1;
    if (position == -1) {
        m_rememberedCursor = -1;
        restoreCursorPosition();
    } else {
        const int size = int(text().size());
        position = std::clamp(position, 0, size);
        // At the end of the text nothing is left to select: position 5 with length 1 in a text of
        // 5 clamps to 5, and a plain cursor is shown.
        const int end = std::clamp(position + length, 0, size);
        if (end == position) {
            deselect();
            setCursorPosition(position);
        } else {
            setSelection(position, end - position);
        }
    }
    blockSignals(blocked);
}

// Applies one key, or one typed piece of text, to the field under the picture. The event is null
// for input method text. Moving and deleting keys are dealt with first; of what remains, the first
// character goes into the next placeholder and the block cursor moves to the one after it.
void WLineEdit::handlePictureInput(const QString &pict, QKeyEvent *event, const QString &typed)
{
    // Every position is a character: the block cursor and the selection
    // sent to the runtime count the same units the line edit does.
    QString working = text();
    const QString tmpl = pictureTemplate(pict);
    const int n = int(pict.size());
    // A text shorter than the picture is filled up from the template, so that working has a
    // character for every picture position.
    if (working.size() < n)
        working += tmpl.right(n - working.size());
    const int selected = int(selectedText().size());
    int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int key = event ? event->key() : 0;
    const Qt::KeyboardModifiers modifiers = event ? event->modifiers() : Qt::NoModifier;
    const bool plainMove = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier));
    // Gives 0 when no placeholder is found, even if position 0 holds a fixed character.
    const auto previousPlaceholder = [&pict](int from) {
        for (int i = from; i >= 0; --i) {
            if (isPicturePlaceholder(pict, i))
                return i;
        }
        return 0;
    };
    // Gives n, one past the last position, when no placeholder follows; the code below takes that
    // as the end of the field.
    const auto nextPlaceholder = [&pict, n](int from) {
        for (int i = std::max(from, 0); i < n; ++i) {
            if (isPicturePlaceholder(pict, i))
                return i;
        }
        return n;
    };
    // Clearing means putting the template back: blanks at placeholders, the picture's own
    // characters elsewhere. The text never gets shorter and nothing moves up.
    const auto restore = [&working, &tmpl](int from, int count) {
        for (int i = from; i < from + count && i < working.size() && i < tmpl.size(); ++i)
            working[i] = tmpl.at(i);
    };

    if (key == Qt::Key_Right && plainMove) {
        // From 1 under "##-AA" this goes to 3, past the dash.
        setPictureCursor(nextPlaceholder(start + 1), 1);
        return;
    }
    if (key == Qt::Key_Left && plainMove) {
        int target = 0;
        // Position 0 needs no test, as it is the target when nothing else is found.
        for (int i = start - 1; i >= 1; --i) {
            if (isPicturePlaceholder(pict, i)) {
                target = i;
                break;
            }
        }
        setPictureCursor(target, 1);
        return;
    }
    // With Shift or Ctrl the arrows select or jump as in any line edit.
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Delete) {
        if (selected == 0 && cursorPosition() >= n)
            return;
        start = nextPlaceholder(start);
        restore(start, selected);
        // start can be n when no placeholder followed; this brings it back to the last one.
        start = previousPlaceholder(start);
        setValueText(working);
        setPictureCursor(start, 1);
        return;
    }
    if (key == Qt::Key_Backspace) {
        int b = 0;
        if (selected == 0) {
            if (cursorPosition() == 0) {
                QLineEdit::keyPressEvent(event);
                return;
            }
            // After the last position has been filled the cursor stands at the end without a
            // selection: under "##-##" with the cursor at 5, b becomes 4 and that one character is
            // blanked.
            b = previousPlaceholder(cursorPosition());
            restore(b, cursorPosition() - b);
        } else if (selected == 1) {
            // A single selected character is taken as the block cursor, so the placeholder before
            // it is cleared, not the character under it. With the block on 3 under "##-##", the
            // dash at 2 is passed over and 1 is cleared.
            b = 0;
            for (int i = start - 1; i >= 1; --i) {
                if (isPicturePlaceholder(pict, i)) {
                    b = i;
                    break;
                }
            }
            restore(b, 1);
        } else {
            restore(start, selected);
            b = start;
        }
        b = previousPlaceholder(b);
        // The text goes in first, because setting it moves the cursor and drops the selection that
        // the next call makes.
        setValueText(working);
        setPictureCursor(b, 1);
        return;
    }
    QString input = typed;
    if (input.isEmpty())
        return;
    // Typing replaces the selection. Only the copy is changed here, so a character refused further
    // down leaves the field as it was.
    if (start != 0 || selected > 0)
        restore(start, selected);
    input = shifted(input);
    if (containsPictureRefusedCharacter(input))
        return;
    int p = start;
    if (isPicturePlaceholder(pict, p) && !pictureAccepts(pict, input, p))
        return;
    // Input on a fixed character moves on to the next placeholder: "3" typed on the dash of "12-
    // " under "##-##" goes to 3 and gives "12-3 ", with the block cursor then on 4.
    if (!isPicturePlaceholder(pict, p))
        p = nextPlaceholder(p);
    if (p < n) {
        if (!pictureAccepts(pict, input, p))
            return;
        const QString updated = working.left(p) + input.left(1) +
                                working.right(std::max(0, int(working.size()) - p - 1));
        setValueText(updated);
    }
    const int next = nextPlaceholder(p + 1);
    setPictureCursor(next, 1);
    const Decoration *d = decoration();
    // No placeholder is left, so the field is full. onTextChanged does not serve pictures, which
    // is why the move is made here, directly and without the timer.
    if (next >= n && d && d->getAutoNext() && m_controller)
        m_controller->performNextField();
}

void WLineEdit::insertIntoPicture(const QString &inserted, const QString &pict)
{
    const int n = int(pict.size());
    const QString tmpl = pictureTemplate(pict);
    QString working = text().left(n);
    if (working.size() < n)
        working += tmpl.right(n - working.size());
    for (int i = 0; i < n; ++i) {
        // pictureAccepts refuses fixed positions too, so these get the picture's own character
        // back along with placeholders whose content does not fit.
        if (!pictureAccepts(pict, QString(working.at(i)), i))
            working[i] = tmpl.at(i);
    }
    if (inserted.isEmpty() || (!hasSelectedText() && cursorPosition() >= n))
        return;
    int i = hasSelectedText() ? selectionStart() : cursorPosition();
    const QString text = shifted(inserted);
    const auto firstPlaceholderFrom = [&pict, n](int from) {
        for (int k = from; k < n; ++k) {
            if (isPicturePlaceholder(pict, k))
                return k;
        }
        return n;
    };
    // Under "##-##" both "12-34" and "1234" end as "12-34": a dash matches the template at 2,
    // while a 3 arriving there moves on to the placeholder at 3. A blank passes over any
    // placeholder, because the template is blank there.
    for (const QChar c : text) {
        bool placed = false;
        while (i < n && !placed) {
            if (pictureAccepts(pict, QString(c), i) || c == tmpl.at(i)) {
                working[i] = c;
                ++i;
                placed = true;
            } else if (isPicturePlaceholder(pict, i)) {
                // A character the placeholder refuses ends the insertion but keeps what was
                // placed: "1x" under "##-##" leaves the 1 and puts the block cursor on 1.
                setValueText(working);
                setPictureCursor(firstPlaceholderFrom(i), 1);
                return;
            } else {
                i = firstPlaceholderFrom(i);
            }
        }
        if (i >= n)
            break;
    }
    setValueText(working);
    i = firstPlaceholderFrom(i);
    // After a complete insertion the block cursor stays on the last position and does not go past
    // it, as it does after typing.
    if (i >= n)
        i = n - 1;
    setPictureCursor(i, 1);
}

void WLineEdit::cutSelection()
{
    if (!hasSelectedText())
        return;
    QGuiApplication::clipboard()->setText(selectedText());
    const QString pict = picture();
    const QString tmpl = pictureTemplate(pict);
    QString working = text();
    const int start = selectionStart();
    const int count = int(selectedText().size());
    // Cutting "2-3" out of "12-34" under "##-##" leaves "1 - 4": the dash comes back from the
    // template, and the field keeps its length.
    for (int i = start; i < start + count && i < working.size() && i < tmpl.size(); ++i)
        working[i] = tmpl.at(i);
    setValueText(working);
    int target = start;
    while (target < pict.size() && !isPicturePlaceholder(pict, target))
        ++target;
    setPictureCursor(std::min(target, int(pict.size())), 1);
}

// --- paste and drop ---

void WLineEdit::pasteClipboard()
{
    ++m_pasteCount;
    View *view = fieldView();
    // Values still waiting in the paste buffer go first; the clipboard is read only when there are
    // none.
    if (view && view->pasteBuffer() && view->pasteBuffer()->hasPendingValues()) {
        view->pasteBuffer()->pasteNext();
        return;
    }
    insertFiltered(QGuiApplication::clipboard()->text());
}

void WLineEdit::insertFiltered(const QString &inserted)
{
    if (isReadOnly())
        return;
    const QPointer<WLineEdit> guard(this);
    if (picturePasting()) {
        insertIntoPicture(inserted, picture());
    } else {
        // Keeps the textChanged and selectionChanged slots from running during the insertion.
        // Every early return below has to lift the block again.
        const bool blocked = blockSignals(true);
        QString piece = inserted;
        piece.remove(QLatin1Char('\r'));
        piece.remove(QLatin1Char('\n'));
        const View *view = fieldView();
        const NodePointer root = view ? view->userInterfaceNode() : NodePointer();
        QString characterSemantics;
        if (root)
            root->getAttribute(characterSemantics, aui::attr::charLengthSemantics);
        const bool countsCharacters = characterSemantics.toInt() != 0;
        const auto insertedLength = [this, countsCharacters](const QString &s) {
            return countsCharacters ? int(s.size()) : encodedLength(s);
        };
        if (m_maxLength > 0) {
            // The selection is about to be replaced, so it does not count: with a limit of 10, a
            // text of 8 plain letters with 3 selected keeps 5 and leaves room for 5.
            const int kept = encodedLength(text()) - encodedLength(selectedText());
            // One pass of bytes first: a huge paste is cut without measuring
            // it again for every character removed.
            if (piece.size() > m_maxLength)
                piece.truncate(m_maxLength);
            while (!piece.isEmpty() && kept + insertedLength(piece) > m_maxLength)
                piece.chop(1);
            // Nothing fits, so the method ends before insert would delete the selection, and no
            // change is reported.
            if (piece.isEmpty()) {
                blockSignals(blocked);
                return;
            }
        }
        const int limit = m_controller ? m_controller->characterInputLimit() : 0;
        if (limit > 0) {
            // The same reckoning as above, in columns: the selected part makes room for the new
            // text.
            const int kept = textColumnWidth(text()) - textColumnWidth(selectedText());
            if (piece.size() > limit)
                piece.truncate(limit);
            while (!piece.isEmpty() && kept + textColumnWidth(piece) > limit)
                piece.chop(1);
            if (piece.isEmpty()) {
                blockSignals(blocked);
                return;
            }
        }
        const AUIConnection *connection = view ? view->connection() : nullptr;
        if (connection)
            piece = connection->toRuntimeCharset(piece);
        insert(shifted(piece));
        blockSignals(blocked);
        if (text() != piece) {
            onTextChanged(text());
            View *owner = fieldView();
            TimerManager::stopTimer(owner ? owner->timerManager() : nullptr, m_autoNextTimer);
        }
    }
    if (guard && m_controller)
        m_controller->valueChanged();
}

bool WLineEdit::hasDragActive() const
{
    // A running drag has a QDrag that is a child of its source widget. More of them than at the
    // count taken by the last press or move means that a drag is going on.
    return int(findChildren<QDrag *>().size()) > m_dragCount;
}

// --- focus ---

void WLineEdit::focusOutEvent(QFocusEvent *event)
{
    // Saved before the base handler, which drops the selection for most reasons of losing the
    // focus. A start of -1 records that there was none.
    m_savedSelectionStart = hasSelectedText() ? selectionStart() : -1;
    m_savedSelectionEnd = hasSelectedText() ? selectionEnd() : -1;
    QLineEdit::focusOutEvent(event);
}

void WLineEdit::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    const bool tabbing = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                         reason == Qt::ShortcutFocusReason;
    const FormElement *element = formElement();
    // Returning before the base handler leaves a form field of a display array without a text
    // cursor and without its saved selection.
    if (tabbing && element && element->tag() == aui::tag::FormField &&
        element->effectiveDialogType() == aui::val::DisplayArray)
        return;
    if (tabbing) {
        // Never the select-all of a tabbed line edit.
        QFocusEvent other(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&other);
    } else {
        QLineEdit::focusInEvent(event);
    }
    // Has to follow the base handler, which may set a selection of its own.
    if (m_savedSelectionStart != -1)
        setSelection(m_savedSelectionStart, m_savedSelectionEnd - m_savedSelectionStart);
}

// Without a selection selectionStart() is -1, which setSelectionRange takes as the whole text: the
// current field comes back fully selected, any other with its cursor at 0.
void WLineEdit::showEvent(QShowEvent *event)
{
    // An MDI child window shown again takes the field's selection anew.
    if (m_inMdiChild)
        setSelectionRange(selectionStart(), int(selectedText().size()));
    QLineEdit::showEvent(event);
}

// Refusing keeps Qt from moving the focus on Tab, and the key then arrives in keyPressEvent like
// any other.
bool WLineEdit::focusNextPrevChild(bool)
{
    return false;
}

// --- mouse ---

void WLineEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    m_dragCount = int(findChildren<QDrag *>().size());
    m_dragCountAtPress = m_dragCount;
    const int position = cursorPositionAt(event->position().toPoint());
    const int start = selectionStart();
    const int length = int(selectedText().size());
    // A press inside the selection may begin a drag, so the focus handling, which can drop the
    // selection, waits for the release. Both edges are outside: for a selection of 4 from position
    // 2, only 3 to 5 count.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) &&
        dragEnabled() && echoMode() == QLineEdit::Normal && hasSelectedText() && start < position &&
        position < start + length) {
        m_pressPosition = event->position().toPoint();
        return;
    }
    handleMouseFocus(event);
}

void WLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (!m_controller) {
        deleteLater();
        return;
    }
    const QPoint release = event->position().toPoint();
    // A recorded press position, no new drag and a movement below the drag distance make this a
    // click after all, and what the press put off is done now.
    if (m_dragCountAtPress == int(findChildren<QDrag *>().size()) && m_pressPosition.x() >= 0 &&
        (release - m_pressPosition).manhattanLength() < QApplication::startDragDistance()) {
        // During a double click the cursor stays, or the word just selected would be lost.
        if (!m_doubleClickTimer.isActive()) {
            const int position = cursorPositionAt(release);
            if (position != cursorPosition()) {
                m_rememberedCursor = position;
                restoreCursorPosition();
            }
        }
        handleMouseFocus(event);
    }
    // A negative x marks that no press is waiting for its release.
    m_pressPosition = QPoint(-1, -1);
}

void WLineEdit::handleMouseFocus(QMouseEvent *event)
{
    if (isCurrentField()) {
        if (!lineEditHasFocus(this))
            setWidgetFocus(this, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    } else if (event->button() == Qt::LeftButton) {
        // A field that is not the current one shows no selection from the click.
        deselect();
    }
}

void WLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_doubleClickTimer.start(QApplication::doubleClickInterval(), this);
    QLineEdit::mouseDoubleClickEvent(event);
    // QLineEdit has used the event by now; leaving it unaccepted lets the parent widgets have the
    // double click as well.
    event->setAccepted(false);
}

void WLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!lineEditHasFocus(this)) {
        // Without the focus the move is left to the parent widgets and selects nothing here.
        event->ignore();
        return;
    }
    // A drag runs its own event loop inside the base handler, and this widget may be deleted
    // during it.
    const QPointer<WLineEdit> guard(this);
    m_dragCount = int(findChildren<QDrag *>().size());
    const int before = m_dragCount;
    QLineEdit::mouseMoveEvent(event);
    if (!guard)
        return;
    // A drag that ran in the base handler has ended by now.
    m_dragCount = int(findChildren<QDrag *>().size());
    if (m_deleteAfterDrag) {
        deleteLater();
        return;
    }
    if (m_dragCount > before)
        emit dragEnded();
    if (!m_controller)
        deleteLater();
}

bool WLineEdit::event(QEvent *event)
{
    // QLineEdit also starts a drag from a timer, when a press rests on the selection. Such a drag
    // runs within this call and needs the same follow-up as one begun in mouseMoveEvent.
    if (event->type() != QEvent::Timer)
        return QLineEdit::event(event);
    const QPointer<WLineEdit> guard(this);
    const int before = int(findChildren<QDrag *>().size());
    const bool result = QLineEdit::event(event);
    // Only a drag that this timer started has ended here: a timer event may
    // come inside the loop of a drag that a move started.
    const int after = guard ? int(findChildren<QDrag *>().size()) : 0;
    if (!guard || after <= before)
        return result;
    m_dragCount = after;
    if (m_deleteAfterDrag)
        deleteLater();
    else
        emit dragEnded();
    return result;
}

// --- drag and drop ---

void WLineEdit::dragEnterEvent(QDragEnterEvent *event)
{
    const FormElement *element = formElement();
    const QMimeData *data = event->mimeData();
    if (isReadOnly() || !m_controller || !element || !element->getActive() || !data ||
        (!data->hasFormat(QStringLiteral("text/plain")) &&
         !data->hasFormat(QStringLiteral("text/uri-list"))) ||
        element->isInCurrentTable()) {
        event->ignore();
        return;
    }
    // A drop here copies, so the source keeps its text.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (!m_controller->isArrayCell())
        m_controller->requestFocusAt(cursorPositionAt(event->position().toPoint()));
}

void WLineEdit::dragMoveEvent(QDragMoveEvent *event)
{
    const FormElement *element = formElement();
    // The field has been asked for the focus on entry but may not have it yet; until it is the
    // current field, moves are refused, and so are drops.
    if (!isCurrentField() || !element || element->isInCurrentTable()) {
        event->ignore();
        return;
    }
    // QLineEdit follows only drags that carry text. The substitute event has some, so the drop
    // position is shown for a list of links too.
    QMimeData fake;
    fake.setText(QStringLiteral("fake"));
    QDragMoveEvent substitute(event->position().toPoint(), Qt::CopyAction, &fake, event->buttons(),
                              event->modifiers());
    QLineEdit::dragMoveEvent(&substitute);
    event->accept();
}

void WLineEdit::dropEvent(QDropEvent *event)
{
    // Text dragged within this edit is moved by QLineEdit itself.
    if (event->source() == this) {
        QLineEdit::dropEvent(event);
        return;
    }
    if (!isCurrentField()) {
        event->ignore();
        return;
    }
    const QMimeData *data = event->mimeData();
    QString dropped;
    // Plain text is preferred; from a list of links only the first is taken.
    if (data->hasFormat(QStringLiteral("text/plain")))
        dropped = data->text();
    else if (data->hasFormat(QStringLiteral("text/uri-list")) && !data->urls().isEmpty())
        dropped = data->urls().first().toString();
    else {
        event->ignore();
        return;
    }
    insertFiltered(dropped);
    event->accept();
}

// --- context menu ---

void WLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    const QPointer<WLineEdit> guard(this);
    View *view = fieldView();
    const FormElement *element = formElement();
    const bool plain = !element || !element->getActive() || isReadOnly();
    // The field keeps the request while the runtime still moves the focus.
    if (!plain && m_controller && m_controller->handleContextMenuEvent(event, this))
        return;
    // The controller's handling of the request may have deleted this widget.
    if (!guard)
        return;
    QMenu *menu = createStandardContextMenu();
    // The menu is a child of this edit and goes with it if the edit is deleted while the menu is
    // open. The guard is then null, and deleting null does nothing.
    const QPointer<QMenu> menuGuard(menu);
    if (plain) {
        if (view)
            view->fillDefaultContextMenu(m_controller.data(), this, menu);
    } else {
        menu->setStyle(style());
        if (view && view->actionManager())
            view->actionManager()->populateContextMenu(menu);
    }
    if (m_controller && m_controller->isArrayCell() &&
        m_controller->doContextMenuInTable(event, menuGuard.data()))
        return;
    if (view && !view->isClosed() && menuGuard)
        view->execPopupMenu(menuGuard.data(), event->globalPos());
    else if (ConnectionHost *host = ConnectionHost::instance())
        host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"), "contextMenuEvent",
                      __FILE__, __LINE__, -2);
    // The menu's loop may have ended the field and this widget.
    delete menuGuard.data();
    if (!guard)
        return;
}

// --- size ---

QSize WLineEdit::sizeHint() const
{
    QSize hint = QLineEdit::sizeHint();
    FWidget *controller = m_controller.data();
    const Decoration *d = decoration();
    // The edit inside a SpinEdit keeps QLineEdit's own hint.
    if (!controller || (d && d->tag() == aui::tag::SpinEdit))
        return hint;
    // The width is the controller's cached one and does not follow the text.
    hint.setWidth(controller->cachedPixelWidth());
    if (!hasFrame()) {
        // Without a frame both its borders come off: a hint of 24 with a frame width of 2 gives
        // 20, or 19 for an array cell when usesMoxProxyStyle holds.
        int height = hint.height() - 2 * controller->frameWidth();
        if (controller->isArrayCell() && usesMoxProxyStyle(this))
            --height;
        hint.setHeight(height);
    }
    return hint;
}

QSize WLineEdit::minimumSizeHint() const
{
    // Equal to the hint, so a layout does not squeeze the field below its intended width.
    return sizeHint();
}
