#pragma once
// Laid over a web page whose load failed: "加载失败" and a framed "重试" button that asks the owner to load
// again. Owners make a new one per failure, frame (0, 0, W, H - 100). It has no background of its own, and its
// label and button are placed by the screen's size, not by its frame.

#include "VLWebViewLadFailViewDelegte.h"

#include "UIKit/UIView.h"

#include <memory>

class UIButton;
class UILabel;

class VLWebViewLoadFailView : public UIView {
public:
  explicit VLWebViewLoadFailView(const CGRect& frame);

  std::shared_ptr<UILabel> failLabel() const { return failLabel_; }
  void setFailLabel(std::shared_ptr<UILabel> label) { failLabel_ = std::move(label); }
  std::shared_ptr<UIButton> failButton() const { return failButton_; }
  void setFailButton(std::shared_ptr<UIButton> button) { failButton_ = std::move(button); }
  std::weak_ptr<VLWebViewLadFailViewDelegte> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLWebViewLadFailViewDelegte> delegate) { delegate_ = std::move(delegate); }

  // The button's action: the owner's sendRequest, when there still is an owner.
  void sendRequest();

  // UIView:
  QString className() const override { return QStringLiteral("VLWebViewLoadFailView"); }

private:
  std::shared_ptr<UILabel> failLabel_;
  std::shared_ptr<UIButton> failButton_;
  std::weak_ptr<VLWebViewLadFailViewDelegte> delegate_;
};
