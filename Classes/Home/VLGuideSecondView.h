#pragma once
// Second step of the subscription screen's overlay of a first run: the whole screen veiled, pointing at the
// subscribe control with a line and a text. A tap anywhere tells the delegate dismissSecond; the host removes it.

#include "VLGuideOverlayView.h"
#include "VLGuideSecondViewDelegate.h"

class VLGuideSecondView : public VLGuideOverlayView {
public:
  explicit VLGuideSecondView(const CGRect& frame);

  std::weak_ptr<VLGuideSecondViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLGuideSecondViewDelegate> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<UIImageView> subscriptionImageView() const { return subscriptionImageView_; }
  std::shared_ptr<UIImageView> lineImageView() const { return lineImageView_; }
  std::shared_ptr<UIImageView> textImageView() const { return textImageView_; }

  // The tap on the overlay.
  void dismiss();

  // UIView:
  QString className() const override { return QStringLiteral("VLGuideSecondView"); }

private:
  std::weak_ptr<VLGuideSecondViewDelegate> delegate_;
  std::shared_ptr<UIImageView> subscriptionImageView_;
  std::shared_ptr<UIImageView> lineImageView_;
  std::shared_ptr<UIImageView> textImageView_;
};
