// Controller of an Image: of an Image field, of a standalone image of a
// container, or of an image cell of a table view. It asks the View's image
// factory for the pictures the runtime names and shows them in its image
// view, or writes them into the cell's item; a click runs the image's action.
#pragma once

#include "view/fields/fwidget.h"

#include <QSize>

class AuiImage;
class QSvgRenderer;
class WImageScrollView;

class FImage : public FWidget
{
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName)
    Q_PROPERTY(QString pixMapData READ pixMapData)

public:
    // Pixel sizes the runtime asks for are held to this: a larger one would
    // only make the scaled picture allocate without end.
    static constexpr int MaxPixelSize = 8192;

    // cell: the column of a table view's cell, -1 for an image with a view
    // of its own.
    FImage(View *view, const Shared<FormElement> &formElement, const Shared<Decoration> &decoration,
           QWidget *parent, int cell);
    ~FImage() override;

    WImageScrollView *getWImageScrollView() const;
    bool isCellMode() const { return m_cellMode; }
    bool isValuePending() const { return m_valuePending; }
    // The size of the last picture shown; (-1, -1) before the first one.
    QSize naturalSize() const { return m_naturalSize; }

    void updateAttribute(const char *name, const QString &value) override;
    void afterUpdateDone() override;
    void setWTableItemValue(WTableItem *item, const QString &value) override;
    void setWTableItemValueInt(const QString &value);
    void setFocus() override;
    bool hasFocus() const override;
    void setPixmap(const QPixmap &pixmap, const QString &name, bool background,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool background,
                Node::pixmapType type) override;
    // Cell mode: the item takes the renderer; one that no item takes is
    // deleted.
    void setSVG(QSvgRenderer *renderer, const QString &name, bool background,
                Node::pixmapType type);
    void setSVGByFile(const QString &file, const QString &name, bool background,
                      Node::pixmapType type) override;
    void setMovie(const QByteArray &data, const QString &name, bool background,
                  Node::pixmapType type) override;
    void doApplyColor(const QColor &foreground, const QColor &background) const override;
    int getPixelWidth() const override;
    int getPixelHeight() const override;
    WTableItem *getTableItemDebug() override;
    // Alignment flags of the "alignment" style (form element, else the
    // decoration).
    Qt::Alignment getAlignmentStyle() const;
    static Qt::Alignment alignmentFromStyle(const QString &value);

    QString imageName();
    QString pixMapData();

public slots:
    // Runs the image's action when its window is the current one.
    void clicked() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const AuiImage *image() const;
    WTableItem *cellItem();
    QString qaDescription(const QString &name) const;
    bool withheld() const;
    int pixelSize(bool width) const;

    bool m_cellMode = false;
    bool m_valuePending = false;
    QSize m_naturalSize{-1, -1};
    int m_column = -1;
};
