// The control-box model of the terminal settings dialog: where groups go,
// what each control starts with, radio lists, owned blocks, and the faults of
// a builder, which end the process and so run in a second copy of this
// program.
#include "terminal/settingsbox.h"
#include "terminal/settingsmemory.h"
#include "terminal/valuehandlers.h"

#include "faultchild.h"

#include "../common/isolatedhome.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Both ends of the fault runs use this name: initTestCase hands it to runIfAsked and builderFaults
// hands it to expectFatal, so the two must keep passing the same constant.
const char FaultVariable[] = "MOX_SETTINGS_BOX_FAULT";

// Fills the handler argument where a test looks only at what the builder stored.
void noHandler(panel_control *, ConfigWidget *, settings_store *, int) {}

// Performs the one misuse that name selects. The names are matched by spelling with the faultCase
// column of builderFaults_data, so a new case needs both a branch here and a row there; a name
// with no branch only creates the group and returns.
void runFaultCase(const QByteArray &name)
{
    settings_box *box = new_settings_box();
    control_group *group = get_group(box, "Window", "main", nullptr);
    if (name == "two-to-three") {
        // The group starts with one column, so this first call is legal. The next one goes from
        // two to three with neither side being one, which is the forbidden step.
        add_columns(group, 2, 50, 50);
        add_columns(group, 3, 30, 30, 40);
    } else if (name == "radio-value-missing") {
        // The group shortcut 'p' makes each button a label and a value. "Two" is followed by the
        // terminator where its value belongs.
        add_radio_buttons(group, "Pick:", 'p', 2, nullptr, noHandler, I(0),
                          {"One", I(1), "Two", nullptr});
    } else if (name == "radio-shortcut-missing") {
        // A group shortcut of 0 makes each button a label, a shortcut and a value. "Two" is
        // followed by I(2) where its shortcut belongs.
        add_radio_buttons(group, "Pick:", 0, 2, nullptr, noHandler, I(0),
                          {"One", 'o', I(1), "Two", I(2), nullptr});
    }
}

// Renders the groups in box order as "path:name", so one list comparison checks both order and
// identity. A null name prints as "(title)", while an empty name prints as nothing: the root group
// with an empty name becomes ":".
QStringList groupOutline(settings_box *box)
{
    QStringList outline;
    for (std::size_t i = 0; i < box->ngroups; ++i) {
        const control_group *group = box->groups[i];
        outline << QString::fromLatin1(group->path) + QLatin1Char(':') +
                       QString::fromLatin1(group->name ? group->name : "(title)");
    }
    return outline;
}

// Counts calls of countRelease across the whole process, so a test that reads it has to reset it
// first.
int releasedBlocks = 0;
// Passes the block to std::free, so it suits only memory from the malloc family.
void countRelease(void *block)
{
    ++releasedBlocks;
    std::free(block);
}

} // namespace

