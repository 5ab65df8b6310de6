// A terminal connection to a remote host through the outside terminal
// program, with the script of terminal strings that drives the session.
#pragma once

#include "config/authenticatedshortcut.h"
#include "config/terminalstring.h"
#include "terminal/terminalconfig.h"

#include <QUrl>

class DirectShortcut : public AuthenticatedShortcut
{
public:
    enum Protocol { TELNET = 0, RLOGIN = 1, SSH = 2, SSH2 = 3 };
    enum ForwardingMode { Disabled = 0, Port = 1, Command = 2, Url = 3, Automatic = 4 };

    // A new shortcut: the default terminal strings and the terminal
    // program's default settings.
    DirectShortcut();
    // Reads its keys from the store; no terminal strings unless stored.
    DirectShortcut(const QString &name, bool inSettings, const QString &location);
    DirectShortcut(const DirectShortcut &other) = default;
    DirectShortcut &operator=(const DirectShortcut &other) = default;

    Shortcut *clone() const override;
    bool start() override;
    void saveConnectionProperties(ShortcutSerializer *serializer) override;

    int protocol() const { return m_Protocol; }
    void setProtocol(int protocol) { m_Protocol = protocol; }
    int emulationType() const { return m_EmulationType; }
    void setEmulationType(int type) { m_EmulationType = type; }
    bool mustSendControlH() const { return m_MustSendControlH; }
    void setMustSendControlH(bool on) { m_MustSendControlH = on; }
    bool isTerminalPortUsed() const { return m_IsTerminalPortUsed; }
    void setTerminalPortUsed(bool on) { m_IsTerminalPortUsed = on; }
    bool showTerminal() const { return m_ShowTerminal; }
    void setShowTerminal(bool on) { m_ShowTerminal = on; }
    bool mustStartShell() const { return m_MustStartShell; }
    void setMustStartShell(bool on) { m_MustStartShell = on; }
    bool forwardingPasswordShared() const { return m_ForwardingPasswordShared; }
    void setForwardingPasswordShared(bool on) { m_ForwardingPasswordShared = on; }
    int terminalPort() const { return m_TerminalPort; }
    void setTerminalPort(int port) { m_TerminalPort = port; }
    // The terminal port when it is used, else the protocol's default port.
    int effectivePort() const;
    int forwardingMode() const { return m_ForwardingMode; }
    void setForwardingMode(int mode) { m_ForwardingMode = mode; }
    int forwardingAutoMinPort() const { return m_ForwardingAutoMinPort; }
    void setForwardingAutoMinPort(int port) { m_ForwardingAutoMinPort = port; }
    int forwardingAutoMaxPort() const { return m_ForwardingAutoMaxPort; }
    void setForwardingAutoMaxPort(int port) { m_ForwardingAutoMaxPort = port; }
    int forwardingPort() const { return m_ForwardingPort; }
    void setForwardingPort(int port) { m_ForwardingPort = port; }
    QString forwardingCommand() const { return m_ForwardingCommand; }
    void setForwardingCommand(const QString &command) { m_ForwardingCommand = command; }
    QUrl forwardingURL() const { return m_ForwardingURL; }
    void setForwardingURL(const QUrl &url) { m_ForwardingURL = url; }
    TerminalStringList terminalStrings() const { return m_TerminalStrings; }
    void setTerminalStrings(const TerminalStringList &strings) { m_TerminalStrings = strings; }
    QString hostName() const { return m_HostName; }
    void setHostName(const QString &host) { m_HostName = host; }
    QString hostCommand() const { return m_HostCommand; }
    void setHostCommand(const QString &command) { m_HostCommand = command; }
    // Shared by every copy of the shortcut.
    TerminalConfig terminalConfig() const { return m_TerminalConfig; }
    // Gives this copy a settings tree of its own with the same values, so
    // that edits through it leave the other copies alone.
    void detachTerminalConfig();

    static TerminalStringList defaultTerminalStrings();

private:
    int m_Protocol = SSH2;
    int m_EmulationType = 2;
    bool m_MustSendControlH = false;
    bool m_IsTerminalPortUsed = false;
    bool m_ShowTerminal = false;
    bool m_MustStartShell = false;
    bool m_ForwardingPasswordShared = false;
    int m_TerminalPort = 22;
    int m_ForwardingMode = Disabled;
    int m_ForwardingAutoMinPort = 1025;
    int m_ForwardingAutoMaxPort = 65535;
    int m_ForwardingPort = 6401;
    QString m_ForwardingCommand;
    QUrl m_ForwardingURL;
    TerminalStringList m_TerminalStrings;
    QString m_HostName;
    QString m_HostCommand;
    TerminalConfig m_TerminalConfig;
};

// 23 TELNET, 513 RLOGIN, 22 SSH and SSH2 (and 7), 80 (4), 443 (5), 21 (6),
// 6400 for any other number.
int defaultPortForProtocol(int protocol);
// "ESC[n~", "Linux", "XTerm R6", "VT400", "VT100+", "SCO"; "XTerm R6" outside
// 0 to 5.
QString emulationText(int emulation);
