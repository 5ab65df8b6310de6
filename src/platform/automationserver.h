// What the automation server declares to a COM framework: the type library
// and application ids, the class factory of its automation classes and the
// object-safety answer. A COM framework reads them on Windows; elsewhere they
// are kept for the callers in the program that ask.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
struct QMetaObject;

namespace AutomationServer {

QString typeLibraryId();
QString applicationId();

} // namespace AutomationServer

// The automation classes a client may create: each by its class name, with
// the ids its class information declares ("ClassID", "InterfaceID",
// "EventsID").
class AutomationClassFactory
{
public:
    using Create = QObject *(*)();

    static AutomationClassFactory &instance();

    // A class is registered once; a second registration of its name is
    // ignored.
    void registerClass(const QMetaObject *meta, Create create);
    // The class names, in the order registered.
    QStringList featureList() const;
    bool isCreatable(const QString &key) const;
    // A new object of the class; null for a name not registered. The caller
    // owns it.
    QObject *createObject(const QString &key) const;
    // An id of the class's information ("ClassID", "InterfaceID",
    // "EventsID"); empty when the class or the entry is unknown.
    QString classInfo(const QString &key, const char *name) const;

private:
    struct Entry
    {
        const QMetaObject *meta;
        Create create;
    };
    const Entry *find(const QString &key) const;

    QList<Entry> m_Entries;
};

// The answer to a client that asks whether an automation object is safe for
// scripting: safe for an untrusted caller and for untrusted data, for every
// interface; a request to set options is accepted, whatever it asks.
namespace AutomationObjectSafety {

constexpr unsigned SafeForUntrustedCaller = 0x1;
constexpr unsigned SafeForUntrustedData = 0x2;

// The supported and the enabled options; true (success).
bool interfaceSafetyOptions(const QString &interfaceId, unsigned *supported, unsigned *enabled);
bool setInterfaceSafetyOptions(const QString &interfaceId, unsigned mask, unsigned options);

} // namespace AutomationObjectSafety
