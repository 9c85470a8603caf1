#pragma once
// The start panel at the bottom of the run and fitness check-in screens: the "threeStep" picture over the
// capsule button "开始计步", which tells the delegate startStep. A screen may remove the picture, move the
// button and rename it.

#include "VLVorlaMyActivityBottonViewDelegate.h"

#include "UIKit/UIView.h"

#include <memory>

class UIButton;
class UIImageView;

class VLVorlaMyActivityBottonView : public UIView {
public:
  explicit VLVorlaMyActivityBottonView(const CGRect& frame);

  void setDelegate(std::weak_ptr<VLVorlaMyActivityBottonViewDelegate> delegate) { delegate_ = std::move(delegate); }
  // The button's own action: tells the delegate startStep. A screen that gives the button another action
  // hands it back with restoreStartAction.
  void startStep();
  void restoreStartAction();
  // Screens without the three steps' picture take it away.
  void removeStepsPicture();

  std::shared_ptr<UIImageView> threeStepImageview() const { return threeStepImageview_; }
  std::shared_ptr<UIButton> startStepButton() const { return startStepButton_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaMyActivityBottonView"); }

private:
  std::shared_ptr<UIImageView> threeStepImageview_;
  std::shared_ptr<UIButton> startStepButton_;
  std::weak_ptr<VLVorlaMyActivityBottonViewDelegate> delegate_;
};
