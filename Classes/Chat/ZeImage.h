#pragma once
// The chat package's image scaling: the picture stretched into a bitmap of the given size at scale 1.

#include "UIKit/UIImage.h"

#include <memory>

class ZeImage {
public:
  ZeImage() = delete;

  // Null for a null picture.
  static std::shared_ptr<UIImage> imageByScalingToSize(const std::shared_ptr<UIImage>& image, const CGSize& size);
};
