// The handlers of the terminal settings, each family driven through real
// widgets into a loaded store and refreshed back: value editors, choosers,
// the destination and saved sessions in a temporary working folder, and the
// list editors.
#include "common/dialogrunner.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitorhost.h"
#include "terminal/configlistwidget.h"
#include "terminal/configwidget.h"
#include "terminal/listhandlers.h"
#include "terminal/sessionhandlers.h"
#include "terminal/sessionsettings.h"
#include "terminal/settingsbox.h"
#include "terminal/settingsmemory.h"
#include "terminal/settingsstore.h"
#include "terminal/valuehandlers.h"

#include "../common/isolatedhome.h"
#include "../common/smalldisk.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>

#include <sys/stat.h>

namespace {

// The whole message, compared word for word in lineBreaksRefused; a change of the wording has to
// be made here too.
const QString lineBreakRefused = QStringLiteral(
    "The terminal settings are saved one per line: a value cannot contain a line break.");

// Drops the const so that one of the shared formats can be put into a control's context, which
// holds a plain pointer. The formats themselves are constants and must not be written through it.
edit_field_format *format(const edit_field_format &f)
{
    return const_cast<edit_field_format *>(&f);
}

// One rendered box over a loaded store.
struct Dialog
{
    // The order of the members matters, as they are initialised in this order: group is made in
    // box, and widget gets owner as its parent.
    settings_store *store;
    settings_box *box = new_settings_box();
    control_group *group = get_group(box, "Panel", "main", "Group");
    QDialog owner;
    ConfigWidget *widget = new ConfigWidget(false, &owner);

    Dialog()
        : store(store_new())
    {
        // Loaded in the constructor, so the values a test sets afterwards replace the loaded ones
        // and stay until render() shows them.
        load_session_settings(nullptr, store);
    }
    ~Dialog()
    {
        // Deleted by hand before the store is freed. As a child of owner it would otherwise live
        // until the members are destroyed, which is after this body, and would outlast its store.
        // Deleting a child also takes it off its parent's list, so owner does not delete it again.
        delete widget;
        store_free(store);
    }
    // Call it once the controls are added and the store is filled: the widgets are made, and take
    // their first values, here.
    void render() { widget->renderBox(box, store, &owner); }

    template<typename T>
    T *w(panel_control *ctrl, int index = -1) const
    {
        // Without an index the last widget of the control is taken, for a control of one widget
        // simply that one; radio buttons are picked by their index. An index out of range or
        // another widget type gives null.
        const QList<QWidget *> widgets = widget->widgetsFor(ctrl);
        return qobject_cast<T *>(index < 0 ? widgets.value(widgets.size() - 1)
                                           : widgets.value(index));
    }
    void type(panel_control *ctrl, const QString &text)
    {
        auto *edit = w<QLineEdit>(ctrl);
        // Clearing is a change of its own, and so is each key: typing "2.5" runs the handler for
        // the empty text, "2", "2." and "2.5". A test that needs a single change uses paste().
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Over the whole text, in one change, as the user's paste does.
    void paste(panel_control *ctrl, const QString &text)
    {
        auto *edit = w<QLineEdit>(ctrl);
        QGuiApplication::clipboard()->setText(text);
        edit->selectAll();
        QTest::keySequence(edit, QKeySequence::Paste);
    }
    QString shown(panel_control *ctrl) const
    {
        // A control with a list is a combo box and has its text there; the cast gives null for a
        // plain box, which is then read as a line edit.
        if (auto *combo = w<QComboBox>(ctrl))
            return combo->currentText();
        return w<QLineEdit>(ctrl)->text();
    }
    QStringList items(panel_control *ctrl) const
    {
        // Stays empty for a control that is neither a list nor a combo box.
        QStringList texts;
        if (auto *list = w<QListWidget>(ctrl)) {
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
        } else if (auto *combo = w<QComboBox>(ctrl)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        return texts;
    }
    void choose(panel_control *ctrl, int index)
    {
        auto *combo = w<QComboBox>(ctrl);
        // setCurrentIndex alone does not emit activated, which Qt reserves for a choice by the
        // user, so the signal is sent by hand to reach the handler.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    QByteArray text(int key) const
    {
        const char *value = store_get_str(store, key);
        return value ? QByteArray(value) : QByteArray();
    }
    // What a save of the store keeps.
    QByteArray record() const
    {
        // The complete text of a save, so that comparing two records also notices a changed order
        // or a line added or lost.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        settings_writer *writer = open_writer_on_device(&buffer);
        save_session_settings(writer, store);
        close_writer(writer);
        return buffer.data();
    }
};

// The session panel's controls with their shared record, as a builder makes them.
struct SessionPanel
{
    session_panel_record *record;
    destination_record *destination;
    panel_control *host, *port, *radio, *list;

    SessionPanel(Dialog &d, bool midsession)
    {
        // The controls below are given this pointer while the record is still unfilled. That works
        // because handlers first run at render(), and the record is completed as soon as its four
        // controls exist. It is allocated with the box, not inside SessionPanel, which frees
        // nothing.
        destination = static_cast<destination_record *>(
            allocate_owned(d.box, sizeof(destination_record), release_owned));
        control_group *hostport = get_group(d.box, "Session", "hostport", "Destination");
        add_columns(hostport, 2, 75, 25);
        host = add_edit_box(hostport, "Host Name (or IP address)", 'n', 100, nullptr,
                            host_field_handler, P(destination), P(nullptr));
        host->column = 0;
        port = add_edit_box(hostport, "Port", 'p', 100, nullptr, port_field_handler, P(destination),
                            P(nullptr));
        port->column = 1;
        // Back to one column before the next split, so that the 62 to 38 row starts below the 75
        // to 25 row.
        add_columns(hostport, 1);
        add_columns(hostport, 2, 62, 38);
        // The data of a button is the protocol's number: 3 for SSH, 1 for Telnet. -1 stands for no
        // protocol; with "Other:" checked the number comes from the drop list beside it.
        radio = add_radio_buttons(
            hostport, nullptr, 0, 3, nullptr, protocol_choice_handler, P(destination),
            {"SSH", 's', I(3), "Telnet", '\0', I(1), "Other:", 't', I(-1), nullptr});
        radio->column = 0;
        list = add_drop_list(hostport, nullptr, 0, 100, nullptr, protocol_choice_handler,
                             P(destination));
        list->column = 1;
        list->align_next_to = radio;
        add_columns(hostport, 1);
        *destination = {host, port, radio, list, false};

        // The session controls share this record, and through it the handler of one reaches the
        // others, as Load does when it fills the name box.
        record = new_session_panel(d.box, midsession);
        control_group *saved = get_group(d.box, "Session", "savedsessions", "Sessions");
        auto context = P(record);
        record->editbox = add_edit_box(saved, "Saved Sessions", 'e', 100, nullptr,
                                       session_list_handler, context, P(nullptr));
        record->listbox = add_list_box(saved, nullptr, 0, nullptr, session_list_handler, context);
        // A height above 0 makes it a list of rows; a list control with height 0 would be drawn as
        // a combo box.
        record->listbox->listbox.height = 7;
        // In a running session there is nothing to load into or delete from, so the two buttons
        // are not made and their pointers stay null, which midSession checks.
        if (!midsession)
            record->loadbutton =
                add_push_button(saved, "Load", 'l', nullptr, session_list_handler, context);
        record->savebutton =
            add_push_button(saved, "Save", 'v', nullptr, session_list_handler, context);
        if (!midsession)
            record->delbutton =
                add_push_button(saved, "Delete", 'd', nullptr, session_list_handler, context);
        control_group *buttons = get_group(d.box, "", "", nullptr);
        record->okbutton = add_push_button(buttons, midsession ? "Apply" : "Open", 'o', nullptr,
                                           session_list_handler, context);
        // Marks the button that Return triggers; the flag on Cancel below does the same for
        // Escape.
        record->okbutton->button.isdefault = true;
        record->cancelbutton =
            add_push_button(buttons, "Cancel", 'c', nullptr, session_list_handler, context);
        record->cancelbutton->button.iscancel = true;
    }
};

// Saved sessions are files in the current folder, so a test that saves or lists them works in a
// folder of its own. It is declared first in those tests and therefore leaves last, after the
// dialog.
class WorkingFolder
{
public:
    WorkingFolder()
        : m_Previous(QDir::currentPath())
    {
        // The previous path has been taken by the initialiser above; after this call it could no
        // longer be asked for.
        QDir::setCurrent(m_Folder.path());
    }
    // The body runs before the members are destroyed, so the process has left the folder by the
    // time QTemporaryDir removes it.
    ~WorkingFolder() { QDir::setCurrent(m_Previous); }
    QStringList files() const
    {
        // Hidden files are listed too, so a file left over under a dot name would be noticed.
        // Sorting by name lets the tests compare whole lists.
        return QDir(m_Folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString path() const { return m_Folder.path(); }

private:
    QTemporaryDir m_Folder;
    QString m_Previous;
};

// The list editors of the connection pages, as their panels make them.
environment_record *environmentEditor(Dialog &d)
{
    // The five controls share one handler and one record; the record is how the handler of a
    // button finds the boxes and the list. Its fields are filled one by one and have to be
    // complete before render() runs the handler.
    auto *env = static_cast<environment_record *>(
        allocate_owned(d.box, sizeof(environment_record), release_owned));
    env->varbox = add_edit_box(d.group, "Variable", 'v', 60, nullptr, environment_list_handler,
                               P(env), P(nullptr));
    env->valbox = add_edit_box(d.group, "Value", 'l', 60, nullptr, environment_list_handler, P(env),
                               P(nullptr));
    env->addbutton =
        add_push_button(d.group, "Add", 'd', nullptr, environment_list_handler, P(env));
    env->rembutton =
        add_push_button(d.group, "Remove", 'r', nullptr, environment_list_handler, P(env));
    env->listbox = add_list_box(d.group, "List", 't', nullptr, environment_list_handler, P(env));
    return env;
}

hostkey_record *hostKeyEditor(Dialog &d)
{
    // Built like environmentEditor, with one box in place of two, as a host key is stored as a
    // name without a value.
    auto *keys =
        static_cast<hostkey_record *>(allocate_owned(d.box, sizeof(hostkey_record), release_owned));
    keys->listbox =
        add_list_box(d.group, "Host keys", 'h', nullptr, host_key_list_handler, P(keys));
    keys->keybox =
        add_edit_box(d.group, "Key", 'k', 100, nullptr, host_key_list_handler, P(keys), P(nullptr));
    keys->addbutton =
        add_push_button(d.group, "Add key", 'y', nullptr, host_key_list_handler, P(keys));
    keys->rembutton =
        add_push_button(d.group, "Remove", 'm', nullptr, host_key_list_handler, P(keys));
    return keys;
}

ttymodes_record *terminalModesEditor(Dialog &d)
{
    auto *modes = static_cast<ttymodes_record *>(
        allocate_owned(d.box, sizeof(ttymodes_record), release_owned));
    modes->listbox =
        add_list_box(d.group, "Terminal modes", 'm', nullptr, terminal_modes_handler, P(modes));
    // The three buttons carry the same data, 0, so the handler can tell them apart by their
    // position alone. Their order is therefore part of the contract: 0 automatic, 1 nothing, 2 the
    // value in the box.
    modes->valradio =
        add_radio_buttons(d.group, "Value:", 0, 3, nullptr, terminal_modes_handler, P(modes),
                          {"Auto", 'a', I(0), "Nothing", 'n', I(0), "This:", 't', I(0), nullptr});
    modes->valbox = add_edit_box(d.group, nullptr, 0, 100, nullptr, terminal_modes_handler,
                                 P(modes), P(nullptr));
    modes->setbutton =
        add_push_button(d.group, "Set", 's', nullptr, terminal_modes_handler, P(modes));
    return modes;
}

portfwd_record *forwardingEditor(Dialog &d)
{
    auto *record =
        static_cast<portfwd_record *>(allocate_owned(d.box, sizeof(portfwd_record), release_owned));
    auto context = P(record);
    record->listbox =
        add_list_box(d.group, "Forwarded ports:", 't', nullptr, forwarding_list_handler, context);
    record->rembutton =
        add_push_button(d.group, "Remove", 'r', nullptr, forwarding_list_handler, context);
    record->sourcebox = add_edit_box(d.group, "Source port", 's', 40, nullptr,
                                     forwarding_list_handler, context, P(nullptr));
    record->destbox = add_edit_box(d.group, "Destination", 'i', 67, nullptr,
                                   forwarding_list_handler, context, P(nullptr));
    // As with the terminal modes the position counts, not the data: 0 local, 1 remote, 2 dynamic.
    // For the address family below it is 0 automatic, 1 IPv4, 2 IPv6.
    record->direction =
        add_radio_buttons(d.group, nullptr, 0, 3, nullptr, forwarding_list_handler, context,
                          {"Local", 'l', I(0), "Remote", 'm', I(0), "Dynamic", 'y', I(0), nullptr});
    record->addressfamily =
        add_radio_buttons(d.group, nullptr, 0, 3, nullptr, forwarding_list_handler, context,
                          {"Auto", 'u', I(0), "IPv4", '4', I(0), "IPv6", '6', I(0), nullptr});
    record->addbutton =
        add_push_button(d.group, "Add", 'd', nullptr, forwarding_list_handler, context);
    return record;
}

} // namespace

class TestSettingsHandlers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set once for the whole run. A message box is answered with Ok at once, so no test waits
        // for a user, and its text is kept for the test to compare.
        MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
            m_Messages << r.text;
            return QMessageBox::Ok;
        });
    }
    // Qt Test calls this before each test and before each data row, so m_Messages holds the
    // messages of the current one only.
    void init() { m_Messages.clear(); }
    // The answerers set in colours() refer to local variables of that test, so they must not
    // outlive it. cleanup() also runs when the test fails half way.
    void cleanup() { DialogRunner::setColorAnswerer({}); }

