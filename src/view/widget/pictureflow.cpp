/*
 * Input handlers, timers and slide changes in PictureFlow alter one shared CoverState, which
 * CoverAnimator moves along and PictureFlowSoftwareRenderer reads. A tick calls advance() to work
 * out new poses; triggerRender() then marks the picture dirty through a zero timer, and the paint
 * event redraws the buffer and copies it to the widget. A pose is drawn by casting one ray per
 * screen column at the turned slide and scaling the surface line it hits. Surfaces are built on
 * demand and cached by slide index. The animator and the renderer hold plain pointers to the
 * state, so it is deleted last.
 */
#include "view/widget/pictureflow.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace pictureflow {

namespace {

// The sine of 16-unit steps of a 1024-unit turn, scaled by 1024.
constexpr int sinTable[65] = {
    3,    103,  202,  300,  394,  485,  571,  652,   726,   793,   853,   904,   947,
    980,  1004, 1019, 1023, 1018, 1003, 978,  944,   901,   849,   789,   721,   647,
    566,  479,  388,  294,  196,  97,   -4,   -104,  -203,  -301,  -395,  -486,  -572,
    -653, -727, -794, -854, -905, -948, -981, -1005, -1020, -1024, -1019, -1004, -979,
    -945, -902, -850, -790, -722, -648, -567, -480,  -389,  -295,  -197,  -98,   3,
};

// Surfaces beyond this many are rebuilt when needed again.
constexpr int SurfaceCacheSize = 100;

// One pass of the blur over a line of pixels: per colour byte an
// accumulator with 4 fraction bits follows the values at half speed.
void blurLine(QRgb *first, qsizetype count, qsizetype stride)
{
    if (count <= 0)
        return;
    // The first pixel seeds the accumulators and is itself left unchanged. Values 0, 255, 255 give
    // 2040 and then 3060 in the accumulator, stored as 127 and 191.
    int r = qRed(*first) << 4;
    int g = qGreen(*first) << 4;
    int b = qBlue(*first) << 4;
    QRgb *pixel = first;
    for (qsizetype i = 1; i < count; ++i) {
        pixel += stride;
        r += ((qRed(*pixel) << 4) - r) >> 1;
        g += ((qGreen(*pixel) << 4) - g) >> 1;
        b += ((qBlue(*pixel) << 4) - b) >> 1;
        *pixel = qRgba(r >> 4, g >> 4, b >> 4, qAlpha(*pixel));
    }
}

// Runs blurLine down, right, up and left, twice over. One pass drags colours along its own
// direction, and the opposite pass evens out that shift. Both column bounds are inclusive.
void blurRect(QImage &image, int left, int right)
{
    const int rows = image.height();
    if (left > right || rows == 0)
        return;
    // blurLine steps in pixels, so the byte stride is divided by the pixel size. This relies on a
    // format with 32 bits per pixel.
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto *bits = reinterpret_cast<QRgb *>(image.bits());
    const qsizetype width = right - left + 1;
    for (int round = 0; round < 2; ++round) {
        for (int x = left; x <= right; ++x)
            blurLine(bits + x, rows, stride);
        for (int y = 0; y < rows; ++y)
            blurLine(bits + y * stride + left, width, 1);
        for (int x = left; x <= right; ++x)
            blurLine(bits + (rows - 1) * stride + x, rows, -stride);
        for (int y = 0; y < rows; ++y)
            blurLine(bits + y * stride + right, width, -1);
    }
}

// Copies the scaled image into the transposed surface at hofs.
void placeImage(QImage &result, const QImage &img, int w, int h, QRgb background)
{
    // The slide starts a third of its height into the row, after a transparent margin: for h = 200
    // it fills entries 66 to 265 of 400.
    const int hofs = h / 3;
    for (int x = 0; x < w; ++x) {
        auto *row = reinterpret_cast<QRgb *>(result.scanLine(x));
        for (int y = 0; y < h; ++y) {
            const QRgb p = img.pixel(x, y);
            // mixColor stores 255 - k as alpha, so this k keeps the pixel's own alpha. An opaque
            // pixel has k = 0 and is copied as it is; a fully transparent one becomes almost pure
            // background with alpha 0.
            row[hofs + y] = mixColor(background, p, 255 - qAlpha(p));
        }
    }
}

} // namespace

