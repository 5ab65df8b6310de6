// The panel builders of the terminal settings: the box they fill, compared
// with outlines written by hand from the panel descriptions (every control
// of the normal dialog, the panels and groups of the other cases), the
// panel titles, the protocol table, the platform builder's additions and
// moves, and its faults.
#include "paneloutline.h"

#include "terminal/protocoltable.h"
#include "terminal/settingsmemory.h"

#include "faultchild.h"

#include "../common/isolatedhome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The same key goes to runIfAsked in initTestCase and to expectFatal in builderFaults; both ends
// have to agree on it for a case name to reach runFaultCase.
const char FaultVariable[] = "MOX_SETTINGS_PANELS_FAULT";

// Only the address counts: it differs from conf_radiobutton_handler, the handler named in the
// condition that builderFaults expects to fail.
void foreignHandler(panel_control *, ConfigWidget *, settings_store *, int) {}

// A box whose radio the platform builder extends has a handler of another
// kind: a fault of the builders, never of stored data.
void runFaultCase(const QByteArray &name)
{
    // A plain pointer and not a Box, since the last call is expected to end the process instead of
    // returning.
    settings_box *box = new_settings_box();
    if (name == "bell") {
        control_group *group = get_group(box, "Terminal/Bell", "style", "Set the style of bell");
        // Path, group name and label repeat what platformAdditions looks up, so the platform
        // builder meets this radio where it would otherwise find the common one. The shortcut 'b'
        // belongs to the whole radio, so the button entry holds just a label and a value.
        add_radio_buttons(group, "Action to happen when a bell occurs:", 'b', 1, nullptr,
                          foreignHandler, I(Beep), {"None (bell disabled)", I(0), nullptr});
    } else if (name == "linedraw") {
        control_group *group = get_group(box, "Window/Translation", "linedraw",
                                         "Adjust how MOX handles line drawing characters");
        // This handler is one the builders really use, yet still not conf_radiobutton_handler, so
        // a known handler of the wrong kind is covered too. With '\0' as the radio's shortcut,
        // each button entry carries its own, here 'u' between label and value.
        add_radio_buttons(group, "Handling of line drawing characters:", '\0', 1, nullptr,
                          conf_radiobutton_flag_handler, I(FontVTMode),
                          {"Use Unicode line drawing code points", 'u', I(4), nullptr});
    }
    add_platform_panels(box, 0, false, false, 3);
}

// Lets Box release through free_settings_box and not delete, also when a failed QCOMPARE or
// QVERIFY returns early from a test.
struct BoxDeleter
{
    void operator()(settings_box *box) const { free_settings_box(box); }
};
using Box = std::unique_ptr<settings_box, BoxDeleter>;

// The fixture's lines, without its comment lines.
QStringList fixture(const QString &name)
{
    QFile file(qEnvironmentVariable("MOX_TEST_FIXTURES") + QStringLiteral("/panels/") + name);
    // The failure comes back as a one-line outline, so the first comparison in outlines() fails
    // and prints the path that could not be read.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("cannot read ") + file.fileName()};
    QStringList lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // The newline at the end of the file yields one last empty piece, which is dropped here.
        // Leading spaces are kept because indentation is part of an outline line, and a '#' marks
        // a comment only in the first column.
        if (!line.isEmpty() && !line.startsWith('#'))
            lines << QString::fromLatin1(line);
    }
    return lines;
}

// Returns the first group whose path and name both match, or null. Groups with a null name are
// passed over, so a panel's title group can't be found this way. The group still belongs to the
// box and must not be used after the Box is gone.
control_group *findGroup(settings_box *box, const char *path, const char *name)
{
    for (std::size_t g = 0; g < box->ngroups; ++g) {
        control_group *group = box->groups[g];
        if (qstrcmp(group->path, path) == 0 && group->name && qstrcmp(group->name, name) == 0)
            return group;
    }
    return nullptr;
}

