// The whole terminal settings dialog over a loaded record: every control
// bound to a setting edited through its real widget changes that setting as
// its handler says and nothing else; stored values that fit no choice build
// every page and change nothing; a junk character set becomes the empty
// name; the panel edge cases seen from the widgets.
#include "paneloutline.h"

#include "terminal/configlistwidget.h"
#include "terminal/configwidget.h"
#include "terminal/protocoltable.h"
#include "terminal/sessionsettings.h"
#include "terminal/settingsbox.h"
#include "terminal/settingspanels.h"
#include "terminal/settingsstore.h"
#include "terminal/uxstore.h"
#include "terminal/valuehandlers.h"

#include "../common/isolatedhome.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The saved record as name -> value text.
QMap<QByteArray, QByteArray> record(settings_store *store)
{
    // Stores are compared by what a save writes, so two of them count as equal when their saved
    // lines are equal. A setting that save_session_settings did not write would go unnoticed here.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    settings_writer *writer = open_writer_on_device(&buffer);
    save_session_settings(writer, store);
    // Closed before the buffer is read, so the text is taken once the writer has finished with the
    // device.
    close_writer(writer);
    QMap<QByteArray, QByteArray> values;
    for (const QByteArray &line : buffer.data().split('\n')) {
        // The first equals sign ends the name, as a value may hold more of them:
        // "Environment=C=3,PATH=/bin" gives the name Environment and the value "C=3,PATH=/bin". A
        // line without the sign gives -1 and is dropped, and so is the empty piece after the last
        // line break.
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1));
    }
    return values;
}

// Names of the lines that differ between two records. A name new in after is compared with the
// empty array that QMap::value() returns for a missing key; a name gone from after is found by the
// second loop.
QSet<QByteArray> changed(const QMap<QByteArray, QByteArray> &before,
                         const QMap<QByteArray, QByteArray> &after)
{
    QSet<QByteArray> names;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            names.insert(it.key());
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            names.insert(it.key());
    }
    return names;
}

// What an edit of the key may change in the record: its own line, and the
// keepalive's second line.
bool onlyKey(const QSet<QByteArray> &names, int key)
{
    // An empty set passes, so a caller that needs the edit to have changed something checks the
    // size itself, as checkBoxes and editBoxes do. For the key PingInterval both PingInterval and
    // PingIntervalSecs are accepted; for another key a second name fails.
    const QByteArray name = outline::keyName(key).toLatin1();
    for (const QByteArray &changedName : names) {
        if (changedName != name && !(name == "PingInterval" && changedName == "PingIntervalSecs"))
            return false;
    }
    return true;
}

// The caller owns the store; the tests hand it straight to a Store, which frees it.
settings_store *loadedStore()
{
    settings_store *store = store_new();
    load_session_settings(nullptr, store);
    // A host is set because the Open button ends the dialog only when there is something to
    // connect to, which buttonsThatDoNothing relies on at its end.
    store_set_str(store, HostName, "server.example");
    // 3 is the number of SSH, the data of the "SSH" button on the session panel; telnetMidSession
    // replaces it with 1 for Telnet.
    store_set_int(store, Protocol, 3);
    // As the default file has it: the translation page stores the
    // canonical name.
    store_set_str(store, LineCodePage, "UTF-8");
    return store;
}

// In each test the Store is declared before the Dialog, so the dialog goes first and its widgets
// are not left over a freed store. Keep that order in new tests.
struct StoreDeleter
{
    void operator()(settings_store *store) const { store_free(store); }
};
using Store = std::unique_ptr<settings_store, StoreDeleter>;

// The dialog's controls in the order of their widgets.
QList<panel_control *> controlsOf(ConfigWidget *widget)
{
    // One control can own several widgets, as a radio control has one per button, and controlFor
    // leads from each of them back to the same control. The contains test keeps the first hit, so
    // a control comes up once, at the place of its first widget.
    QList<panel_control *> controls;
    for (QWidget *child : widget->findChildren<QWidget *>()) {
        // Plain containers and other helper widgets belong to no control; they give null and are
        // passed over.
        panel_control *ctrl = widget->controlFor(child);
        if (ctrl && !controls.contains(ctrl))
            controls.append(ctrl);
    }
    return controls;
}

} // namespace

