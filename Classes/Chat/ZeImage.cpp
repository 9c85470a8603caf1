/*
 * Redraws a picture to fill a new bitmap of the given size, without keeping its proportions.
 */
#include "ZeImage.h"

#include "UIKit/ImageContext.h"

std::shared_ptr<UIImage> ZeImage::imageByScalingToSize(const std::shared_ptr<UIImage>& image, const CGSize& size) {
  if (!image)
    return nullptr;
  ImageContext context(size, false, 1);
  image->drawInRect(context.painter(), CGRect(0, 0, size.width(), size.height()));
  return context.image();
}
