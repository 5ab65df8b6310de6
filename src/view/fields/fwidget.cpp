/*
 * Ties a node of the form, either a form element with its decoration or a decoration alone, to the
 * Qt widget that shows it. Attributes from the runtime mostly just set pending flags in
 * updateAttribute; afterUpdateDone then applies them in a fixed order. Colours are worked out from
 * style values and node attributes, written into the palettes by doApplyColor and topped with the
 * selection colours. In the other direction, a user's change runs through doOnChange and
 * valueChanged to askForValueValidation, which queues value and cursor for the runtime. Timers of
 * the view delay validation and merge deferred updates. The widget, its line edit and the view may
 * each be absent.
 */
#include "view/fields/fwidget.h"

#include "common/defaultvalues.h"
#include "common/logmessage.h"
#include "common/textutils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "controller/qa.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/viewconstants.h"
#include "view/core/widgetfocus.h"
#include "view/fields/ncompleter.h"
#include "view/styles/colornames.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wlineedit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTimerEvent>

namespace {

// Holds the replaceable style look-up in a function-local static, so it exists from the first call
// on, whatever the order in which other statics are set up. The reference lets setFieldStyleLookup
// assign to the same object that lookupFieldStyle reads.
FieldStyleLookup &styleLookupSeam()
{
    static FieldStyleLookup lookup;
    return lookup;
}

// A null node gives an empty string, so callers can pass a parent or decoration that may be
// missing without testing it first.
QString attributeText(const Node *node, const char *name)
{
    QString value;
    if (node)
        node->getAttribute(value, name);
    return value;
}

// The attribute must be set as well as read "1"; a null node counts as not one. Asking
// isAttributeSet first keeps a value that was never set from deciding the answer.
bool isAttributeOne(const Node *node, const char *name)
{
    return node && node->isAttributeSet(name) && attributeText(node, name) == QLatin1String("1");
}

// With no slash lastIndexOf gives -1, so the slice starts at 0 and the whole path is kept;
// "view/fields/fwidget.cpp" becomes "fwidget.cpp". The result points into path and must not
// outlive it, which holds for the __FILE__ literals passed here.
QLatin1String baseName(const char *path)
{
    const QLatin1String full(path);
    return full.sliced(full.lastIndexOf(QLatin1Char('/')) + 1);
}

// The caller passes its own __LINE__, so the record names the place that set the texts, while the
// file name is this one. Empty texts are left out of the record, and without a ConnectionHost
// nothing is logged.
void logAccessibility(const QWidget *widget, const QString &name, const QString &description,
                      int line)
{
    QString text = QStringLiteral(" %1:%2 - %3")
                       .arg(baseName(__FILE__), QString::number(line), widget->objectName());
    if (!name.isEmpty())
        text += QStringLiteral(" - accessibleName: '%1'").arg(name);
    if (!description.isEmpty())
        text += QStringLiteral(" - accessibleDescription: '%1'").arg(description);
    if (ConnectionHost *host = ConnectionHost::instance())
        host->writeLog(
            LogMessage(LogMessage::Accessibility, LogMessage::Lowest, QStringLiteral("-1"), text));
}

// The lengths the runtime may set stay within what a line edit holds.
constexpr int unlimitedLength = 32000;

} // namespace

// Passing an empty function removes an earlier look-up, and lookupFieldStyle goes back to the
// view's registry.
void setFieldStyleLookup(FieldStyleLookup lookup)
{
    styleLookupSeam() = std::move(lookup);
}

// A look-up set through setFieldStyleLookup replaces the registry completely, even when the view
// is null. Otherwise the registry is asked for the tag and classes first and for the universal
// styles second, and the one whose matched state is higher wins. An empty string means that no
// style gives the attribute a value.
QString lookupFieldStyle(View *view, int attribute, const char *tag, const QString &styleClasses,
                         int state)
{
    if (const FieldStyleLookup &seam = styleLookupSeam())
        return seam(attribute, tag, styleClasses, state);
    StyleRegistry *registry = view ? view->styleRegistry() : nullptr;
    if (!registry || registry->definitionCount(attribute) == 0)
        return QString();
    // No state is the base state: -1 would contain every style's state.
    if (state < 0)
        state = 0;
    // In the character set of the registry's keys, as the nodes keep their
    // style names.
    const QByteArray classes = registry->encode(styleClasses);
    // Stays at -1 unless the look-up reports a match, so an unmatched look-up loses against any
    // universal match.
    int matched = -1;
    QString value = registry->lookup(attribute, tag, classes.constData(), state, &matched);
    // An exact match of the state can't be beaten, so the universal styles needn't be searched.
    if (matched == state)
        return value;
    int universalMatched = -1;
    const QString universal = registry->lookupUniversal(attribute, state, &universalMatched);
    // A tie keeps the more specific value. With state 17, a class style matched at 1 loses to a
    // universal one matched at 17, but wins against one matched at 1 or at -1.
    return universalMatched > matched ? universal : value;
}

// The widgets come later through setWidgets, so a controller without a widget is a normal state
// that the methods have to allow for.
FWidget::FWidget(View *view, const Shared<FormElement> &formElement,
                 const Shared<Decoration> &decoration, QObject *parent, const QString &name)
    : QObject(parent)
    , m_view(view)
    , m_formElement(formElement)
    , m_decoration(decoration)
    , m_lastValueText(emptyString())
{
    setObjectName(name);
    // A cell's controller works on its table's items and menu.
    if (formElement && formElement->isArrayCell())
        attachToContainer(formElement);
}

// Both timers are stopped here so that none is left running for a destroyed controller. The view
// may be gone already, in which case stopTimer gets a null manager. The pending context menu is
// owned by this object; deleting a null pointer does nothing.
FWidget::~FWidget()
{
    TimerManager *timers = m_view ? m_view->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_deferredTimer);
    TimerManager::stopTimer(timers, m_validationTimer);
    delete m_pendingContextMenu;
}

View *FWidget::view() const
{
    return m_view.data();
}

QLineEdit *FWidget::lineEdit() const
{
    return m_lineEdit.data();
}

// Null both without a line edit and for a plain QLineEdit. Callers use it to tell the program's
// own edit, with its picture, remembered cursor and cut count, from any other.
WLineEdit *FWidget::wLineEdit() const
{
    return qobject_cast<WLineEdit *>(m_lineEdit.data());
}

bool FWidget::mustUnsetPalette() const
{
    return false;
}

// The line edit goes before the widget that contains it, since it is the one that takes the keys.
// Null when neither exists.
QWidget *FWidget::focusWidget() const
{
    QWidget *target = m_lineEdit ? static_cast<QWidget *>(m_lineEdit.data()) : m_widget.data();
    // Qt refuses a loop of focus proxies: the chain ends.
    while (target && target->focusProxy())
        target = target->focusProxy();
    return target;
}

void FWidget::setWidgets(QWidget *widget, QLineEdit *lineEdit)
{
    m_widget = widget;
    m_lineEdit = lineEdit;
}

// The form element goes before the decoration as the source of style values and font. Null when
// the controller has neither, which styleValue and setFont test for.
Node *FWidget::referenceNode() const
{
    if (m_formElement)
        return m_formElement.get();
    return m_decoration.get();
}

// --- attributes from the runtime ---

