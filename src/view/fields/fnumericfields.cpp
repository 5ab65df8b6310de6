#include "view/fields/fnumericfields.h"

#include "common/textutils.h"
#include "common/timermanager.h"
#include "controller/controllerui.h"
#include "view/actions/localactionmanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/core/widgetfocus.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wnumericfields.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTimerEvent>

#include <limits>

int numericFieldValue(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    return int(qBound(qlonglong(std::numeric_limits<int>::min()), value,
                      qlonglong(std::numeric_limits<int>::max())));
}

int numericCellClick(FWidget *controller)
{
    FormElement *element = controller->formElement();
    const Node *container =
        controller->decoration() ? controller->decoration()->parentNode().get() : nullptr;
    if (!element || !container)
        return -1;
    if (container->tag() == aui::tag::Matrix) {
        controller->handleMatrixClick();
        return controller->isReadOnly() ? 1 : 0;
    }
    if (container->tag() == aui::tag::TableColumn) {
        const NodePointer &table = container->parentNode();
        if (table && table->effectiveDialogType() == aui::val::DisplayArray) {
            element->requestFocus(-1);
            return 1;
        }
        if (!element->focusRequested())
            element->requestFocus(-1);
        return controller->isReadOnly() ? 1 : 0;
    }
    return -1;
}

namespace {

bool isClick(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

bool debugClick(FWidget *controller, QObject *watched, QEvent *event)
{
    FormElement *element = controller->formElement();
    return element && element->handleDebugClick(qobject_cast<QWidget *>(watched),
                                                static_cast<QMouseEvent *>(event));
}

bool filteredKey(FWidget *controller, QKeyEvent *key)
{
    if (key->key() == Qt::Key_Alt)
        return true;
    View *view = controller->view();
    ControllerUI *queue = view ? view->controllerUI() : nullptr;
    return queue && queue->filterKeyPress(key);
}

} // namespace

// --- slider ---

FSlider::FSlider(View *view, const Shared<FormElement> &formElement,
                 const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    auto *slider = new WSlider(parent, this);
    slider->setObjectName(formElement ? formElement->qaObjectName() : QString());
    slider->setTickPosition(QSlider::TicksBelow);
    QString orientation;
    if (decoration)
        decoration->getAttribute(orientation, aui::attr::orientation);
    slider->setOrientation(orientation == aui::val::vertical ? Qt::Vertical : Qt::Horizontal);
    connect(slider, &QSlider::valueChanged, this, [this] {
        m_userEdited = true;
        doOnChange();
    });
    setWidgets(slider, nullptr);
    installEventFilterOn(slider);
    refreshAccessibility();
}

FSlider::~FSlider() = default;

WSlider *FSlider::slider() const
{
    return static_cast<WSlider *>(widget());
}

void FSlider::updateAttribute(const char *name, const QString &value)
{
    WSlider *own = slider();
    if (!own) {
        FWidget::updateAttribute(name, value);
        return;
    }
    const QSignalBlocker blocker(own);
    if (name == aui::attr::valueMax) {
        own->setMaximum(numericFieldValue(value));
    } else if (name == aui::attr::valueMin) {
        own->setMinimum(numericFieldValue(value));
    } else if (name == aui::attr::step) {
        const int step = numericFieldValue(value);
        own->setTickInterval(step);
        own->setSingleStep(step);
        own->setPageStep(step);
    } else if (name == aui::attr::value) {
        setChangePending(false);
        m_userEdited = false;
        own->setValue(numericFieldValue(value));
    } else if (name == aui::attr::active) {
        own->setEnabled(value == QLatin1String("1"));
    } else {
        FWidget::updateAttribute(name, value);
    }
}

bool FSlider::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (isClick(type) || type == QEvent::Wheel) {
        if (type != QEvent::Wheel && debugClick(this, watched, event))
            return true;
        const int cell = numericCellClick(this);
        if (cell >= 0)
            return cell == 1;
        FormElement *element = formElement();
        if (activeState() == 1) {
            if (element && !element->focusRequested()) {
                element->requestFocus(-1);
                return false;
            }
            return isReadOnly();
        }
        if (View *owner = view()) {
            const NodePointer target =
                owner->currentNode() ? owner->currentNode() : owner->userInterfaceNode();
            if (target)
                target->takeFocus();
        }
        return true;
    }
    if (type == QEvent::MouseButtonRelease)
        return isReadOnly();
    if (type == QEvent::KeyPress) {
        if (filteredKey(this, static_cast<QKeyEvent *>(event)))
            return true;
        return isReadOnly();
    }
    return FWidget::eventFilter(watched, event);
}

