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
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextStream>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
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

// XML cannot hold these characters, not even as references: one in a value
// makes the whole file unreadable.
bool xmlCannotHold(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xfffe || u == 0xffff;
}

bool holdsUnwritable(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), xmlCannotHold);
}

// Every element below node, depth first; the tree is no deeper than the
// depth check lets a file be.
void forEachElement(const QDomNode &node, const std::function<void(QDomElement)> &visit)
{
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        visit(e);
        forEachElement(e, visit);
    }
}

// The element as a log line names it: its tag, and its name or key.
QString describedElement(const QDomElement &element)
{
    for (const QString &naming : {nameAttribute, QStringLiteral("key")}) {
        if (element.hasAttribute(naming) && !holdsUnwritable(element.attribute(naming)))
            return QStringLiteral("%1 \"%2\"").arg(element.tagName(), element.attribute(naming));
    }
    return element.tagName();
}

void logLeftOut(const QString &path, const QString &what)
{
    ConnectionHost::instance()->writeLog(LogMessage(
        LogMessage::Error, LogMessage::Lowest, QStringLiteral("-2"),
        QStringLiteral("Configuration file %1: %2.").arg(QDir::toNativeSeparators(path), what)));
}

// The content with every character XML cannot hold, written or referred to,
// replaced by the marker, a private-use character the content does not hold;
// empty when there is none, or when no marker is left.
QByteArray markedUnreadable(const QByteArray &content, QChar *marker)
{
    // Only a file in UTF-8, as the client writes it, is marked.
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder(content);
    if (decoder.hasError())
        return QByteArray();
    char16_t candidate = 0xe000;
    while (candidate <= 0xf8ff && text.contains(QChar(candidate)))
        ++candidate;
    if (candidate > 0xf8ff)
        return QByteArray();
    *marker = QChar(candidate);
    static const QRegularExpression reference(QStringLiteral("&#(x[0-9A-Fa-f]+|[0-9]+);"));
    QString marked;
    marked.reserve(text.size());
    bool found = false;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString digits = match.captured(1);
        bool ok = false;
        const uint code = digits.startsWith(QLatin1Char('x')) ? digits.mid(1).toUInt(&ok, 16)
                                                              : digits.toUInt(&ok, 10);
        if (!ok || code > 0xffff || !xmlCannotHold(QChar(char16_t(code))))
            continue;
        marked += QStringView(text).mid(from, match.capturedStart() - from);
        marked += *marker;
        from = match.capturedEnd();
        found = true;
    }
    marked += QStringView(text).mid(from);
    for (QChar &c : marked) {
        if (xmlCannotHold(c)) {
            c = *marker;
            found = true;
        }
    }
    return found ? marked.toUtf8() : QByteArray();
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
    if (!m_Document.setContent(content, &error, &line, &column) &&
        !setContentLeavingOutUnreadable(path, content)) {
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

bool ConfigurationManager::setContentLeavingOutUnreadable(const QString &path,
                                                          const QByteArray &content)
{
    // A hand-edited file with a character XML cannot hold loses the value
    // that holds it, not the whole file: the terminal setting's entry, any
    // other attribute alone.
    QChar marker;
    const QByteArray marked = markedUnreadable(content, &marker);
    m_Document.clear();
    if (marked.isEmpty() || nestedTooDeep(marked) || !m_Document.setContent(marked)) {
        m_Document.clear();
        return false;
    }
    QList<QDomElement> entries;
    forEachElement(m_Document, [&](QDomElement element) {
        const QDomNamedNodeMap attributes = element.attributes();
        QStringList names;
        for (int i = 0; i < attributes.size(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            if (attribute.value().contains(marker))
                names.append(attribute.name());
        }
        if (names.isEmpty())
            return;
        if (element.tagName() == entryTag) {
            const QString where = describedElement(element.parentNode().parentNode().toElement());
            entries.append(element);
            for (const QString &name : std::as_const(names))
                element.removeAttribute(name);
            logLeftOut(path, QStringLiteral("%1 of %2 left out, it holds a control character")
                                 .arg(describedElement(element), where));
            return;
        }
        // Named once they are gone: a name may be among them.
        for (const QString &name : std::as_const(names))
            element.removeAttribute(name);
        for (const QString &name : std::as_const(names))
            logLeftOut(path, QStringLiteral("%1 of %2 left out, it holds a control character")
                                 .arg(name, describedElement(element)));
    });
    for (QDomElement &entry : entries)
        entry.parentNode().removeChild(entry);
    return true;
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
    writableDocument().save(stream, 2);
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.commit())
        return false;
    return ok;
}

QDomDocument ConfigurationManager::writableDocument() const
{
    // The file is written without what XML cannot hold; the document keeps
    // it for this run, so that lookups by name still find what they made.
    bool clean = true;
    forEachElement(m_Document, [&clean](const QDomElement &element) {
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.size() && clean; ++i)
            clean = !holdsUnwritable(attributes.item(i).toAttr().value());
    });
    if (clean)
        return m_Document;
    QDomDocument copy = m_Document.cloneNode(true).toDocument();
    forEachElement(copy, [this](QDomElement element) {
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.size(); ++i) {
            QDomAttr attribute = attributes.item(i).toAttr();
            QString value = attribute.value();
            if (!holdsUnwritable(value))
                continue;
            value.removeIf(xmlCannotHold);
            attribute.setValue(value);
            logLeftOut(m_FileName,
                       QStringLiteral("control characters left out of %1 of %2, XML cannot hold "
                                      "them")
                           .arg(attribute.name(), describedElement(element)));
        }
    });
    return copy;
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
    if (!makePrivateFolder(info.absolutePath()))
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

bool ConfigurationManager::attachedIsConfiguration(const QString &canonical) const
{
    const qsizetype index = m_AttachedFileNames.indexOf(canonical);
    if (index < 0) // the main file is not attached to itself
        return canonical == QFileInfo(m_FileName).canonicalFilePath() && !m_Unreadable;
    const ConfigurationManager *manager = m_AttachedManagers.at(index);
    return !manager->m_Unreadable && !manager->m_Document.firstChildElement(rootTag).isNull();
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
