// Controller of a TimeEdit field, and of a DateTimeEdit field without a
// calendar: a spin-box editor that shows the runtime's value and reports
// the user's changes once per pass of the event loop.
#pragma once

#include "view/fields/fdatetimeformats.h"
#include "view/fields/fwidget.h"

class WDateTimePicker;

class FDateTimePicker : public FWidget
{
    Q_OBJECT

public:
    FDateTimePicker(View *view, const Shared<FormElement> &formElement,
                    const Shared<Decoration> &decoration, QWidget *parent);
    ~FDateTimePicker() override;

    void updateAttribute(const char *name, const QString &value) override;
    void setFrame(bool on) override;
    void askForValueValidation(bool sendCursor) const override;
    int getPixelWidth() const override;
    void copyToClipboard() const override;

    void updateDisplayFormat();
    WDateTimePicker *picker() const;
    bool isValuePending() const { return m_valueTimer != 0; }
    bool isDateTime() const { return m_isDateTime; }

public slots:
    void prepareDoOnChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    DateTimeFormats *formats() const;
    QString editFormat() const;
    void applyValue();
    void notifyAccessibility();

    int m_onChangeTimer = 0;
    int m_valueTimer = 0;
    bool m_isDateTime = false;
    // The picker shows the runtime's value as it came, so the runtime gets
    // it back unchanged until the user edits.
    bool m_userEdited = false;
    QString m_runtimeValue;
};
