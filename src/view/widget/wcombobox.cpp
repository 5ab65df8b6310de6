/*
 * Runs a combo box whose value belongs to a controller, with keyboard search, an optional
 * completer that filters the list, and its own handling of the popup's life. Keys reach it through
 * keyPressEvent() while the popup is closed and through the event filter on the list while it is
 * open; both lead to filter() when there is a proxy model and to doKeyboardSearch() when there is
 * none. Closing the popup merely starts a timer, and timerEvent() then restores or reports the
 * value and moves to another field. The controller may go first, so methods ask for it before they
 * use it.
 */
#include "view/widget/wcombobox.h"

#include "common/textutils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "view/actions/actionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/showscheduler.h"
#include "view/core/view.h"
#include "view/fields/fcombobox.h"
#include "view/fields/fripcombo.h"
#include "view/fields/fwidget.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wlineedit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimerEvent>

namespace {

// The list's content size is its own protected business; named from a class
// of its kind, the members may be called on the popup's list.
struct ListContent : QListView
{
    // Narrows the laid-out content to the viewport and lets the list work out its scroll bars
    // again. Content 300 wide in a viewport of 200 becomes 200 wide, which leaves nothing to
    // scroll sideways; narrower content stays as it is.
    static void fitToViewport(QListView *list)
    {
        const QSize content = (list->*(&ListContent::contentsSize))();
        const int width = list->viewport()->width();
        if (content.width() <= width)
            return;
        (list->*(&ListContent::resizeContents))(width, content.height());
        (list->*(&ListContent::updateGeometries))();
    }
};

// Latin-1 codes 32 to 127 start a search; accented letters do not.
bool startsPrintable(const QString &text)
{
    // Keys such as the arrows carry no text. Code 127 is the Delete character, so callers have to
    // deal with the Delete key before they rely on this test.
    if (text.isEmpty())
        return false;
    const char16_t code = text.at(0).unicode();
    return code >= 32 && code <= 127;
}

// Walks up the parents and counts the object itself as inside. A null object is inside nothing.
bool isInside(const QObject *object, const QObject *ancestor)
{
    for (; object; object = object->parent()) {
        if (object == ancestor)
            return true;
    }
    return false;
}

bool usesProxyStyle(const QWidget *widget)
{
    const QStyle *style = widget->style();
    return style && (style->inherits("MOXXPStyle") || style->inherits("MOXVistaStyle"));
}

// An entry that answers its id under Qt::UserRole as if it had been set
// there: a second role value per entry made each of a long list's entries
// grow its value list once more. Any later setData of that role goes to the
// base storage as for a plain item.
class IdEntry : public QStandardItem
{
public:
    IdEntry(const QString &text, int id)
        : QStandardItem(text)
        , m_id(id)
    {}

    QVariant data(int role) const override
    {
        if (role == Qt::UserRole && m_hasId)
            return m_id;
        return QStandardItem::data(role);
    }

    // Views may fetch several roles in one call, which does not pass through data(), so the id has
    // to be filled in here too. The base runs first because it would otherwise overwrite the id.
    void multiData(QModelRoleDataSpan roleDataSpan) const override
    {
        QStandardItem::multiData(roleDataSpan);
        if (!m_hasId)
            return;
        for (QModelRoleData &roleData : roleDataSpan) {
            if (roleData.role() == Qt::UserRole)
                roleData.setData(m_id);
        }
    }

    void setData(const QVariant &value, int role) override
    {
        // From here on the stored value counts, even an empty one; the id given at construction is
        // not answered again.
        if (role == Qt::UserRole)
            m_hasId = false;
        QStandardItem::setData(value, role);
    }

    QStandardItem *clone() const override { return new IdEntry(*this); }

    void write(QDataStream &out) const override
    {
        if (!m_hasId) {
            QStandardItem::write(out);
            return;
        }
        // The base writes what is in its storage, where the id is not. A copy with the id stored
        // as an ordinary value is written instead, so this entry keeps its compact form.
        IdEntry plain(*this);
        plain.setData(m_id, Qt::UserRole);
        plain.QStandardItem::write(out);
    }

private:
    IdEntry(const IdEntry &other) = default;

    int m_id;
    bool m_hasId = true;
};

} // namespace

// --- the test-automation helpers ---

WComboBoxQAProxy::WComboBoxQAProxy(QComboBox *combo)
    : QWidget(combo)
    , m_combo(combo)
{
    // The name is derived from the combo box, which must therefore have its own name before this
    // object is made.
    setObjectName(combo->objectName() + QLatin1String("_Edit"));
    hide();
}

QString WComboBoxQAProxy::focusText() const
{
    return m_combo->hasFocus() ? QStringLiteral("true") : QStringLiteral("false");
}

QString WComboBoxQAProxy::text() const
{
    return m_combo->currentText();
}

