// View class of the "Action" element: a runtime action of a Dialog or Menu.
#pragma once

#include "view/aui/auiaction.h"

class NAction : public AuiAction
{
public:
    NAction(View *view, const NodePointer &parent, int id)
        : AuiAction(view, parent, id)
    {}
    // Never drawn in the traditional mode's fixed-pitch font.
    bool isCompatRendered() const override { return false; }

    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    void takeFocus() override;
    // The button is shown or hidden where it stands in the panel.
    void show() override;
    void hide() override;
    ActionFrame *actionPanel() override;
    // With apply, the image named by the presentation style: the button's
    // background.
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool apply,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool apply,
                      Node::pixmapType type) override;
};
