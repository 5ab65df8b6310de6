// A settings box shaped like the Session and Bell panels, built by hand: the
// destination in two columns, the protocol radio beside its list, the saved
// sessions beside their buttons, a narrow number box and the action buttons.
#pragma once

#include "terminal/sessionhandlers.h"
#include "terminal/settingsbox.h"
#include "terminal/settingsstore.h"
#include "terminal/valuehandlers.h"

struct SampleBox
{
    settings_box *box = new_settings_box();
    panel_control *host, *port, *radio, *protocols, *sessionName, *sessions, *load, *save, *del,
        *overuse, *bellStyle, *open, *cancel;

    SampleBox()
    {
        control_group *buttons = get_group(box, "", "", nullptr);
        add_columns(buttons, 5, 20, 20, 20, 20, 20);
        open = add_push_button(buttons, "Open", 'o', nullptr, nullptr, P(nullptr));
        open->button.isdefault = true;
        open->column = 3;
        cancel = add_push_button(buttons, "Cancel", 'c', nullptr, nullptr, P(nullptr));
        cancel->button.iscancel = true;
        cancel->column = 4;

        add_panel_title(box, "Session", "Basic options for your MOX session");
        auto *destination = static_cast<destination_record *>(
            allocate_owned(box, sizeof(destination_record), release_owned));
        control_group *hostport =
            get_group(box, "Session", "hostport", "Specify the destination you want to connect to");
        add_columns(hostport, 2, 75, 25);
        host = add_edit_box(hostport, "Host Name (or IP address)", 'n', 100, "config-hostname",
                            host_field_handler, P(destination), P(nullptr));
        host->column = 0;
        port = add_edit_box(hostport, "Port", 'p', 100, "config-hostname", port_field_handler,
                            P(destination), P(nullptr));
        port->column = 1;
        add_columns(hostport, 1);
        add_text(hostport, "Connection type:", "config-hostname");
        add_columns(hostport, 2, 62, 38);
        radio = add_radio_buttons(
            hostport, nullptr, 0, 3, "config-hostname", protocol_choice_handler, P(destination),
            {"SSH", 's', I(3), "Telnet", '\0', I(1), "Other:", 't', I(-1), nullptr});
        radio->column = 0;
        protocols = add_drop_list(hostport, nullptr, 0, 100, "config-hostname",
                                  protocol_choice_handler, P(destination));
        protocols->column = 1;
        add_columns(hostport, 1);
        *destination = {host, port, radio, protocols, false};

        session_panel_record *record = new_session_panel(box, false);
        control_group *saved =
            get_group(box, "Session", "savedsessions", "Load, save or delete a stored session");
        add_columns(saved, 2, 75, 25);
        sessionName = add_edit_box(saved, "Saved Sessions", 'e', 100, "config-saving",
                                   session_list_handler, P(record), P(nullptr));
        sessionName->column = 0;
        add_columns(saved, 1);
        add_columns(saved, 2, 75, 25);
        sessions =
            add_list_box(saved, nullptr, 0, "config-saving", session_list_handler, P(record));
        sessions->listbox.height = 7;
        sessions->column = 0;
        load =
            add_push_button(saved, "Load", 'l', "config-saving", session_list_handler, P(record));
        load->column = 1;
        save =
            add_push_button(saved, "Save", 'v', "config-saving", session_list_handler, P(record));
        save->column = 1;
        del =
            add_push_button(saved, "Delete", 'd', "config-saving", session_list_handler, P(record));
        del->column = 1;
        add_columns(saved, 1);
        record->editbox = sessionName;
        record->listbox = sessions;
        record->loadbutton = load;
        record->savebutton = save;
        record->delbutton = del;
        record->okbutton = open;
        record->cancelbutton = cancel;
        open->handler = cancel->handler = session_list_handler;
        open->context = cancel->context = P(record);

        add_panel_title(box, "Terminal", "Options controlling the terminal emulation");
        add_panel_title(box, "Terminal/Bell", "Options controlling the terminal bell");
        control_group *style = get_group(box, "Terminal/Bell", "style", "Set the style of bell");
        bellStyle = add_radio_buttons(
            style, "Action to happen when a bell occurs:", 'b', 1, "config-bellstyle",
            conf_radiobutton_handler, I(Beep),
            {"None (bell disabled)", I(0), "Make default system alert sound", I(1),
             "Visual bell (flash window)", I(2), "Beep using the PC speaker", I(3),
             "Play a custom sound file", I(4), nullptr});
        control_group *overload =
            get_group(box, "Terminal/Bell", "overload", "Control the bell overload behaviour");
        add_check_box(overload, "Bell is temporarily disabled when over-used", 'd',
                      "config-bellovl", conf_checkmark_handler, I(BellOverload));
        overuse = add_edit_box(overload, "Over-use means this many bells...", 'm', 20,
                               "config-bellovl", conf_textfield_handler, I(BellOverloadN),
                               P(const_cast<edit_field_format *>(&edit_format_integer)));
        add_edit_box(overload, "... in this many seconds", 't', 20, "config-bellovl",
                     conf_textfield_handler, I(BellOverloadT),
                     P(const_cast<edit_field_format *>(&edit_format_milliseconds)));
    }
};