void FWidget::updateAttribute(const char *name, const QString &value)
{
    // Names are compared as pointers, not by their characters, so name has to be the aui::attr
    // constant itself; an equal string from elsewhere would match no branch. Colour, font,
    // read-only state and alignment only set a flag here, because their outcome also depends on
    // other attributes that may follow in the same update.
    if (name == aui::attr::color || name == aui::attr::reverse) {
        m_colorsPending = true;
    } else if (name == aui::attr::bold || name == aui::attr::underline ||
               name == aui::attr::fontPitch) {
        m_fontPending = true;
    } else if (name == aui::attr::comment) {
        if (m_widget)
            m_widget->setToolTip(value);
    } else if (name == aui::attr::dialogType) {
        m_construct = value == aui::val::Construct;
    } else if (name == aui::attr::noEntry) {
        m_readOnlyPending = true;
    } else if (name == aui::attr::justify || name == aui::attr::numAlign) {
        m_alignmentPending = true;
    } else if (name == aui::attr::value || name == aui::attr::isPassword ||
               name == aui::attr::maxLength) {
        QLineEdit *edit = m_lineEdit.data();
        if (!edit)
            return;
        // The text comes from the runtime, so the edit's change signals must not carry it back as
        // if the user had typed it. The earlier blocking state is kept and put back at the end, so
        // a caller's own block survives.
        const bool blocked = edit->blockSignals(true);
        WLineEdit *own = wLineEdit();
        if (name == aui::attr::value) {
            // A new value from the runtime ends the mark that doOnChange may have left for a
            // change made while the field wasn't current.
            m_notCurrentAtChange = false;
            // The decoration can show a value differently from how it is stored; the comparison
            // and the edit below work with the shown text.
            const QString text = m_decoration ? m_decoration->displayText(value) : value;
            const QString before = edit->text();
            if (own && !own->picture().isEmpty()) {
                // A picture shows its template where the value leaves cells
                // open.
                own->setValueText(text);
            } else if (text != before) {
                // The program's own edit keeps its cursor when the text is replaced; QLineEdit's
                // setText moves it to the end.
                if (own)
                    own->setTextKeepingCursor(text);
                else
                    edit->setText(text);
            }
            // Compared after the text was set, because a picture or the length limit can change
            // what the edit really shows. Only a visible change moves the cursor later, in
            // afterUpdateDone.
            if (edit->text() != before) {
                m_lastValueText = edit->text();
                m_cursorPending = true;
            }
            // A read-only field shows the start of its text; a cursor further on could leave a
            // long text scrolled.
            if (own && own->isReadOnly() && own->cursorPosition() != 0) {
                own->setRememberedCursor(0);
                own->restoreCursorPosition();
            }
        } else if (name == aui::attr::isPassword) {
            edit->setEchoMode(value == QLatin1String("1") ? QLineEdit::Password
                                                          : QLineEdit::Normal);
        } else {
            // Text that is no number, a negative number or one beyond int
            // means no limit.
            bool ok = false;
            // "12" gives 12, while "abc", "-5" and "99999999999" all end as 0.
            int length = value.toInt(&ok);
            if (!ok || length < 0)
                length = 0;
            // The program's own edit is told 0 for no limit, but QLineEdit would take 0 as room
            // for no text at all, so it gets unlimitedLength instead.
            if (own)
                own->setOwnMaxLength(length);
            edit->setMaxLength(length == 0 ? unlimitedLength : length);
            // afterUpdateDone empties m_lastValueText, so a text found here came with the current
            // update. It is put in again when setting the limit has altered what the edit shows.
            if (!m_lastValueText.isEmpty() && m_lastValueText != edit->text()) {
                if (own)
                    own->setTextKeepingCursor(m_lastValueText);
                else
                    edit->setText(m_lastValueText);
            }
            m_cursorPending = true;
        }
        edit->blockSignals(blocked);
    }
}

// Settles what updateAttribute, setActive and setCurrent left pending, and has to run after the
// last attribute of an update. The order matters: the read-only state comes before the cursor,
// because applyCursor leaves a read-only edit alone, and the font comes before the colours that
// are applied again with it.
void FWidget::afterUpdateDone()
{
    m_lastValueText = emptyString();
    // Applying the whole style takes the place of the colour step, so pending colours are worked
    // out separately only when no style is due or there is no form element. The colour flag is
    // cleared at the end in both cases.
    if (m_stylePending && m_formElement) {
        m_stylePending = false;
        m_formElement->applyStyle(nullptr);
    } else if (m_colorsPending) {
        applyStyleColors();
    }
    // A Value node doesn't take this step, and its flag stays set.
    if (m_readOnlyPending && m_formElement && m_formElement->tag() != aui::tag::Value) {
        m_readOnlyPending = false;
        const bool noEntry = isAttributeOne(m_formElement.get(), aui::attr::noEntry);
        // noEntry makes the field read-only except during a construct, and any m_active other than
        // 1 makes it read-only regardless. So noEntry "1" with m_construct and m_active 1 leaves
        // the field open to typing, while m_active 0 closes it.
        setReadOnly((noEntry && !m_construct) || m_active != 1);
        WLineEdit *own = wLineEdit();
        if (own && own->isReadOnly() && own->cursorPosition() != 0) {
            own->setRememberedCursor(0);
            own->restoreCursorPosition();
        }
    }
    if (m_cursorPending) {
        m_cursorPending = false;
        applyCursor();
    }
    // setFont clears the flag itself. With a line edit the colours are applied once more, after
    // the font.
    if (m_fontPending) {
        setFont();
        if (m_lineEdit)
            applyStyleColors();
    }
    if (m_alignmentPending) {
        updateAlignment();
        m_alignmentPending = false;
    }
    // Left empty unless the field is active and in a dialog that takes input, so the call below
    // also removes a placeholder from an earlier dialog.
    QString placeholder;
    if (m_active == 1 && m_formElement && m_formElement->isAttributeSet(aui::attr::dialogType)) {
        const QString type = m_formElement->effectiveDialogType();
        if (type == aui::val::Input || type == aui::val::InputArray || type == aui::val::Construct)
            placeholder = m_formElement->placeholder();
    }
    updatePlaceholder(placeholder);
    m_colorsPending = false;
    // -1 marks the cached sizes as unknown. Font and attributes may have changed, so
    // cachedPixelWidth and cachedPixelHeight must measure again.
    m_pixelWidth = -1;
    m_pixelHeight = -1;
}

// The style is marked pending even when the state stays the same, but the colours and the edit
// follow only a real change.
void FWidget::setActive(int state)
{
    m_stylePending = true;
    if (m_active == state)
        return;
    m_active = state;
    m_colorsPending = true;
    // setReadOnly overwrites m_readOnly, which must go on holding the field's own setting. Going
    // to state 0 locks the edit of a writable field while m_readOnly stays false, so a later state
    // 1 opens it again; without restoring the value the field would stay locked.
    const bool wasReadOnly = m_readOnly;
    setReadOnly(wasReadOnly || state == 0);
    m_readOnly = wasReadOnly;
}

// The argument is stored as given, while the edit may also be locked by the decoration's
// uneditable or notEditable. A WLineEdit inside a ComboBox or RipCOMBO isn't touched, though
// m_readOnly still changes for it.
void FWidget::setReadOnly(bool readOnly)
{
    const char *tag = m_decoration ? m_decoration->tag() : nullptr;
    if (WLineEdit *own = wLineEdit();
        own && tag != aui::tag::ComboBox && tag != aui::tag::RipCOMBO) {
        const Decoration *d = m_decoration.get();
        const bool uneditable = d->hasUneditable() && d->isSetUneditable() && d->getUneditable();
        const bool notEditable =
            d->hasNotEditable() && d->isSetNotEditable() && d->getNotEditable();
        own->setReadOnly(readOnly || uneditable || notEditable);
    } else if (QLineEdit *edit = lineEdit(); edit && !own) {
        edit->setReadOnly(readOnly);
    }
    m_readOnly = readOnly;
}

