#include "platform/automationserver.h"

#include <QMetaClassInfo>
#include <QMetaObject>

QString AutomationServer::typeLibraryId()
{
    return QStringLiteral("{0F2D0DFC-EB4B-421a-93BF-DD20351DB220}");
}

QString AutomationServer::applicationId()
{
    return QStringLiteral("{96503F06-661C-4a33-B543-C03F43B89220}");
}

AutomationClassFactory &AutomationClassFactory::instance()
{
    static AutomationClassFactory factory;
    return factory;
}

void AutomationClassFactory::registerClass(const QMetaObject *meta, Create create)
{
    if (!meta || !create || find(QString::fromLatin1(meta->className())))
        return;
    m_Entries.append({meta, create});
}

QStringList AutomationClassFactory::featureList() const
{
    QStringList names;
    for (const Entry &entry : m_Entries)
        names.append(QString::fromLatin1(entry.meta->className()));
    return names;
}

bool AutomationClassFactory::isCreatable(const QString &key) const
{
    return find(key) != nullptr;
}

QObject *AutomationClassFactory::createObject(const QString &key) const
{
    const Entry *entry = find(key);
    return entry ? entry->create() : nullptr;
}

QString AutomationClassFactory::classInfo(const QString &key, const char *name) const
{
    const Entry *entry = find(key);
    const int index = entry ? entry->meta->indexOfClassInfo(name) : -1;
    return index < 0 ? QString() : QString::fromLatin1(entry->meta->classInfo(index).value());
}

const AutomationClassFactory::Entry *AutomationClassFactory::find(const QString &key) const
{
    for (const Entry &entry : m_Entries)
        if (key == QLatin1String(entry.meta->className()))
            return &entry;
    return nullptr;
}

bool AutomationObjectSafety::interfaceSafetyOptions(const QString &, unsigned *supported,
                                                    unsigned *enabled)
{
    const unsigned both = SafeForUntrustedCaller | SafeForUntrustedData;
    if (supported)
        *supported = both;
    if (enabled)
        *enabled = both;
    return true;
}

bool AutomationObjectSafety::setInterfaceSafetyOptions(const QString &, unsigned, unsigned)
{
    return true;
}
