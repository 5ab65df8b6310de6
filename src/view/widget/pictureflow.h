// An animated image browser: a row of slides in perspective, the centre
// one facing the viewer, up to six turned away on each side, each with a
// blurred fading reflection. Everything is drawn in software with
// fixed-point arithmetic into one off-screen image.
#pragma once

#include <QCache>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QTimer>
#include <QWidget>

class PictureFlow;

namespace pictureflow {

// 10 fraction bits: 1024 is 1.0. Angles: 1024 units to a full turn.
int fixedMul(qint64 a, qint64 b);
int fixedDiv(qint64 a, qint64 b);
int fixedSin(int angle);
int fixedCos(int angle);
// Weighs two ARGB values with k of 256; the alpha byte is 255 - k.
QRgb mixColor(QRgb src, QRgb dst, int k);
// A slide prepared for drawing: transposed, with its reflection.
QImage buildSurface(const QImage &image, int width, int height, QRgb background, int mode);

} // namespace pictureflow

struct SlidePose
{
    int slideIndex = 0;
    int angle = 0;
    int cx = 0;
    int cy = 0;
    int blend = 0;
};

struct CoverState
{
    CoverState();
    ~CoverState();
    CoverState(const CoverState &) = delete;
    CoverState &operator=(const CoverState &) = delete;

    void resetPoses();
    void setSideOffsets();

    QRgb backgroundColor = 0;
    int slideWidth = 150;
    int slideHeight = 200;
    int reflectionMode = 2;
    // A null entry is a slide without image; each has the serial of its
    // image object, so that a replaced image is never taken for the old.
    QList<QImage *> slideImages;
    QList<quint64> slideSerials;
    quint64 nextSerial = 1;
    int angle = 199;
    int spacing = 40;
    int offsetX = 0;
    int offsetY = 0;
    SlidePose centerSlide;
    QList<SlidePose> leftSlides;
    QList<SlidePose> rightSlides;
    int centerIndex = 0;
};

class CoverAnimator
{
public:
    explicit CoverAnimator(CoverState *state);
    void start(int slide);
    void advance();

    CoverState *state = nullptr;
    int target = 0;
    int step = 0;
    int frame = 0;
    QTimer animateTimer;
};

class PictureFlowAbstractRenderer
{
public:
    PictureFlowAbstractRenderer() = default;
    virtual ~PictureFlowAbstractRenderer() = default;
    PictureFlowAbstractRenderer(const PictureFlowAbstractRenderer &) = delete;
    PictureFlowAbstractRenderer &operator=(const PictureFlowAbstractRenderer &) = delete;

    virtual void initialise() = 0;
    virtual void paintWidget() = 0;

    CoverState *state = nullptr;
    bool dirty = false;
    QWidget *widget = nullptr;
};

class PictureFlowSoftwareRenderer : public PictureFlowAbstractRenderer
{
public:
    PictureFlowSoftwareRenderer();
    ~PictureFlowSoftwareRenderer() override;

    void initialise() override;
    void paintWidget() override;
    // Draws every slide into the buffer; the widget paints the buffer.
    void render();
    const QImage &buffer() const { return m_buffer; }
    const QList<int> &rays() const { return m_rays; }
    // Columns touched by one pose; empty when it drew nothing.
    QRect drawSlide(const SlidePose &pose, int column1, int column2);
    QImage *slideSurface(int index);
    int cachedSurfaceCount() const { return m_cache.size(); }

private:
    void drawSlides();

    QSize m_size;
    QRgb m_bgcolor = 0;
    int m_effect = -1;
    QImage m_buffer;
    QList<int> m_rays;
    QImage *m_blankSurface = nullptr;
    QCache<int, QImage> m_cache;
    QHash<int, quint64> m_sources;
};

class PictureFlow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QSize slideSize READ slideSize WRITE setSlideSize)
    Q_PROPERTY(int slideCount READ slideCount)
    Q_PROPERTY(int centerIndex READ centerIndex WRITE setCenterIndex)

public:
    explicit PictureFlow(QWidget *parent = nullptr);
    ~PictureFlow() override;

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);
    QSize slideSize() const;
    void setSlideSize(QSize size);
    int slideCount() const;
    int centerIndex() const;
    QImage slide(int index) const;

    // For inspection: the state, the animator and the renderer.
    const CoverState &state() const { return *m_state; }
    const CoverAnimator &animator() const { return *m_animator; }
    PictureFlowSoftwareRenderer &renderer() const { return *m_renderer; }
    bool isAnimating() const { return m_animator->animateTimer.isActive(); }

public slots:
    void addSlide(const QImage &image);
    void addSlide(const QPixmap &pixmap);
    void setSlide(int index, const QImage &image);
    void setSlide(int index, const QPixmap &pixmap);
    void setCenterIndex(int index);
    void clear();
    void showPrevious();
    void showNext();
    void showSlide(int index);
    void render();
    void triggerRender();

signals:
    void centerIndexChanged(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void updateAnimation();

private:
    void startTo(int index);

    CoverState *m_state = nullptr;
    CoverAnimator *m_animator = nullptr;
    PictureFlowSoftwareRenderer *m_renderer = nullptr;
    QTimer m_triggerTimer;
};
