/*
 * Runs the dialog that creates a shortcut or edits an existing one, page by page. The chosen
 * connection type decides which pages are paired with the numbered stage buttons. Slots on the
 * fields paint a label red when its value will not do, and that red is also the stored state:
 * validateStage reads it back, and updateButtons opens later stages and Finish accordingly.
 * Loading sets the widgets and lets those slots run, so the order of the setters matters. Finish
 * builds a separate result from the widgets; Cancel gives back the shortcut passed in.
 */
#include "exe-monitor/shortcutwizard.h"

#include "common/datafolders.h"
#include "common/dialogrunner.h"
#include "config/configurationmanager.h"
#include "config/directshortcut.h"
#include "config/httpshortcut.h"
#include "config/localshortcut.h"
#include "config/loginbox.h"
#include "config/settingsmanager.h"
#include "exe-monitor/messageboxmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/shortcutsmodel.h"
#include "terminal/trlttyconfigwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QUiLoader>
#include <QUrl>

#include <algorithm>

namespace {

// The object name under which buildTerminalSettingsPage looks for one check box of the terminal
// settings widget. The two literals join into one string, which must match that name exactly;
// otherwise the pointer stays null and the authentication choice no longer drives the box.
const char gssapiName[] = "ConfigWidgetTrlttyQStackedWidgetQWidgetConnectionSSHKexQGroupBoxKeyexc"
                          "hangealgorithmoptionsQCheckBoxAttemptGSSAPIkeyexchange";
// The string that the port-forwarding entry has to wait for in automatic mode.
// ensureAutoForwardingString compares it whole, so an entry with any other text is rewritten to
// this one.
const char autoPortString[] = "<TRLAUTOPORT>=";

QString productTitle(const QString &suffix)
{
    return DataNames::productName + suffix;
}

// True for a decimal number from 1 to 65535: "22" passes, while "0", "65536", "2x" and an empty
// text fail, the last two because the conversion itself does.
bool isPort(const QString &text)
{
    bool ok = false;
    const int port = text.toInt(&ok, 10);
    return ok && port >= 1 && port <= 65535;
}

// A folder exists too, so isFile is asked as well; an empty text is refused here, and callers with
// an optional field test for emptiness first.
bool isExistingFile(const QString &text)
{
    const QFileInfo info(text);
    return !text.isEmpty() && info.exists() && info.isFile();
}

bool hasHost(const QString &text)
{
    const QUrl url(text, QUrl::TolerantMode);
    return !text.isEmpty() && url.isValid() && !url.host().isEmpty();
}

// A PKCS#12 bundle holds its key: no key file is asked for.
bool isBundle(const QString &certificate)
{
    return certificate.endsWith(QLatin1String("p12")) || certificate.endsWith(QLatin1String("pfx"));
}

// Where a file dialog opens: the folder of the file named in the field, the folder itself when the
// field names one, else the program's own folder. "/opt/keys/id_a" gives "/opt/keys" if that file
// exists.
QString startFolder(const QString &text)
{
    const QFileInfo info(text);
    if (!text.isEmpty() && info.exists())
        return info.isFile() ? info.absolutePath() : info.absoluteFilePath();
    return QCoreApplication::applicationDirPath();
}

// The reaction to a refused login, in a standard and a Kerberos wording. Both wait for the same
// "Access denied" text, which is what lets replaceEntry find one and put the other in its place
// when the authentication mode changes.
TerminalString accessDeniedEntry(bool kerberos)
{
    TerminalString entry;
    entry.expectedString = QStringLiteral("Access denied");
    entry.action = TerminalString::EndTerminal;
    entry.once = true;
    entry.restart = true;
    entry.clearPassword = true;
    entry.useMessage = true;
    entry.title = QCoreApplication::translate("QObject", "Error");
    // Zero counts as a timeout that is set: the editors tick the timeout box from 0 upwards and
    // use -1 for none.
    entry.timeout = 0;
    entry.message =
        kerberos
            ? QCoreApplication::translate("QObject", "Access denied. Please validate the Kerberos "
                                                     "configuration.\n")
            : QCoreApplication::translate("QObject", "Invalid login. Please enter the login "
                                                     "information again.\n");
    return entry;
}

// Text that is not a number, an empty field included, becomes 0. The caller has no way to tell
// that from a typed "0"; the range is judged earlier by isPort.
int decimal(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

// --- The terminal strings model -------------------------------------------

int ShortcutWizard::TerminalStringsModel::rowCount(const QModelIndex &) const
{
    return int(m_List.size());
}

int ShortcutWizard::TerminalStringsModel::columnCount(const QModelIndex &) const
{
    return 2;
}

QVariant ShortcutWizard::TerminalStringsModel::data(const QModelIndex &index, int role) const
{
    // Values are offered for the display role alone, so the delegates fill their editors from it
    // too. The action column yields the action's text, and readers turn it back into a number with
    // actionFromText.
    if (!index.isValid() || index.row() >= m_List.size() || role != Qt::DisplayRole)
        return QVariant();
    const TerminalString &entry = m_List.at(index.row());
    if (index.column() == 0)
        return entry.expectedString;
    if (index.column() == 1)
        return TerminalString::actionText(entry.action);
    return QVariant();
}

bool ShortcutWizard::TerminalStringsModel::setData(const QModelIndex &index, const QVariant &value,
                                                   int role)
{
    // The action column is written as a number although data() gives it out as text. Writes for
    // another role or a column past 1 go to the base class.
    if (!index.isValid() || index.row() >= m_List.size() || role != Qt::EditRole ||
        index.column() > 1)
        return QAbstractTableModel::setData(index, value, role);
    TerminalString &entry = m_List[index.row()];
    if (index.column() == 0)
        entry.expectedString = value.toString();
    else
        entry.action = value.toInt();
    // This signal is what makes the detail page follow the new action when the changed cell is the
    // current one.
    emit dataChanged(index, index);
    return true;
}

QVariant ShortcutWizard::TerminalStringsModel::headerData(int section, Qt::Orientation orientation,
                                                          int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0)
            return QCoreApplication::translate("QAbstractTableModel", "String");
        if (section == 1)
            return QCoreApplication::translate("QAbstractTableModel", "Action");
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ShortcutWizard::TerminalStringsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Without the editable flag the view would not open the delegates' editors.
    if (index.isValid())
        result |= Qt::ItemIsEditable;
    return result;
}

bool ShortcutWizard::TerminalStringsModel::insertRows(int row, int count, const QModelIndex &)
{
    // A row equal to the size is allowed and appends, as the New button does.
    if (row < 0 || row > m_List.size() || count < 1)
        return false;
    // Qt wants the last new row, not the count: two rows inserted at 3 are announced as 3 to 4. As
    // the entries are identical, inserting each at the same row gives the right result.
    beginInsertRows(QModelIndex(), row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_List.insert(row, TerminalString());
    endInsertRows();
    return true;
}

bool ShortcutWizard::TerminalStringsModel::removeRows(int row, int count, const QModelIndex &)
{
    // A count of 0 or less puts last before row and is refused. With five entries, row 3 and count
    // 2 give last 4 and pass; count 3 gives 5 and nothing is removed.
    const int last = row + count - 1;
    if (row < 0 || row >= m_List.size() || last < row || last >= m_List.size())
        return false;
    beginRemoveRows(QModelIndex(), row, last);
    m_List.remove(row, count);
    endRemoveRows();
    return true;
}

// Replaces the first entry waiting for the same string, with its action, message and flags, so
// changes made to that entry by hand are lost. When no entry waits for it the list stays as it is:
// an entry the user has deleted is not brought back.
void ShortcutWizard::TerminalStringsModel::replaceEntry(const TerminalString &entry)
{
    for (int row = 0; row < m_List.size(); ++row) {
        if (m_List.at(row).expectedString == entry.expectedString) {
            m_List[row] = entry;
            // Announced, so that the table and the open editors show it.
            emit dataChanged(index(row, 0), index(row, 1));
            return;
        }
    }
}

void ShortcutWizard::TerminalStringsModel::resetList(const TerminalStringList &list)
{
    // A reset tells the view to forget its current row and selection, which would otherwise point
    // into the old list. The reset signal also makes the table fit its row heights again.
    beginResetModel();
    m_List = list;
    endResetModel();
}

void ShortcutWizard::TerminalStringsModel::append(const TerminalString &entry)
{
    const int row = int(m_List.size());
    beginInsertRows(QModelIndex(), row, row);
    m_List.append(entry);
    endInsertRows();
}

// Exchanges the contents of two rows and reports changed data, not moved rows. The selection
// therefore stays on the old row numbers, and the Up and Down slots have to select the moved
// entries again.
void ShortcutWizard::TerminalStringsModel::swapRows(int first, int second)
{
    m_List.swapItemsAt(first, second);
    // The range must run from the upper to the lower row, whichever order the caller used, and it
    // spans both columns.
    emit dataChanged(index(std::min(first, second), 0), index(std::max(first, second), 1));
}

// --- Delegates ---------------------------------------------------------------

QWidget *ShortcutWizard::TerminalStringsLineEditDelegate::createEditor(QWidget *parent,
                                                                       const QStyleOptionViewItem &,
                                                                       const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    // createEditor is const while installEventFilter wants a non-const object, hence the cast. The
    // delegate's filter is where Qt turns Enter, Tab and Escape in an editor into commit or
    // cancel.
    editor->installEventFilter(const_cast<TerminalStringsLineEditDelegate *>(this));
    return editor;
}

void ShortcutWizard::TerminalStringsLineEditDelegate::setEditorData(QWidget *editor,
                                                                    const QModelIndex &index) const
{
    // The cast relies on the editor having come from this delegate's createEditor.
    static_cast<QLineEdit *>(editor)->setText(index.data(Qt::DisplayRole).toString());
}

void ShortcutWizard::TerminalStringsLineEditDelegate::setModelData(QWidget *editor,
                                                                   QAbstractItemModel *model,
                                                                   const QModelIndex &index) const
{
    model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
}

void ShortcutWizard::TerminalStringsLineEditDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

QWidget *ShortcutWizard::TerminalStringsComboBoxDelegate::createEditor(QWidget *parent,
                                                                       const QStyleOptionViewItem &,
                                                                       const QModelIndex &) const
{
    auto *editor = new QComboBox(parent);
    // Items are added in the order of the action numbers, starting with InputBox, since the item
    // index is later used as the action itself. They are added before the connection below, so the
    // index change caused by the first item does not reach the wizard.
    for (int action = TerminalString::InputBox; action <= TerminalString::EndTerminal; ++action)
        editor->addItem(TerminalString::actionText(action));
    if (m_Wizard) {
        ShortcutWizard *wizard = m_Wizard;
        // The editor pages follow the action while it is being chosen.
        QObject::connect(editor, &QComboBox::currentIndexChanged, wizard,
                         &ShortcutWizard::updateTerminalStringsGroup);
    }
    editor->installEventFilter(const_cast<TerminalStringsComboBoxDelegate *>(this));
    return editor;
}

void ShortcutWizard::TerminalStringsComboBoxDelegate::setEditorData(QWidget *editor,
                                                                    const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // The cell gives its action as text, so the item is found by exact text. A text without an
    // item gives -1, which leaves the box with no choice.
    combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString(),
                                           Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ShortcutWizard::TerminalStringsComboBoxDelegate::setModelData(QWidget *editor,
                                                                   QAbstractItemModel *model,
                                                                   const QModelIndex &index) const
{
    // The item index is stored as the action number. That holds only while InputBox is 0, because
    // createEditor gives it the first place.
    model->setData(index, static_cast<QComboBox *>(editor)->currentIndex(), Qt::EditRole);
}

void ShortcutWizard::TerminalStringsComboBoxDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

// --- Construction ------------------------------------------------------------

ShortcutWizard::ShortcutWizard(Shortcut *shortcut, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_Input(shortcut)
    , m_Result(shortcut)
{
    // setupUi also connects the slots named after a widget and its signal. From here on, setting a
    // widget's value can run such a slot, and through it updateButtons.
    setupUi(this);

    // The order is fixed: the index in this box is what setEmulationType stores and what loading
    // selects, so a name put in between would change the meaning of stored shortcuts.
    for (const char *emulation : {"ESC[n~", "Linux", "XTerm R6", "VT400", "VT100+", "SCO"})
        m_EmulationTypeComboBox->addItem(QLatin1String(emulation));
    // No system certificate store here: its search settings are kept, and
    // asking is always offered so that a stored choice survives.
    for (const char *method : {"SUBJECT", "ISSUER", "HASH", "ANY", "ASK"})
        m_CryptoAPISearchComboBox->addItem(QLatin1String(method));

    // One completer serves six fields. It belongs to the dialog and the file model to the
    // completer, so both go with the dialog.
    auto *files = new QCompleter(this);
    auto *fileModel = new QFileSystemModel(files);
    fileModel->setRootPath(QString());
    files->setModel(fileModel);
    for (QLineEdit *edit :
         {m_IconLineEdit, m_CustomLoginLineEdit, m_KeyFileLineEdit, m_CertificateFileLineEdit,
          m_CertificateKeyFileLineEdit, m_LocalExecutableLineEdit})
        edit->setCompleter(files);
    // The working directory gets its own completer, whose model lists folders and drives but no
    // files.
    auto *folders = new QCompleter(this);
    auto *folderModel = new QFileSystemModel(folders);
    folderModel->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    folderModel->setRootPath(QString());
    folders->setModel(folderModel);
    m_LocalWorkingDirectoryLineEdit->setCompleter(folders);
    // The validator restricts typing only. Text set by code and unfinished numbers get past it, so
    // the port slots still judge the text with isPort.
    m_TerminalPortLineEdit->setValidator(&m_PortValidator);
    m_ForwardingPortLineEdit->setValidator(&m_PortValidator);

    // The fixed row of stage buttons, in order. rebuildStages gives the first of them to the pages
    // in use, and the index in this list is the stage number used by the navigation.
    m_StageList = {m_Stage1PushButton, m_Stage2PushButton, m_Stage3PushButton, m_Stage4PushButton,
                   m_Stage5PushButton, m_Stage6PushButton, m_Stage7PushButton};
    // The filter keeps the current stage's button from reacting to another click.
    for (QPushButton *button : m_StageList)
        button->installEventFilter(this);
    m_HostCommandTextEdit->installEventFilter(this);
    m_CancelPushButton->setDefault(false);
    m_NextPushButton->setDefault(true);

    // Done before the alignment and size steps below, as it may take icons away and put texts in
    // their place, which changes both.
    applyButtonStyle();

    // An exclusive group unchecks the old button when another is checked. Navigation relies on it:
    // checking a stage button is enough to change the page.
    for (QPushButton *button : m_StageList)
        m_StagesGroup.addButton(button);
    for (QAbstractButton *button : {m_DirectRadioButton, m_HTTPRadioButton, m_LocalRadioButton})
        m_KindGroup.addButton(button);
    for (QAbstractButton *button : {m_TELNETRadioButton, m_SSHRadioButton, m_SSH2RadioButton})
        m_ProtocolGroup.addButton(button);
    for (QAbstractButton *button :
         {m_ForwardingDisabledRadioButton, m_ForwardingAutoRadioButton, m_ForwardingPortRadioButton,
          m_ForwardingCommandRadioButton, m_ForwardingURLRadioButton})
        m_ForwardingGroup.addButton(button);
    for (QAbstractButton *button :
         {m_AuthenticationStandardRadioButton, m_AuthenticationKerberosRadioButton})
        m_AuthenticationGroup.addButton(button);
    for (QAbstractButton *button :
         {m_ClientCertificateDisabledRadioButton, m_ClientCertificateFileRadioButton,
          m_ClientCertificateCryptoAPIRadioButton})
        m_ClientCertificateGroup.addButton(button);

    for (QPushButton *button : {m_TerminalStringsUpPushButton, m_TerminalStringsDownPushButton,
                                m_TerminalStringsNewPushButton, m_TerminalStringsDeletePushButton})
        button->setStyleSheet(
            button->icon().isNull() ? QString() : QStringLiteral("QPushButton{text-align:left;}"));

    // Sizes are taken after the button style and style sheets are set, since the size hints depend
    // on them.
    evenOutSizes();

    connect(m_FinishPushButton, &QPushButton::clicked, this, &ShortcutWizard::accept);
    connect(m_CancelPushButton, &QPushButton::clicked, this, &ShortcutWizard::reject);

    // The model comes first: setModel gives the view a new selection model, and connections made
    // to an earlier one would no longer hear anything.
    m_TerminalStringsTableView->setModel(&m_TerminalStringsModel);
    m_ComboBoxDelegate.setWizard(this);
    m_TerminalStringsTableView->setItemDelegateForColumn(1, &m_ComboBoxDelegate);
    m_TerminalStringsTableView->setItemDelegateForColumn(0, &m_LineEditDelegate);
    m_TerminalStringsTableView->horizontalHeader()->setStretchLastSection(true);
    m_TerminalStringsTableView->horizontalHeader()->setSectionResizeMode(
        QHeaderView::ResizeToContents);
    QItemSelectionModel *selection = m_TerminalStringsTableView->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            &ShortcutWizard::onTerminalStringsTableViewSelectionChanged);
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            &ShortcutWizard::onTerminalStringsTableViewCurrentRowChanged);
    connect(&m_TerminalStringsModel, &QAbstractItemModel::dataChanged, this,
            &ShortcutWizard::onTerminalStringsTableViewDataChanged);
    // Rows are measured again after an insertion or a reset; other changes of the list leave the
    // heights alone.
    connect(&m_TerminalStringsModel, &QAbstractItemModel::rowsInserted, m_TerminalStringsTableView,
            &QTableView::resizeRowsToContents);
    connect(&m_TerminalStringsModel, &QAbstractItemModel::modelReset, m_TerminalStringsTableView,
            &QTableView::resizeRowsToContents);

    // Each page passes the focus to its first field. showStage needs no more than setFocus on the
    // page, and uses the same proxy to find the text to select.
    m_StartPage->setFocusProxy(m_ShortcutNameLineEdit);
    m_HostPage->setFocusProxy(m_HostNameLineEdit);
    m_TerminalPage->setFocusProxy(m_TELNETRadioButton);
    m_ForwardingPage->setFocusProxy(m_ForwardingDisabledRadioButton);
    m_AuthenticationPage->setFocusProxy(m_CustomLoginLineEdit);
    m_TerminalStringsPage->setFocusProxy(m_TerminalStringsTableView);
    m_HTTPPage->setFocusProxy(m_HTTPServerLineEdit);
    m_ClientCertificatePage->setFocusProxy(m_ClientCertificateDisabledRadioButton);
    m_LocalPage->setFocusProxy(m_LocalExecutableLineEdit);

    // Checked before the empty name is marked in the next line. The stage map is still empty, so
    // currentStage() is -1 and going to stage 1 counts as a step forward, which validates the
    // current page with messages; with the mark already set, a "name is missing" message would be
    // queued on opening.
    m_Stage1PushButton->setChecked(true);
    // Called by hand, here and for the host, server and executable fields below: setting an empty
    // field to empty emits no signal, and these required fields must start out marked.
    on_m_ShortcutNameLineEdit_textChanged(QString());
    m_DirectRadioButton->setChecked(true);
    // Runs applyProtocol, which puts in port 22 and, unless a direct shortcut is being edited, the
    // default terminal strings.
    m_SSH2RadioButton->setChecked(true);
    m_TerminalPortLineEdit->setEnabled(false);
    setMark(m_TerminalPortCheckBox, false);
    updateButtons();
    // Index 2 is "XTerm R6", the same choice that loading makes for an emulation number out of
    // range.
    m_EmulationTypeComboBox->setCurrentIndex(2);
    m_ForwardingDisabledRadioButton->setChecked(true);
    m_AuthenticationStandardRadioButton->setChecked(true);
    m_PasswordRequiredCheckBox->setChecked(true);
    onTerminalStringsTableViewSelectionChanged();
    on_m_HostNameLineEdit_textChanged(QString());
    on_m_HTTPServerLineEdit_textChanged(QString());
    on_m_LocalExecutableLineEdit_textChanged(QString());
    m_ClientCertificateDisabledRadioButton->setChecked(true);
    m_LoginAlwaysOnTopCheckBox->setChecked(true);
    // Brings the message stack in line with the box. No row is current yet, so nothing is written
    // to an entry.
    on_m_TerminalStringsStaticMessageComboBox_currentIndexChanged(0);
    m_StartPage->setFocus();
    // The terminal settings page is built when it is first shown; the filter watches for that
    // event.
    m_TrlttyConfigPage->installEventFilter(this);
    m_ExperimentalGroupBox->setVisible(Monitor::instance().modeFlags() & Monitor::preview);

    // When config.xml cannot be written the store choice is locked. A new shortcut is then sent to
    // the settings store, while an edited one keeps showing the store it came from.
    const bool writable = ConfigurationManager::instance().ensureWritable();
    m_StoreInSettingsCheckBox->setEnabled(writable);
    m_SettingsWarning->setVisible(!writable);

    if (!shortcut) {
        setWindowTitle(productTitle(tr(" - New Shortcut")));
        if (!writable)
            m_StoreInSettingsCheckBox->setChecked(true);
    } else if (shortcut->type() == Shortcut::Http) {
        loadHTTPShortcut(static_cast<HTTPShortcut *>(shortcut));
    } else if (shortcut->type() == Shortcut::Local) {
        // loadShortcut checks the Local button and so sets up its two stages; the fields filled
        // after it mark their own labels through their slots.
        loadShortcut(shortcut);
        auto *local = static_cast<LocalShortcut *>(shortcut);
        m_LocalExecutableLineEdit->setText(nativeFilePath(local->executable()));
        m_LocalWorkingDirectoryLineEdit->setText(nativeFilePath(local->workingDirectory()));
        m_LocalParametersLineEdit->setText(local->parameters());
    } else {
        // What is neither HTTP nor local is taken as a direct shortcut; the cast relies on type()
        // having no further kinds.
        loadDirectShortcut(static_cast<DirectShortcut *>(shortcut));
    }
}

ShortcutWizard::~ShortcutWizard()
{
    // Only Finish hands the working shortcut over; any other end drops it.
    if (m_Working && m_Result != m_Working)
        delete m_Working;
}

// Fits the buttons to the configured style: 2 leaves the form as designed, 1 keeps icons at 20 by
// 20, and another value removes the icons.
void ShortcutWizard::applyButtonStyle()
{
    const int style = Monitor::instance().dialogsButtonsStyle();
    if (style == 2)
        return;
    const QList<QPushButton *> buttons = {m_LocalExecutablePushButton,
                                          m_CertificateKeyFilePushButton,
                                          m_CertificateFilePushButton,
                                          m_TerminalStringsDeletePushButton,
                                          m_TerminalStringsNewPushButton,
                                          m_TerminalStringsDownPushButton,
                                          m_TerminalStringsUpPushButton,
                                          m_KeyFilePushButton,
                                          m_CustomLoginPushButton,
                                          m_IconPushButton,
                                          m_CancelPushButton,
                                          m_FinishPushButton,
                                          m_NextPushButton,
                                          m_PreviousPushButton};
    for (QPushButton *button : buttons) {
        button->setFlat(false);
        if (style == 1) {
            button->setIconSize(QSize(20, 20));
            continue;
        }
        button->setIcon(QIcon());
        // A button that had nothing but an icon would now be blank, so its tool tip becomes its
        // text.
        if (button->text().isEmpty())
            button->setText(button->toolTip());
    }
}

void ShortcutWizard::evenOutSizes()
{
    // The stage buttons are squares, with the width of the "optional" label as their side.
    const int side = m_OptionalLabel->sizeHint().width();
    for (QPushButton *button : m_StageList)
        button->setMinimumSize(side, side);
    int width = 0;
    const QList<QPushButton *> navigation = {m_PreviousPushButton, m_NextPushButton,
                                             m_FinishPushButton, m_CancelPushButton};
    for (QPushButton *button : navigation)
        width = std::max(width, button->sizeHint().width());
    for (QPushButton *button : navigation)
        button->setMinimumWidth(width);
    // Gives a group of widgets one common minimum size, the largest width and the largest height
    // among their hints and the extra size. Hints of 40 by 20 and 60 by 18 make both 60 by 20.
    const auto even = [](const QList<QWidget *> &widgets, QSize extra = QSize()) {
        QSize size = extra;
        for (QWidget *widget : widgets)
            size = size.expandedTo(widget->sizeHint());
        for (QWidget *widget : widgets)
            widget->setMinimumSize(size);
    };
    even({m_TerminalStringsTitleLabel, m_TerminalStringsMessageLabel,
          m_TerminalStringsDefaultValueLabel, m_TerminalStringsCommandLabel,
          m_TerminalStringsStringToSendLabel});
    even({m_ForwardingPortLabel, m_ForwardingCommandLabel, m_ForwardingURLLabel});
    // The extra size makes these labels at least as large as the browse button plus two pixels, so
    // rows with and without such a button get the same height.
    even({m_KeyFileLabel, m_UserLabel, m_KerberosLabel},
         m_KeyFilePushButton->sizeHint() + QSize(2, 2));
    even({m_CertificateFileLabel, m_CertificateKeyFileLabel, m_CryptoAPISearchLabel},
         m_CertificateFilePushButton->sizeHint() + QSize(2, 2));
    // The three detail pages get the height of the tallest, so the box does not depend on which
    // one is shown.
    int height = 0;
    for (QWidget *page : {m_TerminalStringsDialogPage, m_TerminalStringsCommandPage,
                          m_TerminalStringsStringToSendPage})
        height = std::max(height, page->sizeHint().height());
    for (QWidget *page : {m_TerminalStringsDialogPage, m_TerminalStringsCommandPage,
                          m_TerminalStringsStringToSendPage})
        page->setMinimumHeight(height);
    m_TerminalStringsPageGroupBox->setMinimumHeight(
        m_TerminalStringsPageGroupBox->sizeHint().height());
}

// --- Marks, stages and navigation -------------------------------------------

void ShortcutWizard::setMark(QWidget *widget, bool marked)
{
    // The mark is both what the user sees and the state validateStage relies on. Removing it puts
    // back the application's palette for the widget, which also drops any other palette change
    // made to it.
    if (!marked) {
        widget->setPalette(QApplication::palette(widget));
        return;
    }
    QPalette palette = widget->palette();
    const QBrush red(Qt::red, Qt::SolidPattern);
    // Red is set for the three colour groups, so that a label stays marked while it is disabled or
    // the window is inactive.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The check box gets two roles painted, and isMarked has to read one of them; a change of
        // the roles here must be made there as well.
        if (widget == m_TerminalPortCheckBox) {
            palette.setBrush(group, QPalette::ButtonText, red);
            palette.setBrush(group, QPalette::WindowText, red);
        } else {
            palette.setBrush(group, widget->foregroundRole(), red);
        }
    }
    widget->setPalette(palette);
}

bool ShortcutWizard::isMarked(const QWidget *widget) const
{
    const QPalette::ColorRole role =
        widget == m_TerminalPortCheckBox ? QPalette::WindowText : widget->foregroundRole();
    return widget->palette().color(role) == QColor(Qt::red);
}

QList<QPushButton *> ShortcutWizard::stages() const
{
    QList<QPushButton *> result;
    for (const auto &[button, page] : m_StageMap)
        result.append(button);
    return result;
}

// Pairs stage buttons with the pages of the chosen connection type. A direct shortcut over SSH has
// seven pages, as many as there are buttons, so a further page would need a further button. TELNET
// leaves out forwarding and has six, HTTP has three or four, local has two. Buttons are not shown
// or enabled here; the callers run updateButtons afterwards.
void ShortcutWizard::rebuildStages()
{
    m_StageMap.clear();
    QList<QPair<QWidget *, QString>> pages;
    const QString authentication = QCoreApplication::translate("ShortcutWizard", "Authentication");
    pages.append({m_StartPage, m_ConnectionTypeGroupBox->title()});
    if (m_DirectRadioButton->isChecked()) {
        pages.append({m_HostPage, m_HostGroupbox->title()});
        pages.append({m_TerminalPage, m_TerminalOptionsGroupBox->title()});
        if (m_SSHRadioButton->isChecked() || m_SSH2RadioButton->isChecked())
            pages.append({m_ForwardingPage, m_ForwardingGroupBox->title()});
        pages.append({m_AuthenticationPage, authentication});
        pages.append({m_TerminalStringsPage, m_TerminalStringsGroupBox->title()});
        pages.append({m_TrlttyConfigPage, m_TrlttyConfigPageGroupBox->title()});
    } else if (m_HTTPRadioButton->isChecked()) {
        pages.append({m_HTTPPage, m_HTTPServerGroupBox->title()});
        pages.append({m_AuthenticationPage, authentication});
        // The text goes through Latin-1 as it does in buildHTTPShortcut, so both see the same URL.
        const QUrl url(QString::fromLatin1(m_HTTPServerLineEdit->text().toLatin1()),
                       QUrl::TolerantMode);
        // A scheme ending in "s" stands for a TLS connection: "https" adds the client certificate
        // stage, "http" does not.
        if (url.scheme().endsWith(QLatin1Char('s'), Qt::CaseInsensitive))
            pages.append({m_ClientCertificatePage, m_ClientCertificateModeGroupBox->title()});
    } else {
        pages.append({m_LocalPage, m_LocalPageGroupBox->title()});
    }
    for (int i = 0; i < pages.size(); ++i) {
        m_StageList.at(i)->setToolTip(pages.at(i).second);
        m_StageMap.append({m_StageList.at(i), pages.at(i).first});
    }
}

// The stage number of the page being shown, or -1 when that page has no stage, as before the map
// is first filled.
int ShortcutWizard::currentStage() const
{
    QWidget *page = m_MainStackedWidget->currentWidget();
    for (const auto &[button, stagePage] : m_StageMap) {
        if (stagePage == page)
            return int(m_StageList.indexOf(button));
    }
    return -1;
}

void ShortcutWizard::showStage(QPushButton *button)
{
    const int index = int(m_StageList.indexOf(button));
    // Only a step forward checks the page being left; going back is always allowed, even from a
    // page with faults. updateButtons needs that to fall back to an earlier stage.
    if (index > currentStage() && !validateStage(m_MainStackedWidget->currentWidget(), true))
        return;
    // The start page is the answer for a button that has no page in the map, as happens when stage
    // 1 is checked during construction.
    QWidget *page = m_StartPage;
    for (const auto &[stage, stagePage] : m_StageMap) {
        if (stage == button)
            page = stagePage;
    }
    m_MainStackedWidget->setCurrentWidget(page);
    page->setFocus();
    QWidget *proxy = page->focusProxy();
    // The text is selected from the event loop, after the focus change has been dealt with. A page
    // without a proxy, such as the terminal settings, gives null here and both casts leave it
    // alone.
    if (auto *edit = qobject_cast<QLineEdit *>(proxy))
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    else if (auto *text = qobject_cast<QTextEdit *>(proxy))
        QTimer::singleShot(0, text, &QTextEdit::selectAll);
    updateButtons();
}

// Brings Previous, Next, Finish and the stage buttons in line with the marks. The field slots call
// it after a change. It asks validateStage without messages, and may itself change the page when
// the current stage is no longer reachable.
void ShortcutWizard::updateButtons()
{
    const int current = currentStage();
    const int count = int(m_StageMap.size());
    m_PreviousPushButton->setEnabled(current > 0);
    m_NextPushButton->setEnabled(current < count - 1);
    // Finish needs each page in the map to be valid, including those the user has not visited.
    bool all = true;
    for (const auto &[button, page] : m_StageMap) {
        if (!validateStage(page, false)) {
            all = false;
            break;
        }
    }
    m_FinishPushButton->setEnabled(all);
    for (int j = 1; j < m_StageList.size(); ++j) {
        QPushButton *button = m_StageList.at(j);
        QPushButton *previous = m_StageList.at(j - 1);
        button->setVisible(j < count);
        // A stage opens when the one before it is open and valid, so the loop must run upwards. If
        // the second page, the host, has no name, buttons 1 and 2 stay enabled and 3 to 7 are
        // disabled.
        const bool enabled =
            j < count && previous->isEnabled() && validateStage(m_StageMap.at(j - 1).second, false);
        button->setEnabled(enabled);
        // The checked stage has just been closed, so the one before it is checked. That runs
        // showStage and this method again, and steps back until an open stage is reached.
        if (!enabled && button->isChecked())
            previous->setChecked(true);
    }
}

// Queues an error message and sends the user to the field at fault; the text of a line edit is
// selected, so that typing replaces it.
void ShortcutWizard::fail(const char *suffix, const char *text, QWidget *field)
{
    MessageBoxManager::instance()->enqueue(productTitle(tr(suffix)), tr(text), this,
                                           QMessageBox::Critical, QMessageBox::Ok,
                                           QMessageBox::NoButton, nullptr);
    field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
}

// Tells whether a page may be left. Most faults are read from the red marks set by the field slots
// and are not worked out again, so a new required field needs a slot that marks it. With messages
// set, the first fault found is also reported and gets the focus.
bool ShortcutWizard::validateStage(QWidget *page, bool messages)
{
    // Returns true when there is no fault. Calls are joined by &&, so the first failure ends the
    // chain and one message is shown, not several.
    const auto check = [&](bool failed, const char *suffix, const char *text, QWidget *field) {
        if (failed && messages)
            fail(suffix, text, field);
        return !failed;
    };
    if (page == m_StartPage) {
        if (isMarked(m_ShortcutNameLabel)) {
            if (!messages)
                return false;
            // The mark does not say what is wrong with the name, so the causes are tried again: a
            // '/' first, then a name in use, and an empty name as what remains. The shortcut being
            // edited may keep its own name.
            const QString name = m_ShortcutNameLineEdit->text();
            Shortcut *found = Monitor::instance().shortcuts().findByName(name);
            if (name.contains(QLatin1Char('/')))
                fail(" - Shortcut name contains a forbidden character",
                     "Please enter a name with no '/' character.", m_ShortcutNameLineEdit);
            else if (found && found != m_Input)
                fail(" - A shortcut with the same name already exists",
                     "Please enter a different name for this shortcut.", m_ShortcutNameLineEdit);
            else
                fail(" - Shortcut name is missing", "Please enter a name for this shortcut.",
                     m_ShortcutNameLineEdit);
            return false;
        }
        return check(isMarked(m_IconLabel), " - Shortcut icon file doesn't exist",
                     "Please enter a valid icon file or leave the field blank.", m_IconLineEdit);
    }
    if (page == m_HostPage)
        return check(isMarked(m_HostNameLabel), " - Host name is missing",
                     "Enter a valid host name.", m_HostNameLineEdit);
    if (page == m_TerminalPage)
        return check(isMarked(m_TerminalPortCheckBox), " - Terminal port is missing or invalid",
                     "Please enter a valid port for this shortcut or uncheck \"Specific port\".",
                     m_TerminalPortLineEdit);
    if (page == m_ForwardingPage) {
        // A mark counts only for the forwarding mode in use; a red label left behind by another
        // mode does not hold up the stage.
        return check(m_ForwardingPortRadioButton->isChecked() && isMarked(m_ForwardingPortLabel),
                     " - Specific forwarding port is missing or invalid",
                     "Please enter a valid port or choose a different port forwarding mode.",
                     m_ForwardingPortLineEdit) &&
               check(m_ForwardingCommandRadioButton->isChecked() &&
                         isMarked(m_ForwardingCommandLabel),
                     " - Command port request is missing",
                     "Please enter a valid command or choose a different port forwarding "
                     "mode.",
                     m_ForwardingCommandLineEdit) &&
               check(m_ForwardingURLRadioButton->isChecked() && isMarked(m_ForwardingURLLabel),
                     " - HTTP port request URL is missing",
                     "Please enter a valid URL or choose a different port forwarding mode.",
                     m_ForwardingURLLineEdit);
    }
    if (page == m_AuthenticationPage) {
        return check(isMarked(m_CustomLoginLabel),
                     " - Custom Login file doesn't exist or incorrect",
                     "Please enter a valid Custom Login file or leave the field blank.",
                     m_CustomLoginLineEdit) &&
               check(isMarked(m_KeyFileLabel), " - SSH key file is missing or invalid",
                     "Please enter a valid SSH key file or choose a different authentication "
                     "method.",
                     m_KeyFileLineEdit);
    }
    if (page == m_HTTPPage)
        return check(isMarked(m_HTTPServerLabel), " - Web server URL is missing or invalid",
                     "Please enter a valid URL or choose a different connection type.",
                     m_HTTPServerLineEdit);
    if (page == m_ClientCertificatePage) {
        // The marks count for the certificate mode that is checked, so the disabled mode passes at
        // once.
        const bool file = m_ClientCertificateFileRadioButton->isChecked();
        // One label carries the mark for three search fields; the method picks the message and the
        // field to focus. Methods ANY and ASK match none of the tests and need no value.
        const bool store = m_ClientCertificateCryptoAPIRadioButton->isChecked() &&
                           isMarked(m_CryptoAPISearchLabel);
        const int method = m_CryptoAPISearchComboBox->currentIndex();
        const char *search = "Please enter a valid search method or choose a different search "
                             "method.";
        return check(file && isMarked(m_CertificateFileLabel),
                     " - Certificate file is missing or invalid",
                     "Please enter a valid certificate file or choose a different client "
                     "certificate mode.",
                     m_CertificateFileLineEdit) &&
               check(file && isMarked(m_CertificateKeyFileLabel),
                     " - Certificate key file is missing or invalid",
                     "Please enter a valid certificate key file or choose a different client "
                     "certificate mode.",
                     m_CertificateKeyFileLineEdit) &&
               check(store && method == HTTPShortcut::SUBJECT, " - Subject is missing or invalid",
                     search, m_SubjectLineEdit) &&
               check(store && method == HTTPShortcut::ISSUER,
                     " - Issuer method is missing or invalid", search, m_IssuerLineEdit) &&
               check(store && method == HTTPShortcut::HASH, " - Hash is missing or invalid", search,
                     m_HashLineEdit);
    }
    if (page == m_LocalPage) {
        return check(isMarked(m_LocalExecutableLabel),
                     " - Local executable file is missing or invalid",
                     "Please enter a valid executable file or choose a different connection "
                     "type.",
                     m_LocalExecutableLineEdit) &&
               check(isMarked(m_LocalWorkingDirectoryLabel),
                     " - Local working directory is invalid",
                     "Please enter a valid working directory or choose a different connection "
                     "type.",
                     m_LocalWorkingDirectoryLineEdit);
    }
    if (page == m_TerminalStringsPage) {
        // This step can change the list, and it does so without regard to the messages argument:
        // in automatic mode the required entry is added or corrected, and the user is told. The
        // next call finds the entry in place and goes on to check the rows.
        if (m_ForwardingAutoRadioButton->isChecked() && ensureAutoForwardingString()) {
            MessageBoxManager::instance()->enqueue(
                productTitle(tr(" - Auto Port forwarding...")),
                tr("Please check the following:\n") +
                    tr(" - The required Terminal String for automatic port forwarding was "
                       "added ; \nplease confirm the execution order or change the port "
                       "forwarding type."),
                this, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton, nullptr);
            m_TerminalStringsTableView->setFocus();
            return true;
        }
        const TerminalStringList &list = m_TerminalStringsModel.list();
        // Rows are checked from the bottom up, so with several faulty rows the lowest is the one
        // reported.
        for (int row = int(list.size()) - 1; row >= 0; --row) {
            const TerminalString &entry = list.at(row);
            const char *suffix = nullptr;
            const char *text = nullptr;
            QLineEdit *field = nullptr;
            // An entry needs a string to look for, whatever its action; there is no separate field
            // to focus, as the string is edited in the table.
            if (entry.expectedString.isEmpty()) {
                suffix = " - Expected String is missing";
                text = "Please enter a string to look for.";
            } else if (entry.action == TerminalString::ExecuteCommand &&
                       isMarked(m_TerminalStringsCommandLabel)) {
                suffix = " - Command is missing";
                text = "Please enter a command to execute.";
                field = m_TerminalStringsCommandLineEdit;
            } else if (entry.action == TerminalString::StringToReturn &&
                       isMarked(m_TerminalStringsStringToSendLabel)) {
                suffix = " - String to return is missing";
                text = "Please enter a string to send.";
                field = m_TerminalStringsStringToSendLineEdit;
            } else {
                continue;
            }
            if (messages) {
                MessageBoxManager::instance()->enqueue(productTitle(tr(suffix)), tr(text), this,
                                                       QMessageBox::Critical, QMessageBox::Ok,
                                                       QMessageBox::NoButton, nullptr);
                m_TerminalStringsTableView->setFocus();
                // The row is made current first: that fills the detail editors with this entry, so
                // the field focused next shows its values.
                m_TerminalStringsTableView->setCurrentIndex(m_TerminalStringsModel.index(row, 0));
                if (field) {
                    field->setFocus();
                    field->selectAll();
                }
            }
            return false;
        }
    }
    return true;
}

// Navigation works by checking a stage button; its toggled slot then changes the page.
void ShortcutWizard::on_m_PreviousPushButton_clicked()
{
    const int current = currentStage();
    if (current - 1 >= 0)
        m_StageList.at(current - 1)->setChecked(true);
}

void ShortcutWizard::on_m_NextPushButton_clicked()
{
    // Checked with messages, so the user learns why the page cannot be left. The slot of the next
    // button asks again when the step is made.
    if (!validateStage(m_MainStackedWidget->currentWidget(), true))
        return;
    const int current = currentStage();
    if (current + 1 < m_StageMap.size())
        m_StageList.at(current + 1)->setChecked(true);
    else
        accept();
}

// Defines the toggled slot of one stage button, under the name by which Qt connects it to the
// widget. Only the checked side acts: in an exclusive group the button being left reports a change
// as well, and must not show its page.
#define STAGE_SLOT(n)                                                                              \
    void ShortcutWizard::on_m_Stage##n##PushButton_toggled(bool checked)                           \
    {                                                                                              \
        if (checked)                                                                               \
            showStage(m_Stage##n##PushButton);                                                     \
    }
STAGE_SLOT(1)
STAGE_SLOT(2)
STAGE_SLOT(3)
STAGE_SLOT(4)
STAGE_SLOT(5)
STAGE_SLOT(6)
STAGE_SLOT(7)
#undef STAGE_SLOT

bool ShortcutWizard::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the event and false lets the widget have it. The dialog's own events
    // go to the base class.
    if (watched == this)
        return QDialog::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (auto *button = qobject_cast<QPushButton *>(watched);
        button && m_StageList.contains(button)) {
        // Mouse events for the current stage's button are swallowed, so clicking it does nothing;
        // on another stage's button they pass.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
            type == QEvent::MouseButtonDblClick)
            return button->isChecked();
        // Space would press a button like a click, so it follows the same rule, and it is also
        // held back from a button that lacks the focus.
        if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space)
            return button->isChecked() || !button->hasFocus();
        return false;
    }
    if (watched == m_HostCommandTextEdit &&
        (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and Enter go to the Next button and never to the command field, so typing cannot
        // start a new line there. Both press and release are swallowed, but the press alone
        // triggers the click, which runs from the event loop once this event is done.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (type == QEvent::KeyPress && m_NextPushButton->isEnabled() &&
                m_NextPushButton->isVisible())
                QTimer::singleShot(0, m_NextPushButton,
                                   [this] { m_NextPushButton->animateClick(); });
            return true;
        }
        return false;
    }
    // Built on the first show only, as the widget pointer is set from then on. The event itself
    // goes on to the page.
    if (watched == m_TrlttyConfigPage && type == QEvent::Show && !m_TrlttyConfigWidget)
        buildTerminalSettingsPage();
    return false;
}

