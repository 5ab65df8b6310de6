#include "config/configurationmanager.h"

#include "common/clientidentity.h"
#include "common/datafolders.h"
#include "common/logmessage.h"
#include "config/configurationconverter.h"
#include "config/configurationhost.h"
#include "connection/connectionhost.h"
#include "platform/ownerfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QTextStream>
#include <QUrl>
#include <QXmlStreamReader>

#include <atomic>
#include <functional>

namespace {

const QString rootTag = QStringLiteral("kmv");
const QString monitorTag = QStringLiteral("Monitor");
const QString shortcutsTag = QStringLiteral("Shortcuts");
const QString shortcutTag = QStringLiteral("Shortcut");
const QString terminalStringsTag = QStringLiteral("TerminalStrings");
const QString terminalStringTag = QStringLiteral("TerminalString");
const QString configDiffTag = QStringLiteral("TrlttyConfigDiff");
const QString entryTag = QStringLiteral("Entry");
const QString nameAttribute = QStringLiteral("name");
const QString declaration = QStringLiteral("version=\"1.0\" encoding=\"utf-8\"");
constexpr int currentConfigVersion = 2;
// Far above any real configuration; a larger or deeper file is not read.
constexpr qint64 maximumFileSize = 32 * 1024 * 1024;
constexpr int maximumDepth = 256;

std::atomic<bool> adminModeOn{false};

// The document tree is built and torn down recursively: a file nested
// deeper than any layout ever was is refused before it is parsed.
bool nestedTooDeep(const QByteArray &content)
{
    QXmlStreamReader reader(content);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > maximumDepth)
            return true;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return false;
}

void logUnreadable(const QString &path, const QString &reason)
{
    ConnectionHost::instance()->writeLog(
        LogMessage(LogMessage::Error, LogMessage::Lowest, QStringLiteral("-2"),
                   QStringLiteral("Configuration file %1 not used: %2. It is left as it is.")
                       .arg(QDir::toNativeSeparators(path), reason)));
}

// A terminal shortcut's proxy password, or a proxy URL with one.
bool holdsPassword(const QDomDocument &document)
{
    const QDomElement monitor = document.firstChildElement(rootTag).firstChildElement(monitorTag);
    const QUrl proxy(monitor.attribute(QStringLiteral("proxyURL")), QUrl::TolerantMode);
    if (!proxy.password().isEmpty())
        return true;
    const QDomNodeList entries = document.elementsByTagName(entryTag);
    for (int i = 0; i < entries.size(); ++i) {
        const QDomElement entry = entries.at(i).toElement();
        if (entry.parentNode().nodeName() == configDiffTag &&
            entry.attribute(QStringLiteral("key")) == QLatin1String("ProxyPassword") &&
            !entry.attribute(QStringLiteral("value")).isEmpty())
            return true;
    }
    return false;
}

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
    adminModeOn = admin;
}

bool ConfigurationManager::adminMode()
{
    return adminModeOn;
}

QFileInfo &ConfigurationManager::sharedFileInfo()
{
    static QFileInfo info;
    return info;
}

bool ConfigurationManager::ensureFileExists(const QString &path)
{
    if (QFileInfo::exists(path))
        return true;
    // The file may carry a proxy password: nobody but its owner reads it.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.close();
        return true;
    }
    return QFileInfo::exists(path);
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
    m_Unreadable = false;
    m_Document.clear();
    if (file.size() > maximumFileSize) {
        m_Unreadable = true;
        logUnreadable(path, QStringLiteral("larger than %1 bytes").arg(maximumFileSize));
        return;
    }
    const QByteArray content = file.read(maximumFileSize);
    if (content.trimmed().isEmpty())
        return;

    if (nestedTooDeep(content)) {
        m_Unreadable = true;
        logUnreadable(path, QStringLiteral("elements nested deeper than %1").arg(maximumDepth));
        return;
    }
    QString error;
    int line = 0;
    int column = 0;
    if (!m_Document.setContent(content, &error, &line, &column)) {
        m_Document.clear();
        m_Unreadable = true;
        logUnreadable(path,
                      QStringLiteral("%1 at line %2, column %3").arg(error).arg(line).arg(column));
        return;
    }
    const QDomElement root = m_Document.firstChildElement(rootTag);
    if (root.isNull()) {
        m_Document.clear();
        m_Unreadable = true;
        logUnreadable(path, QStringLiteral("no %1 element").arg(rootTag));
        return;
    }
    const int version = root.attribute(QStringLiteral("configVersion")).toInt(nullptr, 10);
    if (version == currentConfigVersion) {
        const QDomNode first = m_Document.firstChild();
        if (first.isProcessingInstruction()) {
            first.toProcessingInstruction().setData(declaration);
        } else {
            m_Document.insertBefore(
                m_Document.createProcessingInstruction(QStringLiteral("xml"), declaration), first);
        }
        return;
    }
    ConfigurationConverter *converter =
        ConfigurationConverter::create(version, currentConfigVersion);
    if (!converter) {
        m_Document.clear();
        m_Unreadable = true;
        logUnreadable(path, QStringLiteral("unknown configVersion %1").arg(version));
        return;
    }
    converter->source = m_Document;
    converter->convertDocument();
    m_Document = converter->result;
    save();
}

