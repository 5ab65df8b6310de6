// Controller of a "RipFIELD_BMP" field: an edit field with a picture button
// beside it that sends the key named in the config. A click on a field that
// is not current waits until the runtime made it current.
#pragma once

#include "view/fields/fbuttonimages.h"
#include "view/fields/fwidget.h"

#include "view/widget/wtoolbutton.h"

#include <QPointer>

class WHBox;

class FRipFIELD_BMP : public FWidget, public FieldButtonImages
{
    Q_OBJECT

public:
    FRipFIELD_BMP(View *view, const Shared<FormElement> &formElement,
                  const Shared<Decoration> &decoration, QWidget *parent);
    ~FRipFIELD_BMP() override;

    void updateAttribute(const char *name, const QString &value) override;
    void setFocus() override;
    void setCurrent(bool current) override;
    void setPixmap(const QPixmap &pixmap, const QString &name, bool background,
                   Node::pixmapType type) override;

    void setButtonPixmap(const QPixmap &pixmap, const QString &name, bool found) override;
    void setButtonSVG(const QByteArray &data, const QString &name, Node::pixmapType type) override;
    void setButtonSVGByFile(const QString &file, const QString &name,
                            Node::pixmapType type) override;

    WToolButton *toolButton() const { return m_button.data(); }
    // The key a click sends: config word 2, else word 1.
    static QString keyOf(const QString &config);

public slots:
    void clicked() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The click the field kept while it waited for the focus, run once.
    bool runPendingClick();

    QPointer<WToolButton> m_button;
};