// Answers the colour the user sees: that of the edit field if there is one, else the text colour
// of the combo box, which changes with focus.
QString WComboBoxQAProxy::paletteForegroundColor() const
{
    if (m_combo->isEditable() && m_combo->lineEdit())
        return m_combo->lineEdit()->palette().color(QPalette::Text).name();
    return m_combo->palette()
        .color(m_combo->hasFocus() ? QPalette::HighlightedText : QPalette::Text)
        .name();
}

QString WComboBoxQAProxy::paletteBackgroundColor() const
{
    if (m_combo->isEditable() && m_combo->lineEdit())
        return m_combo->lineEdit()->palette().color(QPalette::Base).name();
    if (m_combo->hasFocus())
        return m_combo->palette().color(QPalette::Highlight).name();
    const auto *own = qobject_cast<const WComboBox *>(m_combo);
    const int role = own ? own->getRealBackgroundRole() : int(QPalette::Window);
    return m_combo->palette().color(QPalette::ColorRole(role)).name();
}

int WComboBoxQAProxy::hintWidth() const
{
    return m_combo->sizeHint().width();
}

QString WComboBoxQAProxy::listBoxPaletteForegroundColor() const
{
    return m_combo->view()->palette().color(QPalette::Text).name();
}

QString WComboBoxQAProxy::listBoxPaletteBackgroundColor() const
{
    return m_combo->view()->palette().color(QPalette::Base).name();
}

bool MySortFilterProxyModel::setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles)
{
    // Skips the proxy classes' own version, which hands the whole map to the source model. The
    // general one sets each role through setData() of this model.
    return QAbstractItemModel::setItemData(index, roles);
}

WComboBoxGlobalClickFilter::WComboBoxGlobalClickFilter(QComboBox *combo)
    : QObject(combo)
    , m_combo(combo)
{}

// Remembers whether the mouse button went down outside the combo box and its list, until it is
// released. The popup's container counts as outside, since an open popup receives the clicks made
// beside it. Nothing is held back: each event goes on to its receiver.
bool WComboBoxGlobalClickFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched->inherits("QComboBoxPrivateContainer") ||
            (!isInside(watched, m_combo) && !isInside(watched, m_combo->view())))
            pressedOutside = true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        pressedOutside = false;
    }
    return false;
}

WComboBoxQAButton::WComboBoxQAButton(QComboBox *combo, const QString &name)
    : QWidget(combo)
{
    setObjectName(name);
    hide();
    setUpdatesEnabled(false);
}

// --- construction ---

WComboBox::WComboBox(QWidget *parent, const QString &name, FWidget *controller)
    : QComboBox(parent)
    , SizeFixable(this, false)
    , m_controller(controller)
    , m_view(controller ? controller->view() : nullptr)
{
    // Must come before the helper objects, which take their names from it.
    setObjectName(name);
    m_qaProxy = new WComboBoxQAProxy(this);
    const QString completer =
        controller ? controller->styleValue(StyleAttribute::comboboxCompleter, 0) : QString();
    if (isTrueString(completer))
        m_proxy = new MySortFilterProxyModel(this);
    if (View::qaFlag())
        new WComboBoxQAButton(this, name + QLatin1String("_BUTTON"));
    // Text typed by the user never becomes a new entry by itself.
    setInsertPolicy(QComboBox::NoInsert);
    setFocusPolicy(Qt::NoFocus);
    setEditable(false);
    const FormElement *element = controller ? controller->formElement() : nullptr;
    const Decoration *decoration = controller ? controller->decoration() : nullptr;
    // Inside a value container the combo box does not follow its contents, whatever the decoration
    // says.
    if ((!element || !element->isInValueContainer()) && decoration &&
        decoration->getSizePolicy() == QLatin1String("dynamic"))
        m_dynamicSize = true;
    QAbstractItemView *list = view();
    list->setObjectName(name + QLatin1String("_LIST"));
    list->viewport()->setObjectName(name + QLatin1String("_LIST_VIEWPORT"));
    list->horizontalScrollBar()->setObjectName(name + QLatin1String("_LIST_HSCROLL"));
    list->verticalScrollBar()->setObjectName(name + QLatin1String("_LIST_VSCROLL"));
    list->setAutoScroll(true);
    if (m_view && element)
        m_view->addQWidget(list, NodePointer(const_cast<FormElement *>(element)));
    list->installEventFilter(this);
    if (m_proxy) {
        QAbstractItemModel *source = model();
        // QComboBox deletes its old model on setModel() if it is the model's parent. The new
        // parent keeps the source alive below the proxy.
        source->setParent(m_proxy);
        m_proxy->setSourceModel(source);
        // The proxy does not sort or filter again on its own when the source data changes, so the
        // methods that change entries call invalidate().
        m_proxy->setDynamicSortFilter(false);
        m_proxy->setFilterKeyColumn(0);
        m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
        setModel(m_proxy);
    }
}

