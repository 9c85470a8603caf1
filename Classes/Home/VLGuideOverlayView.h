#pragma once
// The common ground of the first-use overlay steps: a black veil at alpha 0.7 that takes every touch, pictures
// laid out in screen-size terms, and one tap recognizer over the whole area.

#include "UIKit/UIView.h"

#include <QString>
#include <functional>
#include <memory>

class UIImageView;

class VLGuideOverlayView : public UIView {
public:
  explicit VLGuideOverlayView(const CGRect& frame);

  // UIView:
  QString className() const override { return QStringLiteral("VLGuideOverlayView"); }

protected:
  // The named bundle picture in a new image view added on top; `fill` is aspect fill, `clip` clips to bounds.
  std::shared_ptr<UIImageView> addPicture(const CGRect& frame, const QString& imageName, bool fill, bool clip);
  // One recognizer over the whole overlay.
  void onTap(std::function<void()> action);
};
