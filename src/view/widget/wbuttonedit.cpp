/*
 * Combines a line editor and a button into one field with a common frame. The editor is frameless,
 * and the box paints a line edit frame around both, using the editor's own frame options. Text,
 * alignment and focus are those of the editor. When the controller is an array cell, the box has
 * no frame and passes context menu events to the editor.
 */
#include "view/widget/wbuttonedit.h"

#include "view/fields/fcheckbox.h"
#include "view/fields/fwidget.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

WButtonEditEditor::WButtonEditEditor(QWidget *parent, const QString &name, FWidget *controller)
    : WLineEdit(parent, name, controller)
{}

WButtonEditEditor::~WButtonEditEditor() = default;

QSize WButtonEditEditor::sizeHint() const
{
    QSize hint = QLineEdit::sizeHint();
    FWidget *own = controller();
    if (!own)
        return hint;
    // The width comes from the controller, not the text: a cached width of 100 gives 104. Without
    // a controller the plain line edit hint stands.
    hint.setWidth(own->cachedPixelWidth() + 4);
    if (usesMoxProxyStyle(this))
        hint.setHeight(hint.height() - 2 * own->frameWidth());
    return hint;
}

WButtonEdit::WButtonEdit(QWidget *parent, const QString &name, FWidget *controller)
    : WHBox(parent, name)
    , m_controller(controller)
{
    m_editor = new WButtonEditEditor(this, name + QLatin1String("_FIELD"), controller);
    m_editor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_editor->setFrame(false);
    // Focus given to the box goes to the editor, and since the button takes none, clicking it
    // leaves the focus there.
    setFocusProxy(m_editor);
    m_button = new WButtonEditButton(this, name + QLatin1String("_BUTTON"), controller);
    m_button->setFocusPolicy(Qt::NoFocus);
    // Fixed in width, so extra room goes to the editor.
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout()->setSpacing(0);
    layout()->addWidget(m_editor);
    layout()->addWidget(m_button);
    // paintEvent() tests this same style and then skips the frame.
    if (controller && controller->isArrayCell())
        setFrameStyle(QFrame::NoFrame);
}

WButtonEdit::~WButtonEdit() = default;

Qt::Alignment WButtonEdit::alignment() const
{
    // The editor is checked on each use; without it the answers are left alignment and an empty
    // text.
    return m_editor ? m_editor->alignment() : Qt::Alignment(Qt::AlignLeft);
}

QString WButtonEdit::text() const
{
    return m_editor ? m_editor->text() : QString();
}

QString WButtonEdit::paletteForegroundColor() const
{
    return palette().color(foregroundRole()).name();
}

QString WButtonEdit::paletteBackgroundColor() const
{
    return palette().color(backgroundRole()).name();
}

void paintEditorFrame(QWidget *box, const WButtonEditEditor *editor)
{
    if (!editor)
        return;
    QStyleOptionFrame option;
    editor->fillFrameOption(&option);
    // Widened from the editor's rectangle to the box's, so that the frame encloses the button too.
    option.rect = box->rect();
    QPainter painter(box);
    box->style()->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &painter, box);
}

void WButtonEdit::paintEvent(QPaintEvent *event)
{
    WHBox::paintEvent(event);
    if (frameStyle() != QFrame::NoFrame)
        paintEditorFrame(this, m_editor.data());
}

void WButtonEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_controller && m_controller->isArrayCell() && m_editor) {
        // Sent, not posted: the event belongs to the caller, and a posted one would be deleted by
        // the queue.
        QCoreApplication::sendEvent(m_editor.data(), event);
        return;
    }
    WHBox::contextMenuEvent(event);
}
