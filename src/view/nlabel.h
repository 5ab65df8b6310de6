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

    bool isStandalone() const { return m_standalone; }
    FLabel *controller() const;

    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    void afterUpdateDone() override;
    void createView() override;
    void applyFont(int *state) override;
    void applyStyle(int *state = nullptr) override;
    void applyColors(const QColor &foreground, const QColor &background) override;
    bool transparentByDefault() const override;
    void afterChildrenBuilt() override;
    bool applyPixmap(const QPixmap &pixmap) override;
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;

private:
    QPointer<FLabel> m_controller;
    bool m_standalone = false;
};
