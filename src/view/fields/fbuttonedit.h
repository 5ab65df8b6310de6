// Controller of a ButtonEdit field: a line edit whose button runs the
// decoration's action. A click on a field that is not current waits until
// the runtime made the field current, then runs.
#pragma once

#include "view/fields/fbuttonimages.h"
#include "view/fields/fwidget.h"
#include "view/widget/wbuttonedit.h"

#include <QPointer>

class FButtonEdit : public FWidget, public FieldButtonImages
{
    Q_OBJECT

public:
    FButtonEdit(View *view, const Shared<FormElement> &formElement,
                const Shared<Decoration> &decoration, QWidget *parent);
    ~FButtonEdit() override;

    void updateAttribute(const char *name, const QString &value) override;
    void setFocus() override;
    void setPixmap(const QPixmap &pixmap, const QString &name, bool background,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool background,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool background,
                      Node::pixmapType type) override;
    void setFrame(bool on) override;
    void setCurrent(bool current) override;
    void afterUpdateDone() override;
    void doApplyColor(const QColor &foreground, const QColor &background) const override;
    int getPixelWidth() const override;
    void updateAccessibility(const QString &name, const QString &description) override;
    virtual void updateButtonEnabled();

    void setButtonPixmap(const QPixmap &pixmap, const QString &name, bool found) override;
    void setButtonSVG(const QByteArray &data, const QString &name, Node::pixmapType type) override;
    void setButtonSVGByFile(const QString &file, const QString &name,
                            Node::pixmapType type) override;

    WButtonEdit *buttonEdit() const { return m_buttonEdit.data(); }
    WButtonEditButton *button() const { return m_button.data(); }

public slots:
    void clicked() override;
    void onActionAdded(ActionNodePointer action) override;
    void setActionAttribute(const char *name, const QString &value) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A decoration attribute, taking the one being changed (not stored yet)
    // at its new value.
    QString decorationValue(const char *name) const;
    bool isCurrentField() const;

    QPointer<WButtonEdit> m_buttonEdit;
    QPointer<WButtonEditButton> m_button;
    bool m_swallowRelease = false;
    const char *m_changing = nullptr;
    QString m_changingValue;
};
