#include "connection/cbehttpprotocol.h"

#include "connection/connectionhost.h"
#include "connection/frontendid.h"

#include <QCoreApplication>
#include <QUrlQuery>

CBEHttpProtocol::CBEHttpProtocol(Connection *connection, const HTTPShortcutHandle &shortcut)
    : ConnectionBackEnd(connection)
    , m_shortcut(shortcut.clone())
{}

CBEHttpProtocol::~CBEHttpProtocol() = default;

bool CBEHttpProtocol::isConnectionAllowed(const QString &key)
{
    ConnectionHost *host = ConnectionHost::instance();
    switch (host->securityLevel()) {
    case 0:
    case 1:
        return true;
    case 2: {
        if (key == frontEndId())
            return true;
        // No is the default: a runtime that does not hold the key is let in
        // only by a deliberate answer.
        const QMessageBox::StandardButton answer = host->execMessageBox(
            QCoreApplication::translate("CBEHttpProtocol", "Authorization required"),
            QCoreApplication::translate("CBEHttpProtocol",
                                        "The runtime system linked to an HTTP connection has not "
                                        "the correct key.\nWould you like to authorize it "
                                        "anyway ?"),
            host->dialogParent(), QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No);
        return answer == QMessageBox::Yes;
    }
    case 3:
        return key == frontEndId();
    default:
        return false;
    }
}

QUrl CBEHttpProtocol::withFrontEndIds(const QUrl &url)
{
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("frontEndId1"));
    query.removeAllQueryItems(QStringLiteral("frontEndId2"));
    query.addQueryItem(QStringLiteral("frontEndId1"), frontEndId());
    query.addQueryItem(QStringLiteral("frontEndId2"), frontEndId2());
    QUrl result = url;
    result.setQuery(query);
    return result;
}
