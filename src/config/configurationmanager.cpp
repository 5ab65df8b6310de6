#include "config/configurationmanager.h"

#include "common/clientidentity.h"
#include "common/datafolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <atomic>

namespace {

const QString rootTag = QStringLiteral("kmv");
const QString monitorTag = QStringLiteral("Monitor");
const QString declaration = QStringLiteral("version=\"1.0\" encoding=\"utf-8\"");
constexpr int currentConfigVersion = 2;

std::atomic<bool> adminMode{false};

} // namespace

ConfigurationManager &ConfigurationManager::instance(const QString &path)
{
    static ConfigurationManager manager(path, true);
    return manager;
}

QString ConfigurationManager::defaultPath()
{
    return QDir::cleanPath(versionDataPath() + QLatin1Char('/') + DataNames::configurationFile);
}

void ConfigurationManager::setAdminMode(bool admin)
{
    adminMode = admin;
}

ConfigurationManager::ConfigurationManager(const QString &path, bool load)
    : m_FileName(path.isEmpty() ? defaultPath() : path)
{
    if (load)
        this->load(m_FileName);
}

ConfigurationManager::~ConfigurationManager()
{
    while (!m_AttachedManagers.isEmpty())
        delete m_AttachedManagers.takeLast();
}

void ConfigurationManager::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_Document.clear();
    m_Document.setContent(&file);

    const QDomElement root = m_Document.firstChildElement(rootTag);
    if (root.isNull()) {
        m_Document.clear();
        return;
    }
    const int version = root.attribute(QStringLiteral("configVersion")).toInt(nullptr, 10);
    if (version == 1) {
        // The first layout of this generation reads as it is; saving it marks
        // the file as taken over.
        save();
        return;
    }
    if (version != currentConfigVersion) {
        // The oldest layout needs the configuration converters; until they
        // have run it is not read, and the file itself stays as it is.
        m_Document.clear();
        return;
    }
    const QDomNode first = m_Document.firstChild();
    if (first.isProcessingInstruction()) {
        first.toProcessingInstruction().setData(declaration);
    } else {
        m_Document.insertBefore(
            m_Document.createProcessingInstruction(QStringLiteral("xml"), declaration), first);
    }
}

bool ConfigurationManager::save()
{
    bool ok = true;
    for (qsizetype i = m_AttachedManagers.size() - 1; i >= 0; --i)
        ok = m_AttachedManagers.at(i)->save() && ok;

    if (!adminMode || !ensureWritable())
        return false;
    QFile file(m_FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    m_Document.save(stream, 2);
    stream.flush();
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

bool ConfigurationManager::ensureWritable() const
{
    const QFileInfo info(m_FileName);
    if (info.exists())
        return info.isWritable();
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QFile file(m_FileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    return true;
}

bool ConfigurationManager::attachConfigurationFile(const QString &path, bool imported)
{
    if (path.isEmpty())
        return false;
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    if (canonical == QFileInfo(m_FileName).canonicalFilePath())
        return true;

    const qsizetype index = m_AttachedFileNames.indexOf(canonical);
    if (index >= 0) {
        ConfigurationManager *manager = m_AttachedManagers.takeAt(index);
        m_AttachedFileNames.removeAt(index);
        manager->m_Imported = imported;
        m_AttachedFileNames.append(canonical);
        m_AttachedManagers.append(manager);
        return true;
    }
    auto *manager = new ConfigurationManager(canonical, true);
    manager->m_Imported = imported;
    m_AttachedFileNames.append(canonical);
    m_AttachedManagers.append(manager);
    return true;
}

bool ConfigurationManager::detachConfigurationFile(const QString &path)
{
    qsizetype index;
    while ((index = m_AttachedFileNames.indexOf(path)) >= 0) {
        m_AttachedFileNames.removeAt(index);
        delete m_AttachedManagers.takeAt(index);
    }
    return true;
}

QVariant ConfigurationManager::monitorValue(const QString &key, const QVariant &defaultValue,
                                            bool *found) const
{
    for (qsizetype i = m_AttachedManagers.size() - 1; i >= 0; --i) {
        bool attachedFound = false;
        const QVariant value =
            m_AttachedManagers.at(i)->monitorValue(key, defaultValue, &attachedFound);
        if (attachedFound) {
            if (found)
                *found = true;
            return value;
        }
    }
    const QDomElement monitor = m_Document.firstChildElement(rootTag).firstChildElement(monitorTag);
    if (!monitor.isNull() && monitor.hasAttribute(key)) {
        if (found)
            *found = true;
        return monitor.attribute(key);
    }
    if (found)
        *found = false;
    return defaultValue;
}

bool ConfigurationManager::setMonitorValue(const QString &key, const QVariant &value)
{
    if (!m_AttachedManagers.isEmpty())
        return m_AttachedManagers.last()->setMonitorValue(key, value);
    QDomElement root = rootElement();
    QDomElement monitor = root.firstChildElement(monitorTag);
    if (monitor.isNull())
        monitor = root.appendChild(m_Document.createElement(monitorTag)).toElement();
    monitor.setAttribute(key, value.toString());
    return true;
}

QDomElement ConfigurationManager::rootElement()
{
    QDomElement root = m_Document.firstChildElement(rootTag);
    if (!root.isNull())
        return root;
    m_Document.appendChild(
        m_Document.createProcessingInstruction(QStringLiteral("xml"), declaration));
    root = m_Document.createElement(rootTag);
    root.setAttribute(QStringLiteral("product"), DataNames::productName);
    root.setAttribute(QStringLiteral("version"), versionString());
    root.setAttribute(QStringLiteral("configVersion"), currentConfigVersion);
    m_Document.appendChild(root);
    return root;
}

QString ConfigurationManager::toText() const
{
    QString text;
    for (qsizetype i = m_AttachedManagers.size() - 1; i >= 0; --i) {
        const QString attached = m_AttachedManagers.at(i)->toText();
        if (!attached.isEmpty())
            text += attached + QLatin1String("\n\n");
    }
    return text + m_Document.toString(2);
}
