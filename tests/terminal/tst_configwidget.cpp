// The terminal settings widget over hand-built boxes, rendered by the same
// function set-up uses: the tree and pages, the widget of each kind with its
// label and mnemonic, the grid placement, hidden paths, the action buttons,
// the control operations, and which widget signals reach a handler.
#include "common/dialogrunner.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitorhost.h"
#include "terminal/configlistwidget.h"
#include "terminal/configwidget.h"
#include "terminal/sessionsettings.h"
#include "terminal/settingsbox.h"
#include "terminal/settingsmemory.h"
#include "terminal/settingsstore.h"
#include "terminal/trlttygridlayout.h"
#include "terminal/uxstore.h"
#include "terminal/valuehandlers.h"

#include "../common/isolatedhome.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>

namespace {

// What reached the recording handler: "label:event".
QStringList events;

void recordingHandler(panel_control *ctrl, ConfigWidget *dialog, settings_store *, int event)
{
    events << QString::fromLatin1(ctrl->label ? ctrl->label : "") + QLatin1Char(':') +
                  QString::number(event);
    // A handler that changes another control: that is no edit.
    if (event == EVENT_ACTION && ctrl->context.p)
        dialog->setEditText(static_cast<panel_control *>(ctrl->context.p), "set by a handler");
}

settings_store *loadedStore()
{
    settings_store *store = store_new();
    load_session_settings(nullptr, store);
    return store;
}

QByteArray savedText(settings_store *store)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    settings_writer *writer = open_writer_on_device(&buffer);
    save_session_settings(writer, store);
    const QByteArray text = buffer.data();
    close_writer(writer);
    return text;
}

template<typename T>
T *only(ConfigWidget *widget, panel_control *ctrl)
{
    const QList<QWidget *> widgets = widget->widgetsFor(ctrl);
    return widgets.size() == 1 ? qobject_cast<T *>(widgets.first()) : nullptr;
}

// The sub-grid an item sits in and where: "row,column,span/index".
QString placeOf(QGridLayout *grid, QObject *item)
{
    for (int i = 0; i < grid->count(); ++i) {
        QLayout *cell = grid->itemAt(i)->layout();
        auto *subGrid = qobject_cast<QGridLayout *>(cell);
        if (!subGrid)
            continue;
        for (int j = 0; j < subGrid->count(); ++j) {
            QLayoutItem *inner = subGrid->itemAt(j);
            if (inner->widget() == item || inner->layout() == item) {
                int row, column, rowSpan, columnSpan;
                grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
                int innerRow, innerColumn, innerRowSpan, innerColumnSpan;
                subGrid->getItemPosition(j, &innerRow, &innerColumn, &innerRowSpan,
                                         &innerColumnSpan);
                return QStringLiteral("%1,%2,%3/%4")
                    .arg(row)
                    .arg(column)
                    .arg(columnSpan)
                    .arg(innerRow);
            }
        }
    }
    return QStringLiteral("none");
}

int releasedBlocks = 0;
void countRelease(void *block)
{
    ++releasedBlocks;
    std::free(block);
}

// Every kind of control on two panels, with a title group and a tree of
// paths; the widget renders it as set-up would.
struct KindsBox
{
    settings_box *box = new_settings_box();
    panel_control *text, *edit, *combo, *password, *radio, *ownRadio, *check, *button, *list, *drop,
        *drag, *columnsList, *file, *font, *rows, *unlabelled;

    KindsBox()
    {
        add_panel_title(box, "Terminal", "Options controlling the terminal emulation");
        control_group *group = get_group(box, "Terminal", "main", "Set various terminal options");
        text = add_text(group, "Plain words", nullptr);
        edit = add_edit_box(group, "Answerback to ^E:", 's', 100, nullptr, recordingHandler,
                            P(nullptr), P(nullptr));
        combo = add_edit_box(group, "Printer to send ANSI printer output to:", 'p', 100, nullptr,
                             recordingHandler, P(nullptr), P(nullptr));
        combo->editbox.has_list = true;
        password = add_edit_box(group, "Password", 'w', 50, nullptr, recordingHandler, P(nullptr),
                                P(nullptr));
        password->editbox.password = true;
        radio =
            add_radio_buttons(group, "Local echo:", 'l', 3, nullptr, recordingHandler, P(nullptr),
                              {"Auto", I(2), "Force on", I(0), "Force off", I(1), nullptr});
        ownRadio = add_radio_buttons(
            group, "Close window on exit:", 0, 4, nullptr, recordingHandler, P(nullptr),
            {"Always", 'a', I(0), "Never", 'n', I(1), "Only on clean exit", 'o', I(2), nullptr});
        check = add_check_box(group, "Auto wrap mode initially on", 'w', nullptr, recordingHandler,
                              P(nullptr));
        button = add_push_button(group, "Go", 'g', nullptr, recordingHandler, P(edit));
        button->button.isdefault = true;
        control_group *lists = get_group(box, "Terminal/Lists", "lists", nullptr);
        list = add_list_box(lists, "Saved Sessions", 'e', nullptr, recordingHandler, P(nullptr));
        drop = add_drop_list(lists, "Proxy type:", 't', 40, nullptr, recordingHandler, P(nullptr));
        drag =
            add_drag_list(lists, "Cipher selection policy:", nullptr, recordingHandler, P(nullptr));
        columnsList =
            add_list_box(lists, "Character classes:", 'e', nullptr, recordingHandler, P(nullptr));
        columnsList->listbox.ncols = 3;
        file = add_file_selector(lists, "Log file name:", 'f', nullptr, true, "Select", nullptr,
                                 I(LogFileName));
        font = add_font_selector(lists, "Font used in the terminal window", 'n', nullptr,
                                 conf_fontfield_handler, I(Font));
        rows = add_edit_box(lists, "Rows", 'l', 100, nullptr, recordingHandler, P(nullptr),
                            P(nullptr));
        unlabelled = add_edit_box(lists, nullptr, 'x', 100, nullptr, recordingHandler, P(nullptr),
                                  P(nullptr));
        add_tab_delay(lists, edit);
        add_panel_title(box, "Window", "Options controlling the window");
        get_group(box, "Window/Appearance/Font settings", "font", "Font");
    }
};

} // namespace

class TestConfigWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        MessageBoxManager::instance()->setAnswerer([this](const MessageBoxManager::Request &r) {
            m_Boxes.append(r);
            return QMessageBox::Ok;
        });
    }

    void init()
    {
        events.clear();
        m_Boxes.clear();
        m_Store = loadedStore();
    }

    void cleanup()
    {
        DialogRunner::setFileAnswerer({});
        DialogRunner::setFontAnswerer({});
        store_free(m_Store);
    }

    void treeAndPages()
    {
        KindsBox kinds;
        ConfigWidget widget(false);
        widget.renderBox(kinds.box, m_Store, nullptr);
        QTreeWidget *tree = widget.categoryTree();
        QCOMPARE(tree->headerItem()->text(0), QStringLiteral("Category"));
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Terminal"));
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Lists"));
        QTreeWidgetItem *window = tree->topLevelItem(1);
        QCOMPARE(window->text(0), QStringLiteral("Window"));
        // A path's missing parents get their (empty) pages on the way.
        QCOMPARE(window->child(0)->text(0), QStringLiteral("Appearance"));
        QCOMPARE(window->child(0)->child(0)->text(0), QStringLiteral("Font settings"));
        QVERIFY(window->child(0)->child(0)->isExpanded() || window->child(0)->isExpanded());
        QCOMPARE(widget.pageStack()->count(), 5);

        // Choosing an item shows its page.
        tree->setCurrentItem(window->child(0));
        QCOMPARE(widget.pageStack()->currentWidget(),
                 widget.pageForPath(QStringLiteral("Window/Appearance")));
        QCOMPARE(widget.itemForPage(widget.pageStack()->currentWidget()), window->child(0));

        // The tree is as wide as the longest path's characters.
        const int width = tree->fontMetrics().averageCharWidth() *
                          int(qstrlen("Window/Appearance/Font settings"));
        QCOMPARE(tree->minimumWidth(), width);
        QCOMPARE(tree->maximumWidth(), width);

        // The title group is a label on the page; a named group a box.
        QWidget *page = widget.pageForPath(QStringLiteral("Terminal"));
        const QList<QLabel *> labels = page->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first()->text(),
                 QStringLiteral("Options controlling the terminal emulation"));
        const QList<QGroupBox *> boxes = page->findChildren<QGroupBox *>();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->title(), QStringLiteral("Set various terminal options"));
        QVERIFY(widget.pageForPath(QStringLiteral("Terminal/Lists"))
                    ->findChildren<QGroupBox *>()
                    .first()
                    ->title()
                    .isEmpty());
        // Every page ends in a spacer that keeps its content at the top.
        auto *pageGrid = static_cast<QGridLayout *>(page->layout());
        QLayoutItem *last = pageGrid->itemAtPosition(pageGrid->rowCount() - 1, 0);
        QVERIFY(last && last->spacerItem());
        QCOMPARE(last->spacerItem()->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    }

    void widgetsOfEachKind()
    {
        KindsBox kinds;
        ConfigWidget widget(false);
        widget.renderBox(kinds.box, m_Store, nullptr);

        auto *text = only<QLabel>(&widget, kinds.text);
        QVERIFY(text && text->wordWrap());
        QCOMPARE(text->text(), QStringLiteral("Plain words"));

        auto *edit = only<QLineEdit>(&widget, kinds.edit);
        QVERIFY(edit);
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        QCOMPARE(widget.labelFor(edit)->text(), QStringLiteral("An&swerback to ^E:"));
        QCOMPARE(widget.labelFor(edit)->buddy(), edit);

        auto *combo = only<QComboBox>(&widget, kinds.combo);
        QVERIFY(combo && combo->isEditable());
        QCOMPARE(widget.labelFor(combo)->text(),
                 QStringLiteral("&Printer to send ANSI printer output to:"));
        QCOMPARE(only<QLineEdit>(&widget, kinds.password)->echoMode(), QLineEdit::Password);

        // A group shortcut on the label, whose buddy is the first button.
        const QList<QWidget *> buttons = widget.widgetsFor(kinds.radio);
        QCOMPARE(buttons.size(), 3);
        auto *first = qobject_cast<QRadioButton *>(buttons.first());
        QCOMPARE(first->text(), QStringLiteral("Auto"));
        QCOMPARE(first->group()->id(first), 0);
        QCOMPARE(first->group()->id(qobject_cast<QAbstractButton *>(buttons.at(2))), 2);
        QLabel *radioLabel = nullptr;
        for (QLabel *label : widget.findChildren<QLabel *>()) {
            if (label->text() == QStringLiteral("&Local echo:"))
                radioLabel = label;
        }
        QVERIFY(radioLabel);
        QCOMPARE(radioLabel->buddy(), first);
        // Each button its own shortcut.
        const QList<QWidget *> own = widget.widgetsFor(kinds.ownRadio);
        QCOMPARE(qobject_cast<QRadioButton *>(own.at(0))->text(), QStringLiteral("&Always"));
        QCOMPARE(qobject_cast<QRadioButton *>(own.at(2))->text(),
                 QStringLiteral("&Only on clean exit"));
        // Four columns for three buttons are three.
        QCOMPARE(kinds.ownRadio->radio.ncolumns, 3);
        QCOMPARE(kinds.radio->radio.ncolumns, 3);

        auto *check = only<QCheckBox>(&widget, kinds.check);
        QCOMPARE(check->text(), QStringLiteral("Auto &wrap mode initially on"));
        auto *button = only<QPushButton>(&widget, kinds.button);
        QCOMPARE(button->text(), QStringLiteral("&Go"));
        QVERIFY(button->isDefault());

        auto *list = only<ConfigListWidget>(&widget, kinds.list);
        QVERIFY(list);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list->dragDropMode(), QAbstractItemView::NoDragDrop);
        QCOMPARE(widget.labelFor(list)->text(), QStringLiteral("Sav&ed Sessions"));
        auto *drop = only<QComboBox>(&widget, kinds.drop);
        QVERIFY(drop && !drop->isEditable());
        QCOMPARE(only<ConfigListWidget>(&widget, kinds.drag)->dragDropMode(),
                 QAbstractItemView::InternalMove);
        QCOMPARE(widget.labelFor(widget.widgetsFor(kinds.drag).first())->text(),
                 QStringLiteral("Cipher &selection policy:"));
        QCOMPARE(only<ConfigListWidget>(&widget, kinds.columnsList)->selectionMode(),
                 QAbstractItemView::MultiSelection);

        // Selector rows: a line edit with its label and a button beside it.
        auto *fileEdit = only<QLineEdit>(&widget, kinds.file);
        QCOMPARE(widget.labelFor(fileEdit)->text(), QStringLiteral("Log &file name:"));
        QCOMPARE(widget.labelFor(fileEdit)->buddy(), fileEdit);
        auto *fontEdit = only<QLineEdit>(&widget, kinds.font);
        QCOMPARE(widget.labelFor(fontEdit)->text(),
                 QStringLiteral("Fo&nt used in the terminal window"));
        QStringList selectorButtons;
        for (QPushButton *push : widget.findChildren<QPushButton *>())
            selectorButtons << push->text();
        QVERIFY(selectorButtons.contains(QStringLiteral("Browse...")));
        QVERIFY(selectorButtons.contains(QStringLiteral("Change...")));

        // A shortcut the label lacks marks nothing.
        QCOMPARE(widget.labelFor(only<QLineEdit>(&widget, kinds.rows))->text(),
                 QStringLiteral("Rows"));
        QVERIFY(!widget.labelFor(only<QLineEdit>(&widget, kinds.unlabelled)));
        QCOMPARE(widget.controlFor(edit), kinds.edit);
    }

    void mnemonics_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first occurrence, any case") << "Host Name"
                                                    << "n"
                                                    << "Host &Name";
        QTest::newRow("upper-case shortcut") << "port"
                                             << "P"
                                             << "&port";
        QTest::newRow("missing from the label") << "Rows"
                                                << "l"
                                                << "Rows";
        QTest::newRow("no shortcut") << "Rows"
                                     << ""
                                     << "Rows";
    }

    void mnemonics()
    {
        QFETCH(QString, label);
        QFETCH(QString, shortcut);
        QFETCH(QString, shown);
        QCOMPARE(
            ConfigWidget::withMnemonic(label, shortcut.isEmpty() ? 0 : shortcut.at(0).toLatin1()),
            shown);
    }

    void placement_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QStringList>("places");
        QTest::newRow("column 0 after column 1 starts a new row")
            << 2 << QList<int>{0, 1, 0} << QStringList{"0,0,1/0", "0,1,1/0", "1,0,1/0"};
        QTest::newRow("two at column 0 stack in one cell")
            << 2 << QList<int>{0, 0, 1} << QStringList{"0,0,1/0", "0,0,1/1", "0,1,1/0"};
        QTest::newRow("two at column 1 stack too")
            << 2 << QList<int>{1, 1, 0} << QStringList{"0,1,1/0", "0,1,1/1", "1,0,1/0"};
        QTest::newRow("a position past the columns wraps")
            << 2 << QList<int>{0, 3, 2} << QStringList{"0,0,1/0", "0,1,1/0", "1,0,1/0"};
        QTest::newRow("a span in the high bits")
            << 3 << QList<int>{0, (2 << 16) | 0, 1} << QStringList{"0,0,1/0", "0,0,1/1", "0,1,1/0"};
        QTest::newRow("a spanning item opens the row")
            << 3 << QList<int>{2, (1 << 16) | 1, 0} << QStringList{"0,2,1/0", "1,1,2/0", "2,0,1/0"};
        QTest::newRow("one column stacks everything")
            << 1 << QList<int>{0, 0, 0} << QStringList{"0,0,1/0", "0,0,1/1", "0,0,1/2"};
    }

    void placement()
    {
        QFETCH(int, columns);
        QFETCH(QList<int>, positions);
        QFETCH(QStringList, places);
        QWidget host;
        auto *grid = new TrlttyGridLayout(columns, &host);
        QCOMPARE(grid->contentsMargins(), QMargins(2, 2, 2, 2));
        QList<QWidget *> items;
        for (int position : positions) {
            auto *item = new QLabel(QStringLiteral("item"));
            grid->addAt(position, item);
            items << item;
        }
        QStringList found;
        for (QWidget *item : items)
            found << placeOf(grid, item);
        QCOMPARE(found, places);
        // Each cell is a one-column grid of the same kind.
        auto *cell = qobject_cast<TrlttyGridLayout *>(grid->itemAt(0)->layout());
        QVERIFY(cell);
        QCOMPARE(cell->columns(), 1);
        QCOMPARE(cell->contentsMargins(), QMargins(2, 2, 2, 2));
    }

    void labelAndControlStretches()
    {
        QWidget host;
        auto *outer = new TrlttyGridLayout(1, &host);
        auto *label = new QLabel(QStringLiteral("Over-use means this many bells..."));
        auto *edit = new QLineEdit;
        TrlttyGridLayout *pair = labelAndControl(label, edit, 20);
        outer->addAt(0, pair);
        QCOMPARE(pair->columns(), 2);
        QCOMPARE(pair->columnStretch(0), 80);
        QCOMPARE(pair->columnStretch(1), 20);
        QCOMPARE(placeOf(pair, label), QStringLiteral("0,0,1/0"));
        QCOMPARE(placeOf(pair, edit), QStringLiteral("0,1,1/0"));
        auto *above = new QLabel(QStringLiteral("Host Name"));
        auto *wide = new QLineEdit;
        TrlttyGridLayout *stacked = labelAndControl(above, wide, 100);
        outer->addAt(0, stacked);
        QCOMPARE(stacked->columns(), 1);
        QCOMPARE(placeOf(stacked, above), QStringLiteral("0,0,1/0"));
        QCOMPARE(placeOf(stacked, wide), QStringLiteral("0,0,1/1"));
    }

    void nestedColumns()
    {
        // Two columns, one, then two again inside a group: the controls of
        // each run land in the grid of that run.
        settings_box *box = new_settings_box();
        control_group *group = get_group(box, "Session", "hostport", "Destination");
        add_columns(group, 2, 75, 25);
        panel_control *host = add_edit_box(group, "Host Name (or IP address)", 'n', 100, nullptr,
                                           recordingHandler, P(nullptr), P(nullptr));
        host->column = 0;
        panel_control *port = add_edit_box(group, "Port", 'p', 100, nullptr, recordingHandler,
                                           P(nullptr), P(nullptr));
        port->column = 1;
        add_columns(group, 1);
        panel_control *type = add_text(group, "Connection type:", nullptr);
        add_columns(group, 2, 62, 38);
        panel_control *left = add_text(group, "left", nullptr);
        left->column = 0;
        panel_control *right = add_text(group, "right", nullptr);
        right->column = 1;
        panel_control *spanning = add_text(group, "spanning both", nullptr);
        add_columns(group, 1);

        ConfigWidget widget(false);
        widget.renderBox(box, m_Store, nullptr);
        auto *groupBox = widget.pageForPath(QStringLiteral("Session"))->findChild<QGroupBox *>();
        auto *groupGrid = qobject_cast<TrlttyGridLayout *>(groupBox->layout());
        QVERIFY(groupGrid);
        // The group's own grid: the first two-column grid, the text, the second grid.
        auto *firstCell = qobject_cast<QGridLayout *>(groupGrid->itemAtPosition(0, 0)->layout());
        QCOMPARE(firstCell->count(), 3);
        auto *firstRun = qobject_cast<TrlttyGridLayout *>(firstCell->itemAt(0)->layout());
        auto *secondRun = qobject_cast<TrlttyGridLayout *>(firstCell->itemAt(2)->layout());
        QVERIFY(firstRun && secondRun);
        QCOMPARE(firstRun->columnStretch(0), 75);
        QCOMPARE(firstRun->columnStretch(1), 25);
        QCOMPARE(secondRun->columnStretch(0), 62);
        QCOMPARE(firstCell->itemAt(1)->widget(), widget.widgetsFor(type).first());
        QCOMPARE(placeOf(secondRun, widget.widgetsFor(left).first()), QStringLiteral("0,0,1/0"));
        QCOMPARE(placeOf(secondRun, widget.widgetsFor(right).first()), QStringLiteral("0,1,1/0"));
        // Unplaced, a control spans the run's columns, on a new row as it
        // comes left of the last one.
        QCOMPARE(placeOf(secondRun, widget.widgetsFor(spanning).first()),
                 QStringLiteral("1,0,2/0"));
        // Host and port share the first run's row, one column each.
        QStringList hostPort;
        for (int i = 0; i < firstRun->count(); ++i) {
            int row, column, rowSpan, columnSpan;
            firstRun->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            hostPort << QStringLiteral("%1,%2").arg(row).arg(column);
        }
        QCOMPARE(hostPort, (QStringList{"0,0", "0,1"}));
        QVERIFY(widget.labelFor(widget.widgetsFor(host).first()));
        QVERIFY(widget.labelFor(widget.widgetsFor(port).first()));
    }

    void hiddenPaths()
    {
        settings_box *box = new_settings_box();
        add_panel_title(box, "Window/Behaviour", "Configure the behaviour");
        control_group *behaviour = get_group(box, "Window/Behaviour", "main", nullptr);
        panel_control *warn = add_check_box(behaviour, "Warn before closing window", 'w', nullptr,
                                            recordingHandler, P(nullptr));
        panel_control *altF4 = add_check_box(behaviour, "Window closes on ALT-F4", '4', nullptr,
                                             recordingHandler, P(nullptr));
        panel_control *altSpace = add_check_box(behaviour, "System menu appears on ALT-Space", 'y',
                                                nullptr, recordingHandler, P(nullptr));
        panel_control *altOnly = add_check_box(behaviour, "System menu appears on ALT alone", 'l',
                                               nullptr, recordingHandler, P(nullptr));
        control_group *bell = get_group(box, "Terminal/Bell", "style", "Set the style of bell");
        panel_control *style = add_radio_buttons(
            bell, "Action to happen when a bell occurs:", 'b', 1, nullptr, recordingHandler,
            P(nullptr),
            {"None (bell disabled)", I(0), "Make default system alert sound", I(1),
             "Visual bell (flash window)", I(2), "Beep using the PC speaker", I(3),
             "Play a custom sound file", I(4), nullptr});
        panel_control *sound =
            add_file_selector(bell, "Custom sound file to play as a bell:", 0, nullptr, false,
                              "Select", nullptr, I(BellWaveFile));
        panel_control *taskbar = add_radio_buttons(
            bell, "Taskbar/caption indication on bell:", 'i', 3, nullptr, recordingHandler,
            P(nullptr), {"Disabled", I(0), "Flashing", I(1), "Steady", I(2), nullptr});
        control_group *overload = get_group(box, "Terminal/Bell", "overload", "Overload");
        add_check_box(overload, "Hidden group's box", 'h', nullptr, recordingHandler, P(nullptr));
        control_group *rlogin = get_group(box, "Connection/Rlogin", "data", "Rlogin data");
        add_check_box(rlogin, "Under a hidden panel", 'u', nullptr, recordingHandler, P(nullptr));
        control_group *below = get_group(box, "Connection/Rlogin/Deeper", "data", "Deeper");
        panel_control *deep = add_check_box(below, "Below the hidden panel", 'b', nullptr,
                                            recordingHandler, P(nullptr));
        control_group *buttons = get_group(box, "Connection", "buttons", "Buttons");
        panel_control *radioWithHidden =
            add_radio_buttons(buttons, "Pick:", 0, 3, nullptr, recordingHandler, P(nullptr),
                              {"One", 'o', I(1), "Two", 't', I(2), "Three", 'h', I(3), nullptr});

        // A subclass adds its paths before set-up.
        struct HidingWidget : ConfigWidget
        {
            HidingWidget()
                : ConfigWidget(false)
            {
                addHiddenPath(QStringLiteral("Terminal/Bell/Overload"));
                addHiddenPath(QStringLiteral("Connection/Rlogin"));
                addHiddenPath(QStringLiteral("Connection/Buttons/Pick:->Two"));
            }
        } widget;
        widget.renderBox(box, m_Store, nullptr);

        QCOMPARE(widget.widgetsFor(warn).size(), 1);
        QVERIFY(widget.widgetsFor(altF4).isEmpty());
        QVERIFY(widget.widgetsFor(altSpace).isEmpty());
        QVERIFY(widget.widgetsFor(altOnly).isEmpty());
        // The first three bell actions only, no sound file, no taskbar radio.
        QCOMPARE(widget.widgetsFor(style).size(), 3);
        QVERIFY(widget.widgetsFor(sound).isEmpty());
        QVERIFY(widget.widgetsFor(taskbar).isEmpty());
        // A hidden group: its page stays, its box is not built.
        QWidget *bellPage = widget.pageForPath(QStringLiteral("Terminal/Bell"));
        QVERIFY(bellPage);
        QCOMPARE(bellPage->findChildren<QGroupBox *>().size(), 1);
        // A hidden panel has no page; the one below it is in no tree.
        QVERIFY(!widget.pageForPath(QStringLiteral("Connection/Rlogin")));
        QWidget *deeper = widget.pageForPath(QStringLiteral("Connection/Rlogin/Deeper"));
        QVERIFY(deeper);
        QTreeWidgetItem *loose = widget.itemForPage(deeper);
        QVERIFY(!loose->treeWidget());
        QVERIFY(!loose->parent());
        QCOMPARE(widget.widgetsFor(deep).size(), 1);
        QStringList reachable;
        for (QTreeWidgetItemIterator it(widget.categoryTree()); *it; ++it)
            reachable << (*it)->text(0);
        QCOMPARE(reachable, (QStringList{"Window", "Behaviour", "Terminal", "Bell", "Connection"}));
        // A hidden button: the others keep their ids.
        const QList<QWidget *> picks = widget.widgetsFor(radioWithHidden);
        QCOMPARE(picks.size(), 2);
        auto *three = qobject_cast<QRadioButton *>(picks.at(1));
        QCOMPARE(three->group()->id(three), 2);
        widget.setRadioIndex(radioWithHidden, 2);
        QVERIFY(three->isChecked());
        QCOMPARE(widget.radioIndex(radioWithHidden), 2);
        // The hidden one's index checks none.
        widget.setRadioIndex(radioWithHidden, 1);
        QVERIFY(!three->isChecked() && !qobject_cast<QRadioButton *>(picks.at(0))->isChecked());
        QCOMPARE(widget.radioIndex(radioWithHidden), 0);
    }

    void controlOperations()
    {
        KindsBox kinds;
        ConfigWidget widget(false);
        widget.renderBox(kinds.box, m_Store, nullptr);

        widget.setRadioIndex(kinds.radio, 1);
        QVERIFY(qobject_cast<QRadioButton *>(widget.widgetsFor(kinds.radio).at(1))->isChecked());
        QCOMPARE(widget.radioIndex(kinds.radio), 1);
        widget.setRadioIndex(kinds.radio, 7);
        widget.setRadioIndex(kinds.radio, -1);
        for (QWidget *button : widget.widgetsFor(kinds.radio))
            QVERIFY(!qobject_cast<QRadioButton *>(button)->isChecked());
        QCOMPARE(widget.radioIndex(kinds.radio), 0);

        widget.setChecked(kinds.check, true);
        QVERIFY(widget.isChecked(kinds.check));
        widget.setChecked(kinds.check, false);
        QVERIFY(!widget.isChecked(kinds.check));

        widget.setEditText(kinds.edit, "hello");
        char *text = widget.editText(kinds.edit);
        QCOMPARE(QByteArray(text), QByteArray("hello"));
        std::free(text);

        // An edit box with a list selects what it lists, without regard to case.
        widget.addListItem(kinds.combo, "None (printing disabled)");
        widget.addListItem(kinds.combo, "Laser");
        widget.setEditText(kinds.combo, "laser");
        auto *combo = only<QComboBox>(&widget, kinds.combo);
        QCOMPARE(combo->currentIndex(), 1);
        text = widget.editText(kinds.combo);
        QCOMPARE(QByteArray(text), QByteArray("Laser"));
        std::free(text);
        widget.setEditText(kinds.combo, "Unlisted");
        QCOMPARE(combo->currentIndex(), -1);
        text = widget.editText(kinds.combo);
        QCOMPARE(QByteArray(text), QByteArray(""));
        std::free(text);

        widget.setSelectorText(kinds.file, "/tmp/log");
        text = widget.selectorText(kinds.file);
        QCOMPARE(QByteArray(text), QByteArray("/tmp/log"));
        std::free(text);

        for (panel_control *ctrl : {kinds.list, kinds.drop}) {
            widget.clearList(ctrl);
            QCOMPARE(widget.listIndex(ctrl), -1);
            widget.addListItemWithId(ctrl, "seven", 7);
            widget.addListItemWithId(ctrl, "nine", 9);
            widget.addListItem(ctrl, "no id");
            QCOMPARE(widget.listItemId(ctrl, 1), 9);
            QCOMPARE(widget.listItemId(ctrl, 2), 0);
            QCOMPARE(widget.listItemId(ctrl, 5), 0);
            widget.setListIndex(ctrl, 1);
            QCOMPARE(widget.listIndex(ctrl), 1);
            widget.clearList(ctrl);
            QCOMPARE(widget.listIndex(ctrl), -1);
        }

        widget.setControlLabel(kinds.edit, "Serial line");
        QCOMPARE(widget.labelFor(only<QLineEdit>(&widget, kinds.edit))->text(),
                 QStringLiteral("&Serial line"));
        // A control without a widget of its own takes the operations quietly.
        panel_control *nothing = kinds.box->groups[1]->ctrls[0];
        QCOMPARE(nothing->kind, int(CTRL_TEXT));
        widget.setControlLabel(nothing, "x");

        widget.showError("Unable to create x: Permission denied");
        QCOMPARE(m_Boxes.size(), 1);
        QCOMPARE(m_Boxes.first().title, QStringLiteral("Error"));
        QCOMPARE(m_Boxes.first().text, QStringLiteral("Unable to create x: Permission denied"));
        QCOMPARE(m_Boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(m_Boxes.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(m_Boxes.first().parent.data(), &widget);
    }

    void signalsToEvents()
    {
        KindsBox kinds;
        ConfigWidget widget(false);
        widget.resize(900, 700);
        widget.renderBox(kinds.box, m_Store, nullptr);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Building refreshed every control with a handler, and that only.
        QVERIFY(!events.isEmpty());
        for (const QString &event : std::as_const(events))
            QVERIFY2(event.endsWith(QLatin1String(":0")), qPrintable(event));
        events.clear();

        QTest::keyClicks(only<QLineEdit>(&widget, kinds.edit), QStringLiteral("ab"));
        QCOMPARE(events, (QStringList{"Answerback to ^E::2", "Answerback to ^E::2"}));
        events.clear();

        // A combo box with a list reports what was entered, not each key.
        auto *combo = only<QComboBox>(&widget, kinds.combo);
        QTest::keyClicks(combo, QStringLiteral("Laser"));
        QVERIFY(events.isEmpty());
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(events, QStringList{"Printer to send ANSI printer output to::2"});
        events.clear();

        only<QCheckBox>(&widget, kinds.check)->click();
        QCOMPARE(events, QStringList{"Auto wrap mode initially on:2"});
        events.clear();

        widget.setRadioIndex(kinds.radio, 0);
        QVERIFY(!events.isEmpty());
        events.clear();
        qobject_cast<QRadioButton *>(widget.widgetsFor(kinds.radio).at(2))->click();
        QVERIFY(!events.isEmpty());
        for (const QString &event : std::as_const(events))
            QCOMPARE(event, QStringLiteral("Local echo::2"));
        events.clear();

        // A handler that sets another control: no edit reaches that one.
        only<QPushButton>(&widget, kinds.button)->click();
        QCOMPARE(events, QStringList{"Go:1"});
        QCOMPARE(only<QLineEdit>(&widget, kinds.edit)->text(), QStringLiteral("set by a handler"));
        events.clear();

        auto *list = only<ConfigListWidget>(&widget, kinds.list);
        list->addItems({"one", "two", "three"});
        events.clear();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QCOMPARE(events, QStringList{"Saved Sessions:3"});
        events.clear();
        // As a user's: a click, then the second press that makes it double.
        const QPoint third = list->visualItemRect(list->item(2)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
        QVERIFY2(events.contains(QStringLiteral("Saved Sessions:1")), qPrintable(events.join(' ')));
        events.clear();

        auto *drop = only<QComboBox>(&widget, kinds.drop);
        drop->addItems({"None", "SOCKS 5"});
        events.clear();
        drop->setFocus();
        QTest::keyClick(drop, Qt::Key_Down);
        QCOMPARE(events, QStringList{"Proxy type::3"});
        events.clear();

        auto *drag = only<ConfigListWidget>(&widget, kinds.drag);
        drag->addItems({"a", "b", "c"});
        events.clear();
        QVERIFY(drag->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3));
        QCOMPARE(events, QStringList{"Cipher selection policy::2"});
        events.clear();

        // Lists of columns are only read.
        auto *columns = only<ConfigListWidget>(&widget, kinds.columnsList);
        columns->addItems({"0\t(0x00)\t \t0", "1\t(0x01)\t \t0"});
        columns->setCurrentRow(1);
        QVERIFY(events.isEmpty());

        // Refreshing every control is no edit either.
        widget.refreshControls();
        for (const QString &event : std::as_const(events))
            QVERIFY2(event.endsWith(QLatin1String(":0")), qPrintable(event));
    }

    void fileChooser()
    {
        KindsBox kinds;
        ConfigWidget widget(false);
        widget.renderBox(kinds.box, m_Store, nullptr);
        QPushButton *browse = nullptr;
        for (QPushButton *button : widget.findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Browse..."))
                browse = button;
        }
        QVERIFY(browse);
        DialogRunner::FileRequest asked;
        QStringList answer;
        DialogRunner::setFileAnswerer([&](const DialogRunner::FileRequest &request) {
            asked = request;
            return answer;
        });
        browse->click();
        QCOMPARE(asked.parent, &widget);
        QCOMPARE(asked.kind, DialogRunner::FileKind::AnyFile);
        QVERIFY(asked.title.isEmpty() && asked.filter.isEmpty() && asked.directory.isEmpty());
        QCOMPARE(QByteArray(store_get_file(m_Store, LogFileName)->path), QByteArray("trltty.log"));

        answer = QStringList{"/var/log/session.log", "/ignored"};
        browse->click();
        QCOMPARE(only<QLineEdit>(&widget, kinds.file)->text(),
                 QStringLiteral("/var/log/session.log"));
        QCOMPARE(QByteArray(store_get_file(m_Store, LogFileName)->path),
                 QByteArray("/var/log/session.log"));
    }

    void fontChooser_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("title");
        QTest::newRow("a fixed font") << "DejaVu Sans Mono"
                                      << "";
        QTest::newRow("a proportional font") << "DejaVu Sans"
                                             << "Font Selection";
        QTest::newRow("a fixed font without box drawing") << ""
                                                          << "Unicode Box Drawing";
    }

    void fontChooser()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, title);
        if (chosen.isEmpty()) {
            // Any installed fixed font whose box lines are not its own width.
            for (const QString &family : QFontDatabase::families()) {
                const QFontMetrics metrics{QFont(family, 11)};
                if (QFontDatabase::isFixedPitch(family) &&
                    metrics.horizontalAdvance(QChar(0x2500)) != metrics.averageCharWidth()) {
                    chosen = family;
                    break;
                }
            }
            if (chosen.isEmpty())
                QSKIP("every fixed font draws box lines in its own width");
        }
        if (!QFontDatabase::families().contains(chosen))
            QSKIP("the font is not installed");
        KindsBox kinds;
        ConfigWidget widget(false);
        widget.renderBox(kinds.box, m_Store, nullptr);
        QPushButton *change = nullptr;
        for (QPushButton *button : widget.findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Change..."))
                change = button;
        }
        QFont started;
        QWidget *parent = nullptr;
        DialogRunner::setFontAnswerer([&](QFont *font, QWidget *p) {
            started = *font;
            parent = p;
            *font = QFont(chosen, 11);
            return true;
        });
        change->click();
        QCOMPARE(parent, &widget);
        const QString description = QFont(chosen, 11).toString();
        QCOMPARE(only<QLineEdit>(&widget, kinds.font)->text(), description);
        // Only the name is kept; the size travels inside it.
        const font_setting *font = store_get_font(m_Store, Font);
        QCOMPARE(QString::fromLocal8Bit(font->name), description);
        QCOMPARE(font->isbold, 0);
        QCOMPARE(font->height, 0);
        QCOMPARE(font->charset, 0);
        if (title.isEmpty()) {
            QVERIFY(m_Boxes.isEmpty());
        } else {
            QCOMPARE(m_Boxes.size(), 1);
            QCOMPARE(m_Boxes.first().title, title);
            QCOMPARE(m_Boxes.first().text,
                     title == QLatin1String("Font Selection")
                         ? QStringLiteral("The selected font isn't a fixed font.\nWill switch to "
                                          "poormode.")
                         : QStringLiteral("The selected font can't draw unicode line draw "
                                          "characters correct.\nWill switch to poormode."));
            QCOMPARE(m_Boxes.first().icon, QMessageBox::Warning);
            QCOMPARE(m_Boxes.first().parent.data(), &widget);
        }

        // A cancelled chooser changes nothing.
        DialogRunner::setFontAnswerer([](QFont *, QWidget *) { return false; });
        change->click();
        QCOMPARE(only<QLineEdit>(&widget, kinds.font)->text(), description);
    }

    void fontDescriptions_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("weight");
        QTest::newRow("size 3 is too small") << "Mono,3"
                                             << "Mono" << 8 << 400;
        QTest::newRow("size 12, weight 700") << "Mono,12,-1,5,700"
                                             << "Mono" << 12 << 700;
        QTest::newRow("empty") << ""
                               << "Courier New" << 8 << 400;
        QTest::newRow("a fraction") << "Mono,10.5"
                                    << "Mono" << 10 << 400;
        QTest::newRow("weight below 100") << "Mono,12,-1,5,50"
                                          << "Mono" << 12 << 400;
        QTest::newRow("not numbers") << "Mono,big,,,heavy"
                                     << "Mono" << 8 << 400;
    }

    void fontDescriptions()
    {
        QFETCH(QString, description);
        QFETCH(QString, family);
        QFETCH(int, points);
        QFETCH(int, weight);
        const QFont font = ConfigWidget::parseFontDescription(description);
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pointSize(), points);
        QCOMPARE(int(font.weight()), weight);
    }

    void fixedFonts()
    {
        if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Mono")))
            QSKIP("no DejaVu fonts");
        QCOMPARE(ConfigWidget::fixedFontFor(QStringLiteral("DejaVu Sans Mono,14")).pointSize(), 14);
        QCOMPARE(ConfigWidget::fixedFontFor(QStringLiteral("dejavu sans mono,14")).family(),
                 QStringLiteral("dejavu sans mono"));
        // A proportional or missing family falls back to the usual ones.
        const QFont fallback = ConfigWidget::fixedFontFor(QStringLiteral("DejaVu Sans,14"));
        QVERIFY(fallback.family() != QStringLiteral("DejaVu Sans"));
        QVERIFY(ConfigWidget::fixedFontFor(QStringLiteral("No Such Family,9")).family() !=
                QStringLiteral("No Such Family"));
    }

    void actionButtons()
    {
        settings_box *box = new_settings_box();
        control_group *buttons = get_group(box, "", "", nullptr);
        add_columns(buttons, 5, 20, 20, 20, 20, 20);
        panel_control *about = add_push_button(buttons, "About", 'a', nullptr, nullptr, P(nullptr));
        about->column = 0;
        panel_control *open =
            add_push_button(buttons, "Open", 'o', nullptr, recordingHandler, P(nullptr));
        open->button.isdefault = true;
        open->column = 3;
        panel_control *cancel =
            add_push_button(buttons, "Cancel", 'c', nullptr, recordingHandler, P(nullptr));
        cancel->button.iscancel = true;
        cancel->column = 4;
        get_group(box, "Session", "main", "Main");

        QDialog dialog;
        auto *widget = new ConfigWidget(true, &dialog);
        widget->renderBox(box, m_Store, &dialog);
        QDialogButtonBox *buttonBox = widget->buttonBox();
        QVERIFY(buttonBox->isVisibleTo(widget));
        const QList<QAbstractButton *> made = buttonBox->buttons();
        QCOMPARE(made.size(), 3);
        auto *openButton = qobject_cast<QPushButton *>(widget->widgetsFor(open).first());
        QCOMPARE(buttonBox->buttonRole(openButton), QDialogButtonBox::AcceptRole);
        QCOMPARE(openButton->text(), QStringLiteral("&Open"));
        QVERIFY(openButton->isDefault());
        auto *cancelButton = qobject_cast<QPushButton *>(widget->widgetsFor(cancel).first());
        QCOMPARE(buttonBox->buttonRole(cancelButton), QDialogButtonBox::RejectRole);
        QCOMPARE(cancelButton->text(), QStringLiteral("&Cancel"));
        auto *aboutButton = qobject_cast<QPushButton *>(widget->widgetsFor(about).first());
        QCOMPARE(buttonBox->buttonRole(aboutButton), QDialogButtonBox::HelpRole);
        // The buttons' group is no page.
        QCOMPARE(widget->pageStack()->count(), 1);

        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        events.clear();
        aboutButton->click();
        QCOMPARE(dialog.result(), 0);
        QVERIFY(dialog.isVisible());
        openButton->click();
        QCOMPARE(events, QStringList{"Open:1"});
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));

        dialog.show();
        cancelButton->click();
        QCOMPARE(finished.size(), 2);
        QCOMPARE(finished.last().first().toInt(), int(QDialog::Rejected));
        // A handler's end of the dialog and the box's own make one end.
        dialog.show();
        widget->accept();
        widget->accept();
        QCOMPARE(finished.size(), 3);
    }

    void withoutOwner()
    {
        settings_box *box = new_settings_box();
        control_group *buttons = get_group(box, "", "", nullptr);
        add_push_button(buttons, "Open", 'o', nullptr, recordingHandler, P(nullptr));
        get_group(box, "Session", "main", "Main");
        ConfigWidget widget(false);
        widget.renderBox(box, m_Store, nullptr);
        QVERIFY(widget.buttonBox()->buttons().isEmpty());
        QVERIFY(!widget.buttonBox()->isVisibleTo(&widget));
        QCOMPARE(widget.pageStack()->count(), 1);
        widget.accept();
        widget.reject();
    }

    void setupWithoutConfiguration()
    {
        ConfigWidget widget(false);
        widget.setup(nullptr, nullptr, false, 0);
        QCOMPARE(widget.pageStack()->count(), 0);
        widget.setup(m_Store, nullptr, false, 0);
        QCOMPARE(widget.configuration(), m_Store);
    }

    void buildingChangesNothing()
    {
        // Values a refresh would show rounded or rewrite through a handler.
        store_set_int(m_Store, BellOverloadT, 1234567);
        store_set_int(m_Store, LocalEcho, 9);
        font_setting *font = new_font_setting("Courier New", 1, 12, 3);
        store_set_font(m_Store, Font, font);
        free_font_setting(font);
        const QByteArray before = savedText(m_Store);

        settings_box *box = new_settings_box();
        control_group *group = get_group(box, "Terminal/Bell", "overload", "Overload");
        add_edit_box(group, "... in this many seconds", 't', 20, nullptr, conf_textfield_handler,
                     I(BellOverloadT),
                     P(const_cast<edit_field_format *>(&edit_format_milliseconds)));
        add_radio_buttons(group, "Local echo:", 'l', 3, nullptr, conf_radiobutton_handler,
                          I(LocalEcho),
                          {"Auto", I(2), "Force on", I(0), "Force off", I(1), nullptr});
        add_font_selector(group, "Font", 'n', nullptr, conf_fontfield_handler, I(Font));
        add_check_box(group, "Bell", 'd', nullptr, conf_checkmark_handler, I(BellOverload));
        add_file_selector(group, "Log", 'f', nullptr, true, "x", nullptr, I(LogFileName));

        ConfigWidget widget(false);
        widget.renderBox(box, m_Store, nullptr);
        QCOMPARE(savedText(m_Store), before);
        widget.refreshControls();
        QCOMPARE(savedText(m_Store), before);
        // The stored 9 matches no button: none is checked.
        for (QWidget *button : widget.widgetsFor(box->groups[0]->ctrls[1]))
            QVERIFY(!qobject_cast<QRadioButton *>(button)->isChecked());
    }

    void boxGoesWithTheWidget()
    {
        releasedBlocks = 0;
        settings_box *box = new_settings_box();
        allocate_owned(box, 32, countRelease);
        get_group(box, "Session", "main", "Main");
        auto *widget = new ConfigWidget(false);
        widget->renderBox(box, m_Store, nullptr);
        QCOMPARE(releasedBlocks, 0);
        delete widget;
        QCOMPARE(releasedBlocks, 1);
    }

private:
    MonitorConnectionHost m_Host;
    QList<MessageBoxManager::Request> m_Boxes;
    settings_store *m_Store = nullptr;
};

MOX_TEST_MAIN(TestConfigWidget)
#include "tst_configwidget.moc"
