#pragma once
// Who cuts an image view's picture to its rounded bounds. The renderer clips a view with rounded corners to a
// path, which makes Qt fill every pixel under it through its span filler; an image view without subviews or
// layer contents, drawn at a device transform of scale only, instead keeps its picture already cut at device
// size and copies it, so the renderer sets no clip for it. Both sides ask here, so they agree.

#include <QTransform>

class UIImage;
class UIView;

class RoundedImageClip {
public:
  RoundedImageClip() = delete;

  // Whether `view` cuts its own picture to its rounded bounds at this device transform.
  static bool leftToView(const UIView& view, const QTransform& device);
  // Whether an image view keeps this picture at device size (plain: neither stretched nor tinted).
  static bool blitsAtDeviceSize(const UIImage& image);
};