// The product is formed in 64 bits, as two scaled values can exceed 32. The shift rounds down, so
// -1 times 512 gives -1, not 0.
int fixedMul(qint64 a, qint64 b)
{
    return int((a * b) >> 10);
}

// A zero divisor yields 0 instead of trapping. Otherwise the quotient is taken with 20 fraction
// bits and cut to 10: 1 by 2 is 524288 >> 10 = 512.
int fixedDiv(qint64 a, qint64 b)
{
    if (b == 0)
        return 0;
    return int(((a * (qint64(1) << 20)) / b) >> 10);
}

// Interpolates between two table entries. The mask also wraps negative angles, -199 becoming 825,
// and keeps i at 63 or below, so i + 1 stays inside the 65 entries. For 199, i is 12 and f is 7:
// 947 + 33 * 7 / 16 = 961.
int fixedSin(int angle)
{
    const int a = angle & 1023;
    const int i = a >> 4;
    const int f = a - 16 * i;
    return sinTable[i] + (sinTable[i + 1] - sinTable[i]) * f / 16;
}

int fixedCos(int angle)
{
    // A quarter turn ahead of the sine. Both branches below name the same angle, since they differ
    // by a full turn of 1024.
    const int shifted = angle + 256;
    return fixedSin(shifted < 0 ? angle - 768 : shifted);
}

// With k = 256 the result is src and with k = 0 it is dst, both with alpha 255. The alpha of the
// inputs is ignored; callers pick k so that the resulting alpha serves as a weight when the
// surface is drawn.
QRgb mixColor(QRgb src, QRgb dst, int k)
{
    const auto channel = [k](int s, int d) {
        return d * (256 - k) / 256 + s * k / 256;
    };
    return qRgba(channel(qRed(src), qRed(dst)), channel(qGreen(src), qGreen(dst)),
                 channel(qBlue(src), qBlue(dst)), 255 - (k & 255));
}

// A surface row holds one slide column, so drawSlide can walk a vertical strip of the slide
// through consecutive memory. Mode 0 leaves the reflection out, 2 blurs it, and other values keep
// it sharp. Empty sizes, a null image or a failed allocation give a null image.
QImage buildSurface(const QImage &image, int w, int h, QRgb background, int mode)
{
    if (w <= 0 || h <= 0 || image.isNull())
        return QImage();
    const QImage img = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32);
    QImage result(h * 2, w, QImage::Format_ARGB32);
    if (result.isNull())
        return QImage();
    // Alpha 0 gives the margins no weight when a slide is drawn at full blend.
    result.fill(qRgba(qRed(background), qGreen(background), qBlue(background), 0));
    placeImage(result, img, w, h, background);
    if (mode == 0)
        return result;
    const int hofs = h / 3;
    // The reflection gets what is left of the 2 * h entries after margin and slide: for h = 200
    // that is 134, in entries 266 to 399.
    const int rh = h - hofs;
    for (int x = 0; x < w; ++x) {
        auto *row = reinterpret_cast<QRgb *>(result.scanLine(x));
        for (int y = 0; y < rh; ++y) {
            const QRgb p = img.pixel(x, img.height() - 1 - y);
            if (qAlpha(p) == 0)
                continue;
            // The weight of the mirrored pixel falls from 128 next to the slide towards 0 at the
            // far end; with rh = 134 it is 64 at y = 67. The rest is background.
            const int a = (rh * 128 - 128 * y) / rh;
            row[h + hofs + y] = mixColor(mixColor(background, p, 255 - qAlpha(p)), background, a);
        }
    }
    if (mode == 2) {
        // The blur begins at entry h, which still belongs to the slide, so that its lower edge
        // runs into the reflection. That smears the slide as well (entries 200 to 265 for h =
        // 200), hence the image is placed again afterwards.
        blurRect(result, h, 2 * h - 1);
        placeImage(result, img, w, h, background);
    }
    return result;
}

} // namespace pictureflow