WComboBox::~WComboBox()
{
    // An opening animation still running would go on drawing the popup of a
    // combo that is gone: it ends now (hiding the popup first).
    if (QWidget *roll = m_rollEffect.data()) {
        // The close event is delivered at once, so the animation has ended before the rest of the
        // combo box is torn down; the object itself is deleted later by the event loop.
        QCloseEvent close;
        QCoreApplication::sendEvent(roll, &close);
        roll->deleteLater();
    }
    TimerManager *timers = m_view ? m_view->timerManager() : nullptr;
    for (int *id : {&m_completionTimer, &m_adjustTimer, &m_nextFieldTimer, &m_previousFieldTimer,
                    &m_popupHiddenTimer})
        TimerManager::stopTimer(timers, *id);
    if (m_clickFilter)
        qApp->removeEventFilter(m_clickFilter);
    // The children die after this class is gone: the controller must not
    // see their events through a combo box that is only a QWidget by then.
    removeEventFilterBelow(this, m_controller.data());
}

// Null once the controller is gone, even if the view still lives.
View *WComboBox::getView() const
{
    return m_controller ? m_view.data() : nullptr;
}

FComboBox *WComboBox::comboController() const
{
    return qobject_cast<FComboBox *>(m_controller.data());
}

QString WComboBox::styleText(int attribute) const
{
    return m_controller ? m_controller->styleValue(attribute) : QString();
}

// Stops a timer still running under this id first, so that each id stands for one timer at most.
// An id of 0 means that none is running.
void WComboBox::restartTimer(int &id, int interval)
{
    TimerManager *timers = m_view ? m_view->timerManager() : nullptr;
    TimerManager::stopTimer(timers, id);
    id = TimerManager::startTimer(timers, this, interval, __FILE__, __LINE__);
}

void WComboBox::stopTimer(int &id)
{
    TimerManager::stopTimer(m_view ? m_view->timerManager() : nullptr, id);
}

// --- entries and text ---

void WComboBox::addItem(const QString &text, const QVariant &data)
{
    QAbstractItemModel *items = model();
    // QComboBox picks the first entry added to an empty list as its current one when the model
    // announces it. With the signals blocked the current entry is left alone while the list is
    // filled.
    const bool blocked = items->blockSignals(true);
    QComboBox::addItem(text, data);
    items->blockSignals(blocked);
    // The view learns of the rows the blocked signals did not announce.
    if (m_proxy)
        m_proxy->invalidate();
    checkAdjustPolicy();
}

void WComboBox::appendItems(const QStringList &texts, const QList<int> &ids)
{
    auto *items = qobject_cast<QStandardItemModel *>(model());
    // The quick way needs the plain item model, one id for each text and room below maxCount().
    // Otherwise the entries go in one by one: with three texts and two ids the third entry gets no
    // data.
    if (!items || texts.size() != ids.size() || texts.size() > maxCount() - count()) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            addItem(texts.at(i), i < ids.size() ? QVariant(ids.at(i)) : QVariant());
        return;
    }
    // The items QComboBox::addItem would make, given to the model at once.
    QList<QStandardItem *> rows;
    rows.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i)
        rows.append(new IdEntry(texts.at(i), ids.at(i)));
    const bool blocked = items->blockSignals(true);
    // The model takes ownership of the entries. One call for all of them saves the work done for
    // each single row.
    items->invisibleRootItem()->appendRows(rows);
    items->blockSignals(blocked);
    checkAdjustPolicy();
}

void WComboBox::insertItem(int index, const QString &text, const QVariant &data)
{
    QAbstractItemModel *items = model();
    const bool blocked = items->blockSignals(true);
    QComboBox::insertItem(index, text, data);
    items->blockSignals(blocked);
    if (m_proxy)
        m_proxy->invalidate();
    checkAdjustPolicy();
}

void WComboBox::removeItem(int index)
{
    QAbstractItemModel *items = model();
    // The combo box hears nothing of the removal, so it emits no change of the current entry
    // because of it.
    const bool blocked = items->blockSignals(true);
    QComboBox::removeItem(index);
    items->blockSignals(blocked);
    if (m_proxy)
        m_proxy->invalidate();
    checkAdjustPolicy();
}

// Without an edit field the text must match an entry exactly, case included. If none matches,
// findText() gives -1 and no entry is current.
void WComboBox::setText(const QString &text)
{
    if (isEditable())
        setEditText(text);
    else
        QComboBox::setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void WComboBox::setEditText(const QString &text)
{
    // Setting the same text again would move the cursor and drop the selection, so it is left out.
    if (QLineEdit *edit = lineEdit(); edit && edit->text() != text)
        edit->setText(text);
}

void WComboBox::setCurrentIndex(int index, const char *, int)
{
    QComboBox::setCurrentIndex(index);
}

void WComboBox::setWLineEdit(WLineEdit *edit)
{
    // setLineEdit() connects the field and gives it a completer, so both have to be undone after
    // it. The disconnect cuts every receiver of editingFinished, also those connected by others
    // before this call.
    setLineEdit(edit);
    disconnect(edit, &QLineEdit::editingFinished, nullptr, nullptr);
    // The combo box's own completer would fight the field's rules.
    setCompleter(nullptr);
}

// --- completer filter ---

void WComboBox::applyCompleterFilterString()
{
    if (!m_proxy)
        return;
    // Filtering can take the current entry out of the model. Listeners must not mistake that for a
    // choice by the user.
    const bool blocked = blockSignals(true);
    // The typed text is escaped, so a dot or a bracket in it stands for itself. An empty filter
    // leaves just the anchor, which matches every entry.
    m_proxy->setFilterRegularExpression(
        QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(m_filterString),
                           QRegularExpression::CaseInsensitiveOption));
    blockSignals(blocked);
}

