#pragma once
// What a TaviImageView tells its loader delegate; every method is optional.

#include "Foundation/NSError.h"

class TaviImageView;

class TaviImageViewDelegate {
public:
  virtual ~TaviImageViewDelegate() = default;
  // fraction 0 to 1.
  virtual void taviImageViewLoadedImageSizePercent(float fraction, TaviImageView& imageView) {}
  virtual void taviImageViewLoadedImage(TaviImageView& imageView) {}
  virtual void taviImageViewFailedToLoadImage(TaviImageView& imageView, const NSError& error) {}
};
