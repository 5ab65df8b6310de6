// View class of the "Image" element: a picture in a container, or the
// decoration of a field shown as an image.
#pragma once

#include "view/aui/auiimage.h"

#include <QPointer>

class FWidget;

class NImage : public AuiImage
{
public:
    NImage(View *view, const NodePointer &parent, int id);
    ~NImage() override;

    // The controller of a standalone image; null for a field's decoration.
    FWidget *controller() const { return m_controller.data(); }

    // Runs the image's action: the node named by actionIdRef when it is an
    // action; false when nothing ran.
    bool triggerAction();

    void removing() override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool apply,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool apply,
                      Node::pixmapType type) override;
    void setMovie(const QByteArray &data, const QString &name, bool apply,
                  Node::pixmapType type) override;
    void showWidget() override;
    void hideWidget() override;
    void createView() override;
    bool transparentByDefault() const override;
    void stretchFactors(int &horizontal, int &vertical) override;
    void updateAccessibility() override;
    QString displayText(const QString &value) const override;
    // The text of the decoration's first Item named value; value itself
    // when no Item has that name (labels map their values so too).
    static QString itemTextOf(const Node *decoration, const QString &value);
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
    FWidget *createCellController(const Shared<FormElement> &formElement, TablePrivate *table,
                                  int column) override;

protected:
    FWidget *standaloneController() const override;

private:
    // An FImage, or the web-component controller when the style asks for a
    // browser.
    FWidget *makeController(const Shared<FormElement> &formElement, QWidget *parent);

    QPointer<FWidget> m_controller;
};
