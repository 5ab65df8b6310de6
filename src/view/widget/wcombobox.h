// The combo box of ComboBox fields: type-ahead search that wraps around,
// an optional completer that filters the list while the user types, size
// hints from the field's width, a popup that moves on with Tab and
// restores the shown value when cancelled, context menus through the field
// services, and properties for the test-automation player. Everything that
// reaches the runtime goes through the controller.
#pragma once

#include "view/widget/sizefixable.h"

#include <QComboBox>
#include <QPointer>
#include <QSortFilterProxyModel>

class FComboBox;
class FWidget;
class View;
class WLineEdit;

class WComboBoxQAProxy : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString focus READ focusText)
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(int width READ hintWidth)
    Q_PROPERTY(int realBackgroundRole READ realBackgroundRole)
    Q_PROPERTY(QString listBoxPaletteForegroundColor READ listBoxPaletteForegroundColor)
    Q_PROPERTY(QString listBoxPaletteBackgroundColor READ listBoxPaletteBackgroundColor)

public:
    explicit WComboBoxQAProxy(QComboBox *combo);

    QString focusText() const;
    QString text() const;
    QString paletteForegroundColor() const;
    QString paletteBackgroundColor() const;
    int hintWidth() const;
    int realBackgroundRole() const { return int(backgroundRole()); }
    QString listBoxPaletteForegroundColor() const;
    QString listBoxPaletteBackgroundColor() const;

private:
    QComboBox *m_combo;
};

// The drop-down button as the test-automation player sees it: hidden, with
// no behaviour of its own; the player clicks the combo's arrow for it.
class WComboBoxQAButton : public QWidget
{
    Q_OBJECT

public:
    WComboBoxQAButton(QComboBox *combo, const QString &name);
};

// Filters through the generic item-model path, one role at a time.
class MySortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    bool setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles) override;
};

// Notes whether a press landed outside the open popup.
class WComboBoxGlobalClickFilter : public QObject
{
    Q_OBJECT

public:
    explicit WComboBoxGlobalClickFilter(QComboBox *combo);
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool pressedOutside = false;

private:
    QComboBox *m_combo;
};

class WComboBox : public QComboBox, public SizeFixable
{
    Q_OBJECT
    Q_PROPERTY(QString itemList READ itemList)
    Q_PROPERTY(int realBackgroundRole READ getRealBackgroundRole)
    Q_PROPERTY(int currentIndexChangedCount READ currentIndexChangedCount)
    Q_PROPERTY(int currentTextChangedCount READ currentTextChangedCount)
    Q_PROPERTY(int nullItemsCountAUI READ nullItemsCountAUI)
    Q_PROPERTY(int nullItemIndex READ nullItemIndex)
    Q_PROPERTY(bool containsEmptyItemForNULLValue READ containsEmptyItemForNULLValue)
    Q_PROPERTY(int selectedPopupIndex READ selectedPopupIndex)
    Q_PROPERTY(bool sendQATabOnPopup READ sendQATabOnPopup WRITE setSendQATabOnPopup)
    Q_PROPERTY(bool popupVisible READ isPopupVisible WRITE setPopupVisible)
    Q_PROPERTY(
        QString completerFilterString READ completerFilterString WRITE setCompleterFilterString)

public:
    WComboBox(QWidget *parent, const QString &name, FWidget *controller);
    ~WComboBox() override;

    // The entry list, not the View of the size mix-in.
    using QComboBox::view;

    // Entries: the model's signals are blocked, then the size is checked.
    void addItem(const QString &text, const QVariant &data);
    // The same as addItem for each text and id, in one insertion into the
    // model.
    void appendItems(const QStringList &texts, const QList<int> &ids);
    void insertItem(int index, const QString &text, const QVariant &data);
    void removeItem(int index);
    void setText(const QString &text);
    void setCurrentIndex(int index, const char *file, int line);
    void setWLineEdit(WLineEdit *edit);

    bool isCompleterEnabled() const { return m_proxy != nullptr; }
    QString completerFilterString() const { return m_filterString; }
    void setCompleterFilterString(const QString &text) { m_filterString = text; }
    void applyCompleterFilterString();
    void resetFilter();
    void cleanupFilter();
    void pasteWithCompleter();

    void doKeyboardSearch(const QString &text);
    int completionIndex(const QString &prefix, int start) const;
    void clearCompletionTimer();
    // The interval of the type-ahead prefix ("completionTimeout", else 400).
    int completionTimeout() const;

    void showPopup() override;
    void hidePopup() override;
    bool isPopupVisible() const { return m_popupVisible; }
    void setPopupVisible(bool on) { m_popupVisible = on; }
    void selectPopupItem(int row);
    void selectPopupItem(const QString &text);
    void installClickFilter();
    void removeClickFilter();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void doAdjust();
    void checkAdjustPolicy();

    QString itemList() const;
    int getRealBackgroundRole() const;
    int nullItemsCountAUI() const;
    int nullItemIndex() const;
    bool containsEmptyItemForNULLValue() const;
    int selectedPopupIndex() const;
    bool sendQATabOnPopup() const { return m_sendQATabOnPopup; }
    void setSendQATabOnPopup(bool on) { m_sendQATabOnPopup = on; }
    WComboBoxQAProxy *getQAProxy() const { return m_qaProxy; }
    void increaseCurrentIndexChangedCount() { ++m_indexChanges; }
    int currentIndexChangedCount() const { return m_indexChanges; }
    void increaseCurrentTextChangedCount() { ++m_textChanges; }
    int currentTextChangedCount() const { return m_textChanges; }
    View *getView() const;
    // The popup's opening animation found when it last opened, while it runs.
    QWidget *rollEffect() const { return m_rollEffect.data(); }
    FWidget *controller() const { return m_controller.data(); }

public slots:
    void setEditText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    FComboBox *comboController() const;
    bool filter(const QString &typed);
    void applyKeyEvent(QKeyEvent *event);
    void filterTail();
    bool listEvent(QEvent *event);
    void restartTimer(int &id, int interval);
    void stopTimer(int &id);
    QString styleText(int attribute) const;

    QPointer<FWidget> m_controller;
    QPointer<View> m_view;
    WComboBoxQAProxy *m_qaProxy = nullptr;
    int m_completionTimer = 0;
    int m_adjustTimer = 0;
    int m_nextFieldTimer = 0;
    int m_previousFieldTimer = 0;
    int m_popupHiddenTimer = 0;
    int m_indexChanges = 0;
    int m_textChanges = 0;
    QString m_typedPrefix;
    bool m_dynamicSize = false;
    bool m_restoreOnHide = false;
    bool m_sendQATabOnPopup = false;
    bool m_popupVisible = false;
    bool m_hiding = false;
    MySortFilterProxyModel *m_proxy = nullptr;
    QString m_filterString;
    WComboBoxGlobalClickFilter *m_clickFilter = nullptr;
    QPointer<QWidget> m_rollEffect;
};