// --- Accept and reject -------------------------------------------------------

void ShortcutWizard::accept()
{
    // Builds the result for the chosen type. A direct shortcut comes from the working copy, which
    // carries the changes of the terminal settings page; for the other types that copy is of no
    // use and is deleted before a new object is made. The shortcut passed in is neither changed
    // nor deleted here.
    if (m_DirectRadioButton->isChecked()) {
        // m_Result and m_Working are now the same object, which the destructor takes as the sign
        // that it has been handed over.
        m_Result = buildDirectShortcut();
    } else {
        delete m_Working;
        m_Working = nullptr;
        if (m_HTTPRadioButton->isChecked()) {
            m_Result = buildHTTPShortcut();
        } else {
            auto *local = new LocalShortcut;
            local->setExecutable(nativeFilePath(m_LocalExecutableLineEdit->text()));
            local->setWorkingDirectory(nativeFilePath(m_LocalWorkingDirectoryLineEdit->text()));
            local->setParameters(m_LocalParametersLineEdit->text());
            m_Result = local;
        }
    }
    // Store, name and icon are common to the three types and are set last, on whichever object was
    // built.
    m_Result->setInSettings(m_StoreInSettingsCheckBox->isChecked());
    m_Result->setName(m_ShortcutNameLineEdit->text());
    m_Result->setIconFilePath(nativeFilePath(m_IconLineEdit->text()));
    QDialog::accept();
}

