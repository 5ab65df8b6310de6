#include "exe-monitor/globaleventfilter.h"

#include "common/environmentswitches.h"
#include "common/textutils.h"
#include "exe-monitor/monitor.h"
#include "view/core/view.h"
#include "view/debug/modeltreeviewer.h"

#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

// The focus is in a field whose text no debug tool shows.
bool secretInputHasFocus()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (const auto *edit = qobject_cast<const QLineEdit *>(focus);
        edit && edit->echoMode() != QLineEdit::Normal)
        return true;
    View *view = View::ofWidget(focus);
    if (!view)
        return false;
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (const NodePointer node = view->nodeOfWidget(w))
            return ModelTreeViewer::isPasswordNode(node) ||
                   ModelTreeViewer::isPasswordNode(node->parentNode());
    }
    return false;
}

QString keyText(const QKeyEvent *key)
{
    if (key->text().isEmpty() || !secretInputHasFocus())
        return keyEventText(key);
    const QKeyEvent withoutText(key->type(), key->key(), key->modifiers());
    return keyEventText(&withoutText);
}

} // namespace

GlobalEventFilter::GlobalEventFilter(const QStringList &selection, QObject *parent)
    : QObject(parent)
    , m_selection(selection)
{}

QStringList GlobalEventFilter::selectionOf(const QString &value)
{
    return value.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

GlobalEventFilter *GlobalEventFilter::installFromEnvironment()
{
    const QStringList selection = selectionOf(environmentValue(QStringLiteral("MOX_EVENTDEBUG")));
    if (selection.isEmpty() || !qApp)
        return nullptr;
    auto *filter = new GlobalEventFilter(selection, qApp);
    qApp->installEventFilter(filter);
    return filter;
}

QString GlobalEventFilter::describeEvent(const QEvent *event)
{
    const QString base = eventEnumName(&QEvent::staticMetaObject, "Type", int(event->type()));
    if (base.isEmpty())
        return base;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return base + QLatin1Char('(') + mouseEventText(static_cast<const QMouseEvent *>(event)) +
               QLatin1Char(')');
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return base + QLatin1Char('(') + keyText(static_cast<const QKeyEvent *>(event)) +
               QLatin1Char(')');
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        return base + QLatin1Char('(') + focusEventText(static_cast<const QFocusEvent *>(event)) +
               QLatin1Char(')');
    case QEvent::Resize: {
        const auto *resize = static_cast<const QResizeEvent *>(event);
        return base + QStringLiteral(" old:%1x%2,new:%3x%4")
                          .arg(resize->oldSize().width())
                          .arg(resize->oldSize().height())
                          .arg(resize->size().width())
                          .arg(resize->size().height());
    }
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
    case QEvent::ChildRemoved: {
        const QObject *child = static_cast<const QChildEvent *>(event)->child();
        return base + QLatin1Char('(') + (child ? child->objectName() : QString()) +
               QLatin1Char(',') +
               (child ? QString::fromLatin1(child->metaObject()->className()) : QString()) +
               QLatin1Char(')');
    }
    case QEvent::Wheel: {
        const auto *wheel = static_cast<const QWheelEvent *>(event);
        const auto pair = [](const QPoint &p) {
            return QStringLiteral("%1.%2").arg(p.x()).arg(p.y());
        };
        return base + QStringLiteral(" pixelDelta:%1,angleDelta:%2,inverted:%3,phase:%4 ")
                          .arg(pair(wheel->pixelDelta()), pair(wheel->angleDelta()))
                          .arg(wheel->inverted() ? 1 : 0)
                          .arg(int(wheel->phase()));
    }
    default:
        return base;
    }
}

QString GlobalEventFilter::displayName(const QObject *object)
{
    const QString name = object->objectName();
    if (name == QLatin1String("qt_scrollarea_viewport")) {
        const QObject *parent = object->parent();
        return QStringLiteral("viewport of %1").arg(parent ? parent->objectName() : QString());
    }
    return name.isEmpty() ? QStringLiteral("<unnamed>") : name;
}

QString GlobalEventFilter::lineFor(const QObject *watched, const QEvent *event) const
{
    if (!watched || !event)
        return QString();
    const QString description = describeEvent(event);
    if (description.isEmpty())
        return QString();
    bool selected = false;
    for (const QString &entry : m_selection) {
        if (description.contains(entry)) {
            selected = true;
            break;
        }
    }
    const char *className = watched->metaObject()->className();
    if (!selected || qstrcmp(className, "QMacStylePrivate") == 0)
        return QString();
    // The widget's native window id is never asked for: that would make the
    // widget native.
    return QStringLiteral("%1(%2) received %3")
        .arg(displayName(watched), QString::fromLatin1(className), description);
}

bool GlobalEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Installed before the Monitor is made; until then there is no log to
    // write to.
    if (!Monitor::exists())
        return false;
    const QString line = lineFor(watched, event);
    if (!line.isNull())
        Monitor::instance().traceId(line, "GlobalEventFilter::eventFilter", __FILE__, __LINE__, -2);
    return false;
}