// Accepts typed text only if some entry starts with the result, whatever the case. With Paris and
// Prague and the filter P, typing r gives Pr and is accepted; a following x would give Prx, so the
// old text comes back and false is returned.
bool WComboBox::filter(const QString &typed)
{
    QLineEdit *edit = lineEdit();
    const QString before = edit ? edit->text() : currentText();
    QString after = before;
    if (edit) {
        // The field does the insertion itself, so the cursor position counts and selected text is
        // replaced.
        edit->insert(typed);
        after = edit->text();
    } else {
        after = m_filterString + typed;
    }
    // The source is searched, not the proxy, because the proxy shows just the rows that passed the
    // previous filter.
    const QAbstractItemModel *source = m_proxy ? m_proxy->sourceModel() : model();
    bool accepted = false;
    for (int row = 0; row < source->rowCount() && !accepted; ++row) {
        const QString text = source->index(row, modelColumn()).data().toString();
        accepted = !text.trimmed().isEmpty() && text.startsWith(after, Qt::CaseInsensitive);
    }
    if (!accepted) {
        if (edit)
            edit->setText(before);
        applyCompleterFilterString();
        return false;
    }
    m_filterString = after;
    applyCompleterFilterString();
    // Picking the row writes the whole entry into the edit field, so the text typed so far is put
    // back after it.
    selectPopupItem(after);
    if (isEditable())
        setEditText(after);
    else
        QComboBox::setCurrentIndex(findText(after, Qt::MatchExactly | Qt::MatchCaseSensitive));
    return true;
}

