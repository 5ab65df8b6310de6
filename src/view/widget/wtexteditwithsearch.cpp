/*
 * Builds a text field from an editor and two parts added on demand, and steers focus, keys and
 * colours between them. The signals of the search bar end in searchText, which moves the editor's
 * own text cursor, so the selection there is the only record of where a search stands. The frame
 * filters the events of the bar's inputs and of a floating tool box, and from these come key
 * handling, selection colours and the closing of the box. Tool buttons call the controller
 * directly, and updateRichTextButtons reads the formatting back from it. Searching and sliding do
 * nothing until the part concerned has been created.
 */
#include "view/widget/wtexteditwithsearch.h"

#include "common/widgetutils.h"
#include "view/core/view.h"
#include "view/fields/ftextedit.h"
#include "view/widget/wtextedit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

WTextEditSearch::WTextEditSearch(QWidget *parent)
    : QFrame(parent)
{}

WTextEditWithSearch::WTextEditWithSearch(QWidget *parent, const QString &name,
                                         FTextEdit *controller)
    : QFrame(parent)
    , m_controller(controller)
{
    // The plain name is handed to the editor, and the frame and its parts add suffixes. For a
    // field F the frame is F_VBOX, the bar F_VBOX_SEARCHBOX and the tool box F_VBOX_REToolBox.
    setObjectName(name + QStringLiteral("_VBOX"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_editor = new WTextEdit(this, name, controller);
    m_editor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(m_editor);
    m_editorFrameStyle = m_editor->frameStyle();
    // Focus given to the frame lands in the editor, so callers can treat the whole as one input
    // widget.
    setFocusProxy(m_editor);
    // The inactive selection colours are read before setInactiveSelectionColors can overwrite
    // them; they are what it later restores.
    const QPalette palette = m_editor->palette();
    m_inactiveHighlight = palette.color(QPalette::Inactive, QPalette::Highlight);
    m_inactiveHighlightedText = palette.color(QPalette::Inactive, QPalette::HighlightedText);
}

WTextEditWithSearch::~WTextEditWithSearch()
{
    // The editor dies after this class is gone: the controller must not see
    // its last events (focus out) through a frame that is only a QFrame.
    removeEventFilterBelow(this, m_controller.data());
}

// --- search bar ---

void WTextEditWithSearch::createSearchBox()
{
    // A second call keeps the existing bar, otherwise a second one would be stacked under the
    // first.
    if (m_searchBox)
        return;
    m_searchContainer = new QWidget(this);
    layout()->addWidget(m_searchContainer);
    auto *containerLayout = new QHBoxLayout(m_searchContainer);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->setSpacing(0);
    m_searchBox = new WTextEditSearch(m_searchContainer);
    // The name has to be set before setupUi, because generated Qt form code names the form only if
    // it has no name yet. The prefix for the children below is built from it.
    m_searchBox->setObjectName(objectName() + QStringLiteral("_SEARCHBOX"));
    m_searchBox->setupUi(m_searchBox);
    m_searchBox->m_Wrapped->hide();
    const QString prefix = m_searchBox->objectName() + QLatin1Char('_');
    for (QWidget *child : m_searchBox->findChildren<QWidget *>())
        child->setObjectName(prefix + child->objectName());
    containerLayout->addWidget(m_searchBox);
    // Ignored horizontally, so the width the bar would like does not widen the field; the height
    // stays at what the bar asks for.
    m_searchContainer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_searchBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (QLayout *own = m_searchBox->layout()) {
        // The bar's minimum and maximum size follow those of its contents.
        own->setSizeConstraint(QLayout::SetMinAndMaxSize);
        own->setContentsMargins(3, 0, 3, 3);
        own->setSpacing(0);
    }
    m_searchBox->setFrameStyle(0);
    // An explicit hide keeps the bar from appearing along with the frame, and makes isHidden()
    // true when showSearch first opens it.
    m_searchBox->hide();
    connect(m_searchBox->m_Close, &QToolButton::clicked, this, &WTextEditWithSearch::closeSearch);
    connect(m_searchBox->m_Next, &QToolButton::clicked, this, &WTextEditWithSearch::searchNext);
    connect(m_searchBox->m_Previous, &QToolButton::clicked, this,
            &WTextEditWithSearch::searchPrevious);
    // textEdited fires for typing by the user only, so text set by code starts no search.
    connect(m_searchBox->m_Text, &QLineEdit::textEdited, this,
            &WTextEditWithSearch::searchTextChanged);
    // The three inputs pass their events through eventFilter, which handles Tab, Escape and focus
    // changes for all of them, but F3 and Return for the text line alone.
    m_searchBox->m_Text->installEventFilter(this);
    m_searchBox->m_Whole->installEventFilter(this);
    m_searchBox->m_Case->installEventFilter(this);
}

// Moves the frame from the editor to the whole field, so that editor and bar look like one box.
// Calling it again while the bar shows only selects the text and takes focus: the editor's style
// is 0 by then, and saving that would leave closeSearch nothing to restore.
void WTextEditWithSearch::showSearch()
{
    if (!m_searchBox)
        return;
    // The editor's frame as its style left it moves out while the bar shows.
    if (m_searchBox->isHidden())
        m_editorFrameStyle = m_editor->frameStyle();
    m_searchBox->show();
    m_searchBox->m_Text->selectAll();
    m_searchBox->m_Text->setFocus(Qt::ShortcutFocusReason);
    setFrameStyle(m_editorFrameStyle);
    m_editor->setFrameStyle(0);
}

// Reverses showSearch and then finds a new place for the focus. An editable field gets it back
// itself; a read-only one gives it to the view's current node, or to the user interface node if
// there is no current one. Without a controller or view the focus is left alone.
void WTextEditWithSearch::closeSearch()
{
    m_editor->setFrameStyle(m_editorFrameStyle);
    setFrameStyle(0);
    if (m_searchBox)
        m_searchBox->hide();
    if (!m_editor->isReadOnly()) {
        m_editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    View *view = m_controller ? m_controller->view() : nullptr;
    if (!view)
        return;
    const NodePointer node = view->currentNode() ? view->currentNode() : view->userInterfaceNode();
    if (node)
        node->takeFocus();
}

// Without a bar no flag is set, which means a search that ignores case and also matches parts of
// words.
QTextDocument::FindFlags WTextEditWithSearch::findFlags() const
{
    QTextDocument::FindFlags flags;
    if (m_searchBox && m_searchBox->m_Case->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (m_searchBox && m_searchBox->m_Whole->isChecked())
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

// Starts behind the current match, so that the same match is not found again.
void WTextEditWithSearch::searchNext()
{
    searchText(int(findFlags()), true, QString());
}

// Starts at the anchor, which is the front of a match found before, and looks backward from there.
void WTextEditWithSearch::searchPrevious()
{
    searchText(int(findFlags() | QTextDocument::FindBackward), false, QString());
}

// Starts at the anchor so that a growing word stays on its match. In "ab ab", typing "a" selects 0
// to 1; typing "b" searches from 0 again and selects 0 to 2, where a start at the end would jump
// to 3.
void WTextEditWithSearch::searchTextChanged(const QString &text)
{
    searchText(int(findFlags()), false, text);
}

// Looks from the cursor first and, if that fails, once more from the other end of the document. In
// "ab ab" with 3 to 5 selected, searchNext starts at 5, finds nothing, restarts at 0, selects 0 to
// 2 and shows the wrapped mark. If both passes fail, the text line turns red and the cursor stays
// at the starting point without a selection.
void WTextEditWithSearch::searchText(int flags, bool fromSelectionEnd, const QString &text)
{
    if (!m_searchBox)
        return;
    const QString searched = text.isEmpty() ? m_searchBox->m_Text->text() : text;
    QTextCursor cursor = m_editor->textCursor();
    if (cursor.isNull())
        return;
    // Collapses the selection to the chosen end; document->find would otherwise pick its starting
    // point from the selection by direction alone.
    if (cursor.hasSelection()) {
        const int at = fromSelectionEnd ? cursor.position() : cursor.anchor();
        cursor.setPosition(at);
    }
    QTextCursor result = cursor;
    // Clears the red of an earlier failure before each attempt.
    m_searchBox->m_Text->setPalette(QApplication::palette(m_searchBox->m_Text));
    if (!searched.isEmpty()) {
        const auto findFlags = QTextDocument::FindFlags(flags);
        QTextDocument *document = m_editor->document();
        m_searchBox->m_Wrapped->hide();
        QTextCursor found = document->find(searched, cursor, findFlags);
        if (found.isNull()) {
            QTextCursor restart(document);
            // A backward search has to restart at the end, since nothing lies before the start.
            restart.movePosition((findFlags & QTextDocument::FindBackward) ? QTextCursor::End
                                                                           : QTextCursor::Start);
            found = document->find(searched, restart, findFlags);
            if (!found.isNull())
                m_searchBox->m_Wrapped->show();
            else
                ::setBackgroundColor(m_searchBox->m_Text, QColor(255, 102, 102));
        }
        if (!found.isNull())
            result = found;
    }
    // Scrolls to the start of the match first and then to its end, so a match longer than one line
    // is brought into view as far as it fits. The second setTextCursor also puts the selection
    // back, which the first one dropped.
    QTextCursor start = result;
    start.setPosition(result.selectionStart());
    m_editor->setTextCursor(start);
    m_editor->ensureCursorVisible();
    m_editor->setTextCursor(result);
    m_editor->ensureCursorVisible();
}

// While the focus is in the search bar, the editor counts as inactive and would paint a match in
// the paler inactive colours. Passing false copies the active colours over them, and true puts
// back those saved in the constructor.
void WTextEditWithSearch::setInactiveSelectionColors(bool restore)
{
    QPalette palette = m_editor->palette();
    if (restore) {
        palette.setColor(QPalette::Inactive, QPalette::Highlight, m_inactiveHighlight);
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, m_inactiveHighlightedText);
    } else {
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         palette.color(QPalette::Active, QPalette::Highlight));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Active, QPalette::HighlightedText));
    }
    m_editor->setPalette(palette);
}

// The result tells that the key was used, not that a match was found. F3 with other modifiers,
// such as Ctrl, is left to others.
bool WTextEditWithSearch::searchStepKey(const QKeyEvent *key)
{
    if (key->key() != Qt::Key_F3)
        return false;
    if (key->modifiers() == Qt::NoModifier)
        searchNext();
    else if (key->modifiers() == Qt::ShiftModifier)
        searchPrevious();
    else
        return false;
    return true;
}

bool WTextEditWithSearch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool inText = m_searchBox && watched == m_searchBox->m_Text;
        // Tab and Backtab both lead back to the editor instead of walking through the bar's
        // controls.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            m_editor->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (inText && searchStepKey(key))
            return true;
        if (inText && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            searchNext();
            return true;
        }
        if (key->key() == Qt::Key_Escape && m_searchBox) {
            closeSearch();
            return true;
        }
        break;
    }
    // When focus moves from one input of the bar to another, the FocusOut restores the colours and
    // the following FocusIn sets them again, so the match stays highlighted.
    case QEvent::FocusIn:
        setInactiveSelectionColors(false);
        break;
    case QEvent::FocusOut:
        collapseToolBox();
        setInactiveSelectionColors(true);
        break;
    // Closes the floating tool box once the pointer leaves it.
    case QEvent::Leave:
        collapseToolBox();
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