using namespace pictureflow;

// --- CoverState ---

CoverState::CoverState()
{
    setSideOffsets();
}

CoverState::~CoverState()
{
    // The list owns its images; null entries are harmless to delete.
    qDeleteAll(slideImages);
}

// Sets where the nearest side slide rests, with 10 fraction bits. For the angle 199, 677 is 1024 -
// fixedCos(199) and 961 is fixedSin(199), so the constants belong to that angle. A width of 150
// gives offsetX = 75 * 677 + 153600 = 204375, about 200 pixels.
void CoverState::setSideOffsets()
{
    offsetX = (slideWidth / 2) * 677 + slideWidth * 1024;
    offsetY = slideWidth * 256 + (slideWidth / 2) * 961;
}

// Puts the slides at rest around centerIndex. Indices may fall outside the list near either end;
// slideSurface returns null for those and nothing is drawn.
void CoverState::resetPoses()
{
    centerSlide = {centerIndex, 0, 0, 0, 256};
    leftSlides.resize(6);
    rightSlides.resize(6);
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        // The four inner slides are fully visible, the fifth is half blended, and the sixth has
        // blend 0: it is skipped when drawing but stands ready to fade in once the row moves.
        const int blend = i == n - 1 ? 0 : i == n - 2 ? 128 : 256;
        leftSlides[i] = {centerIndex - 1 - i, angle, -(offsetX + spacing * i * 1024), offsetY,
                         blend};
        rightSlides[i] = {centerIndex + 1 + i, -angle, offsetX + spacing * i * 1024, offsetY,
                          blend};
    }
}

// --- CoverAnimator ---

CoverAnimator::CoverAnimator(CoverState *s)
    : state(s)
{
    animateTimer.setInterval(30);
}

// While the timer runs, this changes just the target and leaves the direction to advance().
void CoverAnimator::start(int slide)
{
    target = slide;
    if (!animateTimer.isActive() && state) {
        step = target < state->centerSlide.slideIndex ? -1 : 1;
        animateTimer.start(30);
    }
}

