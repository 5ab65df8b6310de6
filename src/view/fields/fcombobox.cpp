#include "view/fields/fcombobox.h"

#include "common/defaultvalues.h"
#include "common/textutils.h"
#include "common/timermanager.h"
#include "common/widgetutils.h"
#include "connection/connectionhost.h"
#include "controller/controllerui.h"
#include "controller/qa.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/fields/fbuttonimages.h"
#include "view/nodes/nscrollarea.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wcombobox.h"
#include "view/widget/wlineedit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimerEvent>

namespace {

bool isOne(const Node *node, const char *name)
{
    QString value;
    if (node && node->isAttributeSet(name))
        node->getAttribute(value, name);
    return value == QLatin1String("1");
}

// The first row whose data equals value, as QComboBox::findData with
// Qt::MatchExactly finds it; the standard model's items are read directly,
// where the general search makes an index and a variant per row.
int findExactly(const WComboBox *box, const QVariant &value, int role)
{
    const auto *items = qobject_cast<const QStandardItemModel *>(box->model());
    if (!items || box->modelColumn() != 0 || box->rootModelIndex().isValid())
        return box->findData(value, role, Qt::MatchExactly | Qt::MatchCaseSensitive);
    for (int row = 0, rows = items->rowCount(); row < rows; ++row) {
        const QStandardItem *entry = items->item(row);
        if (entry && value == entry->data(role))
            return row;
    }
    return -1;
}

} // namespace

FComboBox::FComboBox(View *view, const Shared<FormElement> &formElement,
                     const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    m_completerMode = isTrueString(styleValue(StyleAttribute::comboboxCompleter, 0));
    const QString name = formElement ? formElement->qaObjectName() : QString();
    auto *box = new WComboBox(parent, name, this);
    m_combo = box;
    setWidgets(box, nullptr);
    QString qtStyle;
    if (decoration) {
        int state = 0;
        decoration->styleAttribute(qtStyle, StyleAttribute::qtStyle, &state);
    }
    if (!qtStyle.isEmpty()) {
        if (qtStyle.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0)
            box->setBackgroundRole(QPalette::Button);
        QStyle *style = styleByName(qtStyle);
        if (style && style != box->style())
            box->setStyle(style);
    }
    refreshAccessibility();
    // A Value of a table column or screen array, whether its table view
    // draws it or it stands as a field of its own.
    const bool valueCell = formElement && formElement->isInValueContainer();
    if (valueCell) {
        box->setFrame(false);
    } else if (decoration && decoration->getSizePolicy() == QLatin1String("fixed")) {
        box->fixedSize = box->sizeHint();
    }
    installEventFilterOn(box->view());
    installEventFilterOn(box);
    if (valueCell && decoration) {
        // The Items were read before the cell existed: none was announced to
        // it.
        const bool blocked = box->blockSignals(true);
        m_itemIds.clear();
        box->clear();
        for (const NodePointer &child : decoration->childNodes())
            itemAdded(child.get());
        box->blockSignals(blocked);
        if (decoration->parentNode())
            updateAttribute(aui::attr::dialogType, decoration->parentNode()->effectiveDialogType());
    } else if (formElement && !formElement->isAttributeSet(aui::attr::dialogType)) {
        scheduleUpdate();
    }
    if (!m_completerMode) {
        connect(box, &QComboBox::currentIndexChanged, this, &FComboBox::onCurrentIndexChanged);
        connect(box, &QComboBox::editTextChanged, this, &FComboBox::doOnChange);
        if (View::qaFlag())
            connect(box, &QComboBox::currentTextChanged, this, &FComboBox::onCurrentTextChanged);
    }
}

FComboBox::~FComboBox()
{
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_changeTimer);
    TimerManager::stopTimer(timers, m_replayTimer);
    TimerManager::stopTimer(timers, m_updateTimer);
}