    void checkBoxes()
    {
        Dialog d;
        panel_control *plain = add_check_box(d.group, "Flush log file frequently", 'u', nullptr,
                                             conf_checkmark_handler, I(LogFlush));
        // The flag is combined with the key in one number; the handler separates them again.
        panel_control *inverted =
            add_check_box(d.group, "Separate window and icon titles", 'i', nullptr,
                          conf_checkmark_handler, I(WinNameAlways | CHECKBOX_INVERT));
        store_set_bool(d.store, LogFlush, true);
        store_set_bool(d.store, WinNameAlways, false);
        d.render();
        QVERIFY(d.w<QCheckBox>(plain)->isChecked());
        // Inverted: ticked while the setting is off.
        QVERIFY(d.w<QCheckBox>(inverted)->isChecked());
        d.w<QCheckBox>(plain)->click();
        QCOMPARE(store_get_bool(d.store, LogFlush), false);
        // The setting is off and the box ticked. The click clears the box, which turns the setting
        // on.
        d.w<QCheckBox>(inverted)->click();
        QCOMPARE(store_get_bool(d.store, WinNameAlways), true);
        store_set_bool(d.store, WinNameAlways, false);
        // A change made directly in the store does not reach the widget by itself; the refresh
        // runs the handler again, which ticks the box because the setting is off.
        d.widget->refreshControls(inverted);
        QVERIFY(d.w<QCheckBox>(inverted)->isChecked());
    }

    void radios()
    {
        Dialog d;
        panel_control *echo = add_radio_buttons(
            d.group, "Local echo:", 'l', 3, nullptr, conf_radiobutton_handler, I(LocalEcho),
            {"Auto", I(2), "Force on", I(0), "Force off", I(1), nullptr});
        panel_control *backspace = add_radio_buttons(
            d.group, "The Backspace key", 'b', 2, nullptr, conf_radiobutton_flag_handler,
            I(BackspaceIsDelete), {"Control-H", I(0), "Control-? (127)", I(1), nullptr});
        // 0 is the data of the second button, "Force on", so button 1 has to be checked. The data
        // and the position differ for all three buttons of this control.
        store_set_int(d.store, LocalEcho, 0);
        store_set_bool(d.store, BackspaceIsDelete, true);
        d.render();
        QVERIFY(d.w<QRadioButton>(echo, 1)->isChecked());
        QVERIFY(d.w<QRadioButton>(backspace, 1)->isChecked());
        // The data of the buttons in their order; clicking button 0 stores 2, button 1 stores 0
        // and button 2 stores 1.
        const int values[] = {2, 0, 1};
        for (int i = 0; i < 3; ++i) {
            d.w<QRadioButton>(echo, i)->click();
            QCOMPARE(store_get_int(d.store, LocalEcho), values[i]);
        }
        d.w<QRadioButton>(backspace, 0)->click();
        QCOMPARE(store_get_bool(d.store, BackspaceIsDelete), false);

        // A stored value no button has: none checked, the store as it was.
        store_set_int(d.store, LocalEcho, 7);
        // The group had a checked button before, so the refresh has to clear it and not merely
        // leave it alone.
        d.widget->refreshControls();
        for (int i = 0; i < 3; ++i)
            QVERIFY(!d.w<QRadioButton>(echo, i)->isChecked());
        QCOMPARE(store_get_int(d.store, LocalEcho), 7);
    }

    void logTypeRepairs()
    {
        Dialog d;
        panel_control *log = add_radio_buttons(d.group, "Session logging:", 0, 2, nullptr,
                                               log_type_handler, I(LogType),
                                               {"None", 't', I(0), "Printable output", 'p', I(1),
                                                "All session output", 'l', I(2), nullptr});
        // 3 has no button here. Unlike the general radio handler, which leaves such a value in the
        // store, this one writes 0 on the first refresh and checks "None".
        store_set_int(d.store, LogType, 3);
        d.render();
        QCOMPARE(store_get_int(d.store, LogType), 0);
        QVERIFY(d.w<QRadioButton>(log, 0)->isChecked());
        d.w<QRadioButton>(log, 2)->click();
        QCOMPARE(store_get_int(d.store, LogType), 2);
    }

    void keypad()
    {
        Dialog d;
        panel_control *keypad = add_radio_buttons(
            d.group, "Initial state of numeric keypad:", 'n', 3, nullptr, keypad_mode_handler, I(0),
            {"Normal", I(0), "Application", I(1), "NetHack", I(2), nullptr});
        // Both flags on is a state no button writes. It is shown as "NetHack", which therefore
        // takes precedence over "Application".
        store_set_bool(d.store, ApplicationKeypad, true);
        store_set_bool(d.store, NetHackKeypad, true);
        d.render();
        QVERIFY(d.w<QRadioButton>(keypad, 2)->isChecked());
        // A choice writes both flags, so the one left from before is cleared as well.
        d.w<QRadioButton>(keypad, 1)->click();
        QCOMPARE(store_get_bool(d.store, ApplicationKeypad), true);
        QCOMPARE(store_get_bool(d.store, NetHackKeypad), false);
        d.w<QRadioButton>(keypad, 2)->click();
        QCOMPARE(store_get_bool(d.store, ApplicationKeypad), false);
        QCOMPARE(store_get_bool(d.store, NetHackKeypad), true);
        d.w<QRadioButton>(keypad, 0)->click();
        QCOMPARE(store_get_bool(d.store, ApplicationKeypad), false);
        QCOMPARE(store_get_bool(d.store, NetHackKeypad), false);
    }

