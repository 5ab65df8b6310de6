#include "view/widget/wtextedit.h"

#include "common/pasteguard.h"
#include "common/textutils.h"
#include "connection/connectionhost.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/fields/ftextedit.h"
#include "view/fields/htmltextwalker.h"
#include "view/styles/styleregistry.h"
#include "view/widget/spellcheck.h"
#include "view/widget/wsyntaxhighlighter.h"
#include "view/widget/wtexteditwithsearch.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>

namespace {

QString withoutNul(QString text)
{
    text.remove(QChar(0));
    return text;
}

// Whether a key's text would go into the text: a printable character, a line
// break or a tab. Editing commands also carry control characters here
// (Delete, Control+A, Control+Z); a full field must not swallow them.
bool insertsText(const QString &typed)
{
    if (typed.isEmpty())
        return false;
    const QChar first = typed.at(0);
    return first.isPrint() || first == QLatin1Char('\r') || first == QLatin1Char('\n') ||
           first == QLatin1Char('\t');
}

// The longest start of text that fits, for a fits() that holds for every
// start of a start it holds for. A search by halves: taking off one
// character at a time froze the window for minutes on a huge paste.
template<typename Fits>
qsizetype longestFittingStart(const QString &text, Fits fits)
{
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = low + (high - low + 1) / 2;
        if (fits(text.left(middle)))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// The three schemes a link of a field may open; anything else (file, custom
// handlers) stays closed.
bool isOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

} // namespace

AccessibleTextEdit::AccessibleTextEdit(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::EditableText)
{}

QString AccessibleTextEdit::text(QAccessible::Text type) const
{
    const QWidget *w = widget();
    if (!w || !w->isVisible())
        return QString();
    switch (type) {
    case QAccessible::Name:
        return w->accessibleName();
    case QAccessible::Description:
        return w->accessibleDescription();
    case QAccessible::Value:
        if (const auto *edit = qobject_cast<const QTextEdit *>(w))
            return edit->toPlainText();
        return QString();
    default:
        return QString();
    }
}

QAccessibleInterface *accessibleTextEditFactory(const QString &className, QObject *object)
{
    if ((className == QLatin1String("QTextBrowser") || className == QLatin1String("WTextEdit") ||
         className == QLatin1String("QTextEdit")) &&
        object && object->isWidgetType())
        return new AccessibleTextEdit(static_cast<QWidget *>(object));
    return nullptr;
}

WTextEdit::WTextEdit(QWidget *parent, const QString &name, FTextEdit *controller)
    : QTextBrowser(parent)
    , m_controller(controller)
{
    setObjectName(name);
    horizontalScrollBar()->setObjectName(name + QStringLiteral("_H_scroll"));
    verticalScrollBar()->setObjectName(name + QStringLiteral("_V_scroll"));
    viewport()->setObjectName(name + QStringLiteral("_Viewport"));
    setAttribute(Qt::WA_MacShowFocusRect, true);
    setTabChangesFocus(false);
    setUndoRedoEnabled(true);
    QTextBrowser::setReadOnly(false);
    document()->setDocumentMargin(2);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // Pastes and drops go through insertFromMimeData, which copies them.
    PasteGuard::leaveToBox(this);

    FormElement *element = formElement();
    if (element && element->tag() == aui::tag::Value) {
        if (const NodePointer container = element->valueContainer();
            container &&
            (container->tag() == aui::tag::Matrix || container->tag() == aui::tag::Table))
            viewport()->installEventFilter(container.get());
    }
    if (element && element->isArrayCell())
        setFocusPolicy(Qt::NoFocus);
    connect(this, &QTextEdit::cursorPositionChanged, this, &WTextEdit::updateLocalActionViews);
    connect(this, &QTextEdit::selectionChanged, this, &WTextEdit::updateLocalActionViews);

    const QString format =
        m_controller ? m_controller->styleValue(StyleAttribute::textFormat, -1) : QString();
    if (format == QLatin1String("plain")) {
        setAcceptRichText(false);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                Qt::TextEditable);
    } else if (format == QLatin1String("html")) {
        setAcceptRichText(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                Qt::TextEditable | Qt::LinksAccessibleByMouse);
        connect(this, &QTextBrowser::anchorClicked, this, &WTextEdit::openLink);
        connect(this, &QTextEdit::textChanged, this, &WTextEdit::contentChanged);
    } else {
        setAcceptRichText(true);
    }

