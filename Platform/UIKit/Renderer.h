#pragma once
// Paints view trees with QPainter: each view's transform, alpha, background, layer style (corner radius,
// border, shadow, mask, contents image), its own drawing and its subviews, with clipping where asked.
// The key screen is painted into a QImage at the screen's scale (screenshots, the offscreen host) or into any
// painter already scaled to device pixels (the window host).

#include "UIGeometry.h"

#include <QImage>
#include <QPainter>

class UIView;
class UIWindow;

class Renderer {
public:
  Renderer() = delete;

  // Every visible window, lowest level first, on a black screen of the main screen's size.
  static QImage renderScreen(double scale = 0);
  // One view and its subviews, the view's bounds filling the image.
  static QImage renderView(UIView& view, double scale = 0);
  // Paints `view` in its superview's coordinates (the painter's current transform).
  static void paintView(QPainter& painter, UIView& view);
  // Paints the visible windows; the painter maps screen points to the target.
  static void paintScreen(QPainter& painter);

private:
  static void paintLayerStyleBelow(QPainter& painter, UIView& view, const CGRect& bounds);
  static void paintContentAndSubviews(QPainter& painter, UIView& view, const CGRect& bounds);
  static void paintMasked(QPainter& painter, UIView& view, const CGRect& bounds);
};