// Moves the row by one tick. frame is the position with 16 fraction bits, so 65536 is one slide;
// poses are interpolated from its fraction until centerIndex equals the target, when everything
// snaps to the resting poses.
void CoverAnimator::advance()
{
    if (!state || step == 0)
        return;
    CoverState &s = *state;
    const qint64 distance = qAbs(qint64(frame) - qint64(target) * 65536);
    // The speed depends on the distance, capped at two slides, along a sine curve. It is 33264 per
    // tick from two slides on, 16944 at one slide and 512 at the target, so it never reaches zero
    // and a tick covers little more than half a slide.
    const int fi = int(std::min<qint64>(distance, 131072));
    const int ia = ((fi - 65536) * 1024 / 262144) & 1023;
    const int speed = 512 + 16384 * (1024 + fixedSin(ia)) / 1024;
    frame += speed * step;

    int index = frame >> 16;
    const int pos = frame & 65535;
    const int neg = 65536 - pos;
    const int tick = step < 0 ? neg : pos;
    const int ftick = (tick * 1024) >> 16;
    // Moving left, the shift rounds down to the slide ahead, while the centre must stay the slide
    // being left. From slide 5 a first step of 16944 gives frame 310736, whose index 4 becomes 5
    // again, with tick = 16944.
    if (step < 0)
        ++index;

    // A whole slide has been passed: the poses keep their places and take over the next slide's
    // index, and the fraction in frame is dropped.
    if (s.centerIndex != index) {
        s.centerIndex = index;
        frame = index << 16;
        s.centerSlide.slideIndex = index;
        for (int i = 0; i < s.leftSlides.size(); ++i)
            s.leftSlides[i].slideIndex = index - 1 - i;
        for (int i = 0; i < s.rightSlides.size(); ++i)
            s.rightSlides[i].slideIndex = index + 1 + i;
    }

    // The centre slide turns into the nearest resting pose on the side opposite to the new centre,
    // reaching it as tick nears 65536.
    s.centerSlide.angle = int((qint64(s.angle) * step * tick) >> 16);
    s.centerSlide.cx = -step * fixedMul(s.offsetX, ftick);
    s.centerSlide.cy = fixedMul(s.offsetY, ftick);

    if (s.centerIndex == target) {
        frame = target << 16;
        step = 0;
        animateTimer.stop();
        s.resetPoses();
        return;
    }

    for (int i = 0; i < s.leftSlides.size(); ++i) {
        SlidePose &pose = s.leftSlides[i];
        pose.angle = s.angle;
        // Over one slide's move the row shifts by one spacing, so a slide ends where its neighbour
        // rested and the change of index does not show.
        pose.cx = -(s.offsetX + s.spacing * (i * 1024 + step * ftick));
        pose.cy = s.offsetY;
    }
    for (int i = 0; i < s.rightSlides.size(); ++i) {
        SlidePose &pose = s.rightSlides[i];
        pose.angle = -s.angle;
        pose.cx = s.offsetX + s.spacing * (i * 1024 - step * ftick);
        pose.cy = s.offsetY;
    }

    // The nearest slide on the side the row moves towards turns.
    if (step > 0 && !s.rightSlides.isEmpty()) {
        // This share shrinks from 1024 to 0 during the move, bringing the slide from its resting
        // side pose to the facing one in the middle.
        const int f = (neg * 1024) >> 16;
        SlidePose &pose = s.rightSlides[0];
        pose.angle = int((-(qint64(neg) * s.angle)) >> 16);
        pose.cx = fixedMul(s.offsetX, f);
        pose.cy = fixedMul(s.offsetY, f);
    } else if (step <= 0 && !s.leftSlides.isEmpty()) {
        const int f = (pos * 1024) >> 16;
        SlidePose &pose = s.leftSlides[0];
        pose.angle = int((qint64(pos) * s.angle) >> 16);
        pose.cx = -fixedMul(s.offsetX, f);
        pose.cy = fixedMul(s.offsetY, f);
    }

    if (target < index && step > 0)
        step = -1;
    if (target > index && step < 0)
        step = 1;

    // The outer slides fade in and out.
    const int fade = pos >> 9;
    const int nl = int(s.leftSlides.size());
    for (int i = 0; i < nl; ++i)
        s.leftSlides[i].blend = 256;
    if (nl >= 3) {
        // The fades meet the resting blends at both ends of a move. Halfway to the right fade is
        // 64: the last three on the left have 192, 64 and 0, the last three on the right 256, 192
        // and 64.
        s.leftSlides[nl - 1].blend = step > 0 ? 0 : 128 - fade;
        s.leftSlides[nl - 2].blend = step > 0 ? 128 - fade : 256 - fade;
        s.leftSlides[nl - 3].blend = step > 0 ? 256 - fade : 256;
    }
    const int nr = int(s.rightSlides.size());
    for (int i = 0; i < nr; ++i)
        s.rightSlides[i].blend = i < nr - 2 ? 256 : 128;
    if (nr >= 3) {
        s.rightSlides[nr - 1].blend = step > 0 ? fade : 0;
        s.rightSlides[nr - 2].blend = step > 0 ? 128 + fade : fade;
        s.rightSlides[nr - 3].blend = step > 0 ? 256 : 128 + fade;
    }
}

// --- PictureFlowSoftwareRenderer ---

PictureFlowSoftwareRenderer::PictureFlowSoftwareRenderer()
{
    // Surfaces are inserted at cost 1, so the maximum cost is a count of surfaces.
    m_cache.setMaxCost(SurfaceCacheSize);
}

PictureFlowSoftwareRenderer::~PictureFlowSoftwareRenderer()
{
    m_cache.clear();
    delete m_blankSurface;
}