void ShortcutWizard::reject()
{
    // The working copy and the terminal settings changed in it are dropped. The result falls back
    // to the shortcut passed in, which is null for a new one.
    delete m_Working;
    m_Working = nullptr;
    m_Result = m_Input;
    QDialog::reject();
}

// --- Start page --------------------------------------------------------------

void ShortcutWizard::on_m_ShortcutNameLineEdit_textChanged(const QString &text)
{
    // Looked up with exact case, so a name that differs from a listed one only in its case is
    // accepted. Finding the shortcut under edit is no clash.
    Shortcut *found = Monitor::instance().shortcuts().findByName(text);
    setMark(m_ShortcutNameLabel,
            text.isEmpty() || text.contains(QLatin1Char('/')) || (found && found != m_Input));
    updateButtons();
}

void ShortcutWizard::on_m_IconLineEdit_textChanged(const QString &text)
{
    // The icon is optional: an empty field is fine, but a text must name an existing file.
    setMark(m_IconLabel, !text.isEmpty() && !isExistingFile(text));
    updateButtons();
}

// Opens a file dialog at the place the field points to and puts the chosen path in the field.
// Setting the text runs the field's own slot, which renews the mark and the buttons.
void ShortcutWizard::browseFile(QLineEdit *field, const char *caption, const QString &filter)
{
    DialogRunner::FileRequest request;
    request.parent = this;
    request.title = tr(caption);
    request.directory = startFolder(field->text());
    request.filter = filter;
    const QStringList chosen = DialogRunner::runFileDialog(request);
    // A cancelled dialog gives no path, and the field keeps what it had.
    const QString path = chosen.isEmpty() ? QString() : nativeFilePath(chosen.first());
    if (path.isEmpty())
        return;
    field->setText(path);
    // Moves the view to the start, since a long path would otherwise show only its end.
    field->setCursorPosition(0);
}

