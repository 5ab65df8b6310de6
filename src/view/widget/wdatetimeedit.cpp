#include "view/widget/wdatetimeedit.h"

#include "view/fields/fcheckbox.h"
#include "view/fields/fdatetimeedit.h"

#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QStyle>

WDateTimeEditEditor::WDateTimeEditEditor(QWidget *parent, const QString &name,
                                         FDateTimeEdit *controller)
    : WButtonEditEditor(parent, name, controller)
    , m_dateController(controller)
{}

WDateTimeEditEditor::~WDateTimeEditEditor() = default;

QSize WDateTimeEditEditor::sizeHint() const
{
    QSize hint = QLineEdit::sizeHint();
    if (!m_dateController)
        return hint;
    hint.setWidth(m_dateController->cachedPreferredWidth());
    if (usesMoxProxyStyle(this))
        hint.setHeight(hint.height() - 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    return hint;
}

void WDateTimeEditEditor::changeEvent(QEvent *event)
{
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) &&
        m_dateController)
        m_dateController->dropPreferredWidth();
    WButtonEditEditor::changeEvent(event);
}

WDateTimeEditButton::WDateTimeEditButton(QWidget *parent, const QString &name, FWidget *controller)
    : WButtonEditButton(parent, name, controller)
{
    setFocusPolicy(Qt::NoFocus);
    followFieldHeight();
    setAccessibleName(accessibleName());
}

WDateTimeEditButton::~WDateTimeEditButton() = default;

QString WDateTimeEditButton::accessibleName() const
{
    return tr("Calendar");
}

const QPixmap &WDateTimeEditButton::builtInPixmap()
{
    // A tiny calendar sheet: black frame, red header, white days.
    static const QPixmap pixmap = [] {
        QPixmap sheet(16, 10);
        sheet.fill(Qt::transparent);
        QPainter painter(&sheet);
        painter.fillRect(2, 1, 12, 8, Qt::white);
        painter.fillRect(2, 1, 12, 2, Qt::red);
        painter.setPen(Qt::black);
        painter.drawRect(2, 1, 11, 7);
        painter.drawPoint(5, 5);
        painter.drawPoint(8, 5);
        painter.drawPoint(11, 5);
        return sheet;
    }();
    return pixmap;
}

WDateTimeEdit::WDateTimeEdit(QWidget *parent, const QString &name, FDateTimeEdit *controller)
    : WHBox(parent, name)
    , m_controller(controller)
{
    m_editor = new WDateTimeEditEditor(this, name + QLatin1String("_FIELD"), controller);
    m_editor->setFrame(false);
    m_editor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setFocusProxy(m_editor);
    m_button = new WDateTimeEditButton(this, name + QLatin1String("_BUTTON"), controller);
    m_button->WToolButton::setPixmap(WDateTimeEditButton::builtInPixmap());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    layout()->setSpacing(0);
    layout()->addWidget(m_editor);
    layout()->addWidget(m_button);
}

WDateTimeEdit::~WDateTimeEdit() = default;

QString WDateTimeEdit::paletteBackgroundColor() const
{
    return palette().color(backgroundRole()).name();
}

void WDateTimeEdit::paintEvent(QPaintEvent *event)
{
    WHBox::paintEvent(event);
    if (frameStyle() != QFrame::NoFrame)
        paintEditorFrame(this, m_editor.data());
}

void WDateTimeEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_controller && m_controller->isArrayCell() && m_editor) {
        QCoreApplication::sendEvent(m_editor.data(), event);
        return;
    }
    WHBox::contextMenuEvent(event);
}

QAccessibleInterface *accessibleCalendarButtonFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("WDateTimeEditButton"))
        return nullptr;
    auto *button = qobject_cast<WDateTimeEditButton *>(object);
    if (!button)
        return nullptr;
    return new QAccessibleWidget(button, QAccessible::PushButton, button->accessibleName());
}