    void textFields_data()
    {
        // 1 is the integer format, 2 the milliseconds and 3 the half-bits; textFields() turns the
        // number into format and key.
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        // Leading blanks are skipped, the sign is read, and reading stops at the first character
        // that is no digit.
        QTest::newRow("integer") << 1 << "  -12xyz" << -12;
        QTest::newRow("integer without digits") << 1 << "abc" << 0;
        // The text is read in seconds and stored in milliseconds: 2.5 * 1000 = 2500.
        QTest::newRow("seconds 2.5") << 2 << "2.5" << 2500;
        QTest::newRow("seconds 0.5") << 2 << "0.5" << 500;
        QTest::newRow("seconds, no digits") << 2 << "fast" << 0;
        // Digits before the point are not needed, and the unit behind the number is ignored: 0.25
        // * 1000 = 250.
        QTest::newRow("seconds, a fraction only") << 2 << ".25s" << 250;
        QTest::newRow("seconds, an exponent") << 2 << "1e1" << 10000;
        // The product is far beyond an int, and converting such a double to int is undefined in
        // C++. The result has to stop at the largest int, and in the next row at the smallest.
        QTest::newRow("seconds, too many") << 2 << "1e300" << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, so the smallest int has
        // no literal of its own.
        QTest::newRow("seconds, too few") << 2 << "-1e300" << int(-2147483647 - 1);
        // Reading stops at the x and leaves 0. The C function strtod would take the text as
        // hexadecimal and give 16.
        QTest::newRow("seconds, hexadecimal is 0") << 2 << "0x10" << 0;
        // -1.0009 * 1000 is -1000.9, and the fraction is cut off towards zero, which gives -1000
        // and not -1001.
        QTest::newRow("seconds, negative") << 2 << "-1.0009" << -1000;
        // Stop bits are stored in halves, so the scale is 2: 1.5 * 2 = 3.
        QTest::newRow("half-bits 1.5") << 3 << "1.5" << 3;
    }

    void textFields()
    {
        QFETCH(int, form);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        Dialog d;
        const edit_field_format &f = form == 1   ? edit_format_integer
                                     : form == 2 ? edit_format_milliseconds
                                                 : edit_format_halves;
        // Any integer setting would do for the first two formats. The half-bits use the setting
        // they are meant for.
        const int key = form == 3 ? SerialStopHalfbits : BellOverloadT;
        panel_control *edit = add_edit_box(d.group, "Value", 'v', 20, nullptr,
                                           conf_textfield_handler, I(key), P(format(f)));
        d.render();
        // The handler stores after each key, so values of the unfinished text come and go; what
        // counts is the value after the last key.
        d.type(edit, typed);
        QCOMPARE(store_get_int(d.store, key), stored);
    }

    void textShown()
    {
        Dialog d;
        panel_control *seconds =
            add_edit_box(d.group, "Seconds", 's', 20, nullptr, conf_textfield_handler,
                         I(BellOverloadT), P(format(edit_format_milliseconds)));
        panel_control *count =
            add_edit_box(d.group, "Count", 'c', 20, nullptr, conf_textfield_handler,
                         I(BellOverloadN), P(format(edit_format_integer)));
        panel_control *answer =
            add_edit_box(d.group, "Answerback", 'a', 100, nullptr, conf_textfield_handler,
                         I(Answerback), P(format(edit_format_text)));
        // Stored before render(), which fills the boxes: 2500 is divided by 1000 and shown without
        // trailing zeros, as 2.5.
        store_set_int(d.store, BellOverloadT, 2500);
        store_set_int(d.store, BellOverloadN, 5);
        store_set_str(d.store, Answerback, "TRLTTY");
        d.render();
        QCOMPARE(d.shown(seconds), QStringLiteral("2.5"));
        QCOMPARE(d.shown(count), QStringLiteral("5"));
        QCOMPARE(d.shown(answer), QStringLiteral("TRLTTY"));
        d.type(answer, QStringLiteral("hello"));
        QCOMPARE(d.text(Answerback), QByteArray("hello"));
        // Shown rounded, kept exact until the user edits.
        store_set_int(d.store, BellOverloadT, 1234567);
        d.widget->refreshControls(seconds);
        // 1234567 / 1000 is 1234.567, shown with six significant digits.
        QCOMPARE(d.shown(seconds), QStringLiteral("1234.57"));
        // Putting the rounded text into the box must not count as an edit. If it were read back,
        // the store would hold 1234570.
        QCOMPARE(store_get_int(d.store, BellOverloadT), 1234567);
    }

    void fileAndFont()
    {
        Dialog d;
        panel_control *file = add_file_selector(d.group, "Log file name:", 'f', nullptr, true,
                                                "Select", nullptr, I(LogFileName));
        panel_control *font =
            add_font_selector(d.group, "Font", 'n', nullptr, conf_fontfield_handler, I(Font));
        // Bold, a height and a character set are given so that the edit below has something to
        // reset.
        font_setting *bold = new_font_setting("Courier New", 1, 12, 204);
        store_set_font(d.store, Font, bold);
        // Freed right after it was stored; the store works on a copy of its own, which render()
        // then reads.
        free_font_setting(bold);
        d.render();
        QCOMPARE(d.shown(font), QStringLiteral("Courier New"));
        d.type(file, QStringLiteral("/tmp/x.log"));
        QCOMPARE(QByteArray(store_get_file(d.store, LogFileName)->path), QByteArray("/tmp/x.log"));
        // The typed text becomes the name as a whole, ",10" included, and the three other parts go
        // back to 0. They described the font chosen before and would not fit the new name.
        d.type(font, QStringLiteral("Mono,10"));
        const font_setting *stored = store_get_font(d.store, Font);
        QCOMPARE(QByteArray(stored->name), QByteArray("Mono,10"));
        QCOMPARE(stored->isbold, 0);
        QCOMPARE(stored->height, 0);
        QCOMPARE(stored->charset, 0);
    }

    void orderLists()
    {
        Dialog d;
        panel_control *ciphers = add_drag_list(
            d.group, "Encryption cipher selection policy:", nullptr, cipher_order_handler, I(0));
        panel_control *hostkeys = add_drag_list(
            d.group, "Host key algorithm preference policy:", nullptr, hostkey_order_handler, I(0));
        panel_control *kex =
            add_drag_list(d.group, "Algorithm selection policy:", nullptr, kex_order_handler, I(0));
        d.render();
        const QStringList before = d.items(ciphers);
        QCOMPARE(before.size(), 8);
        QCOMPARE(d.items(hostkeys).size(), 6);
        QCOMPARE(d.items(kex).size(), 11);
        // The list shows the stored order, each by its name.
        QVERIFY(before.contains(QStringLiteral("ChaCha20 (SSH-2 only)")));
        QVERIFY(!before.contains(QString()));
        // The id of an item is the cipher's stored number; the place in the list is its
        // preference. 3DES has the id 1 wherever it stands.
        QCOMPARE(d.widget->listItemId(ciphers, before.indexOf(QStringLiteral("3DES"))), 1);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(d.widget->listItemId(ciphers, i), store_get_int_sub(d.store, Cipher, i));
        // Remembered before the move, as the store is rewritten by it.
        const int firstCipher = store_get_int_sub(d.store, Cipher, 0);

        // The user moves the first cipher to the end.
        auto *list = d.w<ConfigListWidget>(ciphers);
        // 8 is the row behind the last one, counted before the move, so the first cipher ends up
        // in row 7.
        QVERIFY(list->model()->moveRow(QModelIndex(), 0, QModelIndex(), 8));
        QCOMPARE(store_get_int_sub(d.store, Cipher, 7), firstCipher);
        QCOMPARE(d.items(ciphers).last(), before.first());
        QCOMPARE(store_get_int_sub(d.store, Cipher, 0), d.widget->listItemId(ciphers, 0));
        // 99 is no known algorithm. Its row has an empty text but keeps the id, so the entry is
        // still there when the order is stored again.
        store_set_int_sub(d.store, HostKey, 0, 99);
        d.widget->refreshControls(hostkeys);
        QCOMPARE(d.items(hostkeys).first(), QString());
        QCOMPARE(d.widget->listItemId(hostkeys, 0), 99);
    }

    void printer()
    {
        Dialog d;
        panel_control *printer =
            add_edit_box(d.group, "Printer to send ANSI printer output to:", 'p', 100, nullptr,
                         printer_field_handler, I(0), P(nullptr));
        // Turns the edit box into an editable combo box; it has to be set before render() makes
        // the widget.
        printer->editbox.has_list = true;
        d.render();
        QCOMPARE(d.items(printer), QStringList{"None (printing disabled)"});
        QCOMPARE(d.shown(printer), QStringLiteral("None (printing disabled)"));
        auto *combo = d.w<QComboBox>(printer);
        combo->setEditText(QStringLiteral("Laser"));
        // Setting the text does not commit it, Return does.
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(d.text(Printer), QByteArray("Laser"));
        // The entry for no printer is a label. Its text must not be stored as if it were the name
        // of a printer.
        combo->setEditText(QStringLiteral("None (printing disabled)"));
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(d.text(Printer), QByteArray(""));
    }

