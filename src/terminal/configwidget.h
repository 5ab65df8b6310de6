// The terminal settings widget: renders a settings box as a category tree
// beside a stack of pages, one Qt widget per control, and calls each
// control's handler when the user edits it. The handlers reach the widgets
// only through the control operations below.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QLayout;
class QModelIndex;
class QSignalMapper;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TrlttyGridLayout;
struct control_group;
struct panel_control;
struct settings_box;
struct settings_store;

class ConfigWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ConfigWidget(bool withButtons, QWidget *parent = nullptr);
    ~ConfigWidget() override;

    // Renders a filled box over the configuration, as set-up does after the
    // panel builders ran: the action buttons (with an owner), the pages, the
    // stored values. Takes the box, which lives as long as this widget.
    void renderBox(settings_box *box, settings_store *configuration, QObject *owner);

    // --- Control operations of the handlers ---
    // Checks the button of that index; an index without a button checks none.
    void setRadioIndex(panel_control *ctrl, int index);
    // The index of the checked button; 0 when none is checked.
    int radioIndex(panel_control *ctrl) const;
    void setChecked(panel_control *ctrl, bool checked);
    bool isChecked(panel_control *ctrl) const;
    void setEditText(panel_control *ctrl, const char *text);
    // New local 8-bit texts that the caller frees.
    char *editText(panel_control *ctrl) const;
    void setSelectorText(panel_control *ctrl, const char *text);
    char *selectorText(panel_control *ctrl) const;
    void clearList(panel_control *ctrl);
    void addListItem(panel_control *ctrl, const char *text);
    void addListItemWithId(panel_control *ctrl, const char *text, int id);
    int listItemId(panel_control *ctrl, int index) const;
    // -1 when no item is current.
    int listIndex(panel_control *ctrl) const;
    void setListIndex(panel_control *ctrl, int index);
    void setControlLabel(panel_control *ctrl, const char *text);
    void showError(const char *text);
    // One control, or every control the widget shows.
    void refreshControls(panel_control *ctrl = nullptr);

    // The colour the colour chooser gave last.
    QColor chosenColour() const { return m_ChosenColour; }
    void setChosenColour(const QColor &colour) { m_ChosenColour = colour; }
    int variablePitch() const { return m_VariablePitch; }
    void setVariablePitch(int on) { m_VariablePitch = on; }

    settings_store *configuration() const { return m_Configuration; }
    QTreeWidget *categoryTree() const { return m_Tree; }
    QStackedWidget *pageStack() const { return m_Stack; }
    QDialogButtonBox *buttonBox() const { return m_ButtonBox; }
    QWidget *pageForPath(const QString &path) const;
    QTreeWidgetItem *itemForPage(QWidget *page) const { return m_ItemByPage.value(page); }
    // The widgets of a control in the order they were made.
    QList<QWidget *> widgetsFor(panel_control *ctrl) const
    {
        return m_WidgetsByControl.value(ctrl);
    }
    panel_control *controlFor(QObject *widget) const { return m_ControlByWidget.value(widget); }
    QLabel *labelFor(QWidget *widget) const { return m_LabelByWidget.value(widget); }
    bool isHiddenPath(const QString &path) const { return m_Hidden.contains(path); }

    // A start font for a description: its own font when that is an installed
    // fixed-pitch family, else the first installed of the usual monospaced
    // families, else the default font.
    static QFont fixedFontFor(const QString &description);
    // "family,points,...,...,weight": points above 5 (else 8), weight of at
    // least 100 (else 400); "Courier New" without a family.
    static QFont parseFontDescription(const QString &description);
    // The label with "&" before the first occurrence of the shortcut, when it
    // occurs.
    static QString withMnemonic(const QString &label, char shortcut);

public slots:
    virtual void setup(settings_store *configuration, QObject *owner, bool midSession,
                       int protocolInfo);
    virtual void accept();
    virtual void reject();

    void changePage(QTreeWidgetItem *item, QTreeWidgetItem *last);
    void buttonToggle(bool checked);
    void textChanged(const QString &text);
    void rowsMoved(const QModelIndex &sourceParent, int sourceStart, int sourceEnd,
                   const QModelIndex &destinationParent, int destinationRow);
    void buttonClicked();
    void buttonClicked(QAbstractButton *button);
    void doubleClicked();
    void selectionChange();
    void selectFile(QObject *edit);
    void selectFont(QObject *edit);

protected:
    // Paths whose panels, groups, controls or buttons get no widget; a
    // subclass adds to them before set-up.
    void addHiddenPath(const QString &path) { m_Hidden.insert(path); }

private:
    void addActionButtons(control_group *group);
    void createPage(const QString &path);
    void buildGroup(control_group *group);
    void createControl(panel_control *ctrl, QList<TrlttyGridLayout *> &layouts,
                       const QString &groupPath);
    void addRadioButtons(panel_control *ctrl, TrlttyGridLayout *layout, const QString &controlPath);
    void addListBox(panel_control *ctrl, TrlttyGridLayout *layout);
    void addSelectorRow(panel_control *ctrl, TrlttyGridLayout *layout, bool font);
    void placeLabelled(panel_control *ctrl, TrlttyGridLayout *layout, QWidget *widget, int percent);
    void record(panel_control *ctrl, QWidget *widget);
    QWidget *widgetOf(panel_control *ctrl) const;
    // The control of the widget that sent the signal, with its handler.
    void dispatch(QObject *sender, int event);
    // Every call of a handler goes through here: what a handler or the
    // widget itself changes in the controls reaches no handler as an edit.
    void callHandler(panel_control *ctrl, int event);
    void warn(const QString &title, const QString &text);
    // Ends the owning dialog once: a second end of the same click is dropped.
    void endOwner(bool accepted);

    settings_store *m_Configuration = nullptr;
    settings_box *m_Box = nullptr;
    QHash<QTreeWidgetItem *, QWidget *> m_PageByItem;
    QHash<QWidget *, QTreeWidgetItem *> m_ItemByPage;
    QHash<QString, QTreeWidgetItem *> m_ItemByPath;
    QHash<QObject *, panel_control *> m_ControlByWidget;
    QHash<panel_control *, QList<QWidget *>> m_WidgetsByControl;
    // The controls in the order they were made, for a refresh of them all.
    QList<panel_control *> m_Controls;
    QHash<QWidget *, QLabel *> m_LabelByWidget;
    QTreeWidget *m_Tree = nullptr;
    QStackedWidget *m_Stack = nullptr;
    QDialogButtonBox *m_ButtonBox = nullptr;
    QSignalMapper *m_FileMapper = nullptr;
    QSignalMapper *m_FontMapper = nullptr;
    QColor m_ChosenColour;
    QSet<QString> m_Hidden;
    QPointer<QObject> m_Owner;
    int m_VariablePitch = 0;
    // Items of panels below a hidden panel: in no tree, so owned here.
    QList<QTreeWidgetItem *> m_LooseItems;
    int m_HandlerDepth = 0;
};