// Each test builds its own box, inspects the plain structures behind it and frees it, so the tests
// do not depend on one another's order. The class is declared in a .cpp file, which is why the
// generated .moc file has to be included at the end.
class TestSettingsBox : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before the first test function, so a copy started for a fault case gets
    // to runFaultCase before any ordinary test runs.
    void initTestCase() { FaultChild::runIfAsked(FaultVariable, runFaultCase); }

    // Position is the index find_group_position returns for the added path, given groups with the
    // existing paths in that order.
    void groupOrder_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("added");
        QTest::addColumn<int>("position");
        const QStringList three{"Window", "Window/Appearance", "Connection"};
        // "Window" is the shared element, and the last group that shares it is at index 1, so the
        // new one goes to 2, ahead of "Connection".
        QTest::newRow("a sibling after the deepest related path") << three << "Window/Colours" << 2;
        QTest::newRow("an unrelated path at the end") << three << "Terminal" << 3;
        // The path itself is already at index 2, and that index is returned rather than the one
        // after it.
        QTest::newRow("an existing path at its first group") << three << "Connection" << 2;
        QTest::newRow("a sub-path after its parent's sub-paths")
            << three << "Window/Appearance/Font" << 2;
        QTest::newRow("the root of an empty box") << QStringList() << "" << 0;
        // Paths are compared by whole elements between slashes: "Win" is not a parent of "Window",
        // but "Window/Appearance" at index 1 shares its first element, giving 2.
        QTest::newRow("a prefix that is no element")
            << QStringList{"Win", "Window/Appearance"} << "Window" << 2;
        // Indexes 1 and 2 share two elements with the added path and index 0 only one. The place
        // is after the last of the deepest matches, so 3, before "Window".
        QTest::newRow("the deeper of two related")
            << QStringList{"Connection", "Connection/SSH", "Connection/SSH/Kex", "Window"}
            << "Connection/SSH/Auth" << 3;
    }

    void groupOrder()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, added);
        QFETCH(int, position);
        settings_box *box = new_settings_box();
        // The temporary byte array dies at the end of this statement, yet the lookup below
        // compares against the path, so the box must hold its own copy.
        for (const QString &path : existing)
            get_group(box, path.toLatin1().constData(), "g", nullptr);
        QCOMPARE(find_group_position(box, added.toLatin1().constData()), position);
        free_settings_box(box);
    }

    void titlesAndReuse()
    {
        settings_box *box = new_settings_box();
        control_group *buttons = get_group(box, "", "", nullptr);
        control_group *main = get_group(box, "Session", "main", "Main things");
        control_group *other = get_group(box, "Session", "other", nullptr);
        get_group(box, "Session/Logging", "main", nullptr);
        // A title goes before the groups its path already has.
        control_group *title = add_panel_title(box, "Session", "Basic options");
        QCOMPARE(groupOutline(box), (QStringList{":", "Session:(title)", "Session:main",
                                                 "Session:other", "Session/Logging:main"}));
        // The null name is what tells a title from an ordinary group; the root group above has an
        // empty name, which is not the same.
        QVERIFY(!title->name);
        QCOMPARE(title->ncolumns, 0);
        QCOMPARE(title->ncontrols, std::size_t(0));
        QCOMPARE(QByteArray(title->title), QByteArray("Basic options"));

        // Path and name together identify a group. A second request returns the same pointer and
        // leaves the first title in place.
        QCOMPARE(get_group(box, "Session", "main", "ignored"), main);
        QCOMPARE(QByteArray(main->title), QByteArray("Main things"));
        QCOMPARE(get_group(box, "Session", "other", nullptr), other);
        QVERIFY(!other->title);
        QCOMPARE(get_group(box, "", "", nullptr), buttons);
        QCOMPARE(main->ncolumns, 1);
        // A new name of a path goes after the path's last group.
        get_group(box, "Session", "third", nullptr);
        // The last "Session" group was at index 3, so the new one takes 4 and pushes
        // "Session/Logging" to 5.
        QCOMPARE(groupOutline(box).at(4), QStringLiteral("Session:third"));
        // Four named groups, the title and "third" make six; the repeated requests above added
        // none.
        QCOMPARE(box->ngroups, std::size_t(6));
        free_settings_box(box);
    }

    void controlDefaults()
    {
        settings_box *box = new_settings_box();
        control_group *group = get_group(box, "Terminal", "main", nullptr);
        // An arbitrary number that is only passed in and compared with the stored context.
        const int key = 7;

        panel_control *text = add_text(group, "Words", "config-text");
        QCOMPARE(text->kind, int(CTRL_TEXT));
        QVERIFY(text->text.wrap);
        QVERIFY(!text->handler);
        QCOMPARE(text->column, 0);
        QCOMPARE(QByteArray(text->helpctx), QByteArray("config-text"));

        panel_control *edit =
            add_edit_box(group, "Name", 'n', 40, "config-name", conf_textfield_handler, I(key),
                         P(const_cast<edit_field_format *>(&edit_format_integer)));
        QCOMPARE(edit->kind, int(CTRL_EDITBOX));
        QCOMPARE(edit->editbox.shortcut, 'n');
        QCOMPARE(edit->editbox.percentwidth, 40);
        QVERIFY(!edit->editbox.password);
        QVERIFY(!edit->editbox.has_list);
        QCOMPARE(edit->context.i, intptr_t(key));
        QCOMPARE(edit->context2.p, static_cast<const void *>(&edit_format_integer));
        QVERIFY(edit->handler == conf_textfield_handler);
        QVERIFY(!edit->delay_taborder);
        QVERIFY(!edit->align_next_to);

        // The key and the invert flag travel in one integer, so the context must come back with
        // both parts intact.
        panel_control *check = add_check_box(group, "Tick", 't', nullptr, conf_checkmark_handler,
                                             I(key | CHECKBOX_INVERT));
        QCOMPARE(check->checkbox.shortcut, 't');
        QCOMPARE(check->context.i, intptr_t(key | CHECKBOX_INVERT));
        QCOMPARE(check->context2.p, nullptr);

        panel_control *button = add_push_button(group, "Go", 'g', nullptr, noHandler, I(0));
        QVERIFY(!button->button.isdefault);
        QVERIFY(!button->button.iscancel);

        panel_control *list = add_list_box(group, "List", 'l', nullptr, noHandler, I(0));
        QCOMPARE(list->listbox.height, 5);
        QVERIFY(!list->listbox.draglist);
        QCOMPARE(list->listbox.multisel, 0);
        QCOMPARE(list->listbox.percentwidth, 100);
        QCOMPARE(list->listbox.ncols, 0);
        QVERIFY(!list->listbox.percentages);
        QVERIFY(list->listbox.hscroll);

        // A drop list uses the same listbox fields as a list box; a height of 0 sets it apart from
        // the 5 rows above.
        panel_control *drop = add_drop_list(group, "Drop", 'd', 35, nullptr, noHandler, I(0));
        QCOMPARE(drop->listbox.height, 0);
        QCOMPARE(drop->listbox.percentwidth, 35);
        QVERIFY(!drop->listbox.hscroll);

        // The call takes no shortcut, so the 's' checked below comes from the builder itself.
        panel_control *drag = add_drag_list(group, "Order", nullptr, noHandler, I(0));
        QCOMPARE(drag->listbox.shortcut, 's');
        QCOMPARE(drag->listbox.height, 5);
        QVERIFY(drag->listbox.draglist);
        QCOMPARE(drag->listbox.percentwidth, 100);
        QVERIFY(!drag->listbox.hscroll);

        // No handler is passed here either: the builder installs conf_filefield_handler, and the
        // key becomes its context.
        panel_control *file = add_file_selector(group, "Log", 'f', "Wave Files (*.wav)", true,
                                                "Select file", "config-file", I(key));
        QCOMPARE(file->kind, int(CTRL_FILESELECT));
        QVERIFY(file->handler == conf_filefield_handler);
        QCOMPARE(QByteArray(file->fileselect.filter), QByteArray("Wave Files (*.wav)"));
        QVERIFY(file->fileselect.for_writing);
        QCOMPARE(QByteArray(file->fileselect.title), QByteArray("Select file"));
        QVERIFY(!file->fileselect.just_button);

        panel_control *font =
            add_font_selector(group, "Font", 'o', nullptr, conf_fontfield_handler, I(key));
        QCOMPARE(font->fontselect.shortcut, 'o');
        panel_control *delay = add_tab_delay(group, edit);
        QCOMPARE(delay->tabdelay.target, edit);

        // The tab delay counts as a control like the others, and ctrls keeps the order in which
        // they were added.
        QCOMPARE(group->ncontrols, std::size_t(10));
        QCOMPARE(group->ctrls[0], text);
        QCOMPARE(group->ctrls[9], delay);
        free_settings_box(box);
    }

    // Checks the column bookkeeping of a group: a change of count must start from or end at one
    // column, and a new control's column value encodes its span.
    void columnsRule()
    {
        settings_box *box = new_settings_box();
        control_group *group = get_group(box, "Window", "main", nullptr);
        panel_control *one = add_text(group, "one column", nullptr);
        QCOMPARE(one->column, 0);
        panel_control *two = add_columns(group, 2, 75, 25);
        QCOMPARE(two->columns.ncols, 2);
        QCOMPARE(two->columns.percentages[0], 75);
        QCOMPARE(two->columns.percentages[1], 25);
        QCOMPARE(group->ncolumns, 2);
        // A new control spans every column until the builder places it.
        panel_control *spanning = add_text(group, "wide", nullptr);
        // The upper 16 bits hold the span minus one and the lower bits are zero here. Two columns
        // give 1 << 16, three give 2 << 16, and a single column gives plain 0, as checked for the
        // first control.
        QCOMPARE(spanning->column, 1 << 16);
        panel_control *back = add_columns(group, 1, 100);
        QCOMPARE(back->columns.ncols, 1);
        // With one column there is nothing to divide, so the percentages stay null even though 100
        // was passed.
        QVERIFY(!back->columns.percentages);
        QCOMPARE(group->ncolumns, 1);
        // One to one is allowed too.
        add_columns(group, 1);
        // Allowed only because the group is back at one column; directly after the 75/25 split it
        // would be a fault.
        add_columns(group, 3, 30, 30, 40);
        QCOMPARE(add_text(group, "three", nullptr)->column, 2 << 16);
        free_settings_box(box);
    }

    void radioLists()
    {
        settings_box *box = new_settings_box();
        control_group *group = get_group(box, "Session", "main", nullptr);
        // Each button with its own shortcut: three entries a button.
        panel_control *own = add_radio_buttons(
            group, "Close window on exit:", 0, 4, "config-closeonexit", conf_radiobutton_handler,
            I(4),
            {"Always", 'a', I(0), "Never", 'n', I(1), "Only on clean exit", 'o', I(2), nullptr});
        // Nine entries before the terminator, three to a button, make three buttons.
        QCOMPARE(own->radio.nbuttons, 3);
        QVERIFY(own->radio.shortcuts);
        QCOMPARE(own->radio.shortcuts[0], 'a');
        QCOMPARE(own->radio.shortcuts[2], 'o');
        QCOMPARE(QByteArray(own->radio.buttons[2]), QByteArray("Only on clean exit"));
        QCOMPARE(own->radio.buttondata[1].i, intptr_t(1));
        // This is the layout width asked for, independent of the number of buttons.
        QCOMPARE(own->radio.ncolumns, 4);

        // A group shortcut: two entries a button, no shortcut array.
        panel_control *shared = add_radio_buttons(
            group, "Local echo:", 'l', 3, nullptr, conf_radiobutton_handler, I(5),
            {"Auto", I(2), "Force on", I(0), "Force off", I(1), nullptr, "never read", I(9)});
        // Reading stops at the first null label, so the two entries after it must not become a
        // fourth button.
        QCOMPARE(shared->radio.nbuttons, 3);
        QVERIFY(!shared->radio.shortcuts);
        QCOMPARE(shared->radio.shortcut, 'l');
        QCOMPARE(shared->radio.buttondata[0].i, intptr_t(2));
        QCOMPARE(shared->radio.buttondata[2].i, intptr_t(1));

        // A list holding just the terminator is valid and gives no buttons.
        panel_control *none = add_radio_buttons(group, "Empty", 'e', 2, nullptr,
                                                conf_radiobutton_handler, I(5), {nullptr});
        QCOMPARE(none->radio.nbuttons, 0);
        free_settings_box(box);
    }

    void ownedBlocks()
    {
        releasedBlocks = 0;
        settings_box *box = new_settings_box();
        void *counted = allocate_owned(box, 24, countRelease);
        // A request for zero bytes must still yield a non-null block that is registered for
        // release.
        void *empty = allocate_owned(box, 0, countRelease);
        void *plain = allocate_owned(box, 16, release_owned);
        QVERIFY(counted && empty && plain);
        // The last of the 24 bytes is zero, as blocks are handed out cleared.
        QCOMPARE(static_cast<unsigned char *>(counted)[23], 0);
        QCOMPARE(box->nfrees, std::size_t(3));
        // Releasing null must be harmless and must not touch the counter.
        release_owned(nullptr);
        QCOMPARE(releasedBlocks, 0);
        free_settings_box(box);
        // Three blocks were registered, but the one with release_owned bypasses countRelease,
        // leaving two counted.
        QCOMPARE(releasedBlocks, 2);
        // Freeing a null box must be accepted as well.
        free_settings_box(nullptr);
    }

    void manyGroupsAndControls()
    {
        // Past the first growth of every array.
        settings_box *box = new_settings_box();
        for (int g = 0; g < 300; ++g) {
            // Seven paths take turns, so groups 0, 7 and 14 all belong to "Panel/0". From the
            // eighth group on, nearly every insertion lands in the middle of the array and has to
            // shift later groups.
            const QByteArray path = "Panel/" + QByteArray::number(g % 7);
            // The name is the running number, so no call finds an existing group and 300 calls
            // must give 300 groups.
            control_group *group =
                get_group(box, path.constData(), QByteArray::number(g).constData(), nullptr);
            for (int c = 0; c < 40; ++c)
                add_check_box(group, "box", 'b', nullptr, conf_checkmark_handler, I(c));
            allocate_owned(box, 8, nullptr);
        }
        QCOMPARE(box->ngroups, std::size_t(300));
        // The groups of each path stay together.
        QStringList seen;
        for (std::size_t i = 0; i < box->ngroups; ++i) {
            const QString path = QString::fromLatin1(box->groups[i]->path);
            if (seen.isEmpty() || seen.last() != path) {
                // A path that differs from the previous one must be new; if it was seen before,
                // its groups have been split by another path.
                QVERIFY2(!seen.contains(path), qPrintable(path));
                seen << path;
            }
            QCOMPARE(box->groups[i]->ncontrols, std::size_t(40));
        }
        free_settings_box(box);
    }

    // The first column selects a branch of runFaultCase, the second is the text handed to
    // expectFatal. The messages are spelled out here, so rewording one in the builder means
    // changing its row too.
    void builderFaults_data()
    {
        QTest::addColumn<QByteArray>("faultCase");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("two columns straight to three")
            << QByteArray("two-to-three") << QByteArray("s->ncolumns == 1 || ncolumns == 1");
        QTest::newRow("a button without its value")
            << QByteArray("radio-value-missing") << QByteArray("radio button list: value expected");
        QTest::newRow("a button without its shortcut")
            << QByteArray("radio-shortcut-missing")
            << QByteArray("radio button list: shortcut expected");
    }

    void builderFaults()
    {
        QFETCH(QByteArray, faultCase);
        QFETCH(QByteArray, message);
        FaultChild::expectFatal(FaultVariable, faultCase, message);
    }
};

MOX_ISOLATED_GUILESS_MAIN(TestSettingsBox)
#include "tst_settingsbox.moc"
