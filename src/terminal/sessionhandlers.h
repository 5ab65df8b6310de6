// The handlers of the Session panel: the destination boxes whose meaning
// follows the protocol, the protocol choice, and the saved sessions with the
// dialog's own buttons.
#pragma once

#include "terminal/sessionlist.h"
#include "terminal/settingsbox.h"

// Shared by the destination controls; a plain block of the box.
struct destination_record
{
    panel_control *host;
    panel_control *port;
    panel_control *protocolradio;
    panel_control *protocollist;
    // Set while the protocol controls are being refreshed.
    bool updating;
};

// Shared by the saved-session controls; released by release_session_panel.
struct session_panel_record
{
    panel_control *editbox;
    panel_control *listbox;
    // Absent in mid-session.
    panel_control *loadbutton;
    panel_control *savebutton;
    // Absent in mid-session.
    panel_control *delbutton;
    panel_control *okbutton;
    panel_control *cancelbutton;
    session_list sesslist;
    bool midsession;
    // Owned; empty for "Default Settings".
    char *savedsession;
};

// A record with an empty chosen name and the working folder's sessions.
session_panel_record *new_session_panel(settings_box *box, bool midsession);
void release_session_panel(void *record);

void host_field_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                        int event);
void port_field_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                        int event);
// Context: the destination_record.
void protocol_choice_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                             int event);
// Context: the session_panel_record.
void session_list_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                          int event);
// Loads the session current in the list; false when none is current.
bool load_chosen_session(session_panel_record *record, ConfigWidget *dialog, settings_store *store,
                         bool *isnamed);
