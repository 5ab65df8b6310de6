#pragma once

#include <QString>

class MOXTerminal;
class QMutex;
class QObject;
class QWidget;

// What configuration files and shortcuts need of the application around them
// beyond a connection's log and message boxes (ConnectionHost): placeholder
// expansion, the listener, the parents of their boxes and runners, and the
// mutex of the shared file information. The application shell installs its
// own; the default serves tests and tools without a shell.
class ConfigurationHost
{
public:
    virtual ~ConfigurationHost();

    // The host in use: the installed one, else the default.
    static ConfigurationHost *instance();
    // Installs a host (not owned); null goes back to the default.
    static void install(ConfigurationHost *host);

    // Replaces the placeholders of a command template; "@SRVNUM" becomes the
    // port (the listening port when below 1) minus 6400. The default knows
    // only "@SRVNUM", taking the port from ConnectionHost.
    virtual QString expandPlaceholders(const QString &text, int port, const QString &user,
                                       const QString &second, bool flag);
    // 0 none, 1 any address, 2 loopback, 3 automatic. The default: 0.
    virtual int listeningMode() const;
    // The automatic mode's move to every network address for a runtime that
    // connects over the network: the pending return to the loopback address
    // is cancelled and the listener rebound on the current port.
    virtual void listenOnEveryAddress();
    // Guards ConfigurationManager::sharedFileInfo.
    virtual QMutex *fileInfoMutex();
    // Parent of the configuration converter's warning.
    virtual QWidget *converterWarningParent();
    // Parent of a shortcut's start warning.
    virtual QWidget *currentParentWidget();
    // The object that owns terminal runners.
    virtual QObject *terminalParent();
    // The Monitor option "dialogsButtonsStyle": 2 flat buttons with 24 x 24
    // icons, 1 raised with 20 x 20 icons, else raised without icons. The
    // default reads config.xml.
    virtual int dialogsButtonsStyle() const;
    // A terminal runner's program has started: the shell lists the session.
    // The default does nothing.
    virtual void terminalStarted(MOXTerminal *terminal);
    // A terminal runner closes: true when the shell had it listed and took
    // it off (deleting it later). The default: false.
    virtual bool terminalClosing(MOXTerminal *terminal);
    // Nothing may be left running: the shell may end. The default does
    // nothing.
    virtual void checkIdle();
    // A balloon of the tray icon, when the shell has one and its tray
    // messages are on. The default does nothing.
    virtual void showTrayMessage(const QString &title, const QString &text);
    // Terminal sessions accept unknown host keys without asking. The
    // default: false.
    virtual bool alwaysAcceptHostKey() const;
};
