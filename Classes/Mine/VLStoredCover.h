#pragma once
// The cover pictures the history and collection tables keep as bytes in their rows. They come from articles, so
// they are outside input: they go the way of every picture from outside, decoded off the main thread within
// PictureReader's bounds (a picture its header shows too costly, such as a huge progressive JPEG, is refused
// unread), straight to the size of the row's picture. Decoded covers stay in a bounded memory cache, so that
// scrolling back does not decode again. A long list of large covers therefore costs the rows on screen, not the
// whole list, and never holds the screen.

#include "UIKit/UIGeometry.h"

#include <QByteArray>
#include <functional>
#include <memory>

class UIImage;

class VLStoredCover {
public:
  using Done = std::function<void(const std::shared_ptr<UIImage>& cover)>;

  VLStoredCover() = delete;

  // The cover at `size` points (at the screen's scale) when it was decoded already; null otherwise.
  static std::shared_ptr<UIImage> cached(const QByteArray& bytes, const CGSize& size);
  // Decodes the cover for `size` off the main thread; `done` runs later on the main queue with it, or with null
  // for no bytes, bytes that are no picture and a picture past the bounds.
  static void load(const QByteArray& bytes, const CGSize& size, Done done);
};