    const QString syntax =
        m_controller ? m_controller->styleValue(StyleAttribute::textSyntaxHighlight, 0) : QString();
    if (syntax == QLatin1String("per")) {
        m_syntaxHighlighter = new WSyntaxHighlighter(this);
    } else if (syntax.isEmpty() && m_controller) {
        m_spellSpecification = m_controller->styleValue(StyleAttribute::spellCheck, 0);
        if (!m_spellSpecification.isEmpty()) {
            m_spellHighlighter =
                new SpellSyntaxHighlighter(this, name + QStringLiteral("_SpellHighlighter"));
            connect(SpellDictionaries::instance(), &SpellDictionaries::released, this,
                    &WTextEdit::dropDictionary);
            requestSpellDictionary(this, m_spellSpecification);
        }
    }
}

WTextEdit::~WTextEdit() = default;

FTextEdit *WTextEdit::getFTextEdit() const
{
    return m_controller.data();
}

FormElement *WTextEdit::formElement() const
{
    return m_controller ? m_controller->formElement() : nullptr;
}

Decoration *WTextEdit::decoration() const
{
    return m_controller ? m_controller->decoration() : nullptr;
}

View *WTextEdit::fieldView() const
{
    return m_controller ? m_controller->view() : nullptr;
}

WTextEditWithSearch *WTextEdit::frame() const
{
    return qobject_cast<WTextEditWithSearch *>(parentWidget());
}

QString WTextEdit::textFormat() const
{
    return m_controller ? m_controller->styleValue(StyleAttribute::textFormat, -1) : QString();
}

bool WTextEdit::isRich() const
{
    return m_controller && m_controller->isRichText();
}

// --- value ---

void WTextEdit::setText(const QString &text)
{
    if (!m_controller)
        return;
    const QString format = m_controller->styleValue(StyleAttribute::textFormat, 0);
    if (format == QLatin1String("html"))
        setHtml(text);
    else if (format == QLatin1String("plain"))
        setPlainText(text);
    else
        QTextEdit::setText(text);
}

void WTextEdit::rebuildHtml() const
{
    if (!m_htmlStale && (m_htmlCount > 0 || !m_html.isEmpty()))
        return;
    ++m_htmlCount;
    m_htmlStale = false;
    m_html = document()->toHtml();
}

QString WTextEdit::toHtml() const
{
    rebuildHtml();
    return m_html;
}

QString WTextEdit::text() const
{
    if (!isRich())
        return toPlainText();
    rebuildHtml();
    QString result;
    result.reserve(m_html.size() * 2);
    for (const QChar c : std::as_const(m_html)) {
        if (c.unicode() >= 128)
            result += QStringLiteral("&#%1;").arg(c.unicode());
        else
            result += c;
    }
    result.squeeze();
    return result;
}

void WTextEdit::contentChanged()
{
    m_htmlStale = true;
}

void WTextEdit::setReadOnly(bool readOnly)
{
    QTextBrowser::setReadOnly(readOnly);
    // A text browser made editable again loses the editing flags.
    if (!readOnly) {
        Qt::TextInteractionFlags flags =
            Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
        if (textFormat() == QLatin1String("html"))
            flags |= Qt::LinksAccessibleByMouse;
        setTextInteractionFlags(flags);
    }
    viewport()->setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
    if (m_spellHighlighter)
        m_spellHighlighter->rehighlight();
}

void WTextEdit::setAlignment(Qt::Alignment alignment)
{
    if (alignment == QTextEdit::alignment())
        return;
    QTextEdit::setAlignment(alignment);
    if (m_spellHighlighter)
        m_spellHighlighter->rehighlight();
}

void WTextEdit::setSpell(FHunspell *dictionary)
{
    m_spellReady = true;
    m_dictionary = dictionary;
    if (m_spellHighlighter) {
        m_spellHighlighter->setDictionary(dictionary);
        m_spellHighlighter->rehighlight();
    }
}

void WTextEdit::dropDictionary()
{
    m_dictionary = nullptr;
    if (m_spellHighlighter) {
        m_spellHighlighter->setDictionary(nullptr);
        m_spellHighlighter->rehighlight();
    }
}

