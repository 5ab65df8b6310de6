#include "config/shortcut.h"

#include "common/logmessage.h"
#include "connection/connectionhost.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

Shortcut::Shortcut(int type, const QString &name)
    : m_Type(type)
    , m_Name(name)
{}

Shortcut::~Shortcut() = default;

bool Shortcut::run(Shortcut *shortcut)
{
    if (!shortcut)
        return false;
    ConnectionHost::instance()->writeLog(LogMessage(LogMessage::Shortcut, LogMessage::Lowest,
                                                    shortcut->name(), QStringLiteral("start")));
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        QTimer::singleShot(2000, [] { QGuiApplication::restoreOverrideCursor(); });
    }
    return shortcut->start();
}
