// What the HTTP back end needs of the shortcut an application was started
// from. The configuration layer implements it over its shortcut class, so
// the connection layer does not depend on it.
#pragma once

#include <QString>
#include <QUrl>

#include <memory>

class HTTPShortcutHandle
{
public:
    virtual ~HTTPShortcutHandle() = default;

    virtual std::unique_ptr<HTTPShortcutHandle> clone() const = 0;
    virtual int id() const = 0;
    virtual QString userName() const = 0;
    virtual QUrl url() const = 0;
    virtual void setUrl(const QUrl &url) = 0;
    // The registry of running HTTP shortcuts holds a copy of this one under
    // its id.
    virtual void registerRunning() const = 0;
    // Its back end ended: the registry entry goes and the shortcut heads the
    // list of the recently ended ones.
    virtual void ended() const = 0;
};
