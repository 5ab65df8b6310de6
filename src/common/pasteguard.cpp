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

bool PasteGuard::offersData(QClipboard::Mode mode)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return data && !data->formats().isEmpty();
}

QAbstractScrollArea *PasteGuard::editableTextEdit(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (QAbstractScrollArea *edit = editableAs<QTextEdit>(widget))
        return edit;
    return editableAs<QPlainTextEdit>(widget);
}

void PasteGuard::watchMenu(QMenu *menu)
{
    // The standard menu's Paste is enabled when the menu is made; the owner
    // may end while it is open.
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->objectName() != QLatin1String("edit-paste") ||
            action->property(watchedProperty).toBool())
            continue;
        action->setProperty(watchedProperty, true);
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, action, [action] {
            if (!offersData(QClipboard::Clipboard))
                action->setEnabled(false);
        });
    }
}

bool PasteGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->matches(QKeySequence::Paste) || !editableTextEdit(watched))
            return false;
        // The text control pastes the selection for Control+Shift+Insert.
        const bool selection = QGuiApplication::clipboard()->supportsSelection() &&
                               key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               key->key() == Qt::Key_Insert;
        if (offersData(selection ? QClipboard::Selection : QClipboard::Clipboard))
            return false;
        event->accept();
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The middle button pastes the selection.
        return static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection() && editableTextEdit(watched) &&
               !offersData(QClipboard::Selection);
    case QEvent::Drop: {
        const QMimeData *data = static_cast<QDropEvent *>(event)->mimeData();
        return (!data || data->formats().isEmpty()) && editableTextEdit(watched);
    }
    case QEvent::Show:
        if (auto *menu = qobject_cast<QMenu *>(watched);
            menu && menu->parentWidget() && editableTextEdit(menu->parentWidget()))
            watchMenu(menu);
        return false;
    default:
        return false;
    }
}