bool FComboBox::containerNotNull() const
{
    const FormElement *element = formElement();
    if (!element)
        return false;
    if (element->tag() == aui::tag::Value) {
        const Node *list = element->parentNode().get();
        const Node *container = list ? list->parentNode().get() : nullptr;
        return container && container->getNotNull();
    }
    return element->getNotNull();
}

void FComboBox::scheduleUpdate()
{
    if (m_updateTimer == 0 && view())
        m_updateTimer =
            TimerManager::startTimer(view()->timerManager(), this, 0, __FILE__, __LINE__);
}

void FComboBox::onCurrentIndexChanged(int)
{
    if (View::qaFlag() && m_combo)
        m_combo->increaseCurrentIndexChangedCount();
    doOnChange();
}

void FComboBox::onCurrentTextChanged(const QString &)
{
    if (m_combo)
        m_combo->increaseCurrentTextChangedCount();
}

void FComboBox::doOnChange()
{
    if (!view())
        return;
    TimerManager *timers = view()->timerManager();
    TimerManager::stopTimer(timers, m_changeTimer);
    m_changeTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
}

// --- entries ---

void FComboBox::itemAdded(Node *item)
{
    WComboBox *box = m_combo.data();
    if (!item || !box || item->tag() != aui::tag::Item || m_itemIds.contains(item->id()))
        return;
    QStringList texts;
    QList<int> ids;
    const auto take = [&](const Node *entry) {
        m_itemIds.insert(entry->id());
        texts.append(entry->getText());
        ids.append(entry->id());
        if (!entry->isSetName())
            ++m_unnamedItemCount;
    };
    // While the list's node builds its Items one after the other, the first
    // brings the ones after it: their entries go in at once, in the same
    // order, and their own calls find them there.
    const Node *list = item->parentNode().get();
    const qsizetype at = item->indexInParent();
    const bool building = list && at >= 0 && list->flags().viewBuilt && !list->flags().subtreeBuilt;
    if (building) {
        const qsizetype most = list->childNodes().size() - at;
        texts.reserve(most);
        ids.reserve(most);
        m_itemIds.reserve(m_itemIds.size() + most);
    }
    take(item);
    if (building) {
        const QList<NodePointer> &siblings = list->childNodes();
        for (qsizetype i = at + 1; i < siblings.size(); ++i) {
            const Node *next = siblings.at(i).get();
            if (next->tag() == aui::tag::Item && !next->flags().viewBuilt &&
                !m_itemIds.contains(next->id()))
                take(next);
        }
    }
    {
        const QSignalBlocker boxBlocker(box);
        const QSignalBlocker modelBlocker(box->model());
        box->appendItems(texts, ids);
    }
    if (m_pendingValueText.isNull())
        scheduleDeferredUpdate();
    scheduleUpdate();
    m_listChanged = true;
}

void FComboBox::itemRemoved(Node *item)
{
    WComboBox *box = m_combo.data();
    if (!item || !box)
        return;
    {
        const QSignalBlocker boxBlocker(box);
        const int index = box->findData(item->id());
        if (index >= 0)
            box->removeItem(index);
    }
    m_itemIds.remove(item->id());
    if (QLineEdit *edit = lineEdit(); edit && formElement() && item->isSetName() &&
                                      item->getName() == formElement()->getValue()) {
        const QSignalBlocker blocker(edit);
        edit->clear();
    }
    if (!item->isSetName())
        m_unnamedItemCount = std::max(0, m_unnamedItemCount - 1);
    m_listChanged = true;
    scheduleUpdate();
}

void FComboBox::itemAttributeChanged(Node *item, const char *name, const QString &value)
{
    WComboBox *box = m_combo.data();
    if (!item || !box)
        return;
    if (name == aui::attr::text) {
        const int index = box->findData(item->id());
        if (index >= 0) {
            const QSignalBlocker blocker(box);
            box->setItemText(index, value);
        }
    } else if (name == aui::attr::name) {
        if (!item->isSetName() && !value.isNull() && m_itemIds.contains(item->id()) &&
            m_unnamedItemCount > 0) {
            if (--m_unnamedItemCount == 0)
                scheduleUpdate();
        }
    }
}

