/*
 * Decides whether an image view cuts its own picture to rounded corners, from the view and its
 * layer first, then the device transform, and last the picture, since one tinted or stretched is
 * not kept at device size.
 */
#include "RoundedImageClip.h"

#include "CALayer.h"
#include "DevicePixels.h"
#include "UIImageView.h"

bool RoundedImageClip::blitsAtDeviceSize(const UIImage& image) {
  return image.renderingMode() != UIImageRenderingMode::AlwaysTemplate && image.capInsets() == UIEdgeInsetsZero;
}

bool RoundedImageClip::leftToView(const UIView& view, const QTransform& device) {
  const CALayer& layer = view.layer();
  if (!view.clipsToBounds() || layer.cornerRadius() <= 0 || layer.contents() || !view.subviews().empty()) return false;
  if (!DevicePixels::isUpright(device)) return false;
  const auto* imageView = dynamic_cast<const UIImageView*>(&view);
  if (!imageView) return false;
  const auto image = imageView->displayedImage();
  return !image || blitsAtDeviceSize(*image);
}
