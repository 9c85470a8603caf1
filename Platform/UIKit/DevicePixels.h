#pragma once
// Drawing pixel for pixel on whatever a painter paints on. Views that keep a picture of their content at the
// device's resolution (label text, scaled images, masked layers) need the whole mapping from points to the
// device's pixels: the painter's transform and, on a window of a high-density screen, the device pixel ratio,
// which QPainter keeps out of transform(). Used by the renderer and by the views that cache.

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QTransform>

class DevicePixels {
public:
  DevicePixels() = delete;

  // Points to device pixels.
  static QTransform transform(const QPainter& painter);
  // Whether `device` maps points to pixels by a move and a scale that turns and mirrors nothing: only then is a
  // picture kept at device size drawn pixel for pixel. A half turn is a scale by -1 on both axes.
  static bool isUpright(const QTransform& device);
  // Draws `image` with its top-left at `at`, both in device pixels, one image pixel to a device pixel.
  static void draw(QPainter& painter, const QPoint& at, const QImage& image);
};
