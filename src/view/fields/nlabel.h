// View class of the "Label" element: static text in a container, or the
// decoration of a field shown as a label.
#pragma once

#include "view/aui/auilabel.h"

#include <QPointer>

class FLabel;

class NLabel : public AuiLabel
{
public:
    NLabel(View *view, const NodePointer &parent, int id);
    ~NLabel() override;

    // Grid spans only for a label that stands alone in a container.
    void setDefaultAttributes() override;

    FLabel *controller() const;

    void removing() override;
    void createView() override;
    bool transparentByDefault() const override;
    void afterChildrenBuilt() override;
    bool applyPixmap(const QPixmap &pixmap) override;
    QString displayText(const QString &value) const override;
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;

protected:
    FWidget *standaloneController() const override;

private:
    QPointer<FLabel> m_controller;
};
