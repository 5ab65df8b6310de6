// The dialog that creates, edits or completes a shortcut: one ordered list
// of stages per kind, each stage a page that is left forward only while the
// fields of its page carry no error mark.
#pragma once

#include "config/terminalstring.h"
#include "exe-monitor/shortcutwizardform.h"
#include "terminal/terminalconfig.h"
#include "terminal/trlttyconfigwidget.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QDialog>
#include <QIntValidator>
#include <QItemDelegate>
#include <QList>
#include <QPointer>

class AuthenticatedShortcut;
class DirectShortcut;
class HTTPShortcut;
class QCheckBox;
class QItemSelection;
class Shortcut;

class ShortcutWizard : public QDialog, public Ui::ShortcutWizard
{
    Q_OBJECT

public:
    // The working list of terminal strings, one row per string.
    class TerminalStringsModel : public QAbstractTableModel
    {
    public:
        using QAbstractTableModel::QAbstractTableModel;

        int rowCount(const QModelIndex &parent = QModelIndex()) const override;
        int columnCount(const QModelIndex &parent = QModelIndex()) const override;
        QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
        bool setData(const QModelIndex &index, const QVariant &value,
                     int role = Qt::EditRole) override;
        QVariant headerData(int section, Qt::Orientation orientation,
                            int role = Qt::DisplayRole) const override;
        Qt::ItemFlags flags(const QModelIndex &index) const override;
        bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
        bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

        // Overwrites the first string with the same expected string.
        void replaceEntry(const TerminalString &entry);
        TerminalStringList &list() { return m_List; }
        const TerminalStringList &list() const { return m_List; }
        void resetList(const TerminalStringList &list);
        void append(const TerminalString &entry);
        void swapRows(int first, int second);

    private:
        TerminalStringList m_List;
    };

    class TerminalStringsLineEditDelegate : public QItemDelegate
    {
    public:
        using QItemDelegate::QItemDelegate;
        QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
        void setEditorData(QWidget *editor, const QModelIndex &index) const override;
        void setModelData(QWidget *editor, QAbstractItemModel *model,
                          const QModelIndex &index) const override;
        void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const override;
    };

    class TerminalStringsComboBoxDelegate : public QItemDelegate
    {
    public:
        using QItemDelegate::QItemDelegate;
        void setWizard(ShortcutWizard *wizard) { m_Wizard = wizard; }
        QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
        void setEditorData(QWidget *editor, const QModelIndex &index) const override;
        void setModelData(QWidget *editor, QAbstractItemModel *model,
                          const QModelIndex &index) const override;
        void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const override;

    private:
        ShortcutWizard *m_Wizard = nullptr;
    };

    explicit ShortcutWizard(Shortcut *shortcut = nullptr, QWidget *parent = nullptr,
                            Qt::WindowFlags flags = {});
    ~ShortcutWizard() override;

    // After acceptance a new shortcut owned by the caller; else the input.
    Shortcut *resultShortcut() const { return m_Result; }
    TerminalStringsModel &terminalStringsModel() { return m_TerminalStringsModel; }
    // The terminal settings widget, null until its page was first shown.
    TrlttyConfigWidget *terminalSettingsWidget() const { return m_TrlttyConfigWidget; }
    // The stage buttons of the current kind, in order.
    QList<QPushButton *> stages() const;
    // Whether a label (or the port check box) carries the error mark.
    bool isMarked(const QWidget *widget) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void accept() override;
    void reject() override;

    void on_m_PreviousPushButton_clicked();
    void on_m_NextPushButton_clicked();
    void on_m_Stage1PushButton_toggled(bool checked);
    void on_m_Stage2PushButton_toggled(bool checked);
    void on_m_Stage3PushButton_toggled(bool checked);
    void on_m_Stage4PushButton_toggled(bool checked);
    void on_m_Stage5PushButton_toggled(bool checked);
    void on_m_Stage6PushButton_toggled(bool checked);
    void on_m_Stage7PushButton_toggled(bool checked);

    // Start page.
    void on_m_ShortcutNameLineEdit_textChanged(const QString &text);
    void on_m_IconLineEdit_textChanged(const QString &text);
    void on_m_IconPushButton_clicked();
    void on_m_DirectRadioButton_toggled(bool checked);
    void on_m_HTTPRadioButton_toggled(bool checked);
    void on_m_LocalRadioButton_toggled(bool checked);
    // Host and terminal pages.
    void on_m_HostNameLineEdit_textChanged(const QString &text);
    void on_m_TELNETRadioButton_toggled(bool checked);
    void on_m_SSHRadioButton_toggled(bool checked);
    void on_m_SSH2RadioButton_toggled(bool checked);
    void on_m_TerminalPortCheckBox_stateChanged(int state);
    void on_m_TerminalPortLineEdit_textChanged(const QString &text);
    // Forwarding page.
    void on_m_ForwardingDisabledRadioButton_toggled(bool checked);
    void on_m_ForwardingAutoRadioButton_toggled(bool checked);
    void on_m_ForwardingPortRadioButton_toggled(bool checked);
    void on_m_ForwardingCommandRadioButton_toggled(bool checked);
    void on_m_ForwardingURLRadioButton_toggled(bool checked);
    void on_m_ForwardingAutoMinSpinBox_valueChanged(int value);
    void on_m_ForwardingAutoMaxSpinBox_valueChanged(int value);
    void on_m_ForwardingPortLineEdit_textChanged(const QString &text);
    void on_m_ForwardingCommandLineEdit_textChanged(const QString &text);
    void on_m_ForwardingURLLineEdit_textChanged(const QString &text);
    // Authentication page.
    void on_m_AuthenticationStandardRadioButton_toggled(bool checked);
    void on_m_AuthenticationKerberosRadioButton_toggled(bool checked);
    void on_m_KeyFileLineEdit_textChanged(const QString &text);
    void on_m_KeyFilePushButton_clicked();
    void on_m_CustomLoginLineEdit_textChanged(const QString &text);
    void on_m_CustomLoginPushButton_clicked();
    // HTTP and client certificate pages.
    void on_m_HTTPServerLineEdit_textChanged(const QString &text);
    void on_m_ClientCertificateDisabledRadioButton_toggled(bool checked);
    void on_m_ClientCertificateFileRadioButton_toggled(bool checked);
    void on_m_ClientCertificateCryptoAPIRadioButton_toggled(bool checked);
    void on_m_CertificateFileLineEdit_textChanged(const QString &text);
    void on_m_CertificateKeyFileLineEdit_textChanged(const QString &text);
    void on_m_CertificateFilePushButton_clicked();
    void on_m_CertificateKeyFilePushButton_clicked();
    void on_m_CryptoAPISearchComboBox_currentIndexChanged(int index);
    void on_m_SubjectLineEdit_textChanged(const QString &text);
    void on_m_IssuerLineEdit_textChanged(const QString &text);
    void on_m_HashLineEdit_textChanged(const QString &text);
    // Local page.
    void on_m_LocalExecutableLineEdit_textChanged(const QString &text);
    void on_m_LocalExecutablePushButton_clicked();
    void on_m_LocalWorkingDirectoryLineEdit_textChanged(const QString &text);
    void on_m_LocalWorkingDirectoryPushButton_clicked();

