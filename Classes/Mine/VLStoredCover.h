#pragma once
// The cover pictures the history and collection tables keep as bytes in their rows: decoded only when a row
// shows, straight to the size of the row's picture, and kept in a bounded memory cache so that scrolling back
// does not decode again. A long list of large covers therefore costs the rows on screen, not the whole list.

#include "UIKit/UIGeometry.h"

#include <QByteArray>
#include <memory>

class UIImage;

class VLStoredCover {
public:
  VLStoredCover() = delete;

  // The cover at `size` points (at the screen's scale); null for no bytes or bytes that are no picture.
  static std::shared_ptr<UIImage> image(const QByteArray& bytes, const CGSize& size);
};
