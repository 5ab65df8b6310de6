// Controller of a ComboBox field: one entry per Item child (its text shown,
// its name sent), a null entry for fields that may be empty, an editable
// mode, a selection that follows the field's value in one deferred update,
// and a press on a field that is not current held until the runtime made
// it current.
#pragma once

#include "view/fields/fwidget.h"
#include "view/widget/wcombobox.h"

#include <QSet>

#include <memory>

class QMouseEvent;

class FComboBox : public FWidget
{
    Q_OBJECT

public:
    FComboBox(View *view, const Shared<FormElement> &formElement,
              const Shared<Decoration> &decoration, QWidget *parent);
    ~FComboBox() override;

    void updateAttribute(const char *name, const QString &value) override;
    void setFocus() override;
    bool hasFocus() const override;
    void editPaste() override;
    void setFrame(bool on) override;
    void askForValueValidation(bool urgent) const override;
    QColor defaultHighlightedTextColor() const override;
    void itemAdded(Node *item) override;
    void itemRemoved(Node *item) override;
    void itemAttributeChanged(Node *item, const char *name, const QString &value) override;
    void resetInputState() override;
    void doApplyColor(const QColor &foreground, const QColor &background) const override;
    int frameWidth() const override;
    int getPixelWidth() const override;
    void updateAlignment() const override;
    bool isCompleterPopupVisible() const override;
    void updatePlaceholder(const QString &placeholder) override;

    void scheduleUpdate();
    bool isUpdatePending() const { return m_updateTimer != 0; }
    // A held-back press waits to be delivered.
    bool isPressReplayPending() const { return m_replayTimer != 0; }
    void updateNow();
    void removeNullItem();
    // The Item node of an entry; null when the entry stands for no node.
    NodePointer itemNode(int index) const;
    int nullItemIndex() const;
    int unnamedItemCount() const { return m_unnamedItemCount; }
    bool nullItemTemporary() const { return m_nullItemTemporary; }
    bool hasNullItem() const { return m_hasNullItem; }
    const QString &blankText() const { return m_blankText; }
    const QString &placeholderText() const { return m_placeholderText; }
    bool isCompleterMode() const { return m_completerMode; }
    bool isQueryMode() const { return m_queryMode; }
    WComboBox *combo() const { return m_combo.data(); }
    // A value from a client script, taken at the next update.
    void setPendingValueText(const QString &text) { m_pendingValueText = text; }

public slots:
    void copyToClipboard() const override;
    void doOnChange() override;
    void onCurrentIndexChanged(int index);
    void onCurrentTextChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void makeEditable();
    bool placeholderApplies() const;
    bool nullAllowed() const;
    bool needsNullItemInQuery() const;
    void ensureNullItem(bool atTop);
    void updateNullItem();
    void setCurrentIndexQuietly(int index, bool clearBlank);
    bool containerNotNull() const;
    bool editableWanted() const;
    int findText(const QString &text) const;

    int m_changeTimer = 0;
    int m_replayTimer = 0;
    int m_updateTimer = 0;
    QSet<int> m_itemIds;
    int m_unnamedItemCount = 0;
    bool m_popupShown = false;
    bool m_hasNullItem = false;
    bool m_nullItemTemporary = false;
    bool m_completerMode = false;
    bool m_listChanged = false;
    bool m_queryMode = false;
    QString m_blankText = QStringLiteral(" ");
    QString m_placeholderText;
    QPointer<WComboBox> m_combo;
    std::unique_ptr<QMouseEvent> m_pendingPress;
    QString m_pendingValueText;
};
