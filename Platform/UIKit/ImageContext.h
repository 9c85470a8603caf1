#pragma once
// A bitmap to draw into in points, at a scale (the screen's by default): what the phone's
// UIGraphicsBeginImageContextWithOptions opens. The free functions keep the phone's stack of contexts for code
// written that way; ImageContext itself can be used directly.

#include "UIGeometry.h"
#include "UIImage.h"

#include <QImage>
#include <QPainter>
#include <memory>

class ImageContext {
public:
  // A scale of 0 means the main screen's.
  ImageContext(const CGSize& size, bool opaque = false, double scale = 0);
  ImageContext(const ImageContext&) = delete;
  ImageContext& operator=(const ImageContext&) = delete;
  ~ImageContext();

  // Coordinates in points, origin at the top left.
  QPainter& painter() { return painter_; }
  CGSize size() const { return size_; }
  double scale() const { return scale_; }

  // Keeps only what lies under the mask's opaque parts inside `rect` (CGContextClipToMask); it takes effect
  // on the drawing as a whole when the image is taken.
  void clipToMask(const CGRect& rect, const std::shared_ptr<UIImage>& mask);
  // The drawing so far; drawing may go on afterwards.
  std::shared_ptr<UIImage> image();

private:
  CGSize size_;
  double scale_ = 1;
  QImage bitmap_;
  QPainter painter_;
  CGRect maskRect_;
  std::shared_ptr<UIImage> mask_;
};

void UIGraphicsBeginImageContextWithOptions(const CGSize& size, bool opaque, double scale);
void UIGraphicsBeginImageContext(const CGSize& size);
// The painter of the innermost open context; null when none is open.
QPainter* UIGraphicsGetCurrentContext();
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();