void ShortcutWizard::on_m_IconPushButton_clicked()
{
    browseFile(m_IconLineEdit, "Choose an icon",
               tr("Icons (*.png *.xpm *.jpg *.tiff *.bmp *.gif *.ico *.svg)"));
}

// Sets up stages and authentication widgets for a direct connection. applyProtocol also calls it
// by hand, as a change between TELNET and SSH alters the stages without toggling this button.
void ShortcutWizard::on_m_DirectRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    rebuildStages();
    m_OptionalLabel->show();
    // Shell, Kerberos and key file options exist for SSH alone; under TELNET they are hidden and
    // disabled together.
    const bool ssh = m_SSHRadioButton->isChecked() || m_SSH2RadioButton->isChecked();
    for (QWidget *widget :
         {static_cast<QWidget *>(m_HostCommandShellCheckBox),
          static_cast<QWidget *>(m_AuthenticationGroupBox),
          static_cast<QWidget *>(m_KerberosCheckBox), static_cast<QWidget *>(m_KeyFileLabel),
          static_cast<QWidget *>(m_KeyFileLineEdit), static_cast<QWidget *>(m_KeyFilePushButton)}) {
        widget->setVisible(ssh);
        widget->setEnabled(ssh);
    }
    m_PasswordRequiredCheckBox->setVisible(true);
    m_PasswordRequiredCheckBox->setEnabled(true);
    QLayout *details = m_AuthenticationDetailsGroupBox->layout();
    if (ssh) {
        m_AuthenticationDetailsGroupBox->setFlat(false);
        m_AuthenticationDetailsGroupBox->setTitle(QString());
        const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
        details->setContentsMargins(margin, margin, margin, margin);
        // A spacing of -1 hands the choice back to the style, undoing the 0 set for TELNET or
        // HTTP.
        details->setSpacing(-1);
        // The same button height plus two that evenOutSizes uses; the other branches set it to 0.
        m_UserLabel->setMinimumHeight(m_KeyFilePushButton->sizeHint().height() + 2);
    } else {
        m_AuthenticationDetailsGroupBox->setFlat(true);
        m_AuthenticationDetailsGroupBox->setTitle(
            QCoreApplication::translate("ShortcutWizard", "Authentication"));
        details->setContentsMargins(0, 0, 0, 0);
        details->setSpacing(0);
        m_UserLabel->setMinimumHeight(0);
        // The mode buttons are hidden under TELNET, so a Kerberos choice made earlier would stay
        // in force unseen.
        m_AuthenticationStandardRadioButton->setChecked(true);
    }
    updateButtons();
}

// Sets up stages and authentication widgets for a web server. The server field's slot calls it
// again while the URL is typed, because the scheme decides whether there is a client certificate
// stage.
void ShortcutWizard::on_m_HTTPRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    rebuildStages();
    m_OptionalLabel->show();
    for (QWidget *widget :
         {static_cast<QWidget *>(m_HostCommandShellCheckBox),
          static_cast<QWidget *>(m_AuthenticationGroupBox),
          static_cast<QWidget *>(m_KerberosCheckBox), static_cast<QWidget *>(m_KeyFileLabel),
          static_cast<QWidget *>(m_KeyFileLineEdit), static_cast<QWidget *>(m_KeyFilePushButton)}) {
        widget->setVisible(false);
        widget->setEnabled(false);
    }
    m_AuthenticationDetailsGroupBox->setFlat(true);
    m_AuthenticationDetailsGroupBox->setTitle(
        QCoreApplication::translate("ShortcutWizard", "Authentication"));
    m_AuthenticationDetailsGroupBox->layout()->setContentsMargins(0, 0, 0, 0);
    m_AuthenticationDetailsGroupBox->layout()->setSpacing(0);
    m_UserLabel->setMinimumHeight(0);
    m_AuthenticationStandardRadioButton->setChecked(true);
    // The box is hidden for HTTP, but applyAuthentication still reads it, so it is ticked before
    // it goes out of reach.
    m_PasswordRequiredCheckBox->setChecked(true);
    m_PasswordRequiredCheckBox->setEnabled(false);
    m_PasswordRequiredCheckBox->setVisible(false);
    updateButtons();
}

