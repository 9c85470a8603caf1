#pragma once
// Image work done on the calling thread. Qt's raster engine splits a texture fill of more than about a hundred
// spans, a format conversion of more than 128K pixels and a smooth scaling of a large picture over its private
// thread pool; waking that pool costs new threads and their allocator arenas, more than the work itself on a
// phone-sized picture. These helpers cut the work into pieces below those thresholds, so the pool stays asleep,
// and give the very pixels the one-piece work would.

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>

class SerialImageWork {
public:
  SerialImageWork() = delete;

  // `image` in `format`, as QImage::convertToFormat gives it.
  static QImage converted(const QImage& image, QImage::Format format);
  // `source` drawn bilinearly over a bitmap of `size` pixels, as a painter with the smooth-pixmap hint draws it
  // into that rectangle; opaque pictures stay opaque (RGB32), others are premultiplied.
  static QImage drawnToSize(const QImage& source, const QSize& size);
  // What `painter.drawImage(rect, source)` draws, in bands of device lines, each too short for the pool. The
  // bilinear steps restart at each band, which can move a channel by one step at a few pixels.
  static void drawStretched(QPainter& painter, const QRectF& rect, const QImage& source);
  // The bitmap format a device-sized copy of `source` takes.
  static QImage::Format copyFormat(const QImage& source);
};
