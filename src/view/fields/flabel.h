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

    void updateAttribute(const char *name, const QString &value) override;
    void afterUpdateDone() override;
    int frameWidth() const override;
    void updateAlignment() const override;
    bool paletteInOneStep() const override { return true; }

public slots:
    void copyToClipboard() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_richText = false;
    bool m_alignmentDirty = false;
};
