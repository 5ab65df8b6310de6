#include "view/core/storedviewsettings.h"

#include "config/settingsmanager.h"

namespace {

const QString markPrefix = QStringLiteral("KRT_");

} // namespace

void storeViewSetting(const QString &prefix, const QString &name, const QString &value)
{
    SettingsManager &store = SettingsManager::instance();
    if (store.settingsDisabled() || store.settingsWriteProtected() || !store.isWritable())
        return;
    store.setValue(prefix + markPrefix + name, value);
}

bool storedViewSettingEquals(const QString &prefix, const QString &name, const QString &expected)
{
    const SettingsManager &store = SettingsManager::instance();
    if (store.settingsDisabled())
        return false;
    bool found = false;
    const QString stored = store.value(prefix + markPrefix + name, QString(), &found).toString();
    return found && stored == expected;
}
