#include "exe-monitor/shortcutsmodel.h"

#include "config/configurationmanager.h"
#include "config/directshortcut.h"
#include "config/httpshortcut.h"
#include "config/localshortcut.h"
#include "config/settingsmanager.h"

#include <QFileInfo>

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

} // namespace

ShortcutsModel::~ShortcutsModel()
{
    qDeleteAll(m_Shortcuts);
}

int ShortcutsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Shortcuts.size());
}

QVariant ShortcutsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_Shortcuts.size() || role != Qt::DisplayRole)
        return {};
    return m_Shortcuts.at(index.row())->name();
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
    if (m_Shortcuts.isEmpty())
        return;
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
        shortcut = makeShortcut(shortcutTypeFromText(type), configuration.shortcutNameAt(location),
                                false, location);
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
    beginResetModel();
    m_Resetting = true;
    qDeleteAll(m_Shortcuts);
    m_Shortcuts.clear();
    loadFromConfiguration();
    loadFromSettings();
    m_Resetting = false;
    endResetModel();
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
    }
    append(shortcut);
}
