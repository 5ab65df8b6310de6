// The widget of Image fields: a scroll area that shows a still picture, an
// animation or an image-font glyph in a label, or an SVG drawing in a frame,
// either at the picture's own size or scaled to the view. Its context menu
// copies or saves the picture; the picture can be dragged out.
#pragma once

#include "view/widget/sizefixable.h"

#include <QBuffer>
#include <QFrame>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QSvgWidget>

#include <functional>

class FWidget;
class QDrag;
class QSvgRenderer;

class WSvgWidget : public QSvgWidget
{
    Q_OBJECT

public:
    explicit WSvgWidget(QWidget *parent = nullptr);
    ~WSvgWidget() override;

    // The hint set while the drawing is scaled to the view; (-1, -1) lets
    // the drawing's own size answer.
    QSize sizeHint() const override;
    QSize hint{-1, -1};
};

class WSvgWidgetContainer : public QFrame
{
    Q_OBJECT

public:
    explicit WSvgWidgetContainer(QWidget *parent = nullptr);
    ~WSvgWidgetContainer() override;

    WSvgWidget *svgWidget() const { return m_svgWidget; }
    QSize sizeHint() const override;

private:
    WSvgWidget *m_svgWidget;
};

// The label that shows the picture; a drag that goes far enough carries the
// picture out and performs the window's "drag" action.
class WDragImageLabel : public QLabel
{
public:
    WDragImageLabel(QWidget *parent, FWidget *controller);
    ~WDragImageLabel() override;

    // Runs a drag that is ready to go; tests put a recorder here instead of
    // the drag's own event loop. An empty function runs the real drag.
    using DragRunner = std::function<void(QDrag *drag)>;
    static void setDragRunner(DragRunner runner);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPointer<FWidget> m_controller;
    QPoint m_pressPosition;
};

class WImageScrollView : public QScrollArea, public SizeFixable
{
    Q_OBJECT
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(int visibleWidth READ visibleWidth)
    Q_PROPERTY(int visibleHeight READ visibleHeight)
    Q_PROPERTY(bool hasImage READ hasImage)
    Q_PROPERTY(QString pixMapData READ pixMapData WRITE setPixMapData)

public:
    WImageScrollView(QWidget *parent, const QString &name, FWidget *controller);
    ~WImageScrollView() override;

    // Rebuilds the content as a label (pictures, animations, glyphs) or as
    // the frame of an SVG widget.
    void setupLabel();
    void setupSvgWidget();
    void setPixmap(const QPixmap &pixmap);
    // Sizes the view and widget for a picture of that size.
    void applySizePolicy(const QSize &imageSize, QWidget *widget);
    // Fits the content to the view's size.
    void updateScaledContent();

    // The animation plays the bytes given; the label shows it.
    void playMovie(const QByteArray &data);
    // The glyph renderer (owned; the previous one is deleted) for glyph mode.
    void setGlyphRenderer(QSvgRenderer *renderer);
    void setGlyphMode(bool on) { m_glyphMode = on; }

    const QPixmap &pixmap() const { return m_pixmap; }
    QMovie *movie() { return &m_movie; }
    WDragImageLabel *label() const { return m_label; }
    QWidget *container() const { return m_container; }
    WSvgWidgetContainer *svgContainer() const { return m_svgContainer; }
    bool isSvgMode() const { return m_svgMode; }
    bool isGlyphMode() const { return m_glyphMode; }
    bool wasShown() const { return m_shown; }
    bool isSavePending() const { return m_saveTimerId != 0; }
    FWidget *controller() const { return m_controller.data(); }

    QString paletteForegroundColor() const;
    QString paletteBackgroundColor() const;
    int visibleWidth() const { return frameRect().width(); }
    int visibleHeight() const { return frameRect().height(); }
    bool hasImage() const;
    const QString &pixMapData() const { return m_pixMapData; }
    void setPixMapData(const QString &data) { m_pixMapData = data; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void saveAs();
    void copyToClipboard();

protected:
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void stopMovie();
    QWidget *newContainer();
    void logWidget(const QWidget *widget, int line) const;
    int frameAllowance() const;
    bool autoScale() const;
    QString sizePolicyName() const;
    QString stretchName() const;
    bool inItemView() const;
    void updateAncestorGeometry();
    void saveNow();

    QPixmap m_pixmap;
    // The buffer outlives the movie that reads it.
    QBuffer m_buffer;
    QMovie m_movie;
    QPointer<FWidget> m_controller;
    WDragImageLabel *m_label = nullptr;
    QWidget *m_container = nullptr;
    WSvgWidgetContainer *m_svgContainer = nullptr;
    QSvgRenderer *m_glyphRenderer = nullptr;
    bool m_shown = false;
    bool m_svgMode = false;
    bool m_glyphMode = false;
    int m_saveTimerId = 0;
    QString m_pixMapData;
};
