// The terminal program's settings as the shortcut wizard edits them: the
// settings widget without buttons or owner, less what the shortcut sets
// itself, with every object named after its place and text so that it can
// be found by name.
#pragma once

#include "terminal/configwidget.h"

class QObject;
class QString;

// No meta-object of its own: its objects' names begin with "ConfigWidget".
class TrlttyConfigWidget : public ConfigWidget
{
public:
    TrlttyConfigWidget();

    // Builds the pages, then names every object below this widget.
    void setup(settings_store *configuration, QObject *owner, bool midSession,
               int protocolInfo) override;

    // A layout: its parent's name and the suffix; another object: its
    // parent's name (none without a parent), its class name and the suffix.
    static void setDerivedObjectName(QObject *object, const QString &suffix);
    // Names each child without a name from what it shows, then its children
    // in turn; a name given before is kept.
    void nameSettingsObjects(QObject *object);

private:
    QString nameSuffix(QObject *child, int &layouts) const;
};