void FSlider::askForValueValidation(bool) const
{
    WSlider *own = slider();
    if (!own || !view() || view()->isClosed() || !formElement())
        return;
    const QString value = m_userEdited ? QString::number(own->value()) : formElement()->getValue();
    if (ControllerUI *queue = view()->controllerUI())
        queue->addConfigureEvent(NodePointer(formElement()), aui::attr::value, value);
}

void FSlider::setFocus()
{
    if (changePending())
        doOnChange();
    FWidget::setFocus();
}

int FSlider::frameWidth() const
{
    return 0;
}

void FSlider::copyToClipboard() const
{
    if (WSlider *own = slider())
        QGuiApplication::clipboard()->setText(QString::number(own->value()));
}

// --- spin box ---

FSpinEdit::FSpinEdit(View *view, const Shared<FormElement> &formElement,
                     const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    const QString name = formElement ? formElement->qaObjectName() : QString();
    auto *spin = new WSpinEdit(parent, this);
    spin->setObjectName(name);
    for (QWidget *child : spin->findChildren<QWidget *>())
        installEventFilterOn(child);
    auto *edit = new WLineEdit(spin, name + QLatin1String("_Editor"), this);
    // The spin box's own validator stays whatever the field's state.
    edit->setKeepsOwnValidator(true);
    spin->installLineEdit(edit);
    edit->setObjectName(name + QLatin1String("_FIELD"));
    installEventFilterOn(edit);
    installEventFilterOn(spin);
    spin->setRange(-100000000, 100000000);
    setWidgets(spin, edit);
    if (isArrayCell())
        spin->setFrame(false);
    spin->setKeyboardTracking(false);
    connect(spin, &QSpinBox::valueChanged, this, &FSpinEdit::prepareDoOnChange);
    refreshAccessibility();
}

FSpinEdit::~FSpinEdit()
{
    TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_changeTimer);
}

WSpinEdit *FSpinEdit::spinEdit() const
{
    // The filter reads it for every event, the last ones of a dying box too.
    return dynamic_cast<WSpinEdit *>(widget());
}

void FSpinEdit::prepareDoOnChange()
{
    if (WSpinEdit *own = spinEdit(); own && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(own, own->value());
        QAccessible::updateAccessibility(&event);
    }
    m_userEdited = true;
    TimerManager *timers = view() ? view()->timerManager() : nullptr;
    TimerManager::stopTimer(timers, m_changeTimer);
    m_changeTimer = TimerManager::startTimer(timers, this, 0, __FILE__, __LINE__);
}

void FSpinEdit::valueChanged()
{
    m_userEdited = true;
    FWidget::valueChanged();
}

void FSpinEdit::timerEvent(QTimerEvent *event)
{
    if (m_changeTimer != 0 && event->timerId() == m_changeTimer) {
        TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_changeTimer);
        doOnChange();
        return;
    }
    FWidget::timerEvent(event);
}

void FSpinEdit::updateAttribute(const char *name, const QString &value)
{
    WSpinEdit *own = spinEdit();
    if (!own) {
        FWidget::updateAttribute(name, value);
        return;
    }
    const QSignalBlocker blocker(own);
    if (name == aui::attr::active) {
        own->setReadOnly(value != QLatin1String("1"));
    } else if (name == aui::attr::value) {
        setChangePending(false);
        m_userEdited = false;
        if (value.isEmpty()) {
            own->clear();
        } else {
            own->setValue(numericFieldValue(value));
        }
        setCursorPending();
    } else if (name == aui::attr::step) {
        own->setSingleStep(numericFieldValue(value));
    } else if (name == aui::attr::isPassword) {
        if (QLineEdit *edit = lineEdit())
            edit->setEchoMode(value == QLatin1String("1") ? QLineEdit::Password
                                                          : QLineEdit::Normal);
    } else if (name == aui::attr::valueMin) {
        own->setMinimum(numericFieldValue(value));
    } else if (name == aui::attr::valueMax) {
        own->setMaximum(numericFieldValue(value));
    } else {
        FWidget::updateAttribute(name, value);
    }
}

bool FSpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    WSpinEdit *own = spinEdit();
    const QEvent::Type type = event->type();
    const bool editable = activeState() == 1 && !isReadOnly();
    const bool empty = own && own->text().isEmpty();
    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_C &&
            activeState() != 1)
            return FWidget::eventFilter(watched, event);
        if (filteredKey(this, key))
            return true;
        if (editable && empty) {
            switch (key->key()) {
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // Stepping from an empty box may keep the value; it counts.
                prepareDoOnChange();
                break;
            default:
                break;
            }
        }
        return FWidget::eventFilter(watched, event);
    }
    if (type == QEvent::Wheel && editable && empty)
        prepareDoOnChange();
    if (isClick(type) || type == QEvent::Wheel) {
        if (isClick(type) && debugClick(this, watched, event))
            return true;
        const int cell = numericCellClick(this);
        if (cell >= 0)
            return cell == 1;
        FormElement *element = formElement();
        if (activeState() == 1 && element && !element->focusRequested()) {
            element->requestFocus(-1);
            return false;
        }
        return FWidget::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonRelease)
        return false;
    return FWidget::eventFilter(watched, event);
}