bool ConfigurationManager::switchToFile(const QString &path)
{
    const QFileInfo info(path);
    QFile file(path);
    if (path.isEmpty() || !info.isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    // Read once aside: a file that cannot be used leaves the current one.
    const ConfigurationManager probe(info.absoluteFilePath(), true);
    if (probe.isUnreadable())
        return false;
    m_FileName = info.absoluteFilePath();
    load(m_FileName);
    return !m_Unreadable;
}

bool ConfigurationManager::save()
{
    bool ok = true;
    for (qsizetype i = m_AttachedManagers.size() - 1; i >= 0; --i)
        ok = m_AttachedManagers.at(i)->save() && ok;

    if (!adminModeOn || m_Unreadable || !ensureWritable())
        return false;
    // Written beside and renamed over the old file, so that a failed write
    // never leaves a truncated configuration; a folder that only lets the
    // file itself be written gets it written in place.
    QSaveFile file(m_FileName);
    file.setDirectWriteFallback(true);
    // A file with a password is its owner's alone before the password is in
    // it, also a shared one; any other keeps its mode.
    const bool secret = holdsPassword(m_Document);
    const bool shared = secret && sharedWithOthers(m_FileName);
    if (!(secret ? openOwnerOnly(file) : file.open(QIODevice::WriteOnly)))
        return false;
    if (shared) {
        ConnectionHost::instance()->writeLog(LogMessage(
            LogMessage::Comment, LogMessage::Lowest, QStringLiteral("-1"),
            QStringLiteral("Configuration file %1 holds a password: only its owner may read it "
                           "from now on.")
                .arg(QDir::toNativeSeparators(m_FileName))));
    }
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    m_Document.save(stream, 2);
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.commit())
        return false;
    return ok;
}

bool ConfigurationManager::ensureWritable() const
{
    // Outside administrator mode nothing is written, so callers keep their
    // edits in the settings store instead.
    if (!adminModeOn)
        return false;
    const QFileInfo info(m_FileName);
    if (info.exists())
        return info.isFile() && info.isWritable();
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    return ensureFileExists(m_FileName);
}

