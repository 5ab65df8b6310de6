// Controllers of the numeric fields: Slider, SpinEdit and ProgressBar. They
// map valueMin, valueMax, step and value onto the widget and report the
// user's changes as "value"; until the user changes a field, the runtime
// gets its own value back.
#pragma once

#include "view/fields/fwidget.h"

class WProgressBar;
class WSlider;
class WSpinEdit;

// Decimal text as the numeric fields read it: text that is no number gives
// 0, numbers beyond int are held at its ends.
int numericFieldValue(const QString &text);

class FSlider : public FWidget
{
    Q_OBJECT

public:
    FSlider(View *view, const Shared<FormElement> &formElement,
            const Shared<Decoration> &decoration, QWidget *parent);
    ~FSlider() override;

    void updateAttribute(const char *name, const QString &value) override;
    void setFocus() override;
    void askForValueValidation(bool sendCursor) const override;
    int frameWidth() const override;
    void copyToClipboard() const override;
    WSlider *slider() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_userEdited = false;
};

class FSpinEdit : public FWidget
{
    Q_OBJECT

public:
    FSpinEdit(View *view, const Shared<FormElement> &formElement,
              const Shared<Decoration> &decoration, QWidget *parent);
    ~FSpinEdit() override;

    void updateAttribute(const char *name, const QString &value) override;
    void setFocus() override;
    bool hasFocus() const override;
    void setFrame(bool on) override;
    void askForValueValidation(bool sendCursor) const override;
    int frameWidth() const override;
    int getPixelWidth() const override;
    void copyToClipboard() const override;
    WSpinEdit *spinEdit() const;
    bool isChangePending() const { return m_changeTimer != 0; }

public slots:
    void prepareDoOnChange();
    void valueChanged() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    int m_changeTimer = 0;
    bool m_userEdited = false;
};

class FProgressBar : public FWidget
{
    Q_OBJECT

public:
    FProgressBar(View *view, const Shared<FormElement> &formElement,
                 const Shared<Decoration> &decoration, QWidget *parent);
    ~FProgressBar() override;

    void updateAttribute(const char *name, const QString &value) override;
    void afterUpdateDone() override;
    int frameWidth() const override;
    void copyToClipboard() const override;
    WProgressBar *progressBar() const;

private:
    bool m_rangeChanged = false;
};

// The click rule of sliders and spin boxes in tables and screen arrays;
// true when the event is consumed, false to go on, unset (returns -1) for
// a form field.
int numericCellClick(FWidget *controller);