void ShortcutWizard::on_m_LocalRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    rebuildStages();
    // A local shortcut has just its start and local pages, so the label about optional stages does
    // not apply.
    m_OptionalLabel->hide();
    m_HostCommandShellCheckBox->setVisible(false);
    m_HostCommandShellCheckBox->setEnabled(false);
    updateButtons();
}

// --- Host and terminal pages -------------------------------------------------

void ShortcutWizard::on_m_HostNameLineEdit_textChanged(const QString &text)
{
    setMark(m_HostNameLabel, text.isEmpty());
    updateButtons();
}

void ShortcutWizard::applyProtocol(const QString &defaultPort)
{
    // Called by hand because the Direct button does not toggle; the forwarding stage and the SSH
    // options must follow the protocol.
    on_m_DirectRadioButton_toggled(true);
    // The port shown follows the protocol until "Specific port" is ticked; from then on the number
    // is the user's.
    if (!m_TerminalPortCheckBox->isChecked())
        m_TerminalPortLineEdit->setText(defaultPort);
    // Defaults go only into an empty list, and never when a direct shortcut is edited: the
    // constructor selects SSH2 before that shortcut is loaded, and one stored without strings is
    // to stay without them.
    if (!m_TerminalStringsModel.list().isEmpty() ||
        (m_Input && m_Input->type() == Shortcut::Direct))
        return;
    m_TerminalStringsModel.resetList(DirectShortcut::defaultTerminalStrings());
    // Port "22" tells SSH from TELNET here. With Kerberos chosen, the default list's "Access
    // denied" entry gets the Kerberos wording.
    if (defaultPort == QLatin1String("22") && !m_AuthenticationStandardRadioButton->isChecked())
        m_TerminalStringsModel.replaceEntry(accessDeniedEntry(true));
    m_TerminalStringsTableView->resizeColumnsToContents();
    m_TerminalStringsTableView->resizeRowsToContents();
}

void ShortcutWizard::on_m_TELNETRadioButton_toggled(bool checked)
{
    if (checked)
        applyProtocol(QStringLiteral("23"));
}

void ShortcutWizard::on_m_SSHRadioButton_toggled(bool checked)
{
    if (checked)
        applyProtocol(QStringLiteral("22"));
}

void ShortcutWizard::on_m_SSH2RadioButton_toggled(bool checked)
{
    if (checked)
        applyProtocol(QStringLiteral("22"));
}

void ShortcutWizard::on_m_TerminalPortCheckBox_stateChanged(int state)
{
    const bool checked = state == Qt::Checked;
    m_TerminalPortLineEdit->setEnabled(checked);
    // With the box cleared the number no longer matters, so its mark goes at once. Ticking it
    // judges the text already in the field, which may have been left invalid.
    if (!checked) {
        setMark(m_TerminalPortCheckBox, false);
        updateButtons();
    } else {
        on_m_TerminalPortLineEdit_textChanged(m_TerminalPortLineEdit->text());
    }
}

void ShortcutWizard::on_m_TerminalPortLineEdit_textChanged(const QString &text)
{
    // The mark sits on the check box, not on a label, and a bad number counts only while the box
    // is ticked.
    setMark(m_TerminalPortCheckBox, m_TerminalPortCheckBox->isChecked() && !isPort(text));
    updateButtons();
}

// --- Forwarding page ---------------------------------------------------------

void ShortcutWizard::on_m_ForwardingDisabledRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    // Disabled before the three slots run: they mark a field only while it is enabled up to the
    // dialog, so this order clears marks left from another mode.
    m_ForwardingDetailsGroupBox->setEnabled(false);
    m_ForwardingStackedWidget->setCurrentWidget(m_ForwardingPortPage);
    on_m_ForwardingPortLineEdit_textChanged(m_ForwardingPortLineEdit->text());
    on_m_ForwardingCommandLineEdit_textChanged(m_ForwardingCommandLineEdit->text());
    on_m_ForwardingURLLineEdit_textChanged(m_ForwardingURLLineEdit->text());
}

void ShortcutWizard::on_m_ForwardingAutoRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    m_ForwardingDetailsGroupBox->setEnabled(true);
    m_ForwardingStackedWidget->setCurrentWidget(m_ForwardingAutoPage);
    // The entry is added at once, so it can be seen and ordered on the terminal strings page;
    // validateStage makes sure of it again later.
    ensureAutoForwardingString();
}

void ShortcutWizard::on_m_ForwardingPortRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    // The group is enabled before the slot runs, as a field that counts as disabled would not be
    // marked.
    m_ForwardingDetailsGroupBox->setEnabled(true);
    on_m_ForwardingPortLineEdit_textChanged(m_ForwardingPortLineEdit->text());
    m_ForwardingStackedWidget->setCurrentWidget(m_ForwardingPortPage);
}

void ShortcutWizard::on_m_ForwardingCommandRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    m_ForwardingDetailsGroupBox->setEnabled(true);
    on_m_ForwardingCommandLineEdit_textChanged(m_ForwardingCommandLineEdit->text());
    m_ForwardingStackedWidget->setCurrentWidget(m_ForwardingCommandPage);
}

void ShortcutWizard::on_m_ForwardingURLRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    m_ForwardingDetailsGroupBox->setEnabled(true);
    on_m_ForwardingURLLineEdit_textChanged(m_ForwardingURLLineEdit->text());
    m_ForwardingStackedWidget->setCurrentWidget(m_ForwardingURLPage);
}

void ShortcutWizard::on_m_ForwardingAutoMinSpinBox_valueChanged(int value)
{
    // Keeps the range in order by pushing the upper end along. With 2000 to 3000, a minimum of
    // 4000 moves the maximum to 4000; the slot this triggers finds both equal and stops there.
    if (m_ForwardingAutoMaxSpinBox->value() < value)
        m_ForwardingAutoMaxSpinBox->setValue(std::min(value, 65535));
}

void ShortcutWizard::on_m_ForwardingAutoMaxSpinBox_valueChanged(int value)
{
    // The counterpart: a maximum set below the minimum pulls the minimum down, though not below
    // 1025.
    if (value < m_ForwardingAutoMinSpinBox->value())
        m_ForwardingAutoMinSpinBox->setValue(std::max(value, 1025));
}

void ShortcutWizard::on_m_ForwardingPortLineEdit_textChanged(const QString &text)
{
    // isEnabledTo looks at the widgets between the field and the dialog, so the result does not
    // depend on whether the dialog itself is disabled.
    setMark(m_ForwardingPortLabel, m_ForwardingPortLineEdit->isEnabledTo(this) && !isPort(text));
    updateButtons();
}

void ShortcutWizard::on_m_ForwardingCommandLineEdit_textChanged(const QString &text)
{
    setMark(m_ForwardingCommandLabel,
            m_ForwardingCommandLineEdit->isEnabledTo(this) && text.isEmpty());
    updateButtons();
}

void ShortcutWizard::on_m_ForwardingURLLineEdit_textChanged(const QString &text)
{
    setMark(m_ForwardingURLLabel, m_ForwardingDetailsGroupBox->isEnabledTo(this) && !hasHost(text));
    updateButtons();
}

// --- Authentication page -----------------------------------------------------

void ShortcutWizard::on_m_AuthenticationStandardRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    m_AuthenticationStackedWidget->setCurrentWidget(m_AuthenticationStandardPage);
    // The whole entry is exchanged, so the message speaks of login data and no longer of Kerberos.
    m_TerminalStringsModel.replaceEntry(accessDeniedEntry(false));
    // The pointer is null until the terminal settings page has been shown;
    // buildTerminalSettingsPage applies the mode itself then.
    if (m_GssapiCheckBox) {
        m_GssapiCheckBox->setChecked(false);
        m_GssapiCheckBox->setEnabled(false);
    }
}

void ShortcutWizard::on_m_AuthenticationKerberosRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    m_AuthenticationStackedWidget->setCurrentWidget(m_AuthenticationKerberosPage);
    m_TerminalStringsModel.replaceEntry(accessDeniedEntry(true));
    if (m_GssapiCheckBox) {
        // Kerberos ticks the box and unlocks it, so the user may still clear it; the standard mode
        // clears it and locks it.
        m_GssapiCheckBox->setChecked(true);
        m_GssapiCheckBox->setEnabled(true);
    }
}

void ShortcutWizard::on_m_KeyFileLineEdit_textChanged(const QString &text)
{
    // No key file is needed, but one that is named must exist.
    setMark(m_KeyFileLabel, !text.isEmpty() && !isExistingFile(text));
    updateButtons();
}

void ShortcutWizard::on_m_KeyFilePushButton_clicked()
{
    browseFile(m_KeyFileLineEdit, "Choose a Private key file",
               tr("trltty key file (*.ppk)") + QLatin1String(";;") +
                   tr(" OpenSSH key file (id_*)") + QLatin1String(";;") +
                   tr("Tectia SSH key file (*)") + QLatin1String(";;(*)"));
}

// Tries the named form as a login box. It is marked unless the file opens, loads as a form and
// passes LoginBox::checkCustomForm. This runs on each change of the text, but a path being typed
// is read only once it names an existing file.
void ShortcutWizard::on_m_CustomLoginLineEdit_textChanged(const QString &text)
{
    // An empty field means no custom form and is accepted.
    if (text.isEmpty()) {
        setMark(m_CustomLoginLabel, false);
        updateButtons();
        return;
    }
    bool usable = false;
    QFile file(text);
    if (isExistingFile(text) && file.open(QIODevice::ReadOnly)) {
        QUiLoader loader;
        // The form is really built, as a child of the dialog, merely to look at its items, and
        // deleted after the check. A file that is no form gives null: the field is marked and no
        // message appears.
        QWidget *form = loader.load(&file, this);
        file.close();
        if (form) {
            // One bit per fault, 0 when the form will do; several faults are reported together in
            // one message.
            const int faults = LoginBox::checkCustomForm(form);
            usable = faults == 0;
            if (!usable) {
                QString message;
                if (faults &
                    (LoginBox::NoOKButton | LoginBox::NoCancelButton | LoginBox::NoUserNameLabel |
                     LoginBox::NoUserNameEdit | LoginBox::NoPasswordLabel |
                     LoginBox::NoPasswordEdit | LoginBox::NoSaveCheckBox)) {
                    message = tr("The following items are missing:");
                    const QPair<int, const char *> lines[] = {
                        {LoginBox::NoOKButton, "\n- A QPushButton named \"m_OKPushButton\""},
                        {LoginBox::NoCancelButton,
                         "\n- A QPushButton named \"m_CancelPushButton\""},
                        {LoginBox::NoUserNameLabel, "\n- A QLabel named \"m_UserNameLabel\""},
                        {LoginBox::NoUserNameEdit, "\n- A QLineEdit named \"m_UserNameLineEdit\""},
                        // The password items are named like the others.
                        {LoginBox::NoPasswordLabel, "\n- A QLabel named \"m_PasswordLabel\""},
                        {LoginBox::NoPasswordEdit, "\n- A QLineEdit named \"m_PasswordLineEdit\""},
                        {LoginBox::NoSaveCheckBox, "\n- A QCheckBox named \"m_SaveCheckBox\""},
                    };
                    for (const auto &[bit, line] : lines) {
                        if (faults & bit)
                            message += tr(line);
                    }
                }
                if (faults & LoginBox::NotPlainWidget) {
                    // The line break is needed only when a list of missing items comes first.
                    if (!message.isEmpty())
                        message += QLatin1Char('\n');
                    message += tr("The form must be a QWidget");
                }
                MessageBoxManager::instance()->enqueue(tr("Invalid Custom Login file"), message,
                                                       this, QMessageBox::Warning, QMessageBox::Ok,
                                                       QMessageBox::NoButton, nullptr);
            }
            delete form;
        }
    }
    setMark(m_CustomLoginLabel, !usable);
    updateButtons();
}

void ShortcutWizard::on_m_CustomLoginPushButton_clicked()
{
    browseFile(m_CustomLoginLineEdit, "Choose a custom login page", tr("UI Files (*.ui)"));
}

// --- HTTP and client certificate pages ---------------------------------------

void ShortcutWizard::on_m_HTTPServerLineEdit_textChanged(const QString &text)
{
    setMark(m_HTTPServerLabel, !hasHost(text));
    // The certificate stage depends on the scheme, so changing "http" to "https" in the field has
    // to rebuild the stages.
    if (m_HTTPRadioButton->isChecked())
        on_m_HTTPRadioButton_toggled(true);
    updateButtons();
}