// Shortens the filter from its end until an entry starts with it. With Paris as the one entry,
// Paxx becomes Pax and then Pa. If nothing matches, the filter ends up empty and the whole list
// shows.
void WComboBox::cleanupFilter()
{
    const QAbstractItemModel *source = m_proxy ? m_proxy->sourceModel() : model();
    const auto matches = [&](const QString &prefix) {
        for (int row = source->rowCount() - 1; row >= 0; --row) {
            if (source->index(row, modelColumn())
                    .data()
                    .toString()
                    .startsWith(prefix, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    while (!m_filterString.isEmpty() && !matches(m_filterString))
        m_filterString.chop(1);
    applyCompleterFilterString();
}

// Brings filter, list and text in line after the text was changed by deleting or pasting, and
// opens the popup. The edit field, if there is one, decides what the filter is.
void WComboBox::filterTail()
{
    if (QLineEdit *edit = lineEdit())
        m_filterString = edit->text();
    applyCompleterFilterString();
    cleanupFilter();
    selectPopupItem(m_filterString);
    if (isEditable())
        setEditText(m_filterString);
    else
        QComboBox::setCurrentIndex(
            findText(m_filterString, Qt::MatchExactly | Qt::MatchCaseSensitive));
    showPopup();
}

void WComboBox::applyKeyEvent(QKeyEvent *event)
{
    // The edit field knows its cursor and selection and handles the key itself. Without one,
    // Backspace and Delete both drop the last character of the filter.
    if (QLineEdit *edit = lineEdit())
        QCoreApplication::sendEvent(edit, event);
    else if (!m_filterString.isEmpty())
        m_filterString.chop(1);
    filterTail();
}

void WComboBox::pasteWithCompleter()
{
    if (auto *edit = qobject_cast<WLineEdit *>(lineEdit()))
        edit->pasteClipboard();
    filterTail();
}

// Shows the whole list again. The text and the choice are left to the caller.
void WComboBox::resetFilter()
{
    if (!m_proxy)
        return;
    m_filterString.clear();
    applyCompleterFilterString();
}

// --- keyboard search ---

int WComboBox::completionTimeout() const
{
    bool ok = false;
    // Text that is not an unsigned number, such as -5 or an empty value, gives 400. The upper
    // bound also keeps the conversion to int in range.
    const uint value = styleText(StyleAttribute::completionTimeout).toUInt(&ok);
    return ok ? int(std::min<uint>(value, 3600000)) : 400;
}

void WComboBox::clearCompletionTimer()
{
    stopTimer(m_completionTimer);
}

// Searches once round the list: with five entries and start 3 the order is 3, 4, 0, 1, 2. A start
// outside the list becomes 0, so a caller may pass the row after the last. Returns -1 for an empty
// list or if no entry matches.
int WComboBox::completionIndex(const QString &prefix, int start) const
{
    const QAbstractItemModel *items = model();
    const int count = m_popupVisible ? items->rowCount() : this->count();
    if (start < 0 || start >= count) {
        if (count == 0)
            return -1;
        start = 0;
    }
    if (prefix.isEmpty())
        return start;
    for (int i = 0; i < count; ++i) {
        const int row = (start + i) % count;
        if (items->index(row, modelColumn())
                .data()
                .toString()
                .startsWith(prefix, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

// While the timer runs, a key extends the prefix typed so far; after it has run out, a key starts
// a new search. With Bern, Bonn, Basel and Bern current, b finds Bonn, because the search starts
// behind the current row. An a typed in time makes ba and finds Basel.
void WComboBox::doKeyboardSearch(const QString &text)
{
    const int reference = m_popupVisible ? view()->currentIndex().row() : currentIndex();
    int found = -1;
    QString candidate;
    if (m_completionTimer != 0) {
        stopTimer(m_completionTimer);
        candidate = m_typedPrefix + text;
        // The extended prefix is tried from the current row itself, so the choice stays put while
        // it still fits.
        found = completionIndex(candidate, reference);
        if (found < 0 && !m_typedPrefix.isEmpty()) {
            // If the longer prefix fits nothing, the new text counts alone, searched from the top.
            found = completionIndex(text, 0);
            candidate = text;
        }
    } else {
        candidate = text;
        const int start = styleText(StyleAttribute::autoSelectionStart) == QLatin1String("first")
                              ? 0
                              : reference + 1;
        found = completionIndex(text, start);
    }
    m_typedPrefix.clear();
    if (found >= 0) {
        // With the popup open the search moves through the list; with it closed the found entry
        // becomes the current one at once.
        if (m_popupVisible && found < model()->rowCount())
            selectPopupItem(found);
        else if (found < count())
            QComboBox::setCurrentIndex(found);
        m_typedPrefix = candidate;
    }
    restartTimer(m_completionTimer, completionTimeout());
}

void WComboBox::keyPressEvent(QKeyEvent *event)
{
    if (!m_controller) {
        event->ignore();
        return;
    }
    const int key = event->key();
    const bool alt = event->modifiers() & Qt::AltModifier;
    // A space is printable too, so this test has to stand before the keyboard search, or it would
    // never open the popup. The same holds for Backspace and Delete below.
    if (key == Qt::Key_Space) {
        showPopup();
    } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (m_proxy)
            applyKeyEvent(event);
        else
            QComboBox::keyPressEvent(event);
    } else if (key == Qt::Key_Left) {
        // The temporary empty entry stands for no value and sits at index 0, so the Left key stops
        // at index 1 while it is there.
        const int lowest = containsEmptyItemForNULLValue() ? 1 : 0;
        QComboBox::setCurrentIndex(std::max(currentIndex() - 1, lowest));
    } else if (key == Qt::Key_Right) {
        // With no current entry the index is -1, and this moves to 0; at the last entry it stays
        // there.
        if (count() > 0)
            QComboBox::setCurrentIndex(std::min(currentIndex() + 1, count() - 1));
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && alt) {
        // In an empty edit field the first press of Down fills in the first entry, where the
        // default handling would step on to the second.
        showPopup();
    } else if (key == Qt::Key_Down && currentIndex() == 0 && isEditable() &&
               QApplication::focusWidget() == this && lineEdit() && lineEdit()->text().isEmpty() &&
               count() > 0 && !itemText(0).isEmpty()) {
        setEditText(itemText(0));
    } else if (startsPrintable(event->text())) {
        if (m_proxy) {
            filter(event->text());
            showPopup();
        } else {
            doKeyboardSearch(event->text());
        }
    } else {
        QComboBox::keyPressEvent(event);
    }
}

// --- popup ---

void WComboBox::showPopup()
{
    FWidget *own = m_controller.data();
    if (!own || own->isReadOnly())
        return;
    own->logFocusTrace(
        QStringLiteral("showPopup:%1").arg(QString::fromLocal8Bit(objectName().toLocal8Bit())),
        "WComboBox::showPopup", __FILE__, __LINE__);
    // The item kept for a value outside the list is never offered.
    if (auto *rip = qobject_cast<FRipCOMBO *>(own))
        rip->removeExtraItem();
    if (FComboBox *combo = comboController()) {
        // The list opens on the entries it has: a pending re-selection
        // would move the user's choice under the mouse.
        combo->cancelDeferredUpdate();
        if (combo->nullItemTemporary() && combo->hasNullItem()) {
            combo->removeNullItem();
            // The entry just removed may have been the one that made the list too long, so the
            // need for a scroll bar is judged again.
            view()->setVerticalScrollBarPolicy(count() < maxVisibleItems() ? Qt::ScrollBarAlwaysOff
                                                                           : Qt::ScrollBarAsNeeded);
        }
    }
    QAbstractItemView *list = view();
    // Entries are added with the model's signals blocked, so the list may hold an old layout. It
    // has to be laid out before its width is fitted.
    list->doItemsLayout();
    // An entry wider than the popup is cut at its edge: the list never
    // scrolls sideways.
    if (auto *rows = qobject_cast<QListView *>(list))
        ListContent::fitToViewport(rows);
    if (own->isConstruct() && isEditable()) {
        // With the timer stopped, the current text starts a search of its own and is not appended
        // to an earlier prefix.
        clearCompletionTimer();
        if (!currentText().isEmpty())
            doKeyboardSearch(currentText());
    }
    installClickFilter();
    QComboBox::showPopup();
    m_popupVisible = true;
    m_rollEffect = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Qt's opening animation is a separate top-level widget, found here by its class name. The
    // destructor ends it if it still runs; without an animation the pointer stays null.
    for (QWidget *window : windows) {
        if (window->inherits("QRollEffect")) {
            m_rollEffect = window;
            break;
        }
    }
    if (list->selectionModel() && !list->selectionModel()->hasSelection()) {
        QModelIndex index = list->currentIndex();
        if (!index.isValid() && count() > 0)
            index = model()->index(0, modelColumn(), rootModelIndex());
        // Marks a row for the eye without making it the list's current one. Return takes the
        // current row, so a first row that is merely marked is not chosen by it.
        if (index.isValid())
            list->selectionModel()->select(index, QItemSelectionModel::Toggle);
    }
    if (m_sendQATabOnPopup) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QCoreApplication::sendEvent(this, &tab);
    }
}

void WComboBox::hidePopup()
{
    // The list gets its Hide event during the base call. The flag tells listEvent() that the popup
    // was closed through this method and not in some other way.
    m_hiding = true;
    QComboBox::hidePopup();
    m_hiding = false;
    removeClickFilter();
}

// With a proxy the current entry of the combo box itself moves, silently. Without one just the
// list moves, and the choice is made when the user confirms it.
void WComboBox::selectPopupItem(int row)
{
    if (m_proxy) {
        const bool blocked = blockSignals(true);
        QComboBox::setCurrentIndex(row);
        blockSignals(blocked);
    } else {
        view()->setCurrentIndex(model()->index(row, modelColumn(), rootModelIndex()));
    }
}

// An entry equal to the text wins over one that merely starts with it: for berg, the entry Berg is
// picked even if Bergen stands above it. Case does not matter, and without a match nothing moves.
void WComboBox::selectPopupItem(const QString &text)
{
    const QAbstractItemModel *items = view()->model();
    if (!items || items->rowCount() == 0)
        return;
    int prefixRow = -1;
    for (int row = 0; row < items->rowCount(); ++row) {
        const QString entry = items->index(row, modelColumn()).data().toString();
        if (entry.compare(text, Qt::CaseInsensitive) == 0) {
            selectPopupItem(row);
            return;
        }
        if (prefixRow < 0 && entry.startsWith(text, Qt::CaseInsensitive))
            prefixRow = row;
    }
    if (prefixRow >= 0)
        selectPopupItem(prefixRow);
}

void WComboBox::installClickFilter()
{
    // showPopup() also runs while the popup is open, after each typed character, so an older
    // filter is removed first.
    removeClickFilter();
    m_clickFilter = new WComboBoxGlobalClickFilter(this);
    qApp->installEventFilter(m_clickFilter);
}

void WComboBox::removeClickFilter()
{
    if (!m_clickFilter)
        return;
    qApp->removeEventFilter(m_clickFilter);
    delete std::exchange(m_clickFilter, nullptr);
}

bool WComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && m_controller)
        return listEvent(event);
    return QComboBox::eventFilter(watched, event);
}

// Sees the events of the popup's list before the list does. True means that the event is used up,
// false lets the list handle it.
bool WComboBox::listEvent(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        const bool press = type == QEvent::KeyPress;
        if (startsPrintable(keyEvent->text()) && key != Qt::Key_Backspace &&
            key != Qt::Key_Delete) {
            if (press) {
                if (m_proxy) {
                    filter(keyEvent->text());
                    showPopup();
                } else {
                    doKeyboardSearch(keyEvent->text());
                }
            }
            // The release is swallowed along with the press, or the list would run its own search
            // beside this one.
            return true;
        }
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Without the completer the list keeps its usual keys, and only a press of Return or Enter
        // is taken over here.
        if (!m_proxy && !(press && enter))
            return false;
        switch (key) {
        case Qt::Key_Escape:
            // The closing itself is left to Qt; the flag makes timerEvent() bring the old value
            // back afterwards.
            m_restoreOnHide = true;
            return false;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (press) {
                const int row = view()->currentIndex().row();
                if (row >= 0)
                    QComboBox::setCurrentIndex(row);
                // The popup closes before the timer for the next field is started. The move then
                // happens from the event loop, when the closing is done.
                hidePopup();
                if (key == Qt::Key_Backtab)
                    restartTimer(m_previousFieldTimer, 0);
                else if (key == Qt::Key_Tab)
                    restartTimer(m_nextFieldTimer, 0);
            }
            return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            if (press)
                applyKeyEvent(keyEvent);
            return true;
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return true;
        default:
            return false;
        }
    }
    switch (type) {
    case QEvent::FocusIn: {
        FormElement *element = m_controller->formElement();
        // The form did not ask for this focus, so it goes back to the current node, or to the user
        // interface node if there is none, and the popup closes.
        if (element && !element->focusRequested() && m_view) {
            m_controller->logFocusTrace(
                QStringLiteral("WComboBox::eventFilter FocusIn popup: no current FWidget:%1")
                    .arg(QString::fromLocal8Bit(objectName().toLocal8Bit())),
                "WComboBox::eventFilter", __FILE__, __LINE__);
            const NodePointer current =
                m_view->currentNode() ? m_view->currentNode() : m_view->userInterfaceNode();
            if (current)
                current->takeFocus();
            hidePopup();
            return true;
        }
        return false;
    }
    case QEvent::Show:
        // Typing can open the popup again before the last closing was dealt with. That work is
        // dropped, or it would reset the filter in use.
        if (m_proxy)
            stopTimer(m_popupHiddenTimer);
        return false;
    case QEvent::Hide: {
        m_popupVisible = false;
        // Has to be read before removeClickFilter() deletes the filter. A click outside also
        // closes the popup through hidePopup(), so m_hiding alone would take it for a choice.
        const bool outside = m_clickFilter && m_clickFilter->pressedOutside;
        if (!m_hiding || outside)
            m_restoreOnHide = true;
        removeClickFilter();
        if (comboController())
            restartTimer(m_popupHiddenTimer, 0);
        return false;
    }
    case QEvent::ShortcutOverride:
        // An ignored override leaves the key to the shortcuts; the list must not claim it first.
        event->ignore();
        return true;
    default:
        return false;
    }
}

void WComboBox::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    // The members are 0 while idle, hence the test against 0. Each timer is stopped when it fires,
    // so it acts once per start.
    if (id == m_completionTimer && id != 0) {
        stopTimer(m_completionTimer);
    } else if (id == m_adjustTimer && id != 0) {
        stopTimer(m_adjustTimer);
        doAdjust();
    } else if ((id == m_nextFieldTimer || id == m_previousFieldTimer) && id != 0) {
        const bool next = id == m_nextFieldTimer;
        stopTimer(next ? m_nextFieldTimer : m_previousFieldTimer);
        FWidget *own = m_controller.data();
        if (own && m_view && m_view->controllerUI() && own->formElement())
            m_view->controllerUI()->performAction(next ? QStringLiteral("nextfield")
                                                       : QStringLiteral("prevfield"),
                                                  own->formElement()->window());
        resetFilter();
    } else if (id == m_popupHiddenTimer && id != 0) {
        stopTimer(m_popupHiddenTimer);
        FWidget *own = m_controller.data();
        if (!own)
            return;
        bool restored = false;
        if (m_proxy) {
            // With a move to another field pending, the filter is reset by that timer's branch
            // after the move.
            if (m_nextFieldTimer == 0 && m_previousFieldTimer == 0)
                resetFilter();
            // Either the choice is given up and the text of the stored value comes back, or the
            // controller is told of the change.
            if (m_restoreOnHide) {
                m_restoreOnHide = false;
                restored = true;
                const FormElement *element = own->formElement();
                const QString value = element ? element->getValue() : QString();
                const QString text =
                    own->decoration() ? own->decoration()->displayText(value) : value;
                if (isEditable())
                    setEditText(text);
                else
                    QComboBox::setCurrentIndex(
                        findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
            } else {
                own->doOnChange();
            }
            if (lineEdit())
                lineEdit()->selectAll();
        }
        m_restoreOnHide = false;
        if (FComboBox *combo = comboController()) {
            const FormElement *element = combo->formElement();
            const QString value = element ? element->getValue() : QString();
            const NodePointer node = combo->itemNode(currentIndex());
            // An update is also due when a mandatory field is still empty and has no empty entry,
            // while the current entry has no node or one whose name equals that empty value. The
            // list would otherwise show a choice that the value does not hold.
            if (restored || (element && element->getNotNull() && value.isEmpty() &&
                             !combo->hasNullItem() && (!node || node->getName() == value)))
                combo->scheduleUpdate();
        }
        if (m_controller)
            m_controller->logFocusTrace(QStringLiteral("call popupHidden"), "WComboBox::timerEvent",
                                        __FILE__, __LINE__);
    } else {
        QComboBox::timerEvent(event);
    }
}

// --- menus, size, palette ---

void WComboBox::contextMenuEvent(QContextMenuEvent *event)
{
    FWidget *own = m_controller.data();
    // With Ctrl held down no menu is built here.
    if (!own || (event->modifiers() & Qt::ControlModifier))
        return;
    const QPointer<WComboBox> guard(this);
    if (own->handleContextMenuEvent(event, this))
        return;
    View *owner = m_view.data();
    if (!owner)
        return;
    QMenu *menu = nullptr;
    if (isEditable() && lineEdit()) {
        menu = lineEdit()->createStandardContextMenu();
        if (owner->actionManager())
            owner->actionManager()->populateContextMenu(menu);
    } else {
        menu = owner->createDefaultContextMenu(own, this);
    }
    QPointer<QMenu> menuGuard(menu);
    if (own->isArrayCell() && own->doContextMenuInTable(event, menu))
        return;
    // The table's handler has run in between, so the view is asked for again before the menu is
    // opened.
    if (!m_view || m_view->isClosed()) {
        if (ConnectionHost *host = ConnectionHost::instance())
            host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"),
                          "contextMenuEvent", __FILE__, __LINE__, -2);
    } else {
        m_view->execPopupMenu(menuGuard.data(), event->globalPos());
    }
    // The menu may already have been deleted while it was open; the guard is null then, and
    // deleting null does nothing.
    delete menuGuard.data();
}

// A fixed size counts once both its sides are 0 or more. With the policy fixed it is taken as it
// is; otherwise the height never falls below the usual one, so 120 x 18 with a usual height of 22
// gives 120 x 22. Without a fixed size the controller's pixel width applies, as a minimum unless
// the policy is fixed.
QSize WComboBox::sizeHint() const
{
    FWidget *own = m_controller.data();
    if (!own)
        return QComboBox::sizeHint();
    const Decoration *decoration = own->decoration();
    const bool fixedPolicy = decoration && decoration->getSizePolicy() == QLatin1String("fixed");
    const QSize base = QComboBox::sizeHint();
    if (fixedSize.width() >= 0 && fixedSize.height() >= 0) {
        if (fixedPolicy)
            return fixedSize;
        return QSize(fixedSize.width(), std::max(fixedSize.height(), base.height()));
    }
    QSize hint = base;
    const int pixels = own->cachedPixelWidth();
    hint.setWidth(fixedPolicy ? pixels : std::max(base.width(), pixels));
    if (!hasFrame())
        hint.setHeight(hint.height() - 2 * own->frameWidth());
    return hint;
}

QSize WComboBox::minimumSizeHint() const
{
    // The same as the size hint, so a layout does not squeeze the combo box below it.
    return sizeHint();
}

void WComboBox::showEvent(QShowEvent *event)
{
    QComboBox::showEvent(event);
    FWidget *own = m_controller.data();
    if (!own || (own->formElement() && own->formElement()->isInValueContainer()) ||
        (fixedSize.width() >= 0 && fixedSize.height() >= 0) || !m_view || !m_view->showScheduler())
        return;
    // With the policy initial, the combo box is handed to the scheduler on show, unless it already
    // has a fixed size or sits in a value container. The view is set before it is handed over.
    if (own->decoration() && own->decoration()->getSizePolicy() == QLatin1String("initial")) {
        SizeFixable::view = m_view;
        m_view->showScheduler()->addSizeFixable(this);
    }
}

void WComboBox::checkAdjustPolicy()
{
    // A running timer already covers this change: a hundred entries added in one go lead to one
    // adjustment.
    if (!m_dynamicSize || m_adjustTimer != 0)
        return;
    restartTimer(m_adjustTimer, 0);
}

void WComboBox::doAdjust()
{
    // QComboBox ignores a policy it already has. Going through another one makes it drop its
    // cached size hint, which is out of date because the model's signals were blocked.
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    adjustSize();
}

void WComboBox::changeEvent(QEvent *event)
{
    // The controller sets the colours; the base would reset its cached look.
    if (event->type() == QEvent::PaletteChange) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

// --- test automation ---

QString WComboBox::itemList() const
{
    const FComboBox *combo = comboController();
    const int nullIndex = combo ? combo->nullItemIndex() : -1;
    QStringList texts;
    for (int i = 0; i < count(); ++i) {
        const QString text = itemText(i);
        // The entry for no value is reported as empty text, not as the blank text on screen. That
        // entry followed by A and B gives |A|B.
        texts << (i == nullIndex && combo && text == combo->blankText() ? QString() : text);
    }
    return texts.join(QLatin1Char('|'));
}

int WComboBox::getRealBackgroundRole() const
{
    if (style()->objectName().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0 ||
        usesProxyStyle(this))
        return int(QPalette::Button);
    return int(QPalette::Window);
}

// The counts and indexes asked of the controller are -1 if it is not an FComboBox.
int WComboBox::nullItemsCountAUI() const
{
    const FComboBox *combo = comboController();
    return combo ? combo->unnamedItemCount() : -1;
}

int WComboBox::nullItemIndex() const
{
    const FComboBox *combo = comboController();
    return combo ? combo->nullItemIndex() : -1;
}

bool WComboBox::containsEmptyItemForNULLValue() const
{
    const FComboBox *combo = comboController();
    return combo && combo->hasNullItem() && combo->nullItemTemporary();
}

// Answers the marked row, which can differ from the list's current one after showPopup() has
// marked the first entry. Returns -1 if nothing is marked.
int WComboBox::selectedPopupIndex() const
{
    const QItemSelectionModel *selection = view()->selectionModel();
    if (!selection)
        return -1;
    const QModelIndexList selected = selection->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}