int WTextEdit::spellingErrorCount() const
{
    return m_spellHighlighter ? m_spellHighlighter->spellErrors() : -1;
}

void WTextEdit::openLink(const QUrl &url)
{
    if (isOpenableLink(url))
        QDesktopServices::openUrl(url);
}

// --- properties ---

QString WTextEdit::selectedText() const
{
    return textCursor().selection().toPlainText();
}

int WTextEdit::anchorPosition() const
{
    const QTextCursor cursor = textCursor();
    return cursor.isNull() ? -1 : cursor.anchor();
}

QString WTextEdit::paletteForegroundColor() const
{
    return viewport()->palette().color(foregroundRole()).name();
}

QString WTextEdit::paletteBackgroundColor() const
{
    return viewport()->palette().color(QPalette::Base).name();
}

QString WTextEdit::wrapPolicy() const
{
    switch (wordWrapMode()) {
    case QTextOption::NoWrap:
    case QTextOption::ManualWrap:
        return QStringLiteral("-1");
    case QTextOption::WrapAnywhere:
        return QStringLiteral("1");
    case QTextOption::WrapAtWordBoundaryOrAnywhere:
        return QStringLiteral("3");
    default:
        return QStringLiteral("0");
    }
}

QString WTextEdit::cursorParagraph() const
{
    return QString::number(textCursor().blockNumber());
}

QString WTextEdit::cursorPosition() const
{
    const QTextCursor cursor = textCursor();
    return QString::number(cursor.position() - cursor.block().position());
}

int WTextEdit::cursorPositionInt() const
{
    return textCursor().position();
}

int WTextEdit::realCursorPosition() const
{
    const QTextCursor cursor = textCursor();
    return cursor.isNull() ? -1 : cursor.position();
}

int WTextEdit::getMaxUCWidth() const
{
    return m_controller ? m_controller->characterInputLimit() : 0;
}

int WTextEdit::getUCWidth() const
{
    return textColumnWidth(text());
}

// --- local actions ---

void WTextEdit::updateLocalActionViews()
{
    View *view = fieldView();
    FormElement *element = formElement();
    if (!view || !element || !hasFocus())
        return;
    if (LocalActionManager *actions = view->localActionManager()) {
        actions->hasSelection = textCursor().hasSelection();
        actions->setFocusNode(NodePointer(element));
    }
    if (WTextEditWithSearch *own = frame())
        own->updateRichTextButtons();
}

// --- sizes ---

QSize WTextEdit::sizeHint() const
{
    if (!m_controller)
        return QTextBrowser::sizeHint();
    return QSize(m_controller->cachedPixelWidth(), m_controller->cachedPixelHeight());
}

QSize WTextEdit::minimumSizeHint() const
{
    const Decoration *d = decoration();
    if (!m_controller || !d)
        return sizeHint();
    QString stretch;
    d->getAttribute(stretch, aui::attr::stretch);
    if (stretch == QLatin1String("x"))
        return QSize(m_controller->sizeHintWidth(), sizeHint().height());
    if (stretch == QLatin1String("y"))
        return QSize(sizeHint().width(), m_controller->sizeHintHeight());
    if (stretch == QLatin1String("both"))
        return QSize(m_controller->sizeHintWidth(), m_controller->sizeHintHeight());
    return sizeHint();
}

// --- focus ---

void WTextEdit::logFocusEvent(const QFocusEvent *event, const char *function, int line) const
{
    m_controller->logFocusTrace(QStringLiteral("event:%1, selectedText:%2")
                                    .arg(QStringLiteral("reason:%1").arg(int(event->reason())),
                                         textCursor().selection().toPlainText()),
                                function, __FILE__, line);
}

void WTextEdit::focusInEvent(QFocusEvent *event)
{
    // The trace keeps the line numbers the support tools look for.
    if (m_controller) {
        logFocusEvent(event, "WTextEdit::focusInEvent", 300);
    } else {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->traceId(QStringLiteral("!!!DEAD FWIDGET!!!"), "WTextEdit::focusInEvent", __FILE__,
                          __LINE__, -2);
    }
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &WTextEdit::updateLocalActionViews, Qt::UniqueConnection);
    QTextBrowser::focusInEvent(event);
    updateLocalActionViews();
}

void WTextEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_controller) {
        logFocusEvent(event, "WTextEdit::focusOutEvent", 308);
    } else {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->traceId(QStringLiteral("!!!DEAD FWIDGET!!!"), "WTextEdit::focusOutEvent",
                          __FILE__, __LINE__, -2);
    }
    disconnect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
               &WTextEdit::updateLocalActionViews);
    QTextBrowser::focusOutEvent(event);
    updateLocalActionViews();
}

// --- mouse ---

void WTextEdit::mousePressEvent(QMouseEvent *event)
{
    FormElement *element = formElement();
    if (!m_controller || !element || element->handleDebugClick(this, event)) {
        QTextBrowser::mousePressEvent(event);
        return;
    }
    if (element->focusRequested()) {
        if (!hasFocus())
            setWidgetFocus(this, Qt::ShortcutFocusReason, __FILE__, __LINE__);
        QTextBrowser::mousePressEvent(event);
        return;
    }
    if (!element->isArrayCell()) {
        QTextBrowser::mousePressEvent(event);
        return;
    }
    // This click replaces one held back on another field.
    if (View *owner = element->view())
        owner->setPendingTarget(NodePointer(element), 1, false);
    if (m_controller->activeState() != 1) {
        QTextBrowser::mousePressEvent(event);
        return;
    }
    int position = 0;
    if (!m_controller->ignoresCursor())
        position = m_controller->runtimePosition(
            cursorForPosition(event->position().toPoint()).position());
    element->requestFocus(position);
    event->ignore();
}

void WTextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_controller) {
        // Orphaned: the frame, or this editor alone, goes.
        if (WTextEditWithSearch *own = frame())
            own->deleteLater();
        else
            deleteLater();
        return;
    }
    QTextBrowser::mouseReleaseEvent(event);
    m_dragCount = dragChildCount();
}

void WTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_controller && m_controller->isArrayCell())
        event->ignore();
    QTextBrowser::mouseDoubleClickEvent(event);
}

void WTextEdit::wheelEvent(QWheelEvent *event)
{
    if (m_controller && m_controller->isArrayCell())
        event->ignore();
    QTextBrowser::wheelEvent(event);
}

void WTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_controller || m_inMouseMove)
        return;
    m_inMouseMove = true;
    if (WTextEditWithSearch *own = frame()) {
        const qreal y = event->position().y();
        if (y < 5)
            own->expandToolBox();
        else if (y > 20)
            own->collapseToolBox();
    }
    const QPointer<WTextEdit> guard(this);
    const int before = m_dragCount;
    m_dragCount = dragChildCount();
    QTextBrowser::mouseMoveEvent(event);
    if (!guard)
        return;
    m_inMouseMove = false;
    if (m_deleteAfterDrag) {
        if (WTextEditWithSearch *own = frame())
            own->deleteLater();
        else
            deleteLater();
        return;
    }
    checkDragEnded(before);
}

int WTextEdit::dragChildCount() const
{
    return int(findChildren<QDrag *>().size());
}

bool WTextEdit::hasDragActive() const
{
    return dragChildCount() > m_dragCount;
}

void WTextEdit::checkDragEnded(int previousCount)
{
    m_dragCount = dragChildCount();
    if (previousCount < m_dragCount && m_controller)
        emit dragEnded();
}

// --- drag and drop ---

void WTextEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_controller)
        return;
    FormElement *element = formElement();
    const QMimeData *data = event->mimeData();
    const NodePointer container = element ? element->valueContainer() : NodePointer();
    if (isReadOnly() || !element || (container && !container->getActive()) || !data ||
        (!data->hasFormat(QStringLiteral("text/plain")) &&
         !data->hasFormat(QStringLiteral("text/uri-list"))) ||
        element->isInCurrentTable()) {
        event->ignore();
        return;
    }
    QTextBrowser::dragEnterEvent(event);
    event->setDropAction(Qt::CopyAction);
    if (!m_controller->isArrayCell())
        m_controller->requestFocusAt(m_controller->runtimePosition(
            cursorForPosition(event->position().toPoint()).position()));
}

void WTextEdit::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        const FormElement *element = formElement();
        if (!element || !element->focusRequested()) {
            event->ignore();
            return;
        }
    }
    QTextBrowser::dropEvent(event);
}