// Fits the buffer and the ray table to the widget's size and drops what was built before. The
// widget pointer must be set first, or nothing happens.
void PictureFlowSoftwareRenderer::initialise()
{
    if (!widget)
        return;
    m_cache.clear();
    m_sources.clear();
    delete std::exchange(m_blankSurface, nullptr);
    m_size = widget->size();
    const int w = std::max(0, m_size.width());
    const int h = std::max(0, m_size.height());
    m_buffer = QImage(w, h, QImage::Format_RGB32);
    m_buffer.fill(state ? state->backgroundColor : m_bgcolor);
    const int half = (w + 1) / 2;
    const int hh = (h + 1) / 2;
    m_rays.resize(qsizetype(half) * 2);
    for (int i = 0; i < half; ++i) {
        // Slope of the ray through the middle of pixel i, counted from the centre, for a viewer
        // one widget height away. At height 400, i = 199 gives 204288 / 400 = 510, nearly one
        // half. An odd width yields one ray more than there are columns.
        const int g = hh > 0 ? (512 + 1024 * i) / (2 * hh) : 0;
        m_rays[half - 1 - i] = -g;
        m_rays[half + i] = g;
    }
    dirty = true;
}

void PictureFlowSoftwareRenderer::render()
{
    if (!state)
        return;
    // Slides are mixed into what the buffer holds, so it has to start from plain background.
    m_buffer.fill(state->backgroundColor);
    drawSlides();
}

void PictureFlowSoftwareRenderer::paintWidget()
{
    if (!widget || !state)
        return;
    // A resize is noticed here; initialise() sets dirty, so the new buffer is filled before it is
    // shown.
    if (widget->size() != m_size)
        initialise();
    // Slide surfaces have the background mixed into their pixels and cannot be reused with another
    // colour. The reflection mode is baked in likewise.
    if (state->backgroundColor != m_bgcolor) {
        m_bgcolor = state->backgroundColor;
        m_cache.clear();
        m_sources.clear();
    }
    if (state->reflectionMode != m_effect) {
        m_effect = state->reflectionMode;
        m_cache.clear();
        m_sources.clear();
    }
    if (dirty) {
        render();
        dirty = false;
    }
    QPainter painter(widget);
    painter.drawImage(QPoint(0, 0), m_buffer);
}

// Draws the sides from the outermost slide inwards, so nearer slides cover farther ones. The first
// drawing of the centre slide supplies its extent as a limit for the sides; the last puts it on
// top, as side slides may reach into its columns.
void PictureFlowSoftwareRenderer::drawSlides()
{
    const CoverState &s = *state;
    const int width = m_buffer.width();
    const int span = int(1.5 * s.slideWidth);
    const QRect c = drawSlide(s.centerSlide, -1, -1);
    int lo = c.right() + 1;
    int hi = width;
    for (qsizetype i = s.rightSlides.size() - 1; i >= 0; --i) {
        const QRect r = drawSlide(s.rightSlides.at(i), lo, hi);
        if (!r.isEmpty()) {
            lo = r.left() - span;
            hi = r.right();
        }
    }
    lo = 0;
    hi = c.left() - 1;
    for (qsizetype i = s.leftSlides.size() - 1; i >= 0; --i) {
        const QRect r = drawSlide(s.leftSlides.at(i), lo, hi);
        if (!r.isEmpty()) {
            lo = r.left();
            hi = r.right() + span;
        }
    }
    drawSlide(s.centerSlide, -1, -1);
}

