#include "terminal/sessionhandlers.h"

#include "platform/ownerfiles.h"
#include "terminal/configwidget.h"
#include "terminal/protocoltable.h"
#include "terminal/sessionsettings.h"
#include "terminal/settingsmemory.h"
#include "terminal/settingsstore.h"
#include "terminal/uxstore.h"
#include "terminal/valuehandlers.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int SerialProtocol = 5;
const char DefaultSessionName[] = "Default Settings";

// Protocol-table entries shown in the drop list: the third to the seventh.
constexpr int FirstListedProtocol = 2;
constexpr int LastListedProtocol = 6;

void refreshSessionList(session_panel_record *record, ConfigWidget *dialog, settings_store *store)
{
    get_session_list(&record->sesslist, false);
    get_session_list(&record->sesslist, true);
    session_list_handler(record->listbox, dialog, store, EVENT_REFRESH);
}

void setSavedSession(session_panel_record *record, const char *name)
{
    std::free(record->savedsession);
    record->savedsession = duplicate_text(name);
}

// The file a session is saved in, in the working folder.
QString sessionFile(const char *session)
{
    char *file = session_file_name(*session ? session : DefaultSessionName);
    const QString path = QFile::decodeName(file);
    std::free(file);
    return path;
}

void saveSession(session_panel_record *record, ConfigWidget *dialog, settings_store *store)
{
    if (!*record->savedsession) {
        const int index = dialog->listIndex(record->listbox);
        if (index < 0 || index >= record->sesslist.count)
            return;
        const char *chosen = record->sesslist.names[index];
        setSavedSession(record, std::strcmp(chosen, DefaultSessionName) == 0 ? "" : chosen);
    }
    // The defaults have a file of their own, which loading them reads. The
    // file replaces the old one whole; with a proxy password in it, it is
    // for its owner alone before the password is written.
    QSaveFile file(sessionFile(record->savedsession));
    file.setDirectWriteFallback(true);
    const char *password = store_get_str(store, ProxyPassword);
    const bool opened = password && *password ? openOwnerOnly(file)
                                              : file.open(QIODevice::WriteOnly | QIODevice::Text);
    bool saved = false;
    QString reason = file.errorString();
    if (opened) {
        // A full disk keeps the file as it was saved last.
        settings_writer *writer = open_writer_on_device(&file);
        save_session_settings(writer, store);
        saved = close_writer(writer, &reason);
    }
    if (!saved) {
        const char *shown = *record->savedsession ? record->savedsession : DefaultSessionName;
        char *message =
            format_new_string("Unable to create %s: %s", shown, reason.toLocal8Bit().constData());
        dialog->showError(message);
        std::free(message);
    }
    refreshSessionList(record, dialog, store);
    session_list_handler(record->editbox, dialog, store, EVENT_REFRESH);
}

void deleteSession(session_panel_record *record, ConfigWidget *dialog, settings_store *store)
{
    const int index = dialog->listIndex(record->listbox);
    // "Default Settings" stays.
    if (index < 1 || index >= record->sesslist.count)
        return;
    QFile::remove(sessionFile(record->sesslist.names[index]));
    refreshSessionList(record, dialog, store);
}

// The first name not below the chosen one in byte order, else the last.
void selectNearestSession(session_panel_record *record, ConfigWidget *dialog)
{
    const int count = record->sesslist.count;
    if (count <= 0)
        return;
    int low = -1;
    int high = count;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        if (std::strcmp(record->savedsession, record->sesslist.names[middle]) > 0)
            low = middle;
        else
            high = middle;
    }
    dialog->setListIndex(record->listbox, high < count ? high : count - 1);
}

} // namespace

session_panel_record *new_session_panel(settings_box *box, bool midsession)
{
    auto *record = static_cast<session_panel_record *>(
        allocate_owned(box, sizeof(session_panel_record), release_session_panel));
    record->midsession = midsession;
    record->savedsession = duplicate_text("");
    get_session_list(&record->sesslist, true);
    return record;
}

void release_session_panel(void *block)
{
    auto *record = static_cast<session_panel_record *>(block);
    if (!record)
        return;
    get_session_list(&record->sesslist, false);
    std::free(record->savedsession);
    std::free(record);
}

void host_field_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store, int event)
{
    const bool serial = store_get_int(store, Protocol) == SerialProtocol;
    if (event == EVENT_REFRESH) {
        dialog->setControlLabel(ctrl, serial ? "Serial line" : "Host Name (or IP address)");
        const char *text = store_get_str(store, serial ? SerialLine : HostName);
        dialog->setEditText(ctrl, text ? text : "");
    } else if (event == EVENT_VALCHANGE) {
        char *text = dialog->editText(ctrl);
        if (refuse_line_break(dialog, text)) {
            const char *stored = store_get_str(store, serial ? SerialLine : HostName);
            dialog->setEditText(ctrl, stored ? stored : "");
        } else {
            store_set_str(store, serial ? SerialLine : HostName, text);
        }
        std::free(text);
    }
}

void port_field_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store, int event)
{
    const bool serial = store_get_int(store, Protocol) == SerialProtocol;
    if (event == EVENT_REFRESH) {
        char buffer[80];
        if (serial) {
            dialog->setControlLabel(ctrl, "Speed");
            std::snprintf(buffer, sizeof buffer, "%d", store_get_int(store, SerialSpeed));
        } else {
            dialog->setControlLabel(ctrl, "Port");
            const int port = store_get_int(store, PortNumber);
            if (port != 0)
                std::snprintf(buffer, sizeof buffer, "%d", port);
            else
                buffer[0] = '\0';
        }
        dialog->setEditText(ctrl, buffer);
    } else if (event == EVENT_VALCHANGE) {
        char *text = dialog->editText(ctrl);
        store_set_int(store, serial ? SerialSpeed : PortNumber, leading_integer(text));
        std::free(text);
    }
}

