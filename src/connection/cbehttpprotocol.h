// The common base of back ends that reach the runtime through an application
// server: the shortcut the connection was started from, the key check of
// HTTP connections and the client identifiers of start URLs.
#pragma once

#include "connection/connectionbackend.h"
#include "connection/httpshortcuthandle.h"

#include <memory>

class CBEHttpProtocol : public ConnectionBackEnd
{
    Q_OBJECT
public:
    CBEHttpProtocol(Connection *connection, const HTTPShortcutHandle &shortcut);
    ~CBEHttpProtocol() override;

    bool isConnectionAllowed(const QString &key) override;

    // A copy of the URL whose query has lost every "frontEndId1" and
    // "frontEndId2" item and ends with the client's own two.
    static QUrl withFrontEndIds(const QUrl &url);

    HTTPShortcutHandle &shortcut() const { return *m_shortcut; }

protected:
    std::unique_ptr<HTTPShortcutHandle> m_shortcut;
};
