#include "exe-monitor/mox.h"

#include "common/datafolders.h"
#include "exe-monitor/monitor.h"

#include <QAbstractItemModel>
#include <QMetaType>

MOX::MOX(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    qRegisterMetaType<MOX *>("MOX*");
    setObjectName(QStringLiteral("MOX"));
    setWindowTitle(DataNames::productName);
    setWindowIcon(Monitor::instance().icon());
    Monitor::instance().registerWindow(this);
}

MOX::~MOX()
{
    Monitor::instance().unregisterWindow(this);
}

void MOX::loadOptions()
{
    setWindowIcon(Monitor::instance().icon());
}

QString MOX::modelText(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

template<typename Change>
void MOX::changeProperty(const char *name, Change change)
{
    if (!requestPropertyChange(name))
        return;
    change(Monitor::instance());
    propertyChanged(name);
}

// --- reading ---

QString MOX::srvUrl() const
{
    return Monitor::instance().srvUrl();
}

QString MOX::pictureUrl() const
{
    return Monitor::instance().pictureUrl();
}

QString MOX::appName() const
{
    return Monitor::instance().appName();
}

int MOX::port() const
{
    return Monitor::instance().port();
}

int MOX::applicationCount() const
{
    return Monitor::instance().connections().rowCount();
}

bool MOX::debug() const
{
    return Monitor::instance().isDebug();
}

bool MOX::admin() const
{
    return Monitor::instance().isAdmin();
}

QString MOX::listeningMode() const
{
    return Monitor::instance().listeningModeName();
}

QString MOX::proxy() const
{
    return Monitor::instance().proxy();
}

QString MOX::proxyMode() const
{
    return Monitor::instance().proxyMode();
}

QString MOX::PKCS12ClientCertificate() const
{
    return Monitor::instance().pkcs12Certificate();
}

QString MOX::KerberosREALM() const
{
    return Monitor::instance().kerberosRealm();
}

QString MOX::forcedUserName() const
{
    return Monitor::instance().forcedUserName();
}

int MOX::PingTimeOut() const
{
    return Monitor::instance().pingTimeout();
}

QString MOX::shortcuts() const
{
    return modelText(Monitor::instance().shortcuts());
}

QString MOX::VMConnections() const
{
    return modelText(Monitor::instance().connections());
}

QString MOX::terminalConnections() const
{
    // No terminal runs without the terminal launcher.
    return QString();
}

QString MOX::CryptoAPISearch() const
{
    return Monitor::instance().cryptoAPISearch();
}

// --- setting ---

void MOX::setSrvUrl(const QString &srvUrl)
{
    changeProperty("srvUrl", [&](Monitor &monitor) { monitor.setSrvUrl(srvUrl); });
}

void MOX::setPictureUrl(const QString &pictureUrl)
{
    changeProperty("pictureUrl", [&](Monitor &monitor) { monitor.setPictureUrl(pictureUrl); });
}

void MOX::setAppName(const QString &appName)
{
    changeProperty("appName",
                   [&](Monitor &monitor) { monitor.startAutomationApplication(appName); });
}

void MOX::setPort(int port)
{
    changeProperty("port", [&](Monitor &monitor) { monitor.startListening(port, false, false); });
}

void MOX::setDebug(bool debug)
{
    changeProperty("debug", [&](Monitor &monitor) { monitor.setDebug(debug); });
}

void MOX::setAdmin(bool admin)
{
    changeProperty("admin", [&](Monitor &monitor) { monitor.setAdmin(admin); });
}

void MOX::setProxy(const QString &_proxy)
{
    const QString proxy =
        _proxy.startsWith(QLatin1String("http")) ? _proxy : QStringLiteral("http://%1").arg(_proxy);
    changeProperty("proxy", [&](Monitor &monitor) { monitor.setProxy(proxy); });
}

void MOX::setProxyMode(const QString &proxyMode)
{
    changeProperty("proxyMode", [&](Monitor &monitor) { monitor.setProxyMode(proxyMode); });
}

void MOX::setPKCS12ClientCertificate(const QString &PKCS12ClientCertificate)
{
    changeProperty("PKCS12ClientCertificate", [&](Monitor &monitor) {
        monitor.setPkcs12Certificate(PKCS12ClientCertificate);
    });
}

void MOX::setKerberosREALM(const QString &KerberosREALM)
{
    changeProperty("KerberosREALM",
                   [&](Monitor &monitor) { monitor.setKerberosRealm(KerberosREALM); });
}

void MOX::setForcedUserName(const QString &forcedUserName)
{
    changeProperty("forcedUserName",
                   [&](Monitor &monitor) { monitor.setForcedUserName(forcedUserName); });
}

void MOX::setPingTimeOut(int pingTimeOut)
{
    changeProperty("pingTimeOut",
                   [&](Monitor &monitor) { monitor.setFixedPingTimeout(pingTimeOut); });
}

void MOX::setCryptoAPISearch(const QString &cryptoAPISearch)
{
    changeProperty("cryptoAPISearch",
                   [&](Monitor &monitor) { monitor.setCryptoAPISearch(cryptoAPISearch); });
}

void MOX::setListeningMode(const QString &listeningMode)
{
    changeProperty("listeningMode",
                   [&](Monitor &monitor) { monitor.setListeningMode(listeningMode); });
}

void MOX::setDebugMode(bool debug)
{
    // The window's debug page comes with the window's pages.
    Monitor::instance().setDebug(debug);
}

void MOX::setAdminMode(bool admin)
{
    // The window's admin controls and options page come with its pages.
    Monitor::instance().setAdmin(admin);
}
