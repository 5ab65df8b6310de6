// The shortcut wizard's widget tree, built in code with the object names the
// wizard's slots are connected by.
#include "exe-monitor/shortcutwizardform.h"
#include "exe-monitor/formparts.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace FormParts;

namespace {

// Looks up a text under the context "ShortcutWizard". The context is part of the lookup key, so
// translation files must use that exact name. When no translator has an entry, Qt returns the
// source text, which is why the wizard still shows English without a translation loaded.
// Everything translated in this code passes through here.
QString tr(const char *text)
{
    return QCoreApplication::translate("ShortcutWizard", text, nullptr);
}

// Creates a layout and installs it on the widget in one go, since the layout constructor takes the
// widget. A widget holds a single top-level layout; Qt refuses a second one with a warning, so
// call this once per widget. The widget then owns the layout. Use layout() below for one that will
// be nested in another layout.
template<typename L>
L *layoutOn(QWidget *widget, const char *name)
{
    auto *layout = new L(widget);
    layout->setObjectName(QLatin1String(name));
    return layout;
}

// Creates a layout that belongs to nobody yet. The caller must pass it to addLayout() of a layout
// that is installed on a widget; that call hands over ownership and makes the nested items take
// part in sizing. m_StageLayout, for instance, is filled first and added to gridLayout_3
// afterwards.
template<typename L>
L *layout(const char *name)
{
    auto *result = new L;
    result->setObjectName(QLatin1String(name));
    return result;
}

// A vertical gap that keeps its height: the Fixed policy stops it from taking up spare space, so
// vGap(12) stays 12 pixels high however tall the page gets. The 20 is just a width hint. The
// layout that receives the item through addItem() owns it.
QSpacerItem *vGap(int height)
{
    return new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// Replaces the widget's size policy but carries over its height-for-width flag, which a freshly
// built QSizePolicy would have switched off. Stretch factors are not carried over: the new policy
// starts with zero in both directions, so set a stretch after this call, not before it.
void setPolicy(QWidget *widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    QSizePolicy policy(horizontal, vertical);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

// Tool tip, status tip and accessible texts. Without a status tip the tool
// tip stands for it; the accessible description repeats the status tip.
void describe(QWidget *widget, const char *toolTip, const char *accessibleName,
              const char *statusTip = nullptr, bool description = true)
{
    // Null, not emptiness, selects the fallback: an empty status tip would be used as given.
    // Example: with "Choose...", "Choose", "Choose an icon to use", the tool tip is "Choose..."
    // while the status tip and the accessible description are "Choose an icon to use". With the
    // last text left out, "Choose..." would serve for both of them.
    const QString status = tr(statusTip ? statusTip : toolTip);
    widget->setToolTip(tr(toolTip));
    widget->setStatusTip(status);
    widget->setAccessibleName(tr(accessibleName));
    // Passing false leaves the accessible description as it was, though the status tip has been
    // set. The icon file field of the start page uses this.
    if (description)
        widget->setAccessibleDescription(status);
}

// The group box counterpart of describe(): it sets no tool tip or status tip, and the accessible
// name doubles as the description. Title and accessible name are translated as separate texts, so
// "Shortcut identification" and "Shortcut Identification", which differ in case alone, are two
// lookup keys.
void describeGroup(QGroupBox *group, const char *title, const char *accessibleName,
                   bool description = true)
{
    // A null title keeps whatever title the group has, so the accessible texts can be set on their
    // own.
    if (title)
        group->setTitle(tr(title));
    group->setAccessibleName(tr(accessibleName));
    if (description)
        group->setAccessibleDescription(tr(accessibleName));
}

} // namespace

// Builds the flat 24 by 24 icon button used for navigation, stages, file choosers and list
// editing. It sets no text: retranslateUi() gives a label to the buttons that have one, and the
// rest show the icon alone. The button is not placed in a layout here, so the caller has to add
// it.
QPushButton *Ui_ShortcutWizard::iconButton(QWidget *parent, const char *name, const QIcon &icon)
{
    auto *button = make<QPushButton>(parent, name);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setFlat(true);
    return button;
}

// Builds the whole dialog in a fixed sequence: pages, page stack, navigation row, stage column,
// texts, initial pages and, last, the slot connections. Later steps dereference members assigned
// by earlier ones, so the sequence matters. It creates new widgets on every call and is meant to
// run once per dialog; for a change of language call retranslateUi() alone.
void Ui_ShortcutWizard::setupUi(QDialog *dialog)
{
    // A name the caller has already given the dialog is kept, so style sheets or lookups that rely
    // on it go on working.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ShortcutWizard"));
    dialog->resize(640, 622);

    // Builds an icon from a resource under ":/MOX/", for the normal, unchecked state; Qt derives
    // the look of the other states from it. A resource that can't be found raises no error here:
    // the button would just appear without a picture, so check the name when adding one.
    const auto icon = [](const char *name) {
        QIcon result;
        result.addFile(QLatin1String(":/MOX/") + QLatin1String(name), QSize(), QIcon::Normal,
                       QIcon::Off);
        return result;
    };
    // These two icons are made once because they are used in several places: openIcon by the file
    // and directory choosers on four pages, cancelIcon by the Cancel button and by the Delete
    // button of the terminal strings page. QIcon shares its data, so handing it to many buttons is
    // cheap.
    const QIcon openIcon = icon("open.svg");
    const QIcon cancelIcon = icon("cancel.svg");

    // Main grid of the dialog. Column 0 holds the stage buttons over both rows, column 1 the
    // vertical line, and column 2 the page stack. In row 1 the navigation buttons span columns 1
    // and 2, so they sit beneath the line and the pages but beside the stages.
    gridLayout_3 = layoutOn<QGridLayout>(dialog, "gridLayout_3");

    // The setup methods create their page without a parent and leave it in a member; they don't
    // touch this stack. The loop further down adds the pages, so it can run only after the last
    // setup call. The order of the setup calls has no effect on page numbers.
    m_MainStackedWidget = make<QStackedWidget>(dialog, "m_MainStackedWidget");
    setupStartPage(openIcon);
    setupHostPage();
    setupTerminalPage();
    setupForwardingPage();
    setupAuthenticationPage(openIcon);
    setupTerminalStringsPage(icon("new.svg"), cancelIcon, icon("up.svg"), icon("down.svg"));
    setupHTTPPage();
    setupClientCertificatePage(openIcon);
    setupLocalPage(openIcon);
    // This page is built inline, as it holds just a group box. gridLayout_5 gets no items here;
    // with zero spacing and margins, whatever is put into it later fills the group box from edge
    // to edge.
    m_TrlttyConfigPage = make<QWidget>(nullptr, "m_TrlttyConfigPage");
    gridLayout_4 = layoutOn<QGridLayout>(m_TrlttyConfigPage, "gridLayout_4");
    m_TrlttyConfigPageGroupBox = flatGroup(m_TrlttyConfigPage, "m_TrlttyConfigPageGroupBox");
    gridLayout_5 = layoutOn<QGridLayout>(m_TrlttyConfigPageGroupBox, "gridLayout_5");
    gridLayout_5->setSpacing(0);
    gridLayout_5->setContentsMargins(0, 0, 0, 0);
    gridLayout_4->addWidget(m_TrlttyConfigPageGroupBox, 0, 0, 1, 1);
    // The order of this list fixes the page numbers: start 0, host 1, terminal 2, forwarding 3,
    // authentication 4, terminal strings 5, HTTP 6, client certificate 7, local 8, Trltty
    // configuration 9. Insert a page in the middle and the later numbers shift, including the 4
    // passed to setCurrentIndex() below. addWidget() also makes the stack the parent of the page,
    // which until then had none.
    for (QWidget *page : {m_StartPage, m_HostPage, m_TerminalPage, m_ForwardingPage,
                          m_AuthenticationPage, m_TerminalStringsPage, m_HTTPPage,
                          m_ClientCertificatePage, m_LocalPage, m_TrlttyConfigPage})
        m_MainStackedWidget->addWidget(page);
    gridLayout_3->addWidget(m_MainStackedWidget, 0, 2, 1, 1);

    // Navigation row. Previous and Next stand between two stretches, Finish and Cancel follow, and
    // a fixed 24 pixel spacer ends the row. Zero margins on the layout let the row use the full
    // width of its group box.
    m_ButtonsGroupBox = flatGroup(dialog, "m_ButtonsGroupBox");
    m_ButtonsGroupBoxLayout = layoutOn<QHBoxLayout>(m_ButtonsGroupBox, "m_ButtonsGroupBoxLayout");
    m_ButtonsGroupBoxLayout->setContentsMargins(0, 0, 0, 0);
    m_ButtonsGroupBoxLayout->addItem(hStretch(24));
    m_PreviousPushButton =
        iconButton(m_ButtonsGroupBox, "m_PreviousPushButton", icon("previous.svg"));
    m_ButtonsGroupBoxLayout->addWidget(m_PreviousPushButton);
    m_NextPushButton = iconButton(m_ButtonsGroupBox, "m_NextPushButton", icon("next.svg"));
    m_ButtonsGroupBoxLayout->addWidget(m_NextPushButton);
    m_ButtonsGroupBoxLayout->addItem(hStretch(24));
    m_FinishPushButton = iconButton(m_ButtonsGroupBox, "m_FinishPushButton", icon("ok.svg"));
    m_ButtonsGroupBoxLayout->addWidget(m_FinishPushButton);
    m_CancelPushButton = iconButton(m_ButtonsGroupBox, "m_CancelPushButton", cancelIcon);
    m_ButtonsGroupBoxLayout->addWidget(m_CancelPushButton);
    m_ButtonsGroupBoxLayout->addItem(
        new QSpacerItem(24, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    gridLayout_3->addWidget(m_ButtonsGroupBox, 1, 1, 1, 2);

    // A sunken vertical line that separates the stage column from the pages. It covers row 0 alone
    // and so ends where the navigation row begins.
    m_Line = make<QFrame>(dialog, "m_Line");
    m_Line->setFrameShape(QFrame::VLine);
    m_Line->setFrameShadow(QFrame::Sunken);
    gridLayout_3->addWidget(m_Line, 0, 1, 1, 1);

    // The stage column is filled while it is still a loose layout. That works because its widgets
    // are made with the dialog as parent, not with the layout; addLayout() after the loop attaches
    // the column to the grid.
    m_StageLayout = layout<QVBoxLayout>("m_StageLayout");
    m_StageLayout->addItem(vGap(24));
    // Addresses of the members, so that the loop can assign to them. Entry i must be the button
    // numbered i + 1, because the object name is computed from i; swapping two entries would make
    // a member and its object name disagree, and slots connected by name would then serve the
    // wrong button.
    QPushButton **stages[] = {&m_Stage1PushButton, &m_Stage2PushButton, &m_Stage3PushButton,
                              &m_Stage4PushButton, &m_Stage5PushButton, &m_Stage6PushButton,
                              &m_Stage7PushButton};
    // For i = 0 this yields the object name "m_Stage1PushButton", the icon "1.svg" and the tool
    // tip "1"; for i = 6 the number is 7 throughout. The bound 7 has to match the length of the
    // array above, and icons numbered up to it must be in the resources.
    for (int i = 0; i < 7; ++i) {
        // The name is assembled at run time, so a text search for a stage button's full name finds
        // the member but not this place. constData() points into these local arrays and is valid
        // until the end of the pass.
        const QByteArray name = "m_Stage" + QByteArray::number(i + 1) + "PushButton";
        const QByteArray iconName = QByteArray::number(i + 1) + ".svg";
        QPushButton *button = iconButton(dialog, name.constData(), icon(iconName.constData()));
        button->setCheckable(true);
        // Auto-exclusive buttons form a group with their siblings, so checking one stage unchecks
        // the one checked before. This depends on the shared parent, the dialog: a stage button
        // moved into a container of its own would drop out of the group. No stage is checked at
        // this point.
        button->setAutoExclusive(true);
        // Tool tip and accessible name are bare digits and need no translation, so they are set
        // here once. The worded status tip and description come from retranslateUi().
        button->setToolTip(QString::number(i + 1));
        button->setAccessibleName(QString::number(i + 1));
        *stages[i] = button;
        // On the third pass the label goes in before the button, which puts "Optional:" between
        // stages 2 and 3 and so above stages 3 to 7. Its minimum height of 50 pixels sets the two
        // groups apart.
        if (i == 2) {
            m_OptionalLabel = make<QLabel>(dialog, "m_OptionalLabel");
            m_OptionalLabel->setMinimumSize(QSize(0, 50));
            m_StageLayout->addWidget(m_OptionalLabel);
        }
        m_StageLayout->addWidget(button);
    }
    // Must follow the loop, which assigns m_Stage7PushButton in its last pass.
    setPolicy(m_Stage7PushButton, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // The stretch comes last and takes up the spare height, so the buttons stay together at the
    // top rather than spreading over the dialog's height.
    m_StageLayout->addItem(vStretch());
    gridLayout_3->addLayout(m_StageLayout, 0, 0, 2, 1);

    // Needs the widgets of every page and the stage buttons, as it dereferences their members
    // without a check. It also has to follow the creation of the two empty combo box entries whose
    // texts it sets.
    retranslateUi(dialog);

    // Initial page of each stack, by position: authentication in the main stack, then the command
    // page for forwarding (2), the standard page for authentication (1), the string to send (2),
    // the static message (0), the once/ignore check boxes (0), the system certificates (1) and the
    // issuer search (1). A stack ignores a number it has no page for, so these calls must come
    // after the pages are added.
    m_MainStackedWidget->setCurrentIndex(4);
    m_ForwardingStackedWidget->setCurrentIndex(2);
    m_AuthenticationStackedWidget->setCurrentIndex(1);
    m_TerminalStringsStackedWidget->setCurrentIndex(2);
    m_TerminalStringsMessageStackedWidget->setCurrentIndex(0);
    m_TerminalStringsCheckboxStackedWidget->setCurrentIndex(0);
    m_ClientCertificateStackedWidget->setCurrentIndex(1);
    m_CryptoAPIStackedWidget->setCurrentIndex(1);
    // Enter activates the default button of a dialog, so pressing it in a line edit cancels the
    // wizard unless the key is handled elsewhere. A push button that has the focus takes over the
    // default role while it is focused, as push buttons in a dialog are auto-default.
    m_CancelPushButton->setDefault(true);

    // Connects slots of the dialog named on_<object name>_<signal> to the children that bear those
    // names. The search walks the dialog's object tree, so pages must already be in their stacks.
    // Renaming a widget breaks its connection with no compile error, just a warning at run time.
    // Because it comes last, the value and page changes made during setup do not reach these
    // slots.
    QMetaObject::connectSlotsByName(dialog);
}

// Builds the first page: name and icon of the shortcut, then the choice between direct, HTTP and
// local connection, then the experimental group. A stretch in the last row keeps the groups at the
// top. The page has no parent until setupUi() puts it in the main stack.
void Ui_ShortcutWizard::setupStartPage(const QIcon &openIcon)
{
    m_StartPage = make<QWidget>(nullptr, "m_StartPage");
    gridLayout_2 = layoutOn<QGridLayout>(m_StartPage, "gridLayout_2");

    m_IdentificationGroupBox = flatGroup(m_StartPage, "m_IdentificationGroupBox");
    gridLayout = layoutOn<QGridLayout>(m_IdentificationGroupBox, "gridLayout");
    m_ShortcutNameLabel = make<QLabel>(m_IdentificationGroupBox, "m_ShortcutNameLabel");
    gridLayout->addWidget(m_ShortcutNameLabel, 0, 0, 1, 1);
    m_ShortcutNameLineEdit = make<QLineEdit>(m_IdentificationGroupBox, "m_ShortcutNameLineEdit");
    // Spans columns 1 and 2, so the name field reaches as far as the icon field and its button do
    // together in the row below.
    gridLayout->addWidget(m_ShortcutNameLineEdit, 0, 1, 1, 2);
    m_IconLabel = make<QLabel>(m_IdentificationGroupBox, "m_IconLabel");
    gridLayout->addWidget(m_IconLabel, 1, 0, 1, 1);
    m_IconLineEdit = make<QLineEdit>(m_IdentificationGroupBox, "m_IconLineEdit");
    gridLayout->addWidget(m_IconLineEdit, 1, 1, 1, 1);
    m_IconPushButton = iconButton(m_IdentificationGroupBox, "m_IconPushButton", openIcon);
    gridLayout->addWidget(m_IconPushButton, 1, 2, 1, 1);
    // The check box and the warning share one cell group under the input fields. They sit in a row
    // of their own so that their widths don't affect columns 1 and 2 separately.
    horizontalLayout_4 = layout<QHBoxLayout>("horizontalLayout_4");
    m_StoreInSettingsCheckBox =
        make<QCheckBox>(m_IdentificationGroupBox, "m_StoreInSettingsCheckBox");
    horizontalLayout_4->addWidget(m_StoreInSettingsCheckBox);
    // Boxed and wrapping, since the text set by retranslateUi() is long for the space beside the
    // check box. Nothing in this code ties the label to the state of the config file: it is
    // created visible like its neighbours.
    m_SettingsWarning = make<QLabel>(m_IdentificationGroupBox, "m_SettingsWarning");
    m_SettingsWarning->setFrameShape(QFrame::Box);
    m_SettingsWarning->setScaledContents(false);
    m_SettingsWarning->setWordWrap(true);
    horizontalLayout_4->addWidget(m_SettingsWarning);
    gridLayout->addLayout(horizontalLayout_4, 2, 1, 1, 2);
    gridLayout_2->addWidget(m_IdentificationGroupBox, 0, 0, 1, 1);

    // Radio buttons exclude one another among siblings, so the three connection types are a single
    // choice because this group box is the parent of each. A further type needs the same parent.
    // None is checked here, so the initial choice has to be set after setup.
    m_ConnectionTypeGroupBox = flatGroup(m_StartPage, "m_ConnectionTypeGroupBox");
    vboxLayout = layoutOn<QVBoxLayout>(m_ConnectionTypeGroupBox, "vboxLayout");
    m_DirectRadioButton = make<QRadioButton>(m_ConnectionTypeGroupBox, "m_DirectRadioButton");
    vboxLayout->addWidget(m_DirectRadioButton);
    m_HTTPRadioButton = make<QRadioButton>(m_ConnectionTypeGroupBox, "m_HTTPRadioButton");
    vboxLayout->addWidget(m_HTTPRadioButton);
    m_LocalRadioButton = make<QRadioButton>(m_ConnectionTypeGroupBox, "m_LocalRadioButton");
    vboxLayout->addWidget(m_LocalRadioButton);
    gridLayout_2->addWidget(m_ConnectionTypeGroupBox, 1, 0, 1, 1);

    // The group gets a grid but no items here; a widget for it should be made with this group box
    // as parent and added to gridLayout1.
    m_ExperimentalGroupBox = flatGroup(m_StartPage, "m_ExperimentalGroupBox");
    gridLayout1 = layoutOn<QGridLayout>(m_ExperimentalGroupBox, "gridLayout1");
    gridLayout_2->addWidget(m_ExperimentalGroupBox, 2, 0, 1, 1);
    gridLayout_2->addItem(vStretch(), 3, 0, 1, 1);
}

// Builds the page for the remote host: its name in row 0 and the command to run there in row 2.
// The labels are in column 0 and the fields in column 1. There is no closing stretch, so the text
// edit can grow with the page.
void Ui_ShortcutWizard::setupHostPage()
{
    m_HostPage = make<QWidget>(nullptr, "m_HostPage");
    m_HostPageLayout = layoutOn<QHBoxLayout>(m_HostPage, "m_HostPageLayout");
    m_HostPageLayout->setSpacing(24);
    m_HostGroupbox = flatGroup(m_HostPage, "m_HostGroupbox");
    gridLayout2 = layoutOn<QGridLayout>(m_HostGroupbox, "gridLayout2");
    m_HostNameLabel = make<QLabel>(m_HostGroupbox, "m_HostNameLabel");
    gridLayout2->addWidget(m_HostNameLabel, 0, 0, 1, 1);
    m_HostNameLineEdit = make<QLineEdit>(m_HostGroupbox, "m_HostNameLineEdit");
    gridLayout2->addWidget(m_HostNameLineEdit, 0, 1, 1, 1);
    m_HostCommandTextEdit = make<QTextEdit>(m_HostGroupbox, "m_HostCommandTextEdit");
    // Tab moves on to the next widget instead of putting a tab character into the command, which
    // keeps the page usable from the keyboard.
    m_HostCommandTextEdit->setTabChangesFocus(true);
    // Pasted or dropped formatting is reduced to plain text, as the content is a command. The
    // setting covers user input and doesn't stop code from inserting rich text.
    m_HostCommandTextEdit->setAcceptRichText(false);
    gridLayout2->addWidget(m_HostCommandTextEdit, 2, 1, 1, 1);
    // A label placed directly beside a tall text edit would be centred on its height. The nested
    // column with a stretch below the label keeps it level with the first line.
    m_HostCommandLayout = layout<QVBoxLayout>("m_HostCommandLayout");
    m_HostCommandLabel = make<QLabel>(m_HostGroupbox, "m_HostCommandLabel");
    m_HostCommandLayout->addWidget(m_HostCommandLabel);
    m_HostCommandLayout->addItem(vStretch());
    gridLayout2->addLayout(m_HostCommandLayout, 2, 0, 1, 1);
    // Has no height of its own, yet it occupies row 1 and thereby separates the name row from the
    // command row. Row numbers below it count on that row being there.
    gridLayout2->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 1, 1,
                         1, 1);
    m_HostPageLayout->addWidget(m_HostGroupbox);
}

// Builds the terminal page: one group for the protocol choice, one for the emulation options, and
// a stretch below. The protocol buttons exclude one another as siblings in their group box.
void Ui_ShortcutWizard::setupTerminalPage()
{
    m_TerminalPage = make<QWidget>(nullptr, "m_TerminalPage");
    verticalLayout_2 = layoutOn<QVBoxLayout>(m_TerminalPage, "verticalLayout_2");
    m_TerminalProtocolGroupBox = flatGroup(m_TerminalPage, "m_TerminalProtocolGroupBox");
    vboxLayout1 = layoutOn<QVBoxLayout>(m_TerminalProtocolGroupBox, "vboxLayout1");
    m_TELNETRadioButton = make<QRadioButton>(m_TerminalProtocolGroupBox, "m_TELNETRadioButton");
    vboxLayout1->addWidget(m_TELNETRadioButton);
    m_SSHRadioButton = make<QRadioButton>(m_TerminalProtocolGroupBox, "m_SSHRadioButton");
    vboxLayout1->addWidget(m_SSHRadioButton);
    m_SSH2RadioButton = make<QRadioButton>(m_TerminalProtocolGroupBox, "m_SSH2RadioButton");
    vboxLayout1->addWidget(m_SSH2RadioButton);
    verticalLayout_2->addWidget(m_TerminalProtocolGroupBox);

    m_TerminalOptionsGroupBox = flatGroup(m_TerminalPage, "m_TerminalOptionsGroupBox");
    m_TerminalOptionsLayout =
        layoutOn<QGridLayout>(m_TerminalOptionsGroupBox, "m_TerminalOptionsLayout");
    QWidget *box = m_TerminalOptionsGroupBox;
    m_EmulationTypeLabel = make<QLabel>(box, "m_EmulationTypeLabel");
    m_TerminalOptionsLayout->addWidget(m_EmulationTypeLabel, 0, 0, 1, 1);
    m_EmulationTypeComboBox = make<QComboBox>(box, "m_EmulationTypeComboBox");
    m_TerminalOptionsLayout->addWidget(m_EmulationTypeComboBox, 0, 1, 1, 1);
    // Takes the spare width in column 2, so the combo box and the port field stay near their
    // labels instead of widening with the dialog.
    m_TerminalOptionsLayout->addItem(hStretch(), 0, 2, 1, 1);
    // The check box stands where other rows have a label: it names the field beside it and
    // switches it at the same time, hence the colon in its text.
    m_TerminalPortCheckBox = make<QCheckBox>(box, "m_TerminalPortCheckBox");
    m_TerminalOptionsLayout->addWidget(m_TerminalPortCheckBox, 1, 0, 1, 1);
    m_TerminalPortLineEdit = make<QLineEdit>(box, "m_TerminalPortLineEdit");
    m_TerminalOptionsLayout->addWidget(m_TerminalPortLineEdit, 1, 1, 1, 1);
    // A fixed 12 pixel gap in row 2 sets the label-and-field rows apart from the plain check boxes
    // in rows 3 to 5.
    m_TerminalOptionsLayout->addItem(vGap(12), 2, 0, 1, 1);
    m_TerminalBackspaceCheckBox = make<QCheckBox>(box, "m_TerminalBackspaceCheckBox");
    m_TerminalOptionsLayout->addWidget(m_TerminalBackspaceCheckBox, 3, 0, 1, 2);
    m_TerminalShowCheckBox = make<QCheckBox>(box, "m_TerminalShowCheckBox");
    m_TerminalOptionsLayout->addWidget(m_TerminalShowCheckBox, 4, 0, 1, 2);
    // Occupies column 0 alone, unlike the two check boxes above it, which span both columns. The
    // width of its text therefore counts towards the label column.
    m_HostCommandShellCheckBox = make<QCheckBox>(box, "m_HostCommandShellCheckBox");
    m_TerminalOptionsLayout->addWidget(m_HostCommandShellCheckBox, 5, 0, 1, 1);
    verticalLayout_2->addWidget(m_TerminalOptionsGroupBox);
    verticalLayout_2->addItem(vStretch());
}

// Builds the port forwarding page: the mode buttons on top and, beneath them, a stack with the
// details of a mode. The two are not linked in this method; it just fixes the order in which the
// detail pages are numbered.
void Ui_ShortcutWizard::setupForwardingPage()
{
    m_ForwardingPage = make<QWidget>(nullptr, "m_ForwardingPage");
    m_ForwardingPageLayout = layoutOn<QVBoxLayout>(m_ForwardingPage, "m_ForwardingPageLayout");
    m_ForwardingPageLayout->setSpacing(24);
    m_ForwardingGroupBox = flatGroup(m_ForwardingPage, "m_ForwardingGroupBox");
    verticalLayout = layoutOn<QVBoxLayout>(m_ForwardingGroupBox, "verticalLayout");
    QWidget *box = m_ForwardingGroupBox;
    m_ForwardingDisabledRadioButton = make<QRadioButton>(box, "m_ForwardingDisabledRadioButton");
    m_ForwardingAutoRadioButton = make<QRadioButton>(box, "m_ForwardingAutoRadioButton");
    m_ForwardingPortRadioButton = make<QRadioButton>(box, "m_ForwardingPortRadioButton");
    m_ForwardingCommandRadioButton = make<QRadioButton>(box, "m_ForwardingCommandRadioButton");
    m_ForwardingURLRadioButton = make<QRadioButton>(box, "m_ForwardingURLRadioButton");
    // The list gives the order on screen. "Disabled" comes first and has no detail page, so the
    // positions are off by one: "Fixed port" is third here, at position 2, while its page is
    // number 1 in the stack. The entries of such a braced list must have the same pointer type, or
    // the loop doesn't compile.
    for (QWidget *button :
         {m_ForwardingDisabledRadioButton, m_ForwardingAutoRadioButton, m_ForwardingPortRadioButton,
          m_ForwardingCommandRadioButton, m_ForwardingURLRadioButton})
        verticalLayout->addWidget(button);
    m_ForwardingPageLayout->addWidget(m_ForwardingGroupBox);

    m_ForwardingDetailsGroupBox = make<QGroupBox>(m_ForwardingPage, "m_ForwardingDetailsGroupBox");
    // Fixed height keeps the details box at its size hint and leaves spare space to the stretch at
    // the bottom. A stack's hint covers its largest page, so the box doesn't jump when another
    // mode is selected.
    setPolicy(m_ForwardingDetailsGroupBox, QSizePolicy::Preferred, QSizePolicy::Fixed);
    hboxLayout = layoutOn<QHBoxLayout>(m_ForwardingDetailsGroupBox, "hboxLayout");
    m_ForwardingStackedWidget =
        make<QStackedWidget>(m_ForwardingDetailsGroupBox, "m_ForwardingStackedWidget");

    // First detail page, number 0. The pages follow as automatic 0, fixed port 1, command 2 and
    // URL 3, in the order of the addWidget() calls; setupUi() selects by these numbers.
    m_ForwardingAutoPage = make<QWidget>(nullptr, "m_ForwardingAutoPage");
    gridLayout_6 = layoutOn<QGridLayout>(m_ForwardingAutoPage, "gridLayout_6");
    m_ForwardingAutoFromLabel = make<QLabel>(m_ForwardingAutoPage, "m_ForwardingAutoFromLabel");
    gridLayout_6->addWidget(m_ForwardingAutoFromLabel, 0, 0, 1, 1);
    m_ForwardingAutoMinSpinBox = make<QSpinBox>(m_ForwardingAutoPage, "m_ForwardingAutoMinSpinBox");
    // The range must be set before the value, since a spin box clamps to its current range. With
    // Qt's default of 0 to 99, setValue(65535) on the upper box would end as 99, and the later
    // setRange() would turn that into 1025. Both ends are kept above 1024, which excludes the
    // privileged ports.
    m_ForwardingAutoMinSpinBox->setRange(1025, 65535);
    m_ForwardingAutoMinSpinBox->setValue(1025);
    gridLayout_6->addWidget(m_ForwardingAutoMinSpinBox, 0, 1, 1, 1);
    m_ForwardingAutoToLabel = make<QLabel>(m_ForwardingAutoPage, "m_ForwardingAutoToLabel");
    gridLayout_6->addWidget(m_ForwardingAutoToLabel, 0, 2, 1, 1);
    m_ForwardingAutoMaxSpinBox = make<QSpinBox>(m_ForwardingAutoPage, "m_ForwardingAutoMaxSpinBox");
    m_ForwardingAutoMaxSpinBox->setRange(1025, 65535);
    m_ForwardingAutoMaxSpinBox->setValue(65535);
    gridLayout_6->addWidget(m_ForwardingAutoMaxSpinBox, 0, 3, 1, 1);
    // The stretches in column 4 and row 1 hold the single row of fields in the top left corner of
    // the page.
    gridLayout_6->addItem(hStretch(), 0, 4, 1, 1);
    gridLayout_6->addItem(vStretch(), 1, 0, 1, 1);
    m_ForwardingStackedWidget->addWidget(m_ForwardingAutoPage);

    m_ForwardingPortPage = make<QWidget>(nullptr, "m_ForwardingPortPage");
    gridLayout3 = layoutOn<QGridLayout>(m_ForwardingPortPage, "gridLayout3");
    gridLayout3->addItem(vStretch(), 1, 0, 1, 1);
    m_ForwardingPortLineEdit = make<QLineEdit>(m_ForwardingPortPage, "m_ForwardingPortLineEdit");
    setPolicy(m_ForwardingPortLineEdit, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Counts characters, not digits, and longer text is cut off. The highest port number, 65535,
    // takes five.
    m_ForwardingPortLineEdit->setMaxLength(6);
    gridLayout3->addWidget(m_ForwardingPortLineEdit, 0, 1, 1, 1);
    m_ForwardingPortLabel = make<QLabel>(m_ForwardingPortPage, "m_ForwardingPortLabel");
    gridLayout3->addWidget(m_ForwardingPortLabel, 0, 0, 1, 1);
    gridLayout3->addItem(hStretch(), 0, 2, 1, 1);
    m_ForwardingStackedWidget->addWidget(m_ForwardingPortPage);

    m_ForwardingCommandPage = make<QWidget>(nullptr, "m_ForwardingCommandPage");
    gridLayout4 = layoutOn<QGridLayout>(m_ForwardingCommandPage, "gridLayout4");
    m_ForwardingCommandLabel = make<QLabel>(m_ForwardingCommandPage, "m_ForwardingCommandLabel");
    gridLayout4->addWidget(m_ForwardingCommandLabel, 0, 0, 1, 1);
    m_ForwardingCommandLineEdit =
        make<QLineEdit>(m_ForwardingCommandPage, "m_ForwardingCommandLineEdit");
    gridLayout4->addWidget(m_ForwardingCommandLineEdit, 0, 1, 1, 1);
    gridLayout4->addItem(vStretch(), 1, 0, 1, 1);
    m_ForwardingStackedWidget->addWidget(m_ForwardingCommandPage);

    m_ForwardingURLPage = make<QWidget>(nullptr, "m_ForwardingURLPage");
    gridLayout5 = layoutOn<QGridLayout>(m_ForwardingURLPage, "gridLayout5");
    m_ForwardingURLLabel = make<QLabel>(m_ForwardingURLPage, "m_ForwardingURLLabel");
    gridLayout5->addWidget(m_ForwardingURLLabel, 0, 0, 1, 1);
    m_ForwardingURLLineEdit = make<QLineEdit>(m_ForwardingURLPage, "m_ForwardingURLLineEdit");
    gridLayout5->addWidget(m_ForwardingURLLineEdit, 0, 1, 1, 1);
    m_ForwardingURLCheckBox = make<QCheckBox>(m_ForwardingURLPage, "m_ForwardingURLCheckBox");
    // Lets the check box take the full width of the column, in line with the URL field above it.
    setPolicy(m_ForwardingURLCheckBox, QSizePolicy::Expanding, QSizePolicy::Fixed);
    gridLayout5->addWidget(m_ForwardingURLCheckBox, 1, 1, 1, 1);
    m_ForwardingStackedWidget->addWidget(m_ForwardingURLPage);

    // The stack is put in the layout after its pages have been added, and the group box after
    // that. The stretch that follows keeps both groups at the top.
    hboxLayout->addWidget(m_ForwardingStackedWidget);
    m_ForwardingPageLayout->addWidget(m_ForwardingDetailsGroupBox);
    m_ForwardingPageLayout->addItem(vStretch());
}

// Builds the authentication page in three blocks: the custom login form file, the choice of
// method, and a stack with the fields of a method. openIcon serves the choosers for the form file
// and for the key file.
void Ui_ShortcutWizard::setupAuthenticationPage(const QIcon &openIcon)
{
    m_AuthenticationPage = make<QWidget>(nullptr, "m_AuthenticationPage");
    m_AuthenticationLayout = layoutOn<QVBoxLayout>(m_AuthenticationPage, "m_AuthenticationLayout");

    m_CustomAuthenticationFormGroupBox =
        flatGroup(m_AuthenticationPage, "m_CustomAuthenticationFormGroupBox");
    m_LoginLayout = layoutOn<QGridLayout>(m_CustomAuthenticationFormGroupBox, "m_LoginLayout");
    QWidget *login = m_CustomAuthenticationFormGroupBox;
    m_CustomLoginLabel = make<QLabel>(login, "m_CustomLoginLabel");
    m_LoginLayout->addWidget(m_CustomLoginLabel, 0, 0, 1, 1);
    m_CustomLoginLineEdit = make<QLineEdit>(login, "m_CustomLoginLineEdit");
    m_LoginLayout->addWidget(m_CustomLoginLineEdit, 0, 1, 1, 1);
    m_CustomLoginPushButton = iconButton(login, "m_CustomLoginPushButton", openIcon);
    m_LoginLayout->addWidget(m_CustomLoginPushButton, 0, 2, 1, 1);
    m_LoginAlwaysOnTopCheckBox = make<QCheckBox>(login, "m_LoginAlwaysOnTopCheckBox");
    m_LoginLayout->addWidget(m_LoginAlwaysOnTopCheckBox, 1, 1, 1, 1);
    m_AuthenticationLayout->addWidget(m_CustomAuthenticationFormGroupBox);

    m_AuthenticationGroupBox = flatGroup(m_AuthenticationPage, "m_AuthenticationGroupBox");
    m_AuthenticationGroupBoxLayout =
        layoutOn<QVBoxLayout>(m_AuthenticationGroupBox, "m_AuthenticationGroupBoxLayout");
    // On screen Standard comes before Kerberos, while in the stack below the Kerberos page is
    // number 0 and the standard page number 1. Code that switches the stack must therefore map the
    // button to its page and can't reuse its position.
    m_AuthenticationStandardRadioButton =
        make<QRadioButton>(m_AuthenticationGroupBox, "m_AuthenticationStandardRadioButton");
    m_AuthenticationGroupBoxLayout->addWidget(m_AuthenticationStandardRadioButton);
    m_AuthenticationKerberosRadioButton =
        make<QRadioButton>(m_AuthenticationGroupBox, "m_AuthenticationKerberosRadioButton");
    m_AuthenticationGroupBoxLayout->addWidget(m_AuthenticationKerberosRadioButton);
    m_AuthenticationLayout->addWidget(m_AuthenticationGroupBox);

    m_AuthenticationDetailsGroupBox =
        make<QGroupBox>(m_AuthenticationPage, "m_AuthenticationDetailsGroupBox");
    // This details box keeps the default size policy, and the page has no closing stretch, so
    // unlike the forwarding details it may grow with the dialog.
    hboxLayout1 = layoutOn<QHBoxLayout>(m_AuthenticationDetailsGroupBox, "hboxLayout1");
    m_AuthenticationStackedWidget =
        make<QStackedWidget>(m_AuthenticationDetailsGroupBox, "m_AuthenticationStackedWidget");

    // Page 0 of the stack: the realm and the ticket forwarding option. The stretch in row 2 keeps
    // them at the top when the page is taller than its fields.
    m_AuthenticationKerberosPage = make<QWidget>(nullptr, "m_AuthenticationKerberosPage");
    m_AuthenticationKerberosPageLayout =
        layoutOn<QGridLayout>(m_AuthenticationKerberosPage, "m_AuthenticationKerberosPageLayout");
    m_KerberosLabel = make<QLabel>(m_AuthenticationKerberosPage, "m_KerberosLabel");
    m_AuthenticationKerberosPageLayout->addWidget(m_KerberosLabel, 0, 0, 1, 1);
    m_KerberosLineEdit = make<QLineEdit>(m_AuthenticationKerberosPage, "m_KerberosLineEdit");
    m_AuthenticationKerberosPageLayout->addWidget(m_KerberosLineEdit, 0, 1, 1, 1);
    m_KerberosCheckBox = make<QCheckBox>(m_AuthenticationKerberosPage, "m_KerberosCheckBox");
    m_AuthenticationKerberosPageLayout->addWidget(m_KerberosCheckBox, 1, 1, 1, 1);
    m_AuthenticationKerberosPageLayout->addItem(vStretch(), 2, 1, 1, 1);
    m_AuthenticationStackedWidget->addWidget(m_AuthenticationKerberosPage);

    m_AuthenticationStandardPage = make<QWidget>(nullptr, "m_AuthenticationStandardPage");
    m_AuthenticationStandardPageLayout =
        layoutOn<QGridLayout>(m_AuthenticationStandardPage, "m_AuthenticationStandardPageLayout");
    // The cells are given by number, so the order of these lines doesn't affect where a widget
    // appears. It does affect the keyboard: without a setTabOrder() call, Tab follows the order in
    // which widgets are made, and here the key file button is made first.
    QWidget *standard = m_AuthenticationStandardPage;
    m_KeyFilePushButton = iconButton(standard, "m_KeyFilePushButton", openIcon);
    m_AuthenticationStandardPageLayout->addWidget(m_KeyFilePushButton, 3, 4, 1, 1);
    m_StandardUserLineEdit = make<QLineEdit>(standard, "m_StandardUserLineEdit");
    // Spans columns 1 to 4. In row 3 the same width is shared by the key file field, columns 1 to
    // 3, and its button in column 4, so the right edges line up.
    m_AuthenticationStandardPageLayout->addWidget(m_StandardUserLineEdit, 0, 1, 1, 4);
    m_PasswordRequiredCheckBox = make<QCheckBox>(standard, "m_PasswordRequiredCheckBox");
    m_AuthenticationStandardPageLayout->addWidget(m_PasswordRequiredCheckBox, 1, 1, 1, 2);
    m_KeyFileLineEdit = make<QLineEdit>(standard, "m_KeyFileLineEdit");
    m_AuthenticationStandardPageLayout->addWidget(m_KeyFileLineEdit, 3, 1, 1, 3);
    m_KeyFileLabel = make<QLabel>(standard, "m_KeyFileLabel");
    m_AuthenticationStandardPageLayout->addWidget(m_KeyFileLabel, 3, 0, 1, 1);
    m_UserLabel = make<QLabel>(standard, "m_UserLabel");
    m_AuthenticationStandardPageLayout->addWidget(m_UserLabel, 0, 0, 1, 1);
    // Row 5 takes the spare height. Rows 2 and 4 hold nothing and take up no space, which leaves
    // numbers free for fields between the present ones.
    m_AuthenticationStandardPageLayout->addItem(vStretch(), 5, 1, 1, 1);
    m_AuthenticationStackedWidget->addWidget(m_AuthenticationStandardPage);

    hboxLayout1->addWidget(m_AuthenticationStackedWidget);
    m_AuthenticationLayout->addWidget(m_AuthenticationDetailsGroupBox);
}

// Builds the page for the list of terminal strings: the table with its list buttons on top, and
// below it an editor whose two stacks switch by page. The method fixes just the page numbers;
// which page belongs to the selected row is for the wizard to decide. deleteIcon is the same
// picture as on the Cancel button.
void Ui_ShortcutWizard::setupTerminalStringsPage(const QIcon &newIcon, const QIcon &deleteIcon,
                                                 const QIcon &upIcon, const QIcon &downIcon)
{
    m_TerminalStringsPage = make<QWidget>(nullptr, "m_TerminalStringsPage");
    m_TerminalStringsPageLayout =
        layoutOn<QHBoxLayout>(m_TerminalStringsPage, "m_TerminalStringsPageLayout");
    m_TerminalStringsPageLayout->setSpacing(24);
    m_TerminalStringsGroupBox = flatGroup(m_TerminalStringsPage, "m_TerminalStringsGroupBox");
    m_TerminalEncodingLayout =
        layoutOn<QGridLayout>(m_TerminalStringsGroupBox, "m_TerminalEncodingLayout");
    QWidget *group = m_TerminalStringsGroupBox;

    // The table and its button column share one row that spans the outer grid. Both nested layouts
    // here start without an owner: the button column goes into the row, and the row into
    // m_TerminalEncodingLayout, which is installed on the group box.
    horizontalLayout_2 = layout<QHBoxLayout>("horizontalLayout_2");
    m_TerminalStringsTableView = make<QTableView>(group, "m_TerminalStringsTableView");
    // Editing starts with a double click, a click on an item already selected, or the platform's
    // edit key. Plain typing doesn't start it, so a stray key press leaves a cell unchanged.
    m_TerminalStringsTableView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                                QAbstractItemView::SelectedClicked |
                                                QAbstractItemView::EditKeyPressed);
    m_TerminalStringsTableView->setAlternatingRowColors(true);
    // A click selects a whole row, which suits the buttons beside the table: delete, up and down
    // act on a terminal string, not on a cell. No model is set here, so the table is empty until
    // one is.
    m_TerminalStringsTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    horizontalLayout_2->addWidget(m_TerminalStringsTableView);
    m_TerminalStringsLayout = layout<QVBoxLayout>("m_TerminalStringsLayout");
    m_TerminalStringsNewPushButton = iconButton(group, "m_TerminalStringsNewPushButton", newIcon);
    m_TerminalStringsLayout->addWidget(m_TerminalStringsNewPushButton);
    m_TerminalStringsDeletePushButton =
        iconButton(group, "m_TerminalStringsDeletePushButton", deleteIcon);
    m_TerminalStringsLayout->addWidget(m_TerminalStringsDeletePushButton);
    // Two stretches divide the column: New and Delete are at the top, Up and Down about the
    // middle, and the second stretch follows them.
    m_TerminalStringsLayout->addItem(vStretch());
    m_TerminalStringsUpPushButton = iconButton(group, "m_TerminalStringsUpPushButton", upIcon);
    m_TerminalStringsLayout->addWidget(m_TerminalStringsUpPushButton);
    m_TerminalStringsDownPushButton =
        iconButton(group, "m_TerminalStringsDownPushButton", downIcon);
    m_TerminalStringsLayout->addWidget(m_TerminalStringsDownPushButton);
    m_TerminalStringsLayout->addItem(vStretch());
    horizontalLayout_2->addLayout(m_TerminalStringsLayout);
    m_TerminalEncodingLayout->addLayout(horizontalLayout_2, 0, 0, 1, 2);

    // The editor box is stacked from three rows of its grid: the check box stack in row 0, a
    // spacer without height in row 1 and the field stack in row 3. The widgets are added in
    // another order, but the row numbers decide.
    m_TerminalStringsPageGroupBox = make<QGroupBox>(group, "m_TerminalStringsPageGroupBox");
    m_TerminalStringsPageGroupBoxLayout =
        layoutOn<QGridLayout>(m_TerminalStringsPageGroupBox, "m_TerminalStringsPageGroupBoxLayout");
    QWidget *editor = m_TerminalStringsPageGroupBox;
    m_TerminalStringsPageGroupBoxLayout->addItem(
        new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0, 1, 1);

    // Field stack of the editor. Its pages are dialog 0, command 1, string to send 2 and empty 3.
    // With a fixed height taken from the largest page, the table above keeps its size when the
    // selection moves between kinds of strings.
    m_TerminalStringsStackedWidget = make<QStackedWidget>(editor, "m_TerminalStringsStackedWidget");
    setPolicy(m_TerminalStringsStackedWidget, QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_TerminalStringsDialogPage = make<QWidget>(nullptr, "m_TerminalStringsDialogPage");
    m_TerminalStringsDialogPage_Layout =
        layoutOn<QGridLayout>(m_TerminalStringsDialogPage, "m_TerminalStringsDialogPage_Layout");
    QWidget *dialogPage = m_TerminalStringsDialogPage;
    QGridLayout *dialogGrid = m_TerminalStringsDialogPage_Layout;
    m_TerminalStringsTitleLabel = make<QLabel>(dialogPage, "m_TerminalStringsTitleLabel");
    dialogGrid->addWidget(m_TerminalStringsTitleLabel, 0, 0, 1, 1);
    m_TerminalStringsTitleLineEdit = make<QLineEdit>(dialogPage, "m_TerminalStringsTitleLineEdit");
    dialogGrid->addWidget(m_TerminalStringsTitleLineEdit, 0, 1, 1, 2);
    m_TerminalStringsMessageLabel = make<QLabel>(dialogPage, "m_TerminalStringsMessageLabel");
    dialogGrid->addWidget(m_TerminalStringsMessageLabel, 1, 0, 1, 1);
    m_TerminalStringsStaticMessageComboBox =
        make<QComboBox>(dialogPage, "m_TerminalStringsStaticMessageComboBox");
    // Two blank entries reserve positions 0 and 1, because retranslateUi() sets their texts by
    // index and setItemText() ignores an index that doesn't exist. Position 0, "static",
    // corresponds to the line edit page of the stack beside it, and position 1, "remaining lines",
    // to the spin box page, so keep both orders in step.
    m_TerminalStringsStaticMessageComboBox->addItem(QString());
    m_TerminalStringsStaticMessageComboBox->addItem(QString());
    dialogGrid->addWidget(m_TerminalStringsStaticMessageComboBox, 1, 1, 1, 1);
    m_TerminalStringsMessageStackedWidget =
        make<QStackedWidget>(dialogPage, "m_TerminalStringsMessageStackedWidget");
    m_TerminalStringsStaticMessagePage =
        make<QWidget>(nullptr, "m_TerminalStringsStaticMessagePage");
    horizontalLayout =
        layoutOn<QHBoxLayout>(m_TerminalStringsStaticMessagePage, "horizontalLayout");
    // Without margins the line edit lines up with the combo box in the same row; a page's default
    // margins would indent it. The second page does the same.
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_TerminalStringsMessageLineEdit =
        make<QLineEdit>(m_TerminalStringsStaticMessagePage, "m_TerminalStringsMessageLineEdit");
    horizontalLayout->addWidget(m_TerminalStringsMessageLineEdit);
    m_TerminalStringsMessageStackedWidget->addWidget(m_TerminalStringsStaticMessagePage);
    m_TerminalStringsMessagePage = make<QWidget>(nullptr, "m_TerminalStringsMessagePage");
    horizontalLayout_3 = layoutOn<QHBoxLayout>(m_TerminalStringsMessagePage, "horizontalLayout_3");
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    m_TerminalStringsMessageSpinBox =
        make<QSpinBox>(m_TerminalStringsMessagePage, "m_TerminalStringsMessageSpinBox");
    // Zero lines make no sense as a message, so the lowest value is 1, which also lifts the
    // initial 0 to 1. The upper limit stays at Qt's default of 99.
    m_TerminalStringsMessageSpinBox->setMinimum(1);
    horizontalLayout_3->addWidget(m_TerminalStringsMessageSpinBox);
    m_TerminalStringsMessageLinesLabel =
        make<QLabel>(m_TerminalStringsMessagePage, "m_TerminalStringsMessageLinesLabel");
    horizontalLayout_3->addWidget(m_TerminalStringsMessageLinesLabel);
    m_TerminalStringsMessageStackedWidget->addWidget(m_TerminalStringsMessagePage);
    // The stack shares row 1 with the combo box, one column each. The title and default value
    // fields span both columns to match their combined width.
    dialogGrid->addWidget(m_TerminalStringsMessageStackedWidget, 1, 2, 1, 1);
    m_TerminalStringsDefaultValueLabel =
        make<QLabel>(dialogPage, "m_TerminalStringsDefaultValueLabel");
    dialogGrid->addWidget(m_TerminalStringsDefaultValueLabel, 2, 0, 1, 1);
    m_TerminalStringsDefaultValueLineEdit =
        make<QLineEdit>(dialogPage, "m_TerminalStringsDefaultValueLineEdit");
    dialogGrid->addWidget(m_TerminalStringsDefaultValueLineEdit, 2, 1, 1, 2);
    dialogGrid->addItem(vStretch(), 3, 1, 1, 1);
    m_TerminalStringsStackedWidget->addWidget(m_TerminalStringsDialogPage);

    // Page 1 of the field stack. By row: the command, then the timeout with its check box as
    // label, then the option to send the result. The widgets are made in a different order, which
    // sets the default tab sequence.
    m_TerminalStringsCommandPage = make<QWidget>(nullptr, "m_TerminalStringsCommandPage");
    gridLayout6 = layoutOn<QGridLayout>(m_TerminalStringsCommandPage, "gridLayout6");
    QWidget *commandPage = m_TerminalStringsCommandPage;
    m_TerminalStringsSendResultCheckBox =
        make<QCheckBox>(commandPage, "m_TerminalStringsSendResultCheckBox");
    gridLayout6->addWidget(m_TerminalStringsSendResultCheckBox, 2, 1, 1, 3);
    m_TerminalStringsCommandLineEdit =
        make<QLineEdit>(commandPage, "m_TerminalStringsCommandLineEdit");
    gridLayout6->addWidget(m_TerminalStringsCommandLineEdit, 0, 1, 1, 3);
    // Column 3 takes the spare width in the timeout row, so the spin box stays small while the
    // command field above spans columns 1 to 3.
    gridLayout6->addItem(hStretch(), 1, 3, 1, 1);
    m_TerminalStringsTimeoutSpinBox =
        make<QSpinBox>(commandPage, "m_TerminalStringsTimeoutSpinBox");
    gridLayout6->addWidget(m_TerminalStringsTimeoutSpinBox, 1, 2, 1, 1);
    m_TerminalStringsTimeoutCheckBox =
        make<QCheckBox>(commandPage, "m_TerminalStringsTimeoutCheckBox");
    // Maximum forbids the check box to grow past its text, which keeps the spin box right next to
    // it.
    setPolicy(m_TerminalStringsTimeoutCheckBox, QSizePolicy::Maximum, QSizePolicy::Fixed);
    gridLayout6->addWidget(m_TerminalStringsTimeoutCheckBox, 1, 1, 1, 1);
    m_TerminalStringsCommandLabel = make<QLabel>(commandPage, "m_TerminalStringsCommandLabel");
    gridLayout6->addWidget(m_TerminalStringsCommandLabel, 0, 0, 1, 1);
    gridLayout6->addItem(vStretch(), 3, 1, 1, 1);
    m_TerminalStringsStackedWidget->addWidget(m_TerminalStringsCommandPage);

    m_TerminalStringsStringToSendPage = make<QWidget>(nullptr, "m_TerminalStringsStringToSendPage");
    gridLayout7 = layoutOn<QGridLayout>(m_TerminalStringsStringToSendPage, "gridLayout7");
    m_TerminalStringsStringToSendLineEdit =
        make<QLineEdit>(m_TerminalStringsStringToSendPage, "m_TerminalStringsStringToSendLineEdit");
    gridLayout7->addWidget(m_TerminalStringsStringToSendLineEdit, 0, 1, 1, 1);
    m_TerminalStringsStringToSendLabel =
        make<QLabel>(m_TerminalStringsStringToSendPage, "m_TerminalStringsStringToSendLabel");
    gridLayout7->addWidget(m_TerminalStringsStringToSendLabel, 0, 0, 1, 1);
    gridLayout7->addItem(vStretch(), 1, 1, 1, 1);
    m_TerminalStringsStackedWidget->addWidget(m_TerminalStringsStringToSendPage);

    // Page 3 has no content and lets the editor show no fields at all. Since the stack keeps its
    // height, the area goes blank instead of collapsing.
    m_TerminalStringsEmptyPage = make<QWidget>(nullptr, "m_TerminalStringsEmptyPage");
    m_TerminalStringsStackedWidget->addWidget(m_TerminalStringsEmptyPage);
    m_TerminalStringsPageGroupBoxLayout->addWidget(m_TerminalStringsStackedWidget, 3, 0, 1, 1);

    // Separate from the field stack, so that the options can be switched independently of the
    // fields. Page 0 offers once, ignore and clear password; page 1 offers restart and clear
    // password.
    m_TerminalStringsCheckboxStackedWidget =
        make<QStackedWidget>(editor, "m_TerminalStringsCheckboxStackedWidget");
    setPolicy(m_TerminalStringsCheckboxStackedWidget, QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_TerminalStringsOncePage = make<QWidget>(nullptr, "m_TerminalStringsOncePage");
    horizontalLayout_5 = layoutOn<QHBoxLayout>(m_TerminalStringsOncePage, "horizontalLayout_5");
    m_TerminalStringsOnceCheckBox =
        make<QCheckBox>(m_TerminalStringsOncePage, "m_TerminalStringsOnceCheckBox");
    horizontalLayout_5->addWidget(m_TerminalStringsOnceCheckBox);
    m_TerminalStringsIgnoreCheckBox =
        make<QCheckBox>(m_TerminalStringsOncePage, "m_TerminalStringsIgnoreCheckBox");
    horizontalLayout_5->addWidget(m_TerminalStringsIgnoreCheckBox);
    // The clear password option exists twice because a widget can sit on just one page. This one,
    // with the suffix _2, is on page 0 and its namesake without suffix on page 1. Code that loads
    // or stores the option must use the one on the page in question, and each has a slot name of
    // its own.
    m_TerminalStringsClearPasswordCheckBox_2 =
        make<QCheckBox>(m_TerminalStringsOncePage, "m_TerminalStringsClearPasswordCheckBox_2");
    horizontalLayout_5->addWidget(m_TerminalStringsClearPasswordCheckBox_2);
    horizontalLayout_5->addItem(hStretch());
    m_TerminalStringsCheckboxStackedWidget->addWidget(m_TerminalStringsOncePage);
    m_TerminalStringsEndTerminalPage = make<QWidget>(nullptr, "m_TerminalStringsEndTerminalPage");
    m_TerminalStringsEndTerminalPageLayout = layoutOn<QHBoxLayout>(
        m_TerminalStringsEndTerminalPage, "m_TerminalStringsEndTerminalPageLayout");
    m_TerminalStringsRestartCheckBox =
        make<QCheckBox>(m_TerminalStringsEndTerminalPage, "m_TerminalStringsRestartCheckBox");
    m_TerminalStringsEndTerminalPageLayout->addWidget(m_TerminalStringsRestartCheckBox);
    m_TerminalStringsClearPasswordCheckBox =
        make<QCheckBox>(m_TerminalStringsEndTerminalPage, "m_TerminalStringsClearPasswordCheckBox");
    m_TerminalStringsEndTerminalPageLayout->addWidget(m_TerminalStringsClearPasswordCheckBox);
    m_TerminalStringsEndTerminalPageLayout->addItem(hStretch());
    m_TerminalStringsCheckboxStackedWidget->addWidget(m_TerminalStringsEndTerminalPage);
    m_TerminalStringsPageGroupBoxLayout->addWidget(m_TerminalStringsCheckboxStackedWidget, 0, 0, 1,
                                                   1);

    // Puts the editor beneath the table, in row 1 across both columns of the outer grid.
    m_TerminalEncodingLayout->addWidget(m_TerminalStringsPageGroupBox, 1, 0, 1, 2);
    m_TerminalStringsPageLayout->addWidget(m_TerminalStringsGroupBox);
}

// Builds the page for a web server connection: a single labelled URL field in a group box, with a
// stretch below it. The page becomes number 6 of the main stack.
void Ui_ShortcutWizard::setupHTTPPage()
{
    m_HTTPPage = make<QWidget>(nullptr, "m_HTTPPage");
    m_HTTPPageLayout = layoutOn<QVBoxLayout>(m_HTTPPage, "m_HTTPPageLayout");
    m_HTTPPageLayout->setSpacing(24);
    m_HTTPServerGroupBox = flatGroup(m_HTTPPage, "m_HTTPServerGroupBox");
    hboxLayout2 = layoutOn<QHBoxLayout>(m_HTTPServerGroupBox, "hboxLayout2");
    m_HTTPServerLabel = make<QLabel>(m_HTTPServerGroupBox, "m_HTTPServerLabel");
    hboxLayout2->addWidget(m_HTTPServerLabel);
    m_HTTPServerLineEdit = make<QLineEdit>(m_HTTPServerGroupBox, "m_HTTPServerLineEdit");
    hboxLayout2->addWidget(m_HTTPServerLineEdit);
    m_HTTPPageLayout->addWidget(m_HTTPServerGroupBox);
    m_HTTPPageLayout->addItem(vStretch());
}

// Builds the client certificate page, arranged like the forwarding page: mode buttons above, a
// stack of details below and no link between them here. The system certificate page contains a
// further stack, one page per search method.
void Ui_ShortcutWizard::setupClientCertificatePage(const QIcon &openIcon)
{
    m_ClientCertificatePage = make<QWidget>(nullptr, "m_ClientCertificatePage");
    m_ClientCertificatePageLayout =
        layoutOn<QVBoxLayout>(m_ClientCertificatePage, "m_ClientCertificatePageLayout");
    m_ClientCertificatePageLayout->setSpacing(24);
    m_ClientCertificateModeGroupBox =
        flatGroup(m_ClientCertificatePage, "m_ClientCertificateModeGroupBox");
    vboxLayout2 = layoutOn<QVBoxLayout>(m_ClientCertificateModeGroupBox, "vboxLayout2");
    QWidget *mode = m_ClientCertificateModeGroupBox;
    // "Disabled" has no detail page, so the mode buttons at positions 1 and 2 correspond to the
    // stack pages 0, certificate files, and 1, system certificates.
    m_ClientCertificateDisabledRadioButton =
        make<QRadioButton>(mode, "m_ClientCertificateDisabledRadioButton");
    vboxLayout2->addWidget(m_ClientCertificateDisabledRadioButton);
    m_ClientCertificateFileRadioButton =
        make<QRadioButton>(mode, "m_ClientCertificateFileRadioButton");
    vboxLayout2->addWidget(m_ClientCertificateFileRadioButton);
    m_ClientCertificateCryptoAPIRadioButton =
        make<QRadioButton>(mode, "m_ClientCertificateCryptoAPIRadioButton");
    vboxLayout2->addWidget(m_ClientCertificateCryptoAPIRadioButton);
    m_ClientCertificatePageLayout->addWidget(m_ClientCertificateModeGroupBox);

    m_ClientCertificateDetailsGroupBox =
        make<QGroupBox>(m_ClientCertificatePage, "m_ClientCertificateDetailsGroupBox");
    // Fixed height, as on the forwarding page: the stretch at the end of the page absorbs the
    // spare space and the details box keeps the height of its larger page.
    setPolicy(m_ClientCertificateDetailsGroupBox, QSizePolicy::Preferred, QSizePolicy::Fixed);
    hboxLayout3 = layoutOn<QHBoxLayout>(m_ClientCertificateDetailsGroupBox, "hboxLayout3");
    m_ClientCertificateStackedWidget = make<QStackedWidget>(m_ClientCertificateDetailsGroupBox,
                                                            "m_ClientCertificateStackedWidget");

    // Page 0: certificate in row 0 and key in row 1, each as label, path field and chooser button,
    // so the columns line up.
    m_CertificatePage = make<QWidget>(nullptr, "m_CertificatePage");
    m_CertificatePageLayout = layoutOn<QGridLayout>(m_CertificatePage, "m_CertificatePageLayout");
    m_CertificateFileLabel = make<QLabel>(m_CertificatePage, "m_CertificateFileLabel");
    m_CertificatePageLayout->addWidget(m_CertificateFileLabel, 0, 0, 1, 1);
    m_CertificateFileLineEdit = make<QLineEdit>(m_CertificatePage, "m_CertificateFileLineEdit");
    m_CertificatePageLayout->addWidget(m_CertificateFileLineEdit, 0, 1, 1, 1);
    m_CertificateFilePushButton =
        iconButton(m_CertificatePage, "m_CertificateFilePushButton", openIcon);
    m_CertificatePageLayout->addWidget(m_CertificateFilePushButton, 0, 2, 1, 1);
    m_CertificateKeyFileLabel = make<QLabel>(m_CertificatePage, "m_CertificateKeyFileLabel");
    m_CertificatePageLayout->addWidget(m_CertificateKeyFileLabel, 1, 0, 1, 1);
    m_CertificateKeyFileLineEdit =
        make<QLineEdit>(m_CertificatePage, "m_CertificateKeyFileLineEdit");
    m_CertificatePageLayout->addWidget(m_CertificateKeyFileLineEdit, 1, 1, 1, 1);
    m_CertificateKeyFilePushButton =
        iconButton(m_CertificatePage, "m_CertificateKeyFilePushButton", openIcon);
    m_CertificatePageLayout->addWidget(m_CertificateKeyFilePushButton, 1, 2, 1, 1);
    m_CertificatePageLayout->addItem(vStretch(), 2, 0, 1, 1);
    m_ClientCertificateStackedWidget->addWidget(m_CertificatePage);

    m_CryptoAPIPage = make<QWidget>(nullptr, "m_CryptoAPIPage");
    m_CryptoAPIPageLayout = layoutOn<QGridLayout>(m_CryptoAPIPage, "m_CryptoAPIPageLayout");
    m_CryptoAPISearchLabel = make<QLabel>(m_CryptoAPIPage, "m_CryptoAPISearchLabel");
    m_CryptoAPIPageLayout->addWidget(m_CryptoAPISearchLabel, 0, 0, 1, 1);
    // Gets no entries here. Whoever fills it should note that the stack beside it holds subject,
    // issuer and hash as pages 0, 1 and 2; the positions agree only if the entries are added in
    // that order.
    m_CryptoAPISearchComboBox = make<QComboBox>(m_CryptoAPIPage, "m_CryptoAPISearchComboBox");
    m_CryptoAPIPageLayout->addWidget(m_CryptoAPISearchComboBox, 0, 1, 1, 1);
    m_CryptoAPIStackedWidget = make<QStackedWidget>(m_CryptoAPIPage, "m_CryptoAPIStackedWidget");
    // Makes a page with a lone line edit and appends it to the search stack, so the order of the
    // three calls below sets the page numbers. The edit is handed back through the pointer, which
    // must be the address of a member, and the page is returned. The layout isn't kept in a member
    // and can be reached through the page or by its object name.
    const auto searchPage = [this](const char *pageName, const char *layoutName,
                                   const char *editName, QLineEdit **edit) {
        QWidget *page = make<QWidget>(nullptr, pageName);
        auto *pageLayout = layoutOn<QHBoxLayout>(page, layoutName);
        *edit = make<QLineEdit>(page, editName);
        pageLayout->addWidget(*edit);
        m_CryptoAPIStackedWidget->addWidget(page);
        return page;
    };
    m_SubjectPage =
        searchPage("m_SubjectPage", "hboxLayout4", "m_SubjectLineEdit", &m_SubjectLineEdit);
    m_IssuerPage = searchPage("m_IssuerPage", "hboxLayout5", "m_IssuerLineEdit", &m_IssuerLineEdit);
    m_HashPage = searchPage("m_HashPage", "hboxLayout6", "m_HashLineEdit", &m_HashLineEdit);
    m_CryptoAPIPageLayout->addWidget(m_CryptoAPIStackedWidget, 0, 2, 1, 1);
    m_CryptoAPIPageLayout->addItem(vStretch(), 1, 0, 1, 1);
    m_ClientCertificateStackedWidget->addWidget(m_CryptoAPIPage);

    hboxLayout3->addWidget(m_ClientCertificateStackedWidget);
    m_ClientCertificatePageLayout->addWidget(m_ClientCertificateDetailsGroupBox);
    m_ClientCertificatePageLayout->addItem(vStretch());
}

// Builds the page for running a local program: executable in row 0, working directory in row 1, a
// 6 pixel gap in row 2 and the parameters in row 3. The two paths have a chooser button in column
// 2.
void Ui_ShortcutWizard::setupLocalPage(const QIcon &openIcon)
{
    m_LocalPage = make<QWidget>(nullptr, "m_LocalPage");
    m_LocalPageLayout = layoutOn<QVBoxLayout>(m_LocalPage, "m_LocalPageLayout");
    m_LocalPageLayout->setSpacing(24);
    m_LocalPageGroupBox = flatGroup(m_LocalPage, "m_LocalPageGroupBox");
    gridLayout8 = layoutOn<QGridLayout>(m_LocalPageGroupBox, "gridLayout8");
    QWidget *box = m_LocalPageGroupBox;
    m_LocalExecutableLabel = make<QLabel>(box, "m_LocalExecutableLabel");
    gridLayout8->addWidget(m_LocalExecutableLabel, 0, 0, 1, 1);
    m_LocalWorkingDirectoryLabel = make<QLabel>(box, "m_LocalWorkingDirectoryLabel");
    gridLayout8->addWidget(m_LocalWorkingDirectoryLabel, 1, 0, 1, 1);
    m_LocalExecutableLineEdit = make<QLineEdit>(box, "m_LocalExecutableLineEdit");
    gridLayout8->addWidget(m_LocalExecutableLineEdit, 0, 1, 1, 1);
    m_LocalExecutablePushButton = iconButton(box, "m_LocalExecutablePushButton", openIcon);
    gridLayout8->addWidget(m_LocalExecutablePushButton, 0, 2, 1, 1);
    m_LocalWorkingDirectoryLineEdit = make<QLineEdit>(box, "m_LocalWorkingDirectoryLineEdit");
    gridLayout8->addWidget(m_LocalWorkingDirectoryLineEdit, 1, 1, 1, 1);
    m_LocalWorkingDirectoryPushButton =
        iconButton(box, "m_LocalWorkingDirectoryPushButton", openIcon);
    gridLayout8->addWidget(m_LocalWorkingDirectoryPushButton, 1, 2, 1, 1);
    m_LocalParametersLineEdit = make<QLineEdit>(box, "m_LocalParametersLineEdit");
    // Parameters have no chooser, so the field spans columns 1 and 2 and ends level with the
    // buttons above.
    gridLayout8->addWidget(m_LocalParametersLineEdit, 3, 1, 1, 2);
    m_LocalParametersLabel = make<QLabel>(box, "m_LocalParametersLabel");
    gridLayout8->addWidget(m_LocalParametersLabel, 3, 0, 1, 1);
    gridLayout8->addItem(vGap(6), 2, 1, 1, 1);
    m_LocalPageLayout->addWidget(m_LocalPageGroupBox);
    m_LocalPageLayout->addItem(vStretch());
}

// Sets the translated texts of widgets that exist already and creates none, so it can be repeated
// after a change of language. What the user has typed or selected is left alone: it writes labels,
// button texts, titles, tips and combo box captions, but not the content of an input field. The
// dialog argument is unused, and the members must have been set by setupUi().
void Ui_ShortcutWizard::retranslateUi(QDialog *)
{
    // Same order as stageTips, as one index serves both; the two arrays and the bound of the loop
    // must keep the same length.
    QPushButton *stages[] = {m_Stage1PushButton, m_Stage2PushButton, m_Stage3PushButton,
                             m_Stage4PushButton, m_Stage5PushButton, m_Stage6PushButton,
                             m_Stage7PushButton};
    // Holds the untranslated source texts. They are looked up in the loop on each call; storing
    // translated strings in a static array would freeze the language of the first call.
    static const char *const stageTips[] = {"Stage 1", "Stage 2", "Stage 3", "Stage 4",
                                            "Stage 5", "Stage 6", "Stage 7"};
    for (int i = 0; i < 7; ++i) {
        stages[i]->setStatusTip(tr(stageTips[i]));
        stages[i]->setAccessibleDescription(tr(stageTips[i]));
    }
    m_OptionalLabel->setText(tr("Optional:"));
    // The ampersand makes the next letter an Alt shortcut. Next uses X because N belongs to New on
    // the terminal strings page; together with that page's Delete, Up and Down the letters in use
    // are P, X, F, C, N, D, U and O. A letter used twice on visible buttons would be ambiguous.
    m_PreviousPushButton->setText(tr("&Previous"));
    describe(m_PreviousPushButton, "Previous", "Previous", "Show previous page");
    m_NextPushButton->setText(tr("Ne&xt"));
    describe(m_NextPushButton, "Next", "Next", "Show next page");
    m_FinishPushButton->setText(tr("&Finish"));
    describe(m_FinishPushButton, "Finish", "Finish", "Accept the changes and close the wizard");
    m_CancelPushButton->setText(tr("&Cancel"));
    describe(m_CancelPushButton, "Cancel", "Cancel", "Cancel shortcut creation");

    // Start page.
    describeGroup(m_IdentificationGroupBox, "Shortcut identification", "Shortcut Identification");
    m_ShortcutNameLabel->setText(tr("Name:"));
    // No status tip is given, so the long text serves as tool tip, status tip and accessible
    // description alike, while the short one is the accessible name that screen readers announce.
    // The input fields below mostly follow this form.
    describe(m_ShortcutNameLineEdit, "Specify the name of the shortcut. It must be unique",
             "Shortcut's name");
    m_IconLabel->setText(tr("Icon:"));
    // The null asks for the tool tip as status tip, and false leaves out the accessible
    // description; to reach the last argument the one before it has to be spelled out.
    describe(m_IconLineEdit, "Specify the icon to use for the application", "Application's icon",
             nullptr, false);
    // Chooser buttons show the icon alone, so these texts are what tells them apart. Tool tip and
    // name may be the same on several of them; the status tip says what is being chosen.
    describe(m_IconPushButton, "Choose...", "Choose", "Choose an icon to use");
    m_StoreInSettingsCheckBox->setText(tr("Store shortcut in settings"));
    describe(m_StoreInSettingsCheckBox,
             "The shortcut will be stored in settings instead of the config.xml file", "Store");
    m_SettingsWarning->setText(tr("Config file is read-only ! Shortcut must be in settings !"));
    describeGroup(m_ConnectionTypeGroupBox, "Connection type", "Connection type");
    m_DirectRadioButton->setText(
        tr("Direct, connection is established through terminal emulation"));
    // Adjacent literals are joined by the compiler, so the lookup key is the complete sentence
    // including the space at the end of the first piece. Translations are found by exact source
    // text: a change to a letter or a space here loses the entry until the translation files are
    // changed as well.
    describe(m_DirectRadioButton,
             "The shortcut will launch a terminal emulation software (TRLTTY) and connect to a "
             "remote host.",
             "Direct");
    m_HTTPRadioButton->setText(tr("HTTP,  through a web server"));
    describe(m_HTTPRadioButton, "The shortcut will open a connection to a remote web server",
             "HTTP");
    m_LocalRadioButton->setText(tr("Local execution "));
    describe(m_LocalRadioButton, "The shortcut will lauch a local process", "Local");
    describeGroup(m_ExperimentalGroupBox, "Experimental", "Experimental");

    // Host page.
    describeGroup(m_HostGroupbox, "Host information", "Host information");
    m_HostNameLabel->setText(tr("Name:"));
    describe(m_HostNameLineEdit, "Specify the name of the host to connect to. Can be an IP address",
             "Host name");
    describe(m_HostCommandTextEdit, "Specify the command to execute on the connected remote host",
             "Host command");
    m_HostCommandLabel->setText(tr("Command:"));

    // Terminal page.
    describeGroup(m_TerminalProtocolGroupBox, "Terminal protocol", "Terminal protocol");
    // Protocol names pass through tr() like other texts, so they show unchanged when a translation
    // leaves them out.
    m_TELNETRadioButton->setText(tr("TELNET"));
    describe(m_TELNETRadioButton, "Use TELNET protocol. (SSH 2 recommended)", "Telnet");
    m_SSHRadioButton->setText(tr("SSH"));
    describe(m_SSHRadioButton, "Use SSH protocol. (SSH 2 recommended)", "SSH");
    m_SSH2RadioButton->setText(tr("SSH 2"));
    describe(m_SSH2RadioButton, "Use SSH 2 protocol. (recommended)", "SSH2");
    describeGroup(m_TerminalOptionsGroupBox, "Terminal options", "Terminal options");
    m_EmulationTypeLabel->setText(tr("Emulation type:"));
    describe(m_EmulationTypeComboBox, "Specify the terminal type", "Terminal type");
    m_TerminalPortCheckBox->setText(tr("Specific port:"));
    describe(m_TerminalPortCheckBox,
             "TRLTTY will use the specified port instead of the default from protocol",
             "Specific port");
    // Field and check box share the accessible name "Specific port", as they form one setting; the
    // tips tell which of them switches it and which holds the number.
    describe(m_TerminalPortLineEdit, "Specify the specific port to use", "Specific port");
    m_TerminalBackspaceCheckBox->setText(tr("Backspace key sends Control-H"));
    describe(m_TerminalBackspaceCheckBox, "The \"backspace\" key will send control-h", "Control-H");
    m_TerminalShowCheckBox->setText(tr("Show terminal window"));
    describe(m_TerminalShowCheckBox,
             "The terminal window will be visible. Sometimes useful for solving connection "
             "problems",
             "Show terminal");
    m_HostCommandShellCheckBox->setText(tr("Start command in a new shell"));
    describe(m_HostCommandShellCheckBox,
             "(SSH only) A new shell session will be started and then the command executed "
             "instead of executing the command directly",
             "New shell");

    // Forwarding page.
    describeGroup(m_ForwardingGroupBox, "Port forwarding mode", "Port forwarding");
    m_ForwardingDisabledRadioButton->setText(tr("Disabled"));
    describe(m_ForwardingDisabledRadioButton, "Port forwarding will be disabled", "Disabled");
    m_ForwardingAutoRadioButton->setText(tr("Automatic"));
    describe(m_ForwardingAutoRadioButton,
             "Port forwarding is managed automatically, use @TRL or @SRVNUM at the remote side to "
             "deduce the actual port number.",
             "Automatic");
    m_ForwardingPortRadioButton->setText(tr("Fixed port"));
    describe(m_ForwardingPortRadioButton, "A fixed port will be used for port forwarding", "Fixed");
    m_ForwardingCommandRadioButton->setText(tr("Command line port request"));
    // The escaped quotes belong to the displayed text. This tip and the one for the HTTP request
    // name the form "port=xxx" that the user's command or page must produce, so keep them in
    // agreement with the code that reads the answer.
    describe(m_ForwardingCommandRadioButton,
             "A custom command will be executed on the remote host. The command must display a "
             "string like \"port=xxx\" (must be implemented as a terminal string)",
             "Command line");
    m_ForwardingURLRadioButton->setText(tr("HTTP port request"));
    describe(m_ForwardingURLRadioButton,
             "An URL will be opened for port forwarding port resolution. The body part must "
             "contain a string like \"port=xxx\" ",
             "HTTP");
    // The two labels read as one line around the spin boxes, "Port range from: ... to: ...". A
    // translation has to fit that sequence, because the order of the cells is fixed.
    m_ForwardingAutoFromLabel->setText(tr("Port range from:"));
    m_ForwardingAutoToLabel->setText(tr("to:"));
    describe(m_ForwardingPortLineEdit, "Specify the fixed port to use for port forwarding", "Port");
    m_ForwardingPortLabel->setText(tr("Port:"));
    m_ForwardingCommandLabel->setText(tr("Command:"));
    describe(m_ForwardingCommandLineEdit, "Specify the command to execute on the remote host",
             "Command");
    m_ForwardingURLLabel->setText(tr("URL:"));
    describe(m_ForwardingURLLineEdit, "Specify the URL where to find the remote port information ",
             "URL");
    m_ForwardingURLCheckBox->setText(tr("Share login information with SSH"));
    describe(m_ForwardingURLCheckBox, "Use the same login information as the ssh connection",
             "Share login");

    // Authentication page.
    describeGroup(m_CustomAuthenticationFormGroupBox, "Login form", "Login form");
    m_CustomLoginLabel->setText(tr("Form file:"));
    describe(m_CustomLoginLineEdit,
             "Specify a form definition file that will be used when login information are "
             "required",
             "Form file");
    // The status tip names the expected file type, which the tool tip "Choose..." leaves open.
    describe(m_CustomLoginPushButton, "Choose...", "Choose", "Choose a .ui form file to use");
    m_LoginAlwaysOnTopCheckBox->setText(tr("Always On Top"));
    describeGroup(m_AuthenticationGroupBox, "Authentication method", "Authentication method");
    m_AuthenticationStandardRadioButton->setText(tr("Standard"));
    describe(m_AuthenticationStandardRadioButton,
             "The authentication will use standard user/password login box", "Standard");
    m_AuthenticationKerberosRadioButton->setText(tr("Kerberos"));
    describe(m_AuthenticationKerberosRadioButton, "The authentication will attempt kerberos login",
             "Kerberos");
    m_KerberosLabel->setText(tr("REALM:"));
    describe(m_KerberosLineEdit, "Specify Kerberos REALM", "REALM");
    m_KerberosCheckBox->setText(tr("Allow ticket forwarding"));
    describe(m_KerberosCheckBox, "Allow ticket forwarding to other program",
             "Allow ticket forwarding");
    // Clears the text so that the button shows its icon alone, like the other choosers, which are
    // never given a text.
    m_KeyFilePushButton->setText(QString());
    describe(m_KeyFilePushButton, "Choose...", "Choose", "Choose an SSH key file");
    describe(m_StandardUserLineEdit, "Specify the name of the user for the remote connection",
             "User");
    m_PasswordRequiredCheckBox->setText(tr("Password required"));
    describe(m_PasswordRequiredCheckBox, "A password will always be used for the connection",
             "Password required");
    describe(m_KeyFileLineEdit, "Specify the private ssh key file", "SSH Key file");
    m_KeyFileLabel->setText(tr("SSH Key file:"));
    m_UserLabel->setText(tr("User:"));

    // Terminal strings page.
    describeGroup(m_TerminalStringsGroupBox, "Terminal strings", "Terminal Strings", false);
    describe(m_TerminalStringsTableView, "List of terminal string to perform",
             "Terminal string list");
    m_TerminalStringsNewPushButton->setText(tr("&New"));
    describe(m_TerminalStringsNewPushButton, "New...", "New", "New Terminal strings");
    m_TerminalStringsDeletePushButton->setText(tr("&Delete"));
    describe(m_TerminalStringsDeletePushButton, "Delete", "Delete",
             "Delete selected terminal string");
    m_TerminalStringsUpPushButton->setText(tr("&Up"));
    describe(m_TerminalStringsUpPushButton, "Up", "Up", "Pull selected terminal string up");
    m_TerminalStringsDownPushButton->setText(tr("D&own"));
    describe(m_TerminalStringsDownPushButton, "Down", "Down", "Push selected terminal string down");
    m_TerminalStringsTitleLabel->setText(tr("Title:"));
    describe(m_TerminalStringsTitleLineEdit, "Specify the title of the dialog box", "Title");
    m_TerminalStringsMessageLabel->setText(tr("Message:"));
    // Sets the captions by position, which keeps the current selection when the language changes.
    // The entries were added blank during setup; clearing and refilling the box here would reset
    // the selection and with it the message page.
    m_TerminalStringsStaticMessageComboBox->setItemText(0, tr("static"));
    m_TerminalStringsStaticMessageComboBox->setItemText(1, tr("remaining lines"));
    describe(m_TerminalStringsStaticMessageComboBox,
             "Specify if the message is a static string or a number of remaining lines", "Type");
    describe(m_TerminalStringsMessageLineEdit, "Specify the message to display in the dialog box",
             "Message");
    describe(m_TerminalStringsMessageSpinBox,
             "Specify the  number of remaining lines to use as message", "Line");
    m_TerminalStringsMessageLinesLabel->setText(tr("line"));
    m_TerminalStringsDefaultValueLabel->setText(tr("Default value:"));
    describe(m_TerminalStringsDefaultValueLineEdit, "Specify the default value", "Default value");
    m_TerminalStringsSendResultCheckBox->setText(tr("Send result"));
    describe(m_TerminalStringsSendResultCheckBox,
             "The result of the command will be sent to the terminal", "Send result");
    describe(m_TerminalStringsCommandLineEdit, "Specify the command to execute", "Command");
    describe(m_TerminalStringsTimeoutSpinBox, "Specify the time before aborting the command",
             "Timeout");
    m_TerminalStringsTimeoutCheckBox->setText(tr("Timeout:"));
    describe(m_TerminalStringsTimeoutCheckBox,
             "The command will be terminated after the given time", "Timeout");
    m_TerminalStringsCommandLabel->setText(tr("Command:"));
    describe(m_TerminalStringsStringToSendLineEdit, "Specify the string", "String");
    m_TerminalStringsStringToSendLabel->setText(tr("String:"));
    m_TerminalStringsOnceCheckBox->setText(tr("Check only once"));
    describe(m_TerminalStringsOnceCheckBox,
             "The terminal string will be perfomed only once and will be deleted afterwards",
             "Check once");
    m_TerminalStringsIgnoreCheckBox->setText(tr("Ignore remaining strings"));
    describe(m_TerminalStringsIgnoreCheckBox, "The remaining terminal string will be ignored",
             "Ignore remaining");
    // One text for two check boxes, so both look up the same translation. The pointer holds the
    // source text; describe() translates it for each of them.
    const char *clearTip = "The password will be deleted after the processing of the terminal "
                           "string";
    // Page 0 and page 1 each have their own copy of this option. Their texts are set to match, so
    // the user sees the same option whichever page is shown.
    m_TerminalStringsClearPasswordCheckBox_2->setText(tr("Clear password"));
    describe(m_TerminalStringsClearPasswordCheckBox_2, clearTip, "Clear password");
    m_TerminalStringsRestartCheckBox->setText(tr("Restart"));
    describe(m_TerminalStringsRestartCheckBox,
             "The shortcut will be restarted after the processing of the terminal string",
             "Restart");
    m_TerminalStringsClearPasswordCheckBox->setText(tr("Clear password"));
    describe(m_TerminalStringsClearPasswordCheckBox, clearTip, "Clear password");

    // HTTP and client certificate pages.
    describeGroup(m_HTTPServerGroupBox, "Web server", "Web server");
    m_HTTPServerLabel->setText(tr("URL:"));
    describeGroup(m_ClientCertificateModeGroupBox, "Client certificate mode",
                  "Client certificate mode");
    m_ClientCertificateDisabledRadioButton->setText(tr("Disabled"));
    describe(m_ClientCertificateDisabledRadioButton, "Don' use client certificate", "Disabled");
    m_ClientCertificateFileRadioButton->setText(tr("Use certificate/key files"));
    describe(m_ClientCertificateFileRadioButton, "Use given certicate and key file", "Files");
    m_ClientCertificateCryptoAPIRadioButton->setText(tr("Use system certificates"));
    describe(m_ClientCertificateCryptoAPIRadioButton, "Use certicate from stored in system",
             "System");
    m_CertificateFileLabel->setText(tr("Certificate:"));
    describe(m_CertificateFileLineEdit, "Specify the path of the certificate file", "Certificate");
    // Both choosers on this page use the tool tip "Choose...". The accessible names "Choose
    // certificate" and "Choose key" keep them distinct for screen readers, which the icon can't
    // do.
    describe(m_CertificateFilePushButton, "Choose...", "Choose certificate",
             "Choose the PEM file that contains the certificate");
    m_CertificateKeyFileLabel->setText(tr("Key:"));
    describe(m_CertificateKeyFileLineEdit, "Specify the path of the certificate key", "Key");
    describe(m_CertificateKeyFilePushButton, "Choose...", "Choose key",
             "Choose the key file that contains the certificate private key");
    m_CryptoAPISearchLabel->setText(tr("Search:"));
    describe(m_CryptoAPISearchComboBox, "Specify the search method", "Method");
    // Qt passes a tool tip request up to the parent when the widget under the mouse has none. The
    // three edits below have tips of their own, so this general one appears around them, in the
    // margins of the search page.
    m_CryptoAPIStackedWidget->setToolTip(tr("Specify the string to search for"));
    // One edit per search page, in page order: subject 0, issuer 1 and hash 2.
    describe(m_SubjectLineEdit, "Match the subject", "Subject");
    describe(m_IssuerLineEdit, "Match the Issuer", "Issuer");
    describe(m_HashLineEdit, "Match the certificate hash", "Hash");

    // Local page.
    describeGroup(m_LocalPageGroupBox, "Local execution information",
                  "Local execution information");
    m_LocalExecutableLabel->setText(tr("Executable file:"));
    m_LocalWorkingDirectoryLabel->setText(tr("Working directory:"));
    describe(m_LocalExecutableLineEdit, "Specify the path of the executable", "Executable");
    describe(m_LocalExecutablePushButton, "Choose...", "Choose executable",
             "Choose the file you want to execute");
    describe(m_LocalWorkingDirectoryLineEdit, "Specify the working directory of the executable",
             "Working directory");
    // This tip speaks of a directory whereas the executable's chooser speaks of a file; both
    // buttons carry the same icon, so the wording is what separates them.
    describe(m_LocalWorkingDirectoryPushButton, "Choose...", "Choose Working directory",
             "Choose the directory where the file will be executed");
    describe(m_LocalParametersLineEdit, "Specify executable parameters", "Parameters");
    m_LocalParametersLabel->setText(tr("Parameters:"));

    // Set directly rather than through describeGroup(), so this group gets a title without an
    // accessible name or description.
    m_TrlttyConfigPageGroupBox->setTitle(tr("Trltty Configuration"));
}