// The two columns bound the drawing in either order, and a pair of -1 means the full width. The
// returned rectangle spans the buffer's height.
QRect PictureFlowSoftwareRenderer::drawSlide(const SlidePose &pose, int c1, int c2)
{
    const int W = m_buffer.width();
    const int H = m_buffer.height();
    if (pose.blend == 0 || W <= 0 || H <= 0)
        return QRect();
    const QImage *src = slideSurface(pose.slideIndex);
    if (!src || src->isNull())
        return QRect();
    // The surface is transposed: its height is the slide's width.
    const int sw = src->height();
    const int srcWidth = src->width();
    const int lo = std::min(c1, c2);
    const int hi = std::max(c1, c2);
    const int first = std::min(std::max(lo, 0), W - 1);
    const int last = hi < 0 ? W - 1 : std::min(hi, W - 1);

    const int sn = fixedSin(pose.angle);
    const int cs = fixedCos(pose.angle);
    // Both are divisors below. A slide facing the viewer still passes, because the table makes
    // fixedSin(0) 3 rather than 0.
    if (sn == 0 || cs == 0)
        return QRect();
    // The slide's left end, projected to a screen column to start from. With W = 600, H = 400 and
    // a facing slide 150 wide, x0 comes out as 225, which is 300 - 75.
    const int xs = pose.cx - sw * cs / 2;
    const int ys = pose.cy - sw * sn / 2;
    const qint64 x0 = std::max<qint64>(
        0, (qint64(W) * 512 + fixedDiv(qint64(xs) * H, qint64(ys) + qint64(H) * 1024)) >> 10);
    if (x0 >= W)
        return QRect();

    QRect rect;
    const int slope = fixedDiv(cs, sn);
    // A 32-bit product, as the projection was worked out with.
    const int cy = int(quint32(qint64(cs) * pose.cy)) / sn;
    for (int x = std::max(int(x0), first); x <= last && x < m_rays.size(); ++x) {
        const qint64 K = qint64(m_rays.at(x)) - slope;
        // The ray runs parallel to the slide and never meets it.
        if (K == 0)
            continue;
        const int hit = fixedDiv(qint64(cy) + qint64(H) * m_rays.at(x) - pose.cx, K);
        // Depth of the hit as seen by the viewer, who stands H pixels in front of the centre
        // slide's plane; a negative value lies behind the viewer.
        const qint64 dist = qint64(H) * 1024 - hit;
        if (dist < 0)
            continue;
        const int column =
            (fixedDiv(qint64(fixedMul(m_rays.at(x), dist)) - pose.cx, cs) >> 10) + sw / 2;
        // Columns grow with x, so past the right end nothing more can follow, while a negative
        // column means the slide has yet to begin.
        if (column >= sw)
            break;
        if (column < 0)
            continue;
        if (rect.isNull())
            rect = QRect(x, 0, 1, H);
        else
            rect.setRight(x);

        int y1 = H / 2;
        int y2 = y1 + 1;
        // Source step per screen row: at depth H it is 1024, the slide's own size, and at twice
        // that depth 2048, skipping every second pixel. The strip is drawn from the middle row
        // outwards, up and down together.
        const qint64 dy = dist / H;
        qint64 p1 = qint64(srcWidth / 2) * 1024 - dy / 2;
        qint64 p2 = qint64(srcWidth / 2) * 1024 + dy / 2;
        const auto *row = reinterpret_cast<const QRgb *>(src->constScanLine(column));
        while (y1 >= 0 && y2 < H && p1 >= 0 && (p2 >> 10) < srcWidth) {
            auto *top = reinterpret_cast<QRgb *>(m_buffer.scanLine(y1)) + x;
            auto *bottom = reinterpret_cast<QRgb *>(m_buffer.scanLine(y2)) + x;
            const QRgb s1 = row[p1 >> 10];
            // A full blend uses the surface's own alpha as weight; a fading slide uses its blend
            // for the whole strip instead.
            const QRgb s2 = row[p2 >> 10];
            *top = mixColor(s1, *top, pose.blend == 256 ? qAlpha(s1) : pose.blend);
            *bottom = mixColor(s2, *bottom, pose.blend == 256 ? qAlpha(s2) : pose.blend);
            p1 -= dy;
            p2 += dy;
            --y1;
            ++y2;
        }
    }
    return rect;
}