    // Terminal strings page.
    void updateTerminalStringsGroup(int action);
    void onTerminalStringsTableViewSelectionChanged();
    void onTerminalStringsTableViewCurrentRowChanged(const QModelIndex &current);
    void onTerminalStringsTableViewDataChanged(const QModelIndex &topLeft,
                                               const QModelIndex &bottomRight);
    void on_m_TerminalStringsNewPushButton_clicked();
    void on_m_TerminalStringsDeletePushButton_clicked();
    void on_m_TerminalStringsUpPushButton_clicked();
    void on_m_TerminalStringsDownPushButton_clicked();
    void on_m_TerminalStringsOnceCheckBox_stateChanged(int state);
    void on_m_TerminalStringsIgnoreCheckBox_stateChanged(int state);
    void on_m_TerminalStringsRestartCheckBox_stateChanged(int state);
    void on_m_TerminalStringsClearPasswordCheckBox_stateChanged(int state);
    void on_m_TerminalStringsClearPasswordCheckBox_2_stateChanged(int state);
    void on_m_TerminalStringsSendResultCheckBox_stateChanged(int state);
    void on_m_TerminalStringsTitleLineEdit_editingFinished();
    void on_m_TerminalStringsStaticMessageComboBox_currentIndexChanged(int index);
    void on_m_TerminalStringsMessageLineEdit_editingFinished();
    void on_m_TerminalStringsMessageSpinBox_valueChanged(int value);
    void on_m_TerminalStringsDefaultValueLineEdit_editingFinished();
    void on_m_TerminalStringsCommandLineEdit_textChanged(const QString &text);
    void on_m_TerminalStringsTimeoutCheckBox_stateChanged(int state);
    void on_m_TerminalStringsTimeoutSpinBox_valueChanged(int value);
    void on_m_TerminalStringsStringToSendLineEdit_textChanged(const QString &text);

private:
    int currentStage() const;
    void showStage(QPushButton *button);
    void updateButtons();
    bool validateStage(QWidget *page, bool messages);
    void rebuildStages();
    void setMark(QWidget *widget, bool marked);
    void fail(const char *suffix, const char *text, QWidget *field);
    void selectTerminalStringRow(int row, bool add = false);
    bool ensureAutoForwardingString();
    void applyProtocol(const QString &defaultPort);
    void applyButtonStyle();
    void evenOutSizes();
    void browseFile(QLineEdit *field, const char *caption, const QString &filter);
    TerminalString *currentTerminalString();
    void setTerminalStringFlag(bool TerminalString::*flag, int state);
    void buildTerminalSettingsPage();

    void loadShortcut(Shortcut *shortcut);
    void loadDirectShortcut(DirectShortcut *shortcut);
    void loadHTTPShortcut(HTTPShortcut *shortcut);
    void loadAuthentication(AuthenticatedShortcut *shortcut);
    DirectShortcut *buildDirectShortcut();
    HTTPShortcut *buildHTTPShortcut();
    void applyAuthentication(AuthenticatedShortcut *shortcut);

    Shortcut *m_Input = nullptr;
    Shortcut *m_Result = nullptr;
    DirectShortcut *m_Working = nullptr;
    QList<QPair<QPushButton *, QWidget *>> m_StageMap;
    QList<QPushButton *> m_StageList;
    QIntValidator m_PortValidator{1, 65535};
    QButtonGroup m_StagesGroup;
    QButtonGroup m_KindGroup;
    QButtonGroup m_ProtocolGroup;
    QButtonGroup m_ForwardingGroup;
    QButtonGroup m_AuthenticationGroup;
    QButtonGroup m_ClientCertificateGroup;
    TerminalStringsModel m_TerminalStringsModel;
    TerminalStringsLineEditDelegate m_LineEditDelegate;
    TerminalStringsComboBoxDelegate m_ComboBoxDelegate;
    QPointer<TrlttyConfigWidget> m_TrlttyConfigWidget;
    // The settings the page edits, kept for as long as the page: the working
    // shortcut that shares them may go first.
    TerminalConfig m_TrlttyConfig;
    QPointer<QCheckBox> m_GssapiCheckBox;
    bool m_FillingEditors = false;
};
