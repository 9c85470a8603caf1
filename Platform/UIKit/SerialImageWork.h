#pragma once
// Image and fill work done on the calling thread. Qt's raster engine splits a fill of about a hundred spans or
// more, a format conversion of 2^17 pixels or more and a smooth scaling of a large picture over its private thread
// pool; waking that pool costs new threads and their allocator arenas, more than the work itself on a phone-sized
// picture. These helpers cut the work into pieces below those thresholds, so the pool stays asleep, and give the
// pixels of the work in one piece (see drawStretched for the one exception).

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <functional>

class SerialImageWork {
public:
  SerialImageWork() = delete;

  // `image` in `format`, as QImage::convertToFormat gives it.
  static QImage converted(const QImage& image, QImage::Format format);
  // `source` drawn bilinearly over a bitmap of `size` pixels, as a painter with the smooth-pixmap hint draws it
  // into that rectangle; opaque pictures stay opaque (RGB32), others are premultiplied.
  static QImage drawnToSize(const QImage& source, const QSize& size);
  // The pixels of drawnToSize handed to `take` in bands of device lines, each with its first line; every band is
  // painted in the same bitmap of one band's lines, so that the whole copy is never made.
  static void drawToSizeInBands(const QImage& source, const QSize& size,
                                const std::function<void(const QImage& band, int top)>& take);
  // What `painter.drawImage(rect, source)` draws, in bands of device lines, each too short for the pool. The
  // bilinear steps restart at each band, which can move a channel by one step at a few pixels.
  static void drawStretched(QPainter& painter, const QRectF& rect, const QImage& source);
  // Runs `paint`, which paints within `rect` (in the painter's coordinates), once for each band of device lines.
  static void paintInBands(QPainter& painter, const QRectF& rect, const std::function<void()>& paint);
  // The bitmap format a device-sized copy of `source` takes.
  static QImage::Format copyFormat(const QImage& source);
};