// Keys that reach the frame are passed to the editor. Qt offers a key the editor ignores to its
// parent, which is this frame again, so without the flag the two would send it back and forth
// endlessly.
void WTextEditWithSearch::keyPressEvent(QKeyEvent *event)
{
    if (m_forwardingKey)
        return;
    m_forwardingKey = true;
    QCoreApplication::sendEvent(m_editor, event);
    m_forwardingKey = false;
}

void WTextEditWithSearch::contextMenuEvent(QContextMenuEvent *event)
{
    // A scroll area takes a mouse context menu only at its viewport; sent to
    // the editor itself the request would be dropped.
    QWidget *port = m_editor->viewport();
    QContextMenuEvent forwarded(event->reason(), port->mapFrom(this, event->pos()),
                                event->globalPos(), event->modifiers());
    QCoreApplication::sendEvent(port, &forwarded);
    // Qt decides by the original event whether the request goes on to the parent widget, so the
    // outcome of the copy is carried over to it.
    event->setAccepted(forwarded.isAccepted());
}

// The editor is switched first because closeSearch asks it for its read-only state to decide where
// the focus goes.
void WTextEditWithSearch::setReadOnly(bool readOnly)
{
    m_editor->setReadOnly(readOnly);
    if (m_toolBox)
        m_toolBox->setEnabled(!readOnly);
    if (m_integratedSearch && m_searchBox && m_searchBox->isVisible())
        closeSearch();
}