    void charset_data()
    {
        // The first column is the name found in the store, the second the one that stands there
        // after render(). The rows cover a name given by its beginning, one in another case, one
        // already canonical and one that is unknown.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("normal");
        QTest::newRow("a prefix") << QByteArray("iso-8859-2")
                                  << QByteArray("ISO-8859-2:1999 (Latin-2, East Europe)");
        QTest::newRow("a number") << QByteArray("cp866") << QByteArray("CP866");
        QTest::newRow("empty") << QByteArray("") << QByteArray("UTF-8");
        QTest::newRow("junk") << QByteArray("no such set") << QByteArray("");
        QTest::newRow("already normal") << QByteArray("KOI8-U") << QByteArray("KOI8-U");
    }

    void charset()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, normal);
        Dialog d;
        panel_control *charset = add_edit_box(d.group, "Remote character set:", 'r', 100, nullptr,
                                              charset_field_handler, I(0), P(nullptr));
        charset->editbox.has_list = true;
        store_set_str(d.store, LineCodePage, stored.constData());
        d.render();
        // Showing the box is enough to replace the stored name by its canonical form.
        QCOMPARE(d.text(LineCodePage), normal);
        // The last of the 36 entries is the choice of the font's own encoding, not the name of a
        // character set.
        QCOMPARE(d.items(charset).size(), 36);
        QCOMPARE(d.items(charset).last(), QStringLiteral("Use font encoding"));
        // What the list lacks shows as no selection; the store keeps it.
        const bool listed = d.items(charset).contains(QString::fromLatin1(normal));
        QCOMPARE(d.shown(charset), listed ? QString::fromLatin1(normal) : QString());

