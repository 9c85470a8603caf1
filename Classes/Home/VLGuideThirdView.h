#pragma once
// The veil over the subscription screen's search bar during the first overlay step: no pictures, only the dark
// band that takes touches. A tap tells the delegate dismissFirst, as a tap on the first step does.

#include "VLGuideFirstViewDelegate.h"
#include "VLGuideOverlayView.h"

class VLGuideThirdView : public VLGuideOverlayView {
public:
  explicit VLGuideThirdView(const CGRect& frame);

  std::weak_ptr<VLGuideFirstViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLGuideFirstViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // UIView:
  QString className() const override { return QStringLiteral("VLGuideThirdView"); }

private:
  std::weak_ptr<VLGuideFirstViewDelegate> delegate_;
};