NodePointer FComboBox::itemNode(int index) const
{
    WComboBox *box = m_combo.data();
    if (!box || index < 0 || index >= box->count() || !view())
        return NodePointer();
    bool ok = false;
    const int id = box->itemData(index).toInt(&ok);
    if (!ok || id < 0)
        return NodePointer();
    return view()->nodeById(id);
}

int FComboBox::nullItemIndex() const
{
    return m_combo ? findExactly(m_combo.data(), -1, Qt::UserRole) : -1;
}

int FComboBox::findText(const QString &text) const
{
    return m_combo ? findExactly(m_combo.data(), text, Qt::DisplayRole) : -1;
}

// --- the null entry ---

bool FComboBox::placeholderApplies() const
{
    return (containerNotNull() || activeState() != 0) && !m_placeholderText.isEmpty();
}

bool FComboBox::nullAllowed() const
{
    return !containerNotNull();
}

bool FComboBox::needsNullItemInQuery() const
{
    return m_queryMode && !(containerNotNull() && lineEdit());
}

void FComboBox::ensureNullItem(bool atTop)
{
    WComboBox *box = m_combo.data();
    if (!box)
        return;
    const QString text =
        activeState() != 0 && !m_placeholderText.isEmpty() ? m_placeholderText : m_blankText;
    if (m_hasNullItem) {
        const int index = nullItemIndex();
        const int wanted = atTop ? 0 : box->count() - 1;
        if (index >= 0 && index == wanted) {
            if (box->itemText(index) != text)
                box->setItemText(index, text);
            return;
        }
        removeNullItem();
    }
    {
        const QSignalBlocker blocker(box->model());
        if (atTop) {
            box->insertItem(0, text, -1);
            m_nullItemTemporary = containerNotNull();
        } else {
            box->addItem(text, -1);
        }
    }
    m_hasNullItem = true;
    box->checkAdjustPolicy();
}

void FComboBox::removeNullItem()
{
    if (m_hasNullItem) {
        WComboBox *box = m_combo.data();
        const int index = nullItemIndex();
        if (box && box->count() > 0 && index >= 0) {
            const QSignalBlocker blocker(box);
            box->removeItem(index);
        }
        m_hasNullItem = false;
    }
    m_nullItemTemporary = false;
}

void FComboBox::updateNullItem()
{
    if (m_unnamedItemCount > 0 && decoration()) {
        int found = 0;
        for (const NodePointer &child : decoration()->childNodes()) {
            if (child->tag() != aui::tag::Item || child->isSetName())
                continue;
            const QString text =
                found == 0 && placeholderApplies() ? m_placeholderText : child->getText();
            itemAttributeChanged(child.get(), aui::attr::text, text);
            ++found;
        }
        if (found > 0) {
            removeNullItem();
            return;
        }
    }
    if (!needsNullItemInQuery() && containerNotNull() && !placeholderApplies()) {
        removeNullItem();
        return;
    }
    ensureNullItem(placeholderApplies());
}

void FComboBox::setCurrentIndexQuietly(int index, bool clearBlank)
{
    WComboBox *box = m_combo.data();
    if (!box)
        return;
    disconnect(box, &QComboBox::currentIndexChanged, this, &FComboBox::onCurrentIndexChanged);
    box->setCurrentIndex(index, __FILE__, __LINE__);
    if (clearBlank && box->isEditable() && box->lineEdit() &&
        box->lineEdit()->text() == m_blankText) {
        const QSignalBlocker blocker(box->lineEdit());
        box->lineEdit()->clear();
    }
    if (!m_completerMode)
        connect(box, &QComboBox::currentIndexChanged, this, &FComboBox::onCurrentIndexChanged);
}

