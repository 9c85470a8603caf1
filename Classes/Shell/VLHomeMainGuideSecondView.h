#pragma once
// Second step of the home overlay of a first run, over the whole screen: points at the subscribe button of the
// "精选" tab's navigation bar. A tap anywhere on it tells the delegate dismissSecond.

#include "Home/VLGuideOverlayView.h"
#include "Home/VLGuideSecondViewDelegate.h"

class VLHomeMainGuideSecondView : public VLGuideOverlayView {
public:
  explicit VLHomeMainGuideSecondView(const CGRect& frame);

  std::weak_ptr<VLGuideSecondViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLGuideSecondViewDelegate> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<UIImageView> textImageView() const { return textImageView_; }
  std::shared_ptr<UIImageView> lineImageView() const { return lineImageView_; }
  std::shared_ptr<UIImageView> subscriptionImageView() const { return subscriptionImageView_; }

  // The tap on the overlay.
  void dismissSecond();

  // UIView:
  QString className() const override { return QStringLiteral("VLHomeMainGuideSecondView"); }

private:
  std::weak_ptr<VLGuideSecondViewDelegate> delegate_;
  std::shared_ptr<UIImageView> textImageView_;
  std::shared_ptr<UIImageView> lineImageView_;
  std::shared_ptr<UIImageView> subscriptionImageView_;
};
