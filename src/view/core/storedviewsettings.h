// View state the user may change (where a window's panels dock) is kept in
// the settings store beside the default that was in force when the user
// chose it, under a "KRT_" key; a changed default makes the user's value
// obsolete.
#pragma once

#include <QString>

// Records value as the default in force for name below prefix (which ends
// with "/"), unless the store is disabled, write protected or read only.
void storeViewSetting(const QString &prefix, const QString &name, const QString &value);
// True when the recorded default for name exists and equals expected
// (case-sensitive); false whenever the store is disabled.
bool storedViewSettingEquals(const QString &prefix, const QString &name, const QString &expected);
