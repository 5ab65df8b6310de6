#include "config/authenticatedshortcut.h"

#include "config/shortcutserializer.h"

AuthenticatedShortcut::AuthenticatedShortcut(int type)
    : Shortcut(type)
{}

AuthenticatedShortcut::AuthenticatedShortcut(const QString &name, bool inSettings,
                                             const QString &location)
    : Shortcut(name, inSettings, location)
{
    const ShortcutSerializer *store = serializer();
    const QString at = keyLocation();
    const auto text = [store, &at](const char *key, const QVariant &defaultValue = QString()) {
        return store->value(at, QLatin1String(key), defaultValue).toString();
    };

    const QString mode = text("authenticationMode", QStringLiteral("standard"));
    if (mode.contains(QLatin1String("standard"), Qt::CaseInsensitive))
        m_AuthenticationMode = Standard;
    else if (mode.contains(QLatin1String("kerberos"), Qt::CaseInsensitive))
        m_AuthenticationMode = Kerberos;
    else
        m_AuthenticationMode = Standard;
    m_UserName = text("userName");
    // HTTP applications always ask the server for the password.
    if (m_Type != Http)
        m_PasswordRequired =
            store->value(at, QStringLiteral("passwordRequired"), QString()).toBool();
    m_KerberosREALM = text("kerberosREALM");
    if (m_Type == Direct) {
        m_ForwardKerberosTicket =
            store->value(at, QStringLiteral("forwardKerberosTicket"), false).toBool();
        m_KeyFile = text("keyFile");
    }
    m_CustomLoginFile = text("customLoginFile");
    m_LoginBoxOnTop = store->value(at, QStringLiteral("loginBoxOnTop"), true).toBool();
}

void AuthenticatedShortcut::saveProperties(ShortcutSerializer *serializer)
{
    ShortcutSerializer *store = storeFor(serializer);
    const QString at = keyLocation();
    store->setValue(at, QStringLiteral("authenticationMode"),
                    m_AuthenticationMode == Kerberos ? QStringLiteral("kerberos")
                                                     : QStringLiteral("standard"));
    store->setValue(at, QStringLiteral("userName"), m_UserName);
    store->setValue(at, QStringLiteral("passwordRequired"), m_PasswordRequired);
    store->setValue(at, QStringLiteral("kerberosREALM"), m_KerberosREALM);
    if (m_Type == Direct) {
        store->setValue(at, QStringLiteral("forwardKerberosTicket"), m_ForwardKerberosTicket);
        store->setValue(at, QStringLiteral("keyFile"), m_KeyFile);
    }
    store->setValue(at, QStringLiteral("customLoginFile"), m_CustomLoginFile);
    store->setValue(at, QStringLiteral("loginBoxOnTop"), m_LoginBoxOnTop);
    saveConnectionProperties(serializer);
}

void AuthenticatedShortcut::emptyHook() {}

QString AuthenticatedShortcut::emptyText() const
{
    return QString();
}
