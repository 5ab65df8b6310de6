// The handlers of the controls that edit one setting each, named by the
// control's context, and of the small fixed choosers.
#pragma once

#include "terminal/settingsbox.h"

// A check box context with this bit shows the opposite of the setting.
constexpr intptr_t CHECKBOX_INVERT = 0x40000000;

void conf_radiobutton_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                              int event);
void conf_radiobutton_flag_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                                   int event);
void conf_checkmark_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                            int event);
void conf_textfield_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                            int event);
void conf_filefield_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                            int event);
void conf_fontfield_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                            int event);
void log_type_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store, int event);
void keypad_mode_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                         int event);
void cipher_order_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                          int event);
void kex_order_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store, int event);
void hostkey_order_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                           int event);
void printer_field_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                           int event);
void charset_field_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                           int event);
void server_bug_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                        int event);
void server_bug_manual_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                               int event);
void paste_action_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                          int event);
// Context bit 0: offer the local command.
void proxy_kind_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                        int event);
// Context: the mask of the choices offered, bit n for id n.
void parity_choice_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                           int event);
void flow_choice_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                         int event);

// True, after telling the user, when a text entered holds a line break,
// which the saved record cannot keep: each value is one line of it.
bool refuse_line_break(ConfigWidget *dialog, const char *text);

// The leading decimal number of a text (blanks and a sign before it), or 0.
int leading_integer(const char *text);
// The leading decimal fraction of a text times the scale, truncated toward
// zero and kept within int; 0 without digits.
int scaled_integer(const char *text, double scale);
