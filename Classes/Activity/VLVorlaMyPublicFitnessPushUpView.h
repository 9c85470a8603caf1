#pragma once
// The sit-up and push-up panel of the public fitness screen: the exercise's title, "分享", the caption
// "完成进度" over the day's ring (a quarter per group), the group-size text, "完成" and the group-size button,
// with the rest hint under the white box. Its buttons tell the delegates share, complete and choosePushUpCount.

#include "VLVorlaMyPublicFitnessBehindViewDelegate.h"
#include "VLVorlaMyPublicFitnessPushUpViewDelegate.h"

#include "UIKit/UIView.h"

#include <memory>

class UIButton;
class UILabel;
class VLVorlaProgressView;

class VLVorlaMyPublicFitnessPushUpView : public UIView {
public:
  explicit VLVorlaMyPublicFitnessPushUpView(const CGRect& frame);

  void setDelegate(std::weak_ptr<VLVorlaMyPublicFitnessBehindViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  void setPushUpDelgate(std::weak_ptr<VLVorlaMyPublicFitnessPushUpViewDelegate> delegate) {
    pushUpDelgate_ = std::move(delegate);
  }
  void setPushUpViewData(float percent, const QString& pushUpCount);
  void showExercise(const QString& title);
  void showGroupSize(const QString& text);

  std::shared_ptr<UILabel> pushUpLabel() const { return pushUpLabel_; }
  std::shared_ptr<UIButton> shareButton() const { return shareButton_; }
  std::shared_ptr<VLVorlaProgressView> completeProgressView() const { return completeProgressView_; }
  std::shared_ptr<UILabel> pushUpCountLabel() const { return pushUpCountLabel_; }
  std::shared_ptr<UIButton> completeButton() const { return completeButton_; }
  std::shared_ptr<UIButton> choosePushUpCountButton() const { return choosePushUpCountButton_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaMyPublicFitnessPushUpView"); }

private:
  void addRing(UIView& box, bool narrow);
  void addButtons(UIView& box);

  std::shared_ptr<UILabel> pushUpLabel_;
  std::shared_ptr<UIButton> shareButton_;
  std::shared_ptr<UILabel> completeProgressTopLabel_;
  std::shared_ptr<VLVorlaProgressView> completeProgressView_;
  std::shared_ptr<UILabel> pushUpCountLabel_;
  std::shared_ptr<UIButton> completeButton_;
  std::shared_ptr<UIButton> choosePushUpCountButton_;
  std::shared_ptr<UILabel> restLabel_;
  std::weak_ptr<VLVorlaMyPublicFitnessBehindViewDelegate> delegate_;
  std::weak_ptr<VLVorlaMyPublicFitnessPushUpViewDelegate> pushUpDelgate_;
};