void FComboBox::updateNow()
{
    WComboBox *box = m_combo.data();
    if (!box)
        return;
    updateNullItem();
    if (m_listChanged && box->isCompleterEnabled()) {
        m_listChanged = false;
        box->clearCompletionTimer();
        box->cleanupFilter();
    }
    const QString value = !m_pendingValueText.isNull()
                              ? m_pendingValueText
                              : (formElement() ? formElement()->getValue() : QString());
    const QString wanted = decoration() ? decoration()->displayText(value) : value;
    m_pendingValueText = QString();
    const int index = findText(wanted);
    const int placeholderIndex = m_placeholderText.isEmpty() ? -1 : findText(m_placeholderText);
    if (index < 0 && placeholderIndex < 0) {
        if (!m_hasNullItem && (needsNullItemInQuery() || nullAllowed() || !lineEdit()))
            ensureNullItem(!m_queryMode && !nullAllowed());
        if ((box->isEditable() && !wanted.isEmpty()) || !m_hasNullItem)
            setCurrentIndexQuietly(0, true);
        else
            setCurrentIndexQuietly(nullItemIndex(), true);
    } else {
        const int chosen = index >= 0 ? index : placeholderIndex;
        setCurrentIndexQuietly(chosen, true);
        if (m_nullItemTemporary && chosen != nullItemIndex())
            removeNullItem();
    }
    if (box->isEditable() && lineEdit()) {
        const QSignalBlocker blocker(lineEdit());
        if (lineEdit()->text() != wanted)
            lineEdit()->setText(wanted);
    }
}

// --- attributes ---

bool FComboBox::editableWanted() const
{
    const Decoration *d = decoration();
    if (m_completerMode)
        return true;
    if (m_queryMode)
        return isOne(d, aui::attr::queryEditable);
    return isOne(d, aui::attr::editable);
}

void FComboBox::makeEditable()
{
    WComboBox *box = m_combo.data();
    if (!box)
        return;
    box->getQAProxy()->setObjectName(box->objectName() + QLatin1String("_PROXY"));
    auto *edit = new WLineEdit(box, box->objectName() + QLatin1String("_Edit"), this);
    edit->setAccessibleName(box->accessibleName());
    edit->setAccessibleDescription(box->accessibleDescription());
    logButtonFieldAccessibility(edit, edit->accessibleName(), edit->accessibleDescription(),
                                __FILE__, __LINE__);
    edit->setReadOnly(false);
    installEventFilterOn(edit);
    if (View *owner = view(); owner && formElement()) {
        owner->addQWidget(edit, NodePointer(formElement()));
        connect(edit, &QObject::destroyed, owner, &View::removeQWidget, Qt::UniqueConnection);
    }
    box->setEditable(true);
    box->setWLineEdit(edit);
    setWidgets(box, edit);
    {
        const QSignalBlocker blocker(edit);
        edit->clear();
    }
    // The decoration's maxLength limits the new line edit.
    if (Decoration *d = decoration(); d && d->isSetMaxLength())
        FWidget::updateAttribute(aui::attr::maxLength, QString::number(d->getMaxLength()));
}

void FComboBox::updateAttribute(const char *name, const QString &value)
{
    WComboBox *box = m_combo.data();
    if (!box)
        return;
    const QSignalBlocker blocker(box);
    if (name == aui::attr::active) {
        box->setEnabled(value == QLatin1String("1"));
        return;
    }
    FWidget::updateAttribute(name, value);
    if (name == aui::attr::value) {
        setChangePending(false);
        if (box->isEditable() && lineEdit()) {
            const QString text = decoration() ? decoration()->displayText(value) : value;
            const QSignalBlocker editBlocker(lineEdit());
            lineEdit()->setText(text);
            m_listChanged = true;
        }
        scheduleUpdate();
    } else if (name == aui::attr::dialogType) {
        m_queryMode = value == aui::val::Construct;
        scheduleUpdate();
        if (editableWanted()) {
            if (!lineEdit())
                makeEditable();
            // The line edit starts outside the current row and takes the
            // field's colours at the end of the batch.
            setCurrent(false);
            setColorsPending(true);
        } else if (box->isEditable() || lineEdit()) {
            box->setEditable(false);
            box->getQAProxy()->setObjectName(box->objectName() + QLatin1String("_Edit"));
            setWidgets(box, nullptr);
        }
    }
}