void FSpinEdit::askForValueValidation(bool sendCursor) const
{
    WSpinEdit *own = spinEdit();
    if (!own || !view() || view()->isClosed() || !formElement())
        return;
    QString value;
    if (!m_userEdited)
        value = formElement()->getValue();
    else if (!own->text().isEmpty())
        value = QString::number(own->value());
    if (ControllerUI *queue = view()->controllerUI())
        queue->addConfigureEvent(NodePointer(formElement()), aui::attr::value, value);
    if (sendCursor)
        const_cast<FSpinEdit *>(this)->sendCursorPosition();
}

void FSpinEdit::setFocus()
{
    if (QLineEdit *edit = lineEdit())
        setWidgetFocus(edit, Qt::ShortcutFocusReason, __FILE__, __LINE__);
    if (view() && view()->localActionManager())
        view()->localActionManager()->setFocusNode(NodePointer(formElement()));
    if (changePending())
        doOnChange();
}

bool FSpinEdit::hasFocus() const
{
    WSpinEdit *own = spinEdit();
    QLineEdit *edit = lineEdit();
    return (own && own->hasFocus()) || (edit && lineEditHasFocus(edit));
}

void FSpinEdit::setFrame(bool on)
{
    if (WSpinEdit *own = spinEdit())
        own->setFrame(on);
}

int FSpinEdit::frameWidth() const
{
    const QWidget *w = widget();
    return w ? w->style()->pixelMetric(QStyle::PM_SpinBoxFrameWidth) : 0;
}

int FSpinEdit::getPixelWidth() const
{
    WSpinEdit *own = spinEdit();
    if (!own)
        return FWidget::getPixelWidth();
    QStyleOptionSpinBox option;
    own->fillStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), own->QSpinBox::sizeHint());
    const QRect down =
        own->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, own);
    return down.width() + FWidget::getPixelWidth() + 4;
}

void FSpinEdit::copyToClipboard() const
{
    if (QLineEdit *edit = lineEdit())
        QGuiApplication::clipboard()->setText(edit->text());
}

// --- progress bar ---

FProgressBar::FProgressBar(View *view, const Shared<FormElement> &formElement,
                           const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    auto *bar = new WProgressBar(parent, this);
    bar->setObjectName(formElement ? formElement->qaObjectName() : QString());
    bar->setIndicatorFollowsStyle(true);
    QString shown;
    if (formElement) {
        int state = 0;
        formElement->styleAttribute(shown, StyleAttribute::percentageVisible, &state);
    }
    if (shown == QLatin1String("center")) {
        bar->setTextVisible(true);
        bar->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        bar->setIndicatorFollowsStyle(false);
    } else if (shown.isEmpty() || isFalseString(shown)) {
        bar->setTextVisible(false);
        bar->setIndicatorFollowsStyle(false);
    }
    setWidgets(bar, nullptr);
    installEventFilterOn(bar);
    refreshAccessibility();
}

FProgressBar::~FProgressBar() = default;

WProgressBar *FProgressBar::progressBar() const
{
    return static_cast<WProgressBar *>(widget());
}

void FProgressBar::updateAttribute(const char *name, const QString &value)
{
    WProgressBar *own = progressBar();
    if (!own) {
        FWidget::updateAttribute(name, value);
        return;
    }
    if (name == aui::attr::value) {
        own->setValue(qBound(own->minimum(), numericFieldValue(value), own->maximum()));
    } else if (name == aui::attr::valueMax) {
        own->setMaximum(numericFieldValue(value));
        m_rangeChanged = true;
    } else if (name == aui::attr::valueMin) {
        own->setMinimum(numericFieldValue(value));
        m_rangeChanged = true;
    } else {
        FWidget::updateAttribute(name, value);
    }
}

void FProgressBar::afterUpdateDone()
{
    WProgressBar *own = progressBar();
    if (m_rangeChanged && own && formElement()) {
        m_rangeChanged = false;
        own->setValue(
            qBound(own->minimum(), numericFieldValue(formElement()->getValue()), own->maximum()));
    }
}

int FProgressBar::frameWidth() const
{
    return 0;
}

void FProgressBar::copyToClipboard() const
{
    if (formElement())
        QGuiApplication::clipboard()->setText(formElement()->getValue());
}