void ShortcutWizard::on_m_ClientCertificateDisabledRadioButton_toggled(bool checked)
{
    // Acts both ways: choosing another mode unchecks this button and so enables the details, which
    // is why the slots of the other two modes do not.
    m_ClientCertificateDetailsGroupBox->setEnabled(!checked);
    updateButtons();
}

void ShortcutWizard::on_m_ClientCertificateFileRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    // Both fields are judged now, because a field that was never changed has sent no signal and
    // its label would still be unmarked. The same goes for the search method below.
    on_m_CertificateFileLineEdit_textChanged(m_CertificateFileLineEdit->text());
    on_m_CertificateKeyFileLineEdit_textChanged(m_CertificateKeyFileLineEdit->text());
    m_ClientCertificateStackedWidget->setCurrentWidget(m_CertificatePage);
}

void ShortcutWizard::on_m_ClientCertificateCryptoAPIRadioButton_toggled(bool checked)
{
    if (!checked)
        return;
    on_m_CryptoAPISearchComboBox_currentIndexChanged(m_CryptoAPISearchComboBox->currentIndex());
    m_ClientCertificateStackedWidget->setCurrentWidget(m_CryptoAPIPage);
}

void ShortcutWizard::on_m_CertificateFileLineEdit_textChanged(const QString &text)
{
    // In file mode a certificate is required, so an empty field is marked too.
    setMark(m_CertificateFileLabel, !isExistingFile(text));
    // A ".p12" or ".pfx" file brings its own key, so the key widgets are locked for it.
    const bool bundle = isBundle(QFileInfo(text).fileName());
    for (QWidget *widget : {static_cast<QWidget *>(m_CertificateKeyFileLabel),
                            static_cast<QWidget *>(m_CertificateKeyFileLineEdit),
                            static_cast<QWidget *>(m_CertificateKeyFilePushButton)})
        widget->setEnabled(!bundle);
    // The key rule runs both ways: a key mark cleared for a bundle must come
    // back when the certificate stops being one.
    on_m_CertificateKeyFileLineEdit_textChanged(bundle ? QString()
                                                       : m_CertificateKeyFileLineEdit->text());
    updateButtons();
}

void ShortcutWizard::on_m_CertificateKeyFileLineEdit_textChanged(const QString &text)
{
    // Reads the certificate field as well as its own text, so the slot of the certificate field
    // has to call it whenever that one changes.
    setMark(m_CertificateKeyFileLabel,
            !isBundle(m_CertificateFileLineEdit->text()) && !isExistingFile(text));
    updateButtons();
}

void ShortcutWizard::on_m_CertificateFilePushButton_clicked()
{
    browseFile(m_CertificateFileLineEdit, "Choose a client certificate file",
               tr("PEM certificate (%1);;PKCS12 certificate bundle (%2)")
                   .arg(QStringLiteral("*.pem *.cer *.crt"), QStringLiteral("*.p12 *.pfx")));
}

void ShortcutWizard::on_m_CertificateKeyFilePushButton_clicked()
{
    browseFile(m_CertificateKeyFileLineEdit, "Choose a client certificate key file",
               tr("PEM certificate key (*.key)"));
}

void ShortcutWizard::on_m_CryptoAPISearchComboBox_currentIndexChanged(int index)
{
    // The first three methods in the order of the combo box: subject, issuer, hash. Both tables
    // are read with the box's index, so an item moved there must be moved here.
    QLineEdit *fields[] = {m_SubjectLineEdit, m_IssuerLineEdit, m_HashLineEdit};
    QWidget *pages[] = {m_SubjectPage, m_IssuerPage, m_HashPage};
    if (index >= 0 && index <= 2) {
        m_CryptoAPIStackedWidget->setEnabled(true);
        m_CryptoAPIStackedWidget->setCurrentWidget(pages[index]);
        // The three fields share one mark, so the slot of the subject field judges the text of
        // whichever field is now shown.
        on_m_SubjectLineEdit_textChanged(fields[index]->text());
        updateButtons();
    } else if (index == 3 || index == 4) {
        // ANY and ASK take no value: the fields are locked and the shared mark is cleared. An
        // index of -1 matches neither branch and changes nothing.
        m_CryptoAPIStackedWidget->setEnabled(false);
        setMark(m_CryptoAPISearchLabel, false);
        updateButtons();
    }
}

void ShortcutWizard::on_m_SubjectLineEdit_textChanged(const QString &text)
{
    setMark(m_CryptoAPISearchLabel, text.isEmpty());
    // Refreshed here too: Finish would otherwise stay disabled after the
    // value was typed.
    updateButtons();
}

void ShortcutWizard::on_m_IssuerLineEdit_textChanged(const QString &text)
{
    on_m_SubjectLineEdit_textChanged(text);
}

void ShortcutWizard::on_m_HashLineEdit_textChanged(const QString &text)
{
    on_m_SubjectLineEdit_textChanged(text);
}

// --- Local page --------------------------------------------------------------

void ShortcutWizard::on_m_LocalExecutableLineEdit_textChanged(const QString &text)
{
    // An executable here is a file with the execute permission.
    setMark(m_LocalExecutableLabel, !isExistingFile(text) || !QFileInfo(text).isExecutable());
    updateButtons();
}

void ShortcutWizard::on_m_LocalExecutablePushButton_clicked()
{
    browseFile(m_LocalExecutableLineEdit, "Choose an executable file",
               tr("Executable file (%1)").arg(QStringLiteral("*")));
}

void ShortcutWizard::on_m_LocalWorkingDirectoryLineEdit_textChanged(const QString &text)
{
    // Optional, but a text must name a folder that exists.
    setMark(m_LocalWorkingDirectoryLabel, !text.isEmpty() && !QFileInfo(text).isDir());
    updateButtons();
}

void ShortcutWizard::on_m_LocalWorkingDirectoryPushButton_clicked()
{
    DialogRunner::FileRequest request;
    request.kind = DialogRunner::FileKind::OpenDirectory;
    request.parent = this;
    request.title = tr("Choose a working directory");
    const QString current = m_LocalWorkingDirectoryLineEdit->text();
    const QFileInfo info(current);
    request.directory = !current.isEmpty() && info.exists()
                            ? info.absoluteFilePath()
                            : QCoreApplication::applicationDirPath();
    const QStringList chosen = DialogRunner::runFileDialog(request);
    const QString path = chosen.isEmpty() ? QString() : nativeFilePath(chosen.first());
    if (path.isEmpty())
        return;
    // The field's slot checks the folder again and renews the mark.
    m_LocalWorkingDirectoryLineEdit->setText(path);
    m_LocalWorkingDirectoryLineEdit->setCursorPosition(0);
}

// --- Terminal strings page ---------------------------------------------------

void ShortcutWizard::updateTerminalStringsGroup(int action)
{
    // Picks the pages that fit an action, without writing to the entry. The combo box delegate
    // calls it while an action is still being chosen, so the pages may run ahead of the list.
    // Ending the terminal has a page of check boxes of its own; the other actions share the second
    // one.
    m_TerminalStringsCheckboxStackedWidget->setCurrentWidget(action == TerminalString::EndTerminal
                                                                 ? m_TerminalStringsEndTerminalPage
                                                                 : m_TerminalStringsOncePage);
    QWidget *detail = m_TerminalStringsEmptyPage;
    switch (action) {
    case TerminalString::InputBox:
    case TerminalString::MessageBox:
    case TerminalString::AskPassword:
    case TerminalString::EndTerminal:
        detail = m_TerminalStringsDialogPage;
        break;
    case TerminalString::ExecuteCommand:
        detail = m_TerminalStringsCommandPage;
        break;
    case TerminalString::StringToReturn:
        detail = m_TerminalStringsStringToSendPage;
        break;
    // Actions without further settings, port forwarding among them, show the empty page.
    default:
        break;
    }
    m_TerminalStringsStackedWidget->setCurrentWidget(detail);
    // Four actions share the dialog page, but a default value makes sense only where the user
    // types an answer.
    const bool defaultValue = action == TerminalString::InputBox;
    m_TerminalStringsDefaultValueLabel->setVisible(defaultValue);
    m_TerminalStringsDefaultValueLabel->setEnabled(defaultValue);
    m_TerminalStringsDefaultValueLineEdit->setVisible(defaultValue);
    m_TerminalStringsDefaultValueLineEdit->setEnabled(defaultValue);
    updateButtons();
}

void ShortcutWizard::onTerminalStringsTableViewSelectionChanged()
{
    QList<int> rows;
    for (const QModelIndex &index : m_TerminalStringsTableView->selectionModel()->selectedRows(0))
        rows.append(index.row());
    const bool any = !rows.isEmpty();
    const int count = m_TerminalStringsModel.rowCount();
    m_TerminalStringsDeletePushButton->setEnabled(any);
    m_TerminalStringsPageGroupBox->setEnabled(any);
    // The selected rows move together, so one of them at the top blocks Up and one at the bottom
    // blocks Down.
    m_TerminalStringsUpPushButton->setEnabled(any && !rows.contains(0));
    m_TerminalStringsDownPushButton->setEnabled(any && !rows.contains(count - 1));
}

void ShortcutWizard::onTerminalStringsTableViewCurrentRowChanged(const QModelIndex &current)
{
    // No current row, as after the last entry is deleted: the editors would have nothing to show,
    // so the empty page is put in front.
    if (!current.isValid() || current.row() >= m_TerminalStringsModel.rowCount()) {
        m_TerminalStringsCheckboxStackedWidget->setCurrentWidget(m_TerminalStringsOncePage);
        m_TerminalStringsStackedWidget->setCurrentWidget(m_TerminalStringsEmptyPage);
        updateButtons();
        return;
    }
    const int row = current.row();
    // The pages are chosen before the editors are filled; this writes nothing, so it needs no
    // guard.
    updateTerminalStringsGroup(
        TerminalString::actionFromText(m_TerminalStringsModel.index(row, 1).data().toString()));
    // A copy, so the values read below cannot change while the editors are being set.
    const TerminalString entry = m_TerminalStringsModel.list().at(row);
    // While this is set, currentTerminalString() gives null. The setters below send the same
    // signals as the user's input, and their slots would otherwise write to the entry in the
    // middle of the filling.
    m_FillingEditors = true;
    m_TerminalStringsOnceCheckBox->setChecked(entry.once);
    m_TerminalStringsIgnoreCheckBox->setChecked(entry.ignoreRemaining);
    m_TerminalStringsRestartCheckBox->setChecked(entry.restart);
    m_TerminalStringsClearPasswordCheckBox->setChecked(entry.clearPassword);
    // Two check boxes show the one clearPassword field, and the slot of either writes it; here
    // they are made equal.
    m_TerminalStringsClearPasswordCheckBox_2->setChecked(
        m_TerminalStringsClearPasswordCheckBox->isChecked());
    m_TerminalStringsTitleLineEdit->setText(entry.title);
    m_TerminalStringsTitleLineEdit->setCursorPosition(0);
    // The box and the stack use the same order: index 0 for a message text of the entry's own,
    // index 1 for the number of lines.
    m_TerminalStringsStaticMessageComboBox->setCurrentIndex(entry.useMessage ? 0 : 1);
    m_TerminalStringsMessageStackedWidget->setCurrentIndex(entry.useMessage ? 0 : 1);
    m_TerminalStringsMessageSpinBox->setValue(entry.messageLineCount);
    m_TerminalStringsMessageLineEdit->setText(entry.message);
    m_TerminalStringsMessageLineEdit->setCursorPosition(0);
    m_TerminalStringsDefaultValueLineEdit->setText(entry.defaultValue);
    m_TerminalStringsDefaultValueLineEdit->setCursorPosition(0);
    m_TerminalStringsCommandLineEdit->setText(entry.command);
    m_TerminalStringsCommandLineEdit->setCursorPosition(0);
    // Called by hand: when the new row has the same command as the last one, setText sends no
    // signal, and the mark must still be that of this row. The string to send is treated alike.
    on_m_TerminalStringsCommandLineEdit_textChanged(entry.command);
    // A negative timeout means none. An entry with 30 shows a ticked box and 30; one with -1 shows
    // a cleared box and a disabled 0.
    m_TerminalStringsTimeoutCheckBox->setChecked(entry.timeout >= 0);
    m_TerminalStringsTimeoutSpinBox->setEnabled(entry.timeout >= 0);
    m_TerminalStringsTimeoutSpinBox->setValue(std::max(entry.timeout, 0));
    m_TerminalStringsSendResultCheckBox->setChecked(entry.sendResult);
    m_TerminalStringsStringToSendLineEdit->setText(entry.stringToReturn);
    m_TerminalStringsStringToSendLineEdit->setCursorPosition(0);
    on_m_TerminalStringsStringToSendLineEdit_textChanged(entry.stringToReturn);
    m_FillingEditors = false;
}

