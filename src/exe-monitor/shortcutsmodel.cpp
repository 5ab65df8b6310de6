#include "exe-monitor/shortcutsmodel.h"

#include "common/datafolders.h"
#include "config/configurationmanager.h"
#include "config/directshortcut.h"
#include "config/httpshortcut.h"
#include "config/localshortcut.h"
#include "config/settingsmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/sharedwidgets.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>

namespace {

Shortcut *makeShortcut(int type, const QString &name, bool inSettings, const QString &location)
{
    switch (type) {
    case Shortcut::Http:
        return new HTTPShortcut(name, inSettings, location);
    case Shortcut::Local:
        return new LocalShortcut(name, inSettings, location);
    default:
        return new DirectShortcut(name, inSettings, location);
    }
}

// The free name of a copy: a trailing "(n)" counts on, else " (1)" and up.
QString duplicateName(const ShortcutsModel &model, const QString &name)
{
    const qsizetype open = name.lastIndexOf(QLatin1Char('('));
    const qsizetype close = name.lastIndexOf(QLatin1Char(')'));
    if (open >= 0 && close > open + 1) {
        bool ok = false;
        const qlonglong n = name.mid(open + 1, close - open - 1).toLongLong(&ok, 10);
        if (ok && n > 0) {
            const QString head = name.left(open + 1);
            const QString tail = name.mid(close);
            for (qlonglong k = n + 1;; ++k) {
                const QString candidate = head + QString::number(k) + tail;
                if (!model.findByName(candidate))
                    return candidate;
            }
        }
    }
    for (int k = 1;; ++k) {
        const QString candidate = name + QStringLiteral(" (%1)").arg(k);
        if (!model.findByName(candidate))
            return candidate;
    }
}

} // namespace

ShortcutsModel::~ShortcutsModel()
{
    qDeleteAll(m_Shortcuts);
}

int ShortcutsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Shortcuts.size());
}

int ShortcutsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ShortcutsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Shortcut *shortcut = m_Shortcuts.at(index.row());
    if (index.column() == 0) {
        if (role == Qt::DisplayRole)
            return shortcut->name();
        if (role == Qt::DecorationRole) {
            if (shortcut->iconFilePath().isEmpty())
                return appIcon();
            return iconOrDefault(&Monitor::instance(), shortcut->iconFilePath());
        }
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (shortcut->type()) {
    case Shortcut::Http:
        return QStringLiteral("http");
    case Shortcut::Local:
        return QStringLiteral("local");
    default:
        return QStringLiteral("direct");
    }
}

QVariant ShortcutsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == 0)
        return QAbstractTableModel::tr("Name");
    if (section == 1)
        return QAbstractTableModel::tr("Type");
    return {};
}

Qt::ItemFlags ShortcutsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (Monitor::instance().isAdmin())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

bool ShortcutsModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > m_Shortcuts.size() || count < 1)
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_Shortcuts.insert(row, new DirectShortcut);
    endInsertRows();
    return true;
}

bool ShortcutsModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row >= m_Shortcuts.size() || count < 1 ||
        row + count - 1 >= m_Shortcuts.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    for (int i = row + count - 1; i >= row; --i)
        delete m_Shortcuts.takeAt(i);
    endRemoveRows();
    return true;
}

void ShortcutsModel::append(Shortcut *shortcut)
{
    if (m_Resetting) {
        m_Shortcuts.append(shortcut);
        return;
    }
    const int row = int(m_Shortcuts.size());
    beginInsertRows(QModelIndex(), row, row);
    m_Shortcuts.append(shortcut);
    endInsertRows();
}

void ShortcutsModel::clear()
{
    if (m_Resetting || m_Shortcuts.isEmpty()) {
        qDeleteAll(m_Shortcuts);
        m_Shortcuts.clear();
        return;
    }
    beginResetModel();
    qDeleteAll(m_Shortcuts);
    m_Shortcuts.clear();
    endResetModel();
}

Shortcut *ShortcutsModel::findByName(const QString &name, Qt::CaseSensitivity cs) const
{
    for (qsizetype i = m_Shortcuts.size() - 1; i >= 0; --i) {
        if (m_Shortcuts.at(i)->name().compare(name, cs) == 0)
            return m_Shortcuts.at(i);
    }
    return nullptr;
}

QModelIndex ShortcutsModel::indexByName(const QString &name) const
{
    for (qsizetype i = m_Shortcuts.size() - 1; i >= 0; --i) {
        if (m_Shortcuts.at(i)->name() == name)
            return index(int(i), 0);
    }
    return {};
}

bool ShortcutsModel::setShortcut(Shortcut *old, Shortcut *next)
{
    const qsizetype row = old ? m_Shortcuts.lastIndexOf(old) : -1;
    if (row < 0) {
        if (!next)
            return false;
        append(next);
        return true;
    }
    if (next == old)
        return true;
    if (!next) {
        beginRemoveRows(QModelIndex(), int(row), int(row));
        delete m_Shortcuts.takeAt(row);
        endRemoveRows();
        return true;
    }
    m_Shortcuts[row] = next;
    delete old;
    emit dataChanged(index(int(row), 0), index(int(row), 1), {});
    return true;
}

