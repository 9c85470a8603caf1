#pragma once
// Told by a photo page of a single tap on it; the photo browser answers by closing.

class GalImageVIew;

class GalImageViewDelegate {
public:
  virtual ~GalImageViewDelegate() = default;
  virtual void galImageVIewSingleClick(GalImageVIew& imageView) = 0;
};