void ShortcutWizard::onTerminalStringsTableViewDataChanged(const QModelIndex &topLeft,
                                                           const QModelIndex &bottomRight)
{
    const QModelIndex current = m_TerminalStringsTableView->currentIndex();
    if (!topLeft.isValid() || !bottomRight.isValid() || !current.isValid())
        return;
    // Only a change that covers the current cell matters; the pages of another row's action are
    // not on display.
    if (current.row() < topLeft.row() || current.row() > bottomRight.row() ||
        current.column() < topLeft.column() || current.column() > bottomRight.column())
        return;
    updateTerminalStringsGroup(TerminalString::actionFromText(
        m_TerminalStringsModel.index(current.row(), 1).data().toString()));
}

void ShortcutWizard::selectTerminalStringRow(int row, bool add)
{
    // Through the selection model: the view's own row selection needs a
    // laid-out header, which a page not shown yet lacks.
    const QModelIndex index = m_TerminalStringsModel.index(row, 0);
    QItemSelectionModel *selection = m_TerminalStringsTableView->selectionModel();
    // Makes the row current as well as selected, which fills the detail editors. With add, rows
    // already selected stay so; the Up and Down slots need that to rebuild a selection of several
    // rows.
    selection->setCurrentIndex(
        index, (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
                   QItemSelectionModel::Rows);
}

void ShortcutWizard::on_m_TerminalStringsNewPushButton_clicked()
{
    const int row = m_TerminalStringsModel.rowCount();
    // The new entry waits for an empty string, so the stage is invalid, and Finish disabled, until
    // a string has been entered.
    m_TerminalStringsModel.insertRows(row, 1);
    selectTerminalStringRow(row);
    updateButtons();
}

void ShortcutWizard::on_m_TerminalStringsDeletePushButton_clicked()
{
    // The rows are noted first, because both the removal and the new selection below change what
    // the view reports.
    QList<int> rows;
    for (const QModelIndex &index : m_TerminalStringsTableView->selectionModel()->selectedRows(0))
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    // From the bottom up, so that the row numbers still to come stay right: with rows 1 and 3,
    // removing 1 first would turn the old 3 into 2.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        m_TerminalStringsModel.removeRows(rows.at(i), 1);
        const int count = m_TerminalStringsModel.rowCount();
        // Selects what moved into the gap, or the new last row. Deleting row 4 of five leaves
        // four, and min(4, 3) selects row 3.
        if (count > 0)
            selectTerminalStringRow(std::min(rows.at(i), count - 1));
    }
    if (m_TerminalStringsModel.rowCount() == 0) {
        m_TerminalStringsCheckboxStackedWidget->setCurrentWidget(m_TerminalStringsOncePage);
        m_TerminalStringsStackedWidget->setCurrentWidget(m_TerminalStringsEmptyPage);
    }
    updateButtons();
}

void ShortcutWizard::on_m_TerminalStringsUpPushButton_clicked()
{
    QList<int> rows;
    for (const QModelIndex &index : m_TerminalStringsTableView->selectionModel()->selectedRows(0))
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    // swapRows moves contents and not the selection, so the old selection is cleared and rebuilt
    // on the new rows.
    m_TerminalStringsTableView->clearSelection();
    m_TerminalStringsTableView->setSelectionMode(QAbstractItemView::MultiSelection);
    // From the top down, so a block keeps its order: with A B C D and C, D selected, the swaps 1-2
    // and 2-3 give A C D B. From the bottom up it would become A D B C.
    for (int row : std::as_const(rows)) {
        if (row >= 1 && row < m_TerminalStringsModel.rowCount()) {
            m_TerminalStringsModel.swapRows(row - 1, row);
            selectTerminalStringRow(row - 1, true);
        }
    }
    m_TerminalStringsTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_TerminalStringsTableView->setFocus();
}

void ShortcutWizard::on_m_TerminalStringsDownPushButton_clicked()
{
    QList<int> rows;
    for (const QModelIndex &index : m_TerminalStringsTableView->selectionModel()->selectedRows(0))
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    m_TerminalStringsTableView->clearSelection();
    m_TerminalStringsTableView->setSelectionMode(QAbstractItemView::MultiSelection);
    // The mirror image of Up, from the bottom: with A B C D and B, C selected, the swaps 2-3 and
    // 1-2 give A D B C.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const int row = rows.at(i);
        if (row < m_TerminalStringsModel.rowCount() - 1) {
            m_TerminalStringsModel.swapRows(row, row + 1);
            selectTerminalStringRow(row + 1, true);
        }
    }
    m_TerminalStringsTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_TerminalStringsTableView->setFocus();
}

// The entry the detail editors write to, or null when no row is current or the editors are being
// filled; callers must test for that. It points into the model's list and holds only until the
// list changes, so it is used at once and not kept.
TerminalString *ShortcutWizard::currentTerminalString()
{
    const QModelIndex current = m_TerminalStringsTableView->selectionModel()->currentIndex();
    if (m_FillingEditors || !current.isValid() ||
        current.row() >= m_TerminalStringsModel.rowCount())
        return nullptr;
    // A write through this pointer sends no dataChanged. That is enough for values the table does
    // not show; the string and the action go through setData.
    return &m_TerminalStringsModel.list()[current.row()];
}

void ShortcutWizard::setTerminalStringFlag(bool TerminalString::*flag, int state)
{
    // The member pointer names the flag to write, so the check box slots share this one test for a
    // current entry.
    if (TerminalString *entry = currentTerminalString())
        entry->*flag = state == Qt::Checked;
}

void ShortcutWizard::on_m_TerminalStringsOnceCheckBox_stateChanged(int state)
{
    setTerminalStringFlag(&TerminalString::once, state);
}

void ShortcutWizard::on_m_TerminalStringsIgnoreCheckBox_stateChanged(int state)
{
    setTerminalStringFlag(&TerminalString::ignoreRemaining, state);
}

void ShortcutWizard::on_m_TerminalStringsRestartCheckBox_stateChanged(int state)
{
    setTerminalStringFlag(&TerminalString::restart, state);
}

void ShortcutWizard::on_m_TerminalStringsClearPasswordCheckBox_stateChanged(int state)
{
    setTerminalStringFlag(&TerminalString::clearPassword, state);
}

void ShortcutWizard::on_m_TerminalStringsClearPasswordCheckBox_2_stateChanged(int state)
{
    setTerminalStringFlag(&TerminalString::clearPassword, state);
}

void ShortcutWizard::on_m_TerminalStringsSendResultCheckBox_stateChanged(int state)
{
    setTerminalStringFlag(&TerminalString::sendResult, state);
}

void ShortcutWizard::on_m_TerminalStringsTitleLineEdit_editingFinished()
{
    // Stored when Return is pressed or the field loses the focus, not with each letter; the
    // message and the default value work the same way.
    if (TerminalString *entry = currentTerminalString())
        entry->title = m_TerminalStringsTitleLineEdit->text();
}

void ShortcutWizard::on_m_TerminalStringsStaticMessageComboBox_currentIndexChanged(int index)
{
    // The page is switched even while the editors are being filled or no row is current; only the
    // write needs an entry.
    m_TerminalStringsMessageStackedWidget->setCurrentIndex(index);
    if (TerminalString *entry = currentTerminalString())
        entry->useMessage = index == 0;
}

void ShortcutWizard::on_m_TerminalStringsMessageLineEdit_editingFinished()
{
    if (TerminalString *entry = currentTerminalString())
        entry->message = m_TerminalStringsMessageLineEdit->text();
}

void ShortcutWizard::on_m_TerminalStringsMessageSpinBox_valueChanged(int value)
{
    m_TerminalStringsMessageLinesLabel->setText(value > 1 ? tr("lines") : tr("line"));
    if (TerminalString *entry = currentTerminalString())
        entry->messageLineCount = value;
}

void ShortcutWizard::on_m_TerminalStringsDefaultValueLineEdit_editingFinished()
{
    if (TerminalString *entry = currentTerminalString())
        entry->defaultValue = m_TerminalStringsDefaultValueLineEdit->text();
}

void ShortcutWizard::on_m_TerminalStringsCommandLineEdit_textChanged(const QString &text)
{
    setMark(m_TerminalStringsCommandLabel, text.isEmpty());
    // During filling the editors hold a mix of the old and the new row, so the stages are not
    // judged then.
    if (!m_FillingEditors)
        updateButtons();
    // An empty command is not stored: the entry keeps its last text, while the red label keeps the
    // stage from passing for an entry that runs a command.
    if (text.isEmpty())
        return;
    if (TerminalString *entry = currentTerminalString())
        entry->command = text;
}

void ShortcutWizard::on_m_TerminalStringsTimeoutCheckBox_stateChanged(int state)
{
    const bool checked = state == Qt::Checked;
    m_TerminalStringsTimeoutSpinBox->setEnabled(checked);
    // Clearing the box stores -1, the value that loading shows as a cleared box. The number stays
    // in the disabled field.
    if (!checked) {
        if (TerminalString *entry = currentTerminalString())
            entry->timeout = -1;
    }
}

void ShortcutWizard::on_m_TerminalStringsTimeoutSpinBox_valueChanged(int value)
{
    if (TerminalString *entry = currentTerminalString())
        entry->timeout = value;
}

void ShortcutWizard::on_m_TerminalStringsStringToSendLineEdit_textChanged(const QString &text)
{
    setMark(m_TerminalStringsStringToSendLabel, text.isEmpty());
    if (!m_FillingEditors)
        updateButtons();
    // As with the command: an empty string is marked but does not overwrite the entry.
    if (text.isEmpty())
        return;
    if (TerminalString *entry = currentTerminalString())
        entry->stringToReturn = text;
}

// Makes sure that the list has the entry that automatic forwarding waits for, and answers whether
// it had to change something. validateStage warns the user only on true, so a second call with the
// list in order must answer false.
bool ShortcutWizard::ensureAutoForwardingString()
{
    TerminalStringList &list = m_TerminalStringsModel.list();
    // Searched from the end; the last port-forwarding entry decides, and earlier ones are not
    // looked at.
    for (int row = int(list.size()) - 1; row >= 0; --row) {
        if (list.at(row).action != TerminalString::PortForwarding)
            continue;
        if (list.at(row).expectedString == QLatin1String(autoPortString))
            return false;
        // Through setData, so the table shows the new string. If the cell is current this leads
        // back to updateButtons and here again, but the text is already in place by then and the
        // inner call answers false.
        m_TerminalStringsModel.setData(m_TerminalStringsModel.index(row, 0),
                                       QLatin1String(autoPortString));
        return true;
    }
    TerminalString entry;
    entry.expectedString = QLatin1String(autoPortString);
    entry.action = TerminalString::PortForwarding;
    // The entry is set to act once; the fields not named here keep the defaults of TerminalString.
    entry.once = true;
    entry.clearPassword = false;
    entry.useMessage = false;
    entry.timeout = 0;
    m_TerminalStringsModel.append(entry);
    return true;
}

// --- The terminal settings page ----------------------------------------------

void ShortcutWizard::buildTerminalSettingsPage()
{
    // Makes the working copy, or takes the one there is, with the widgets' present values.
    // accept() calls the same method later and gets the same object, which is how the settings
    // changed on this page reach the result.
    DirectShortcut *working = buildDirectShortcut();
    auto *widget = new TrlttyConfigWidget;
    // The working copy's own store: the page edits it in place, and Cancel
    // leaves the shortcut's untouched.
    m_TrlttyConfig = working->terminalConfig();
    widget->setup(m_TrlttyConfig.store(), nullptr, false, 0);
    widget->setParent(m_TrlttyConfigPageGroupBox);
    m_TrlttyConfigWidget = widget;
    // Found by object name; null when the widget has no such box, which the code that uses it
    // tests for.
    m_GssapiCheckBox = widget->findChild<QCheckBox *>(QLatin1String(gssapiName));
    if (m_GssapiCheckBox) {
        // The rule of the authentication slots, for a choice made before this page existed. Under
        // Kerberos the box is only unlocked here, so the shortcut's stored value is kept.
        if (m_AuthenticationStandardRadioButton->isChecked()) {
            m_GssapiCheckBox->setChecked(false);
            m_GssapiCheckBox->setEnabled(false);
        } else if (m_AuthenticationKerberosRadioButton->isChecked()) {
            m_GssapiCheckBox->setEnabled(true);
        }
    }
    gridLayout_5->addWidget(widget, 0, 0);
}

// --- Loading -----------------------------------------------------------------

