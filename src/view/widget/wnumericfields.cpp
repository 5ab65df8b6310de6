#include "view/widget/wnumericfields.h"

#include "connection/connectionhost.h"
#include "view/core/view.h"
#include "view/fields/fwidget.h"
#include "view/widget/wlineedit.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace {

void runFieldMenu(QWidget *widget, FWidget *controller, QContextMenuEvent *event,
                  const char *source)
{
    if (event->modifiers().testFlag(Qt::ControlModifier) || !controller)
        return;
    View *view = controller->view();
    if (!view)
        return;
    QPointer<QMenu> menu = view->createDefaultContextMenu(controller, widget);
    if (!menu)
        return;
    if (!controller->doContextMenuInTable(event, menu)) {
        if (view->isClosed()) {
            if (ConnectionHost *host = ConnectionHost::instance())
                host->traceId(QStringLiteral("execPopupMenuS: view deleted or ended"),
                              "contextMenuEvent", source, __LINE__, 0);
        } else {
            view->execPopupMenu(menu, event->globalPos());
        }
    }
    delete menu.data();
}

} // namespace

// --- slider ---

WSlider::WSlider(QWidget *parent, FWidget *controller)
    : QSlider(parent)
    , m_controller(controller)
{}

WSlider::~WSlider() = default;

QSize WSlider::sizeHint() const
{
    QSize hint = QSlider::sizeHint();
    if (m_controller)
        hint.setWidth(m_controller->cachedPixelWidth());
    return hint;
}

void WSlider::contextMenuEvent(QContextMenuEvent *event)
{
    runFieldMenu(this, m_controller.data(), event, "view\\widget\\WSlider");
}

// --- spin box ---

WSpinEdit::WSpinEdit(QWidget *parent, FWidget *controller)
    : QSpinBox(parent)
    , m_controller(controller)
{}

WSpinEdit::~WSpinEdit() = default;

WLineEdit *WSpinEdit::wLineEdit() const
{
    return m_lineEdit.data();
}

void WSpinEdit::installLineEdit(WLineEdit *edit)
{
    m_lineEdit = edit;
    setLineEdit(edit);
}

QSize WSpinEdit::sizeHint() const
{
    QSize hint = QSpinBox::sizeHint();
    if (!m_controller)
        return hint;
    hint.setWidth(m_controller->cachedPixelWidth());
    if (!hasFrame())
        hint.setHeight(hint.height() - 2 * m_controller->frameWidth());
    return hint;
}

void WSpinEdit::keyPressEvent(QKeyEvent *event)
{
    const int before = value();
    m_handlingKey = true;
    QSpinBox::keyPressEvent(event);
    m_handlingKey = false;
    if (!event->text().isEmpty()) {
        QString text = lineEdit()->text();
        int position = 0;
        if (validate(text, position) == QValidator::Acceptable) {
            bool ok = false;
            const int typed = text.trimmed().toInt(&ok);
            if (ok) {
                const QSignalBlocker blocker(this);
                setValue(typed);
                interpretText();
            }
        }
    }
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return;
    default:
        break;
    }
    if (value() != before && m_controller)
        m_controller->valueChanged();
}

void WSpinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->modifiers().testFlag(Qt::ControlModifier))
        return;
    if (m_lineEdit)
        QCoreApplication::sendEvent(m_lineEdit.data(), event);
}

QString spinPictureText(const QString &format, int value)
{
    const QString plain = QString::number(value);
    QString digits = QString::number(qAbs(qint64(value)));
    QString result = format;
    bool signFilled = false;
    qsizetype next = digits.size() - 1;
    for (qsizetype i = format.size() - 1; i >= 0; --i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            if (signFilled)
                return plain;
            signFilled = true;
            result[i] = value < 0 ? QLatin1Char('-')
                                  : (c == QLatin1Char('+') ? QLatin1Char('+') : QLatin1Char(' '));
        } else if (c == QLatin1Char('&') || c == QLatin1Char('#')) {
            if (signFilled)
                return plain;
            if (next >= 0)
                result[i] = digits.at(next--);
            else
                result[i] = c == QLatin1Char('&') ? QLatin1Char('0') : QLatin1Char(' ');
        }
    }
    // Digits the picture cannot hold, or a minus it has no place for: the
    // picture would show another number.
    if (next >= 0 || (value < 0 && !signFilled))
        return plain;
    return result;
}

QString WSpinEdit::textFromValue(int value) const
{
    const Decoration *d = m_controller ? m_controller->decoration() : nullptr;
    if (!d || !d->isSetFormat())
        return QSpinBox::textFromValue(value);
    return spinPictureText(d->getFormat(), value);
}

// --- progress bar ---

WProgressBar::WProgressBar(QWidget *parent, FWidget *controller)
    : QProgressBar(parent)
    , m_controller(controller)
{}

WProgressBar::~WProgressBar() = default;

QSize WProgressBar::sizeHint() const
{
    QSize hint = QProgressBar::sizeHint();
    if (m_controller)
        hint.setWidth(m_controller->cachedPixelWidth());
    return hint;
}

void WProgressBar::setMaximum(int maximum)
{
    QProgressBar::setMaximum(maximum);
}

void WProgressBar::setMinimum(int minimum)
{
    QProgressBar::setMinimum(minimum);
}

void WProgressBar::setValue(int value)
{
    QProgressBar::setValue(value);
}

void WProgressBar::contextMenuEvent(QContextMenuEvent *event)
{
    runFieldMenu(this, m_controller.data(), event, "view\\widget\\WProgressBar");
}

AccessibleSpinEdit::AccessibleSpinEdit(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::SpinBox)
{}

QString AccessibleSpinEdit::text(QAccessible::Text type) const
{
    const auto *box = qobject_cast<const QSpinBox *>(object());
    if (!box || !box->isVisible())
        return QString();
    switch (type) {
    case QAccessible::Name:
        return box->accessibleName();
    case QAccessible::Description:
        return box->accessibleDescription();
    case QAccessible::Value:
        return QString::number(box->value());
    default:
        return QString();
    }
}

QAccessibleInterface *accessibleSpinEditFactory(const QString &className, QObject *object)
{
    if ((className == QLatin1String("WSpinEdit") || className == QLatin1String("QSpinBox")) &&
        object && object->isWidgetType())
        return new AccessibleSpinEdit(static_cast<QWidget *>(object));
    return nullptr;
}