// Answers for the node, not for the edit: labels, progress bars and images are read-only by kind,
// and the decoration's parent can add to this with active "0" or with noEntry outside a construct.
// An active attribute that isn't set doesn't count as "0". The style state and the cursor rules
// rely on this answer.
bool FWidget::isReadOnly() const
{
    const char *tag = m_decoration ? m_decoration->tag() : nullptr;
    if (tag == aui::tag::Label || tag == aui::tag::ProgressBar || tag == aui::tag::Image)
        return true;
    const Node *parent = m_decoration ? m_decoration->parentNode().get() : nullptr;
    if (parent) {
        if (parent->isAttributeSet(aui::attr::active) &&
            attributeText(parent, aui::attr::active) == QLatin1String("0"))
            return true;
        if (isAttributeOne(parent, aui::attr::noEntry) &&
            attributeText(parent, aui::attr::dialogType) != aui::val::Construct)
            return true;
    }
    return m_readOnly;
}

bool FWidget::isArrayCell() const
{
    return m_formElement && m_formElement->isArrayCell();
}

bool FWidget::isInValueContainer() const
{
    return m_formElement && m_formElement->isInValueContainer();
}

// As in setActive, the style is due even without a change.
void FWidget::setCurrent(bool current)
{
    m_stylePending = true;
    if (m_current == current)
        return;
    m_current = current;
    m_colorsPending = true;
    // The selection is dropped when the field becomes current, or when it stops being current
    // without focus requested for it. A field that stops being current but still has a focus
    // request keeps its selection.
    if (WLineEdit *own = wLineEdit();
        own && (!m_formElement || !m_formElement->focusRequested() || current))
        own->resetSelection();
}

// Builds the number that style look-ups match against. Inactive gives 2 and a DisplayArray gives
// 33, both without additions. Otherwise the parts add up from 17: an editable field with the focus
// request has 17 + 128 = 145, and a read-only one in a construct with the focus request has 17 + 1
// + 64 + 128 = 210.
int FWidget::stylePseudoState() const
{
    if (m_active != 1)
        return 2;
    if (m_formElement && m_formElement->effectiveDialogType() == aui::val::DisplayArray)
        return 33;
    int state = 17;
    if (isReadOnly())
        state += 1;
    if (m_construct)
        state += 64;
    if (m_formElement && m_formElement->focusRequested())
        state += 128;
    return state;
}

// A negative state means the field's present one; a caller that needs several attributes passes
// the state to avoid working it out each time. The state is copied to a local, since
// styleAttribute takes it by pointer.
QString FWidget::styleValue(int attribute, int state) const
{
    Node *node = referenceNode();
    if (!node)
        return QString();
    QString value;
    int pseudoState = state < 0 ? stylePseudoState() : state;
    node->styleAttribute(value, attribute, &pseudoState);
    return value;
}

// --- colours ---

void FWidget::applyStyleColors()
{
    // One state for the three look-ups: working it out walks the node's
    // dialog type and read-only rules.
    const int state = referenceNode() ? stylePseudoState() : -1;
    const QString text = styleValue(StyleAttribute::textColor, state);
    const QString image = styleValue(StyleAttribute::backgroundImage, state);
    const QString background = styleValue(StyleAttribute::backgroundColor, state);
    const QColor foreground = text.isEmpty() ? QColor() : colorFromName(text);
    // A background image takes precedence over the background colour. An invalid QColor stands for
    // "no colour given" through the rest of the colour step.
    const QColor back =
        image.isEmpty() && !background.isEmpty() ? colorFromName(background) : QColor();
    applyColorAttributes(foreground, back);
}

// Chooses the two colours in one of two ways: a current row or field outside input and construct
// takes highlight colours, and anything else takes the color and reverse attributes with the
// style's colours as fallback. The choice is then handed to doApplyColor; invalid colours pass
// through as "none".
void FWidget::applyColorAttributes(const QColor &styleForeground, const QColor &styleBackground)
{
    QColor foreground;
    QColor background;
    const FormElement *element = m_formElement.get();
    // Concerns only the cell with the focus request whose style gives no colour of its own. When
    // the style rules for highlighting both the current cell and the current row hold, the method
    // leaves the palettes as they are.
    if (element && !styleForeground.isValid() && !styleBackground.isValid() && isArrayCell() &&
        element->focusRequested()) {
        // A rule that some style names holds for the cell unless its value
        // for it is a false word: one given to other classes only holds too.
        const StyleRegistry *registry = m_view ? m_view->styleRegistry() : nullptr;
        const auto holds = [this, registry](int attribute) {
            return registry && registry->isAttributeUsed(attribute) &&
                   !isFalseString(styleValue(attribute));
        };
        if (holds(StyleAttribute::highlightCurrentCell) &&
            holds(StyleAttribute::highlightCurrentRow))
            return;
    }
    m_reverse = false;
    const QString dialogType = element ? element->effectiveDialogType() : QString();
    // Input and construct are left out, so their fields keep their usual colours while the user
    // types; a current row of a display array is a typical case that gets in.
    const bool shownCurrent =
        element && (element->tag() == aui::tag::Value || element->tag() == aui::tag::FormField) &&
        m_current && dialogType != aui::val::Input && dialogType != aui::val::Construct;
    const QPalette application = QApplication::palette();
    if (shownCurrent) {
        const bool screenRecord = element->isAttributeSet(aui::attr::screenRecord);
        bool highlight = m_active != 0 && (!screenRecord || element->tag() == aui::tag::FormField);
        // A cell is highlighted only while the view's current node is the container it lies in.
        // The user interface node stands in when the view has no current node, so with several
        // tables only the one in use shows the active highlight.
        if (highlight && isArrayCell() && m_view) {
            Node *container = const_cast<FormElement *>(element)->valueContainer().get();
            const NodePointer &current =
                m_view->currentNode() ? m_view->currentNode() : m_view->userInterfaceNode();
            highlight = container && current.get() == container;
        }
        if (highlight) {
            if (element->tag() == aui::tag::FormField && screenRecord) {
                foreground =
                    styleForeground.isValid() ? styleForeground : QColor(QStringLiteral("#777777"));
                background =
                    styleBackground.isValid() ? styleBackground : QColor(QStringLiteral("#fafafa"));
            } else {
                foreground =
                    styleForeground.isValid() ? styleForeground : defaultHighlightedTextColor();
                // No fallback is used here: without a style background it stays invalid, and
                // doApplyColor gives a cell its parent's background.
                background = styleBackground;
            }
        } else if (isArrayCell() || m_active == 0 ||
                   (screenRecord && dialogType == aui::val::DisplayArray)) {
            // The current row of a table that isn't in use stays visible, in the palette's
            // inactive highlight colours.
            background = application.color(QPalette::Inactive, QPalette::Highlight);
            foreground = application.color(QPalette::Inactive, QPalette::HighlightedText);
        }
    } else {
        // Colours normally come from the decoration; a Value that has color or reverse of its own
        // goes before it.
        const Node *source = m_decoration.get();
        if (element && element->tag() == aui::tag::Value &&
            (element->isAttributeSet(aui::attr::color) ||
             element->isAttributeSet(aui::attr::reverse)))
            source = element;
        QString colorName;
        if (source && source->isAttributeSet(aui::attr::color)) {
            colorName = attributeText(source, aui::attr::color);
            // "white" is treated as no colour, so the style's foreground applies instead of a
            // darkened white.
            if (colorName == QLatin1String("white"))
                colorName.clear();
        }
        m_reverse = isAttributeOne(source, aui::attr::reverse);
        // With reverse the named colour moves to the background: "red" gives a lighter red behind
        // the application's normal text colour. Without reverse the same name gives darker red
        // text, and the background is left to the style.
        if (m_reverse) {
            if (!colorName.isEmpty())
                background = lighterColorFromName(colorName);
            foreground = application.color(QPalette::Active, QPalette::Text);
            if (colorName.isEmpty() && styleForeground.isValid())
                foreground = styleForeground;
        } else {
            foreground = colorName.isEmpty() ? styleForeground : darkerColorFromName(colorName);
        }
        if (!background.isValid())
            background = styleBackground;
    }
    doApplyColor(foreground, background);
    // The colour step starts from a fresh palette: the selection colours
    // come back on top.
    applySelectionColors();
}

