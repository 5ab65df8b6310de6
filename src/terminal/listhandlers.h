// The handlers of the groups that edit a whole map through a list and a few
// companion controls. Every control of a group carries the group's record.
#pragma once

#include "terminal/settingsbox.h"

struct charclass_record
{
    panel_control *listbox;
    panel_control *editbox;
    panel_control *button;
};

struct colour_record
{
    panel_control *listbox;
    panel_control *redit;
    panel_control *gedit;
    panel_control *bedit;
    panel_control *button;
};

struct environment_record
{
    panel_control *varbox;
    panel_control *valbox;
    panel_control *addbutton;
    panel_control *rembutton;
    panel_control *listbox;
};

struct hostkey_record
{
    panel_control *addbutton;
    panel_control *rembutton;
    panel_control *listbox;
    panel_control *keybox;
};

struct ttymodes_record
{
    panel_control *valradio;
    panel_control *valbox;
    panel_control *setbutton;
    panel_control *listbox;
};

struct portfwd_record
{
    panel_control *addbutton;
    panel_control *rembutton;
    panel_control *listbox;
    panel_control *sourcebox;
    panel_control *destbox;
    panel_control *direction;
    panel_control *addressfamily;
};

constexpr int COLOUR_COUNT = 22;
extern const char *const colour_names[COLOUR_COUNT];

void char_class_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                        int event);
void colour_editor_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                           int event);
void terminal_modes_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                            int event);
void environment_list_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                              int event);
void host_key_list_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                           int event);
void forwarding_list_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                             int event);