// --- rich-text tool box ---

QToolButton *WTextEditWithSearch::addToolButton(const QString &name, bool checkable,
                                                const QString &icon, const char *slot)
{
    // Needs m_toolBox and its layout to exist. The slot is a SLOT() string looked up by name at
    // run time, so a misspelt name shows up only as a warning and a dead button.
    auto *button = new QToolButton(m_toolBox);
    button->setObjectName(m_toolBox->objectName() + QLatin1Char('_') + name);
    button->setAccessibleName(name);
    button->setCheckable(checkable);
    button->setIcon(QIcon(icon));
    button->setAutoFillBackground(m_toolBoxFloating);
    // A click must not take the focus from the editor: updateRichTextButtons disables the buttons
    // when the editor has none.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (m_controller)
        connect(button, SIGNAL(clicked()), m_controller.data(), slot);
    m_toolBox->layout()->addWidget(button);
    return button;
}

void WTextEditWithSearch::addSeparator()
{
    auto *line = new QFrame(m_toolBox);
    line->setFrameStyle(5);
    m_toolBox->layout()->addWidget(line);
}

void WTextEditWithSearch::createRichTextToolBox(bool docked)
{
    if (m_toolBox)
        return;
    // Set before any button is made, since addToolButton reads it to give floating buttons a
    // filled background over the text.
    m_toolBoxFloating = !docked;
    if (docked) {
        m_toolBox = new QFrame(this);
        // Index 0 puts the docked box above the editor. The floating one below is a child of the
        // editor outside any layout, so it covers text and takes no room.
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_toolBox);
    } else {
        m_toolBox = new QFrame(m_editor);
    }
    m_toolBox->setObjectName(objectName() + QStringLiteral("_REToolBox"));
    auto *row = new QHBoxLayout(m_toolBox);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_toolBox->setContentsMargins(0, 0, 0, 0);
    m_toolBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const QString icons = QStringLiteral(":/MOX/richText/");
    m_bold = addToolButton(QStringLiteral("Bold"), true, icons + QStringLiteral("textbold.png"),
                           SLOT(richTextBold()));
    m_italic = addToolButton(QStringLiteral("Italic"), true,
                             icons + QStringLiteral("textitalic.png"), SLOT(richTextItalic()));
    m_underline = addToolButton(QStringLiteral("Underline"), true,
                                icons + QStringLiteral("textunder.png"), SLOT(richTextUnderline()));
    addSeparator();
    m_alignLeft = addToolButton(QStringLiteral("Left"), true,
                                icons + QStringLiteral("textleft.png"), SLOT(richTextAlignLeft()));
    m_alignCenter =
        addToolButton(QStringLiteral("Center"), true, icons + QStringLiteral("textcenter.png"),
                      SLOT(richTextAlignCenter()));
    m_alignRight =
        addToolButton(QStringLiteral("Right"), true, icons + QStringLiteral("textright.png"),
                      SLOT(richTextAlignRight()));
    m_justify =
        addToolButton(QStringLiteral("Justify"), true, icons + QStringLiteral("textjustify.png"),
                      SLOT(richTextAlignJustify()));
    addSeparator();
    m_bulletList =
        addToolButton(QStringLiteral("BulletList"), true,
                      icons + QStringLiteral("textlistbullet.png"), SLOT(richTextListBullet()));
    m_decimalList =
        addToolButton(QStringLiteral("DecimalList"), true,
                      icons + QStringLiteral("textlistnumbered.png"), SLOT(richTextListDecimal()));
    addSeparator();
    m_decreaseIndent = addToolButton(QStringLiteral("DecreaseIndent"), false,
                                     icons + QStringLiteral("textindentdecrease.png"),
                                     SLOT(richTextDecreaseIndent()));
    m_increaseIndent = addToolButton(QStringLiteral("IncreaseIndent"), false,
                                     icons + QStringLiteral("textindentincrease.png"),
                                     SLOT(richTextIncreaseIndent()));
    addSeparator();
    m_increaseFontSize = addToolButton(QStringLiteral("IncreaseFontSize"), false,
                                       icons + QStringLiteral("textfontsizeup.png"),
                                       SLOT(richTextIncreaseFontSize()));
    m_decreaseFontSize = addToolButton(QStringLiteral("DecreaseFontSize"), false,
                                       icons + QStringLiteral("textfontsizedown.png"),
                                       SLOT(richTextDecreaseFontSize()));
    if (docked) {
        m_toolBox->setFrameShape(QFrame::Panel);
        // The stretching spacer keeps the buttons together at the left.
        row->addSpacerItem(new QSpacerItem(1, 0, QSizePolicy::Expanding, QSizePolicy::Fixed));
        m_toolBox->adjustSize();
        m_toolBox->show();
    } else {
        m_toolBox->adjustSize();
        m_editor->setMouseTracking(true);
        m_toolBox->setAutoFillBackground(true);
        // The full height has to be noted before the box is flattened to 0; expandToolBox opens it
        // to this value.
        m_toolBoxHeight = m_toolBox->height();
        m_toolBox->resize(m_toolBox->width(), 0);
        m_toolBox->installEventFilter(this);
    }
    // Set only now that all buttons exist, because updateRichTextButtons uses their pointers
    // unchecked.
    m_toolBoxCreated = true;
    // The box starts disabled, and setReadOnly(false) enables it. Until then expandToolBox refuses
    // to open it.
    m_toolBox->setEnabled(false);
    updateRichTextButtons();
}