// The widget and, when it is another one, its line edit.
std::array<QWidget *, 2> FWidget::selectionWidgets() const
{
    QWidget *edit = m_lineEdit.data();
    // The second entry is null when the line edit is the widget itself, so its palette isn't set
    // twice. Either entry can be null, and the loops over this array skip those.
    return {m_widget.data(), edit == m_widget.data() ? nullptr : edit};
}

// Invalid colours mean no replacement. With at least one valid, the replacement is applied at
// once; with both invalid, the widgets return to the selection colours of the application's
// palette.
void FWidget::setSelectionColors(const QColor &highlight, const QColor &highlightedText)
{
    const bool wasSet = m_selectionHighlight.isValid() || m_selectionText.isValid();
    m_selectionHighlight = highlight;
    m_selectionText = highlightedText;
    if (highlight.isValid() || highlightedText.isValid()) {
        applySelectionColors();
        return;
    }
    // Nothing was replaced before, so the palettes are left alone rather than given explicit
    // entries they didn't have.
    if (!wasSet)
        return;
    for (QWidget *w : selectionWidgets()) {
        if (!w)
            continue;
        const QPalette own = QApplication::palette(w);
        QPalette palette = w->palette();
        // Each colour group is restored by itself because the application's palette may have
        // different highlight colours for active, inactive and disabled widgets.
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Highlight, own.color(group, QPalette::Highlight));
            palette.setColor(group, QPalette::HighlightedText,
                             own.color(group, QPalette::HighlightedText));
        }
        w->setPalette(palette);
    }
}

// Gives the selection colour as it would be without a replacement. Once a colour is replaced the
// widget's palette holds the replacement, so the application's palette for the widget's class is
// asked instead. Without a widget the colour is invalid.
QColor FWidget::ownSelectionColor(QPalette::ColorRole role) const
{
    const QWidget *w = m_widget.data();
    if (!w)
        return QColor();
    const bool replaced = role == QPalette::Highlight         ? m_selectionHighlight.isValid()
                          : role == QPalette::HighlightedText ? m_selectionText.isValid()
                                                              : false;
    return replaced ? QApplication::palette(w).color(role) : w->palette().color(role);
}

// Called again after every colour step, since that step can replace the whole palette. Without a
// group setColor covers active, inactive and disabled alike, and a colour that isn't replaced
// stays as the widget has it.
void FWidget::applySelectionColors() const
{
    if (!m_selectionHighlight.isValid() && !m_selectionText.isValid())
        return;
    for (QWidget *w : selectionWidgets()) {
        if (!w)
            continue;
        QPalette palette = w->palette();
        if (m_selectionHighlight.isValid())
            palette.setColor(QPalette::Highlight, m_selectionHighlight);
        if (m_selectionText.isValid())
            palette.setColor(QPalette::HighlightedText, m_selectionText);
        w->setPalette(palette);
    }
}

// Collects what the outcome of doApplyColor depends on, including the palettes before the step.
// The widget must exist; doApplyColor tests that before it calls this.
FWidget::ColorStep FWidget::colorStepInputs(const QColor &foreground, const QColor &background,
                                            bool currentActive) const
{
    ColorStep step;
    step.foreground = foreground;
    step.background = background;
    step.currentActive = currentActive;
    step.active = m_active;
    step.arrayCell = isArrayCell();
    step.reference = referenceNode();
    QWidget *w = m_widget.data();
    step.enabled = w->isEnabled();
    step.parent = w->parentWidget();
    if (step.parent)
        step.parentPalette = step.parent->palette();
    step.application = QApplication::palette();
    step.classApplication = QApplication::palette(w);
    step.backgroundRole = w->backgroundRole();
    step.widgetPalette = w->palette();
    step.widgetFill = w->autoFillBackground();
    if (QLineEdit *edit = m_lineEdit.data()) {
        step.editPalette = edit->palette();
        step.editFill = edit->autoFillBackground();
    }
    return step;
}

namespace {

bool samePalette(const QPalette &a, const QPalette &b)
{
    // QPalette's comparison looks at the brushes only. The resolve mask says which entries are set
    // explicitly and which are inherited, so two palettes of equal colours can still behave
    // differently when the parent's palette changes.
    return a == b && a.resolveMask() == b.resolveMask();
}

} // namespace

// Writes the colours in stages: a fresh palette, the background, the line edit's own palette and
// last the widget's foreground. The fresh palette removes colours of an earlier step, so an
// invalid argument really means none and not the colour from last time.
void FWidget::doApplyColor(const QColor &foreground, const QColor &background) const
{
    QWidget *w = m_widget.data();
    if (!w)
        return;
    // An active field with the focus request keeps its present palette as the starting point, so
    // the step only adds to it.
    const bool currentActive = m_formElement && m_formElement->focusRequested() && m_active != 0;
    // Each input of the step below and the palettes it starts from; equal to
    // the last step's inputs and outcome, the step would end where it is.
    std::optional<ColorStep> step;
    // Only classes that opt in pay for collecting and comparing the inputs. A widget without a
    // parent is never skipped, as the comparison asks for a non-null parent.
    if (skipsRepeatedColorStep()) {
        step = colorStepInputs(foreground, background, currentActive);
        const std::optional<ColorStep> &last = m_lastColorStep;
        if (last && last->foreground == step->foreground && last->background == step->background &&
            last->currentActive == currentActive && last->active == step->active &&
            last->arrayCell == step->arrayCell && last->enabled == step->enabled &&
            last->reference == step->reference && last->parent && last->parent == step->parent &&
            samePalette(last->parentPalette, step->parentPalette) &&
            samePalette(last->application, step->application) &&
            samePalette(last->classApplication, step->classApplication) &&
            last->backgroundRole == step->backgroundRole &&
            samePalette(last->widgetPalette, step->widgetPalette) &&
            last->widgetFill == step->widgetFill &&
            samePalette(last->editPalette, step->editPalette) && last->editFill == step->editFill)
            return;
        // The old record no longer describes the widget once the step runs; the new one is stored
        // at the end.
        m_lastColorStep.reset();
    }
    bool backgroundSet = false;
    if (!currentActive) {
        const Node *reference = referenceNode();
        const QWidget *parent = w->parentWidget();
        // True when the parent's colour for the widget's background role is fully transparent
        // although the node isn't transparent by default. Such a widget would take over the
        // transparency, so its background is reset after the fresh palette is set.
        const bool resetBackground = reference && !reference->transparentByDefault() && parent &&
                                     parent->palette().color(w->backgroundRole()).alpha() == 0;
        if (!resetBackground && !isArrayCell() && background.isValid() && paletteInOneStep()) {
            // The background goes on the fresh palette before it is set:
            // one palette change for the widget, not two, to the same end.
            // Labels alike share the palette Qt then resolves against the
            // parent's.
            w->setAutoFillBackground(background.alpha() != 0);
            w->setPalette(oneStepPalette(w, background));
            backgroundSet = true;
        } else {
            w->setPalette(freshPalette(w));
            if (resetBackground)
                resetBackgroundColor(w);
            // The cell's edit drops its own entries and inherits again, so colours of the cell it
            // showed before don't stay.
            if (isArrayCell() && m_lineEdit)
                m_lineEdit->setPalette(QPalette());
        }
    }
    if (background.isValid()) {
        if (!backgroundSet)
            const_cast<FWidget *>(this)->setBackgroundColor(background);
    } else if (isArrayCell() && w->parentWidget()) {
        // A cell without a background takes the one its parent paints, from the disabled group
        // when the widget is disabled.
        const QWidget *parent = w->parentWidget();
        const_cast<FWidget *>(this)->setBackgroundColor(parent->palette().color(
            w->isEnabled() ? QPalette::Active : QPalette::Disabled, parent->backgroundRole()));
    }
    if (QLineEdit *edit = m_lineEdit.data()) {
        ::setForegroundColor(edit, foreground);
        QPalette palette = edit->palette();
        const QPalette::ColorRole role = edit->backgroundRole();
        // A background image set on the edit must stay visible, so the plain colour is written
        // only when the brush has neither an image nor a pixmap.
        if (palette.brush(role).textureImage().isNull() && palette.brush(role).texture().isNull()) {
            // Outside a cell, an edit without a background gets the application's colour for its
            // role, from the active group for m_active 1 and from the disabled group otherwise. In
            // a cell the brush stays as it is.
            QColor brush = background;
            if (!brush.isValid() && !isArrayCell())
                brush = QApplication::palette().color(
                    m_active == 1 ? QPalette::Active : QPalette::Disabled, role);
            if (brush.isValid()) {
                palette.setColor(role, brush);
                edit->setPalette(palette);
            }
        }
    }
    ::setForegroundColor(w, foreground);
    // The palettes before the step are replaced by those after it, so the next comparison asks
    // whether the widget is still where this step left it. A palette changed since then, for
    // example by selection colours applied on top, makes the step run again.
    if (step) {
        step->widgetPalette = w->palette();
        step->widgetFill = w->autoFillBackground();
        if (QLineEdit *edit = m_lineEdit.data()) {
            step->editPalette = edit->palette();
            step->editFill = edit->autoFillBackground();
        }
        m_lastColorStep = std::move(step);
    }
}

