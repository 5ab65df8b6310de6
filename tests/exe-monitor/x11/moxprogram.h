// The real program on the test screen, driven with real keys through
// xdotool as a user would.
#pragma once

#include "../../common/loopbackports.h"
#include "../../common/testprocess.h"
#include "xdotoolwindows.h"

#include <QProcess>
#include <QtTest>

inline bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Real keys to the window once the window manager made it active, one after
// the other ("alt+n Tab"): Alt+F4 is the window manager's own close.
inline bool pressKeys(const QString &window, const QString &keys)
{
    return xdotool(QStringList{QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                               QStringLiteral("key"), QStringLiteral("--clearmodifiers")} +
                   keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

// The real program, a new instance of its own on a free port, accepting
// local runtimes without a question; further options after those.
class Mox
{
public:
    explicit Mox(const QStringList &options = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A desktop's status-notifier tray would count as a tray too.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        port = freeLoopbackPort();
        process.start(QStringLiteral(MOX_PROGRAM),
                      QStringList{QStringLiteral("-n"), QStringLiteral("-A"), QStringLiteral("0"),
                                  QStringLiteral("-p"), QString::number(port),
                                  QStringLiteral("-q")} +
                          options);
    }
    QString windowTitle() const
    {
        return QStringLiteral("Ostrand Desktop Client - port: %1 (auto)").arg(port);
    }
    // The first window so titled once it is shown, or empty; the Monitor
    // window without a title.
    QString window(const QString &title = QString())
    {
        QStringList found;
        (void)QTest::qWaitFor(
            [&] {
                found = windowsNamed(title.isEmpty() ? windowTitle() : title);
                return !found.isEmpty() || process.state() == QProcess::NotRunning;
            },
            60000);
        return found.value(0);
    }
    bool ended()
    {
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit;
    }

    TestProcess process;
    int port = -1;
};
