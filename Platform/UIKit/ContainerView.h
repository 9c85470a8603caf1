#pragma once
// The root view of the container controllers (navigation, tab bar, alert): it hands its layout pass to the
// controller, so that bars and the shown screen follow the view's size whatever subclasses do in their hooks.

#include "UIView.h"

#include <functional>

class ContainerView : public UIView {
public:
  explicit ContainerView(const CGRect& frame = {}, std::function<void()> layout = {})
      : UIView(frame), layout_(std::move(layout)) {}

  void setLayout(std::function<void()> layout) { layout_ = std::move(layout); }

  // UIView:
  void layoutSubviews() override {
    if (layout_) layout_();
  }
  QString className() const override { return QStringLiteral("UILayoutContainerView"); }

private:
  std::function<void()> layout_;
};