Shortcut *ShortcutsModel::duplicate(const Shortcut *shortcut)
{
    if (!shortcut)
        return nullptr;
    Shortcut *copy = shortcut->clone();
    copy->setName(duplicateName(*this, shortcut->name()));
    if (!ConfigurationManager::instance().ensureWritable())
        copy->setInSettings(true);
    if (!setShortcut(copy, copy)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

Shortcut *ShortcutsModel::findConfigured(ShortcutsModel &model, const QString &path,
                                         const QString &name)
{
    model.saveAll();
    ConfigurationManager &configuration = ConfigurationManager::instance();
    if (!configuration.attachConfigurationFile(path, false))
        return nullptr;
    // The file is listed, and detached, under its canonical path.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString listedPath = canonical.isEmpty() ? path : canonical;
    Shortcut *shortcut = nullptr;
    const QList<QPair<QString, bool>> locations = configuration.shortcutLocations();
    for (qsizetype i = locations.size() - 1; i >= 0; --i) {
        const QString &location = locations.at(i).first;
        if (!location.contains(listedPath, Qt::CaseInsensitive) ||
            (!name.isEmpty() && !location.endsWith(name)))
            continue;
        bool found = false;
        const QString type =
            configuration.value(location, QStringLiteral("type"), QString(), &found).toString();
        if (!found)
            continue;
        const QString lastPart = location.mid(location.lastIndexOf(QLatin1Char('/')) + 1);
        shortcut = makeShortcut(shortcutTypeFromText(type), lastPart, false, location);
        break;
    }
    configuration.detachConfigurationFile(listedPath);
    return shortcut;
}

bool ShortcutsModel::saveAll()
{
    ConfigurationManager &configuration = ConfigurationManager::instance();
    configuration.removeAllShortcuts();
    SettingsManager::instance().removeAllShortcuts();
    for (qsizetype i = m_Shortcuts.size() - 1; i >= 0; --i)
        m_Shortcuts.at(i)->save();
    return configuration.save();
}

void ShortcutsModel::loadFromConfiguration()
{
    const auto locations = ConfigurationManager::instance().shortcutLocations();
    for (qsizetype i = locations.size() - 1; i >= 0; --i)
        addConfiguredShortcut(locations.at(i).first, locations.at(i).second);
}

void ShortcutsModel::loadFromSettings()
{
    const QStringList names = SettingsManager::instance().shortcutNames();
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        addSettingsShortcut(names.at(i));
}

void ShortcutsModel::reload()
{
    // One reset around the whole reload: views never paint a half-filled
    // list, and the tray forgets its entries before they go.
    beginResetModel();
    m_Resetting = true;
    clear();
    loadFromConfiguration();
    loadFromSettings();
    m_Resetting = false;
    endResetModel();
}

QStringList ShortcutsModel::importFiles(const QStringList &paths)
{
    saveAll();
    ConfigurationManager &configuration = ConfigurationManager::instance();
    QStringList attached;
    QStringList refused;
    for (const QString &path : paths) {
        QString canonical;
        {
            QMutexLocker lock(Monitor::instance().fileInfoMutex());
            QFileInfo &info = ConfigurationManager::sharedFileInfo();
            info.setFile(path);
            if (info.isFile())
                canonical = info.canonicalFilePath();
        }
        if (canonical.isEmpty() || !configuration.attachConfigurationFile(canonical, true)) {
            refused.append(path);
            continue;
        }
        attached.append(canonical);
        // A configuration file without shortcuts imports nothing, and that
        // is no error; a file that is no configuration file at all is.
        if (!configuration.attachedIsConfiguration(canonical))
            refused.append(path);
    }
    beginResetModel();
    m_Resetting = true;
    clear();
    loadFromConfiguration();
    loadFromSettings();
    for (const QString &canonical : std::as_const(attached))
        configuration.detachConfigurationFile(canonical);
    saveAll();
    clear();
    loadFromConfiguration();
    loadFromSettings();
    m_Resetting = false;
    endResetModel();
    return refused;
}

QString ShortcutsModel::dragFileName(const QString &name)
{
    QString base = name;
    base.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")),
                 QStringLiteral("_"));
    // No hidden file, no "." or "..".
    for (qsizetype i = 0; i < base.size() && base.at(i) == QLatin1Char('.'); ++i)
        base[i] = QLatin1Char('_');
    if (base.isEmpty())
        base = QStringLiteral("_");
    // File systems take 255 bytes; leave room for the extension.
    while (base.toUtf8().size() > 240)
        base.chop(1);
    if (base.size() && base.back().isHighSurrogate())
        base.chop(1);
    return base + QStringLiteral(".mox");
}

void ShortcutsModel::writeInto(const Shortcut *shortcut, const QString &file,
                               ShortcutSerializer *serializer)
{
    Shortcut *copy = shortcut->clone();
    copy->setInSettings(false);
    copy->setLocation(file + QLatin1Char('/') + shortcut->name());
    copy->save(serializer);
    copy->release();
}

QStringList ShortcutsModel::exportForDrag(const QModelIndexList &indexes)
{
    const QDir folder(Monitor::instance().tempPath());
    makePrivateFolder(folder.path());
    QStringList files;
    for (qsizetype i = indexes.size() - 1; i >= 0; --i) {
        const Shortcut *shortcut = m_Shortcuts.value(indexes.at(i).row());
        if (!shortcut || indexes.at(i).model() != this)
            continue;
        const QString file = QDir::cleanPath(folder.filePath(dragFileName(shortcut->name())));
        if (QFileInfo(file).absolutePath() != QDir::cleanPath(folder.absolutePath()))
            continue;
        const QFileInfo existing(file);
        if (existing.isDir())
            continue;
        if (existing.exists() && !QFile::remove(file))
            continue;
        {
            ConfigurationManager temporary(file, false);
            writeInto(shortcut, file, &temporary);
            temporary.save();
        }
        const QString canonical = QFileInfo(file).canonicalFilePath();
        if (!canonical.isEmpty() && !files.contains(canonical))
            files.append(canonical);
    }
    return files;
}

bool ShortcutsModel::exportToFile(const QString &path, const QModelIndexList &indexes)
{
    ConfigurationManager &configuration = ConfigurationManager::instance();
    if (!configuration.attachConfigurationFile(path, false))
        return false;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString listedPath = canonical.isEmpty() ? path : canonical;
    for (qsizetype i = indexes.size() - 1; i >= 0; --i) {
        Shortcut *shortcut = m_Shortcuts.value(indexes.at(i).row());
        if (!shortcut || indexes.at(i).model() != this)
            continue;
        // The shortcut now belongs to the file; once the file is detached
        // its next save goes to config.xml.
        shortcut->setLocation(listedPath + QLatin1Char('/') + shortcut->name());
        if (shortcut->inSettings())
            writeInto(shortcut, listedPath, &configuration);
        else
            shortcut->save();
    }
    configuration.save();
    configuration.detachConfigurationFile(listedPath);
    QMutexLocker lock(Monitor::instance().fileInfoMutex());
    QFileInfo &info = ConfigurationManager::sharedFileInfo();
    info.setFile(path);
    return info.exists() && info.isFile() && info.size() > 0;
}

void ShortcutsModel::addConfiguredShortcut(const QString &location, bool imported)
{
    ConfigurationManager &configuration = ConfigurationManager::instance();
    const bool writable = configuration.ensureWritable();
    bool found = false;
    const QString type =
        configuration.value(location, QStringLiteral("type"), QString(), &found).toString();
    if (!found)
        return;
    const QString name = configuration.shortcutNameAt(location);
    Shortcut *shortcut = makeShortcut(shortcutTypeFromText(type), name, false, location);

    // The main file cannot take the shortcuts of an imported file: they are
    // kept in the settings store instead of being lost. There they must not
    // take the name of a shortcut the store already holds, which is listed
    // only later and would be overwritten by the next save.
    const bool toSettings = imported && !writable;
    const QStringList settingsNames =
        toSettings ? SettingsManager::instance().shortcutNames() : QStringList();
    QString candidate = name;
    for (int i = 1;; ++i) {
        const Shortcut *listed = findByName(candidate);
        const bool inSettings = listed ? listed->inSettings() : settingsNames.contains(candidate);
        if (!listed && !inSettings)
            break;
        const QString suffix = QStringLiteral(" - (%1)").arg(i);
        if (inSettings)
            candidate = name + QStringLiteral(" (configuration)") + (i > 1 ? suffix : QString());
        else
            candidate = name + suffix;
        shortcut->setName(candidate);
    }
    if (toSettings)
        shortcut->setInSettings(true);
    append(shortcut);
}

void ShortcutsModel::addSettingsShortcut(const QString &name)
{
    SettingsManager &settings = SettingsManager::instance();
    bool found = false;
    const QString type = static_cast<ShortcutSerializer &>(settings)
                             .value(name, QStringLiteral("type"), QString(), &found)
                             .toString();
    if (!found)
        return;
    Shortcut *listed = findByName(name);
    if (listed && listed->inSettings())
        return;
    Shortcut *shortcut = makeShortcut(shortcutTypeFromText(type), name, true, QString());
    if (listed) {
        shortcut->setName(name + QStringLiteral(" (settings)"));
        listed->setName(name + QStringLiteral(" (configuration)"));
        if (!m_Resetting) {
            const QModelIndex at = index(int(m_Shortcuts.indexOf(listed)), 0);
            emit dataChanged(at, at);
        }
    }
    append(shortcut);
}