// The order differs from the row on screen in one place: here increase indent comes before
// decrease indent, while the row shows decrease first.
QList<QToolButton *> WTextEditWithSearch::toolButtons() const
{
    if (!m_toolBox)
        return {};
    return {
        m_bold,           m_italic,           m_underline,       m_alignLeft,   m_alignCenter,
        m_alignRight,     m_justify,          m_bulletList,      m_decimalList, m_increaseIndent,
        m_decreaseIndent, m_increaseFontSize, m_decreaseFontSize};
}

// Without focus in the editor all buttons are disabled and the checkable ones unchecked. With
// focus but no controller they are enabled and still unchecked.
void WTextEditWithSearch::updateRichTextButtons()
{
    if (!m_toolBoxCreated)
        return;
    const bool focus = m_editor->hasFocus();
    FTextEdit *controller = m_controller.data();
    const bool known = focus && controller;
    const Qt::Alignment alignment = known ? controller->paragraphAlignment() : Qt::Alignment();
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    const struct
    {
        QToolButton *button;
        bool checked;
    } states[] = {
        {m_bold, known && controller->isBold()},
        {m_italic, known && controller->isItalic()},
        {m_underline, known && controller->isUnderline()},
        {m_alignLeft, known && (horizontal & Qt::AlignLeft)},
        {m_alignCenter, known && (horizontal & Qt::AlignHCenter)},
        {m_alignRight, known && (horizontal & Qt::AlignRight)},
        {m_justify, known && (horizontal & Qt::AlignJustify)},
        {m_bulletList, known && controller->isListBullet()},
        {m_decimalList, known && controller->isListDecimal()},
    };
    // setChecked does not emit clicked(), so showing a state does not trigger the controller's
    // formatting slots.
    for (const auto &state : states) {
        state.button->setEnabled(focus);
        state.button->setChecked(state.checked);
    }
    for (QToolButton *button :
         {m_increaseIndent, m_decreaseIndent, m_increaseFontSize, m_decreaseFontSize})
        button->setEnabled(focus);
}