// --- context menu ---

QString WTextEdit::spellWordAt(int position, int *start) const
{
    QTextCursor cursor(document());
    cursor.setPosition(qBound(0, position, document()->characterCount() - 1));
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    qsizetype first = 0;
    const QString word = spellWordInText(text, cursor.position() - block.position(), &first);
    if (start && !word.isEmpty())
        *start = int(first);
    return word;
}

QStringList WTextEdit::spellingEntries(const QString &word, bool *offered) const
{
    if (offered)
        *offered = false;
    if (isReadOnly() || !m_dictionary || word.size() < 3 || m_dictionary->spell(word))
        return QStringList();
    if (offered)
        *offered = true;
    return m_dictionary->suggest(word);
}

void WTextEdit::replaceWord(int blockPosition, int start, int length, const QString &replacement)
{
    // Over characters, not cursor positions: a letter with a combining mark
    // is one position but two characters, and moving by positions would
    // take the paragraph break or the next letter with the word.
    const int from = blockPosition + start;
    const int to = from + length;
    // The text may have changed while the menu was open.
    if (from < 0 || to >= document()->characterCount())
        return;
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertText(replacement);
}

void WTextEdit::addToDictionary(const QString &word)
{
    if (!m_dictionary)
        return;
    m_dictionary->addToCustomList(word);
    if (m_spellHighlighter)
        m_spellHighlighter->rehighlight();
}

void WTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    const QPointer<WTextEdit> guard(this);
    FTextEdit *controller = m_controller.data();
    FormElement *element = formElement();
    View *view = fieldView();
    const NodePointer container = element ? element->valueContainer() : NodePointer();
    const bool inactive = (container && !container->getActive()) || isReadOnly();
    QMenu *menu = nullptr;
    if (inactive) {
        menu = createStandardContextMenu(event->pos());
        if (view)
            view->fillDefaultContextMenu(controller, this, menu);
    } else {
        if (controller && controller->handleContextMenuEvent(event, this))
            return;
        if (!guard)
            return;
        menu = createStandardContextMenu(event->pos());
        if (view && view->actionManager())
            view->actionManager()->populateContextMenu(menu);
    }
    const QPointer<QMenu> menuGuard(menu);
    const QTextCursor clicked = cursorForPosition(event->pos());

    WTextEditWithSearch *own = frame();
    const Node *parent = decoration() ? decoration()->parentNode().get() : nullptr;
    QString dialogType;
    if (parent)
        parent->getAttribute(dialogType, aui::attr::dialogType);
    if (own && own->integratedSearch() && dialogType != aui::val::DisplayArray) {
        menu->addSeparator();
        QAction *find = menu->addAction(tr("&Find..."));
        if (!isReadOnly())
            find->setShortcut(QKeySequence(tr("Ctrl+F", "Integrated search")));
        find->setObjectName(QStringLiteral("popup_menu_find_action"));
        connect(find, &QAction::triggered, own, &WTextEditWithSearch::showSearch);
    }

    int wordStart = 0;
    const int blockPosition = clicked.block().position();
    const QString word = spellWordAt(clicked.position(), &wordStart);
    QHash<QAction *, QString> suggestions;
    QAction *addAction = nullptr;
    bool offered = false;
    const QStringList entries = spellingEntries(word, &offered);
    if (offered) {
        if (!entries.isEmpty()) {
            menu->addSeparator();
            for (const QString &entry : entries) {
                QAction *action = menu->addAction(entry);
                QFont bold = action->font();
                bold.setWeight(QFont::Bold);
                action->setFont(bold);
                suggestions.insert(action, entry);
            }
        }
        addAction = menu->addAction(tr("Add to Dictionary"));
    }

    if (controller)
        menu->installEventFilter(controller);
    if (controller && controller->isArrayCell() &&
        controller->doContextMenuInTable(event, menuGuard.data())) {
        delete menuGuard.data();
        return;
    }
    if (!menuGuard)
        return;
    QAction *chosen = nullptr;
    if (!view || view->isClosed() || !view->userInterfaceNode() ||
        view->userInterfaceNode()->flags().removed) {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"),
                          "contextMenuEvent", __FILE__, __LINE__, -2);
    } else {
        chosen = view->execPopupMenu(menuGuard.data(), event->globalPos());
    }
    // The menu's loop may have removed the field, the editor or the menu.
    if (!guard) {
        delete menuGuard.data();
        return;
    }
    if (chosen && menuGuard && m_dictionary) {
        if (suggestions.contains(chosen))
            replaceWord(blockPosition, wordStart, int(word.size()), suggestions.value(chosen));
        else if (chosen == addAction)
            addToDictionary(word);
    }
    delete menuGuard.data();
}

