#pragma once
// First step of the subscription screen's overlay of a first run: frames the group tabs of the subscription
// screen and shows how to move between groups. A tap anywhere on it tells the delegate dismissFirst.

#include "VLGuideFirstViewDelegate.h"
#include "VLGuideOverlayView.h"

class VLGuideFirstView : public VLGuideOverlayView {
public:
  explicit VLGuideFirstView(const CGRect& frame);

  std::weak_ptr<VLGuideFirstViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLGuideFirstViewDelegate> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<UIImageView> textImageView() const { return textImageView_; }
  std::shared_ptr<UIImageView> lineImageView() const { return lineImageView_; }
  std::shared_ptr<UIImageView> slipRightImageView() const { return slipRightImageView_; }
  std::shared_ptr<UIImageView> typeFrameImageView() const { return typeFrameImageView_; }

  // The tap on the overlay.
  void dismissFirst();

  // UIView:
  QString className() const override { return QStringLiteral("VLGuideFirstView"); }

private:
  std::weak_ptr<VLGuideFirstViewDelegate> delegate_;
  std::shared_ptr<UIImageView> textImageView_;
  std::shared_ptr<UIImageView> lineImageView_;
  std::shared_ptr<UIImageView> slipRightImageView_;
  std::shared_ptr<UIImageView> typeFrameImageView_;
};
