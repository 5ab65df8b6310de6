// Controller of a "RipCHECK" field: a check box whose two values and text
// come from its config. With className "KEY" a change performs the action
// named by the new value. In a table cell it has no widget and sets the
// check state of the cell's item.
#pragma once

#include "view/fields/fwidget.h"

class WCheckBox;

class FRipCHECK : public FWidget
{
    Q_OBJECT

public:
    // column -1: a field with its own check box; else a cell of that model
    // column.
    FRipCHECK(View *view, const Shared<FormElement> &formElement,
              const Shared<Decoration> &decoration, QWidget *parent, int column,
              TablePrivate *table = nullptr);
    ~FRipCHECK() override;

    void setWTableItemValue(WTableItem *item, const QString &value) override;
    void updateAttribute(const char *name, const QString &value) override;
    void setFocus() override;
    void askForValueValidation(bool sendCursor) const override;
    void doApplyColor(const QColor &foreground, const QColor &background) const override;
    void afterUpdateDone() override;
    WTableItem *getTableItemDebug() override;

    WCheckBox *checkBox() const;
    // The check-box text of a config: words 3 to the end, without the
    // enclosing characters of a text that starts with "{".
    static QString labelOf(const QString &config);

public slots:
    void clicked() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The click lands on a row the runtime holds no data for.
    bool beyondLastRow() const;

    int m_column = -1;
    // Raised just before a click is replayed.
    bool m_replaying : 1 = false;
    // Would let a release through during a replay; nothing raises it.
    bool m_releaseGuard : 1 = false;
};
