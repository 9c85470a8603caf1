/*
 * Draws in points into a pixel bitmap and hands the result out as a picture. Each context owns its
 * bitmap and the painter open on it; a mask is only stored while drawing goes on and is applied to
 * a copy when the image is taken. The free functions share one stack whose last entry is the
 * current context, so each begin needs its own end.
 */
#include "ImageContext.h"

#include "UIScreen.h"

#include <cmath>
#include <vector>

namespace {
std::vector<std::unique_ptr<ImageContext>>& contextStack() {
  static std::vector<std::unique_ptr<ImageContext>> stack;
  return stack;
}
}  // namespace

// Pixel sizes are rounded up so that no edge is cut off: 10.2 points at scale 2 give 21 pixels. An
// empty size still gets one pixel, since a painter cannot begin on a null image. bitmap_ is sized
// from scale_, which must therefore stay declared before it.
ImageContext::ImageContext(const CGSize& size, bool opaque, double scale)
    : size_(size),
      scale_(scale > 0 ? scale : UIScreen::mainScreen().scale()),
      bitmap_(std::max(1, int(std::ceil(size.width() * scale_))), std::max(1, int(std::ceil(size.height() * scale_))),
              opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied) {
  // A new QImage has unset pixels.
  bitmap_.fill(opaque ? Qt::black : Qt::transparent);
  painter_.begin(&bitmap_);
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform);
  painter_.scale(scale_, scale_);
}

ImageContext::~ImageContext() {
  if (painter_.isActive()) painter_.end();
}

void ImageContext::clipToMask(const CGRect& rect, const std::shared_ptr<UIImage>& mask) {
  maskRect_ = rect;
  mask_ = mask;
}

std::shared_ptr<UIImage> ImageContext::image() {
  QImage copy = bitmap_.copy();
  // An opaque bitmap has no alpha channel, so there the mask has no effect.
  if (mask_ && copy.hasAlphaChannel()) {
    // Outside the mask rect nothing survives; inside, the mask's alpha decides.
    QImage alpha(copy.size(), QImage::Format_ARGB32_Premultiplied);
    alpha.fill(Qt::transparent);
    QPainter maskPainter(&alpha);
    maskPainter.setRenderHint(QPainter::SmoothPixmapTransform);
    maskPainter.scale(scale_, scale_);
    mask_->drawInRect(maskPainter, maskRect_);
    maskPainter.end();
    QPainter apply(&copy);
    // Multiplies the copy by the mask's alpha; bitmap_ itself stays unmasked for further drawing.
    apply.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    apply.drawImage(0, 0, alpha);
    apply.end();
  }
  return UIImage::imageWithQImage(copy, scale_);
}

void UIGraphicsBeginImageContextWithOptions(const CGSize& size, bool opaque, double scale) {
  contextStack().push_back(std::make_unique<ImageContext>(size, opaque, scale));
}

void UIGraphicsBeginImageContext(const CGSize& size) { UIGraphicsBeginImageContextWithOptions(size, false, 1.0); }

QPainter* UIGraphicsGetCurrentContext() { return contextStack().empty() ? nullptr : &contextStack().back()->painter(); }

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext() {
  return contextStack().empty() ? nullptr : contextStack().back()->image();
}

void UIGraphicsEndImageContext() {
  if (!contextStack().empty()) contextStack().pop_back();
}