// --- input rules ---

int WTextEdit::MBStringLength(const QString &text) const
{
    const View *view = fieldView();
    const ControllerUI *queue = view ? view->controllerUI() : nullptr;
    return queue ? queue->encodedLength(text) : int(text.size());
}

int WTextEdit::columnLimit() const
{
    const Decoration *d = decoration();
    if (!m_controller || !d)
        return 0;
    return d->effectiveGridHeight() * m_controller->characterInputLimit();
}

void WTextEdit::checkMax(QString &text)
{
    if (!m_controller || textFormat() == QLatin1String("html"))
        return;
    const QString current = WTextEdit::text();
    const QTextCursor cursor = textCursor();
    QString replaced;
    if (cursor.hasSelection()) {
        replaced = cursor.selection().toPlainText();
    } else if (overwriteMode() && !cursor.atBlockEnd()) {
        QTextCursor next = cursor;
        next.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
        replaced = next.selectedText();
    }
    const int base = MBStringLength(current) - MBStringLength(replaced);
    const Decoration *d = decoration();
    const int maxLength = d ? d->getMaxLength() : 0;
    if (maxLength > 0) {
        text.truncate(longestFittingStart(
            text, [&](const QString &start) { return base + MBStringLength(start) <= maxLength; }));
        if (text.isEmpty())
            return;
    }
    const int limit = columnLimit();
    if (limit == 0)
        return;
    const int currentWidth = textColumnWidth(current);
    const int replacedWidth = textColumnWidth(replaced);
    text.truncate(longestFittingStart(text, [&](const QString &start) {
        return currentWidth + textColumnWidth(start) - replacedWidth <= limit;
    }));
    if (!text.isEmpty() && overwriteMode() && !cursor.hasSelection())
        selectNextOVRChar();
}

bool WTextEdit::maxReached(QString typed)
{
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    checkMax(typed);
    return typed.isEmpty();
}

QString WTextEdit::checkCharMap(const QString &text) const
{
    if (text.isEmpty())
        return QString();
    const View *view = fieldView();
    const AUIConnection *connection = view ? view->connection() : nullptr;
    QString mapped = connection ? connection->toRuntimeCharset(text) : text;
    if (const Decoration *d = decoration()) {
        const QString &shift = d->getShift();
        if (shift == QLatin1String("up"))
            mapped = upperCaseKeepingSharpS(mapped);
        else if (shift == QLatin1String("down"))
            mapped = mapped.toLower();
    }
    return mapped;
}

void WTextEdit::selectNextOVRChar()
{
    QTextCursor cursor = textCursor();
    if (cursor.atEnd())
        return;
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

bool WTextEdit::touchDetectionOn() const
{
    View *view = fieldView();
    FormElement *element = formElement();
    if (!view || !element || !view->actionManager())
        return false;
    const NodePointer action =
        view->actionManager()->findAction(QStringLiteral("dialogtouched"), element->window());
    auto *node = dynamic_cast<ActionNode *>(action.get());
    return node && node->isPerformable();
}

void WTextEdit::sendKey(QKeyEvent *event, Qt::KeyboardModifiers modifiers, const QString &text,
                        bool autoRepeat, int count)
{
    QKeyEvent copy(event->type(), event->key(), modifiers, text, autoRepeat, ushort(count));
    const bool was = m_resending;
    m_resending = true;
    QTextBrowser::keyPressEvent(&copy);
    m_resending = was;
    event->accept();
}

void WTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (!m_controller || m_resending) {
        QTextBrowser::keyPressEvent(event);
        return;
    }
    QString typed = event->text();
    const int key = event->key();
    if (insertsText(typed) && key != Qt::Key_Backspace) {
        checkMax(typed);
        if (typed.isEmpty()) {
            event->accept();
            return;
        }
    }
    const QPointer<WTextEdit> guard(this);
    const bool touch = touchDetectionOn();
    const QString before = touch ? text() : QString();

    const View *view = fieldView();
    const AUIConnection *connection = view ? view->connection() : nullptr;
    const QString mapped = connection ? connection->toRuntimeCharset(typed) : typed;
    const Decoration *d = decoration();
    const QString shift = d ? d->getShift() : QString();
    if (mapped != event->text()) {
        sendKey(event, Qt::NoModifier, mapped, event->isAutoRepeat(), event->count());
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
               (event->modifiers() & Qt::ControlModifier)) {
        sendKey(event, Qt::ShiftModifier, typed, false, 1);
    } else if (!shift.isEmpty() && !typed.isEmpty() && typed.at(0).isLetterOrNumber() &&
               (shift == QLatin1String("up") || shift == QLatin1String("down"))) {
        if (shift == QLatin1String("up"))
            sendKey(event, Qt::ShiftModifier, upperCaseKeepingSharpS(typed), false, 1);
        else
            sendKey(event, Qt::NoModifier, typed.toLower(), false, 1);
    } else {
        QTextBrowser::keyPressEvent(event);
    }
    if (guard && touch && m_controller && text() != before)
        m_controller->valueChanged();
}

void WTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!textCursor().hasSelection() && overwriteMode() && !event->commitString().isEmpty())
        selectNextOVRChar();
    QTextBrowser::inputMethodEvent(event);
}

bool WTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return QTextBrowser::canInsertFromMimeData(source);
}

void WTextEdit::insertText(const QString &text)
{
    QMimeData data;
    data.setText(text);
    insertFromMimeData(&data);
}

void WTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source)
        return;
    // The clipboard's owner is asked once for each part: it may be gone, or
    // answer otherwise, by the next question.
    const std::unique_ptr<QMimeData> copy =
        PasteGuard::copyOf(source, textFormat() != QLatin1String("plain") &&
                                       (!m_controller || m_controller->characterInputLimit() == 0));
    QMimeData prepared;
    QString text;
    if (copy->hasText()) {
        text = withoutNul(copy->text());
        if (!text.isEmpty()) {
            checkMax(text);
            if (text.isEmpty())
                return;
        }
        prepared.setText(text);
    }
    QString html;
    if (copy->hasHtml()) {
        QTextEdit scratch;
        scratch.setHtml(withoutNul(copy->html()));
        html = scratch.toHtml();
        prepared.setHtml(html);
    }
    if (text.isEmpty() && html.isEmpty())
        return;
    const QString mappedText = checkCharMap(text);
    const QString mappedHtml = checkCharMap(html);
    if (mappedText != text)
        prepared.setText(mappedText);
    if (mappedHtml != html) {
        prepared.setHtml(mappedHtml);
    } else if (mappedText != text) {
        prepared.clear();
        prepared.setText(mappedText);
    }
    QTextBrowser::insertFromMimeData(&prepared);
}

bool WTextEdit::handleLocalAccelerators(QKeyEvent *event)
{
    if (!event)
        return false;
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Home && key != Qt::Key_End &&
        key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Delete &&
        key != Qt::Key_Backspace)
        return false;
    const QString local =
        m_controller ? m_controller->styleValue(StyleAttribute::localAccelerators, 0) : QString();
    if (isFalseString(local))
        return false;
    bool atStart = false;
    bool atEnd = false;
    bool firstBlock = false;
    bool lastBlock = false;
    if (local == QLatin1String("auto")) {
        const QTextCursor cursor = textCursor();
        atStart = cursor.atStart();
        atEnd = cursor.atEnd();
        firstBlock = cursor.block() == document()->firstBlock();
        lastBlock = cursor.block() == document()->lastBlock();
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier) {
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Home:
        case Qt::Key_Backspace:
            return !atStart;
        case Qt::Key_Right:
        case Qt::Key_End:
        case Qt::Key_Delete:
            return !atEnd;
        case Qt::Key_Up:
            return !firstBlock;
        default:
            return !lastBlock;
        }
    }
    if (modifiers == Qt::ControlModifier) {
        if (key == Qt::Key_Home || key == Qt::Key_Backspace)
            return !atStart;
        if (key == Qt::Key_End || key == Qt::Key_Delete)
            return !atEnd;
    }
    return false;
}
