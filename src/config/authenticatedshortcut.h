// The common base of direct and HTTP shortcuts: how the user logs in.
#pragma once

#include "config/shortcut.h"

class AuthenticatedShortcut : public Shortcut
{
public:
    enum AuthenticationMode { Standard = 0, Kerberos = 1 };

    explicit AuthenticatedShortcut(int type);
    AuthenticatedShortcut(const QString &name, bool inSettings, const QString &location);
    AuthenticatedShortcut(const AuthenticatedShortcut &other) = default;
    AuthenticatedShortcut &operator=(const AuthenticatedShortcut &other) = default;

    void saveProperties(ShortcutSerializer *serializer) override;
    virtual void saveConnectionProperties(ShortcutSerializer *serializer) = 0;
    virtual void emptyHook();
    virtual QString emptyText() const;

    int authenticationMode() const { return m_AuthenticationMode; }
    void setAuthenticationMode(int mode) { m_AuthenticationMode = mode; }
    QString userName() const { return m_UserName; }
    void setUserName(const QString &name) { m_UserName = name; }
    bool passwordRequired() const { return m_PasswordRequired; }
    void setPasswordRequired(bool on) { m_PasswordRequired = on; }
    bool forwardKerberosTicket() const { return m_ForwardKerberosTicket; }
    void setForwardKerberosTicket(bool on) { m_ForwardKerberosTicket = on; }
    bool loginBoxOnTop() const { return m_LoginBoxOnTop; }
    void setLoginBoxOnTop(bool on) { m_LoginBoxOnTop = on; }
    QString kerberosREALM() const { return m_KerberosREALM; }
    void setKerberosREALM(const QString &realm) { m_KerberosREALM = realm; }
    QString keyFile() const { return m_KeyFile; }
    void setKeyFile(const QString &file) { m_KeyFile = file; }
    QString customLoginFile() const { return m_CustomLoginFile; }
    void setCustomLoginFile(const QString &file) { m_CustomLoginFile = file; }
    // In memory only, never stored.
    QString password() const { return m_Password; }
    void setPassword(const QString &password) { m_Password = password; }
    // Asked for by a start request, for this run only; never stored.
    bool showFirstLogin() const { return m_ShowFirstLogin; }
    void setShowFirstLogin(bool on) { m_ShowFirstLogin = on; }

private:
    int m_AuthenticationMode = Standard;
    QString m_UserName;
    bool m_PasswordRequired = true;
    bool m_ForwardKerberosTicket = true;
    bool m_LoginBoxOnTop = true;
    QString m_KerberosREALM;
    QString m_KeyFile;
    QString m_CustomLoginFile;
    QString m_Password;
    bool m_ShowFirstLogin = false;
};
