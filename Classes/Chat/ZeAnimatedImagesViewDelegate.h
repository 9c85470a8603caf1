#pragma once
// What a ZeAnimatedImagesView shows: the number of pictures and each by index.

#include "UIKit/UIImage.h"

#include <cstddef>
#include <memory>

class ZeAnimatedImagesView;

class ZeAnimatedImagesViewDelegate {
public:
  virtual ~ZeAnimatedImagesViewDelegate() = default;
  virtual std::size_t animatedImagesNumberOfImages(ZeAnimatedImagesView& view) = 0;
  virtual std::shared_ptr<UIImage> animatedImagesViewImageAtIndex(ZeAnimatedImagesView& view, std::size_t index) = 0;
};
