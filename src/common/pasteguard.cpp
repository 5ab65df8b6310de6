#include "common/pasteguard.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

const char *const watchedProperty = "mox_pasteGuarded";
const char *const ownCopyProperty = "mox_pastesOwnCopy";

template<typename Edit>
QAbstractScrollArea *editableAs(QWidget *widget)
{
    // The edit itself takes the keys, its viewport the mouse and the drops.
    auto *edit = qobject_cast<Edit *>(widget);
    if (!edit && widget->parentWidget()) {
        edit = qobject_cast<Edit *>(widget->parentWidget());
        if (edit && edit->viewport() != widget)
            edit = nullptr;
    }
    return edit && (edit->textInteractionFlags() & Qt::TextEditable) ? edit : nullptr;
}

// A box takes pasted data through its protected insertFromMimeData (its
// class's own, where it has one); named from a class of its kind, the member
// may be called on any box.
struct TextEditInsert : QTextEdit
{
    static void insert(QTextEdit *edit, const QMimeData *data)
    {
        (edit->*(&TextEditInsert::insertFromMimeData))(data);
    }
};

struct PlainTextEditInsert : QPlainTextEdit
{
    static void insert(QPlainTextEdit *edit, const QMimeData *data)
    {
        (edit->*(&PlainTextEditInsert::insertFromMimeData))(data);
    }
};

} // namespace

PasteGuard::PasteGuard(QObject *parent)
    : QObject(parent)
{}

void PasteGuard::install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!qobject_cast<QApplication *>(app) || app->findChild<PasteGuard *>())
        return;
    app->installEventFilter(new PasteGuard(app));
}

std::unique_ptr<QMimeData> PasteGuard::copyOf(const QMimeData *data, bool html)
{
    auto copy = std::make_unique<QMimeData>();
    if (!data)
        return copy;
    // Each read asks the clipboard's owner anew; what it no longer gives is
    // not there.
    if (const QString text = data->text(); !text.isEmpty())
        copy->setText(text);
    if (html) {
        if (const QString rich = data->html(); !rich.isEmpty())
            copy->setHtml(rich);
    }
    return copy;
}

void PasteGuard::leaveToBox(QWidget *box)
{
    if (box)
        box->setProperty(ownCopyProperty, true);
}

QAbstractScrollArea *PasteGuard::editableTextEdit(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    QAbstractScrollArea *edit = editableAs<QTextEdit>(widget);
    if (!edit)
        edit = editableAs<QPlainTextEdit>(widget);
    return edit && !edit->property(ownCopyProperty).toBool() ? edit : nullptr;
}

bool PasteGuard::takesRichText(const QAbstractScrollArea *edit)
{
    const auto *text = qobject_cast<const QTextEdit *>(edit);
    return text && text->acceptRichText();
}

void PasteGuard::insertInto(QAbstractScrollArea *edit, const QMimeData *copy)
{
    if (auto *text = qobject_cast<QTextEdit *>(edit))
        TextEditInsert::insert(text, copy);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(edit))
        PlainTextEditInsert::insert(plain, copy);
}

void PasteGuard::pasteCopy(QAbstractScrollArea *edit, QClipboard::Mode mode)
{
    const std::unique_ptr<QMimeData> copy =
        copyOf(QGuiApplication::clipboard()->mimeData(mode), takesRichText(edit));
    if (!copy->formats().isEmpty())
        insertInto(edit, copy.get());
}

void PasteGuard::watchMenu(QMenu *menu, QAbstractScrollArea *edit)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->objectName() != QLatin1String("edit-paste") ||
            action->property(watchedProperty).toBool())
            continue;
        action->setProperty(watchedProperty, true);
        // The standard menu's Paste pastes the live clipboard through the
        // box's text control: it pastes a copy instead.
        const QObjectList children = edit->children();
        for (QObject *child : children) {
            if (child->inherits("QWidgetTextControl"))
                action->disconnect(child);
        }
        connect(action, &QAction::triggered, edit,
                [edit] { pasteCopy(edit, QClipboard::Clipboard); });
        // What the menu was opened for is gone; what came instead is not
        // known without asking its owner, which may not answer.
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, action,
                [action] { action->setEnabled(false); });
    }
}

bool PasteGuard::redeliverDrop(QObject *watched, QEvent *event)
{
    auto *drop = static_cast<QDropEvent *>(event);
    QAbstractScrollArea *edit = editableTextEdit(watched);
    if (!edit || drop->mimeData() == m_redelivered)
        return false;
    // The box takes the drop as ever (the cursor, a move within itself), but
    // with a copy of its data.
    const std::unique_ptr<QMimeData> copy = copyOf(drop->mimeData(), takesRichText(edit));
    if (copy->formats().isEmpty())
        return true;
    QDropEvent again(drop->position(), drop->possibleActions(), copy.get(), drop->buttons(),
                     drop->modifiers());
    again.setDropAction(drop->dropAction());
    m_redelivered = copy.get();
    QCoreApplication::sendEvent(watched, &again);
    m_redelivered = nullptr;
    drop->setDropAction(again.dropAction());
    drop->setAccepted(again.isAccepted());
    return true;
}

bool PasteGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->matches(QKeySequence::Paste))
            return false;
        QAbstractScrollArea *edit = editableTextEdit(watched);
        if (!edit)
            return false;
        // The text control pastes the selection for Control+Shift+Insert.
        const bool selection = QGuiApplication::clipboard()->supportsSelection() &&
                               key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               key->key() == Qt::Key_Insert;
        pasteCopy(edit, selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the selection where it was released.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection())
            return false;
        QAbstractScrollArea *edit = editableTextEdit(watched);
        if (!edit || watched != edit->viewport())
            return false;
        const QPoint at = mouse->position().toPoint();
        if (auto *text = qobject_cast<QTextEdit *>(edit))
            text->setTextCursor(text->cursorForPosition(at));
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(edit))
            plain->setTextCursor(plain->cursorForPosition(at));
        pasteCopy(edit, QClipboard::Selection);
        return true;
    }
    case QEvent::Drop:
        return redeliverDrop(watched, event);
    case QEvent::Show:
        if (auto *menu = qobject_cast<QMenu *>(watched); menu && menu->parentWidget()) {
            if (QAbstractScrollArea *edit = editableTextEdit(menu->parentWidget()))
                watchMenu(menu, edit);
        }
        return false;
    default:
        return false;
    }
}