void FWidget::setBackgroundColor(const QColor &color)
{
    if (m_widget)
        ::setBackgroundColor(m_widget.data(), color);
}

QColor FWidget::defaultHighlightedTextColor() const
{
    return QApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
}

// With framesOnly a QFrame is left as it is, and other widgets take the pixmap.
void FWidget::setBackgroundPixmap(const QPixmap &pixmap, bool framesOnly)
{
    QWidget *w = m_widget.data();
    if (!w || (framesOnly && qobject_cast<QFrame *>(w)))
        return;
    ::setBackgroundPixmap(w, pixmap);
}

// Decides where freshPalette starts: true gives an empty palette whose entries Qt fills from the
// parent, false gives the application's palette for the widget's class.
bool FWidget::inheritsParentPalette() const
{
    return true;
}

// True lets doApplyColor put the background into the palette before setting it, which saves one
// palette change; cells and widgets whose background is reset still take the two steps.
bool FWidget::paletteInOneStep() const
{
    return false;
}

// True lets doApplyColor return early when neither its inputs nor its last outcome have changed.
bool FWidget::skipsRepeatedColorStep() const
{
    return false;
}

// --- font, sizes, alignment ---

void FWidget::setFont()
{
    // Cleared before the widget is tested, so a request that comes while there is no widget isn't
    // kept.
    m_fontPending = false;
    if (!m_widget)
        return;
    Node *node = referenceNode();
    if (node)
        node->applyFontToWidget(m_widget.data(), -1);
}

int FWidget::frameWidth() const
{
    const QWidget *w = m_widget.data();
    return w ? w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) : 0;
}

int nodePixelWidth(const Node *node, const QFontMetrics &metrics)
{
    return node ? node->textWidth(metrics, node->effectiveGridWidth()) : 0;
}

int nodePixelHeight(const Node *node, const QFontMetrics &metrics)
{
    return node ? node->heightOfLines(metrics, node->effectiveGridHeight()) : 0;
}

// A text of 80 pixels with a frame of 2 gives 84, or 85 in an array cell, which gets one pixel
// more. Without a widget or decoration the width is 0.
int FWidget::getPixelWidth() const
{
    const QWidget *w = m_widget.data();
    if (!w || !m_decoration)
        return 0;
    const QFontMetrics metrics(w->font());
    return nodePixelWidth(m_decoration.get(), metrics) + 2 * frameWidth() + (isArrayCell() ? 1 : 0);
}

// Unlike the width, a cell's height leaves out the frame: lines of 20 pixels with a frame of 2
// give 24 for a field and 20 for a cell.
int FWidget::getPixelHeight() const
{
    const QWidget *w = m_widget.data();
    if (!w || !m_decoration)
        return 0;
    const QFontMetrics metrics(w->font());
    return nodePixelHeight(m_decoration.get(), metrics) + (isArrayCell() ? 0 : 2 * frameWidth());
}

// Measures on the first call after afterUpdateDone and then repeats the result. A width of 0
// counts as known, because only negative values mean unknown.
int FWidget::cachedPixelWidth()
{
    if (m_pixelWidth < 0)
        m_pixelWidth = getPixelWidth();
    return m_pixelWidth;
}

int FWidget::cachedPixelHeight()
{
    if (m_pixelHeight < 0)
        m_pixelHeight = getPixelHeight();
    return m_pixelHeight;
}

// A justify that is set decides alone: "right" and "center" are recognised, and other values mean
// left even for a number. The parent's numAlign counts only when justify isn't set, and not for a
// ComboBox.
void FWidget::updateAlignment() const
{
    QLineEdit *edit = lineEdit();
    if (!edit || !m_decoration)
        return;
    Qt::Alignment alignment = Qt::AlignLeft;
    if (m_decoration->hasJustify() && m_decoration->isSetJustify()) {
        const QString &justify = m_decoration->getJustify();
        if (justify == QLatin1String("right"))
            alignment = Qt::AlignRight;
        else if (justify == QLatin1String("center"))
            alignment = Qt::AlignHCenter;
    } else if (const Node *parent = m_decoration->parentNode().get();
               parent && parent->getNumAlign() && m_decoration->tag() != aui::tag::ComboBox) {
        alignment = Qt::AlignRight;
    }
    edit->setAlignment(alignment | Qt::AlignVCenter);
}

// An unchanged placeholder is left alone, which matters because afterUpdateDone calls this at the
// end of each update.
void FWidget::updatePlaceholder(const QString &placeholder)
{
    QLineEdit *edit = lineEdit();
    if (!edit || edit->placeholderText() == placeholder)
        return;
    const bool blocked = edit->blockSignals(true);
    edit->setPlaceholderText(placeholder);
    edit->blockSignals(blocked);
}

// Gives the number of characters the field takes, or 0 for no limit. A VARCHAR field of grid width
// 10 in an input dialog gives 10; the same field with scroll set, or with a type that isn't a
// character type, gives 0.
int FWidget::characterInputLimit() const
{
    if (!m_formElement || !m_decoration)
        return 0;
    if (m_decoration->hasScroll() && m_decoration->isSetScroll() && m_decoration->getScroll())
        return 0;
    // A Value may have no container of its own to report; the node two levels up, above its list
    // of values, then serves instead.
    Node *container = m_formElement->valueContainer().get();
    if (!container && m_formElement->tag() == aui::tag::Value) {
        const Node *list = m_formElement->parentNode().get();
        container = list ? list->parentNode().get() : nullptr;
    }
    // The dialog type is tested by its beginning, so types whose name continues after that of
    // Input pass too.
    const Node *dialogSource = container ? container : m_formElement.get();
    if (!dialogSource->effectiveDialogType().startsWith(aui::val::Input))
        return 0;
    // The FormField, or the TableColumn or Matrix of a cell, declares the type.
    const Node *typed = m_formElement->tag() == aui::tag::Value ? container : m_formElement.get();
    // A Value without any container leaves typed null; the type is then empty and the limit 0.
    const QString type = attributeText(typed, aui::attr::varType);
    if (type != QLatin1String("STRING") && type != QLatin1String("TEXT") &&
        !type.startsWith(QLatin1String("CHAR")) && !type.startsWith(QLatin1String("VARCHAR")))
        return 0;
    return m_decoration->effectiveGridWidth();
}