// Each slot builds its own store and dialog, so an edit made in one cannot reach another. The
// loops over controls count what they edited and compare the count at the end: without it a filter
// that matched nothing would pass, and a control added to or taken from a panel has to be counted
// here too.
class TestSettingsDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Folder;

    // The dialog as set-up builds it, with an owner for its buttons.
    struct Dialog
    {
        // The widget is a child of owner and is deleted with it, which is why it is held by a
        // plain pointer. The owner is also the dialog that the buttons finish, so its visibility
        // and result tell how it ended.
        QDialog owner;
        ConfigWidget *widget;
        Dialog(settings_store *store, bool midSession = false)
        {
            widget = new ConfigWidget(true, &owner);
            // Here setup builds the panels itself, whereas the handler tests fill a box by hand
            // and call renderBox. The midSession flag decides which panels exist, see
            // telnetMidSession.
            widget->setup(store, &owner, midSession, 0);
        }
    };

private slots:
    void initTestCase()
    {
        // A failure in initTestCase keeps Qt Test from running the slots, so no test works in an
        // unexpected folder.
        QVERIFY(m_Folder.isValid());
        // Saved sessions are files in the current folder. From an empty temporary one the session
        // list starts without files of whoever runs the test.
        QVERIFY(QDir::setCurrent(m_Folder.path()));
    }

    // Filling the widgets runs the handlers, and some of them repair what they find, such as an
    // unknown log type or an unnormalised character set. Over a loaded record none of that may
    // happen, or opening the dialog would already alter the session.
    void buildingChangesNothing()
    {
        Store store(loadedStore());
        const auto before = record(store.get());
        Dialog dialog(store.get());
        QCOMPARE(dialog.widget->pageStack()->count(), 31);
        QCOMPARE(changed(before, record(store.get())), QSet<QByteArray>());
    }

    void checkBoxes()
    {
        Store store(loadedStore());
        Dialog dialog(store.get());
        int seen = 0;
        for (panel_control *ctrl : controlsOf(dialog.widget)) {
            // Check boxes with another handler hold no setting key in their context. The
            // variable-pitch box is one that changes no setting; it has its own test.
            if (ctrl->kind != CTRL_CHECKBOX || ctrl->handler != conf_checkmark_handler)
                continue;
            // The context packs two things into one number: the key of the setting and the
            // CHECKBOX_INVERT bit. The bit has to be masked off before the number is used as a
            // key.
            const int key = int(ctrl->context.i & ~CHECKBOX_INVERT);
            const bool invert = ctrl->context.i & CHECKBOX_INVERT;
            // value(0) gives null for an empty list and the cast gives null for another widget
            // type, so both end in the check below with the control's label, not in a crash.
            auto *box = qobject_cast<QCheckBox *>(dialog.widget->widgetsFor(ctrl).value(0));
            QVERIFY2(box, ctrl->label);
            // The box shows the setting, the opposite way when inverted.
            QCOMPARE(box->isChecked(), store_get_bool(store.get(), key) != invert);
            // The first round flips the setting and the second flips it back, so both directions
            // are seen and the next control starts from the loaded values.
            for (int round = 0; round < 2; ++round) {
                const auto before = record(store.get());
                const bool was = store_get_bool(store.get(), key);
                box->click();
                QVERIFY2(store_get_bool(store.get(), key) != was, ctrl->label);
                QCOMPARE(box->isChecked(), store_get_bool(store.get(), key) != invert);
                const QSet<QByteArray> names = changed(before, record(store.get()));
                // The size is checked as well, since onlyKey would accept an empty set: a click
                // has to change exactly one line.
                QVERIFY2(names.size() == 1 && onlyKey(names, key), ctrl->label);
            }
            ++seen;
        }
        QCOMPARE(seen, 79);
    }

    void inverted()
    {
        Store store(loadedStore());
        store_set_bool(store.get(), WinNameAlways, false);
        Dialog dialog(store.get());
        // The first check box is merely a non-null start for the search. If no text matches, it
        // stays and the comparison of the text below fails.
        auto *box = dialog.widget->findChild<QCheckBox *>();
        for (QCheckBox *candidate : dialog.widget->findChildren<QCheckBox *>()) {
            if (candidate->text() == QLatin1String("Separate w&indow and icon titles"))
                box = candidate;
        }
        QCOMPARE(box->text(), QStringLiteral("Separate w&indow and icon titles"));
        QVERIFY(box->isChecked());
        // The setting is off and the box ticked, as off != inverted is true. The click clears the
        // box and so turns the setting on.
        box->click();
        QCOMPARE(store_get_bool(store.get(), WinNameAlways), true);
    }

    void radioButtons()
    {
        Store store(loadedStore());
        Dialog dialog(store.get());
        int seen = 0;
        for (panel_control *ctrl : controlsOf(dialog.widget)) {
            if (ctrl->kind != CTRL_RADIO)
                continue;
            // These handlers store the button's number as an integer, the flag handler stores it
            // as a boolean. Radio controls with other handlers are skipped, because their context
            // is not the key of one setting; the keypad is tested on its own below.
            const bool plain =
                ctrl->handler == conf_radiobutton_handler || ctrl->handler == log_type_handler;
            const bool flag = ctrl->handler == conf_radiobutton_flag_handler;
            if (!plain && !flag)
                continue;
            const int key = int(ctrl->context.i);
            const QList<QWidget *> buttons = dialog.widget->widgetsFor(ctrl);
            // Clicked in reverse, so that every button is a change.
            for (qsizetype b = buttons.size() - 1; b >= 0; --b) {
                auto *button = qobject_cast<QRadioButton *>(buttons.at(b));
                QVERIFY(button);
                // The id in the button group is the index into buttondata. The stored value is the
                // data found there, which need not equal the index: on a control whose first
                // button carries 2, id 0 stores 2.
                const int id = button->group()->id(button);
                // Taken again before each click, so that a click is judged by its own change and
                // not by those before it.
                const auto before = record(store.get());
                button->click();
                const intptr_t value = ctrl->radio.buttondata[id].i;
                if (flag)
                    QCOMPARE(store_get_bool(store.get(), key), value != 0);
                else
                    QCOMPARE(store_get_int(store.get(), key), int(value));
                // An empty set is accepted here: when the loaded value already belongs to the last
                // button, the first click changes nothing.
                QVERIFY2(onlyKey(changed(before, record(store.get())), key), ctrl->label);
                QCOMPARE(dialog.widget->radioIndex(ctrl), id);
                ++seen;
            }
        }
        // Counts the buttons clicked, not the controls.
        QCOMPARE(seen, 84);
    }

    void keypadWritesTwoKeys()
    {
        Store store(loadedStore());
        Dialog dialog(store.get());
        panel_control *keypad = nullptr;
        for (panel_control *ctrl : controlsOf(dialog.widget)) {
            // Found by its handler, since the keypad control stands for two settings and carries
            // no key of either.
            if (ctrl->handler == keypad_mode_handler)
                keypad = ctrl;
        }
        QVERIFY(keypad);
        const QList<QWidget *> buttons = dialog.widget->widgetsFor(keypad);
        QCOMPARE(buttons.size(), 3);
        struct Expect
        {
            int button;
            bool application, nethack;
        };
        // The steps are chosen so that each one changes something. Going from button 2 to button 1
        // turns NetHackKeypad off and ApplicationKeypad on, two names in one click; going from 1
        // to 0 clears one flag. This is why one or two names are allowed below.
        for (const Expect &e : {Expect{2, false, true}, Expect{1, true, false},
                                Expect{0, false, false}, Expect{2, false, true}}) {
            const auto before = record(store.get());
            qobject_cast<QRadioButton *>(buttons.at(e.button))->click();
            QCOMPARE(store_get_bool(store.get(), ApplicationKeypad), e.application);
            QCOMPARE(store_get_bool(store.get(), NetHackKeypad), e.nethack);
            const QSet<QByteArray> names = changed(before, record(store.get()));
            QVERIFY(names.size() >= 1);
            QVERIFY(names.size() <= 2);
            // What remains after taking away the two expected names must be nothing, so a third
            // setting touched by the handler fails here.
            QVERIFY((names - QSet<QByteArray>{"ApplicationKeypad", "NetHackKeypad"}).isEmpty());
        }
    }

    void editBoxes()
    {
        Store store(loadedStore());
        Dialog dialog(store.get());
        int seen = 0;
        for (panel_control *ctrl : controlsOf(dialog.widget)) {
            if (ctrl->kind != CTRL_EDITBOX || ctrl->handler != conf_textfield_handler)
                continue;
            const int key = int(ctrl->context.i);
            // The second context points to the format of the box, which says how the text becomes
            // a value: kept as text, read as an integer, or read as a decimal and multiplied by a
            // scale.
            const auto *form = static_cast<const edit_field_format *>(ctrl->context2.p);
            auto *edit = qobject_cast<QLineEdit *>(dialog.widget->widgetsFor(ctrl).value(0));
            QVERIFY2(edit, ctrl->label);
            const auto before = record(store.get());
            switch (form->form) {
            case edit_field_format::TEXT:
                // setText emits textChanged, so the handler runs once with the whole text and no
                // key presses are needed.
                edit->setText(QStringLiteral("typed text"));
                QCOMPARE(QByteArray(store_get_str(store.get(), key)), QByteArray("typed text"));
                break;
            case edit_field_format::INTEGER:
                // The leading blank is skipped and reading stops at the x, leaving 4711.
                edit->setText(QStringLiteral(" 4711x"));
                QCOMPARE(store_get_int(store.get(), key), 4711);
                break;
            case edit_field_format::SCALED:
                // With the scale 1000 of the millisecond format this stores 2500, with the scale 2
                // of the half-bit format 5.
                edit->setText(QStringLiteral("2.5"));
                QCOMPARE(store_get_int(store.get(), key), int(2.5 * form->scale));
                break;
            }
            const QSet<QByteArray> names = changed(before, record(store.get()));
            // No fixed size here, because the keepalive box writes two lines for one edit.
            QVERIFY2(!names.isEmpty() && onlyKey(names, key), ctrl->label);
            ++seen;
        }
        QCOMPARE(seen, 28);
    }

    void scaledBoxShowsTheFactor()
    {
        Store store(loadedStore());
        // Set before the dialog is built, since the boxes take their text while it is being set
        // up. 2500 is shown divided by the scale 1000, as 2.5.
        store_set_int(store.get(), BellOverloadT, 2500);
        Dialog dialog(store.get());
        for (QLineEdit *edit : dialog.widget->findChildren<QLineEdit *>()) {
            QLabel *label = dialog.widget->labelFor(edit);
            if (label && label->text() == QLatin1String("... in &this many seconds"))
                QCOMPARE(edit->text(), QStringLiteral("2.5"));
        }
    }

    void dropLists()
    {
        Store store(loadedStore());
        Dialog dialog(store.get());
        int seen = 0;
        for (panel_control *ctrl : controlsOf(dialog.widget)) {
            // A list control of height 0 is drawn as a combo box; one with a height is a list of
            // several rows and is left to other tests.
            if (ctrl->kind != CTRL_LISTBOX || ctrl->listbox.height != 0)
                continue;
            // Three of the handlers carry the key in their context. The proxy handler's context
            // says instead whether the local subprogram is offered, so its key is named here.
            int key;
            if (ctrl->handler == server_bug_handler || ctrl->handler == server_bug_manual_handler ||
                ctrl->handler == paste_action_handler)
                key = int(ctrl->context.i);
            else if (ctrl->handler == proxy_kind_handler)
                key = ProxyMethod;
            else
                continue;
            auto *combo = qobject_cast<QComboBox *>(dialog.widget->widgetsFor(ctrl).value(0));
            QVERIFY(combo);
            combo->setFocus();
            // Keys are used because QComboBox emits activated for a choice by the user and not for
            // setCurrentIndex. End picks the last item, and each Up in the loop moves one back,
            // which also covers the first item.
            QTest::keyClick(combo, Qt::Key_End);
            for (int index = combo->count() - 1; index >= 0; --index) {
                if (index < combo->count() - 1)
                    QTest::keyClick(combo, Qt::Key_Up);
                QCOMPARE(combo->currentIndex(), index);
                // The item's id is what is stored.
                QCOMPARE(store_get_int(store.get(), key), combo->itemData(index).toInt());
            }
            ++seen;
        }
        // 20 lists in all, under the four handlers accepted above.
        QCOMPARE(seen, 3 + 5 + 2 + 9 + 1);
    }

    void proxyKinds()
    {
        Store store(loadedStore());
        Dialog dialog(store.get());
        QComboBox *proxy = nullptr;
        for (panel_control *ctrl : controlsOf(dialog.widget)) {
            if (ctrl->handler == proxy_kind_handler)
                proxy = qobject_cast<QComboBox *>(dialog.widget->widgetsFor(ctrl).value(0));
        }
        QVERIFY(proxy);
        QStringList kinds;
        for (int i = 0; i < proxy->count(); ++i)
            kinds << proxy->itemText(i);
        // The order shown is not the order of the stored numbers: "Local" is at index 4 and stores
        // 5. The ids of the items keep the two apart, so entries may be moved here without
        // changing saved sessions.
        QCOMPARE(kinds, QStringList({"None", "SOCKS 5", "SOCKS 4", "HTTP CONNECT",
                                     "Local (run a subprogram to connect)",
                                     "'Telnet' (send an ad-hoc command)"}));
    }

    void dragLists()
    {
        Store store(loadedStore());
        Dialog dialog(store.get());
        int seen = 0;
        for (panel_control *ctrl : controlsOf(dialog.widget)) {
            if (!(ctrl->kind == CTRL_LISTBOX && ctrl->listbox.draglist))
                continue;
            // The handler decides which order is edited. HostKey is the remaining case, and the
            // count of 3 at the end guards against a fourth list falling into it.
            const int key = ctrl->handler == kex_order_handler      ? KEX
                            : ctrl->handler == cipher_order_handler ? Cipher
                                                                    : HostKey;
            auto *list = qobject_cast<QListWidget *>(dialog.widget->widgetsFor(ctrl).value(0));
            QVERIFY(list);
            QVERIFY(list->dragDropMode() == QAbstractItemView::InternalMove);
            // Also the destination of the move below: Qt counts it in the rows as they are before
            // the move, so count means behind the last item, while the moved item ends up at count
            // - 1.
            const int count = list->count();
            // The id kept with the item is the stored value; its text is only for display.
            const int first = list->item(0)->data(Qt::UserRole).toInt();
            const auto before = record(store.get());
            // The first item moved to the end, as a drag does.
            QVERIFY(list->model()->moveRow(QModelIndex(), 0, QModelIndex(), count));
            QCOMPARE(store_get_int_sub(store.get(), key, count - 1), first);
            for (int i = 0; i < count; ++i)
                QCOMPARE(store_get_int_sub(store.get(), key, i),
                         list->item(i)->data(Qt::UserRole).toInt());
            // The whole order is written as one line of the record, however many places have
            // moved.
            QCOMPARE(changed(before, record(store.get())).size(), 1);
            ++seen;
        }
        QCOMPARE(seen, 3);
    }

    void selectorsAndCombos()
    {
        Store store(loadedStore());
        Dialog dialog(store.get());
        for (panel_control *ctrl : controlsOf(dialog.widget)) {
            QWidget *widget = dialog.widget->widgetsFor(ctrl).value(0);
            const auto before = record(store.get());
            if (ctrl->kind == CTRL_FILESELECT) {
                qobject_cast<QLineEdit *>(widget)->setText(QStringLiteral("/tmp/chosen.file"));
                QCOMPARE(QByteArray(store_get_file(store.get(), int(ctrl->context.i))->path),
                         QByteArray("/tmp/chosen.file"));
            } else if (ctrl->kind == CTRL_FONTSELECT) {
                // The text goes into the font's name as it stands, with the ",12" in it. Weight
                // and height are not parsed from it but reset to 0.
                qobject_cast<QLineEdit *>(widget)->setText(QStringLiteral("Monospace,12"));
                const font_setting *font = store_get_font(store.get(), Font);
                QCOMPARE(QByteArray(font->name), QByteArray("Monospace,12"));
                QCOMPARE(font->isbold, 0);
                QCOMPARE(font->height, 0);
            } else if (ctrl->handler == printer_field_handler ||
                       ctrl->handler == charset_field_handler) {
                auto *combo = qobject_cast<QComboBox *>(widget);
                combo->setFocus();
                // Selecting the old text lets the typed keys replace it; Return then commits the
                // entry.
                combo->lineEdit()->selectAll();
                const bool printer = ctrl->handler == printer_field_handler;
                // The character set is typed in lower case and stored under its canonical name,
                // "KOI8-R".
                QTest::keyClicks(combo->lineEdit(), printer ? "lp0" : "koi8-r");
                QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
                if (printer)
                    QCOMPARE(QByteArray(store_get_str(store.get(), Printer)), QByteArray("lp0"));
                else
                    QCOMPARE(QByteArray(store_get_str(store.get(), LineCodePage)),
                             QByteArray("KOI8-R"));
            } else {
                continue;
            }
            QSet<QByteArray> names = changed(before, record(store.get()));
            // A font keeps its name alone: its other parts are reset.
            if (ctrl->kind == CTRL_FONTSELECT)
                names -= {"FontIsBold", "FontHeight", "FontCharSet"};
            QVERIFY2(names.size() == 1, names.values().join(' ').constData());
        }
    }

    void variablePitchFlag()
    {
        Store store(loadedStore());
        Dialog dialog(store.get());
        QCheckBox *pitch = nullptr;
        for (QCheckBox *box : dialog.widget->findChildren<QCheckBox *>()) {
            if (box->text() == QLatin1String("Allow selection of variable-pitch fonts"))
                pitch = box;
        }
        QVERIFY(pitch);
        QVERIFY(pitch->isChecked());
        // The choice is kept in the widget, where variablePitch() reads it, and not in the store,
        // so the record has to come out the same.
        const auto before = record(store.get());
        pitch->click();
        QCOMPARE(dialog.widget->variablePitch(), 1);
        pitch->click();
        QCOMPARE(dialog.widget->variablePitch(), 0);
        QCOMPARE(changed(before, record(store.get())), QSet<QByteArray>());
    }

    void storedValuesFitNothing()
    {
        Store store(loadedStore());
        store_set_int(store.get(), LockSize, 9);
        store_set_int(store.get(), FontVTMode, 7);
        store_set_int(store.get(), CurType, -1);
        store_set_int(store.get(), BoldAsColour, 0);
        store_set_int(store.get(), LinuxFunctionKeys, 12);
        store_set_int(store.get(), ProxyMethod, 8);
        const auto before = record(store.get());
        Dialog dialog(store.get());
        QCOMPARE(dialog.widget->pageStack()->count(), 31);
        // ProxyMethod is not in this list because it is shown by a drop list, not by radio
        // buttons; its value is checked separately below.
        const QList<int> odd{LockSize, FontVTMode, CurType, BoldAsColour, LinuxFunctionKeys};
        int radios = 0;
        for (panel_control *ctrl : controlsOf(dialog.widget)) {
            if (ctrl->kind == CTRL_RADIO && ctrl->handler == conf_radiobutton_handler &&
                odd.contains(int(ctrl->context.i))) {
                // A value without a button leaves the whole group unchecked. Checking some default
                // instead would show the user a setting that is not stored.
                for (QWidget *button : dialog.widget->widgetsFor(ctrl))
                    QVERIFY2(!qobject_cast<QRadioButton *>(button)->isChecked(), ctrl->label);
                ++radios;
            }
        }
        QCOMPARE(radios, 5);
        QCOMPARE(store_get_int(store.get(), ProxyMethod), 8);
        QCOMPARE(changed(before, record(store.get())), QSet<QByteArray>());
        // A refresh of every control keeps them so.
        dialog.widget->refreshControls();
        QCOMPARE(changed(before, record(store.get())), QSet<QByteArray>());
    }

    void junkCharacterSet()
    {
        Store store(loadedStore());
        store_set_str(store.get(), LineCodePage, "no such set");
        Dialog dialog(store.get());
        // The name is normalised while the dialog is being built, before the user touches
        // anything. This is the one kind of stored value here that building does replace.
        QCOMPARE(QByteArray(store_get_str(store.get(), LineCodePage)), QByteArray());
        for (panel_control *ctrl : controlsOf(dialog.widget)) {
            if (ctrl->handler == charset_field_handler) {
                auto *combo = qobject_cast<QComboBox *>(dialog.widget->widgetsFor(ctrl).value(0));
                QCOMPARE(combo->count(), 36);
                QCOMPARE(combo->currentIndex(), -1);
            }
        }
    }

    void buttonsThatDoNothing()
    {
        Store store(loadedStore());
        Dialog dialog(store.get());
        // The dialog must be shown first: later checks use isVisible() to tell whether a button
        // has ended it.
        dialog.owner.show();
        const auto before = record(store.get());
        QStringList roles;
        QPushButton *about = nullptr, *open = nullptr;
        for (QAbstractButton *button : dialog.widget->buttonBox()->buttons()) {
            // Text and role are joined into one string, so the pairs can be looked up in whatever
            // order the platform lays out its buttons.
            roles << button->text() + QLatin1Char(':') +
                         QString::number(dialog.widget->buttonBox()->buttonRole(button));
            if (button->text() == QLatin1String("&About"))
                about = qobject_cast<QPushButton *>(button);
            if (button->text() == QLatin1String("&Open"))
                open = qobject_cast<QPushButton *>(button);
        }
        QCOMPARE(roles.size(), 3);
        QVERIFY(roles.contains(QStringLiteral("&Cancel:%1").arg(QDialogButtonBox::RejectRole)));
        QVERIFY(roles.contains(QStringLiteral("&About:%1").arg(QDialogButtonBox::HelpRole)));
        QVERIFY(roles.contains(QStringLiteral("&Open:%1").arg(QDialogButtonBox::AcceptRole)));
        // The checks above return from the slot when a button is missing, so open is not null
        // here.
        QVERIFY(open->isDefault());
        about->click();
        QPushButton *authorities = nullptr;
        for (QPushButton *button : dialog.widget->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Configure host CAs"))
                authorities = button;
        }
        QVERIFY(authorities);
        authorities->click();
        // Neither About nor the host authorities button may close the dialog or change a setting.
        QVERIFY(dialog.owner.isVisible());
        QCOMPARE(changed(before, record(store.get())), QSet<QByteArray>());
        // The default button does end it, with a host to connect to.
        open->click();
        QVERIFY(!dialog.owner.isVisible());
        QCOMPARE(dialog.owner.result(), int(QDialog::Accepted));
    }

    void telnetMidSession()
    {
        Store store(loadedStore());
        store_set_int(store.get(), Protocol, 1);
        Dialog dialog(store.get(), true);
        // pageForPath gives null for a page that was not built, which the checks at the end of
        // this test use.
        QWidget *page = dialog.widget->pageForPath(QStringLiteral("Connection/Telnet"));
        QVERIFY(page);
        // Options that matter only while connecting are left out of a running session; the two
        // boxes listed below are what remains of the Telnet page.
        QCOMPARE(page->findChildren<QRadioButton *>().size(), 0);
        QStringList boxes;
        for (QCheckBox *box : page->findChildren<QCheckBox *>())
            boxes << box->text();
        QCOMPARE(boxes, QStringList({"&Keyboard sends Telnet special commands",
                                     "Return key sends Telnet New Line instead of ^&M"}));
        // No SSH panels but the platform's X11 file, and no Connection/Data.
        QVERIFY(!dialog.widget->pageForPath(QStringLiteral("Connection/SSH/Kex")));
        QVERIFY(!dialog.widget->pageForPath(QStringLiteral("Connection/Data")));
        QVERIFY(dialog.widget->pageForPath(QStringLiteral("Connection/SSH/X11")));
    }
};

// The class with Q_OBJECT is declared in this source and not in a header, so moc's output has to
// be included after it.
MOX_TEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