panel_control *findControl(control_group *group, const char *label)
{
    // A null group ends the loop at once, so findControl(findGroup(...)) gives null when either
    // step fails and one QVERIFY covers both. A control with a null label matches no text, as
    // qstrcmp accepts null.
    for (std::size_t c = 0; group && c < group->ncontrols; ++c) {
        if (qstrcmp(group->ctrls[c]->label, label) == 0)
            return group->ctrls[c];
    }
    return nullptr;
}

// The group must not be null, unlike in findControl. A control without a label becomes "-", so the
// list keeps the position and number of all controls.
QStringList labels(const control_group *group)
{
    QStringList found;
    for (std::size_t c = 0; c < group->ncontrols; ++c)
        found << QString::fromLatin1(group->ctrls[c]->label ? group->ctrls[c]->label : "-");
    return found;
}

// The stored values in display order, which need not be ascending: the line-drawing radio gives 4,
// 3, 0, 1, 2. Call it for radio controls only, as it reads the radio member.
QList<int> buttonValues(const panel_control *radio)
{
    QList<int> values;
    for (int i = 0; i < radio->radio.nbuttons; ++i)
        values << int(radio->radio.buttondata[i].i);
    return values;
}

} // namespace

// No test hands a box on to another; what they share is the working folder set in initTestCase, so
// a single test can be run by itself.
class TestSettingsPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Comes first so that a process asked for a fault case gets to runFaultCase before the
        // folder changes or a test runs.
        FaultChild::runIfAsked(FaultVariable, runFaultCase);
        // The session list reads the working folder: an empty one.
        QVERIFY(m_Folder.isValid());
        // The working folder belongs to the whole process, so this holds for every box built
        // afterwards.
        QVERIFY(QDir::setCurrent(m_Folder.path()));
    }

    void outlines_data()
    {
        QTest::addColumn<bool>("midSession");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<int>("protocolInfo");
        // The detail travels as an int and is cast back to outline::Detail in outlines().
        QTest::addColumn<int>("detail");
        QTest::addColumn<QString>("file");
        QTest::newRow("normal SSH dialog, every control")
            << false << 3 << 0 << int(outline::Controls) << "normal-ssh.txt";
        QTest::newRow("mid-session SSH") << true << 3 << 0 << int(outline::Groups) << "mid-ssh.txt";
        QTest::newRow("mid-session SSH, reduced")
            << true << 3 << 1 << int(outline::Groups) << "mid-ssh-reduced.txt";
        // Shares its fixture with the row above: a protocolInfo of 1 and one of -1 must give the
        // same groups, so the sign makes no difference here.
        QTest::newRow("mid-session SSH, reduced by -1")
            << true << 3 << -1 << int(outline::Groups) << "mid-ssh-reduced.txt";
        QTest::newRow("reduced, not in mid-session")
            << false << 3 << 1 << int(outline::Groups) << "reduced.txt";
        QTest::newRow("a negative protocol")
            << false << -1 << 0 << int(outline::Groups) << "negative.txt";
        QTest::newRow("mid-session Telnet")
            << true << 1 << 0 << int(outline::Groups) << "mid-telnet.txt";
    }

    void outlines()
    {
        QFETCH(bool, midSession);
        QFETCH(int, protocol);
        QFETCH(int, protocolInfo);
        QFETCH(int, detail);
        QFETCH(QString, file);
        Box box(outline::builtBox(midSession, protocol, protocolInfo));
        const QStringList built = outline::boxOutline(box.get(), outline::Detail(detail));
        const QStringList expected = fixture(file);
        // Lines are compared before sizes so that a failure shows the first differing line and not
        // just two counts. With 10 built and 12 expected lines that agree as far as they go, the
        // loop passes and the size check reports 10 against 12.
        for (qsizetype i = 0; i < std::min(built.size(), expected.size()); ++i)
            QCOMPARE(built.at(i), expected.at(i));
        QCOMPARE(built.size(), expected.size());
    }

    void panelTitles()
    {
        Box box(outline::builtBox(false, 3, 0));
        QStringList titled;
        for (std::size_t g = 0; g < box->ngroups; ++g) {
            // A null name marks the group that carries a panel's title. The buttons' group with
            // the empty path is missing from the expected list, so its name must not be null.
            if (!box->groups[g]->name)
                titled << QString::fromLatin1(box->groups[g]->path);
        }
        // The creation order; the serial panel never appears.
        const QStringList expected{
            "Session",
            "Session/Logging",
            "Terminal",
            "Terminal/Keyboard",
            "Terminal/Bell",
            "Terminal/Features",
            "Window",
            "Window/Appearance",
            "Window/Behaviour",
            "Window/Translation",
            "Window/Selection",
            "Window/Selection/Copy",
            "Window/Colours",
            "Connection",
            "Connection/Data",
            "Connection/Proxy",
            "Connection/SSH",
            "Connection/SSH/Kex",
            "Connection/SSH/Host keys",
            "Connection/SSH/Cipher",
            "Connection/SSH/Auth",
            "Connection/SSH/Auth/Credentials",
            "Connection/SSH/Auth/GSSAPI",
            "Connection/SSH/TTY",
            "Connection/SSH/X11",
            "Connection/SSH/Tunnels",
            "Connection/SSH/Bugs",
            "Connection/SSH/More bugs",
            "Connection/Telnet",
            "Connection/Rlogin",
            "Connection/SUPDUP",
        };
        QCOMPARE(titled, expected);
        // Guards the list above: a panel added to both the builder and the list still has to be
        // counted here on purpose.
        QCOMPARE(titled.size(), 31);
        // No "%s" is left in any title.
        for (std::size_t g = 0; g < box->ngroups; ++g) {
            const char *title = box->groups[g]->title;
            // Stricter than a search for "%s": a title with any percent sign fails. Groups without
            // a title are allowed.
            QVERIFY2(!title || !std::strchr(title, '%'), title);
        }
    }

    void protocolTable()
    {
        struct Entry
        {
            const char *settings, *display;
            int number, port, flags;
        };
        // Compared index by index, so the order of the table is checked as well as its contents.
        // The numbers are the protocol values the other tests pass in, such as 3 for SSH and 6 for
        // SUPDUP.
        const Entry expected[] = {{"ssh", "SSH", 3, 22, 12},
                                  {"telnet", "Telnet", 1, 23, 0},
                                  {"rlogin", "Rlogin", 2, 513, 0},
                                  {"supdup", "SUPDUP", 6, 95, 3},
                                  {"ssh-connection", "Bare ssh-connection", 4, 0, 12}};
        // Checked before the loop, which uses the same count to index the five expected entries.
        QCOMPARE(PROTOCOL_COUNT, 5);
        for (int i = 0; i < PROTOCOL_COUNT; ++i) {
            QCOMPARE(protocol_table[i].settings_name, expected[i].settings);
            QCOMPARE(protocol_table[i].display_name, expected[i].display);
            QCOMPARE(protocol_table[i].number, expected[i].number);
            QCOMPARE(protocol_table[i].default_port, expected[i].port);
            QCOMPARE(protocol_table[i].flags, expected[i].flags);
        }
        // Both values would be wrong in different ways if the lookup went by position: 0 is a
        // valid index but no protocol's number, and 5 lies between the used numbers 4 and 6.
        QVERIFY(!find_protocol(0));
        QVERIFY(!find_protocol(5));
    }

    void platformAdditions()
    {
        Box box(outline::builtBox(false, 3, 0));
        // The bell radio ends with five buttons, the line-drawing radio with
        // the stored values in display order.
        panel_control *bell = findControl(findGroup(box.get(), "Terminal/Bell", "style"),
                                          "Action to happen when a bell occurs:");
        QVERIFY(bell);
        QCOMPARE(bell->radio.nbuttons, 5);
        QCOMPARE(buttonValues(bell), QList<int>({0, 1, 2, 3, 4}));
        // No button of this radio has a shortcut of its own, so the array must stay null even
        // after the platform builder has added buttons.
        QVERIFY(!bell->radio.shortcuts);
        panel_control *linedraw =
            findControl(findGroup(box.get(), "Window/Translation", "linedraw"),
                        "Handling of line drawing characters:");
        QVERIFY(linedraw);
        QCOMPARE(buttonValues(linedraw), QList<int>({4, 3, 0, 1, 2}));
        // The length is given because the array holds one character for each button and need not
        // end in a zero. Read beside the values above, 'u' goes with 4, 'p' with 3, 'x' with 0,
        // 'b' with 1 and 'e' with 2; a button moved without its shortcut would fail here.
        QCOMPARE(QByteArray(linedraw->radio.shortcuts, 5), QByteArray("upxbe"));
        // The full-screen box right after "Display scrollbar".
        QCOMPARE(labels(findGroup(box.get(), "Window", "scrollback")),
                 QStringList(
                     {"Lines of scrollback", "Display scrollbar",
                      "Display scrollbar in full screen mode", "Reset scrollback on keypress",
                      "Reset scrollback on display activity", "Push erased text into scrollback"}));
        // The mouse action first in its group.
        QCOMPARE(labels(findGroup(box.get(), "Window/Selection", "mouse")).first(),
                 QStringLiteral("Action of mouse buttons:"));
    }

    void proxyLocalCommand()
    {
        // The common builder alone offers no local command; the platform's
        // sets the bit on the proxy list.
        Box common(new_settings_box());
        build_settings_panels(common.get(), false, 3, 0);
        panel_control *list =
            findControl(findGroup(common.get(), "Connection/Proxy", "basics"), "Proxy type:");
        QVERIFY(list);
        // Only the lowest bit is tested, so other bits in the context may change freely.
        QCOMPARE(list->context.i & 1, intptr_t(0));
        // Runs on the same box, and list is read again without a new lookup: the platform builder
        // has to change the existing control in place.
        add_platform_panels(common.get(), 0, false, false, 3);
        QCOMPARE(list->context.i & 1, intptr_t(1));
        // In mid-session the group the platform asks for is made empty.
        Box mid(outline::builtBox(true, 3, 0));
        control_group *basics = findGroup(mid.get(), "Connection/Proxy", "basics");
        QVERIFY(basics);
        QCOMPARE(basics->ncontrols, std::size_t(0));
        QVERIFY(!basics->title);
    }

    void groupsMadeByThePlatform_data()
    {
        QTest::addColumn<bool>("midSession");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QStringList>("controls");
        // SUPDUP forbids resizing: mid-session only the platform's radio.
        QTest::newRow("size mid-session under SUPDUP")
            << true << 6 << QByteArray("Window") << QByteArray("size")
            << QStringList{"When window is resized:"};
        // The two "-" entries are controls without a label; they count, so the platform's radio
        // must come fifth, after all the common ones.
        QTest::newRow("size mid-session under SSH")
            << true << 3 << QByteArray("Window") << QByteArray("size")
            << QStringList{"-", "Columns", "Rows", "-", "When window is resized:"};
        QTest::newRow("x11 mid-session")
            << true << 3 << QByteArray("Connection/SSH/X11") << QByteArray("x11")
            << QStringList{"X authority file for local display"};
        QTest::newRow("basics mid-session")
            << true << 3 << QByteArray("Connection/Proxy") << QByteArray("basics") << QStringList{};
        // Together with the next row this shows what a running session leaves out: of the four
        // controls, the first two disappear and the last two stay.
        QTest::newRow("the Telnet panel mid-session")
            << true << 1 << QByteArray("Connection/Telnet") << QByteArray("protocol")
            << QStringList{"Keyboard sends Telnet special commands",
                           "Return key sends Telnet New Line instead of ^M"};
        QTest::newRow("the Telnet panel")
            << false << 1 << QByteArray("Connection/Telnet") << QByteArray("protocol")
            << QStringList{"Handling of OLD_ENVIRON ambiguity:", "Telnet negotiation mode:",
                           "Keyboard sends Telnet special commands",
                           "Return key sends Telnet New Line instead of ^M"};
        QTest::newRow("mid-session SSH protocol options")
            << true << 3 << QByteArray("Connection/SSH") << QByteArray("protocol")
            << QStringList{"Enable compression"};
    }

    void groupsMadeByThePlatform()
    {
        QFETCH(bool, midSession);
        QFETCH(int, protocol);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, name);
        QFETCH(QStringList, controls);
        Box box(outline::builtBox(midSession, protocol, 0));
        control_group *group = findGroup(box.get(), path.constData(), name.constData());
        // Needed before labels(), which reads through the pointer. It also tells a missing group
        // from an empty one, which matters for the "basics" row with its empty list.
        QVERIFY(group);
        QCOMPARE(labels(group), controls);
    }

    void midSessionButtons()
    {
        Box box(outline::builtBox(true, 1, 0));
        // The first four outline lines are the root group: its heading, its columns and two
        // buttons. Columns count from 0, so @3 and @4 are the last two of five.
        const QStringList root = outline::boxOutline(box.get(), outline::Controls).mid(0, 4);
        QCOMPARE(root, QStringList({"[] \"\"", "  columns 5 20,20,20,20,20",
                                    "  button @3 \"Apply\" a session_list_handler - default",
                                    "  button @4 \"Cancel\" c session_list_handler - cancel"}));
        // Without Load and Delete; the logging radio without the SSH kinds.
        QCOMPARE(labels(findGroup(box.get(), "Session", "savedsessions")),
                 QStringList({"-", "Saved Sessions", "-", "-", "-", "Save", "-"}));
        QCOMPARE(findControl(findGroup(box.get(), "Session/Logging", "main"), "Session logging:")
                     ->radio.nbuttons,
                 3);
        // The box was built for protocol 1, Telnet, so the SSH logging group must be absent
        // altogether, not just empty.
        QVERIFY(!findGroup(box.get(), "Session/Logging", "ssh"));
    }

    void helpButton()
    {
        Box box(new_settings_box());
        build_settings_panels(box.get(), false, 3, 0);
        add_platform_panels(box.get(), 77, true, false, 3);
        // Skips the four root lines made by the common builder and takes the next two, so the
        // platform's buttons must follow directly after them, with About before Help.
        const QStringList root = outline::boxOutline(box.get(), outline::Controls).mid(4, 2);
        QCOMPARE(root, QStringList({"  button @0 \"About\" a - -", "  button @1 \"Help\" h - -"}));
    }

    void builderFaults_data()
    {
        QTest::addColumn<QByteArray>("faultCase");
        // The case names must match the strings compared in runFaultCase; any other name would
        // hand the platform builder an empty box.
        QTest::newRow("the bell radio") << QByteArray("bell");
        QTest::newRow("the line-drawing radio") << QByteArray("linedraw");
    }

    void builderFaults()
    {
        QFETCH(QByteArray, faultCase);
        // One text serves both cases, since each radio has a handler other than the one required.
        // It repeats the failing condition literally, so rewording that condition in the builder
        // means changing it here.
        FaultChild::expectFatal(FaultVariable, faultCase,
                                QByteArray("c->handler == conf_radiobutton_handler"));
    }

private:
    // A member, so that the folder outlives every test; QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir m_Folder;
};

MOX_ISOLATED_GUILESS_MAIN(TestSettingsPanels)
#include "tst_settingspanels.moc"
