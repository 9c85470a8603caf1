#pragma once
// First step of the home overlay of a first run: frames the channel bar of the "精选" tab and shows how to move
// between channels. A tap anywhere on it tells the delegate dismissFirst.

#include "Home/VLGuideOverlayView.h"
#include "Shell/VLHomeMainGuideFirstViewDelegate.h"

class VLHomeMainGuideFirstView : public VLGuideOverlayView {
public:
  explicit VLHomeMainGuideFirstView(const CGRect& frame);

  std::weak_ptr<VLHomeMainGuideFirstViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLHomeMainGuideFirstViewDelegate> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<UIImageView> textImageView() const { return textImageView_; }
  std::shared_ptr<UIImageView> lineImageView() const { return lineImageView_; }
  std::shared_ptr<UIImageView> slipRightImageView() const { return slipRightImageView_; }
  std::shared_ptr<UIImageView> typeFrameImageView() const { return typeFrameImageView_; }

  // The tap on the overlay.
  void dismissFirst();

  // UIView:
  QString className() const override { return QStringLiteral("VLHomeMainGuideFirstView"); }

private:
  std::weak_ptr<VLHomeMainGuideFirstViewDelegate> delegate_;
  std::shared_ptr<UIImageView> textImageView_;
  std::shared_ptr<UIImageView> lineImageView_;
  std::shared_ptr<UIImageView> slipRightImageView_;
  std::shared_ptr<UIImageView> typeFrameImageView_;
};