bool ConfigurationManager::attachConfigurationFile(const QString &path, bool imported)
{
    if (path.isEmpty())
        return false;
    QString canonical;
    {
        QMutexLocker lock(ConfigurationHost::instance()->fileInfoMutex());
        if (!ensureFileExists(path))
            return false;
        QFileInfo &info = sharedFileInfo();
        info.setFile(path);
        canonical = info.canonicalFilePath();
        if (canonical.isEmpty())
            return false;
        info.setFile(m_FileName);
        if (canonical == info.canonicalFilePath())
            return true;
    }

    // Attached again, the file owns its locations once more: under its
    // detached name they would fall to the main file.
    m_DetachedFileNames.removeAll(canonical);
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
        if (!m_DetachedFileNames.contains(path))
            m_DetachedFileNames.append(path);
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

QDomElement ConfigurationManager::shortcutsElement() const
{
    return m_Document.firstChildElement(rootTag).firstChildElement(shortcutsTag);
}

QDomElement ConfigurationManager::shortcutElement(const QString &name) const
{
    const QDomElement shortcuts = shortcutsElement();
    for (QDomElement e = shortcuts.lastChildElement(shortcutTag); !e.isNull();
         e = e.previousSiblingElement(shortcutTag)) {
        if (e.hasAttribute(nameAttribute) && e.attribute(nameAttribute) == name)
            return e;
    }
    return QDomElement();
}

QDomElement ConfigurationManager::ensureShortcutElement(const QString &name)
{
    QDomElement element = shortcutElement(name);
    if (!element.isNull())
        return element;
    QDomElement shortcuts = shortcutsElement();
    if (shortcuts.isNull())
        shortcuts = rootElement().appendChild(m_Document.createElement(shortcutsTag)).toElement();
    element = m_Document.createElement(shortcutTag);
    element.setAttribute(nameAttribute, name);
    shortcuts.appendChild(element);
    return element;
}

QDomElement ConfigurationManager::terminalStringElement(const QString &name, int index) const
{
    if (index < 0)
        return QDomElement();
    QDomElement e = shortcutElement(name)
                        .firstChildElement(terminalStringsTag)
                        .firstChildElement(terminalStringTag);
    for (int i = 0; i < index && !e.isNull(); ++i)
        e = e.nextSiblingElement(terminalStringTag);
    return e;
}

QDomElement ConfigurationManager::ensureTerminalStringElement(const QString &name, int index)
{
    if (index < 0)
        return QDomElement();
    QDomElement element = terminalStringElement(name, index);
    if (!element.isNull())
        return element;
    QDomElement shortcut = ensureShortcutElement(name);
    QDomElement strings = shortcut.firstChildElement(terminalStringsTag);
    if (strings.isNull())
        strings = shortcut.appendChild(m_Document.createElement(terminalStringsTag)).toElement();
    int count = 0;
    for (QDomElement e = strings.firstChildElement(terminalStringTag); !e.isNull();
         e = e.nextSiblingElement(terminalStringTag))
        ++count;
    while (count <= index) {
        element = strings.appendChild(m_Document.createElement(terminalStringTag)).toElement();
        ++count;
    }
    return element;
}

const ConfigurationManager *ConfigurationManager::owner(const QString &location,
                                                        QString *name) const
{
    // The file whose path followed by "/" begins the location owns it, the
    // longest such path winning; the rest is the name, which may hold "/"
    // itself. Any other location is a bare name of the main file.
    const ConfigurationManager *best = this;
    qsizetype bestLength = -1;
    const auto consider = [&](const ConfigurationManager *manager, const QString &path) {
        if (path.size() > bestLength && location.size() > path.size() &&
            location.at(path.size()) == QLatin1Char('/') && location.startsWith(path)) {
            best = manager;
            bestLength = path.size();
        }
    };
    std::function<void(const ConfigurationManager *)> walk = [&](const ConfigurationManager *m) {
        consider(m, m->m_FileName);
        for (const QString &path : m->m_DetachedFileNames)
            consider(m, path);
        for (qsizetype i = m->m_AttachedManagers.size() - 1; i >= 0; --i)
            walk(m->m_AttachedManagers.at(i));
    };
    walk(this);
    *name = bestLength < 0 ? location : location.mid(bestLength + 1);
    return best;
}

ConfigurationManager *ConfigurationManager::owner(const QString &location, QString *name)
{
    return const_cast<ConfigurationManager *>(std::as_const(*this).owner(location, name));
}

QString ConfigurationManager::shortcutNameAt(const QString &location) const
{
    QString name;
    owner(location, &name);
    return name;
}

QStringList ConfigurationManager::shortcutNames() const
{
    QStringList names;
    for (qsizetype i = m_AttachedManagers.size() - 1; i >= 0; --i) {
        const QStringList attached = m_AttachedManagers.at(i)->shortcutNames();
        for (qsizetype j = attached.size() - 1; j >= 0; --j) {
            if (!names.contains(attached.at(j)))
                names.append(attached.at(j));
        }
    }
    for (QDomElement e = shortcutsElement().lastChildElement(shortcutTag); !e.isNull();
         e = e.previousSiblingElement(shortcutTag)) {
        if (!e.hasAttribute(nameAttribute))
            continue;
        const QString name = e.attribute(nameAttribute);
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

QList<QPair<QString, bool>> ConfigurationManager::shortcutLocations() const
{
    QList<QPair<QString, bool>> locations;
    const auto add = [&locations](const QPair<QString, bool> &entry) {
        for (const auto &listed : std::as_const(locations)) {
            if (listed.first == entry.first)
                return;
        }
        locations.append(entry);
    };
    for (qsizetype i = m_AttachedManagers.size() - 1; i >= 0; --i) {
        const auto attached = m_AttachedManagers.at(i)->shortcutLocations();
        for (qsizetype j = attached.size() - 1; j >= 0; --j)
            add(attached.at(j));
    }
    for (QDomElement e = shortcutsElement().lastChildElement(shortcutTag); !e.isNull();
         e = e.previousSiblingElement(shortcutTag)) {
        if (e.hasAttribute(nameAttribute))
            add({m_FileName + QLatin1Char('/') + e.attribute(nameAttribute), m_Imported});
    }
    return locations;
}

void ConfigurationManager::removeAllShortcuts()
{
    for (qsizetype i = m_AttachedManagers.size() - 1; i >= 0; --i)
        m_AttachedManagers.at(i)->removeAllShortcuts();
    QDomElement root = m_Document.firstChildElement(rootTag);
    // Every such element: a second one would otherwise come back as the
    // shortcuts of the file.
    for (QDomElement e = root.firstChildElement(shortcutsTag); !e.isNull();
         e = root.firstChildElement(shortcutsTag))
        root.removeChild(e);
}

QVariant ConfigurationManager::value(const QString &location, const QString &key,
                                     const QVariant &defaultValue, bool *found) const
{
    QString name;
    const QDomElement element = owner(location, &name)->shortcutElement(name);
    const bool present = !element.isNull() && element.hasAttribute(key);
    if (found)
        *found = present;
    return present ? QVariant(element.attribute(key)) : defaultValue;
}

bool ConfigurationManager::setValue(const QString &location, const QString &key,
                                    const QVariant &value)
{
    QString name;
    owner(location, &name)->ensureShortcutElement(name).setAttribute(key, value.toString());
    return true;
}

int ConfigurationManager::terminalStringCount(const QString &location) const
{
    QString name;
    const QDomElement strings =
        owner(location, &name)->shortcutElement(name).firstChildElement(terminalStringsTag);
    int count = 0;
    for (QDomElement e = strings.firstChildElement(terminalStringTag); !e.isNull();
         e = e.nextSiblingElement(terminalStringTag))
        ++count;
    return count;
}

QVariant ConfigurationManager::terminalStringValue(const QString &location, int index,
                                                   const QString &key, const QVariant &defaultValue,
                                                   bool *found) const
{
    QString name;
    const QDomElement element = owner(location, &name)->terminalStringElement(name, index);
    const bool present = !element.isNull() && element.hasAttribute(key);
    if (found)
        *found = present;
    return present ? QVariant(element.attribute(key)) : defaultValue;
}

bool ConfigurationManager::setTerminalStringValue(const QString &location, int index,
                                                  const QString &key, const QVariant &value)
{
    QString name;
    QDomElement element = owner(location, &name)->ensureTerminalStringElement(name, index);
    if (element.isNull())
        return false;
    element.setAttribute(key, value.toString());
    return true;
}

TerminalConfigDifferences
ConfigurationManager::terminalConfigDifferences(const QString &location) const
{
    QString name;
    return owner(location, &name)->readTerminalConfigDifferences(name);
}

void ConfigurationManager::setTerminalConfigDifferences(
    const QString &location, const TerminalConfigDifferences &differences)
{
    QString name;
    owner(location, &name)->writeTerminalConfigDifferences(name, differences);
}

TerminalConfigDifferences
ConfigurationManager::readTerminalConfigDifferences(const QString &name) const
{
    TerminalConfigDifferences differences;
    const QDomElement diff = shortcutElement(name).firstChildElement(configDiffTag);
    for (QDomElement e = diff.firstChildElement(entryTag); !e.isNull();
         e = e.nextSiblingElement(entryTag))
        differences.append(
            {e.attribute(QStringLiteral("key")), e.attribute(QStringLiteral("value"))});
    return differences;
}

void ConfigurationManager::writeTerminalConfigDifferences(
    const QString &name, const TerminalConfigDifferences &differences)
{
    QDomElement shortcut = shortcutElement(name);
    if (shortcut.isNull())
        return;
    const QDomElement old = shortcut.firstChildElement(configDiffTag);
    if (!old.isNull())
        shortcut.removeChild(old);
    if (differences.isEmpty())
        return;
    QDomElement diff = shortcut.appendChild(m_Document.createElement(configDiffTag)).toElement();
    for (const auto &[key, value] : differences) {
        QDomElement entry = m_Document.createElement(entryTag);
        entry.setAttribute(QStringLiteral("key"), key);
        entry.setAttribute(QStringLiteral("value"), value);
        diff.appendChild(entry);
    }
}
