#pragma once

// A page drawn into an image of its own: the bounds every page image of the
// viewer keeps, whoever asks for it (the console, the image-export mode).

#include <QImage>
#include <QSize>

class PLReport;

namespace PLPageImage {

// Images larger than this are refused rather than allocated.
constexpr qint64 MaxPixels = 100'000'000;
constexpr int MaxSide = 32767;

// Whether an image of width x height pixels may be made.
bool fits(double width, double height);
// The page drawn on white into a new image of that size (which fits); a
// null image when it cannot be allocated.
QImage draw(PLReport *report, int index, int width, int height);

} // namespace PLPageImage
