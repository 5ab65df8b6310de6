// Base of the FormField and Value elements: the nodes that own a field
// controller and a decoration. Holds no attribute value.
#pragma once

#include "view/core/node.h"

#include <QPointer>

class Decoration;
class FWidget;

class FormElement : public Node
{
    Q_OBJECT

public:
    FormElement(View *view, const NodePointer &parent, int id, const char *tag);
    ~FormElement() override;

    // The decoration child that says how the value is shown; none at first.
    Decoration *decoration() const;
    void setDecoration(Node *decoration);
    // The field controller, owned: deleted when the node leaves the tree.
    FWidget *controller() const;
    void setController(FWidget *controller);
    // The current-field mark: set by takeFocus, cleared by afterUpdate; read
    // when the focus moves.
    bool focusRequested() const { return m_focusRequested; }
    void setFocusRequested(bool requested) { m_focusRequested = requested; }

    // Asks the runtime to make this element current (-1: the whole text).
    virtual void requestFocus(int cursor);
    virtual NodePointer valueContainer();
    virtual NodePointer arrayContainer();
    virtual bool isArrayCell() const;
    // The default context menu leaves out the entries about this one field
    // ("Copy Field" and what goes with it).
    virtual bool suppressesFieldEntries() const { return false; }
    // A Value of a TableColumn or Matrix, shown in an item view or not.
    bool isInValueContainer() const;
    virtual QString placeholder() const;
    virtual bool isSetPlaceholder() const;
    virtual bool hasPlaceholder() const;

    // Accessors shared by the form elements, with Node's default answers.
    virtual void notifyValue();
    virtual const QString &getInclude() const;
    virtual const QString &getColName() const;
    virtual bool isSetColName() const;
    virtual bool hasColName() const;

    void removing() override;
    QList<QObject *> widgets() const override;
    bool handleKey(QKeyEvent *event) override;
    // The cell of a field is its decoration's: the runtime sets posX, posY
    // and the spans on the Edit, ComboBox, ... child, not on the field.
    int getPosX() const override;
    int getPosY() const override;
    int getGridWidth() const override;
    bool isSetGridWidth() const override;
    bool hasGridWidth() const override;
    int getGridHeight() const override;
    bool isSetGridHeight() const override;
    bool hasGridHeight() const override;
    const QString &getFontPitch() const override;
    bool isSetFontPitch() const override;
    bool hasFontPitch() const override;
    bool getBold() const override;
    bool isSetBold() const override;
    bool hasBold() const override;
    bool getUnderline() const override;
    bool isSetUnderline() const override;
    bool hasUnderline() const override;
    bool isFocusNode() const override;
    int effectiveGridWidth() const override;
    int effectiveGridHeight() const override;
    void takeFocus() override;
    bool isEditable() const override;
    void setInsertMode(bool on) override;
    void showWidget() override;
    void hideWidget() override;
    void afterUpdate() override;
    void applyFontToWidget(QWidget *widget, int state) override;
    void afterChildrenBuilt() override;
    bool keepsInputForIdleAction() const override;
    // Images for the node itself (not its background) go to the controller.
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool apply,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool apply,
                      Node::pixmapType type) override;
    void setMovie(const QByteArray &data, const QString &name, bool apply,
                  Node::pixmapType type) override;

private:
    QPointer<FWidget> m_controller;
    Shared<Decoration> m_decoration;
    bool m_focusRequested = false;
};
