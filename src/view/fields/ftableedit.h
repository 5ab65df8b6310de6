// Controller of a Value drawn as a cell of a table view. It owns no widget:
// it writes the value's display text, image, colours, font and alignment
// into the cell's item, which the delegates paint. A value or image that
// arrives while the row has no item is held until a later batch finds one.
#pragma once

#include "view/fields/fwidget.h"

class QSvgRenderer;

class FTableEdit : public FWidget
{
    Q_OBJECT
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteHighLightColor READ paletteHighLightColor)
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(QString toolTip READ toolTip)
    Q_PROPERTY(int row READ row)
    Q_PROPERTY(int col READ col)
    Q_PROPERTY(int x READ x)
    Q_PROPERTY(int y READ y)
    Q_PROPERTY(int width READ width)
    Q_PROPERTY(int height READ height)
    Q_PROPERTY(int alignment READ alignment)
    Q_PROPERTY(QString font READ font)
    Q_PROPERTY(QString fontUsedInPaint READ fontUsedInPaint)
    Q_PROPERTY(QString realBackground READ realBackground)
    Q_PROPERTY(int paintCount READ paintCount)
    Q_PROPERTY(int valueId READ valueId)
    Q_PROPERTY(QString imageName READ imageName)
    Q_PROPERTY(int treeItemId READ treeItemId)
    Q_PROPERTY(int treeExpanded READ treeExpanded)
    Q_PROPERTY(bool isSelectedInModel READ isSelectedInModel)
    Q_PROPERTY(bool isItemSelectedInModel READ isItemSelectedInModel)
    Q_PROPERTY(QString lastPaintedText READ lastPaintedText)
    Q_PROPERTY(int lastPaintedX READ lastPaintedX)
    Q_PROPERTY(int lastPaintedY READ lastPaintedY)
    Q_PROPERTY(int lastPaintedWidth READ lastPaintedWidth)
    Q_PROPERTY(int lastPaintedHeight READ lastPaintedHeight)
    Q_PROPERTY(int viewportY READ viewportY)
    Q_PROPERTY(QString pixMapData READ pixMapData)
    Q_PROPERTY(int maxUCWidth READ maxUCWidth)
    Q_PROPERTY(int ucWidth READ ucWidth)

public:
    // rowIndex (the Value's place in its column) is not used.
    FTableEdit(View *view, const Shared<FormElement> &value, const Shared<Decoration> &decoration,
               TablePrivate *table, int rowIndex, int column);
    ~FTableEdit() override;

    void setWTableItemValue(WTableItem *item, const QString &value) override;
    void setWTableItemImage(WTableItem *item, const QString &name) override;
    void updateAttribute(const char *name, const QString &value) override;
    void editCopy() const override {}
    void editCut() override {}
    void editPaste() override {}
    void doApplyColor(const QColor &foreground, const QColor &background) const override;
    void afterUpdateDone() override;
    void updateAlignment() const override;
    void setFont() override;
    // Images from the image factory, through the Value node.
    void setPixmap(const QPixmap &pixmap, const QString &name, bool background,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool background,
                Node::pixmapType type) override;
    // An image-font glyph.
    void setSVGByFile(const QString &file, const QString &name, bool background,
                      Node::pixmapType type) override;
    // Takes the renderer; one no item takes is released.
    void setSVG(QSvgRenderer *renderer, const QString &name, bool background,
                Node::pixmapType type);
    void setWTableItemImageInt(const QString &name);
    WTableItem *getTableItemDebug() override;
    int column() const { return m_column; }
    bool valuePending() const { return m_valuePending; }

    QString paletteBackgroundColor();
    QString paletteForegroundColor();
    QString paletteHighLightColor() const;
    QString text();
    QString toolTip();
    int row();
    int col();
    int x();
    int y();
    int width();
    int height();
    int alignment();
    QString font();
    QString fontUsedInPaint();
    QString realBackground();
    int paintCount();
    int valueId();
    QString imageName();
    int treeItemId();
    int treeExpanded();
    bool isSelectedInModel();
    bool isItemSelectedInModel();
    QString lastPaintedText();
    int lastPaintedX();
    int lastPaintedY();
    int lastPaintedWidth();
    int lastPaintedHeight();
    int viewportY() const;
    QString pixMapData();
    int maxUCWidth() const { return characterInputLimit(); }
    int ucWidth();

private:
    WTableItem *getTableItem();
    void applyFont(WTableItem *item) const;

    int m_column;
    QString m_pendingImage;
    QString m_pendingValue;
    bool m_imagePending = false;
    bool m_valuePending = false;
};