// The result belongs to the cache or to the renderer and must not be deleted or kept by the
// caller, as a later insertion may evict it.
QImage *PictureFlowSoftwareRenderer::slideSurface(int index)
{
    if (!state || index < 0 || index >= state->slideImages.size())
        return nullptr;
    const CoverState &s = *state;
    const QImage *image = s.slideImages.at(index);
    if (image && !image->isNull()) {
        const quint64 serial = s.slideSerials.at(index);
        // Serials start at 1, so the 0 returned for an unknown index never matches. A matching
        // serial alone is not enough either, for the cache may have evicted the surface.
        if (m_sources.value(index) == serial) {
            if (QImage *cached = m_cache.object(index))
                return cached;
        }
        auto *surface = new QImage(
            buildSurface(*image, s.slideWidth, s.slideHeight, s.backgroundColor, s.reflectionMode));
        if (surface->isNull()) {
            delete surface;
            return nullptr;
        }
        m_sources.insert(index, serial);
        // The cache takes ownership, and deletes the surface itself if it refuses it.
        if (!m_cache.insert(index, surface, 1))
            return nullptr;
        return m_cache.object(index);
    }
    // The slide has no image now, so a surface from an earlier one must go. Slides without image
    // share a single blank surface.
    m_cache.remove(index);
    m_sources.remove(index);
    if (!m_blankSurface) {
        const int sw = s.slideWidth;
        const int sh = s.slideHeight;
        if (sw <= 0 || sh <= 0)
            return nullptr;
        QImage blank(sw, sh, QImage::Format_RGB32);
        QPainter painter(&blank);
        QLinearGradient gradient(QPointF(4 * sw / 10, 0), QPointF(6 * sw / 10, sh));
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, Qt::white);
        painter.fillRect(0, 0, sw, sh, gradient);
        painter.setPen(
            QPen(QColor(64, 64, 64, 255), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(2, 2, sw - 3, sh - 3);
        painter.end();
        m_blankSurface =
            new QImage(buildSurface(blank, sw, sh, s.backgroundColor, s.reflectionMode));
    }
    return m_blankSurface;
}

// --- PictureFlow ---

PictureFlow::PictureFlow(QWidget *parent)
    : QWidget(parent)
    , m_state(new CoverState)
{
    m_state->resetPoses();
    m_state->setSideOffsets();
    m_renderer = new PictureFlowSoftwareRenderer;
    m_renderer->state = m_state;
    // initialise() reads both the state and the widget, so they are set before it runs.
    m_renderer->widget = this;
    m_renderer->initialise();
    m_animator = new CoverAnimator(m_state);
    connect(&m_animator->animateTimer, &QTimer::timeout, this, &PictureFlow::updateAnimation);
    m_triggerTimer.setSingleShot(true);
    connect(&m_triggerTimer, &QTimer::timeout, this, &PictureFlow::render);
    setAttribute(Qt::WA_StaticContents, true);
    // The buffer covers the whole widget, so Qt need not clear it before painting.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
}

PictureFlow::~PictureFlow()
{
    delete m_renderer;
    delete m_animator;
    delete m_state;
}

QColor PictureFlow::backgroundColor() const
{
    return QColor::fromRgba(m_state->backgroundColor);
}

void PictureFlow::setBackgroundColor(const QColor &color)
{
    m_state->backgroundColor = color.rgba();
    triggerRender();
}

QSize PictureFlow::slideSize() const
{
    return QSize(m_state->slideWidth, m_state->slideHeight);
}

void PictureFlow::setSlideSize(QSize size)
{
    m_state->slideWidth = size.width();
    m_state->slideHeight = size.height();
    m_state->angle = 199;
    m_state->spacing = 40;
    m_state->setSideOffsets();
    triggerRender();
}

int PictureFlow::slideCount() const
{
    return int(m_state->slideImages.size());
}

int PictureFlow::centerIndex() const
{
    return m_state->centerIndex;
}

QImage PictureFlow::slide(int index) const
{
    const QImage *image = index >= 0 && index < m_state->slideImages.size()
                              ? m_state->slideImages.at(index)
                              : nullptr;
    return image ? *image : QImage();
}

void PictureFlow::addSlide(const QImage &image)
{
    // Images and serials are parallel lists and must grow together.
    m_state->slideImages.append(image.isNull() ? nullptr : new QImage(image));
    m_state->slideSerials.append(m_state->nextSerial++);
    triggerRender();
}

void PictureFlow::addSlide(const QPixmap &pixmap)
{
    addSlide(pixmap.toImage());
}

void PictureFlow::setSlide(int index, const QImage &image)
{
    if (index < 0 || index >= m_state->slideImages.size())
        return;
    delete m_state->slideImages.at(index);
    m_state->slideImages[index] = image.isNull() ? nullptr : new QImage(image);
    // The new serial no longer matches the one the renderer noted, which forces a rebuild of the
    // surface.
    m_state->slideSerials[index] = m_state->nextSerial++;
    triggerRender();
}

void PictureFlow::setSlide(int index, const QPixmap &pixmap)
{
    setSlide(index, pixmap.toImage());
}

void PictureFlow::setCenterIndex(int index)
{
    // With no slides the upper bound is -1, and the outer max still gives 0.
    index = std::max(0, std::min(index, slideCount() - 1));
    m_state->centerIndex = index;
    m_state->resetPoses();
    m_animator->target = index;
    m_animator->step = 0;
    m_animator->frame = index << 16;
    m_animator->animateTimer.stop();
    triggerRender();
}

void PictureFlow::clear()
{
    // nextSerial keeps counting, so slides added later do not match surfaces cached under the same
    // indices.
    qDeleteAll(m_state->slideImages);
    m_state->slideImages.clear();
    m_state->slideSerials.clear();
    m_state->resetPoses();
    triggerRender();
}

void PictureFlow::startTo(int index)
{
    m_animator->start(index);
}

void PictureFlow::showPrevious()
{
    const int step = m_animator->step;
    const int center = m_state->centerIndex;
    if (step > 0)
        startTo(center);
    else if (step < 0)
        m_animator->target = std::max(0, center - 2);
    else if (center > 0)
        startTo(center - 1);
}

void PictureFlow::showNext()
{
    // Mirrors showPrevious(): during a move to the right the target becomes center + 2, since
    // centerIndex still names the slide being left. From 5 on the way to 6, another call aims at
    // 7.
    const int step = m_animator->step;
    const int center = m_state->centerIndex;
    if (step < 0)
        startTo(center);
    else if (step > 0)
        m_animator->target = std::min(center + 2, slideCount() - 1);
    else if (center < slideCount() - 1)
        startTo(center + 1);
}

void PictureFlow::showSlide(int index)
{
    // An empty flow has no slide to go to.
    if (slideCount() == 0)
        return;
    const int target = std::min(slideCount() - 1, std::max(index, 0));
    if (target == m_animator->target)
        return;
    // A running animation just gets the new target; advance() picks it up at the next tick.
    m_animator->target = target;
    if (!m_animator->animateTimer.isActive())
        m_animator->start(target);
}

void PictureFlow::render()
{
    m_renderer->dirty = true;
    update();
}

void PictureFlow::triggerRender()
{
    // Restarting a single-shot timer merges several changes in one pass of the event loop into one
    // render.
    m_triggerTimer.start(0);
}

void PictureFlow::updateAnimation()
{
    const int old = m_state->centerIndex;
    m_animator->advance();
    triggerRender();
    // A tick moves less than a whole slide, so a long move reports the slides it passes one by
    // one.
    if (m_state->centerIndex != old)
        emit centerIndexChanged(m_state->centerIndex);
}

void PictureFlow::keyPressEvent(QKeyEvent *event)
{
    // Control must be the sole modifier for a jump of ten; showSlide() clamps it to the ends.
    const bool control = event->modifiers() == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        if (control)
            showSlide(m_state->centerIndex - 10);
        else
            showPrevious();
        event->accept();
        return;
    case Qt::Key_Right:
        if (control)
            showSlide(m_state->centerIndex + 10);
        else
            showNext();
        event->accept();
        return;
    default:
        event->ignore();
    }
}

void PictureFlow::mousePressEvent(QMouseEvent *event)
{
    if (event->position().x() > width() / 2)
        showNext();
    else
        showPrevious();
}

void PictureFlow::paintEvent(QPaintEvent *)
{
    m_renderer->paintWidget();
}

void PictureFlow::resizeEvent(QResizeEvent *event)
{
    triggerRender();
    QWidget::resizeEvent(event);
}
