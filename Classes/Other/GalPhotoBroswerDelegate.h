#pragma once
// Saves the picture the photo browser shows: the delegate reads the browser's index and takes the picture at that
// position from its own list.

class GalPhotoBroswerDelegate {
public:
  virtual ~GalPhotoBroswerDelegate() = default;
  virtual void saveImage() = 0;
};