        auto *combo = d.w<QComboBox>(charset);
        // The typed beginning is completed in the store too: "win1251" becomes "Win1251
        // (Cyrillic)". Text that names no known set, as below, is not kept as typed.
        combo->setEditText(QStringLiteral("win1251"));
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(d.text(LineCodePage), QByteArray("Win1251 (Cyrillic)"));
        combo->setEditText(QStringLiteral("cp932"));
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(d.text(LineCodePage), QByteArray(""));
    }

    void dropLists()
    {
        Dialog d;
        panel_control *bug = add_drop_list(d.group, "Chokes on SSH ignore messages", 'i', 20,
                                           nullptr, server_bug_handler, I(BugIgnore2));
        panel_control *manual = add_drop_list(d.group, "Miscomputes SSH-2 HMAC keys", 'm', 20,
                                              nullptr, server_bug_manual_handler, I(BugHMAC2));
        panel_control *paste = add_drop_list(d.group, "Mouse paste action:", 'p', 50, nullptr,
                                             paste_action_handler, I(MousePaste));
        // The context of the proxy list says whether the local subprogram is offered: with 1 there
        // are six kinds, with 0 five. Both lists edit the same setting.
        panel_control *local =
            add_drop_list(d.group, "Proxy type:", 't', 100, nullptr, proxy_kind_handler, I(1));
        panel_control *plain = add_drop_list(d.group, "Proxy type (no command):", 't', 100, nullptr,
                                             proxy_kind_handler, I(0));
        // The context is a mask with one bit for each value. 0x1F sets the bits 0 to 4, so the
        // five parities are offered.
        panel_control *parity =
            add_drop_list(d.group, "Parity:", 'p', 40, nullptr, parity_choice_handler, I(0x1F));
        // 0x05 has the bits 0 and 2 set. That leaves the values 0, "None", and 2, "RTS/CTS", at
        // the indexes 0 and 1.
        panel_control *flow =
            add_drop_list(d.group, "Flow control:", 'f', 40, nullptr, flow_choice_handler, I(0x05));
        // 5, 8 and 9 below are values no list offers. They are stored before render() to see which
        // handlers leave them alone and which repair them.
        store_set_int(d.store, BugIgnore2, 5);
        store_set_int(d.store, BugHMAC2, 1);
        store_set_int(d.store, MousePaste, 2);
        store_set_int(d.store, ProxyMethod, 8);
        store_set_int(d.store, SerialParity, 9);
        store_set_int(d.store, SerialFlowControl, 2);
        d.render();

        QCOMPARE(d.items(bug), (QStringList{"Auto", "Off", "On"}));
        // Unknown values select nothing and stay.
        QCOMPARE(d.widget->listIndex(bug), -1);
        QCOMPARE(store_get_int(d.store, BugIgnore2), 5);
        d.choose(bug, 1);
        QCOMPARE(store_get_int(d.store, BugIgnore2), 1);
        // This list has another order than the first: the stored 1 is at index 0, and choosing
        // index 1 stores 0. The ids decide here, not the positions.
        QCOMPARE(d.widget->listIndex(manual), 0);
        d.choose(manual, 1);
        QCOMPARE(store_get_int(d.store, BugHMAC2), 0);

        QCOMPARE(d.widget->listIndex(paste), 2);
        d.choose(paste, 0);
        QCOMPARE(store_get_int(d.store, MousePaste), 0);

        // SOCKS 5 before SOCKS 4; the ad-hoc command sixth with the local one.
        QCOMPARE(d.items(local), (QStringList{"None", "SOCKS 5", "SOCKS 4", "HTTP CONNECT",
                                              "Local (run a subprogram to connect)",
                                              "'Telnet' (send an ad-hoc command)"}));
        QCOMPARE(d.items(plain).size(), 5);
        QCOMPARE(d.items(plain).at(4), QStringLiteral("'Telnet' (send an ad-hoc command)"));
        // An unknown proxy kind is shown as the first entry, unlike the unknown value of the bug
        // list, which selects nothing. The store keeps the 8 until the user chooses.
        QCOMPARE(d.widget->listIndex(local), 0);
        QCOMPARE(store_get_int(d.store, ProxyMethod), 8);
        // Index 4 stores 5, as the ids of the proxy kinds do not run with their places.
        d.choose(local, 4);
        QCOMPARE(store_get_int(d.store, ProxyMethod), 5);

        // Parity repairs an unknown value to the first offered, as it shows.
        QCOMPARE(d.items(parity), (QStringList{"None", "Odd", "Even", "Mark", "Space"}));
        QCOMPARE(store_get_int(d.store, SerialParity), 0);
        d.choose(parity, 2);
        QCOMPARE(store_get_int(d.store, SerialParity), 2);
        // Only what the mask allows: None and RTS/CTS.
        QCOMPARE(d.items(flow), (QStringList{"None", "RTS/CTS"}));
        // The stored 2 is found by its id at index 1, since the value 1 is left out by the mask.
        QCOMPARE(d.widget->listIndex(flow), 1);
        QCOMPARE(store_get_int(d.store, SerialFlowControl), 2);
    }

    void destination()
    {
        // The session list is read from the current folder, so the folder is changed before the
        // panel is rendered.
        WorkingFolder folder;
        Dialog d;
        SessionPanel panel(d, false);
        store_set_int(d.store, Protocol, 3);
        store_set_int(d.store, PortNumber, 22);
        store_set_str(d.store, HostName, "server");
        d.render();
        QCOMPARE(d.shown(panel.host), QStringLiteral("server"));
        QCOMPARE(d.shown(panel.port), QStringLiteral("22"));
        QVERIFY(d.w<QRadioButton>(panel.radio, 0)->isChecked());
        // SSH and Telnet have buttons of their own and are therefore not repeated in the list.
        QCOMPARE(d.items(panel.list), (QStringList{"Rlogin", "SUPDUP", "Bare ssh-connection"}));
        // The ampersand is put in front of the shortcut letter given with the button, here 's',
        // ignoring its case.
        QCOMPARE(d.w<QRadioButton>(panel.radio, 0)->text(), QStringLiteral("&SSH"));

        d.type(panel.host, QStringLiteral("other"));
        QCOMPARE(d.text(HostName), QByteArray("other"));

        // SSH's default port follows the protocol to Telnet's.
        d.w<QRadioButton>(panel.radio, 1)->click();
        QCOMPARE(store_get_int(d.store, Protocol), 1);
        // 22 is SSH's default, so it is taken as not chosen by the user and replaced by Telnet's
        // 23.
        QCOMPARE(store_get_int(d.store, PortNumber), 23);
        QCOMPARE(d.shown(panel.port), QStringLiteral("23"));
        // A typed port stays.
        d.type(panel.port, QStringLiteral("2222"));
        // 2222 is not the default of the protocol being left, so it counts as the user's choice
        // and survives the change back to SSH below.
        QCOMPARE(store_get_int(d.store, PortNumber), 2222);
        d.w<QRadioButton>(panel.radio, 0)->click();
        QCOMPARE(store_get_int(d.store, Protocol), 3);
        QCOMPARE(store_get_int(d.store, PortNumber), 2222);

        // Rlogin from the list checks "Other:" and takes its default port.
        d.type(panel.port, QStringLiteral("22"));
        // The port was typed back to SSH's default just before, so it may be replaced again, by
        // 513.
        d.choose(panel.list, 0);
        QCOMPARE(store_get_int(d.store, Protocol), 2);
        QVERIFY(d.w<QRadioButton>(panel.radio, 2)->isChecked());
        QCOMPARE(store_get_int(d.store, PortNumber), 513);
        // "Other:" takes the list's protocol.
        d.choose(panel.list, 1);
        QCOMPARE(store_get_int(d.store, Protocol), 6);
        QCOMPARE(store_get_int(d.store, PortNumber), 95);
        // Leaving "Other:" does not reset the list. Coming back finds SUPDUP still selected and
        // stores its 6 again, not the first entry.
        d.w<QRadioButton>(panel.radio, 0)->click();
        d.w<QRadioButton>(panel.radio, 2)->click();
        QCOMPARE(store_get_int(d.store, Protocol), 6);

        // A port of 0 shows as an empty box.
        store_set_int(d.store, PortNumber, 0);
        // One control can be refreshed alone; the others keep what they show.
        d.widget->refreshControls(panel.port);
        QCOMPARE(d.shown(panel.port), QString());
    }

    void rawAndSerial_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::newRow("raw") << 0;
        QTest::newRow("serial") << 5;
    }

    void rawAndSerial()
    {
        QFETCH(int, protocol);
        WorkingFolder folder;
        Dialog d;
        SessionPanel panel(d, false);
        store_set_int(d.store, Protocol, protocol);
        // Port and speed get different values, so a box that read or wrote the wrong one of them
        // would be noticed.
        store_set_int(d.store, PortNumber, 4000);
        store_set_str(d.store, SerialLine, "/dev/ttyS1");
        store_set_int(d.store, SerialSpeed, 19200);
        d.render();
        // Neither has a button: "Other:", and the first list entry.
        QVERIFY(d.w<QRadioButton>(panel.radio, 2)->isChecked());
        QCOMPARE(d.widget->listIndex(panel.list), 0);
        // For a serial line the same two boxes get other labels and edit other settings: the host
        // box the line, the port box the speed.
        if (protocol == 5) {
            QCOMPARE(d.widget->labelFor(d.w<QLineEdit>(panel.host))->text(),
                     QStringLiteral("Serial li&ne"));
            QCOMPARE(d.widget->labelFor(d.w<QLineEdit>(panel.port))->text(),
                     QStringLiteral("S&peed"));
            QCOMPARE(d.shown(panel.host), QStringLiteral("/dev/ttyS1"));
            QCOMPARE(d.shown(panel.port), QStringLiteral("19200"));
            d.type(panel.port, QStringLiteral("9600"));
            QCOMPARE(store_get_int(d.store, SerialSpeed), 9600);
            // The speed was typed into the port box, yet the network port has to stay as it was.
            QCOMPARE(store_get_int(d.store, PortNumber), 4000);
        }
        // A change away keeps the port: no table entry to compare with.
        d.w<QRadioButton>(panel.radio, 0)->click();
        QCOMPARE(store_get_int(d.store, Protocol), 3);
        QCOMPARE(store_get_int(d.store, PortNumber), 4000);
        // The labels follow the protocol back as well; the ampersand moves from 'n' in "line" to
        // the one in "Name".
        QCOMPARE(d.widget->labelFor(d.w<QLineEdit>(panel.host))->text(),
                 QStringLiteral("Host &Name (or IP address)"));
    }

    void savedSessions()
    {
        WorkingFolder folder;
        Dialog d;
        SessionPanel panel(d, false);
        store_set_str(d.store, HostName, "alpha.example");
        d.render();
        session_panel_record *record = panel.record;
        // The defaults are listed even when no file exists.
        QCOMPARE(d.items(record->listbox), QStringList{"Default Settings"});

        d.type(record->editbox, QStringLiteral("My Host"));
        d.w<QPushButton>(record->savebutton)->click();
        // The name is escaped for the file system, the blank as %20, and unescaped again for the
        // list.
        QCOMPARE(folder.files(), QStringList{"My%20Host"});
        QCOMPARE(d.items(record->listbox), (QStringList{"Default Settings", "My Host"}));
        QCOMPARE(d.shown(record->editbox), QStringLiteral("My Host"));

        // A name that leaves the folder is one file in it.
        d.type(record->editbox, QStringLiteral("../../x"));
        d.w<QPushButton>(record->savebutton)->click();
        // Both slashes become %2F, so the name has no path in it, and the leading dot becomes %2E,
        // so the file is not hidden. The dots further on need no escape.
        QCOMPARE(folder.files(), (QStringList{"%2E.%2F..%2Fx", "My%20Host"}));
        QCOMPARE(d.items(record->listbox), (QStringList{"Default Settings", "../../x", "My Host"}));

        // Typing selects the nearest name; after every name, the last.
        d.type(record->editbox, QStringLiteral("My Host"));
        // The list is sorted: 0 is the defaults, 1 is "../../x" and 2 is "My Host".
        QCOMPARE(d.widget->listIndex(record->listbox), 2);
        d.type(record->editbox, QStringLiteral("zzz"));
        QCOMPARE(d.widget->listIndex(record->listbox), 2);

        // The defaults save to their own file, which loading reads back.
        store_set_str(d.store, HostName, "defaults.example");
        d.widget->setEditText(record->editbox, "");
        d.type(record->editbox, QString());
        // With no name typed, Save goes by the selected entry, here the defaults.
        d.widget->setListIndex(record->listbox, 0);
        d.w<QPushButton>(record->savebutton)->click();
        QVERIFY(folder.files().contains(QStringLiteral("Default%20Settings")));
        QVERIFY(m_Messages.isEmpty());
        // The defaults now have a file, but the entry that is there anyway must not come up twice.
        QCOMPARE(d.items(record->listbox), (QStringList{"Default Settings", "../../x", "My Host"}));

        // Load: the session's values everywhere, the name in the box.
        d.widget->setListIndex(record->listbox, 2);
        // Load replaces the whole store and refreshes the other panels' controls with it, which is
        // why the host box is checked as well. The store held "defaults.example" before.
        d.w<QPushButton>(record->loadbutton)->click();
        QCOMPARE(d.text(HostName), QByteArray("alpha.example"));
        QCOMPARE(d.shown(panel.host), QStringLiteral("alpha.example"));
        QCOMPARE(d.shown(record->editbox), QStringLiteral("My Host"));
        QCOMPARE(d.widget->listIndex(record->listbox), 2);
        d.widget->setListIndex(record->listbox, 0);
        d.w<QPushButton>(record->loadbutton)->click();
        QCOMPARE(d.text(HostName), QByteArray("defaults.example"));
        // After loading the defaults the name box stays empty, so a later Save does not go to the
        // session loaded before.
        QCOMPARE(d.shown(record->editbox), QString());

        // Delete: never the defaults; a session's file goes.
        d.widget->setListIndex(record->listbox, 0);
        // Delete on the defaults is ignored: their file exists by now and has to be there
        // afterwards.
        d.w<QPushButton>(record->delbutton)->click();
        QVERIFY(folder.files().contains(QStringLiteral("Default%20Settings")));
        d.widget->setListIndex(record->listbox, 1);
        d.w<QPushButton>(record->delbutton)->click();
        QCOMPARE(folder.files(), (QStringList{"Default%20Settings", "My%20Host"}));
        QCOMPARE(d.items(record->listbox), (QStringList{"Default Settings", "My Host"}));
    }

    void doubleClickAndButtons()
    {
        WorkingFolder folder;
        Dialog d;
        SessionPanel panel(d, false);
        store_set_str(d.store, HostName, "beta.example");
        d.render();
        session_panel_record *record = panel.record;
        // The session is saved with its host, and then the host in the store is emptied. A host
        // found there later can only have come from loading the session.
        d.type(record->editbox, QStringLiteral("beta"));
        d.w<QPushButton>(record->savebutton)->click();
        store_set_str(d.store, HostName, "");

        // Counts how often the dialog has ended. The number runs on through the test, so each step
        // compares with one more, or with the same number when nothing should have ended it.
        QSignalSpy finished(&d.owner, &QDialog::finished);
        d.owner.show();
        auto *list = d.w<QListWidget>(record->listbox);
        // The defaults load, but never end the dialog.
        list->setCurrentRow(0);
        // The signal is sent directly, so the current row has to be set first, as the first click
        // of a real double click would do.
        emit list->itemDoubleClicked(list->item(0));
        QCOMPARE(finished.size(), 0);
        // Open with no host does nothing; a stored session with one ends it.
        emit d.w<QPushButton>(record->okbutton)->clicked();
        QCOMPARE(finished.size(), 0);
        list->setCurrentRow(1);
        emit list->itemDoubleClicked(list->item(1));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(d.owner.result(), int(QDialog::Accepted));
        // The double click has loaded the session before ending the dialog; otherwise the host
        // would still be empty.
        QCOMPARE(d.text(HostName), QByteArray("beta.example"));

        // Finishing hides a dialog, so it is shown again before each further button. The host
        // loaded above is still set, and Open now ends it.
        d.owner.show();
        emit d.w<QPushButton>(record->okbutton)->clicked();
        QCOMPARE(finished.size(), 2);
        d.owner.show();
        emit d.w<QPushButton>(record->cancelbutton)->clicked();
        QCOMPARE(finished.size(), 3);
        QCOMPARE(d.owner.result(), int(QDialog::Rejected));
    }

    void midSession()
    {
        WorkingFolder folder;
        Dialog d;
        SessionPanel panel(d, true);
        d.render();
        // The panel makes neither button in a running session, so their pointers have to be null
        // from the start.
        QVERIFY(!panel.record->loadbutton && !panel.record->delbutton);
        QSignalSpy finished(&d.owner, &QDialog::finished);
        d.owner.show();
        // Apply ends the dialog whatever the host.
        emit d.w<QPushButton>(panel.record->okbutton)->clicked();
        QCOMPARE(finished.size(), 1);
        // A double click loads nothing mid-session.
        store_set_str(d.store, HostName, "kept");
        auto *list = d.w<QListWidget>(panel.record->listbox);
        list->setCurrentRow(0);
        // Loading would replace the settings of the running session, the host among them.
        emit list->itemDoubleClicked(list->item(0));
        QCOMPARE(d.text(HostName), QByteArray("kept"));
    }

    void saveFails()
    {
        WorkingFolder folder;
        // A folder of the session's name stands in the way, so the file cannot be created whatever
        // rights the test runs with.
        QDir().mkdir(QStringLiteral("taken"));
        Dialog d;
        SessionPanel panel(d, false);
        d.render();
        d.type(panel.record->editbox, QStringLiteral("taken"));
        d.w<QPushButton>(panel.record->savebutton)->click();
        QCOMPARE(m_Messages.size(), 1);
        // The system's own reason follows the prefix. Its wording depends on the platform, so only
        // its presence is checked below.
        QVERIFY2(m_Messages.first().startsWith(QStringLiteral("Unable to create taken: ")),
                 qPrintable(m_Messages.first()));
        QVERIFY(m_Messages.first().size() > int(qstrlen("Unable to create taken: ")));
    }

    // A full disk keeps the session file as it was saved last, and says why.
    void saveOnFullDisk()
    {
        WorkingFolder folder;
        const QString disk = folder.path() + QStringLiteral("/disk");
        QVERIFY(QDir().mkdir(disk));
        // Declared after folder and before back, since destruction runs the other way round: back
        // leaves the disk, mounted then goes, and folder is removed last.
        SmallDisk mounted(disk, QStringLiteral("64k"));
        // Mounting needs rights that not every machine grants, so the test is skipped there
        // instead of failing.
        if (!mounted.isMounted())
            QSKIP(qPrintable(QStringLiteral("no small disk can be mounted here: ") +
                             mounted.error()));
        // The disk goes only once nobody works in it.
        struct Back
        {
            QString folder;
            ~Back() { QDir::setCurrent(folder); }
        } back{folder.path()};
        QVERIFY(QDir::setCurrent(disk));
        Dialog d;
        SessionPanel panel(d, false);
        store_set_str(d.store, HostName, "kept.example");
        d.render();
        d.type(panel.record->editbox, QStringLiteral("kept"));
        const QString file = disk + QStringLiteral("/kept");
        // A first save, to learn how long the file is with an empty title; the padding is worked
        // out from that.
        d.w<QPushButton>(panel.record->savebutton)->click();
        // The last line alone runs into a page of its own: the disk, with
        // room for the pages before it, fails the last write only.
        const qint64 pad = (4096 - QFileInfo(file).size() % 4096 + 1) % 4096;
        // Each x adds one byte. With a file of 5000 bytes the rest is 904, the padding 4096 - 904
        // + 1 = 3193, and the new size 8193, which is two pages and one byte. The outer remainder
        // turns 4096 into 0 for a file that already fits.
        store_set_str(d.store, WinTitle, QByteArray(pad, 'x').constData());
        d.w<QPushButton>(panel.record->savebutton)->click();
        QVERIFY2(m_Messages.isEmpty(), qPrintable(m_Messages.join('|')));
        const qint64 size = QFileInfo(file).size();
        // Confirms that the padding worked. The steps below need the last page to hold exactly one
        // byte.
        QCOMPARE(size % 4096, 1);
        QFile session(file);
        QVERIFY(session.open(QIODevice::ReadOnly));
        const QByteArray kept = session.readAll();
        session.close();
        QVERIFY(kept.contains("\nHostName=kept.example\n"));

        QFile filler(disk + QStringLiteral("/.filler"));
        // Unbuffered, so that a write reports the full disk itself; with a buffer the failure
        // would come later, at a flush.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        // Runs until a block is no longer written whole, which means that the disk is full.
        while (filler.write(block) == block.size()) {
        }
        // Gives back the whole pages of the session file only. For 8193 bytes that is 8193 / 4096
        // = 2 pages, while a new copy needs 3, so its last byte finds no room.
        QVERIFY(filler.resize(filler.size() - size / 4096 * 4096));
        filler.close();
        // As long as the host it replaces, so the size worked out above still holds.
        store_set_str(d.store, HostName, "lost.example");
        d.w<QPushButton>(panel.record->savebutton)->click();
        // Removed before the checks, so that the listing at the end shows what the save left
        // behind and nothing of the test's own.
        QFile::remove(filler.fileName());
        QCOMPARE(m_Messages.size(), 1);
        QVERIFY2(m_Messages.first().startsWith(QStringLiteral("Unable to create kept: ")) &&
                     m_Messages.first().size() > int(qstrlen("Unable to create kept: ")),
                 qPrintable(m_Messages.first()));
        QVERIFY(session.open(QIODevice::ReadOnly));
        // Byte for byte the file of the last good save: the failed one must not have cut it short
        // or written into it.
        QCOMPARE(session.readAll(), kept);
        // A partly written file, hidden or not, would show up here.
        QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList{"kept"});
    }

    void forwarding()
    {
        Dialog d;
        portfwd_record *record = forwardingEditor(d);
        d.render();
        QVERIFY(d.w<QRadioButton>(record->direction, 0)->isChecked());
        // Sets every part anew and then presses Add, so a call does not depend on what the one
        // before left in the boxes.
        auto add = [&](const QString &source, const QString &destination, int direction,
                       int family) {
            d.w<QRadioButton>(record->direction, direction)->click();
            d.w<QRadioButton>(record->addressfamily, family)->click();
            d.type(record->sourcebox, source);
            d.type(record->destbox, destination);
            d.w<QPushButton>(record->addbutton)->click();
        };

        add(QStringLiteral("8080"), QStringLiteral("web:80"), 0, 0);
        // The key is made of an optional family digit, the direction letter and the source port;
        // the destination is the value. Here the family is automatic, so the key is plain "L8080".
        QCOMPARE(QByteArray(store_get_str_sub(d.store, PortForwardings, "L8080")),
                 QByteArray("web:80"));
        // The same forwarding again is refused with a message, and the stored one stays.
        add(QStringLiteral("8080"), QStringLiteral("web:80"), 0, 0);
        QCOMPARE(m_Messages, QStringList{"Specified forwarding already exists"});
        m_Messages.clear();

        // Dynamic: stored as local with "D", listed with D and no destination.
        add(QStringLiteral("1080"), QString(), 2, 0);
        QCOMPARE(QByteArray(store_get_str_sub(d.store, PortForwardings, "L1080")), QByteArray("D"));
        QVERIFY(d.items(record->listbox).contains(QStringLiteral("D1080\t")));

        add(QStringLiteral("9000"), QStringLiteral("[::1]:22"), 1, 2);
        // Family 2 gives the digit 6, direction 1 the letter R.
        QCOMPARE(QByteArray(store_get_str_sub(d.store, PortForwardings, "6R9000")),
                 QByteArray("[::1]:22"));
        // The colons inside the brackets belong to the address. Nothing follows the bracket, so
        // the destination has no port and is refused.
        add(QStringLiteral("9001"), QStringLiteral("[::1]"), 0, 1);
        add(QStringLiteral("9002"), QStringLiteral("hostonly"), 0, 0);
        // The source is checked as well, with a message of its own.
        add(QString(), QStringLiteral("web:80"), 0, 0);
        const QString needDestination = QStringLiteral(
            "You need to specify a destination address\nin the form \"host.name:port\"");
        QCOMPARE(m_Messages, (QStringList{needDestination, needDestination,
                                          "You need to specify a source port number"}));
        // Sorted by the text shown. The dynamic forwarding is stored under "L1080" but listed as
        // "D1080", with nothing after the tab.
        QCOMPARE(d.items(record->listbox),
                 (QStringList{"6R9000\t[::1]:22", "D1080\t", "L8080\tweb:80"}));

        // Remove puts every part back, so Add restores it as it was.
        for (int row = 0; row < 3; ++row) {
            const QStringList before = d.items(record->listbox);
            d.widget->setListIndex(record->listbox, row);
            d.w<QPushButton>(record->rembutton)->click();
            QCOMPARE(d.items(record->listbox).size(), 2);
            // Nothing is typed in between: Remove has put source, destination, direction and
            // family back into their controls, and Add reads them from there. A part that was not
            // restored would change the list.
            d.w<QPushButton>(record->addbutton)->click();
            QCOMPARE(d.items(record->listbox), before);
        }
        d.widget->setListIndex(record->listbox, 0);
        d.w<QPushButton>(record->rembutton)->click();
        QVERIFY(d.w<QRadioButton>(record->addressfamily, 2)->isChecked());
        QVERIFY(d.w<QRadioButton>(record->direction, 1)->isChecked());
        QCOMPARE(d.shown(record->sourcebox), QStringLiteral("9000"));
        QCOMPARE(d.shown(record->destbox), QStringLiteral("[::1]:22"));
        // Still the three messages from above, so none of the removals and additions caused a new
        // one.
        QCOMPARE(m_Messages.size(), 3);
    }

    void environmentAndHostKeys()
    {
        Dialog d;
        environment_record *env = environmentEditor(d);
        hostkey_record *keys = hostKeyEditor(d);
        d.render();

        d.type(env->varbox, QStringLiteral("LANG"));
        // Without a value the variable is not added, and the name stays in its box for the user to
        // go on. No message is shown, as the comparison of the messages further down proves.
        d.w<QPushButton>(env->addbutton)->click();
        QCOMPARE(d.items(env->listbox), QStringList());
        QCOMPARE(d.shown(env->varbox), QStringLiteral("LANG"));
        d.type(env->valbox, QStringLiteral("C"));
        d.w<QPushButton>(env->addbutton)->click();
        QCOMPARE(d.items(env->listbox), QStringList{"LANG\tC"});
        // A successful Add empties the boxes for the next variable.
        QCOMPARE(d.shown(env->varbox), QString());
        d.widget->setListIndex(env->listbox, 0);
        // Remove moves the entry back into the boxes, so it can be corrected and added again.
        d.w<QPushButton>(env->rembutton)->click();
        QCOMPARE(d.items(env->listbox), QStringList());
        QCOMPARE(d.shown(env->varbox), QStringLiteral("LANG"));
        QCOMPARE(d.shown(env->valbox), QStringLiteral("C"));

        d.w<QPushButton>(keys->addbutton)->click();
        d.type(keys->keybox, QStringLiteral("SHA256:abc"));
        d.w<QPushButton>(keys->addbutton)->click();
        // The key box is not emptied by Add, unlike the environment boxes, so a second press
        // offers the same key and is refused as a duplicate.
        d.w<QPushButton>(keys->addbutton)->click();
        QCOMPARE(m_Messages, (QStringList{"You need to specify a host key or fingerprint",
                                          "Specified host key is already listed"}));
        QCOMPARE(d.items(keys->listbox), QStringList{"SHA256:abc"});
        // Emptied first, so that the text found at the end can only have come from Remove.
        d.type(keys->keybox, QString());
        d.widget->setListIndex(keys->listbox, 0);
        d.w<QPushButton>(keys->rembutton)->click();
        QCOMPARE(d.items(keys->listbox), QStringList());
        QCOMPARE(d.shown(keys->keybox), QStringLiteral("SHA256:abc"));
    }

    void terminalModes()
    {
        Dialog d;
        ttymodes_record *modes = terminalModesEditor(d);
        d.render();
        const QStringList lines = d.items(modes->listbox);
        QVERIFY(lines.size() > 10);
        QVERIFY(d.w<QRadioButton>(modes->valradio, 0)->isChecked());
        // The tab in the pattern ends the name, so a mode whose name merely begins with ERASE does
        // not match. The value behind it is left open.
        const int erase = lines.indexOf(QRegularExpression(QStringLiteral("^ERASE\t.*")));
        QVERIFY(erase >= 0);
        // The mode is selected before the value is typed, because selecting an entry fills the box
        // and the buttons with what is stored for it.
        d.widget->setListIndex(modes->listbox, erase);
        d.type(modes->valbox, QStringLiteral("^H"));
        // Typing a value picks "This:".
        QVERIFY(d.w<QRadioButton>(modes->valradio, 2)->isChecked());
        d.w<QPushButton>(modes->setbutton)->click();
        // The stored text begins with a letter for the kind: V is followed by the value, and N
        // below stands alone for a mode that is not sent.
        QCOMPARE(QByteArray(store_get_str_sub(d.store, TerminalModes, "ERASE")), QByteArray("V^H"));
        QCOMPARE(d.items(modes->listbox).at(erase), QStringLiteral("ERASE\t^H"));
        // The list is filled again after Set, and the selection has to survive that, or the next
        // Set would have no mode to work on.
        QCOMPARE(d.widget->listIndex(modes->listbox), erase);
        // The box may still hold text from before; with "Nothing" chosen it is not stored.
        d.w<QRadioButton>(modes->valradio, 1)->click();
        d.w<QPushButton>(modes->setbutton)->click();
        QCOMPARE(QByteArray(store_get_str_sub(d.store, TerminalModes, "ERASE")), QByteArray("N"));
        QCOMPARE(d.items(modes->listbox).at(erase), QStringLiteral("ERASE\t(don't send)"));
        // Selecting an entry shows its value.
        d.widget->setListIndex(modes->listbox, erase + 1);
        // The next entry was never set, so it shows "Auto" and an empty box and nothing of ERASE.
        QVERIFY(d.w<QRadioButton>(modes->valradio, 0)->isChecked());
        QCOMPARE(d.shown(modes->valbox), QString());
        d.widget->setListIndex(modes->listbox, erase);
        QVERIFY(d.w<QRadioButton>(modes->valradio, 1)->isChecked());
    }

    void characterClasses()
    {
        Dialog d;
        auto *classes = static_cast<charclass_record *>(
            allocate_owned(d.box, sizeof(charclass_record), release_owned));
        classes->listbox = add_list_box(d.group, "Character classes:", 'e', nullptr,
                                        char_class_handler, P(classes));
        // The text of a row is cut at its tabs into four columns: the code, its hexadecimal form,
        // the character and the class.
        classes->listbox->listbox.ncols = 4;
        classes->editbox = add_edit_box(d.group, "Set to class", 't', 50, nullptr,
                                        char_class_handler, P(classes), P(nullptr));
        classes->button =
            add_push_button(d.group, "Set", 's', nullptr, char_class_handler, P(classes));
        d.render();
        const QStringList lines = d.items(classes->listbox);
        // One row for each code from 0 to 127, so the row number is the code itself.
        QCOMPARE(lines.size(), 128);
        QCOMPARE(lines.at(32), QStringLiteral("32\t(0x20)\t \t0"));
        QCOMPARE(lines.at(127), QStringLiteral("127\t(0x7F)\t \t1"));
        QCOMPARE(lines.at(65), QStringLiteral("65\t(0x41)\tA\t2"));
        // A control character has no picture of its own, so a blank stands in the third column.
        QCOMPARE(lines.at(0).section(QLatin1Char('\t'), 2, 2), QStringLiteral(" "));
        d.widget->setListIndex(classes->listbox, 65);
        d.type(classes->editbox, QStringLiteral("7"));
        d.w<QPushButton>(classes->button)->click();
        // Row 65 is the letter A, and its class is stored at the same index. The letter after it
        // keeps class 2, so just the selected row is changed.
        QCOMPARE(store_get_int_sub(d.store, Wordness, 65), 7);
        QCOMPARE(store_get_int_sub(d.store, Wordness, 66), 2);
        QCOMPARE(d.items(classes->listbox).at(65), QStringLiteral("65\t(0x41)\tA\t7"));
    }

    void colours()
    {
        Dialog d;
        auto *record = static_cast<colour_record *>(
            allocate_owned(d.box, sizeof(colour_record), release_owned));
        record->listbox = add_list_box(d.group, "Select a colour to adjust:", 'u', nullptr,
                                       colour_editor_handler, P(record));
        record->redit = add_edit_box(d.group, "Red", 'r', 50, nullptr, colour_editor_handler,
                                     P(record), P(nullptr));
        record->gedit = add_edit_box(d.group, "Green", 'n', 50, nullptr, colour_editor_handler,
                                     P(record), P(nullptr));
        record->bedit = add_edit_box(d.group, "Blue", 'e', 50, nullptr, colour_editor_handler,
                                     P(record), P(nullptr));
        record->button =
            add_push_button(d.group, "Modify", 'm', nullptr, colour_editor_handler, P(record));
        d.render();
        // Each of the 22 colours takes three numbers in the store, so colour n has red at 3 * n,
        // green at 3 * n + 1 and blue at 3 * n + 2.
        QCOMPARE(d.items(record->listbox).size(), 22);
        QCOMPARE(d.items(record->listbox).at(21), QStringLiteral("ANSI White Bold"));
        QCOMPARE(d.shown(record->redit), QString());

        // Without a current colour nothing is stored or asked.
        bool asked = false;
        // Takes the place of the colour dialog. Returning false means that no colour was chosen.
        DialogRunner::setColorAnswerer([&](QColor *, QWidget *) {
            asked = true;
            return false;
        });
        d.w<QPushButton>(record->button)->click();
        QVERIFY(!asked);

        auto *list = d.w<QListWidget>(record->listbox);
        // Clicked in the viewport, as a list gets its mouse events there and the item's rectangle
        // is given in its coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(8)).center());
        QCOMPARE(d.widget->listIndex(record->listbox), 8);
        QCOMPARE(d.shown(record->redit),
                 QString::number(store_get_int_sub(d.store, Colours, 3 * 8)));
        // Values are held between 0 and 255: 300 is stored as 255, and -5 below as 0. Red of
        // colour 8 is at 3 * 8 = 24.
        d.type(record->redit, QStringLiteral("300"));
        QCOMPARE(store_get_int_sub(d.store, Colours, 24), 255);
        d.type(record->gedit, QStringLiteral("-5"));
        QCOMPARE(store_get_int_sub(d.store, Colours, 25), 0);

        // Blue has not been edited, so the colour dialog has to be offered the stored value
        // together with the two limited ones.
        const int blue = store_get_int_sub(d.store, Colours, 26);
        QColor initial;
        QWidget *parent = nullptr;
        DialogRunner::setColorAnswerer([&](QColor *colour, QWidget *p) {
            initial = *colour;
            parent = p;
            *colour = QColor(10, 20, 30);
            return true;
        });
        d.w<QPushButton>(record->button)->click();
        // The dialog starts with the colour being edited, opaque, and with the widget as its
        // parent.
        QCOMPARE(initial, QColor(255, 0, blue));
        QCOMPARE(initial.alpha(), 255);
        QCOMPARE(parent, d.widget);
        QCOMPARE(store_get_int_sub(d.store, Colours, 24), 10);
        QCOMPARE(store_get_int_sub(d.store, Colours, 25), 20);
        QCOMPARE(store_get_int_sub(d.store, Colours, 26), 30);
        // The chosen colour goes to the store and also back into the three boxes.
        QCOMPARE(d.shown(record->bedit), QStringLiteral("30"));
        QCOMPARE(d.widget->chosenColour(), QColor(10, 20, 30));
    }

    // Each value is one line of the saved record: a line break pasted into
    // a box is refused there, and what was stored before stays whole.
    void lineBreaksRefused_data()
    {
        // The name picks the box in lineBreaksRefused(). The rows have a line feed, a carriage
        // return, both together and a break at the very end of the text, each of which has to be
        // refused.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("environment value") << "environment value"
                                           << "1\n2";
        QTest::newRow("environment value, CR LF") << "environment value"
                                                  << "1\r\n2";
        QTest::newRow("environment variable") << "environment variable"
                                              << "B\nC";
        QTest::newRow("forwarding destination") << "forwarding destination"
                                                << "web:81\n";
        QTest::newRow("forwarding source") << "forwarding source"
                                           << "81\r82";
        QTest::newRow("terminal mode") << "terminal mode"
                                       << "^H\n^?";
        QTest::newRow("host key") << "host key"
                                  << "SHA256:a\nSHA256:b";
        QTest::newRow("text") << "text"
                              << "title\nsecond line";
        QTest::newRow("host name") << "host name"
                                   << "alpha\nbeta";
        QTest::newRow("file") << "file"
                              << "/tmp/a\nb.log";
        QTest::newRow("font") << "font"
                              << "Mono\n,10";
    }

    void lineBreaksRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, pasted);
        Dialog d;
        environment_record *env = environmentEditor(d);
        portfwd_record *fwd = forwardingEditor(d);
        ttymodes_record *modes = terminalModesEditor(d);
        hostkey_record *keys = hostKeyEditor(d);
        panel_control *title =
            add_edit_box(d.group, "Window title:", 't', 100, nullptr, conf_textfield_handler,
                         I(WinTitle), P(format(edit_format_text)));
        panel_control *host = add_edit_box(d.group, "Host Name (or IP address)", 'n', 100, nullptr,
                                           host_field_handler, P(nullptr), P(nullptr));
        panel_control *file = add_file_selector(d.group, "Log file name:", 'f', nullptr, true,
                                                "Select", nullptr, I(LogFileName));
        panel_control *font =
            add_font_selector(d.group, "Font", 'n', nullptr, conf_fontfield_handler, I(Font));

        // One stored entry for each kind of editor, so that a refused edit which damaged its
        // neighbours would show in the record.
        store_set_str_sub(d.store, Environment, "C", "3");
        store_set_str_sub(d.store, Environment, "PATH", "/bin");
        store_set_str_sub(d.store, PortForwardings, "L8080", "web:80");
        store_set_str_sub(d.store, SSHManualHostKeys, "SHA256:k", "");
        store_set_str(d.store, WinTitle, "kept title");
        store_set_str(d.store, HostName, "kept.example");
        d.render();
        const QByteArray before = d.record();
        // Makes sure that the record holds the entries as expected, several on one line; comparing
        // two records without them would prove little.
        QVERIFY(before.contains("\nEnvironment=C=3,PATH=/bin\n"));

        // Stays null for the editors with a button, where pasting stores nothing and the refusal
        // comes with Add or Set. For a box that stores on each change it names the control to look
        // at again.
        panel_control *shownAgain = nullptr;
        if (box == QLatin1String("environment value")) {
            // The other part gets a good value, so the line break is the only reason left to
            // refuse the entry.
            d.type(env->varbox, QStringLiteral("B"));
            d.paste(env->valbox, pasted);
            d.w<QPushButton>(env->addbutton)->click();
        } else if (box == QLatin1String("environment variable")) {
            d.paste(env->varbox, pasted);
            d.type(env->valbox, QStringLiteral("1"));
            d.w<QPushButton>(env->addbutton)->click();
        } else if (box == QLatin1String("forwarding destination")) {
            d.type(fwd->sourcebox, QStringLiteral("9000"));
            d.paste(fwd->destbox, pasted);
            d.w<QPushButton>(fwd->addbutton)->click();
        } else if (box == QLatin1String("forwarding source")) {
            d.paste(fwd->sourcebox, pasted);
            d.type(fwd->destbox, QStringLiteral("web:81"));
            d.w<QPushButton>(fwd->addbutton)->click();
        } else if (box == QLatin1String("terminal mode")) {
            const int erase =
                d.items(modes->listbox).indexOf(QRegularExpression(QStringLiteral("^ERASE\t.*")));
            QVERIFY(erase >= 0);
            d.widget->setListIndex(modes->listbox, erase);
            d.paste(modes->valbox, pasted);
            d.w<QPushButton>(modes->setbutton)->click();
        } else if (box == QLatin1String("host key")) {
            d.paste(keys->keybox, pasted);
            d.w<QPushButton>(keys->addbutton)->click();
        } else {
            shownAgain = box == QLatin1String("text")        ? title
                         : box == QLatin1String("host name") ? host
                         : box == QLatin1String("file")      ? file
                                                             : font;
            // A paste over the selected text is one change, so exactly one message may come; typed
            // key by key the text would be stored in pieces.
            d.paste(shownAgain, pasted);
        }
        // The whole record is compared, so the refusal may not change any other setting either.
        QCOMPARE(d.record(), before);
        QCOMPARE(m_Messages, QStringList{lineBreakRefused});
        // A box that stores as the user types shows the stored text again.
        if (shownAgain) {
            const QByteArray stored = d.record();
            const QString name = box == QLatin1String("text")        ? "WinTitle"
                                 : box == QLatin1String("host name") ? "HostName"
                                 : box == QLatin1String("file")      ? "LogFileName"
                                                                     : "Font";
            // Finds the first character of the value. For HostName the match starts at the line
            // break, and 8 letters, the break and the equals sign make 10 to skip. The leading
            // break keeps the name from matching the end of a longer one.
            const qsizetype at = stored.indexOf("\n" + name.toLatin1() + '=') + name.size() + 2;
            QCOMPARE(d.shown(shownAgain),
                     QString::fromLatin1(stored.mid(at, stored.indexOf('\n', at) - at)));
        }
    }

    // A saved session holds the proxy password: its file is its owner's
    // alone from the start, and an older file loses the rights of others
    // before the password is written; one without a password is left as the
    // process makes it.
    void sessionFileModes_data()
    {
        // -1 means that no file exists before the save; other numbers are its permissions, written
        // in octal. The rows with a password end at 0600 whatever came before.
        QTest::addColumn<int>("existing");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("expected");
        QTest::newRow("new, password") << -1 << QByteArray("s3cret") << 0600;
        QTest::newRow("readable by all, password") << 0644 << QByteArray("s3cret") << 0600;
        QTest::newRow("group may write, password") << 0660 << QByteArray("s3cret") << 0600;
        QTest::newRow("stricter, password") << 0600 << QByteArray("s3cret") << 0600;
        QTest::newRow("new, no password") << -1 << QByteArray() << 0644;
        QTest::newRow("readable by all, no password") << 0644 << QByteArray() << 0644;
    }

    void sessionFileModes()
    {
        QFETCH(int, existing);
        QFETCH(QByteArray, password);
        QFETCH(int, expected);
        WorkingFolder folder;
        // With this mask a new file gets 0644, whatever the mask of the shell that started the
        // test. The last rows depend on it.
        const mode_t previous = ::umask(022);
        const QString file = folder.path() + QStringLiteral("/proxied");
        if (existing >= 0) {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("HostName=old\n");
            old.close();
            // Set by chmod, because the permissions of a new file are narrowed by the mask and
            // 0660 could not be had that way.
            QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(existing)) == 0);
        }
        Dialog d;
        SessionPanel panel(d, false);
        store_set_str(d.store, ProxyPassword, password.constData());
        d.render();
        d.type(panel.record->editbox, QStringLiteral("proxied"));
        d.w<QPushButton>(panel.record->savebutton)->click();
        ::umask(previous);
        // The mask has been put back before the checks, as a failing check leaves the slot at once
        // and the next test would inherit it.
        QVERIFY2(m_Messages.isEmpty(), qPrintable(m_Messages.join('|')));
        struct stat info;
        QVERIFY(::stat(QFile::encodeName(file).constData(), &info) == 0);
        // The file type is masked out, and the numbers are compared as octal text, so that a
        // failure reads like permissions.
        QCOMPARE(QString::number(info.st_mode & 0777, 8), QString::number(expected, 8));
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("\nProxyPassword=" + password + '\n'));
    }

private:
    MonitorConnectionHost m_Host;
    // Texts of the message boxes shown since init(), in their order.
    QStringList m_Messages;
};

MOX_TEST_MAIN(TestSettingsHandlers)
#include "tst_settingshandlers.moc"
