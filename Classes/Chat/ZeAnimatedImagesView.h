#pragma once
// Pictures that cross-fade with a slow pan: every `timePerImage` seconds (20 when unset) a picture other than the
// current one, chosen at random, fades in over 2 s on the second of two stacked image views while it drifts and
// grows. Stopped after creation; startAnimating shows the first picture at once. With one picture it is shown
// and never swapped; with none nothing is shown and no timer runs. The timer is held, so it ends with the view.

#include "ZeAnimatedImagesViewDelegate.h"

#include "Foundation/Subscription.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIView.h"

#include <array>
#include <memory>

class ZeAnimatedImagesView : public UIView {
public:
  static constexpr double kDefaultTimePerImage = 20;
  static constexpr double kFadeDuration = 2.0;
  static constexpr double kFadeDelay = 0.1;

  explicit ZeAnimatedImagesView(const CGRect& frame = {});

  void startAnimating();
  void stopAnimating();
  // Counts the pictures again and shows the next one at once; leaves `isAnimating` as it is.
  void reloadData();
  void bringNextImage();

  double timePerImage() const { return timePerImage_ > 0 ? timePerImage_ : kDefaultTimePerImage; }
  void setTimePerImage(double seconds) { timePerImage_ = seconds; }
  void setDelegate(const std::shared_ptr<ZeAnimatedImagesViewDelegate>& delegate);
  bool isAnimating() const { return animating_; }
  std::size_t totalImages() const { return totalImages_; }
  // -1 while no picture is chosen.
  qint64 currentlyDisplayingImageIndex() const { return currentImageIndex_; }
  const std::array<std::shared_ptr<UIImageView>, 2>& imageViews() const { return imageViews_; }

  // A uniform number in [a, b] (the two swapped when b < a).
  static unsigned randomIntBetweenNumber(unsigned a, unsigned b);

  // UIView:
  QString className() const override { return QStringLiteral("ZeAnimatedImagesView"); }

private:
  void makeImageViews();
  void scheduleSwaps();
  qint64 nextImageIndex() const;
  void panAndFade(UIImageView& shown, UIImageView& hidden);

  std::array<std::shared_ptr<UIImageView>, 2> imageViews_;
  std::weak_ptr<ZeAnimatedImagesViewDelegate> delegate_;
  Subscription imageSwappingTimer_;
  double timePerImage_ = 0;
  bool animating_ = false;
  std::size_t totalImages_ = 0;
  std::size_t currentImageViewIndex_ = 0;
  qint64 currentImageIndex_ = -1;
};