// --- cursor and focus ---

void FWidget::applyCursor()
{
    // Does nothing for a plain QLineEdit or a read-only edit, whose cursor is handled in
    // updateAttribute and afterUpdateDone.
    WLineEdit *own = wLineEdit();
    if (!own || own->isReadOnly() || !m_formElement)
        return;
    if (m_formElement->focusRequested()) {
        // The selection starts at cursor2 and ends at cursor, where the cursor stands. With cursor
        // 5 and cursor2 2 it starts at 2 with length 3; with the two swapped it starts at 5 with
        // length -3 and runs backwards.
        const int cursor = m_formElement->getCursor();
        const int cursor2 = m_formElement->getCursor2();
        own->setSelectionRange(cursor2, cursor - cursor2);
        return;
    }
    own->resetSelection();
    const bool scroll = m_decoration && m_decoration->hasScroll() && m_decoration->isSetScroll() &&
                        m_decoration->getScroll();
    // A field that isn't current shows the beginning of its text when it is read-only or scrolls;
    // cells are left as they are.
    if ((isReadOnly() || scroll) && !isArrayCell()) {
        own->setRememberedCursor(0);
        own->restoreCursorPosition();
    }
}

// The widget is enabled first because Qt gives no focus to a disabled one. The completer is
// installed before the focus moves, so it is ready for the first key.
void FWidget::setFocus()
{
    if (QWidget *w = m_widget.data())
        w->setEnabled(true);
    if (auto *completer =
            m_decoration ? dynamic_cast<NCompleter *>(m_decoration->completer().get()) : nullptr;
        completer && m_lineEdit) {
        // The completer belongs to the decoration, so it must be told which controller it now
        // works for before it hands out the proposals.
        completer->setCurrentController(this);
        m_lineEdit->setCompleter(completer->completerFor(m_lineEdit.data()));
    }
    if (WLineEdit *own = wLineEdit()) {
        // Setting the focus again wouldn't raise a focus event, so an edit that already has it
        // only brings the local action views up to date.
        if (lineEditHasFocus(own))
            own->updateLocalActionViews();
        else
            setWidgetFocus(own, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    } else if (QWidget *w = m_widget.data()) {
        setWidgetFocus(w, Qt::ShortcutFocusReason, __FILE__, __LINE__);
        // For widgets without a WLineEdit the local action manager is told here which node has the
        // focus.
        if (m_view && m_view->localActionManager())
            m_view->localActionManager()->setFocusNode(NodePointer(m_formElement.get()));
    }
    updateAlignment();
}

bool FWidget::hasFocus() const
{
    return m_widget && m_widget->hasFocus();
}

void FWidget::resetInputState()
{
    // The proposals belong to the field the runtime left; setFocus installs
    // the completer again when the field is current once more.
    if (QLineEdit *edit = lineEdit(); edit && edit->completer()) {
        // The popup is a window of its own and would stay open once the completer is taken from
        // the edit.
        if (QAbstractItemView *popup = edit->completer()->popup())
            popup->hide();
        edit->setCompleter(nullptr);
    }
    if (QWidget *w = m_widget.data())
        w->clearFocus();
    if (WLineEdit *own = wLineEdit()) {
        own->resetSelection();
        // The field that was left shows the start of its text again.
        if (own->cursorPosition() != 0) {
            own->setRememberedCursor(0);
            own->restoreCursorPosition();
        }
        own->update();
    }
    updateAlignment();
    // A validation still waiting would otherwise run for a field the runtime has already left.
    TimerManager::stopTimer(m_view ? m_view->timerManager() : nullptr, m_validationTimer);
}

void FWidget::setFormElement(FormElement *element)
{
    m_formElement = Shared<FormElement>(element);
}

// Ignored for an inactive field and for one that already has the request, so repeated clicks don't
// ask twice. The view learns the pending target before the request is made.
void FWidget::requestFocusAt(int cursor)
{
    if (!m_formElement || m_formElement->focusRequested() || m_active == 0)
        return;
    if (m_view)
        m_view->setPendingTarget(NodePointer(m_formElement.get()), 1, false);
    m_formElement->requestFocus(cursor);
}

// Acts only for a field directly under an active Matrix that isn't itself an array cell. The
// request goes out with -1 instead of a cursor position.
void FWidget::handleMatrixClick()
{
    const NodePointer parent = m_decoration ? m_decoration->parentNode() : NodePointer();
    if (!m_formElement || !parent || parent->tag() != aui::tag::Matrix || !parent->getActive() ||
        isArrayCell())
        return;
    // A click that already asked at its cursor position (requestFocusAt)
    // keeps that position.
    if (m_view && m_view->pressedNode().get() == m_formElement.get())
        return;
    m_formElement->requestFocus(-1);
}

void FWidget::logFocusTrace(const QString &text, const char *function, const char *file,
                            int line) const
{
    ConnectionHost *host = ConnectionHost::instance();
    if (!host)
        return;
    // The format needs two places, filled with the node's tag and its id.
    const auto append = [](QString &trace, const char *format, const Node *node) {
        trace += QString::fromLatin1(format).arg(QLatin1String(node->tag()),
                                                 QString::number(node->id()));
    };
    // The arguments are filled in with one call, so a percent sign inside text isn't taken for a
    // further place.
    QString trace = QStringLiteral("%1():%2:%3 %4")
                        .arg(QLatin1String(function), baseName(file), QString::number(line), text);
    if (const QWidget *w = widget())
        trace += QStringLiteral(" w:%1").arg(w->objectName());
    if (m_formElement)
        append(trace, " owner:%1 %2", m_formElement.get());
    if (m_view) {
        // The user interface node stands in when no node is current, as in the colour and key
        // handling.
        const Node *current =
            m_view->currentNode() ? m_view->currentNode().get() : m_view->userInterfaceNode().get();
        if (current)
            append(trace, " current:%1 %2", current);
        if (const Node *wanted = m_view->cursorNode().get())
            append(trace, " wanted:%1 %2", wanted);
    }
    host->writeLog(LogMessage(LogMessage::Comment, LogMessage::Highest,
                              QString::number(m_view ? m_view->connectionNumber() : 0), trace));
}

// Sends the cursor and the other end of the selection, which are equal without a selection. In
// "hello" with "ell" selected and the cursor at 4, cursor is 4 and other is 1; with the cursor at
// 1, other is 1 plus the encoded length of "ell", so 4 if each letter counts one.
void FWidget::sendCursorPosition()
{
    QLineEdit *edit = lineEdit();
    if (!edit || !m_formElement || !m_decoration || !m_view)
        return;
    Node *reference = m_formElement.get();
    // A Value keeps its cursor attributes in the container, so the comparison below must read them
    // there.
    if (m_formElement->tag() == aui::tag::Value)
        reference = m_formElement->valueContainer().get();
    if (!reference)
        return;
    // The cursor is a character position; a selection that runs on from
    // it ends after its length as the runtime counts lengths.
    const int length = int(edit->text().size());
    int cursor = edit->cursorPosition();
    int other = cursor;
    bool whole = false;
    if (edit->hasSelectedText()) {
        const int start = edit->selectionStart();
        const ControllerUI *queue = m_view->controllerUI();
        const QString selected = edit->selectedText();
        whole = start == 0 && selected.size() == length;
        other = cursor == start
                    ? cursor + (queue ? queue->encodedLength(selected) : int(selected.size()))
                    : start;
    }
    // A full selection counts as the same thing as the node's cursor 0 with cursor2 -1, so there
    // is nothing new to send.
    if (reference->getCursor2() == -1 && reference->getCursor() == 0 && whole)
        return;
    // A ComboBox has no meaningful cursor for the runtime and reports 0 and 0, except in a
    // construct whose queryEditable is "1", where the user types into it.
    if (m_decoration->tag() == aui::tag::ComboBox &&
        !(m_construct && m_decoration->isAttributeSet(aui::attr::queryEditable) &&
          attributeText(m_decoration.get(), aui::attr::queryEditable) == QLatin1String("1"))) {
        cursor = 0;
        other = 0;
    }
    m_view->sendCursor(m_decoration->parentNode(), cursor, other, false);
}

// --- changes to the runtime ---

void FWidget::valueChanged()
{
    // A performable "dialogtouched" action of the window is sent and flushed at once, and the
    // completer's timer isn't started then. Otherwise a field with a completer waits for a pause
    // in typing.
    if (!m_view)
        return;
    static const QString dialogTouched = QStringLiteral("dialogtouched");
    if (ActionManager *actions = m_view->actionManager(); actions && m_formElement) {
        const NodePointer action = actions->findAction(dialogTouched, m_formElement->window());
        if (auto *node = dynamic_cast<ActionNode *>(action.get()); node && node->isPerformable()) {
            if (ControllerUI *queue = m_view->controllerUI()) {
                queue->addActionEvent(action);
                queue->flush();
            }
            return;
        }
    }
    if (m_decoration && m_decoration->completer()) {
        TimerManager *timers = m_view->timerManager();
        // Stopping before starting makes each key begin the wait anew, so quick typing leads to
        // one validation at its end.
        TimerManager::stopTimer(timers, m_validationTimer);
        m_validationTimer = TimerManager::startTimer(timers, this, 300, __FILE__, __LINE__);
    }
}

// Notes whether the change came while the field wasn't current, and sends the value at once only
// if it was. A table cell is current when the view's current node is the table above its column, a
// matrix cell when it is the Matrix itself.
void FWidget::doOnChange()
{
    valueChanged();
    if (m_formElement && m_formElement->tag() == aui::tag::FormField) {
        m_notCurrentAtChange = !m_formElement->focusRequested();
    } else if (m_decoration && m_view) {
        const Node *parent = m_decoration->parentNode().get();
        const NodePointer &current =
            m_view->currentNode() ? m_view->currentNode() : m_view->userInterfaceNode();
        if (parent && parent->tag() == aui::tag::TableColumn)
            m_notCurrentAtChange = current != parent->parentNode();
        else if (parent && parent->tag() == aui::tag::Matrix)
            m_notCurrentAtChange = current.get() != parent;
    }
    // Sending the value now also stops the timer valueChanged may just have started, so the same
    // text isn't validated twice.
    if (!m_notCurrentAtChange)
        askForValueValidation(true);
}

// Queues the whole text of the edit as the node's value but doesn't flush; a caller that needs it
// sent at once, such as onValidationTimer, flushes afterwards. A closed view gets nothing.
void FWidget::askForValueValidation(bool sendCursor) const
{
    QLineEdit *edit = lineEdit();
    if (!edit || !m_view || m_view->isClosed() || !m_formElement)
        return;
    auto *self = const_cast<FWidget *>(this);
    // The text goes out now, so a waiting validation has no more work.
    TimerManager::stopTimer(m_view->timerManager(), self->m_validationTimer);
    if (ControllerUI *queue = m_view->controllerUI())
        queue->addConfigureEvent(NodePointer(m_formElement.get()), aui::attr::value, edit->text());
    // Sent after the value, so the positions refer to a text the runtime has already been given.
    if (sendCursor)
        self->sendCursorPosition();
}

void FWidget::onValidationTimer()
{
    // Stopped before the focus is tested, so the timer ends even when the field has lost the focus
    // and nothing is sent.
    TimerManager::stopTimer(m_view ? m_view->timerManager() : nullptr, m_validationTimer);
    if (!hasFocus() || !m_view)
        return;
    askForValueValidation(true);
    if (ControllerUI *queue = m_view->controllerUI())
        queue->flush();
}

void FWidget::performNextField()
{
    if (!m_view || !m_view->controllerUI() || !m_decoration)
        return;
    m_view->controllerUI()->performAction(QStringLiteral("nextfield"), m_decoration->window());
}

// An id of 0 means no timer is running. Requests made before the timer fires share that one timer,
// and the interval of 0 puts the update off until control is back in the event loop.
void FWidget::scheduleDeferredUpdate()
{
    if (m_deferredTimer == 0 && m_view)
        m_deferredTimer =
            TimerManager::startTimer(m_view->timerManager(), this, 0, __FILE__, __LINE__);
}

void FWidget::cancelDeferredUpdate()
{
    TimerManager::stopTimer(m_view ? m_view->timerManager() : nullptr, m_deferredTimer);
}

// Tells the two timers apart by id; the test against 0 keeps a timer that isn't running from
// matching.
void FWidget::timerEvent(QTimerEvent *event)
{
    TimerManager *timers = m_view ? m_view->timerManager() : nullptr;
    if (event->timerId() == m_deferredTimer && m_deferredTimer != 0) {
        // Stopped first, so an update that schedules another one can start a new timer.
        TimerManager::stopTimer(timers, m_deferredTimer);
        if (m_formElement) {
            // A local reference keeps the element alive and the same for both calls, even if the
            // first one leads to a different element in m_formElement.
            const Shared<FormElement> element = m_formElement;
            element->attributeChanged(aui::attr::value, element->getValue());
            element->afterUpdateDone();
        }
    } else if (event->timerId() == m_validationTimer && m_validationTimer != 0) {
        onValidationTimer();
    }
    QObject::timerEvent(event);
}

// --- keys and events ---

bool FWidget::handleAcceleratorKey(QKeyEvent *event)
{
    // True means the key was stored for later or its action performed. In all other cases the
    // answer is false, including when the current node's handleKey took the key.
    if (!event || !m_view)
        return false;
    // Ctrl+C in a field that isn't active is left to the widget, so its text can still be copied
    // even if an action uses that key.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_C && m_active != 1)
        return false;
    const NodePointer &current =
        m_view->currentNode() ? m_view->currentNode() : m_view->userInterfaceNode();
    if (current && current->handleKey(event))
        return false;
    const QString key = ControllerUI::keyName(event);
    // Actions are looked up for the window of this field, so the same key can belong to different
    // actions in different windows.
    const NodePointer window = m_decoration ? m_decoration->window() : NodePointer();
    const ActionNodePointer action = m_view->actionManager()->findActionByAccelerator(key, window);
    if (!action)
        return false;
    ControllerUI *queue = m_view->controllerUI();
    if (!queue)
        return false;
    // The runtime is busy: the key waits and is replayed, then performs.
    if (queue->storeKeyEvent(event))
        return true;
    const NodePointer keep(action);
    // Recorded before the action is performed, so it stands ahead of anything the action itself
    // causes to be recorded.
    QA::recordAction(m_view, NodePointer(), NodePointer(), key);
    action->perform();
    return true;
}

// Decides between moving within the text and leaving the field. The style's localAccelerators, the
// cursor position and the text length go to keepsKeyInField; without a form element the style text
// is empty.
bool FWidget::handleNavigationKey(QKeyEvent *event)
{
    QLineEdit *edit = lineEdit();
    if (!edit || !event)
        return false;
    QString local;
    if (m_formElement) {
        int state = 0;
        m_formElement->styleAttribute(local, StyleAttribute::localAccelerators, &state);
    }
    return keepsKeyInField(event, local, edit->cursorPosition(), int(edit->text().size()));
}

// A mouse press is swallowed only when it was a debug click; after handleMatrixClick it still goes
// on to the widget. An accepted shortcut also requests the focus for the field, so its runtime
// side follows.
bool FWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        Node *node = m_formElement ? static_cast<Node *>(m_formElement.get()) : m_decoration.get();
        if (node && node->handleDebugClick(qobject_cast<QWidget *>(watched), mouse))
            return true;
        handleMatrixClick();
    } else if (event->type() == QEvent::Shortcut && m_formElement) {
        // Straight to the object: sent through the application, the event
        // would come back to this filter.
        if (watched->event(event) && event->isAccepted()) {
            m_formElement->requestFocus(-1);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FWidget::installEventFilterOn(QObject *object)
{
    if (object)
        object->installEventFilter(this);
}

bool FWidget::isCompleterPopupVisible() const
{
    const NodePointer &completer = m_decoration ? m_decoration->completer() : NodePointer();
    return completer && completer->isPopupVisible();
}

// Lists the widget with all its descendants, then the line edit with its own. findChildren
// searches at every depth, so a line edit inside the widget appears twice and callers must allow
// for that.
QList<QObject *> FWidget::widgetList() const
{
    QList<QObject *> list;
    const auto add = [&list](QWidget *w) {
        if (!w)
            return;
        list.append(w);
        for (QWidget *child : w->findChildren<QWidget *>())
            list.append(child);
    };
    add(m_widget.data());
    if (m_lineEdit && m_lineEdit.data() != m_widget.data())
        add(m_lineEdit.data());
    return list;
}

void FWidget::setFrame(bool) {}

void FWidget::clicked() {}

void FWidget::onActionAdded(ActionNodePointer) {}

void FWidget::setActionAttribute(const char *, const QString &) {}

void FWidget::setInsertMode(bool) {}

// --- clipboard ---

void FWidget::editCopy() const
{
    if (QLineEdit *edit = lineEdit())
        edit->copy();
}

void FWidget::editCut()
{
    WLineEdit *own = wLineEdit();
    if (!own)
        return;
    // Counted before the text is cut, so code that reacts to the resulting change already sees the
    // new count.
    own->setCutCount(own->cutCount() + 1);
    // A field with a picture has its own way to cut; QLineEdit's cut would work on the template as
    // if it were plain text.
    if (!own->picture().isEmpty())
        own->cutSelection();
    else
        own->cut();
    valueChanged();
}

void FWidget::editPaste()
{
    // A read-only field takes nothing, not even a value of a multi-value
    // paste meant for the fields that follow.
    if (WLineEdit *own = wLineEdit(); own && !own->isReadOnly())
        own->pasteClipboard();
}

// Copies the complete text whether or not something is selected, unlike editCopy, and refuses
// password fields.
void FWidget::copyToClipboard() const
{
    if (isPassword())
        return;
    if (QLineEdit *edit = lineEdit())
        QGuiApplication::clipboard()->setText(edit->text());
}

// --- accessibility ---

void FWidget::refreshAccessibility()
{
    // Comment and text fill in for each other, with the form element asked before the decoration.
    // Text "City" without a comment gives "City" for both name and description, a comment alone
    // gives the comment for both, and with neither both become a single space.
    if (!m_widget)
        return;
    const auto pick = [](const Node *node, bool text) -> QString {
        if (!node)
            return QString();
        if (text)
            return node->hasText() && !node->getText().isEmpty() ? node->getText() : QString();
        return node->hasComment() && !node->getComment().isEmpty() ? node->getComment() : QString();
    };
    QString description = pick(m_formElement.get(), false);
    if (description.isEmpty())
        description = pick(m_decoration.get(), false);
    if (description.isEmpty())
        description = ViewText::oneSpace;
    QString name = pick(m_formElement.get(), true);
    if (name.isEmpty())
        name = pick(m_decoration.get(), true);
    if (name.isEmpty())
        name = description;
    // Still blank, so no comment was found; the name is used, which may be the same blank.
    if (description == ViewText::oneSpace)
        description = name;
    updateAccessibility(name, description);
}

// When the edit lies inside another widget, the outer one gets a single space and the edit the
// real texts, so that assistive tools don't meet the same name twice. Empty texts are replaced by
// a space as well.
void FWidget::updateAccessibility(const QString &name, const QString &description)
{
    QWidget *w = m_widget.data();
    if (!w)
        return;
    const QString realName = name.isEmpty() ? ViewText::oneSpace : name;
    const QString realDescription = description.isEmpty() ? ViewText::oneSpace : description;
    QLineEdit *edit = lineEdit();
    if (edit && edit != w) {
        w->setAccessibleName(ViewText::oneSpace);
        w->setAccessibleDescription(ViewText::oneSpace);
        logAccessibility(w, ViewText::oneSpace, ViewText::oneSpace, __LINE__);
        edit->setAccessibleName(realName);
        edit->setAccessibleDescription(realDescription);
        logAccessibility(edit, realName, realDescription, __LINE__);
    } else {
        w->setAccessibleName(realName);
        w->setAccessibleDescription(realDescription);
        logAccessibility(w, realName, realDescription, __LINE__);
    }
}

// Disabled text takes the colour of inactive text, so a disabled field stays as readable as one
// that merely isn't in use. On an empty palette this is the only entry set explicitly, and the
// others remain inherited.
QPalette FWidget::freshPalette(const QWidget *w) const
{
    QPalette palette = inheritsParentPalette() ? QPalette() : QApplication::palette(w);
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     palette.color(QPalette::Inactive, QPalette::Text));
    return palette;
}

QPalette FWidget::oneStepPalette(const QWidget *w, const QColor &background) const
{
    // Before Qt resolves it against the parent's, the palette depends only
    // on the palette it starts from, the colour and the roles: labels by the
    // hundred share a few. An entry goes when the palette it started from
    // is no longer the application's (a theme or palette change).
    struct Entry
    {
        QPalette source;
        QColor background;
        QList<QPalette::ColorRole> roles;
        QPalette palette;
    };
    static QList<Entry> entries;
    // Must name the same starting palette that freshPalette picks, since a palette made by the
    // default constructor takes its colours from the application's.
    const QPalette source =
        inheritsParentPalette() ? QGuiApplication::palette() : QApplication::palette(w);
    const QList<QPalette::ColorRole> roles = backgroundRoles(w);
    for (const Entry &entry : std::as_const(entries)) {
        // isCopyOf compares the shared data and not the colours, which is quick and exact enough:
        // the entry holds its own copy of the source, so that data can't be freed and reused for
        // another palette.
        if (entry.source.isCopyOf(source) && entry.background == background && entry.roles == roles)
            return entry.palette;
    }
    entries.removeIf(
        [](const Entry &entry) { return !entry.source.isCopyOf(QGuiApplication::palette()); });
    // Emptied completely when 16 entries remain and a new one is due, so the list never holds more
    // than 16.
    if (entries.size() >= 16)
        entries.clear();
    QPalette palette = freshPalette(w);
    // Without a group setBrush covers active, inactive and disabled, so the background looks the
    // same in each state.
    for (const QPalette::ColorRole role : roles)
        palette.setBrush(role, background);
    entries.append({source, background, roles, palette});
    return palette;
}
