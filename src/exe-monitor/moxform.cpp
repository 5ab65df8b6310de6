/*
 * Builds the widget tree of the connection-manager window, fills in its texts and hooks its
 * signals to slots. setupUi is the entry point: it makes the header buttons, the stacked pages and
 * the bottom bar, calls setupOptionsPage and setupDebugPage for two of the pages, sets the tab
 * order, calls retranslateUi and finally connects slots by object name. The widgets are kept in
 * member pointers that the later steps read, so creation has to come first. Small helpers give
 * buttons, lists and spacers a common look.
 */
#include "exe-monitor/moxform.h"
#include "exe-monitor/formparts.h"

#include "exe-monitor/shortcutview.h"
#include "view/widget/wswitch.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace FormParts;

namespace {

// Names are resolved inside the program's resources: "play.svg" becomes ":/MOX/play.svg", and no
// disk folder is searched. One image is registered, for the normal, off state; Qt derives the look
// of other states, such as disabled, from it. A wrong name raises no error here, it just yields an
// icon with nothing to draw.
QIcon icon(const char *name)
{
    QIcon result;
    result.addFile(QLatin1String(":/MOX/") + QLatin1String(name), QSize(), QIcon::Normal,
                   QIcon::Off);
    return result;
}

// Makes the flat button with a 24-pixel icon that the pages and the bottom bar use for commands.
// Placing it is left to the caller, who must still add it to a layout. No text is set:
// retranslateUi supplies one for some of the buttons, the others show their icon alone. The name
// has to agree with the on_name_signal slot that is to answer the button.
QPushButton *commandButton(QWidget *parent, const char *name, const char *iconName)
{
    auto *button = make<QPushButton>(parent, name);
    button->setIcon(icon(iconName));
    button->setIconSize(QSize(24, 24));
    button->setFlat(true);
    return button;
}

// Common behaviour of the four lists: shortcuts, connections, cookies and terminals. With the
// custom menu policy a view emits customContextMenuRequested on a right click and shows nothing by
// itself, so the window has to supply the menu. Cells cannot be edited in place, and a click
// selects the whole row, which suits command buttons that act on the selected entry. No model is
// set here.
void setUpList(QTableView *view)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With cell navigation on, Tab would walk from cell to cell and keep the focus inside the
    // list. Turned off, Tab moves on to the next widget, which the tab chain in setupUi relies on.
    view->setTabKeyNavigation(false);
    view->setAlternatingRowColors(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(false);
    // A click on a column header sorts the list, so the position of a row on screen need not match
    // the order in which the entries were added.
    view->setSortingEnabled(true);
}

// A gap that keeps its width when the window grows, unlike a stretch, which takes the spare room.
// The 20 is the least height it asks for. The item has no owner until a layout takes it through
// addItem.
QSpacerItem *hGap(int width)
{
    return new QSpacerItem(width, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

// The layout starts without a parent, so nothing owns it until addLayout or setLayout takes it
// over. Code that builds the top layout of a widget mostly passes the widget to the layout's
// constructor instead and has no such duty.
QHBoxLayout *hBox(const char *name)
{
    auto *layout = new QHBoxLayout;
    layout->setObjectName(QLatin1String(name));
    return layout;
}

// Vertical twin of hBox, with the same duty on the caller to attach the result.
QVBoxLayout *vBox(const char *name)
{
    auto *layout = new QVBoxLayout;
    layout->setObjectName(QLatin1String(name));
    return layout;
}

} // namespace

// Creates the whole interface on the given window. Order matters: pages are made without a parent
// and join the window when the stack takes them, the tab chain and retranslateUi read finished
// member pointers, and connecting by name needs the children to exist. Meant to run once per
// window: a second call would build a second set of widgets and overwrite the pointers to the
// first.
void Ui_MOX::setupUi(QMainWindow *window)
{
    // A name given earlier by the caller is kept; MOX is just the fallback.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MOX"));
    // Starting size in pixels. It is not fixed: the layouts spread any later change of size over
    // the pages.
    window->resize(546, 704);
    window->setWindowIcon(icon("ostrand_icon_64x.png"));
    // For a main window this is the icon size of its tool bars. The push buttons below are not
    // affected and get sizes of their own, 48 for the page buttons and 24 from commandButton.
    window->setIconSize(QSize(48, 48));

    m_CentralWidget = make<QWidget>(window, "m_CentralWidget");
    // One column with three rows: the page buttons go into row 0, the framed page stack into row 1
    // and the command bar into row 2.
    m_CentralLayout = new QGridLayout(m_CentralWidget);
    m_CentralLayout->setObjectName(QStringLiteral("m_CentralLayout"));

    // The page buttons.
    m_HeaderLayout = hBox("m_HeaderLayout");
    // Makes one header button and appends it to m_HeaderLayout, so the order of the calls is the
    // order on screen. The lambda reads m_HeaderLayout through this, hence the layout has to be
    // created before the first call. These buttons carry no text at all, just a large icon, and
    // depend on retranslateUi for their tips and accessible names.
    const auto pageButton = [this](const char *name, const char *iconName) {
        auto *button = make<QPushButton>(m_CentralWidget, name);
        button->setIcon(icon(iconName));
        button->setIconSize(QSize(48, 48));
        button->setCheckable(true);
        // Auto-exclusive buttons form a group through their common parent: checking one unchecks
        // the others. They therefore have to share m_CentralWidget, and another auto-exclusive
        // button with that parent would join the group. The group does not turn the pages; nothing
        // in setupUi ties a button to a page, so that is left to slots of the window.
        button->setAutoExclusive(true);
        button->setFlat(true);
        m_HeaderLayout->addWidget(button);
        return button;
    };
    // From left to right the buttons follow the order of the pages in the stack: 0 shortcuts, 1
    // connections, 2 terminals, 3 options, 4 debug. The page numbers come from the order of the
    // addWidget calls on m_PageStackedWidget, so a new page in the middle shifts the numbers after
    // it.
    m_ShortcutsPushButton = pageButton("m_ShortcutsPushButton", "shortcuts.svg");
    m_ConnectionsPushButton = pageButton("m_ConnectionsPushButton", "connections.svg");
    m_TerminalsPushButton = pageButton("m_TerminalsPushButton", "terminals.svg");
    m_OptionsPushButton = pageButton("m_OptionsPushButton", "options.svg");
    m_DebugPushButton = pageButton("m_DebugPushButton", "debug.svg");
    m_CentralLayout->addLayout(m_HeaderLayout, 0, 0, 1, 1);

    m_PageGroupBox = make<QGroupBox>(m_CentralWidget, "m_PageGroupBox");
    m_PageLayout = vBox("m_PageLayout");
    // vBox made this layout without a widget. setLayout attaches it to the group box, which owns
    // it from then on.
    m_PageGroupBox->setLayout(m_PageLayout);
    // Drops the margins the style would add, so that the stack reaches the frame. The pages keep
    // the margins of their own layouts, which is why the content does not touch the border.
    m_PageLayout->setContentsMargins(0, 0, 0, 0);
    m_PageStackedWidget = make<QStackedWidget>(m_PageGroupBox, "m_PageStackedWidget");
    m_PageLayout->addWidget(m_PageStackedWidget);

    // Shortcuts page.
    m_ShortcutsPage = make<QWidget>(nullptr, "m_ShortcutsPage");
    // The page above has no parent yet; it gets one when the stack takes it at the end of this
    // block. Passing the page to the layout's constructor installs the layout at once, with no
    // setLayout call.
    m_ShortcutsLayout = new QHBoxLayout(m_ShortcutsPage);
    m_ShortcutsLayout->setObjectName(QStringLiteral("m_ShortcutsLayout"));
    // The one list with a class of its own; the other three are plain QTableView objects. It can
    // still go through setUpList, as ShortcutView is a kind of QTableView.
    m_ShortcutsTableView = make<ShortcutView>(m_ShortcutsPage, "m_ShortcutsTableView");
    setUpList(m_ShortcutsTableView);
    // Lets drag and drop events reach the view. Without it Qt would refuse a drop before the view
    // or its model had a say in it.
    m_ShortcutsTableView->setAcceptDrops(true);
    m_ShortcutsLayout->addWidget(m_ShortcutsTableView);
    m_ShortcutsCommandLayout = vBox("m_ShortcutsCommandLayout");
    // The buttons are made first and laid out afterwards. Their order on screen comes from the
    // addWidget calls below, not from the order of creation, so a button can be moved by changing
    // those calls alone.
    m_ShortcutsNewPushButton =
        commandButton(m_ShortcutsPage, "m_ShortcutsNewPushButton", "new.svg");
    m_ShortcutsDeletePushButton =
        commandButton(m_ShortcutsPage, "m_ShortcutsDeletePushButton", "cancel.svg");
    m_ShortcutsEditPushButton =
        commandButton(m_ShortcutsPage, "m_ShortcutsEditPushButton", "edit.svg");
    m_ShortcutsDuplicatePushButton =
        commandButton(m_ShortcutsPage, "m_ShortcutsDuplicatePushButton", "copy.svg");
    // Has the same icon and texts as m_StartPushButton in the bottom bar, but is a widget with its
    // own object name. A slot bound to one by name does not hear the other.
    m_AdminStartPushButton = commandButton(m_ShortcutsPage, "m_AdminStartPushButton", "play.svg");
    m_ShortcutsCommandLayout->addWidget(m_ShortcutsNewPushButton);
    m_ShortcutsCommandLayout->addWidget(m_ShortcutsDeletePushButton);
    m_ShortcutsCommandLayout->addWidget(m_ShortcutsEditPushButton);
    m_ShortcutsCommandLayout->addWidget(m_ShortcutsDuplicatePushButton);
    // The stretch takes the spare height: the four editing buttons stay at the top of the column
    // and Start is pushed to its bottom.
    m_ShortcutsCommandLayout->addItem(vStretch());
    m_ShortcutsCommandLayout->addWidget(m_AdminStartPushButton);
    m_ShortcutsLayout->addLayout(m_ShortcutsCommandLayout);
    // The first page added, so it gets index 0. addWidget also makes the stack the owner of the
    // page.
    m_PageStackedWidget->addWidget(m_ShortcutsPage);

    // Connections page with the cookies.
    m_ConnectionsPage = make<QWidget>(nullptr, "m_ConnectionsPage");
    // Two rows of a list with its buttons, one above the other, and the cookies heading between
    // them. The layouts here stay local variables: the page owns them and the class keeps no
    // pointer, so later code can reach them just through the page or by the names some of them are
    // given.
    auto *connectionsLayout = new QVBoxLayout(m_ConnectionsPage);
    auto *connectionsRow = hBox("m_ConnectionsRowLayout");
    // The parent is the page, although the list sits in a nested row layout. Layouts are not
    // widgets: they arrange children of the page but do not own them.
    m_ConnectionsTableView = make<QTableView>(m_ConnectionsPage, "m_ConnectionsTableView");
    setUpList(m_ConnectionsTableView);
    connectionsRow->addWidget(m_ConnectionsTableView);
    auto *connectionsCommands = vBox("m_ConnectionsCommandLayout");
    m_ConnectionsSwitchPushButton =
        commandButton(m_ConnectionsPage, "m_ConnectionsSwitchPushButton", "refresh.svg");
    m_ConnectionsClosePushButton =
        commandButton(m_ConnectionsPage, "m_ConnectionsClosePushButton", "cancel.svg");
    m_ConnectionsCloseAllPushButton =
        commandButton(m_ConnectionsPage, "m_ConnectionsCloseAllPushButton", "cancelall.svg");
    connectionsCommands->addWidget(m_ConnectionsSwitchPushButton);
    connectionsCommands->addWidget(m_ConnectionsClosePushButton);
    connectionsCommands->addWidget(m_ConnectionsCloseAllPushButton);
    // With the stretch at the end the buttons stay together at the top, beside the first rows of
    // the list.
    connectionsCommands->addItem(vStretch());
    connectionsRow->addLayout(connectionsCommands);
    connectionsLayout->addLayout(connectionsRow);
    m_CookiesLabel = make<QLabel>(m_ConnectionsPage, "m_CookiesLabel");
    // A copy of the label's font is changed and handed back. Starting from that font keeps its
    // family and size, and just the weight differs; changing the copy has no effect until setFont.
    QFont bold = m_CookiesLabel->font();
    bold.setBold(true);
    m_CookiesLabel->setFont(bold);
    connectionsLayout->addWidget(m_CookiesLabel);
    auto *cookiesRow = hBox("m_CookiesRowLayout");
    // Second list of the same page. Neither row has a stretch factor, so no list is given
    // precedence over the other when the page grows.
    m_CookiesTableView = make<QTableView>(m_ConnectionsPage, "m_CookiesTableView");
    setUpList(m_CookiesTableView);
    cookiesRow->addWidget(m_CookiesTableView);
    auto *cookiesCommands = vBox("m_CookiesCommandLayout");
    // Both clear buttons show clear.svg. Their texts tell them apart: retranslateUi names one for
    // the selected cookie and the other for all cookies.
    m_CookiesClearPushButton =
        commandButton(m_ConnectionsPage, "m_CookiesClearPushButton", "clear.svg");
    m_CookiesClearAllPushButton =
        commandButton(m_ConnectionsPage, "m_CookiesClearAllPushButton", "clear.svg");
    cookiesCommands->addWidget(m_CookiesClearPushButton);
    cookiesCommands->addWidget(m_CookiesClearAllPushButton);
    cookiesCommands->addItem(vStretch());
    cookiesRow->addLayout(cookiesCommands);
    connectionsLayout->addLayout(cookiesRow);
    // Index 1. The cookies share this page and have neither a page nor a header button of their
    // own.
    m_PageStackedWidget->addWidget(m_ConnectionsPage);

    // Terminals page.
    m_TerminalsPage = make<QWidget>(nullptr, "m_TerminalsPage");
    auto *terminalsLayout = new QHBoxLayout(m_TerminalsPage);
    m_TerminalsTableView = make<QTableView>(m_TerminalsPage, "m_TerminalsTableView");
    setUpList(m_TerminalsTableView);
    terminalsLayout->addWidget(m_TerminalsTableView);
    auto *terminalsCommands = vBox("m_TerminalsCommandLayout");
    // Hide and Close are described in retranslateUi as acting on the selected terminal. The Close
    // buttons reuse the icons of the connections page, so a change to cancel.svg or cancelall.svg
    // shows in both places.
    m_TerminalsHidePushButton =
        commandButton(m_TerminalsPage, "m_TerminalsHidePushButton", "hide.svg");
    m_TerminalsClosePushButton =
        commandButton(m_TerminalsPage, "m_TerminalsClosePushButton", "cancel.svg");
    m_TerminalsCloseAllPushButton =
        commandButton(m_TerminalsPage, "m_TerminalsCloseAllPushButton", "cancelall.svg");
    terminalsCommands->addWidget(m_TerminalsHidePushButton);
    terminalsCommands->addWidget(m_TerminalsClosePushButton);
    terminalsCommands->addWidget(m_TerminalsCloseAllPushButton);
    terminalsCommands->addItem(vStretch());
    terminalsLayout->addLayout(terminalsCommands);
    // Index 2, the last page built in this method.
    m_PageStackedWidget->addWidget(m_TerminalsPage);

    // These two calls append pages 3 and 4. Swapping them would exchange the two indexes and make
    // setCurrentIndex(3) below open the debug page. Both also have to come before the tab chain,
    // which reads the members they set.
    setupOptionsPage();
    setupDebugPage();

    // The frame goes in just now, after its pages are filled, but its place is given by the cell:
    // row 1, between the header and the command bar.
    m_CentralLayout->addWidget(m_PageGroupBox, 1, 0, 1, 1);

    // The bottom command bar.
    M_CommandLayout = hBox("M_CommandLayout");
    // Together with the stretch after Start, this centres Start in the space to the left of the
    // language controls.
    M_CommandLayout->addItem(hStretch());
    m_StartPushButton = commandButton(m_CentralWidget, "m_StartPushButton", "play.svg");
    M_CommandLayout->addWidget(m_StartPushButton);
    M_CommandLayout->addItem(hStretch());
    m_LanguageSelectionLabel = make<QLabel>(m_CentralWidget, "m_LanguageSelectionLabel");
    M_CommandLayout->addWidget(m_LanguageSelectionLabel);
    // Created empty: neither setupUi nor retranslateUi adds an entry, so the window has to fill
    // the list. By the time setupUi returns, slots are connected, and an empty combo box selects
    // its first entry as soon as one is added, which a slot for index changes would hear.
    m_LanguageSelectionComboBox = make<QComboBox>(m_CentralWidget, "m_LanguageSelectionComboBox");
    M_CommandLayout->addWidget(m_LanguageSelectionComboBox);
    m_UseSystemLanguageCheckBox = make<QCheckBox>(m_CentralWidget, "m_UseSystemLanguageCheckBox");
    M_CommandLayout->addWidget(m_UseSystemLanguageCheckBox);
    // Gaps of 24 part the language controls, the dark mode box, About and Quit. Being fixed, they
    // do not grow with the window; the two stretches around Start take that room.
    M_CommandLayout->addItem(hGap(24));
    m_UseDarkModeCheckBox = make<QCheckBox>(m_CentralWidget, "m_UseDarkModeCheckBox");
    M_CommandLayout->addWidget(m_UseDarkModeCheckBox);
    M_CommandLayout->addItem(hGap(24));
    m_AboutPushButton = commandButton(m_CentralWidget, "m_AboutPushButton", "information.svg");
    M_CommandLayout->addWidget(m_AboutPushButton);
    M_CommandLayout->addItem(hGap(24));
    m_QuitPushButton = commandButton(m_CentralWidget, "m_QuitPushButton", "quit.svg");
    M_CommandLayout->addWidget(m_QuitPushButton);
    // Keeps Quit a little away from the right edge of the window.
    M_CommandLayout->addItem(hGap(24));
    m_CentralLayout->addLayout(M_CommandLayout, 2, 0, 1, 1);

    // Hands the finished tree to the main window, which takes ownership of it and replaces a
    // central widget set earlier.
    window->setCentralWidget(m_CentralWidget);

    // Order in which Tab visits the widgets: header, shortcuts, connections, terminals, options,
    // logging, console, bottom bar. The array copies the pointers at this moment, so the widgets
    // must exist by now. Qt chains just widgets of the same window, which is another reason why
    // the pages have to be in the stack already. A widget that is not in the list, such as
    // m_LanguageSelectionComboBox, gets no place from it.
    QWidget *const chain[] = {m_ShortcutsPushButton,
                              m_ConnectionsPushButton,
                              m_TerminalsPushButton,
                              m_OptionsPushButton,
                              m_DebugPushButton,
                              m_ShortcutsTableView,
                              m_ShortcutsNewPushButton,
                              m_ShortcutsDeletePushButton,
                              m_ShortcutsEditPushButton,
                              m_ShortcutsDuplicatePushButton,
                              m_AdminStartPushButton,
                              m_ConnectionsTableView,
                              m_ConnectionsSwitchPushButton,
                              m_ConnectionsClosePushButton,
                              m_ConnectionsCloseAllPushButton,
                              m_TerminalsTableView,
                              m_TerminalsHidePushButton,
                              m_TerminalsClosePushButton,
                              m_TerminalsCloseAllPushButton,
                              m_OptionsTabWidget,
                              m_IconLineEdit,
                              m_IconBrowsePushButton,
                              m_DefaultFontCheckBox,
                              m_DefaultFontLineEdit,
                              m_DefaultFontChoosePushButton,
                              m_DefaultFontRestorePushButton,
                              m_MonospaceFontCheckBox,
                              m_MonospaceFontLineEdit,
                              m_MonospaceFontChoosePushButton,
                              m_MonospaceFontRestorePushButton,
                              m_CacheClearPushButton,
                              m_SettingsClearPushButton,
                              m_SettingsDisableCheckBox,
                              m_SettingsReadOnlyCheckBox,
                              m_DialogsButtonsComboBox,
                              m_MonitorButtonsComboBox,
                              m_ProxyDirectRadioButton,
                              m_ProxySystemRadioButton,
                              m_ProxyURLRadioButton,
                              m_ProxyURLLineEdit,
                              m_ProxyBypassCheckBox,
                              m_HTTPRetriesCheckBox,
                              m_HTTPRetriesLineEdit,
                              m_PingCheckBox,
                              m_PingSpinBox,
                              m_DisplayTrayNotificationsCheckBox,
                              m_SecuritySlider,
                              m_ManagePasswordsPushButton,
                              m_ReportPrinterAlwaysRadioButton,
                              m_ReportPrinterUseRadioButton,
                              m_ReportPrinterUseLineEdit,
                              m_ReportPrinterChoosePushButton,
                              m_ReportPrinterOnceRadioButton,
                              m_ReportPrinterDefaultRadioButton,
                              m_ReportFontAlwaysRadioButton,
                              m_ReportFontUseRadioButton,
                              m_ReportFontUseLineEdit,
                              m_ReportFontChoosePushButton,
                              m_ReportFontDefaultRadioButton,
                              m_ReportFontOnceRadioButton,
                              m_OptionsApplyPushButton,
                              m_OptionsRestorePushButton,
                              m_LoggingLineEdit,
                              m_LoggingNewPushButton,
                              m_LoggingOpenPushButton,
                              m_LoggingPlayPushButton,
                              m_LoggingPausePushButton,
                              m_LoggingRecordPushButton,
                              m_LoggingStopPushButton,
                              m_ConsoleShowPushButton,
                              m_ConsoleErrorsCheckBox,
                              m_ConsolePLVCheckBox,
                              m_ConsoleHTTPCheckBox,
                              m_ConsoleShortcutsCheckBox,
                              m_ConsoleWebContainerCheckBox,
                              m_ConsoleFileTransferCheckBox,
                              m_ConsoleLevelSlider,
                              m_StartPushButton,
                              m_AboutPushButton,
                              m_QuitPushButton};
    // Links neighbours in pairs, starting at 1 so that i - 1 is a valid index. The first round
    // puts m_ConnectionsPushButton after m_ShortcutsPushButton, the next puts
    // m_TerminalsPushButton after m_ConnectionsPushButton. The pairs have to be set in this order,
    // since each call builds on the place given to its first widget by the call before.
    for (size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);

    // Gives the widgets their texts. It follows the creation of the widgets because it uses their
    // pointers without a test for null, and it follows the addTab calls because it looks up the
    // tabs to name them.
    retranslateUi(window);

    // Index 3 is the options page, so that page is in front until the window picks another. No
    // header button is checked to go with it here.
    m_PageStackedWidget->setCurrentIndex(3);
    // Preferences, the first tab added in setupOptionsPage.
    m_OptionsTabWidget->setCurrentIndex(0);

    // Connects slots called on_name_signal to the child with that object name:
    // on_m_LoggingPlayPushButton_toggled gets toggled from the child m_LoggingPlayPushButton. It
    // searches existing children, so a widget made later is not connected. Renaming an object or a
    // slot alone breaks the link without a compile error. Being last, it also keeps the start
    // values set above, such as the page index, from reaching those slots.
    QMetaObject::connectSlotsByName(window);
}

// Builds page 3: a tab widget with Preferences, Advanced, Connection, Security and Report, and
// below it the Apply and Restore buttons. Each tab is a column of flat group boxes closed by a
// stretch, which keeps the boxes at the top. The method sets up widgets with fixed defaults and
// loads no stored option; filling in the current values is left to the window.
void Ui_MOX::setupOptionsPage()
{
    m_OptionsPage = make<QWidget>(nullptr, "m_OptionsPage");
    auto *pageLayout = new QVBoxLayout(m_OptionsPage);
    m_OptionsTabWidget = make<QTabWidget>(m_OptionsPage, "m_OptionsTabWidget");

    // Preferences.
    m_PreferencesTab = make<QWidget>(nullptr, "m_PreferencesTab");
    auto *preferences = new QVBoxLayout(m_PreferencesTab);
    m_PathsGroupBox = flatGroup(m_PreferencesTab, "m_PathsGroupBox");
    // The label, the field and the button share one row. The field takes the spare width, since a
    // line edit expands sideways and the other two do not.
    auto *paths = new QHBoxLayout(m_PathsGroupBox);
    m_IconLabel = make<QLabel>(m_PathsGroupBox, "m_IconLabel");
    m_IconLineEdit = make<QLineEdit>(m_PathsGroupBox, "m_IconLineEdit");
    m_IconBrowsePushButton = commandButton(m_PathsGroupBox, "m_IconBrowsePushButton", "open.svg");
    paths->addWidget(m_IconLabel);
    paths->addWidget(m_IconLineEdit);
    paths->addWidget(m_IconBrowsePushButton);
    preferences->addWidget(m_PathsGroupBox);

    m_FontsOverridingGroupBox = flatGroup(m_PreferencesTab, "m_FontsOverridingGroupBox");
    auto *fonts = new QVBoxLayout(m_FontsOverridingGroupBox);
    // A row with no parent, which becomes part of the group's layout through addLayout below. The
    // monospace row further down is built the same way.
    auto *defaultFont = new QHBoxLayout;
    m_DefaultFontCheckBox = make<QCheckBox>(m_FontsOverridingGroupBox, "m_DefaultFontCheckBox");
    m_DefaultFontLineEdit = make<QLineEdit>(m_FontsOverridingGroupBox, "m_DefaultFontLineEdit");
    // Read-only, so the name cannot be typed by hand: it has to come from code, such as what
    // answers the Choose and Reset buttons. The monospace field follows the same rule.
    m_DefaultFontLineEdit->setReadOnly(true);
    m_DefaultFontChoosePushButton =
        commandButton(m_FontsOverridingGroupBox, "m_DefaultFontChoosePushButton", "font.svg");
    m_DefaultFontRestorePushButton =
        commandButton(m_FontsOverridingGroupBox, "m_DefaultFontRestorePushButton", "undo.svg");
    defaultFont->addWidget(m_DefaultFontCheckBox);
    defaultFont->addWidget(m_DefaultFontLineEdit);
    defaultFont->addWidget(m_DefaultFontChoosePushButton);
    defaultFont->addWidget(m_DefaultFontRestorePushButton);
    fonts->addLayout(defaultFont);
    // Sits between the two font rows, because the order of the calls on fonts is the order from
    // top to bottom.
    m_IgnoreFontOVCheckBox = make<QCheckBox>(m_FontsOverridingGroupBox, "m_IgnoreFontOVCheckBox");
    fonts->addWidget(m_IgnoreFontOVCheckBox);
    auto *monospace = new QHBoxLayout;
    m_MonospaceFontCheckBox = make<QCheckBox>(m_FontsOverridingGroupBox, "m_MonospaceFontCheckBox");
    m_MonospaceFontLineEdit = make<QLineEdit>(m_FontsOverridingGroupBox, "m_MonospaceFontLineEdit");
    m_MonospaceFontLineEdit->setReadOnly(true);
    m_MonospaceFontChoosePushButton =
        commandButton(m_FontsOverridingGroupBox, "m_MonospaceFontChoosePushButton", "font.svg");
    m_MonospaceFontRestorePushButton =
        commandButton(m_FontsOverridingGroupBox, "m_MonospaceFontRestorePushButton", "undo.svg");
    monospace->addWidget(m_MonospaceFontCheckBox);
    monospace->addWidget(m_MonospaceFontLineEdit);
    monospace->addWidget(m_MonospaceFontChoosePushButton);
    monospace->addWidget(m_MonospaceFontRestorePushButton);
    fonts->addLayout(monospace);
    preferences->addWidget(m_FontsOverridingGroupBox);
    m_ExperimentalGroupBox = flatGroup(m_PreferencesTab, "m_ExperimentalGroupBox");
    // The result of new is not lost: the constructor installs the layout on the group box, which
    // owns it. No control is added, so the box starts out empty, and code that wants to add one
    // can get the grid through the box's layout().
    new QGridLayout(m_ExperimentalGroupBox);
    preferences->addWidget(m_ExperimentalGroupBox);
    preferences->addItem(vStretch());
    // The title is left empty because retranslateUi sets it. addTab also takes ownership of the
    // page and gives it the next index, 0 here.
    m_OptionsTabWidget->addTab(m_PreferencesTab, QString());

    // Advanced.
    m_AdvancedTab = make<QWidget>(nullptr, "m_AdvancedTab");
    // Kept in a member and given a name, unlike the layouts of the other tabs, so it can be
    // reached after setup. Something inserted at a given position depends on the order of the
    // addWidget calls below, and something appended lands under the closing stretch.
    m_AdvancedLayout = new QVBoxLayout(m_AdvancedTab);
    m_AdvancedLayout->setObjectName(QStringLiteral("m_AdvancedLayout"));
    m_CacheGroupBox = flatGroup(m_AdvancedTab, "m_CacheGroupBox");
    auto *cache = new QHBoxLayout(m_CacheGroupBox);
    m_CacheClearPushButton = commandButton(m_CacheGroupBox, "m_CacheClearPushButton", "clear.svg");
    cache->addWidget(m_CacheClearPushButton);
    // Without the stretch the button would be given the full width of the box.
    cache->addItem(hStretch());
    m_AdvancedLayout->addWidget(m_CacheGroupBox);
    m_SettingsGroupBox = flatGroup(m_AdvancedTab, "m_SettingsGroupBox");
    auto *settings = new QHBoxLayout(m_SettingsGroupBox);
    m_SettingsClearPushButton =
        commandButton(m_SettingsGroupBox, "m_SettingsClearPushButton", "clear.svg");
    // Disable and Read only are independent check boxes, so the widgets allow both to be checked
    // at once. Treating the combination sensibly is up to the code that reads them.
    m_SettingsDisableCheckBox = make<QCheckBox>(m_SettingsGroupBox, "m_SettingsDisableCheckBox");
    m_SettingsReadOnlyCheckBox = make<QCheckBox>(m_SettingsGroupBox, "m_SettingsReadOnlyCheckBox");
    settings->addWidget(m_SettingsClearPushButton);
    settings->addItem(hGap(32));
    settings->addWidget(m_SettingsDisableCheckBox);
    settings->addItem(hGap(32));
    settings->addWidget(m_SettingsReadOnlyCheckBox);
    settings->addItem(hStretch());
    m_AdvancedLayout->addWidget(m_SettingsGroupBox);
    m_DictonariesGroupBox = flatGroup(m_AdvancedTab, "m_DictonariesGroupBox");
    auto *dictionaries = new QHBoxLayout(m_DictonariesGroupBox);
    // Just the left margin is replaced, by 14. The other three are read back from the layout
    // first, because setContentsMargins sets the four together and the style's values would
    // otherwise be lost.
    const QMargins margins = dictionaries->contentsMargins();
    dictionaries->setContentsMargins(14, margins.top(), margins.right(), margins.bottom());
    m_DictionaryRefreshPushButton =
        commandButton(m_DictonariesGroupBox, "m_DictionaryRefreshPushButton", "refresh.svg");
    dictionaries->addWidget(m_DictionaryRefreshPushButton);
    dictionaries->addItem(hStretch());
    m_AdvancedLayout->addWidget(m_DictonariesGroupBox);
    m_ButtonsGroupBox = flatGroup(m_AdvancedTab, "m_ButtonsGroupBox");
    auto *buttons = new QHBoxLayout(m_ButtonsGroupBox);
    // Two inner rows share the width of the box, one for dialogs and one for the Monitor. Each
    // ends in a stretch, which keeps the combo box beside its label when the box grows.
    auto *dialogsButtons = new QHBoxLayout;
    m_DialogsButtonsLabel = make<QLabel>(m_ButtonsGroupBox, "m_DialogsButtonsLabel");
    // Left without entries, as is the Monitor's combo box below. Neither setupUi nor retranslateUi
    // fills them, so the window has to add the styles before a choice can be shown.
    m_DialogsButtonsComboBox = make<QComboBox>(m_ButtonsGroupBox, "m_DialogsButtonsComboBox");
    dialogsButtons->addWidget(m_DialogsButtonsLabel);
    dialogsButtons->addWidget(m_DialogsButtonsComboBox);
    dialogsButtons->addItem(hStretch());
    buttons->addLayout(dialogsButtons);
    auto *monitorButtons = new QHBoxLayout;
    m_MonitorButtonsLabel = make<QLabel>(m_ButtonsGroupBox, "m_MonitorButtonsLabel");
    m_MonitorButtonsComboBox = make<QComboBox>(m_ButtonsGroupBox, "m_MonitorButtonsComboBox");
    monitorButtons->addWidget(m_MonitorButtonsLabel);
    monitorButtons->addWidget(m_MonitorButtonsComboBox);
    monitorButtons->addItem(hStretch());
    buttons->addLayout(monitorButtons);
    m_AdvancedLayout->addWidget(m_ButtonsGroupBox);
    m_AdvancedLayout->addItem(vStretch());
    // Tab index 1. The stretch added just before keeps the group boxes at the top when the tab is
    // taller than its content.
    m_OptionsTabWidget->addTab(m_AdvancedTab, QString());

    // Connection.
    m_ConnectionTab = make<QWidget>(nullptr, "m_ConnectionTab");
    auto *connection = new QVBoxLayout(m_ConnectionTab);
    m_ProxyGroupBox = flatGroup(m_ConnectionTab, "m_ProxyGroupBox");
    auto *proxy = new QVBoxLayout(m_ProxyGroupBox);
    // Radio buttons with the same parent exclude each other by default. The three proxy buttons
    // belong to m_ProxyGroupBox and so form one choice, although the URL button sits in a nested
    // layout: the parent counts, not the layout. None is checked here, so the window has to select
    // one.
    m_ProxyDirectRadioButton = make<QRadioButton>(m_ProxyGroupBox, "m_ProxyDirectRadioButton");
    m_ProxySystemRadioButton = make<QRadioButton>(m_ProxyGroupBox, "m_ProxySystemRadioButton");
    proxy->addWidget(m_ProxyDirectRadioButton);
    proxy->addWidget(m_ProxySystemRadioButton);
    // Holds the URL row and the bypass row, which keeps the two together as one entry under the
    // other radio buttons.
    auto *proxyUrlColumn = new QVBoxLayout;
    auto *proxyUrl = new QHBoxLayout;
    m_ProxyURLRadioButton = make<QRadioButton>(m_ProxyGroupBox, "m_ProxyURLRadioButton");
    m_ProxyURLLineEdit = make<QLineEdit>(m_ProxyGroupBox, "m_ProxyURLLineEdit");
    proxyUrl->addWidget(m_ProxyURLRadioButton);
    proxyUrl->addWidget(m_ProxyURLLineEdit);
    proxyUrlColumn->addLayout(proxyUrl);
    auto *bypass = new QHBoxLayout;
    // Indents the bypass check box by 13 pixels, so that it reads as a detail of the URL choice
    // above it.
    bypass->addItem(hGap(13));
    m_ProxyBypassCheckBox = make<QCheckBox>(m_ProxyGroupBox, "m_ProxyBypassCheckBox");
    bypass->addWidget(m_ProxyBypassCheckBox);
    proxyUrlColumn->addLayout(bypass);
    proxy->addLayout(proxyUrlColumn);
    connection->addWidget(m_ProxyGroupBox);
    m_HTTPRetriesGroupBox = flatGroup(m_ConnectionTab, "m_HTTPRetriesGroupBox");
    auto *retries = new QHBoxLayout(m_HTTPRetriesGroupBox);
    m_HTTPRetriesCheckBox = make<QCheckBox>(m_HTTPRetriesGroupBox, "m_HTTPRetriesCheckBox");
    // A text field and not a number box, since it takes a retry scheme and not just one interval.
    // No validator or input mask is set here, so the text can be anything until the code that
    // reads it checks it.
    m_HTTPRetriesLineEdit = make<QLineEdit>(m_HTTPRetriesGroupBox, "m_HTTPRetriesLineEdit");
    m_HTTPRetriesLabel = make<QLabel>(m_HTTPRetriesGroupBox, "m_HTTPRetriesLabel");
    retries->addWidget(m_HTTPRetriesCheckBox);
    retries->addWidget(m_HTTPRetriesLineEdit);
    retries->addWidget(m_HTTPRetriesLabel);
    connection->addWidget(m_HTTPRetriesGroupBox);
    m_PingTimeoutGroupBox = flatGroup(m_ConnectionTab, "m_PingTimeoutGroupBox");
    auto *ping = new QHBoxLayout(m_PingTimeoutGroupBox);
    m_PingCheckBox = make<QCheckBox>(m_PingTimeoutGroupBox, "m_PingCheckBox");
    m_PingSpinBox = make<QSpinBox>(m_PingTimeoutGroupBox, "m_PingSpinBox");
    // The range comes before the value because a spin box starts with 0 to 99: setting 120 first
    // would be cut down to 99 and stay there after the maximum was raised. The minimum of 1 rules
    // out an interval of 0, so switching the ping off is left to the check box beside it.
    m_PingSpinBox->setMinimum(1);
    m_PingSpinBox->setMaximum(999);
    m_PingSpinBox->setValue(120);
    m_PingLabel = make<QLabel>(m_PingTimeoutGroupBox, "m_PingLabel");
    ping->addWidget(m_PingCheckBox);
    ping->addWidget(m_PingSpinBox);
    ping->addWidget(m_PingLabel);
    ping->addItem(hStretch());
    connection->addWidget(m_PingTimeoutGroupBox);
    m_NotificationsGroupBox = flatGroup(m_ConnectionTab, "m_NotificationsGroupBox");
    auto *notifications = new QHBoxLayout(m_NotificationsGroupBox);
    // The one control in its group; the box spans the row, as no stretch follows it.
    m_DisplayTrayNotificationsCheckBox =
        make<QCheckBox>(m_NotificationsGroupBox, "m_DisplayTrayNotificationsCheckBox");
    notifications->addWidget(m_DisplayTrayNotificationsCheckBox);
    connection->addWidget(m_NotificationsGroupBox);
    connection->addItem(vStretch());
    // Tab index 2.
    m_OptionsTabWidget->addTab(m_ConnectionTab, QString());

    // Security.
    m_Securitytab = make<QWidget>(nullptr, "m_Securitytab");
    // Column with the groups for the security level, passwords, known hosts and webview
    // permissions. The first group is built by hand because it puts a slider next to a block of
    // texts.
    auto *security = new QVBoxLayout(m_Securitytab);
    m_SecurityGroupBox = flatGroup(m_Securitytab, "m_SecurityGroupBox");
    auto *level = new QHBoxLayout(m_SecurityGroupBox);
    m_SecuritySlider = make<QSlider>(m_SecurityGroupBox, "m_SecuritySlider");
    m_SecuritySlider->setOrientation(Qt::Vertical);
    // Four levels, 0 to 3, instead of the slider's default range of 0 to 99. Code that describes
    // the levels has to cover these four positions.
    m_SecuritySlider->setRange(0, 3);
    // The default page step of 10 is wider than the whole range, so Page Up would jump from 0
    // straight to 3. With 1 it moves by one level, from 0 to 1.
    m_SecuritySlider->setPageStep(1);
    m_SecuritySlider->setValue(0);
    m_SecuritySlider->setTickPosition(QSlider::TicksBothSides);
    level->addWidget(m_SecuritySlider);
    level->addItem(hGap(24));
    auto *levelTexts = new QVBoxLayout;
    // Makes the centred labels beside the slider: one for the name of the level and three for its
    // explanation. retranslateUi gives them no text, so they stay empty until the window writes
    // the words for the current level, and it has to do so again after a change of language.
    const auto centred = [this](const char *name) {
        auto *label = make<QLabel>(m_SecurityGroupBox, name);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    m_SecurityLevelLabel = centred("m_SecurityLevelLabel");
    levelTexts->addWidget(m_SecurityLevelLabel);
    // The two stretches keep the level's name at the top and centre the three lines of explanation
    // in the height that is left.
    levelTexts->addItem(vStretch());
    m_SecurityLine1Label = centred("m_SecurityLine1Label");
    m_SecurityLine2Label = centred("m_SecurityLine2Label");
    m_SecurityLine3Label = centred("m_SecurityLine3Label");
    levelTexts->addWidget(m_SecurityLine1Label);
    levelTexts->addWidget(m_SecurityLine2Label);
    levelTexts->addWidget(m_SecurityLine3Label);
    levelTexts->addItem(vStretch());
    level->addLayout(levelTexts);
    security->addWidget(m_SecurityGroupBox);
    m_PasswordsGroupBox = flatGroup(m_Securitytab, "m_PasswordsGroupBox");
    auto *passwords = new QHBoxLayout(m_PasswordsGroupBox);
    m_ManagePasswordsPushButton =
        commandButton(m_PasswordsGroupBox, "m_ManagePasswordsPushButton", "edit.svg");
    // Independent of the Manage button next to it: nothing here disables that button when the box
    // is checked.
    m_PasswordsDisableCheckBox = make<QCheckBox>(m_PasswordsGroupBox, "m_PasswordsDisableCheckBox");
    passwords->addWidget(m_ManagePasswordsPushButton);
    passwords->addItem(hGap(32));
    passwords->addWidget(m_PasswordsDisableCheckBox);
    passwords->addItem(hStretch());
    security->addWidget(m_PasswordsGroupBox);
    m_KnownHostsGroupBox = flatGroup(m_Securitytab, "m_KnownHostsGroupBox");
    auto *knownHosts = new QHBoxLayout(m_KnownHostsGroupBox);
    // Looks like the Manage button for passwords, with the same icon, but has its own object name
    // and so its own slot.
    m_ManageKnownHostsPushButton =
        commandButton(m_KnownHostsGroupBox, "m_ManageKnownHostsPushButton", "edit.svg");
    knownHosts->addWidget(m_ManageKnownHostsPushButton);
    knownHosts->addItem(hStretch());
    security->addWidget(m_KnownHostsGroupBox);
    m_WebviewPermissionsGroupBox = flatGroup(m_Securitytab, "m_WebviewPermissionsGroupBox");
    auto *permissions = new QGridLayout(m_WebviewPermissionsGroupBox);
    // Equal stretch makes the two columns grow at the same rate; without it the column with the
    // longer texts would take more of the width.
    permissions->setColumnStretch(0, 1);
    permissions->setColumnStretch(1, 1);
    // Makes a switch and puts it in the given cell. The grid pointer is captured by value, so the
    // lambda holds its own copy of it. Two calls with the same row and column would place the
    // switches on top of each other, so a new permission needs a free cell; 3, 1 is the one still
    // free in these four rows.
    const auto permission = [this, permissions](const char *name, int row, int column) {
        auto *box = make<WSwitch>(m_WebviewPermissionsGroupBox, name);
        permissions->addWidget(box, row, column);
        return box;
    };
    m_WebviewPermissionNotificationsSwitch =
        permission("m_WebviewPermissionNotificationsSwitch", 0, 0);
    m_WebviewPermissionMouseLockSwitch = permission("m_WebviewPermissionMouseLockSwitch", 0, 1);
    m_WebviewPermissionGeolocationSwitch = permission("m_WebviewPermissionGeolocationSwitch", 1, 0);
    m_WebviewPermissionDesktopVideoCaptureSwitch =
        permission("m_WebviewPermissionDesktopVideoCaptureSwitch", 1, 1);
    m_WebviewPermissionMediaAudioCaptureSwitch =
        permission("m_WebviewPermissionMediaAudioCaptureSwitch", 2, 0);
    m_WebviewPermissionDesktopAudioVideoCaptureSwitch =
        permission("m_WebviewPermissionDesktopAudioVideoCaptureSwitch", 2, 1);
    m_WebviewPermissionMediaVideoCaptureSwitch =
        permission("m_WebviewPermissionMediaVideoCaptureSwitch", 3, 0);
    security->addWidget(m_WebviewPermissionsGroupBox);
    security->addItem(vStretch());
    // Tab index 3.
    m_OptionsTabWidget->addTab(m_Securitytab, QString());

    // Report.
    m_ReportTab = make<QWidget>(nullptr, "m_ReportTab");
    auto *report = new QVBoxLayout(m_ReportTab);
    // Builds a group with the choices once, always, default and "use this one"; it serves for the
    // printer and the font. The members come in as references to pointers, so the lambda can set
    // them. Names and members are passed in pairs, and the compiler cannot notice two radio button
    // pairs that were swapped: the widgets would then have the wrong names and reach the wrong
    // slots.
    const auto reportGroup =
        [this, report](const char *groupName, QGroupBox *&group, const char *once,
                       QRadioButton *&onceButton, const char *always, QRadioButton *&alwaysButton,
                       const char *byDefault, QRadioButton *&defaultButton, const char *use,
                       QRadioButton *&useButton, const char *edit, QLineEdit *&useEdit,
                       const char *choose, QPushButton *&chooseButton, const char *chooseIcon) {
            group = flatGroup(m_ReportTab, groupName);
            auto *grid = new QGridLayout(group);
            // The group box is the parent of its four radio buttons, so they exclude each other
            // within the group. The printer choice and the font choice do not affect one another,
            // because they have different parents.
            onceButton = make<QRadioButton>(group, once);
            alwaysButton = make<QRadioButton>(group, always);
            defaultButton = make<QRadioButton>(group, byDefault);
            grid->addWidget(onceButton, 0, 0);
            grid->addWidget(alwaysButton, 0, 1);
            grid->addWidget(defaultButton, 1, 0);
            // The fourth choice needs a field and a button beside it, so it gets its own row,
            // placed in cell 1, 1 under "ask always". The choice "default" fills 1, 0, and once
            // and always fill row 0.
            auto *useRow = new QHBoxLayout;
            useButton = make<QRadioButton>(group, use);
            useEdit = make<QLineEdit>(group, edit);
            // The field displays the chosen printer or font; it cannot be typed into, so its
            // content has to come from the code behind the Choose button or from loaded settings.
            useEdit->setReadOnly(true);
            chooseButton = commandButton(group, choose, chooseIcon);
            useRow->addWidget(useButton);
            useRow->addWidget(useEdit);
            useRow->addWidget(chooseButton);
            grid->addLayout(useRow, 1, 1);
            report->addWidget(group);
        };
    // Fills the printer members. The icon is the last argument, as it is one of the few things
    // that differ between the two groups.
    reportGroup("m_ReportPrinterGroupBox", m_ReportPrinterGroupBox,
                "m_ReportPrinterOnceRadioButton", m_ReportPrinterOnceRadioButton,
                "m_ReportPrinterAlwaysRadioButton", m_ReportPrinterAlwaysRadioButton,
                "m_ReportPrinterDefaultRadioButton", m_ReportPrinterDefaultRadioButton,
                "m_ReportPrinterUseRadioButton", m_ReportPrinterUseRadioButton,
                "m_ReportPrinterUseLineEdit", m_ReportPrinterUseLineEdit,
                "m_ReportPrinterChoosePushButton", m_ReportPrinterChoosePushButton, "printer.svg");
    // Same argument order as for the printer. Just the names, the members and the icon change, so
    // a change of arrangement inside the lambda reaches both groups.
    reportGroup("m_ReportFontGroupBox", m_ReportFontGroupBox, "m_ReportFontOnceRadioButton",
                m_ReportFontOnceRadioButton, "m_ReportFontAlwaysRadioButton",
                m_ReportFontAlwaysRadioButton, "m_ReportFontDefaultRadioButton",
                m_ReportFontDefaultRadioButton, "m_ReportFontUseRadioButton",
                m_ReportFontUseRadioButton, "m_ReportFontUseLineEdit", m_ReportFontUseLineEdit,
                "m_ReportFontChoosePushButton", m_ReportFontChoosePushButton, "font.svg");
    report->addItem(vStretch());
    m_OptionsTabWidget->addTab(m_ReportTab, QString());

    pageLayout->addWidget(m_OptionsTabWidget);
    // Row below the tab widget and not inside a tab, so Apply and Restore stay visible whichever
    // tab is open. The three stretches space the two buttons evenly.
    auto *commands = new QHBoxLayout;
    commands->addItem(hStretch());
    m_OptionsApplyPushButton = commandButton(m_OptionsPage, "m_OptionsApplyPushButton", "ok.svg");
    commands->addWidget(m_OptionsApplyPushButton);
    commands->addItem(hStretch());
    m_OptionsRestorePushButton =
        commandButton(m_OptionsPage, "m_OptionsRestorePushButton", "undo.svg");
    commands->addWidget(m_OptionsRestorePushButton);
    commands->addItem(hStretch());
    pageLayout->addLayout(commands);
    // Index 3 in the stack, provided that setupUi has already added its own three pages.
    m_PageStackedWidget->addWidget(m_OptionsPage);
}

// Builds page 4 with three groups: logging, console and webview. It creates and arranges the
// widgets; their behaviour is in moxdebug.cpp, where MOX has a method of the same name that
// connects them to the Monitor. That method uses these widgets, so it has to run after this one.
void Ui_MOX::setupDebugPage()
{
    m_DebugPage = make<QWidget>(nullptr, "m_DebugPage");
    auto *page = new QVBoxLayout(m_DebugPage);

    m_DebugLoginGroupBox = flatGroup(m_DebugPage, "m_DebugLoginGroupBox");
    auto *logging = new QVBoxLayout(m_DebugLoginGroupBox);
    auto *file = new QHBoxLayout;
    m_LoggingFileLabel = make<QLabel>(m_DebugLoginGroupBox, "m_LoggingFileLabel");
    // Typing here fires on_m_LoggingLineEdit_textChanged, which decides whether Play and Record
    // can be used. New and Open write into the same field, so a chosen path takes the same route
    // as a typed one.
    m_LoggingLineEdit = make<QLineEdit>(m_DebugLoginGroupBox, "m_LoggingLineEdit");
    m_LoggingNewPushButton =
        commandButton(m_DebugLoginGroupBox, "m_LoggingNewPushButton", "new.svg");
    m_LoggingOpenPushButton =
        commandButton(m_DebugLoginGroupBox, "m_LoggingOpenPushButton", "open.svg");
    file->addWidget(m_LoggingFileLabel);
    file->addWidget(m_LoggingLineEdit);
    file->addWidget(m_LoggingNewPushButton);
    file->addWidget(m_LoggingOpenPushButton);
    logging->addLayout(file);
    auto *transport = new QHBoxLayout;
    // commandButton plus what the player row needs: a largest size of 32 by 32 and a place in the
    // row. The cap keeps the buttons square-sized beside the progress bar. The checkable flag
    // differs per button, so it is an argument.
    const auto transportButton = [this, transport](const char *name, const char *iconName,
                                                   bool checkable) {
        QPushButton *button = commandButton(m_DebugLoginGroupBox, name, iconName);
        button->setMaximumSize(32, 32);
        button->setCheckable(checkable);
        transport->addWidget(button);
        return button;
    };
    // Play, Pause and Record stay down while active and are handled through toggled. Stop is a
    // plain push button handled through clicked, since stopping has no lasting state of its own.
    m_LoggingPlayPushButton = transportButton("m_LoggingPlayPushButton", "play.svg", true);
    m_LoggingPausePushButton = transportButton("m_LoggingPausePushButton", "pause.svg", true);
    m_LoggingRecordPushButton = transportButton("m_LoggingRecordPushButton", "record.svg", true);
    m_LoggingStopPushButton = transportButton("m_LoggingStopPushButton", "stop.svg", false);
    // Has no range or value yet. The Monitor's signals for the number of steps and the progress
    // set them during a session, through connections made in moxdebug.cpp.
    m_LoggingProgressBar = make<QProgressBar>(m_DebugLoginGroupBox, "m_LoggingProgressBar");
    m_LoggingProgressBar->setOrientation(Qt::Horizontal);
    transport->addWidget(m_LoggingProgressBar);
    logging->addLayout(transport);
    // Spare height inside the group goes between the player row and the WPK row.
    logging->addItem(vStretch());
    auto *wpk = new QHBoxLayout;
    m_WPKLoggingFileLabel = make<QLabel>(m_DebugLoginGroupBox, "m_WPKLoggingFileLabel");
    // Its text goes to the Monitor on every change, through on_m_WPKLoggingLineEdit_textChanged,
    // and so does a path picked with the Open button.
    m_WPKLoggingLineEdit = make<QLineEdit>(m_DebugLoginGroupBox, "m_WPKLoggingLineEdit");
    m_WPKLoggingOpenPushButton =
        commandButton(m_DebugLoginGroupBox, "m_WPKLoggingOpenPushButton", "open.svg");
    wpk->addWidget(m_WPKLoggingFileLabel);
    wpk->addWidget(m_WPKLoggingLineEdit);
    wpk->addWidget(m_WPKLoggingOpenPushButton);
    logging->addLayout(wpk);
    page->addWidget(m_DebugLoginGroupBox);

    m_DebugConsoleGroupBox = flatGroup(m_DebugPage, "m_DebugConsoleGroupBox");
    // Column of three parts: the Show button, the verbosity row and the grid of categories. The
    // last two are group boxes nested in the console group.
    auto *console = new QVBoxLayout(m_DebugConsoleGroupBox);
    auto *show = new QHBoxLayout;
    m_ConsoleShowPushButton =
        commandButton(m_DebugConsoleGroupBox, "m_ConsoleShowPushButton", "console.svg");
    show->addWidget(m_ConsoleShowPushButton);
    show->addItem(hStretch());
    console->addLayout(show);
    // Object name and member are plain groupBox, without the m_ prefix of its neighbours. The name
    // is used again in retranslateUi, so the two have to be changed together.
    groupBox = flatGroup(m_DebugConsoleGroupBox, "groupBox");
    auto *verbosity = new QHBoxLayout(groupBox);
    m_ConsoleLevelSlider = make<QSlider>(groupBox, "m_ConsoleLevelSlider");
    m_ConsoleLevelSlider->setOrientation(Qt::Horizontal);
    // Together with the default minimum of 0 this gives four positions, matching the four entries
    // of levels[], console[] and wpk[] in moxdebug.cpp. A larger maximum would need longer tables:
    // position 4 would fall back to level 10 there and leave the labels unchanged.
    m_ConsoleLevelSlider->setMaximum(3);
    m_ConsoleLevelSlider->setValue(0);
    m_ConsoleLevelSlider->setTickPosition(QSlider::TicksBelow);
    // A least width of 200 leaves the four tick marks well apart; the height is left to the
    // slider, as 0 sets no minimum.
    m_ConsoleLevelSlider->setMinimumSize(200, 0);
    m_ConsoleLevelSlider->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    verbosity->addWidget(m_ConsoleLevelSlider);
    verbosity->addItem(hStretch());
    // The three labels stand side by side and read as one phrase, such as "Lowest - Info".
    // showConsoleLevel writes the outer two; the one in the middle is the separator.
    m_ConsoleVerbosityLabel = make<QLabel>(groupBox, "m_ConsoleVerbosityLabel");
    m_SeparatorVerbosityLabel = make<QLabel>(groupBox, "m_SeparatorVerbosityLabel");
    m_WPKVerbosityLabel = make<QLabel>(groupBox, "m_WPKVerbosityLabel");
    verbosity->addWidget(m_ConsoleVerbosityLabel);
    verbosity->addWidget(m_SeparatorVerbosityLabel);
    verbosity->addWidget(m_WPKVerbosityLabel);
    verbosity->addItem(hStretch());
    // The fixed policy stops the layout from stretching the switch; the spare width goes to the
    // stretches in the row. Its toggled slot moves the slider to 3 or 0 and changes category
    // boxes.
    m_VerbositySwitch = make<WSwitch>(groupBox, "m_VerbositySwitch");
    m_VerbositySwitch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    verbosity->addWidget(m_VerbositySwitch);
    console->addWidget(groupBox);
    m_ConsoleDisplayGroupBox = flatGroup(m_DebugConsoleGroupBox, "m_ConsoleDisplayGroupBox");
    auto *categories = new QGridLayout(m_ConsoleDisplayGroupBox);
    // Makes a category box and places it in the grid. The position on screen has nothing to do
    // with the row in consoleBoxes: Errors sits in cell 0, 1 here but is row 0 there, and
    // Accessibility sits in 0, 0 but is row 6. A new category needs a box here, a row in that
    // table, a slot that passes the row's number, and texts in retranslateUi.
    const auto category = [this, categories](const char *name, int row, int column) {
        auto *box = make<QCheckBox>(m_ConsoleDisplayGroupBox, name);
        categories->addWidget(box, row, column);
        return box;
    };
    m_ConsoleAccessibilityCheckBox = category("m_ConsoleAccessibilityCheckBox", 0, 0);
    m_ConsoleErrorsCheckBox = category("m_ConsoleErrorsCheckBox", 0, 1);
    m_ConsoleFileTransferCheckBox = category("m_ConsoleFileTransferCheckBox", 1, 0);
    m_ConsoleHTTPCheckBox = category("m_ConsoleHTTPCheckBox", 1, 1);
    m_ConsolePLVCheckBox = category("m_ConsolePLVCheckBox", 2, 0);
    m_ConsoleShortcutsCheckBox = category("m_ConsoleShortcutsCheckBox", 2, 1);
    m_ConsoleOmnivueCheckBox = category("m_ConsoleOmnivueCheckBox", 3, 0);
    m_ConsoleWebContainerCheckBox = category("m_ConsoleWebContainerCheckBox", 3, 1);
    console->addWidget(m_ConsoleDisplayGroupBox);
    page->addWidget(m_DebugConsoleGroupBox);

    m_DebugWebviewGroupBox = flatGroup(m_DebugPage, "m_DebugWebviewGroupBox");
    auto *webview = new QHBoxLayout(m_DebugWebviewGroupBox);
    // A WSwitch with its own slot and settings key. It is not part of consoleBoxes, so
    // loadConsoleOptions restores it separately.
    m_StartingWebDebuggingSwitch =
        make<WSwitch>(m_DebugWebviewGroupBox, "m_StartingWebDebuggingSwitch");
    m_StartingWebDebuggingSwitch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    webview->addWidget(m_StartingWebDebuggingSwitch);
    webview->addItem(hStretch());
    page->addWidget(m_DebugWebviewGroupBox);
    page->addItem(vStretch());
    // Index 4, the last page of the stack.
    m_PageStackedWidget->addWidget(m_DebugPage);
}

// Sets texts and nothing else: no widget is created and no checked state or value changes, so it
// can run again after a translator was installed. The window argument is unnamed because it is not
// used. Texts are looked up by the context MOX and the English source; without a translation the
// English is shown. Changing a source string, even in its case or punctuation, therefore detaches
// its existing translation.
void Ui_MOX::retranslateUi(QMainWindow *)
{
    // The five header buttons show an icon and no text, so the tip and the accessible name are the
    // words that say what they do. The accessible name is what a screen reader announces.
    m_ShortcutsPushButton->setToolTip(QCoreApplication::translate("MOX", "Shortcuts", nullptr));
    // A status tip is shown while the pointer is over the button, in the status bar of the main
    // window if it has one. The tool tip is the short form of the same thing.
    m_ShortcutsPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Show Shortcuts page", nullptr));
    m_ShortcutsPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Shortcuts", nullptr));
    m_ShortcutsPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Show Shortcuts page", nullptr));
    // The name doubles as tip and accessible name, and both lookups use the same source, so one
    // translation serves both.
    m_ConnectionsPushButton->setToolTip(QCoreApplication::translate("MOX", "Connections", nullptr));
    m_ConnectionsPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Show Connections page", nullptr));
    m_ConnectionsPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Connections", nullptr));
    m_ConnectionsPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Show Connections page", nullptr));
    m_TerminalsPushButton->setToolTip(QCoreApplication::translate("MOX", "Terminals", nullptr));
    m_TerminalsPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Show Terminals page", nullptr));
    m_TerminalsPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Terminals", nullptr));
    m_TerminalsPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Show Terminals page", nullptr));
    // Names the button for page 3, the page that setupUi opens first.
    m_OptionsPushButton->setToolTip(QCoreApplication::translate("MOX", "Options", nullptr));
    m_OptionsPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Show Options page", nullptr));
    m_OptionsPushButton->setAccessibleName(QCoreApplication::translate("MOX", "Options", nullptr));
    m_OptionsPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Show Options page", nullptr));
    m_DebugPushButton->setToolTip(QCoreApplication::translate("MOX", "Debug", nullptr));
    m_DebugPushButton->setStatusTip(QCoreApplication::translate("MOX", "Show Debug Page", nullptr));
    m_DebugPushButton->setAccessibleName(QCoreApplication::translate("MOX", "Debug", nullptr));
    m_DebugPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Show Debug Page", nullptr));
    // Accessible texts for the page as a whole, which has no visible title of its own.
    m_ShortcutsPage->setAccessibleName(QCoreApplication::translate("MOX", "Shortcut", nullptr));
    m_ShortcutsPage->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Shortcut page", nullptr));
    // A table has no caption to read out, so its purpose is given here for screen readers.
    m_ShortcutsTableView->setAccessibleName(
        QCoreApplication::translate("MOX", "Shortcut", nullptr));
    m_ShortcutsTableView->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Displays the available shortcuts", nullptr));
    // The ampersand underlines the letter after it and makes it a mnemonic, Alt+N here. Tip and
    // accessible name use the word without it, as an ampersand would be shown or read there.
    m_ShortcutsNewPushButton->setText(QCoreApplication::translate("MOX", "&New...", nullptr));
    m_ShortcutsNewPushButton->setToolTip(QCoreApplication::translate("MOX", "New...", nullptr));
    m_ShortcutsNewPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "New shortcut", nullptr));
    m_ShortcutsNewPushButton->setAccessibleName(QCoreApplication::translate("MOX", "New", nullptr));
    m_ShortcutsNewPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "New shortcut", nullptr));
    // Takes D as its mnemonic, which is why Duplicate further down uses another letter.
    m_ShortcutsDeletePushButton->setText(QCoreApplication::translate("MOX", "&Delete", nullptr));
    m_ShortcutsDeletePushButton->setToolTip(QCoreApplication::translate("MOX", "Delete", nullptr));
    m_ShortcutsDeletePushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Delete selected shortcut", nullptr));
    m_ShortcutsDeletePushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Delete", nullptr));
    m_ShortcutsDeletePushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Delete selected shortcut", nullptr));
    // The three dots follow the custom of marking commands that ask for more input; Delete has
    // none.
    m_ShortcutsEditPushButton->setText(QCoreApplication::translate("MOX", "&Edit...", nullptr));
    m_ShortcutsEditPushButton->setToolTip(QCoreApplication::translate("MOX", "Edit...", nullptr));
    m_ShortcutsEditPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Edit selected shortcut", nullptr));
    m_ShortcutsEditPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Edit", nullptr));
    m_ShortcutsEditPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Edit selected shortcut", nullptr));
    // The ampersand stands before the u because D belongs to Delete on the same page. A
    // translation has to find its own letters that do not clash within the page.
    m_ShortcutsDuplicatePushButton->setText(
        QCoreApplication::translate("MOX", "D&uplicate...", nullptr));
    m_ShortcutsDuplicatePushButton->setToolTip(
        QCoreApplication::translate("MOX", "Duplicate...", nullptr));
    m_ShortcutsDuplicatePushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Duplicate selected shortcut", nullptr));
    m_ShortcutsDuplicatePushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Duplicate", nullptr));
    m_ShortcutsDuplicatePushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Duplicate selected shortcut", nullptr));
    // The same source strings are used for m_StartPushButton in the bottom bar, so one translation
    // serves both buttons and they cannot be worded differently without a new source string.
    m_AdminStartPushButton->setText(QCoreApplication::translate("MOX", "&Start !", nullptr));
    m_AdminStartPushButton->setToolTip(QCoreApplication::translate("MOX", "Start !", nullptr));
    m_AdminStartPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Start selected shortcut", nullptr));
    m_AdminStartPushButton->setAccessibleName(QCoreApplication::translate("MOX", "Start", nullptr));
    m_AdminStartPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Start selected shortcut", nullptr));
    // Names the list itself; the entries are read out from the model's own data.
    m_ConnectionsTableView->setAccessibleName(
        QCoreApplication::translate("MOX", "Connection list", nullptr));
    m_ConnectionsTableView->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Displays the available connections", nullptr));
    // Qt reacts to a mnemonic just while its button can be seen, so letters may be used again on
    // pages that are not shown at the same time.
    m_ConnectionsSwitchPushButton->setText(QCoreApplication::translate("MOX", "&Switch", nullptr));
    m_ConnectionsSwitchPushButton->setToolTip(
        QCoreApplication::translate("MOX", "Switch", nullptr));
    m_ConnectionsSwitchPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Switch to selected connection", nullptr));
    m_ConnectionsSwitchPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Switch", nullptr));
    m_ConnectionsSwitchPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Switch to selected connection", nullptr));
    // The same source as for Close on the terminals page. A translator sees one entry for both,
    // and the mnemonic chosen for it applies in both places.
    m_ConnectionsClosePushButton->setText(QCoreApplication::translate("MOX", "Cl&ose", nullptr));
    m_ConnectionsClosePushButton->setToolTip(QCoreApplication::translate("MOX", "Close", nullptr));
    m_ConnectionsClosePushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Close selected connection", nullptr));
    m_ConnectionsClosePushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Close", nullptr));
    m_ConnectionsClosePushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Close selected connection", nullptr));
    // "Close &All", "Close All" and "Close all" are three separate entries for translation, since
    // the lookup compares the text exactly, ampersand and case included.
    m_ConnectionsCloseAllPushButton->setText(
        QCoreApplication::translate("MOX", "Close &All", nullptr));
    m_ConnectionsCloseAllPushButton->setToolTip(
        QCoreApplication::translate("MOX", "Close All", nullptr));
    m_ConnectionsCloseAllPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Close all connections", nullptr));
    m_ConnectionsCloseAllPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Close all", nullptr));
    m_ConnectionsCloseAllPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Close all connections", nullptr));
    // Heading above the cookies list. It is not set as a buddy of the list, so the list gets an
    // accessible name of its own in the next call.
    m_CookiesLabel->setText(QCoreApplication::translate("MOX", "Cookies", nullptr));
    m_CookiesTableView->setAccessibleName(
        QCoreApplication::translate("MOX", "Cookie list", nullptr));
    m_CookiesTableView->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Displays stored cookies", nullptr));
    // Takes C as its mnemonic. The connections buttons above are visible at the same time and use
    // S, O and A.
    m_CookiesClearPushButton->setText(QCoreApplication::translate("MOX", "&Clear", nullptr));
    m_CookiesClearPushButton->setToolTip(QCoreApplication::translate("MOX", "Clear", nullptr));
    m_CookiesClearPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Clear selected cookie", nullptr));
    m_CookiesClearPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Clear", nullptr));
    m_CookiesClearPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Clear selected cookie", nullptr));
    // Needs a text of its own because the icon is the same as that of the button above it.
    m_CookiesClearAllPushButton->setText(QCoreApplication::translate("MOX", "Clear &All", nullptr));
    m_CookiesClearAllPushButton->setToolTip(
        QCoreApplication::translate("MOX", "Clear All", nullptr));
    m_CookiesClearAllPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Clear all cookies", nullptr));
    m_CookiesClearAllPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Clear all", nullptr));
    m_CookiesClearAllPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Clear all cookies", nullptr));
    // Page and list are named separately: the page as the place, the list as what it holds.
    m_TerminalsPage->setAccessibleName(QCoreApplication::translate("MOX", "Terminals", nullptr));
    m_TerminalsPage->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Terminals page", nullptr));
    m_TerminalsTableView->setAccessibleName(
        QCoreApplication::translate("MOX", "Terminal list", nullptr));
    m_TerminalsTableView->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Displays the available terminals", nullptr));
    // Tip, status tip and accessible texts come in the same order for most buttons here, which
    // makes it easy to see whether a new button has its full set.
    m_TerminalsHidePushButton->setText(QCoreApplication::translate("MOX", "&Hide", nullptr));
    m_TerminalsHidePushButton->setToolTip(QCoreApplication::translate("MOX", "Hide", nullptr));
    m_TerminalsHidePushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Hide selected terminal", nullptr));
    m_TerminalsHidePushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Hide", nullptr));
    m_TerminalsHidePushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Hide selected terminal", nullptr));
    // Repeats the source strings of the connections page except for the status tip and the
    // description, which speak of a terminal.
    m_TerminalsClosePushButton->setText(QCoreApplication::translate("MOX", "Cl&ose", nullptr));
    m_TerminalsClosePushButton->setToolTip(QCoreApplication::translate("MOX", "Close", nullptr));
    m_TerminalsClosePushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Close selected terminal", nullptr));
    m_TerminalsClosePushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Close", nullptr));
    m_TerminalsClosePushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Close selected terminal", nullptr));
    m_TerminalsCloseAllPushButton->setText(
        QCoreApplication::translate("MOX", "Close &All", nullptr));
    m_TerminalsCloseAllPushButton->setToolTip(
        QCoreApplication::translate("MOX", "Close All", nullptr));
    m_TerminalsCloseAllPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Close all connections", nullptr));
    m_TerminalsCloseAllPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Close all", nullptr));
    m_TerminalsCloseAllPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Close all connections", nullptr));
    // Button of the bottom bar, which stays visible whichever page is in front.
    m_StartPushButton->setText(QCoreApplication::translate("MOX", "&Start !", nullptr));
    m_StartPushButton->setToolTip(QCoreApplication::translate("MOX", "Start !", nullptr));
    m_StartPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Start selected shortcut", nullptr));
    m_StartPushButton->setAccessibleName(QCoreApplication::translate("MOX", "Start", nullptr));
    m_StartPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Start selected shortcut", nullptr));
    // Plain text in front of the combo box, with no mnemonic and no buddy; the combo box is
    // described by its own accessible name below.
    m_LanguageSelectionLabel->setText(QCoreApplication::translate("MOX", "Language:", nullptr));
    // Sets the tip of the closed box. The languages in the list are entries and not texts of this
    // method, so a rerun leaves them as they were.
    m_LanguageSelectionComboBox->setToolTip(QCoreApplication::translate(
        "MOX", "Select the language for the Monitor and all your applications", nullptr));
    m_LanguageSelectionComboBox->setStatusTip(QCoreApplication::translate(
        "MOX", "Select the language for the Monitor and all your applications", nullptr));
    m_LanguageSelectionComboBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Select language", nullptr));
    m_LanguageSelectionComboBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Select the language for the Monitor and all your applications", nullptr));
    // No accessible name is set: for a check box Qt then falls back on the visible text.
    m_UseSystemLanguageCheckBox->setText(QCoreApplication::translate("MOX", "Use System", nullptr));
    // The text is short because it shares the bottom bar with other controls; the tip and the
    // description below say in full what is meant and that the theme may not exist.
    m_UseDarkModeCheckBox->setText(QCoreApplication::translate("MOX", "Dark mode for OV", nullptr));
    m_UseDarkModeCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "Enable dark mode theme for Omnivue (if exists)", nullptr));
    m_UseDarkModeCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "Enable dark mode theme for Omnivue (if exists)", nullptr));
    m_UseDarkModeCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Enable dark mode theme", nullptr));
    m_UseDarkModeCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Enable dark mode theme for Omnivue (if exists)", nullptr));
    // Uses A as its mnemonic in a bar that is always in view, so a page button that should be
    // reached by keyboard is better off with another letter, as Apply on the options page is.
    m_AboutPushButton->setText(QCoreApplication::translate("MOX", "&About...", nullptr));
    m_AboutPushButton->setToolTip(QCoreApplication::translate("MOX", "About...", nullptr));
    m_AboutPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Show the About box", nullptr));
    m_AboutPushButton->setAccessibleName(QCoreApplication::translate("MOX", "About", nullptr));
    m_AboutPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Show the About box", nullptr));
    // Three wordings on purpose of length: a button text, a one-word tip and a full sentence for
    // the status tip and the description.
    m_QuitPushButton->setText(QCoreApplication::translate("MOX", "&Quit", nullptr));
    m_QuitPushButton->setToolTip(QCoreApplication::translate("MOX", "Quit", nullptr));
    m_QuitPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Quit the Ostrand Desktop Client", nullptr));
    m_QuitPushButton->setAccessibleName(QCoreApplication::translate("MOX", "Quit", nullptr));
    m_QuitPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Quit the Ostrand Desktop Client", nullptr));
    // Accessible texts of the page that holds the tabs; the tabs are named one by one below.
    m_OptionsPage->setAccessibleName(QCoreApplication::translate("MOX", "Options", nullptr));
    m_OptionsPage->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Options page", nullptr));
    // A tool tip on a page also serves the children that have none: Qt passes the request up the
    // parents until one has a tip. Resting on m_IconLabel finds no tip there nor on its group box
    // and so shows "Preferences".
    m_PreferencesTab->setToolTip(QCoreApplication::translate("MOX", "Preferences", nullptr));
    m_PreferencesTab->setStatusTip(QCoreApplication::translate("MOX", "Preferences", nullptr));
    m_PreferencesTab->setAccessibleName(QCoreApplication::translate("MOX", "Preferences", nullptr));
    m_PreferencesTab->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Preferences", nullptr));
    // The tab was added with an empty title, which is filled in here. Looking up the index from
    // the page keeps the title with its page when tabs are reordered; a page that is not in the
    // tab widget gives -1, and the call then has no effect.
    m_OptionsTabWidget->setTabText(m_OptionsTabWidget->indexOf(m_PreferencesTab),
                                   QCoreApplication::translate("MOX", "Preferences", nullptr));
    // Separate from the page's own tip: this one appears over the tab in the bar, the other over
    // the page's area.
    m_OptionsTabWidget->setTabToolTip(m_OptionsTabWidget->indexOf(m_PreferencesTab),
                                      QCoreApplication::translate("MOX", "Preferences", nullptr));
    // Title shown on the frame of the group, repeated as its accessible name.
    m_PathsGroupBox->setTitle(QCoreApplication::translate("MOX", "Paths", nullptr));
    m_PathsGroupBox->setAccessibleName(QCoreApplication::translate("MOX", "Paths", nullptr));
    m_PathsGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Various paths", nullptr));
    m_IconLabel->setText(QCoreApplication::translate("MOX", "Icon:", nullptr));
    // Says what the icon is used for, which the short label "Icon:" does not.
    m_IconLineEdit->setToolTip(QCoreApplication::translate(
        "MOX", "Icon that will be used in application's title bar", nullptr));
    m_IconLineEdit->setAccessibleName(QCoreApplication::translate("MOX", "Icon", nullptr));
    m_IconLineEdit->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Icon that will be used in application's title bar", nullptr));
    // The button has no text, just the open icon, so these strings are its sole wording. The dots
    // announce a dialog.
    m_IconBrowsePushButton->setToolTip(QCoreApplication::translate("MOX", "Browse...", nullptr));
    m_IconBrowsePushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Browse to select an icon", nullptr));
    m_IconBrowsePushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Browse icon", nullptr));
    m_IconBrowsePushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Browse to select an icon", nullptr));
    // "Font overriding" serves as title, accessible name and description, with one entry for
    // translation.
    m_FontsOverridingGroupBox->setTitle(
        QCoreApplication::translate("MOX", "Font overriding", nullptr));
    // Set on the group, so it also appears over children without a tip of their own,
    // m_MonospaceFontLineEdit being one.
    m_FontsOverridingGroupBox->setToolTip(QCoreApplication::translate(
        "MOX", "Unless configured here, MOX will use font of Operating System", nullptr));
    m_FontsOverridingGroupBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Font overriding", nullptr));
    m_FontsOverridingGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Font overriding", nullptr));
    // The colon is there because the check box doubles as the label of its row; the accessible
    // name has to be clearer, as the row is not seen by those who rely on it.
    m_DefaultFontCheckBox->setText(QCoreApplication::translate("MOX", "Default:", nullptr));
    m_DefaultFontCheckBox->setToolTip(
        QCoreApplication::translate("MOX", "The default font will be overridden", nullptr));
    m_DefaultFontCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Override default", nullptr));
    m_DefaultFontCheckBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "The default font will be overridden", nullptr));
    // The field is read-only, so its tip describes the content and does not ask for input.
    m_DefaultFontLineEdit->setToolTip(
        QCoreApplication::translate("MOX", "Default font name", nullptr));
    m_DefaultFontLineEdit->setAccessibleName(
        QCoreApplication::translate("MOX", "Default font", nullptr));
    m_DefaultFontLineEdit->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Default font name", nullptr));
    // "Choose..." occurs on several buttons and is translated once. What is being chosen is said
    // by the status tip and the accessible name, which differ from button to button.
    m_DefaultFontChoosePushButton->setToolTip(
        QCoreApplication::translate("MOX", "Choose...", nullptr));
    m_DefaultFontChoosePushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Choose the default font to use", nullptr));
    m_DefaultFontChoosePushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Choose default font", nullptr));
    m_DefaultFontChoosePushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Choose the default font to use", nullptr));
    // The tip says "Reset", while the longer texts tell what the result is: the system font is
    // selected again.
    m_DefaultFontRestorePushButton->setToolTip(
        QCoreApplication::translate("MOX", "Reset", nullptr));
    m_DefaultFontRestorePushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Select the default system font", nullptr));
    m_DefaultFontRestorePushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Reset font", nullptr));
    m_DefaultFontRestorePushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Select the default system font", nullptr));
    // The visible text is reused as tip and accessible name; the description adds what happens
    // when the box is checked.
    m_IgnoreFontOVCheckBox->setText(
        QCoreApplication::translate("MOX", "Use WPK-defined font for Omnivue", nullptr));
    m_IgnoreFontOVCheckBox->setToolTip(
        QCoreApplication::translate("MOX", "Use WPK-defined font for Omnivue", nullptr));
    m_IgnoreFontOVCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Use WPK-defined font for Omnivue", nullptr));
    m_IgnoreFontOVCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "When checked, MOX uses the font defined by the WPK", nullptr));
    // Label and check box in one, like "Default:" above.
    m_MonospaceFontCheckBox->setText(QCoreApplication::translate("MOX", "Monospace:", nullptr));
    // The tip carries the limit that the short text leaves out: according to it, the font applies
    // to Native Rendering applications only. The backslashes just put plain quotation marks into
    // the string and belong to the source code, not to the text.
    m_MonospaceFontCheckBox->setToolTip(QCoreApplication::translate(
        "MOX",
        "The default \"fixed\" font will be overridden in Native Rendering applications only",
        nullptr));
    m_MonospaceFontCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Override fixed font", nullptr));
    m_MonospaceFontCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX",
        "The default \"fixed\" font will be overridden in Native Rendering applications only",
        nullptr));
    // Just the accessible texts are set for this field; over it the tip of the surrounding font
    // group appears.
    m_MonospaceFontLineEdit->setAccessibleName(
        QCoreApplication::translate("MOX", "Default fixed font", nullptr));
    m_MonospaceFontLineEdit->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Default fixed font name", nullptr));
    m_MonospaceFontChoosePushButton->setToolTip(
        QCoreApplication::translate("MOX", "Choose...", nullptr));
    m_MonospaceFontChoosePushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Choose the default fixed font to use", nullptr));
    m_MonospaceFontChoosePushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Choose default fixed font", nullptr));
    m_MonospaceFontChoosePushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Choose the default fixed font to use", nullptr));
    // Same sources as the default font's button for the tip, but a status tip of its own, since it
    // brings back the fixed font.
    m_MonospaceFontRestorePushButton->setToolTip(
        QCoreApplication::translate("MOX", "Reset", nullptr));
    m_MonospaceFontRestorePushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Select the system fixed font", nullptr));
    m_MonospaceFontRestorePushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Reset fixed font", nullptr));
    m_MonospaceFontRestorePushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Select the system fixed font", nullptr));
    // Names a group that setupOptionsPage leaves without controls.
    m_ExperimentalGroupBox->setTitle(QCoreApplication::translate("MOX", "Experimental", nullptr));
    m_ExperimentalGroupBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Experimental", nullptr));
    m_ExperimentalGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Experimental", nullptr));
    // Like the other tabs, the page gets a tip, a status tip and accessible texts, all with the
    // tab's title as their wording.
    m_AdvancedTab->setToolTip(QCoreApplication::translate("MOX", "Advanced", nullptr));
    m_AdvancedTab->setStatusTip(QCoreApplication::translate("MOX", "Advanced", nullptr));
    m_AdvancedTab->setAccessibleName(QCoreApplication::translate("MOX", "Advanced", nullptr));
    m_AdvancedTab->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Advanced", nullptr));
    // Found through the page again, so this does not depend on Advanced being tab 1.
    m_OptionsTabWidget->setTabText(m_OptionsTabWidget->indexOf(m_AdvancedTab),
                                   QCoreApplication::translate("MOX", "Advanced", nullptr));
    m_CacheGroupBox->setTitle(QCoreApplication::translate("MOX", "Caches", nullptr));
    // The single ampersand is right for a tool tip, which knows no mnemonics and shows it as it
    // stands. A title or a button text would need two.
    m_CacheGroupBox->setToolTip(
        QCoreApplication::translate("MOX", "File transfer cache & webview cache", nullptr));
    m_CacheGroupBox->setAccessibleName(
        QCoreApplication::translate("MOX", "File transfer cache & webview cache", nullptr));
    m_CacheGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "File transfer cache & webview cache", nullptr));
    // Uses C as its mnemonic; the second Clear button on this tab has to take a different letter.
    m_CacheClearPushButton->setText(QCoreApplication::translate("MOX", "&Clear", nullptr));
    m_CacheClearPushButton->setToolTip(
        QCoreApplication::translate("MOX", "Clear file transfer cache & webview cache", nullptr));
    m_CacheClearPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Clear file transfer cache & webview cache", nullptr));
    m_CacheClearPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Clear file transfer cache & webview cache", nullptr));
    m_CacheClearPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Clear image cache", nullptr));
    // In a group box title a single ampersand would vanish and underline the next character, so it
    // is doubled to be shown as one. The accessible name below is not parsed for mnemonics and has
    // just one. The two strings are therefore separate entries for translation.
    m_SettingsGroupBox->setTitle(
        QCoreApplication::translate("MOX", "Stored settings && local storage", nullptr));
    m_SettingsGroupBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Stored settings & local storage", nullptr));
    m_SettingsGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Stored settings & local storage", nullptr));
    // The ampersand stands before the l, because C is taken by the cache button on the same tab.
    m_SettingsClearPushButton->setText(QCoreApplication::translate("MOX", "C&lear", nullptr));
    m_SettingsClearPushButton->setToolTip(
        QCoreApplication::translate("MOX", "Clear stored settings & local storage", nullptr));
    m_SettingsClearPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Clear stored settings & local storage", nullptr));
    m_SettingsClearPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Clear stored settings & local storage", nullptr));
    m_SettingsClearPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Clear stored settings & local storage", nullptr));
    // One word for want of room; the group's title tells what is disabled. The passwords group
    // uses the same source string, so the translation has to fit both.
    m_SettingsDisableCheckBox->setText(QCoreApplication::translate("MOX", "Disable", nullptr));
    // States the contract of this option: stored settings are neither read nor written. Read only,
    // below, differs in the first half: stored settings are still used.
    m_SettingsDisableCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "Stored application settings will be ignored and nothing will be saved.", nullptr));
    m_SettingsDisableCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "Stored application settings will be ignored and nothing will be saved.", nullptr));
    m_SettingsDisableCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Disable stored settings", nullptr));
    m_SettingsDisableCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Stored application settings will be ignored and nothing will be saved.", nullptr));
    m_SettingsReadOnlyCheckBox->setText(QCoreApplication::translate("MOX", "Read only", nullptr));
    // The adjustment promised here covers saving alone. The code that reads the two boxes has to
    // keep to these sentences, or the texts have to change with it.
    m_SettingsReadOnlyCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "Native stored application settings will be used, but nothing will be saved back.",
        nullptr));
    m_SettingsReadOnlyCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "Native stored application settings will be used, but nothing will be saved back.",
        nullptr));
    m_SettingsReadOnlyCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Read only stored settings", nullptr));
    m_SettingsReadOnlyCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Native stored application settings will be used, but nothing will be saved back.",
        nullptr));
    // Title of the group; its button repeats the purpose in its own texts, so the group gets no
    // accessible name here.
    m_DictonariesGroupBox->setTitle(QCoreApplication::translate("MOX", "Dictionary list", nullptr));
    m_DictionaryRefreshPushButton->setText(QCoreApplication::translate("MOX", "&Refresh", nullptr));
    m_DictionaryRefreshPushButton->setToolTip(
        QCoreApplication::translate("MOX", "Refresh dictionary list", nullptr));
    m_DictionaryRefreshPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Refresh dictionary list", nullptr));
    m_DictionaryRefreshPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Refresh dictionary list", nullptr));
    m_DictionaryRefreshPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Refresh dictionary list", nullptr));
    // Visible title and accessible name differ by one letter and are thus two entries for
    // translation.
    m_ButtonsGroupBox->setTitle(QCoreApplication::translate("MOX", "Buttons style", nullptr));
    m_ButtonsGroupBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Button style", nullptr));
    m_ButtonsGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Button style", nullptr));
    // The two labels say for whom the style next to them is chosen: dialogs here, the Monitor
    // below.
    m_DialogsButtonsLabel->setText(QCoreApplication::translate("MOX", "Dialogs:", nullptr));
    // Describes the choice, not the entries; the entries are added elsewhere and have to be
    // translated there.
    m_DialogsButtonsComboBox->setToolTip(QCoreApplication::translate(
        "MOX", "Select the default button's style for dialog (login box, ...)", nullptr));
    m_DialogsButtonsComboBox->setStatusTip(QCoreApplication::translate(
        "MOX", "Select the default button's style for dialog (login box, ...)", nullptr));
    m_DialogsButtonsComboBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Default dialog style", nullptr));
    m_DialogsButtonsComboBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Select the default button's style for dialog (login box, ...)", nullptr));
    m_MonitorButtonsLabel->setText(QCoreApplication::translate("MOX", "Monitor:", nullptr));
    m_MonitorButtonsComboBox->setToolTip(QCoreApplication::translate(
        "MOX", "Select the default button's style for the Monitor", nullptr));
    m_MonitorButtonsComboBox->setStatusTip(QCoreApplication::translate(
        "MOX", "Select the default button's style for the Monitor", nullptr));
    m_MonitorButtonsComboBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Default monitor style", nullptr));
    m_MonitorButtonsComboBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Select the default button's style for the Monitor", nullptr));
    // Reached from children without a tip of their own, such as the radio buttons' group box,
    // which has a title but no tip.
    m_ConnectionTab->setToolTip(QCoreApplication::translate("MOX", "Connection", nullptr));
    m_ConnectionTab->setStatusTip(QCoreApplication::translate("MOX", "Connection", nullptr));
    m_ConnectionTab->setAccessibleName(QCoreApplication::translate("MOX", "Connection", nullptr));
    m_ConnectionTab->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Connection", nullptr));
    // With the tabs in their present order the lookup gives 2.
    m_OptionsTabWidget->setTabText(m_OptionsTabWidget->indexOf(m_ConnectionTab),
                                   QCoreApplication::translate("MOX", "Connection", nullptr));
    m_OptionsTabWidget->setTabToolTip(m_OptionsTabWidget->indexOf(m_ConnectionTab),
                                      QCoreApplication::translate("MOX", "Connection", nullptr));
    // Title for the three radio buttons that together form one choice.
    m_ProxyGroupBox->setTitle(QCoreApplication::translate("MOX", "HTTP Proxy", nullptr));
    m_ProxyGroupBox->setAccessibleName(QCoreApplication::translate("MOX", "HTTP Proxy", nullptr));
    m_ProxyGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "HTTP Proxy", nullptr));
    // The button text names the choice, the tip its effect: no proxy is used.
    m_ProxyDirectRadioButton->setText(
        QCoreApplication::translate("MOX", "Direct connection", nullptr));
    m_ProxyDirectRadioButton->setToolTip(
        QCoreApplication::translate("MOX", "Don't use proxy", nullptr));
    m_ProxyDirectRadioButton->setStatusTip(
        QCoreApplication::translate("MOX", "Don't use proxy", nullptr));
    m_ProxyDirectRadioButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Direct connection", nullptr));
    m_ProxyDirectRadioButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Don't use proxy", nullptr));
    m_ProxySystemRadioButton->setText(
        QCoreApplication::translate("MOX", "Use system settings", nullptr));
    // The wording "try to guess" tells the user that the result depends on what the system offers.
    m_ProxySystemRadioButton->setToolTip(QCoreApplication::translate(
        "MOX", "Try to guess the proxy configuration from system", nullptr));
    m_ProxySystemRadioButton->setStatusTip(QCoreApplication::translate(
        "MOX", "Try to guess the proxy configuration from system", nullptr));
    m_ProxySystemRadioButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Use system settings", nullptr));
    m_ProxySystemRadioButton->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Try to guess the proxy configuration from system", nullptr));
    // Ends in a colon because the field for the URL follows in the same row.
    m_ProxyURLRadioButton->setText(
        QCoreApplication::translate("MOX", "Use specified proxy URL:", nullptr));
    m_ProxyURLRadioButton->setToolTip(
        QCoreApplication::translate("MOX", "Use a fixed proxy url", nullptr));
    m_ProxyURLRadioButton->setStatusTip(
        QCoreApplication::translate("MOX", "Use a fixed proxy url", nullptr));
    m_ProxyURLRadioButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Use a fixed proxy url", nullptr));
    m_ProxyURLRadioButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Use a fixed proxy url", nullptr));
    // The field is described on its own, since the radio button in front of it is not its label as
    // far as Qt knows.
    m_ProxyURLLineEdit->setToolTip(
        QCoreApplication::translate("MOX", "URL of the fixed proxy", nullptr));
    m_ProxyURLLineEdit->setStatusTip(
        QCoreApplication::translate("MOX", "URL of the fixed proxy", nullptr));
    m_ProxyURLLineEdit->setAccessibleName(
        QCoreApplication::translate("MOX", "Fixed proxy URL", nullptr));
    m_ProxyURLLineEdit->setAccessibleDescription(
        QCoreApplication::translate("MOX", "URL of the fixed proxy", nullptr));
    // Refers to the URL choice above it, as the indentation shows; the text itself does not
    // mention that link.
    m_ProxyBypassCheckBox->setText(
        QCoreApplication::translate("MOX", "Bypass proxy for local addresses", nullptr));
    m_ProxyBypassCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "The proxy will not be used for local network target", nullptr));
    m_ProxyBypassCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "The proxy will not be used for local network target", nullptr));
    m_ProxyBypassCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Bypass proxy for local addresses", nullptr));
    m_ProxyBypassCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "The proxy will not be used for local network target", nullptr));
    m_HTTPRetriesGroupBox->setTitle(QCoreApplication::translate("MOX", "HTTP Retries", nullptr));
    m_HTTPRetriesGroupBox->setAccessibleName(
        QCoreApplication::translate("MOX", "HTTP retries", nullptr));
    m_HTTPRetriesGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "HTTP retries", nullptr));
    // Begins a phrase that runs across three widgets: "Retry every:", the field, and "second(s)".
    // A language with another word order has to fit its words around the field.
    m_HTTPRetriesCheckBox->setText(QCoreApplication::translate("MOX", "Retry every:", nullptr));
    // Names the cases in which a request is sent again: a network failure or an HTTP error.
    m_HTTPRetriesCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "Will resend the HTTP request on network or HTTP error", nullptr));
    m_HTTPRetriesCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "Will resend the HTTP request on network or HTTP error", nullptr));
    m_HTTPRetriesCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "HTTP retry every", nullptr));
    m_HTTPRetriesCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Will resend the HTTP request on network or HTTP error", nullptr));
    // Speaks of a scheme and not of a number, which is why the field is a line edit and accepts
    // free text.
    m_HTTPRetriesLineEdit->setToolTip(
        QCoreApplication::translate("MOX", "Specify the HTTP retries scheme", nullptr));
    m_HTTPRetriesLineEdit->setStatusTip(
        QCoreApplication::translate("MOX", "Specify the HTTP retries scheme", nullptr));
    m_HTTPRetriesLineEdit->setAccessibleName(
        QCoreApplication::translate("MOX", "HTTP retries scheme", nullptr));
    m_HTTPRetriesLineEdit->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Specify the HTTP retries scheme", nullptr));
    // Unit after the field. The ping row uses the same source string, so it is translated once for
    // both.
    m_HTTPRetriesLabel->setText(QCoreApplication::translate("MOX", "second(s)", nullptr));
    m_PingTimeoutGroupBox->setTitle(QCoreApplication::translate("MOX", "Ping event", nullptr));
    m_PingTimeoutGroupBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Ping Event", nullptr));
    m_PingTimeoutGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Ping Event", nullptr));
    // Like the retry row, this reads across the widgets: with the starting value it says "Send
    // every: 120 second(s)".
    m_PingCheckBox->setText(QCoreApplication::translate("MOX", "Send every:", nullptr));
    // The x stands for the number in the box beside it, between 1 and 999. The text is fixed and
    // does not follow the value.
    m_PingCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "A ping message will be sent every x second, to keep the connection alive",
        nullptr));
    m_PingCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "A ping message will be sent every x second, to keep the connection alive",
        nullptr));
    m_PingCheckBox->setAccessibleName(QCoreApplication::translate("MOX", "Send every", nullptr));
    m_PingCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "A ping message will be sent every x second, to keep the connection alive",
        nullptr));
    // The unit is not mentioned here; it is given by m_PingLabel behind the box.
    m_PingSpinBox->setToolTip(QCoreApplication::translate(
        "MOX", "Specify the time interval between each ping event", nullptr));
    m_PingSpinBox->setStatusTip(QCoreApplication::translate(
        "MOX", "Specify the time interval between each ping event", nullptr));
    m_PingSpinBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Ping time interval", nullptr));
    m_PingSpinBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Specify the time interval between each ping event", nullptr));
    m_PingLabel->setText(QCoreApplication::translate("MOX", "second(s)", nullptr));
    m_NotificationsGroupBox->setTitle(QCoreApplication::translate("MOX", "Notifications", nullptr));
    // No tip or accessible text is set, so the visible text has to be enough by itself.
    m_DisplayTrayNotificationsCheckBox->setText(
        QCoreApplication::translate("MOX", "Display tray notifications", nullptr));
    // The member is spelled with a small t in tab, here and in setupOptionsPage. C++ tells the two
    // spellings apart, so a search for the pattern of the other tabs will not find it.
    m_Securitytab->setToolTip(QCoreApplication::translate("MOX", "Security", nullptr));
    m_Securitytab->setStatusTip(QCoreApplication::translate("MOX", "Security", nullptr));
    m_Securitytab->setAccessibleName(QCoreApplication::translate("MOX", "Security", nullptr));
    m_Securitytab->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Security", nullptr));
    // The index is 3 at present. The tip of the tab follows in the next call with the same lookup.
    m_OptionsTabWidget->setTabText(m_OptionsTabWidget->indexOf(m_Securitytab),
                                   QCoreApplication::translate("MOX", "Security", nullptr));
    m_OptionsTabWidget->setTabToolTip(m_OptionsTabWidget->indexOf(m_Securitytab),
                                      QCoreApplication::translate("MOX", "Security", nullptr));
    // Names the group; what the current level means is shown by the labels beside the slider,
    // which get no text in this method.
    m_SecurityGroupBox->setTitle(QCoreApplication::translate("MOX", "Security level", nullptr));
    m_SecurityGroupBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Security level", nullptr));
    m_SecurityGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Security level", nullptr));
    // Records that the slider gives a default: a level from the command line is said to take
    // precedence over it. The slider's position is therefore not always the level in force.
    m_SecuritySlider->setToolTip(QCoreApplication::translate(
        "MOX", "Specify default security level. Can be overridden by command line", nullptr));
    m_SecuritySlider->setStatusTip(QCoreApplication::translate(
        "MOX", "Specify default security level. Can be overridden by command line", nullptr));
    m_SecuritySlider->setAccessibleName(
        QCoreApplication::translate("MOX", "Security level", nullptr));
    m_SecuritySlider->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Specify default security level. Can be overridden by command line", nullptr));
    // The title is in the plural and the accessible name in the singular, so they are looked up
    // separately.
    m_PasswordsGroupBox->setTitle(QCoreApplication::translate("MOX", "Passwords", nullptr));
    m_PasswordsGroupBox->setAccessibleName(QCoreApplication::translate("MOX", "Password", nullptr));
    m_PasswordsGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Password", nullptr));
    // Takes M as its mnemonic; the button for known hosts, on the same tab, has to avoid it.
    m_ManagePasswordsPushButton->setText(QCoreApplication::translate("MOX", "&Manage...", nullptr));
    m_ManagePasswordsPushButton->setToolTip(
        QCoreApplication::translate("MOX", "Manage...", nullptr));
    m_ManagePasswordsPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Manage stored passwords", nullptr));
    m_ManagePasswordsPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Manage password", nullptr));
    m_ManagePasswordsPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Manage stored passwords", nullptr));
    m_PasswordsDisableCheckBox->setText(QCoreApplication::translate("MOX", "Disable", nullptr));
    // Promises two effects: passwords are not saved, and the check box that offers to save them is
    // hidden. Code that honours this option has to do both.
    m_PasswordsDisableCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "Passwords will not be saved and checkbox to save credentials will be hidden.",
        nullptr));
    m_PasswordsDisableCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "Passwords will not be saved and checkbox to save credentials will be hidden.",
        nullptr));
    m_PasswordsDisableCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Disable passwords saving", nullptr));
    m_PasswordsDisableCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Passwords will not be saved and checkbox to save credentials will be hidden.",
        nullptr));
    m_KnownHostsGroupBox->setTitle(QCoreApplication::translate("MOX", "Known Hosts", nullptr));
    m_KnownHostsGroupBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Known Hosts", nullptr));
    m_KnownHostsGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Known Hosts", nullptr));
    // Reads the same as the button for passwords but carries its ampersand before the a. That
    // makes it a different source string, so a translation exists for each and can give them
    // different letters as well.
    m_ManageKnownHostsPushButton->setText(
        QCoreApplication::translate("MOX", "M&anage...", nullptr));
    m_ManageKnownHostsPushButton->setToolTip(
        QCoreApplication::translate("MOX", "Manage...", nullptr));
    m_ManageKnownHostsPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Manage known hosts", nullptr));
    m_ManageKnownHostsPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Manage known hosts", nullptr));
    m_ManageKnownHostsPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Manage known hosts", nullptr));
    // Title of the grid of switches. The texts below go down the left column first and then the
    // right one, although setupOptionsPage creates the switches row by row.
    m_WebviewPermissionsGroupBox->setTitle(
        QCoreApplication::translate("MOX", "Webview Permissions", nullptr));
    m_WebviewPermissionsGroupBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Webview Permissions", nullptr));
    m_WebviewPermissionsGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Webview Permissions", nullptr));
    // The text says what is being allowed; that it is a permission is told by the group's title.
    // Tip, name and description repeat the text, so one translation covers the four.
    m_WebviewPermissionNotificationsSwitch->setText(
        QCoreApplication::translate("MOX", "Web notifications for the end-user", nullptr));
    m_WebviewPermissionNotificationsSwitch->setToolTip(
        QCoreApplication::translate("MOX", "Web notifications for the end-user", nullptr));
    m_WebviewPermissionNotificationsSwitch->setAccessibleName(
        QCoreApplication::translate("MOX", "Web notifications for the end-user", nullptr));
    m_WebviewPermissionNotificationsSwitch->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Web notifications for the end-user", nullptr));
    // Second switch of the left column, in row 1.
    m_WebviewPermissionGeolocationSwitch->setText(
        QCoreApplication::translate("MOX", "Location hardware or service", nullptr));
    m_WebviewPermissionGeolocationSwitch->setToolTip(
        QCoreApplication::translate("MOX", "Location hardware or service", nullptr));
    m_WebviewPermissionGeolocationSwitch->setAccessibleName(
        QCoreApplication::translate("MOX", "Location hardware or service", nullptr));
    m_WebviewPermissionGeolocationSwitch->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Location hardware or service", nullptr));
    m_WebviewPermissionMediaAudioCaptureSwitch->setText(
        QCoreApplication::translate("MOX", "Audio capture devices, such as microphones", nullptr));
    m_WebviewPermissionMediaAudioCaptureSwitch->setToolTip(
        QCoreApplication::translate("MOX", "Audio capture devices, such as microphones", nullptr));
    // Shorter than the visible text on purpose of being read aloud quickly; the description that
    // follows has the full wording with the example.
    m_WebviewPermissionMediaAudioCaptureSwitch->setAccessibleName(
        QCoreApplication::translate("MOX", "Audio capture devices", nullptr));
    m_WebviewPermissionMediaAudioCaptureSwitch->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Audio capture devices, such as microphones", nullptr));
    m_WebviewPermissionMediaVideoCaptureSwitch->setText(
        QCoreApplication::translate("MOX", "Video capture devices, such as cameras", nullptr));
    m_WebviewPermissionMediaVideoCaptureSwitch->setToolTip(
        QCoreApplication::translate("MOX", "Video capture devices, such as cameras", nullptr));
    m_WebviewPermissionMediaVideoCaptureSwitch->setAccessibleName(
        QCoreApplication::translate("MOX", "Video capture devices", nullptr));
    m_WebviewPermissionMediaVideoCaptureSwitch->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Video capture devices, such as cameras", nullptr));
    // First switch of the right column.
    m_WebviewPermissionMouseLockSwitch->setText(
        QCoreApplication::translate("MOX", "Mouse locking", nullptr));
    // The two literals are joined at compile time, so the text to translate is one long sentence.
    // The blank at the end of the first part keeps "view" and "and" apart; without it they would
    // run together.
    m_WebviewPermissionMouseLockSwitch->setToolTip(
        QCoreApplication::translate("MOX",
                                    "Mouse locking, which locks the mouse pointer to the web view "
                                    "and is typically used in games",
                                    nullptr));
    m_WebviewPermissionMouseLockSwitch->setAccessibleName(
        QCoreApplication::translate("MOX", "Mouse locking", nullptr));
    m_WebviewPermissionMouseLockSwitch->setAccessibleDescription(
        QCoreApplication::translate("MOX",
                                    "Mouse locking, which locks the mouse pointer to the web view "
                                    "and is typically used in games",
                                    nullptr));
    // Concerns capture of the screen, not of a camera, which is the matter of
    // m_WebviewPermissionMediaVideoCaptureSwitch. The tip below spells out the difference.
    m_WebviewPermissionDesktopVideoCaptureSwitch->setText(
        QCoreApplication::translate("MOX", "Video output capture", nullptr));
    m_WebviewPermissionDesktopVideoCaptureSwitch->setToolTip(
        QCoreApplication::translate("MOX",
                                    "Video output capture, that is, the capture of the user's "
                                    "display, for screen sharing purposes for example",
                                    nullptr));
    m_WebviewPermissionDesktopVideoCaptureSwitch->setAccessibleName(
        QCoreApplication::translate("MOX", "Video output capture", nullptr));
    m_WebviewPermissionDesktopVideoCaptureSwitch->setAccessibleDescription(
        QCoreApplication::translate("MOX",
                                    "Video output capture, that is, the capture of the user's "
                                    "display, for screen sharing purposes for example",
                                    nullptr));
    // A permission of its own for capturing screen and sound together. Nothing in the form couples
    // it to the switch for video alone, so the two can be set differently.
    m_WebviewPermissionDesktopAudioVideoCaptureSwitch->setText(
        QCoreApplication::translate("MOX", "Both audio and video output capture", nullptr));
    m_WebviewPermissionDesktopAudioVideoCaptureSwitch->setToolTip(
        QCoreApplication::translate("MOX", "Both audio and video output capture", nullptr));
    m_WebviewPermissionDesktopAudioVideoCaptureSwitch->setAccessibleName(
        QCoreApplication::translate("MOX", "Both audio and video output capture", nullptr));
    m_WebviewPermissionDesktopAudioVideoCaptureSwitch->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Both audio and video output capture", nullptr));
    // Same set of texts as for the other tab pages.
    m_ReportTab->setToolTip(QCoreApplication::translate("MOX", "Report", nullptr));
    m_ReportTab->setStatusTip(QCoreApplication::translate("MOX", "Report", nullptr));
    m_ReportTab->setAccessibleName(QCoreApplication::translate("MOX", "Report", nullptr));
    m_ReportTab->setAccessibleDescription(QCoreApplication::translate("MOX", "Report", nullptr));
    m_OptionsTabWidget->setTabText(m_OptionsTabWidget->indexOf(m_ReportTab),
                                   QCoreApplication::translate("MOX", "Report", nullptr));
    m_OptionsTabWidget->setTabToolTip(m_OptionsTabWidget->indexOf(m_ReportTab),
                                      QCoreApplication::translate("MOX", "Report", nullptr));
    // Title for the first of the two groups made by reportGroup.
    m_ReportPrinterGroupBox->setTitle(QCoreApplication::translate("MOX", "Printer", nullptr));
    m_ReportPrinterGroupBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Printer", nullptr));
    m_ReportPrinterGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Printer", nullptr));
    // The button text is the same as in the font group. The accessible name puts "Printer" in
    // front, because a screen reader announces the button without the frame being seen.
    m_ReportPrinterAlwaysRadioButton->setText(
        QCoreApplication::translate("MOX", "Ask always", nullptr));
    // "Always" means on every report, in contrast to "Ask once", which asks on the first one.
    m_ReportPrinterAlwaysRadioButton->setToolTip(
        QCoreApplication::translate("MOX", "Ask which printer to use on every report", nullptr));
    m_ReportPrinterAlwaysRadioButton->setStatusTip(
        QCoreApplication::translate("MOX", "Ask which printer to use on every report", nullptr));
    m_ReportPrinterAlwaysRadioButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Printer ask always", nullptr));
    m_ReportPrinterAlwaysRadioButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Ask which printer to use on every report", nullptr));
    // Introduces the read-only field and the Choose button in the same row.
    m_ReportPrinterUseRadioButton->setText(QCoreApplication::translate("MOX", "Use:", nullptr));
    m_ReportPrinterUseRadioButton->setToolTip(
        QCoreApplication::translate("MOX", "Specify the printer to use", nullptr));
    m_ReportPrinterUseRadioButton->setStatusTip(
        QCoreApplication::translate("MOX", "Specify the printer to use", nullptr));
    m_ReportPrinterUseRadioButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Specify the printer to use", nullptr));
    m_ReportPrinterUseRadioButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Specify the printer to use", nullptr));
    // Speaks of a definition, not just a name: the field holds whatever text the code behind the
    // Choose button puts there.
    m_ReportPrinterUseLineEdit->setToolTip(
        QCoreApplication::translate("MOX", "Printer definition to use", nullptr));
    m_ReportPrinterUseLineEdit->setStatusTip(
        QCoreApplication::translate("MOX", "Printer definition to use", nullptr));
    m_ReportPrinterUseLineEdit->setAccessibleName(
        QCoreApplication::translate("MOX", "Printer definition", nullptr));
    m_ReportPrinterUseLineEdit->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Printer definition to use", nullptr));
    // The button shows just the printer icon, so these texts carry its meaning.
    m_ReportPrinterChoosePushButton->setToolTip(
        QCoreApplication::translate("MOX", "Choose...", nullptr));
    m_ReportPrinterChoosePushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Select printer to use for report", nullptr));
    m_ReportPrinterChoosePushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Choose printer", nullptr));
    m_ReportPrinterChoosePushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Select printer to use for report", nullptr));
    // The buttons are named here in another order than on screen, where this one comes first. That
    // has no effect, as the position was fixed by the grid.
    m_ReportPrinterOnceRadioButton->setText(
        QCoreApplication::translate("MOX", "Ask once", nullptr));
    m_ReportPrinterOnceRadioButton->setToolTip(QCoreApplication::translate(
        "MOX", "Ask which printer to use on the first report", nullptr));
    m_ReportPrinterOnceRadioButton->setStatusTip(QCoreApplication::translate(
        "MOX", "Ask which printer to use on the first report", nullptr));
    m_ReportPrinterOnceRadioButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Printer ask once", nullptr));
    m_ReportPrinterOnceRadioButton->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Ask which printer to use on the first report", nullptr));
    // Leaves the choice to the system: the printer in use can change when the system's default
    // does.
    m_ReportPrinterDefaultRadioButton->setText(
        QCoreApplication::translate("MOX", "Use default", nullptr));
    m_ReportPrinterDefaultRadioButton->setToolTip(
        QCoreApplication::translate("MOX", "Use the default system printer", nullptr));
    m_ReportPrinterDefaultRadioButton->setStatusTip(
        QCoreApplication::translate("MOX", "Use the default system printer", nullptr));
    m_ReportPrinterDefaultRadioButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Use default printer", nullptr));
    m_ReportPrinterDefaultRadioButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Use the default system printer", nullptr));
    // Second group, with the same four choices as for the printer. Button texts shared with that
    // group are translated once; tips and names are separate because they speak of a font.
    m_ReportFontGroupBox->setTitle(QCoreApplication::translate("MOX", "Font", nullptr));
    m_ReportFontGroupBox->setAccessibleName(QCoreApplication::translate("MOX", "Font ", nullptr));
    m_ReportFontGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Font", nullptr));
    m_ReportFontAlwaysRadioButton->setText(
        QCoreApplication::translate("MOX", "Ask always", nullptr));
    m_ReportFontAlwaysRadioButton->setToolTip(
        QCoreApplication::translate("MOX", "Ask which font to use on every report", nullptr));
    m_ReportFontAlwaysRadioButton->setStatusTip(
        QCoreApplication::translate("MOX", "Ask which font to use on every report", nullptr));
    // Differs from the printer's name in its first word, which keeps the two buttons apart for
    // screen readers.
    m_ReportFontAlwaysRadioButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Font ask always", nullptr));
    m_ReportFontAlwaysRadioButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Ask which font to use on every report", nullptr));
    m_ReportFontUseRadioButton->setText(QCoreApplication::translate("MOX", "Use:", nullptr));
    m_ReportFontUseRadioButton->setToolTip(
        QCoreApplication::translate("MOX", "Specify the font to use", nullptr));
    m_ReportFontUseRadioButton->setStatusTip(
        QCoreApplication::translate("MOX", "Specify the font to use", nullptr));
    m_ReportFontUseRadioButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Specify font", nullptr));
    m_ReportFontUseRadioButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Specify the font to use", nullptr));
    // The field is filled by code and cannot be edited, just like its printer counterpart.
    m_ReportFontUseLineEdit->setToolTip(
        QCoreApplication::translate("MOX", "Font definition to use", nullptr));
    m_ReportFontUseLineEdit->setStatusTip(
        QCoreApplication::translate("MOX", "Font definition to use", nullptr));
    m_ReportFontUseLineEdit->setAccessibleName(
        QCoreApplication::translate("MOX", "Font definition", nullptr));
    m_ReportFontUseLineEdit->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Font definition to use", nullptr));
    // The fourth button with the font icon or the choice of one on the options page shares this
    // tip; the status tip adds that this one concerns reports.
    m_ReportFontChoosePushButton->setToolTip(
        QCoreApplication::translate("MOX", "Choose...", nullptr));
    m_ReportFontChoosePushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Select font to use for report", nullptr));
    m_ReportFontChoosePushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Choose font", nullptr));
    m_ReportFontChoosePushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Select font to use for report", nullptr));
    m_ReportFontDefaultRadioButton->setText(
        QCoreApplication::translate("MOX", "Use default", nullptr));
    m_ReportFontDefaultRadioButton->setToolTip(
        QCoreApplication::translate("MOX", "Use the default system font", nullptr));
    m_ReportFontDefaultRadioButton->setStatusTip(
        QCoreApplication::translate("MOX", "Use the default system font", nullptr));
    m_ReportFontDefaultRadioButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Use default font", nullptr));
    m_ReportFontDefaultRadioButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Use the default system font", nullptr));
    // Last of the font choices; the one checked among the four is not touched by setting texts.
    m_ReportFontOnceRadioButton->setText(QCoreApplication::translate("MOX", "Ask once", nullptr));
    m_ReportFontOnceRadioButton->setToolTip(
        QCoreApplication::translate("MOX", "Ask which font to use on the first report", nullptr));
    m_ReportFontOnceRadioButton->setStatusTip(
        QCoreApplication::translate("MOX", "Ask which font to use on the first report", nullptr));
    m_ReportFontOnceRadioButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Font ask once", nullptr));
    m_ReportFontOnceRadioButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Ask which font to use on the first report", nullptr));
    // The mnemonic is P, not A, because About in the bottom bar, which is visible at the same
    // time, uses A.
    m_OptionsApplyPushButton->setText(QCoreApplication::translate("MOX", "A&pply", nullptr));
    m_OptionsApplyPushButton->setToolTip(QCoreApplication::translate("MOX", "Apply", nullptr));
    m_OptionsApplyPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Apply settings changes", nullptr));
    m_OptionsApplyPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Apply", nullptr));
    m_OptionsApplyPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Apply settings changes", nullptr));
    // According to the status tip it brings back the previous settings, not factory defaults, so
    // it is the counterpart of Apply.
    m_OptionsRestorePushButton->setText(QCoreApplication::translate("MOX", "&Restore", nullptr));
    m_OptionsRestorePushButton->setToolTip(QCoreApplication::translate("MOX", "Restore", nullptr));
    m_OptionsRestorePushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Restore previous settings", nullptr));
    m_OptionsRestorePushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Restore", nullptr));
    m_OptionsRestorePushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Restore previous settings", nullptr));
    // Accessible texts of page 4, which holds the widgets that moxdebug.cpp works with.
    m_DebugPage->setAccessibleName(QCoreApplication::translate("MOX", "Debug", nullptr));
    m_DebugPage->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Debug page", nullptr));
    // The visible title is "Logging", whatever the member name may suggest; the group holds the
    // log file, the player row and the WPK path.
    m_DebugLoginGroupBox->setTitle(QCoreApplication::translate("MOX", "Logging", nullptr));
    m_DebugLoginGroupBox->setAccessibleName(QCoreApplication::translate("MOX", "Logging", nullptr));
    m_DebugLoginGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Logging", nullptr));
    m_LoggingFileLabel->setText(QCoreApplication::translate("MOX", "File:", nullptr));
    // These texts describe the field alone. Its content, the path, is not touched by a change of
    // language.
    m_LoggingLineEdit->setToolTip(
        QCoreApplication::translate("MOX", "File path of the log file", nullptr));
    m_LoggingLineEdit->setStatusTip(
        QCoreApplication::translate("MOX", "File path of the log file", nullptr));
    m_LoggingLineEdit->setAccessibleName(
        QCoreApplication::translate("MOX", "Log file path", nullptr));
    m_LoggingLineEdit->setAccessibleDescription(
        QCoreApplication::translate("MOX", "File path of the log file", nullptr));
    // New and Open have icons only. The two dialogs they lead to differ: New asks for a file to
    // save to, Open for one that exists.
    m_LoggingNewPushButton->setToolTip(QCoreApplication::translate("MOX", "New...", nullptr));
    m_LoggingNewPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "New log file", nullptr));
    m_LoggingNewPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "New log", nullptr));
    m_LoggingNewPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "New log file", nullptr));
    m_LoggingOpenPushButton->setToolTip(QCoreApplication::translate("MOX", "Open...", nullptr));
    m_LoggingOpenPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Open a log file", nullptr));
    m_LoggingOpenPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Open a log", nullptr));
    m_LoggingOpenPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Open a log file", nullptr));
    // The player buttons have no visible text either. Tips are single words, with the object of
    // the action in the status tip.
    m_LoggingPlayPushButton->setToolTip(QCoreApplication::translate("MOX", "Play", nullptr));
    m_LoggingPlayPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Play log file", nullptr));
    m_LoggingPlayPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Play log", nullptr));
    m_LoggingPlayPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Play log file", nullptr));
    m_LoggingPausePushButton->setToolTip(QCoreApplication::translate("MOX", "Pause", nullptr));
    // One Pause button serves replay and recording, and the text names both; moxdebug.cpp enables
    // it in either case.
    m_LoggingPausePushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Pause log file playing / recording", nullptr));
    m_LoggingPausePushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Pause log", nullptr));
    m_LoggingPausePushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Pause log file playing / recording", nullptr));
    m_LoggingRecordPushButton->setToolTip(QCoreApplication::translate("MOX", "Record", nullptr));
    // "A log file", as the file may still have to be created, whereas Play speaks of the log file
    // already chosen.
    m_LoggingRecordPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Record a log file", nullptr));
    m_LoggingRecordPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Record log", nullptr));
    m_LoggingRecordPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Record a log file", nullptr));
    m_LoggingStopPushButton->setToolTip(QCoreApplication::translate("MOX", "Stop", nullptr));
    // Stop ends whichever of the two is running, in line with its slot, which unchecks Play and
    // Record alike.
    m_LoggingStopPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Stop log file playing / recording", nullptr));
    m_LoggingStopPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Stop log", nullptr));
    m_LoggingStopPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Stop log file playing / recording", nullptr));
    // Gets accessible texts but no tool tip here, because that tip belongs to the running session:
    // loggingTooltipAdd sets it and loggingTooltipRemove clears it. A change of language thus
    // leaves it alone.
    m_LoggingProgressBar->setAccessibleName(
        QCoreApplication::translate("MOX", "Log progress", nullptr));
    m_LoggingProgressBar->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Log progress", nullptr));
    m_WPKLoggingFileLabel->setText(QCoreApplication::translate("MOX", "Path to WPK:", nullptr));
    // Limits the purpose of the path: it matters when logs are replayed in Omnivue mode. The same
    // sentence is used four times and translated once.
    m_WPKLoggingLineEdit->setToolTip(QCoreApplication::translate(
        "MOX", "Path to WPK to use when replaying logs in Omnivue mode", nullptr));
    m_WPKLoggingLineEdit->setStatusTip(QCoreApplication::translate(
        "MOX", "Path to WPK to use when replaying logs in Omnivue mode", nullptr));
    m_WPKLoggingLineEdit->setAccessibleName(QCoreApplication::translate(
        "MOX", "Path to WPK to use when replaying logs in Omnivue mode", nullptr));
    m_WPKLoggingLineEdit->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Path to WPK to use when replaying logs in Omnivue mode", nullptr));
    // The dialog behind this button offers files called index.html, so choosing a WPK means
    // picking that file in its folder.
    m_WPKLoggingOpenPushButton->setToolTip(
        QCoreApplication::translate("MOX", "Choose...", nullptr));
    m_WPKLoggingOpenPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Choose a WPK to use", nullptr));
    m_WPKLoggingOpenPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Choose a WPK to use", nullptr));
    m_WPKLoggingOpenPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Choose a WPK to use", nullptr));
    // Title of the group that holds the Show button, the verbosity row and the categories.
    m_DebugConsoleGroupBox->setTitle(QCoreApplication::translate("MOX", "Console", nullptr));
    m_DebugConsoleGroupBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Console", nullptr));
    m_DebugConsoleGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Console", nullptr));
    // The dots are kept in the tip but not in the accessible name. Clicking again while the
    // console is open brings the same window to the front.
    m_ConsoleShowPushButton->setText(QCoreApplication::translate("MOX", "&Show...", nullptr));
    m_ConsoleShowPushButton->setToolTip(QCoreApplication::translate("MOX", "Show...", nullptr));
    m_ConsoleShowPushButton->setStatusTip(
        QCoreApplication::translate("MOX", "Show debug console", nullptr));
    m_ConsoleShowPushButton->setAccessibleName(
        QCoreApplication::translate("MOX", "Show debug", nullptr));
    m_ConsoleShowPushButton->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Show debug console", nullptr));
    // Title of the inner group with the slider, its two labels and the full verbosity switch.
    groupBox->setTitle(QCoreApplication::translate("MOX", "Verbosity level", nullptr));
    // Serves the slider too, which has no tool tip of its own; the labels and the switch in the
    // same group have theirs and show those instead.
    groupBox->setToolTip(QCoreApplication::translate(
        "MOX", "Select the verbosity of the debug console & WPK", nullptr));
    groupBox->setStatusTip(QCoreApplication::translate(
        "MOX", "Select the verbosity of the debug console & WPK", nullptr));
    groupBox->setAccessibleName(QCoreApplication::translate("MOX", "Verbosity", nullptr));
    groupBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Select the verbosity of the debug console & WPK", nullptr));
    m_ConsoleLevelSlider->setStatusTip(QCoreApplication::translate(
        "MOX", "Select the verbosity of the debug console & WPK", nullptr));
    // "What's this" help is a longer kind of hint that the user asks for, usually with Shift+F1 on
    // the focused widget. The slider is the one widget here that has it.
    m_ConsoleLevelSlider->setWhatsThis(QCoreApplication::translate(
        "MOX", "Select the verbosity of the debug console & WPK", nullptr));
    m_ConsoleLevelSlider->setAccessibleName(
        QCoreApplication::translate("MOX", "Verbosity", nullptr));
    m_ConsoleLevelSlider->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Select the verbosity of the debug console & WPK", nullptr));
    // A placeholder that showConsoleLevel replaces with a word such as "Lowest". Running
    // retranslateUi again brings the placeholder back, so showConsoleLevel has to follow it;
    // loadConsoleOptions does that by way of the slider's slot.
    m_ConsoleVerbosityLabel->setText(QCoreApplication::translate("MOX", "TextLabel", nullptr));
    m_ConsoleVerbosityLabel->setToolTip(
        QCoreApplication::translate("MOX", "Debug console log level", nullptr));
    // The blanks around the dash are part of the text and keep the two level names apart; a
    // translation should keep them.
    m_SeparatorVerbosityLabel->setText(QCoreApplication::translate("MOX", " - ", nullptr));
    m_SeparatorVerbosityLabel->setToolTip(
        QCoreApplication::translate("MOX", "WPK log level", nullptr));
    // Placeholder as well, replaced with "Info" or "Debug" by the same call that fills the
    // console's label.
    m_WPKVerbosityLabel->setText(QCoreApplication::translate("MOX", "TextLabel", nullptr));
    m_WPKVerbosityLabel->setToolTip(QCoreApplication::translate("MOX", "WPK log level", nullptr));
    // Set on the WSwitch itself, while its checked state lies in the inner button that
    // loadConsoleOptions reaches through switchButton(). Setting the text does not toggle it.
    m_VerbositySwitch->setText(
        QCoreApplication::translate("MOX", "Toggle full debug verbosity", nullptr));
    m_VerbositySwitch->setToolTip(
        QCoreApplication::translate("MOX", "Toggle full debug verbosity", nullptr));
    m_VerbositySwitch->setAccessibleName(
        QCoreApplication::translate("MOX", "Toggle full debug verbosity", nullptr));
    // The slider part matches on_m_VerbositySwitch_toggled: switching on sets position 3,
    // switching off position 0.
    m_VerbositySwitch->setAccessibleDescription(QCoreApplication::translate(
        "MOX",
        "Toggle verbosity level slider to min/max value and check/uncheck all log categories.",
        nullptr));
    // The colon and the blanks belong to the title alone. Status tip and accessible name leave
    // them out and so count as other strings for translation.
    m_ConsoleDisplayGroupBox->setTitle(
        QCoreApplication::translate("MOX", "Display console messages about : ", nullptr));
    // Appears between the boxes and over the frame; over a category box its own tip is shown.
    m_ConsoleDisplayGroupBox->setToolTip(QCoreApplication::translate(
        "MOX", "Select which kind of messages will be displayed in the debug console", nullptr));
    m_ConsoleDisplayGroupBox->setStatusTip(
        QCoreApplication::translate("MOX", "Display console messages about ", nullptr));
    m_ConsoleDisplayGroupBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Display console messages about", nullptr));
    m_ConsoleDisplayGroupBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "Select which kind of messages will be displayed in the debug console", nullptr));
    // The categories follow the same pattern: a short text on the box, and a sentence with the
    // effect of checking it for tip, status tip and description.
    m_ConsoleAccessibilityCheckBox->setText(
        QCoreApplication::translate("MOX", "Accessibility", nullptr));
    m_ConsoleAccessibilityCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about accessibility in the debug console",
        nullptr));
    m_ConsoleAccessibilityCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about accessibility in the debug console",
        nullptr));
    m_ConsoleAccessibilityCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Accessibility", nullptr));
    m_ConsoleAccessibilityCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "When checked, displays messages about accessibility in the debug console",
        nullptr));
    // The check boxes are named here in the order of the grid, row by row, down to cell 2, 1;
    // Omnivue and Web Container fill the last row.
    m_ConsoleErrorsCheckBox->setText(QCoreApplication::translate("MOX", "Errors", nullptr));
    m_ConsoleErrorsCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about errors in the debug console", nullptr));
    m_ConsoleErrorsCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about errors in the debug console", nullptr));
    m_ConsoleErrorsCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Errors", nullptr));
    m_ConsoleErrorsCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "When checked, displays messages about errors in the debug console", nullptr));
    // The visible text has a small t and the accessible name a capital one, which makes them two
    // entries for translation.
    m_ConsoleFileTransferCheckBox->setText(
        QCoreApplication::translate("MOX", "File transfer", nullptr));
    m_ConsoleFileTransferCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about File Transfer in the debug console",
        nullptr));
    m_ConsoleFileTransferCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about File Transfer in the debug console",
        nullptr));
    m_ConsoleFileTransferCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "File Transfer", nullptr));
    m_ConsoleFileTransferCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "When checked, displays messages about File Transfer in the debug console",
        nullptr));
    // The slash is plain text. Unlike the ampersand it has no special meaning on a check box.
    m_ConsoleHTTPCheckBox->setText(QCoreApplication::translate("MOX", "HTTP/UA", nullptr));
    m_ConsoleHTTPCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about HTTP/UA protocol in the debug console",
        nullptr));
    m_ConsoleHTTPCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about HTTP/UA protocol in the debug console",
        nullptr));
    m_ConsoleHTTPCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "HTTP/UA", nullptr));
    m_ConsoleHTTPCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "When checked, displays messages about HTTP/UA protocol in the debug console",
        nullptr));
    // What the code calls PLV is shown to the user as the report viewer. The settings key keeps
    // the code's term, so the label can be reworded without losing stored choices.
    m_ConsolePLVCheckBox->setText(QCoreApplication::translate("MOX", "Report viewer", nullptr));
    m_ConsolePLVCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about Report Viewer in the debug console",
        nullptr));
    m_ConsolePLVCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about Report Viewer in the debug console",
        nullptr));
    m_ConsolePLVCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Report Viewer", nullptr));
    m_ConsolePLVCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "When checked, displays messages about Report Viewer in the debug console",
        nullptr));
    // Shares the source "Shortcuts" with the header button of the first page, so both show the
    // same translated word.
    m_ConsoleShortcutsCheckBox->setText(QCoreApplication::translate("MOX", "Shortcuts", nullptr));
    m_ConsoleShortcutsCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about Shortcuts in the debug console", nullptr));
    m_ConsoleShortcutsCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about Shortcuts in the debug console", nullptr));
    m_ConsoleShortcutsCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Shortcuts", nullptr));
    m_ConsoleShortcutsCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "When checked, displays messages about Shortcuts in the debug console", nullptr));
    // Row 7 of consoleBoxes, though it comes before Web Container on screen.
    m_ConsoleOmnivueCheckBox->setText(QCoreApplication::translate("MOX", "Omnivue", nullptr));
    m_ConsoleOmnivueCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about Omnivue in the debug console", nullptr));
    m_ConsoleOmnivueCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about Omnivue in the debug console", nullptr));
    m_ConsoleOmnivueCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Omnivue", nullptr));
    m_ConsoleOmnivueCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "When checked, displays messages about Omnivue in the debug console", nullptr));
    // Last of the categories, in the bottom right cell of the grid.
    m_ConsoleWebContainerCheckBox->setText(
        QCoreApplication::translate("MOX", "Web Container", nullptr));
    m_ConsoleWebContainerCheckBox->setToolTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about Web Container in the debug console",
        nullptr));
    m_ConsoleWebContainerCheckBox->setStatusTip(QCoreApplication::translate(
        "MOX", "When checked, displays messages about Web Container in the debug console",
        nullptr));
    m_ConsoleWebContainerCheckBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Web Container", nullptr));
    m_ConsoleWebContainerCheckBox->setAccessibleDescription(QCoreApplication::translate(
        "MOX", "When checked, displays messages about Web Container in the debug console",
        nullptr));
    // Title of the third group, which holds a single switch.
    m_DebugWebviewGroupBox->setTitle(QCoreApplication::translate("MOX", "Webview", nullptr));
    m_DebugWebviewGroupBox->setAccessibleName(
        QCoreApplication::translate("MOX", "Webview", nullptr));
    m_DebugWebviewGroupBox->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Webview", nullptr));
    // "At webview creation" limits the effect: as worded, the switch concerns web views made
    // afterwards and not those already open.
    m_StartingWebDebuggingSwitch->setText(
        QCoreApplication::translate("MOX", "Display web debugger at webview creation", nullptr));
    m_StartingWebDebuggingSwitch->setToolTip(
        QCoreApplication::translate("MOX", "Display web debugger at webview creation", nullptr));
    m_StartingWebDebuggingSwitch->setAccessibleName(
        QCoreApplication::translate("MOX", "Display web debugger at webview creation", nullptr));
    m_StartingWebDebuggingSwitch->setAccessibleDescription(
        QCoreApplication::translate("MOX", "Display web debugger at webview creation", nullptr));
}
