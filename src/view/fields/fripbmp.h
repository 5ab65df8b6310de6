// Controller of a "RipBMP" field: a flat picture button whose click performs
// the action named in its config. In a table cell it has no widget and puts
// the picture into the cell's item.
#pragma once

#include "view/fields/fbuttonimages.h"
#include "view/fields/fwidget.h"

class QSvgRenderer;
class WPushButton;

class FRipBMP : public FWidget, public FieldButtonImages
{
    Q_OBJECT

public:
    // column -1: a field with its own button; else a cell of that model
    // column, drawn by the table from its item.
    FRipBMP(View *view, const Shared<FormElement> &formElement,
            const Shared<Decoration> &decoration, QWidget *parent, int column,
            TablePrivate *table = nullptr);
    ~FRipBMP() override;

    void setWTableItemValue(WTableItem *item, const QString &value) override;
    void updateAttribute(const char *name, const QString &value) override;
    // A cell's Value hands the images it receives here.
    void setPixmap(const QPixmap &pixmap, const QString &name, bool background,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool background,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool background,
                      Node::pixmapType type) override;
    void doApplyColor(const QColor &foreground, const QColor &background) const override;

    // Images the field's node receives for the button or the cell.
    void setButtonPixmap(const QPixmap &pixmap, const QString &name, bool found) override;
    void setButtonSVG(const QByteArray &data, const QString &name, Node::pixmapType type) override;
    void setButtonSVGByFile(const QString &file, const QString &name,
                            Node::pixmapType type) override;

    WPushButton *button() const;
    WTableItem *getTableItem();

public slots:
    void clicked() override;

private:
    QPixmap svgForButton(QSvgRenderer *renderer) const;

    int m_column = -1;
};

// The font of the field for its cell's item; marks the item changed when it
// differs. Shared by the Rip cell controllers.
void applyRipCellColors(FWidget *field, WTableItem *item, const QColor &foreground,
                        const QColor &background);
