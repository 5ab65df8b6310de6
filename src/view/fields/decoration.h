// Base of the field-widget elements (Label, Edit, ComboBox, the Rip kinds,
// ...): the child of a FormField, TableColumn or Matrix node that says which
// widget shows the field's value. Holds no attribute value; the element
// classes do.
#pragma once

#include "view/core/node.h"

#include <QFont>
#include <QString>

class FWidget;
class FormElement;
class QAbstractItemDelegate;
class TablePrivate;

class Decoration : public Node
{
    Q_OBJECT

public:
    Decoration(View *view, const NodePointer &parent, int id, const char *tag);
    ~Decoration() override;

    // Gives the grid spans 1 where the runtime did not give them.
    void setDefaultAttributes() override;
    // Keeps a Completer child as the field's completer.
    void childCreated(const NodePointer &child) override;
    // Removing a decoration alone, its field staying, ends the application.
    void removing() override;
    // Hands the change to the field, which passes it to its controller.
    void attributeChanged(const char *name, const QString &value) override;
    // Recomputes the font once per batch, then ends the field's batch.
    void afterUpdateDone() override;
    // A hidden decoration under a FormField shows or hides the whole field.
    void show() override;
    void hide() override;
    // Under a FormField the field's style applies; a decoration that stands
    // alone applies its own style to its own controller.
    void applyFont(int *state) override;
    void applyStyle(int *state = nullptr) override;
    void applyColors(const QColor &foreground, const QColor &background) override;
    // Looked up with the decoration's own tag and style classes.
    void styleAttribute(QString &value, int attribute, int *state) override;

    // The delegate that paints and edits the cells of a table column shown
    // through this decoration; null where the view's default serves.
    virtual QAbstractItemDelegate *createItemDelegate(TablePrivate *table, int column);
    // The controller of a field shown through this decoration; null for
    // kinds that have none yet.
    virtual FWidget *createFieldController(const Shared<FormElement> &formElement, QWidget *parent);
    // The controller of a Value drawn as a cell of a table view: a table
    // edit that fills the cell's item, unless the kind has its own.
    virtual FWidget *createCellController(const Shared<FormElement> &formElement,
                                          TablePrivate *table, int column);
    // The font from the field's container widget and the decoration's own
    // font attributes.
    void updateFont();

    // An Image or Label outside a field shows itself through a controller
    // of its own.
    bool isStandalone() const { return m_standalone; }

    const NodePointer &completer() const { return m_completer; }
    // A font attribute changed since the font was last computed.
    bool fontChanged() const { return m_fontChanged; }
    void setFontChanged(bool changed) { m_fontChanged = changed; }
    const QFont &decorationFont() const { return m_font; }
    void setDecorationFont(const QFont &font) { m_font = font; }

    // Hands every set attribute, in declaration order, to the target's
    // attributeChanged. The element classes implement it.
    virtual void copyAttributesTo(const NodePointer &target) const;
    // Text shown for a value; the value itself here.
    virtual QString displayText(const QString &value) const;

    // Accessors shared by the decorations, with Node's default answers.
    virtual const QString &getColor() const;
    virtual bool isSetColor() const;
    virtual bool hasColor() const;
    virtual const QString &getPlaceholder() const;
    virtual bool isSetPlaceholder() const;
    virtual bool hasPlaceholder() const;
    virtual bool getReverse() const;
    virtual const QString &getPicture() const;
    virtual bool isSetPicture() const;
    virtual const QString &getJustify() const;
    virtual bool isSetJustify() const;
    virtual bool hasJustify() const;
    virtual const QString &getShift() const;
    virtual bool getAutoNext() const;
    virtual bool getScroll() const;
    virtual bool isSetScroll() const;
    virtual bool hasScroll() const;
    virtual const QString &getCentury() const;
    virtual bool isSetCentury() const;
    virtual bool hasCentury() const;
    virtual const QString &getFormat() const;
    virtual bool isSetFormat() const;
    virtual bool hasFormat() const;
    virtual int getMaxLength() const;
    virtual bool isSetMaxLength() const;
    virtual bool hasMaxLength() const;
    virtual const QString &get_TargetType() const;
    virtual void notifyFontPitch();
    virtual void notifyWidth();

protected:
    // Tells the parent of the new decoration, so that a field can adopt it.
    void announceToParent();
    // The parent shows its value through this decoration: a FormField,
    // Matrix or TableColumn.
    bool parentIsField() const;
    // The parent draws this decoration's cells through its table view: a
    // TableColumn, or a Matrix not shown as field widgets.
    bool parentDrawsCells() const;
    void setStandalone(bool standalone) { m_standalone = standalone; }
    // The own controller of a standalone decoration; null here.
    virtual FWidget *standaloneController() const;

private:
    // A change of posX, posY or a span of a shown field (or standalone
    // decoration) in a grid: it leaves its old cells, the value is stored,
    // it takes the new ones.
    void moveInGrid(const char *name, const QString &value);
    // After the batch that moved the widget: its new size goes to the layout.
    void refreshMovedWidget();

    QFont m_font;
    NodePointer m_completer;
    bool m_fontChanged = false;
    bool m_cellChanged = false;
    bool m_standalone = false;
};