// --- timers and reports ---

void FComboBox::timerEvent(QTimerEvent *event)
{
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    const int id = event->timerId();
    WComboBox *box = m_combo.data();
    if (id == m_changeTimer && id != 0) {
        TimerManager::stopTimer(timers, m_changeTimer);
        if (!box)
            return;
        if (m_nullItemTemporary && box->currentIndex() != nullItemIndex()) {
            removeNullItem();
        } else if (lineEdit() && lineEdit()->text() == m_blankText &&
                   box->currentIndex() == nullItemIndex()) {
            const QSignalBlocker blocker(lineEdit());
            lineEdit()->clear();
        }
        // An editable box reports when the field is left.
        const bool editableKind = m_queryMode ? isOne(decoration(), aui::attr::queryEditable)
                                              : isOne(decoration(), aui::attr::editable);
        if (!editableKind)
            FWidget::doOnChange();
    } else if (id == m_replayTimer && id != 0) {
        TimerManager::stopTimer(timers, m_replayTimer);
        std::unique_ptr<QMouseEvent> press = std::move(m_pendingPress);
        if (!box || !press)
            return;
        const QPointer<WComboBox> guard(box);
        QCoreApplication::sendEvent(box, press.get());
        if (!guard)
            return;
        if (box->view())
            setWidgetFocus(box, Qt::ShortcutFocusReason, __FILE__, __LINE__);
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            QMouseEvent release(
                QEvent::MouseButtonRelease, press->position(), press->scenePosition(),
                press->globalPosition(), press->button(), QGuiApplication::mouseButtons(),
                QGuiApplication::keyboardModifiers(), QPointingDevice::primaryPointingDevice());
            QCoreApplication::sendEvent(box, &release);
        }
    } else if (id == m_updateTimer && id != 0) {
        TimerManager::stopTimer(timers, m_updateTimer);
        updateNow();
    } else {
        FWidget::timerEvent(event);
    }
}

void FComboBox::askForValueValidation(bool urgent) const
{
    auto *self = const_cast<FComboBox *>(this);
    if (m_updateTimer != 0) {
        TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, self->m_updateTimer);
        self->updateNow();
    }
    WComboBox *box = m_combo.data();
    if (!box || !view() || view()->isClosed() || !formElement())
        return;
    QLineEdit *edit = lineEdit();
    const QString text = edit ? edit->text() : box->currentText();
    int index = box->currentIndex();
    NodePointer node = itemNode(index);
    // Typed text that left the current entry stands for itself.
    if (node && edit && text != box->itemText(index))
        node = NodePointer();
    if (!node && edit) {
        const int found = findText(text);
        if (found >= 0) {
            if (const NodePointer other = itemNode(found)) {
                node = other;
                index = found;
            }
        }
    }
    if (node && edit && m_queryMode && text != node->getName() && text != box->itemText(index))
        node = NodePointer();
    QString value;
    const bool blank =
        text == m_blankText || (!m_placeholderText.isEmpty() && text == m_placeholderText);
    if ((blank &&
         (index == nullItemIndex() || (m_unnamedItemCount > 0 && node && !node->isSetName()))) ||
        (edit && text.isEmpty())) {
        value = QString(emptyString());
    } else if (node) {
        value = node->isSetName() ? node->getName()
                                  : (m_queryMode ? QStringLiteral("=") : QString(emptyString()));
    } else {
        value = text;
    }
    if (ControllerUI *queue = view()->controllerUI())
        queue->addConfigureEvent(NodePointer(formElement()), aui::attr::value, value);
    if (urgent && m_queryMode && edit && isOne(decoration(), aui::attr::queryEditable))
        self->sendCursorPosition();
}

