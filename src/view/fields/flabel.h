// Controller of a Label: a FormField's display-only field or a standalone
// label of a container. Shows the value or text as plain or html text.
#pragma once

#include "view/fields/fwidget.h"

class WLabel;

class FLabel : public FWidget
{
    Q_OBJECT

public:
    FLabel(View *view, const Shared<FormElement> &formElement, const Shared<Decoration> &decoration,
           QWidget *parent);
    ~FLabel() override;

    WLabel *label() const;
    bool isRichText() const { return m_richText; }
    // The label's text as a reader gets it: html without its markup.
    QString plainText() const;

    void setWTableItemValue(WTableItem *item, const QString &value) override;
    void updateAttribute(const char *name, const QString &value) override;
    void setCurrent(bool current) override;
    void doApplyColor(const QColor &foreground, const QColor &background) const override;
    void afterUpdateDone() override;
    int frameWidth() const override;
    void updateAlignment() const override;
    WTableItem *getTableItemDebug() override;
    bool paletteInOneStep() const override { return true; }

public slots:
    void copyToClipboard() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The item of the cell the label edits in a table view; null elsewhere.
    WTableItem *cellItem() const;

    bool m_richText = false;
    bool m_alignmentDirty = false;
};