void WTextEditWithSearch::collapseToolBox()
{
    if (!m_toolBox || !m_toolBoxFloating || m_toolBox->height() == 0)
        return;
    // Starts from the present height, so a half-open box closes from where it is. The animation
    // belongs to the box and deletes itself when it ends.
    auto *animation = new QPropertyAnimation(m_toolBox, "size", m_toolBox);
    animation->setDuration(125);
    animation->setStartValue(QSize(m_toolBox->width(), m_toolBox->height()));
    animation->setEndValue(QSize(m_toolBox->width(), 0));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Acts only on a fully closed box; a call during an opening or closing slide has no effect.
void WTextEditWithSearch::expandToolBox()
{
    if (!m_toolBox || !m_toolBoxFloating || !m_toolBox->isEnabled() || m_toolBox->height() != 0)
        return;
    auto *animation = new QPropertyAnimation(m_toolBox, "size", m_toolBox);
    animation->setDuration(250);
    animation->setStartValue(QSize(m_toolBox->width(), 0));
    animation->setEndValue(QSize(m_toolBox->width(), m_toolBoxHeight));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// --- properties ---

QString WTextEditWithSearch::text() const
{
    // This and the following getters keep nothing here; they ask the editor at the time of the
    // call.
    return m_editor->text();
}

QString WTextEditWithSearch::selectedText() const
{
    return m_editor->selectedText();
}

QString WTextEditWithSearch::paletteForegroundColor() const
{
    return m_editor->paletteForegroundColor();
}

QString WTextEditWithSearch::paletteBackgroundColor() const
{
    return m_editor->paletteBackgroundColor();
}

QString WTextEditWithSearch::wrapPolicy() const
{
    return m_editor->wrapPolicy();
}

QString WTextEditWithSearch::cursorParagraph() const
{
    return m_editor->cursorParagraph();
}

QString WTextEditWithSearch::cursorPosition() const
{
    return m_editor->cursorPosition();
}