// --- focus ---

void FComboBox::setFocus()
{
    WComboBox *box = m_combo.data();
    if (!box)
        return;
    if (!box->hasFocus() && !box->view()->hasFocus()) {
        setWidgetFocus(box, Qt::ShortcutFocusReason, __FILE__, __LINE__);
        box->clearCompletionTimer();
    }
    // A press held back here is replayed unless another field was clicked
    // since.
    const Node *target = view() ? view()->pressedNode().get() : nullptr;
    if (!box->view()->isVisible() && !isReadOnly() && m_pendingPress && view() &&
        (!target || target == formElement())) {
        TimerManager *timers = view()->timerManager();
        TimerManager::stopTimer(timers, m_replayTimer);
        m_replayTimer = TimerManager::startTimer(timers, this, 50, __FILE__, __LINE__);
    }
    if (view() && view()->localActionManager())
        view()->localActionManager()->setFocusNode(NodePointer(formElement()));
    if (changePending())
        doOnChange();
}

bool FComboBox::hasFocus() const
{
    return m_combo && m_combo->hasFocus();
}

bool FComboBox::isCompleterPopupVisible() const
{
    return m_combo && m_combo->view()->isVisible();
}

// --- events ---

bool FComboBox::eventFilter(QObject *watched, QEvent *event)
{
    WComboBox *box = m_combo.data();
    FormElement *element = formElement();
    if (!box || !element || element->flags().removed || element->flags().beingRemoved ||
        event->type() == QEvent::Destroy)
        return false;
    const QEvent::Type type = event->type();
    if (watched == box->view()) {
        // What is typed in the open list goes to the QA recorder by its
        // protocol name.
        if (type == QEvent::KeyPress) {
            const QString name = ControllerUI::keyName(static_cast<QKeyEvent *>(event));
            if (!name.isEmpty())
                QA::recordKey(view(), name);
        }
        if (type == QEvent::Show)
            m_popupShown = true;
        else if (type == QEvent::Close || type == QEvent::Hide)
            m_popupShown = false;
        return FWidget::eventFilter(watched, event);
    }
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        (watched == box || watched == lineEdit())) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (element->handleDebugClick(box, mouse))
            return true;
        if (element->focusRequested()) {
            if (isReadOnly())
                return true;
            if (!box->hasFocus())
                setWidgetFocus(box, Qt::ShortcutFocusReason, __FILE__, __LINE__);
            return FWidget::eventFilter(watched, event);
        }
        if (activeState() == 1) {
            int cursor = -1;
            if (m_completerMode && box->isEditable() && !m_queryMode && !isReadOnly())
                cursor = 0;
            else if (QLineEdit *edit = lineEdit())
                cursor = edit->cursorPositionAt(
                    watched == edit ? mouse->position().toPoint()
                                    : edit->mapFrom(box, mouse->position().toPoint()));
            element->requestFocus(cursor);
            if (isReadOnly() || mouse->button() != Qt::LeftButton)
                return true;
            if (view())
                view()->setPendingTarget(NodePointer(element), 1, false);
            m_pendingPress.reset(mouse->clone());
            return true;
        }
        return FWidget::eventFilter(watched, event);
    }
    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (box->view()->isVisible())
            return false;
        ControllerUI *queue = view() ? view()->controllerUI() : nullptr;
        const bool upDown = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
        if ((queue && queue->filterKeyPress(key)) || isReadOnly() ||
            (element->effectiveDialogType() == aui::val::InputArray && upDown &&
             !(key->modifiers() & Qt::AltModifier))) {
            TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_replayTimer);
            return true;
        }
        if (m_queryMode && !upDown && box->hasFocus() && lineEdit() && watched != lineEdit()) {
            QCoreApplication::sendEvent(lineEdit(), event);
            return true;
        }
        if (!box->isEditable() &&
            (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) &&
            !containerNotNull()) {
            const QString empty = decoration() ? decoration()->displayText(QString()) : QString();
            const int index = findText(empty);
            setCurrentIndexQuietly(index >= 0 ? index : nullItemIndex(), true);
        }
        return FWidget::eventFilter(watched, event);
    }
    if (type == QEvent::Wheel) {
        if (element->tag() == aui::tag::FormField) {
            // Elsewhere only the current field turns.
            if (element->effectiveDialogType() != aui::val::DisplayArray)
                return !element->focusRequested();
            // A display array's record scrolls wherever the pointer is.
            const NodePointer area = NScrollArea::findForScreenRecord(NodePointer(element));
            if (auto *scrollArea = dynamic_cast<NScrollArea *>(area.get())) {
                scrollArea->setForced(true);
                scrollArea->eventFilter(watched, event);
                scrollArea->setForced(false);
            }
            return true;
        }
        // Only an input array's cell turns.
        if (element->tag() == aui::tag::Value &&
            element->effectiveDialogType() == aui::val::InputArray)
            return FWidget::eventFilter(watched, event);
        return false;
    }
    if (type == QEvent::ContextMenu && !box->isEnabled()) {
        const QPointer<View> owner(view());
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        if (!owner || owner->isClosed()) {
            if (ConnectionHost *host = ConnectionHost::instance())
                host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"),
                              "eventFilter", __FILE__, __LINE__, -2);
        } else {
            QPointer<QMenu> menu = owner->createDefaultContextMenu(this, box);
            owner->execPopupMenu(menu.data(), menuEvent->globalPos());
            delete menu.data();
        }
        return true;
    }
    return FWidget::eventFilter(watched, event);
}

