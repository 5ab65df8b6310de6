// The connection-manager window. It is known to the Monitor for as long as
// it exists, and the first one open is the parent of the client's dialogs.
// It is also the automation class of the program: other programs read and
// set a set of Monitor options through its properties.
#pragma once

#include "platform/automationbindable.h"

#include <QMainWindow>

class QAbstractItemModel;

class MOX : public QMainWindow, public AutomationBindable
{
    Q_OBJECT
    Q_CLASSINFO("ClassID", "{2311DF65-9D1A-4dda-94AA-90568D989633}")
    Q_CLASSINFO("InterfaceID", "{A31C5317-4015-4080-BB1B-A6E948E99673}")
    Q_CLASSINFO("EventsID", "{A90A2B09-D05D-426c-A471-D9FCA74FADA5}")
    Q_PROPERTY(QString srvUrl READ srvUrl WRITE setSrvUrl)
    Q_PROPERTY(QString pictureUrl READ pictureUrl WRITE setPictureUrl)
    Q_PROPERTY(QString appName READ appName WRITE setAppName)
    Q_PROPERTY(int port READ port WRITE setPort)
    Q_PROPERTY(int applicationCount READ applicationCount)
    Q_PROPERTY(bool debug READ debug WRITE setDebug)
    Q_PROPERTY(bool admin READ admin WRITE setAdmin)
    Q_PROPERTY(QString listeningMode READ listeningMode WRITE setListeningMode)
    Q_PROPERTY(QString proxy READ proxy WRITE setProxy)
    Q_PROPERTY(QString proxyMode READ proxyMode WRITE setProxyMode)
    Q_PROPERTY(QString PKCS12ClientCertificate READ PKCS12ClientCertificate WRITE
                   setPKCS12ClientCertificate)
    Q_PROPERTY(QString KerberosREALM READ KerberosREALM WRITE setKerberosREALM)
    Q_PROPERTY(QString forcedUserName READ forcedUserName WRITE setForcedUserName)
    Q_PROPERTY(int PingTimeOut READ PingTimeOut WRITE setPingTimeOut)
    Q_PROPERTY(QString shortcuts READ shortcuts)
    Q_PROPERTY(QString VMConnections READ VMConnections)
    Q_PROPERTY(QString terminalConnections READ terminalConnections)
    Q_PROPERTY(QString CryptoAPISearch READ CryptoAPISearch WRITE setCryptoAPISearch)

public:
    explicit MOX(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~MOX() override;

    // Reloads the option controls from the Monitor and the stores.
    void loadOptions();

    QString srvUrl() const;
    QString pictureUrl() const;
    QString appName() const;
    int port() const;
    int applicationCount() const;
    bool debug() const;
    bool admin() const;
    QString listeningMode() const;
    QString proxy() const;
    QString proxyMode() const;
    QString PKCS12ClientCertificate() const;
    QString KerberosREALM() const;
    QString forcedUserName() const;
    int PingTimeOut() const;
    QString shortcuts() const;
    QString VMConnections() const;
    QString terminalConnections() const;
    QString CryptoAPISearch() const;

    // A model as text: the cells of a row joined with "|", the rows with
    // "\n".
    static QString modelText(const QAbstractItemModel &model);

public slots:
    // Each setter from setSrvUrl to setListeningMode asks a connected client
    // first (a refusal changes nothing), changes the Monitor, then tells the
    // client.
    void setSrvUrl(const QString &srvUrl);
    void setPictureUrl(const QString &pictureUrl);
    void setAppName(const QString &appName);
    void setPort(int port);
    void setDebug(bool debug);
    void setAdmin(bool admin);
    void setProxy(const QString &_proxy);
    void setProxyMode(const QString &proxyMode);
    void setPKCS12ClientCertificate(const QString &PKCS12ClientCertificate);
    void setKerberosREALM(const QString &KerberosREALM);
    void setForcedUserName(const QString &forcedUserName);
    void setPingTimeOut(int pingTimeOut);
    void setCryptoAPISearch(const QString &cryptoAPISearch);
    void setListeningMode(const QString &listeningMode);
    void setDebugMode(bool debug);
    void setAdminMode(bool admin);

signals:
    void configurationAndSettingsChanged();

private:
    // The ask-change-notify round with the client around one change.
    template<typename Change>
    void changeProperty(const char *name, Change change);
};