void ShortcutWizard::loadShortcut(Shortcut *shortcut)
{
    setWindowTitle(productTitle(tr(" - Edit Shortcut")));
    // The slot looks the name up and finds the shortcut being edited, which does not count as a
    // clash.
    m_ShortcutNameLineEdit->setText(shortcut->name());
    m_IconLineEdit->setText(shortcut->iconFilePath());
    m_StoreInSettingsCheckBox->setChecked(shortcut->inSettings());
    // Checking the button rebuilds the stages for this type. The fields of the type are filled by
    // the caller afterwards.
    if (shortcut->type() == Shortcut::Http)
        m_HTTPRadioButton->setChecked(true);
    else if (shortcut->type() == Shortcut::Local)
        m_LocalRadioButton->setChecked(true);
    else
        m_DirectRadioButton->setChecked(true);
}

void ShortcutWizard::loadDirectShortcut(DirectShortcut *shortcut)
{
    loadShortcut(shortcut);
    const int emulation = shortcut->emulationType();
    // Out of range reads as "XTerm R6", as the stored name does.
    m_EmulationTypeComboBox->setCurrentIndex(emulation >= 0 && emulation <= 5 ? emulation : 2);
    m_TerminalBackspaceCheckBox->setChecked(shortcut->mustSendControlH());
    // Set before the number, so the port slot already knows whether the number matters.
    m_TerminalPortCheckBox->setChecked(shortcut->isTerminalPortUsed());
    m_TerminalPortLineEdit->setText(QString::number(shortcut->terminalPort()));
    m_TerminalShowCheckBox->setChecked(shortcut->showTerminal());
    m_HostCommandShellCheckBox->setChecked(shortcut->mustStartShell());
    // After the port fields: a button that changes here runs applyProtocol, which puts the
    // protocol's own port over the number unless a specific one is ticked.
    switch (shortcut->protocol()) {
    case DirectShortcut::TELNET:
        m_TELNETRadioButton->setChecked(true);
        break;
    case DirectShortcut::SSH:
        m_SSHRadioButton->setChecked(true);
        break;
    // A stored RLOGIN shortcut is shown as SSH2 with a warning. The stored one is untouched here;
    // finishing the dialog yields an SSH2 shortcut.
    case DirectShortcut::RLOGIN:
        m_SSH2RadioButton->setChecked(true);
        MessageBoxManager::instance()->enqueue(
            productTitle(tr(" - Import shortcut")),
            tr("Sorry, but for strong security concern, RLOGIN protocol is no more supported. "
               "SSH2 protocol will be used instead."),
            this, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton, nullptr);
        break;
    default:
        m_SSH2RadioButton->setChecked(true);
        break;
    }
    // The strings must be in place before the forwarding and authentication buttons are set. The
    // automatic mode may add its entry and Kerberos replaces the "Access denied" one, and a later
    // reset would throw both changes away.
    m_TerminalStringsModel.resetList(shortcut->terminalStrings());
    m_TerminalStringsTableView->resizeColumnsToContents();
    m_TerminalStringsTableView->resizeRowsToContents();
    switch (shortcut->forwardingMode()) {
    case DirectShortcut::Port:
        m_ForwardingPortRadioButton->setChecked(true);
        break;
    case DirectShortcut::Command:
        m_ForwardingCommandRadioButton->setChecked(true);
        break;
    case DirectShortcut::Url:
        m_ForwardingURLRadioButton->setChecked(true);
        break;
    case DirectShortcut::Automatic:
        m_ForwardingAutoRadioButton->setChecked(true);
        break;
    default:
        m_ForwardingDisabledRadioButton->setChecked(true);
        break;
    }
    m_ForwardingAutoMinSpinBox->setValue(shortcut->forwardingAutoMinPort());
    m_ForwardingAutoMaxSpinBox->setValue(shortcut->forwardingAutoMaxPort());
    m_ForwardingPortLineEdit->setText(QString::number(shortcut->forwardingPort()));
    m_ForwardingCommandLineEdit->setText(shortcut->forwardingCommand());
    m_ForwardingURLLineEdit->setText(
        shortcut->forwardingURL().toString(QUrl::StripTrailingSlash).trimmed());
    m_ForwardingURLCheckBox->setChecked(shortcut->forwardingPasswordShared());
    loadAuthentication(shortcut);
    m_HostNameLineEdit->setText(shortcut->hostName());
    m_HostCommandTextEdit->setPlainText(shortcut->hostCommand());
    // Loaded here and not in loadAuthentication, as the realm is kept for direct shortcuts only.
    m_KerberosLineEdit->setText(shortcut->kerberosREALM());
}

void ShortcutWizard::loadHTTPShortcut(HTTPShortcut *shortcut)
{
    loadShortcut(shortcut);
    // The encoded form is plain ASCII, so it comes through the Latin-1 conversion of rebuildStages
    // and buildHTTPShortcut unchanged. Setting it also adds the certificate stage for "https".
    m_HTTPServerLineEdit->setText(
        QString::fromLatin1(shortcut->url().toEncoded(QUrl::StripTrailingSlash)));
    loadAuthentication(shortcut);
    switch (shortcut->certificate()) {
    case HTTPShortcut::File:
        m_ClientCertificateFileRadioButton->setChecked(true);
        break;
    case HTTPShortcut::System:
        m_ClientCertificateCryptoAPIRadioButton->setChecked(true);
        break;
    default:
        m_ClientCertificateDisabledRadioButton->setChecked(true);
        break;
    }
    // Set after the mode: choosing the file mode marks the still empty fields, and these texts
    // then clear the marks if the files exist.
    m_CertificateFileLineEdit->setText(nativeFilePath(shortcut->certificateFile()));
    m_CertificateKeyFileLineEdit->setText(nativeFilePath(shortcut->certificateKeyFile()));
    const int search = shortcut->cryptoAPI();
    // A stored number outside the list becomes the first method, where setCurrentIndex would
    // otherwise leave the box without a choice.
    m_CryptoAPISearchComboBox->setCurrentIndex(
        search >= 0 && search < m_CryptoAPISearchComboBox->count() ? search : 0);
    m_SubjectLineEdit->setText(shortcut->cryptoAPISubject());
    m_IssuerLineEdit->setText(shortcut->cryptoAPIIssuer());
    m_HashLineEdit->setText(shortcut->cryptoAPIHash());
}

// Fills the fields shared by direct and HTTP shortcuts. A mode that is neither of the two leaves
// the buttons as they are.
void ShortcutWizard::loadAuthentication(AuthenticatedShortcut *shortcut)
{
    // Setting the text has the form file loaded and checked, so a custom login that has since gone
    // bad is marked on opening.
    m_CustomLoginLineEdit->setText(shortcut->customLoginFile());
    if (shortcut->authenticationMode() == AuthenticatedShortcut::Standard)
        m_AuthenticationStandardRadioButton->setChecked(true);
    else if (shortcut->authenticationMode() == AuthenticatedShortcut::Kerberos)
        m_AuthenticationKerberosRadioButton->setChecked(true);
    m_LoginAlwaysOnTopCheckBox->setChecked(shortcut->loginBoxOnTop());
    m_StandardUserLineEdit->setText(shortcut->userName());
    m_PasswordRequiredCheckBox->setChecked(shortcut->passwordRequired());
    m_KerberosCheckBox->setChecked(shortcut->forwardKerberosTicket());
    m_KeyFileLineEdit->setText(shortcut->keyFile());
}

// --- Building ----------------------------------------------------------------

DirectShortcut *ShortcutWizard::buildDirectShortcut()
{
    // The copy is made once and then reused: the first call may come from the terminal settings
    // page and the next from accept(). The wizard owns it until accept() hands it over. When a
    // direct shortcut is edited, it starts as a clone, otherwise from defaults.
    if (!m_Working) {
        if (m_Input && m_Input->type() == Shortcut::Direct) {
            m_Working = static_cast<DirectShortcut *>(m_Input->clone());
            // Copies share one settings tree: the working copy edits its
            // own, so that Cancel leaves the original's untouched.
            m_Working->detachTerminalConfig();
        } else {
            m_Working = new DirectShortcut;
        }
    }
    DirectShortcut *d = m_Working;
    // Whatever is neither TELNET nor SSH is stored as SSH2, so a loaded RLOGIN shortcut ends up
    // there.
    d->setProtocol(m_TELNETRadioButton->isChecked() ? DirectShortcut::TELNET
                   : m_SSHRadioButton->isChecked()  ? DirectShortcut::SSH
                                                    : DirectShortcut::SSH2);
    d->setEmulationType(m_EmulationTypeComboBox->currentIndex());
    d->setMustSendControlH(m_TerminalBackspaceCheckBox->isChecked());
    d->setTerminalPortUsed(m_TerminalPortCheckBox->isChecked());
    // Stored even when the specific port is not ticked; setTerminalPortUsed tells whether it
    // counts. A text that is no number is stored as 0.
    d->setTerminalPort(decimal(m_TerminalPortLineEdit->text()));
    d->setShowTerminal(m_TerminalShowCheckBox->isChecked());
    d->setMustStartShell(m_HostCommandShellCheckBox->isChecked());
    // The values of the modes that are not chosen are stored below as well, so they are still
    // there when the user comes back to such a mode.
    d->setForwardingMode(m_ForwardingDisabledRadioButton->isChecked()  ? DirectShortcut::Disabled
                         : m_ForwardingPortRadioButton->isChecked()    ? DirectShortcut::Port
                         : m_ForwardingAutoRadioButton->isChecked()    ? DirectShortcut::Automatic
                         : m_ForwardingCommandRadioButton->isChecked() ? DirectShortcut::Command
                                                                       : DirectShortcut::Url);
    d->setForwardingAutoMinPort(m_ForwardingAutoMinSpinBox->value());
    d->setForwardingAutoMaxPort(m_ForwardingAutoMaxSpinBox->value());
    d->setForwardingPort(decimal(m_ForwardingPortLineEdit->text()));
    d->setForwardingCommand(m_ForwardingCommandLineEdit->text());
    d->setForwardingURL(QUrl(m_ForwardingURLLineEdit->text().trimmed(), QUrl::TolerantMode));
    d->setForwardingPasswordShared(m_ForwardingURLCheckBox->isChecked());
    applyAuthentication(d);
    d->setTerminalStrings(m_TerminalStringsModel.list());
    d->setHostName(m_HostNameLineEdit->text());
    d->setHostCommand(m_HostCommandTextEdit->toPlainText());
    return d;
}

HTTPShortcut *ShortcutWizard::buildHTTPShortcut()
{
    // Always a new object, even when an HTTP shortcut is edited: the web pages have no working
    // copy, and the original stays as it was until the caller puts this one in its place.
    auto *h = new HTTPShortcut;
    h->setUrl(QUrl::fromEncoded(m_HTTPServerLineEdit->text().toLatin1(), QUrl::TolerantMode));
    httpShortcutRegistryEntry(h->id()) = *h;
    applyAuthentication(h);
    h->setCertificate(m_ClientCertificateDisabledRadioButton->isChecked() ? HTTPShortcut::Disabled
                      : m_ClientCertificateFileRadioButton->isChecked()   ? HTTPShortcut::File
                                                                          : HTTPShortcut::System);
    // Certificate files and search values are stored whatever the mode, so switching the mode off
    // and on again later does not lose them.
    h->setCertificateFile(nativeFilePath(m_CertificateFileLineEdit->text()));
    h->setCertificateKeyFile(nativeFilePath(m_CertificateKeyFileLineEdit->text()));
    h->setCryptoAPI(m_CryptoAPISearchComboBox->currentIndex());
    h->setCryptoAPISubject(m_SubjectLineEdit->text());
    h->setCryptoAPIIssuer(m_IssuerLineEdit->text());
    h->setCryptoAPIHash(m_HashLineEdit->text());
    return h;
}

void ShortcutWizard::applyAuthentication(AuthenticatedShortcut *a)
{
    // Defaults first, because the target may be a clone that still holds the values of its old
    // mode. Changing from a standard login with a user name and key file to Kerberos thus leaves
    // both empty.
    a->setPasswordRequired(true);
    a->setForwardKerberosTicket(true);
    a->setKeyFile(QString());
    a->setUserName(QString());
    a->setKerberosREALM(QString());
    if (m_AuthenticationStandardRadioButton->isChecked()) {
        a->setAuthenticationMode(AuthenticatedShortcut::Standard);
        a->setUserName(m_StandardUserLineEdit->text());
        a->setPasswordRequired(m_PasswordRequiredCheckBox->isChecked());
        a->setKeyFile(m_KeyFileLineEdit->text());
    } else {
        a->setAuthenticationMode(AuthenticatedShortcut::Kerberos);
        a->setForwardKerberosTicket(m_KerberosCheckBox->isChecked());
    }
    // The realm is written for direct shortcuts in either mode; for HTTP it stays empty.
    if (m_DirectRadioButton->isChecked())
        a->setKerberosREALM(m_KerberosLineEdit->text());
    a->setCustomLoginFile(nativeFilePath(m_CustomLoginLineEdit->text()));
    a->setLoginBoxOnTop(m_LoginAlwaysOnTopCheckBox->isChecked());
}
