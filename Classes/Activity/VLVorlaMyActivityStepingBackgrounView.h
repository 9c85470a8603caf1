#pragma once
// The lower part of the stepping screen: a treadmill strip of "stepBackground" pictures panning at 50 points a
// second between its two ends (1000 picture widths apart), the prompt "好身材,跑出来" and the end button
// "结束计步", which tells the delegate stopStep. The strip moves only between startScrolling and stopScrolling,
// so no timer outlives a visit; it shows the few pictures in sight and moves them along as it pans.

#include "VLVorlaMyActivityStepingBackgrounViewDelegate.h"

#include "UIKit/UIView.h"

#include <memory>
#include <vector>

class NSTimer;
class UIButton;
class UIImageView;
class UILabel;
class UIScrollView;

class VLVorlaMyActivityStepingBackgrounView : public UIView {
public:
  static constexpr int kPictureCount = 1000;
  static constexpr double kScrollInterval = 0.1;
  static constexpr int kScrollStep = 5;

  explicit VLVorlaMyActivityStepingBackgrounView(const CGRect& frame);
  ~VLVorlaMyActivityStepingBackgrounView() override;

  void setDelegate(std::weak_ptr<VLVorlaMyActivityStepingBackgrounViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // Starts the panning timer (once); stopScrolling ends it.
  void startScrolling();
  void stopScrolling();
  bool isScrolling() const { return timer_ != nullptr; }
  // One tick of the pan.
  void scroll();

  qint32 position() const { return position_; }
  qint32 direction() const { return direction_; }
  std::shared_ptr<UIScrollView> scrollView() const { return scrollView_; }
  std::shared_ptr<UILabel> promptLabel() const { return promptLabel_; }
  std::shared_ptr<UIButton> stopButton() const { return stopButton_; }
  const std::vector<std::shared_ptr<UIImageView>>& pictureViews() const { return pictureViews_; }

  QString className() const override { return QStringLiteral("VLVorlaMyActivityStepingBackgrounView"); }

private:
  void addStrip();
  void addPromptAndButton();
  // Places the reused pictures on the tiles around `offset`.
  void placePictures(CGFloat offset);

  std::shared_ptr<UIScrollView> scrollView_;
  std::vector<std::shared_ptr<UIImageView>> pictureViews_;
  std::shared_ptr<UILabel> promptLabel_;
  std::shared_ptr<UIButton> stopButton_;
  std::shared_ptr<NSTimer> timer_;
  std::weak_ptr<VLVorlaMyActivityStepingBackgrounViewDelegate> delegate_;
  qint32 position_ = 0;
  qint32 direction_ = -kScrollStep;
};