void protocol_choice_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                             int event)
{
    auto *record = static_cast<destination_record *>(ctrl->context.p);
    const int protocol = store_get_int(store, Protocol);

    if (event == EVENT_REFRESH) {
        record->updating = true;
        if (ctrl->kind == CTRL_RADIO) {
            int button = -1;
            for (int i = 0; i < ctrl->radio.nbuttons && button < 0; ++i) {
                if (ctrl->radio.buttondata[i].i == protocol)
                    button = i;
            }
            // Any other protocol is the drop list's: "Other:".
            dialog->setRadioIndex(ctrl, button >= 0 ? button : ctrl->radio.nbuttons - 1);
        } else {
            dialog->clearList(ctrl);
            int selected = -1;
            for (int i = FirstListedProtocol; i <= LastListedProtocol && i < PROTOCOL_COUNT; ++i) {
                dialog->addListItemWithId(ctrl, protocol_table[i].display_name,
                                          protocol_table[i].number);
                if (selected < 0 && protocol_table[i].number == protocol)
                    selected = i - FirstListedProtocol;
            }
            dialog->setListIndex(ctrl, selected >= 0 ? selected : 0);
        }
        record->updating = false;
        return;
    }
    if (record->updating)
        return;

    int chosen;
    if (event == EVENT_VALCHANGE && ctrl->kind == CTRL_RADIO) {
        const int button = dialog->radioIndex(ctrl);
        if (button < 0 || button >= ctrl->radio.nbuttons)
            return;
        chosen = static_cast<int>(ctrl->radio.buttondata[button].i);
        if (chosen == -1) {
            const int index = record->protocollist ? dialog->listIndex(record->protocollist) : -1;
            if (index < 0)
                return;
            chosen = dialog->listItemId(record->protocollist, index);
        }
    } else if (event == EVENT_SELCHANGE && ctrl->kind == CTRL_LISTBOX) {
        const int index = dialog->listIndex(ctrl);
        if (index < 0)
            return;
        chosen = dialog->listItemId(ctrl, index);
        if (record->protocolradio)
            dialog->setRadioIndex(record->protocolradio, record->protocolradio->radio.nbuttons - 1);
    } else {
        return;
    }

    if (chosen == protocol)
        return;
    store_set_int(store, Protocol, chosen);
    // A default port follows the protocol; one the user typed stays. A
    // protocol without an entry (raw, serial) leaves the port alone.
    const protocol_entry *before = find_protocol(protocol);
    const protocol_entry *after = find_protocol(chosen);
    if (before && after && store_get_int(store, PortNumber) == before->default_port)
        store_set_int(store, PortNumber, after->default_port);

    if (record->host && record->port) {
        host_field_handler(record->host, dialog, store, EVENT_REFRESH);
        port_field_handler(record->port, dialog, store, EVENT_REFRESH);
    } else {
        dialog->refreshControls();
    }
}

bool load_chosen_session(session_panel_record *record, ConfigWidget *dialog, settings_store *store,
                         bool *isnamed)
{
    const int index = dialog->listIndex(record->listbox);
    if (index < 0 || index >= record->sesslist.count)
        return false;
    // The list is re-read below: keep the name.
    char *name = duplicate_text(record->sesslist.names[index]);
    const bool isDefault = std::strcmp(name, DefaultSessionName) == 0;
    load_session_settings_from_file(QFile::encodeName(sessionFile(name)).constData(), store);
    setSavedSession(record, isDefault ? "" : name);
    *isnamed = !isDefault;
    std::free(name);
    dialog->refreshControls();
    dialog->setListIndex(record->listbox, index);
    return true;
}

void session_list_handler(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                          int event)
{
    auto *record = static_cast<session_panel_record *>(ctrl->context.p);

    if (event == EVENT_REFRESH) {
        if (ctrl == record->editbox) {
            dialog->setEditText(ctrl, record->savedsession);
        } else if (ctrl == record->listbox) {
            dialog->clearList(ctrl);
            for (int i = 0; i < record->sesslist.count; ++i)
                dialog->addListItem(ctrl, record->sesslist.names[i]);
        }
    } else if (event == EVENT_VALCHANGE) {
        if (ctrl == record->editbox) {
            char *text = dialog->editText(ctrl);
            std::free(record->savedsession);
            record->savedsession = text;
            selectNearestSession(record, dialog);
        }
    } else if (event == EVENT_ACTION) {
        if (!record->midsession &&
            (ctrl == record->listbox || (ctrl == record->loadbutton && ctrl))) {
            bool isnamed = false;
            if (load_chosen_session(record, dialog, store, &isnamed) && isnamed &&
                ctrl == record->listbox && store_is_launchable(store))
                dialog->accept();
        } else if (ctrl == record->savebutton) {
            saveSession(record, dialog, store);
        } else if (!record->midsession && ctrl == record->delbutton) {
            deleteSession(record, dialog, store);
        } else if (ctrl == record->okbutton) {
            if (record->midsession || store_is_launchable(store))
                dialog->accept();
        } else if (ctrl == record->cancelbutton) {
            dialog->reject();
        }
    }
}
