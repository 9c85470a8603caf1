#pragma once
// The dimmed confirmation over the window after a sign-up: a tick, three dots that light up one after another,
// and "进入活动页".

#include "UIKit/UIView.h"

#include <memory>

class UIImageView;
class UILabel;

class VLVorlaAddActivityDetailApplySucceedView : public UIView {
public:
  explicit VLVorlaAddActivityDetailApplySucceedView(const CGRect& frame);

  std::shared_ptr<UIImageView> applySucceddImageView() const { return applySucceddImageView_; }
  std::shared_ptr<UIImageView> firstDotImageView() const { return firstDotImageView_; }
  std::shared_ptr<UIImageView> secondImageView() const { return secondImageView_; }
  std::shared_ptr<UIImageView> thirdImageView() const { return thirdImageView_; }
  std::shared_ptr<UILabel> enterActivityPageLabel() const { return enterActivityPageLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaAddActivityDetailApplySucceedView"); }

private:
  std::shared_ptr<UIImageView> applySucceddImageView_;
  std::shared_ptr<UIImageView> firstDotImageView_;
  std::shared_ptr<UIImageView> secondImageView_;
  std::shared_ptr<UIImageView> thirdImageView_;
  std::shared_ptr<UILabel> enterActivityPageLabel_;
};