// --- other overrides ---

void FComboBox::resetInputState()
{
    if (QLineEdit *edit = lineEdit())
        edit->deselect();
    if (m_combo && m_combo->view()->isVisible())
        m_combo->hidePopup();
    setCurrent(false);
    applyStyleColors();
}

void FComboBox::updatePlaceholder(const QString &placeholder)
{
    if (QLineEdit *edit = lineEdit()) {
        if (!m_placeholderText.isEmpty()) {
            m_placeholderText.clear();
            scheduleUpdate();
        }
        if (edit->placeholderText() != placeholder) {
            const QSignalBlocker blocker(edit);
            edit->setPlaceholderText(placeholder);
        }
        return;
    }
    if (m_placeholderText != placeholder) {
        m_placeholderText = placeholder;
        scheduleUpdate();
    }
}

void FComboBox::editPaste()
{
    if (m_completerMode && m_combo) {
        m_combo->pasteWithCompleter();
        return;
    }
    if (WLineEdit *edit = wLineEdit(); edit && !edit->isReadOnly())
        edit->pasteClipboard();
}

void FComboBox::copyToClipboard() const
{
    if (m_combo && !isPassword())
        QGuiApplication::clipboard()->setText(m_combo->currentText());
}

void FComboBox::setFrame(bool on)
{
    if (m_combo)
        m_combo->setFrame(on);
}

void FComboBox::doApplyColor(const QColor &foreground, const QColor &background) const
{
    if (m_combo)
        m_combo->view()->window()->setAttribute(Qt::WA_WindowPropagation, false);
    FWidget::doApplyColor(foreground, background);
    if (m_combo)
        ::setForegroundColor(m_combo->view()->viewport(), foreground);
}

QColor FComboBox::defaultHighlightedTextColor() const
{
    if (m_combo && m_combo->style()->inherits("MOXVistaStyle"))
        return QColor(Qt::gray).darker(200);
    return QApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
}

int FComboBox::frameWidth() const
{
    return m_combo ? m_combo->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth, nullptr,
                                                   m_combo.data())
                   : 0;
}

int FComboBox::getPixelWidth() const
{
    WComboBox *box = m_combo.data();
    if (!box)
        return FWidget::getPixelWidth();
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QRect arrow =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    return FWidget::getPixelWidth() + arrow.width() + 4;
}

void FComboBox::updateAlignment() const {}
