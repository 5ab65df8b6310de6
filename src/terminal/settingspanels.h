// The panel builders of the terminal settings dialog: the common panels, then
// the desktop platform's controls, both into one settings box.
#pragma once

#include <QtGlobal>

class ConfigWidget;
struct panel_control;
struct settings_box;
struct settings_store;

// The product's short name in the titles that name the application.
extern const char ApplicationShortName[];
// File dialog filters: pairs of description and pattern, each ended by a
// zero byte, the list ended by an empty text.
extern const char PrivateKeyFilter[];
extern const char BellSoundFilter[];

// protocol: the configured protocol; a negative one leaves the connection
// panels out. protocolInfo 1 or -1 reduces the SSH panels.
void build_settings_panels(settings_box *box, bool midSession, int protocol, int protocolInfo);
// dialogContext: the native window of the dialog. Adds to groups the common
// builder made, and makes those it left out.
void add_platform_panels(settings_box *box, quintptr dialogContext, bool hasHelp, bool midSession,
                         int protocol);

// "Allow selection of variable-pitch fonts": the dialog's own flag, ticked
// while it is 0.
void pitch_flag_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                        int event);
