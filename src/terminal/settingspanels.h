// The panel builders of the terminal settings dialog: the common panels, then
// the desktop platform's controls, both into one settings box.
#pragma once

#include <QtGlobal>

struct settings_box;

// protocol: the configured protocol; a negative one leaves the connection
// panels out. protocolInfo 1 or -1 reduces the SSH panels.
void build_settings_panels(settings_box *box, bool midSession, int protocol, int protocolInfo);
// dialogContext: the native window of the dialog.
void add_platform_panels(settings_box *box, quintptr dialogContext, bool hasHelp, bool midSession,
                         int protocol);
