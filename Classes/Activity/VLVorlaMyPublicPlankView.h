#pragma once
// The plank's full-screen countdown: a dark overlay on which a ring grows, the digits 3, 2 and 1 fade in and out
// and "start" shows; 4.2 s after it began it tells its caller to start timing. It takes the touches of the view
// it covers. A cancelled countdown stops its steps and animations and never tells the caller.

#include "Foundation/Subscription.h"
#include "UIKit/UIView.h"

#include <functional>
#include <memory>
#include <vector>

class UIImageView;

class VLVorlaMyPublicPlankView : public UIView {
public:
  // From the first step to the start of timing.
  static constexpr double kCountDownSeconds = 4.2;

  explicit VLVorlaMyPublicPlankView(const CGRect& frame);

  void countDownAnimation(std::function<void()> finished);
  void cancelCountDown();
  bool isCountingDown() const { return static_cast<bool>(finished_); }

  std::shared_ptr<UIImageView> countDownRingImageView() const { return countDownRingImageView_; }
  std::shared_ptr<UIImageView> count3ImageView() const { return count3ImageView_; }
  std::shared_ptr<UIImageView> count2ImageView() const { return count2ImageView_; }
  std::shared_ptr<UIImageView> count1ImageView() const { return count1ImageView_; }
  std::shared_ptr<UIImageView> startImageView() const { return startImageView_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaMyPublicPlankView"); }

private:
  std::shared_ptr<UIImageView> centredImage(const QString& name, CGFloat side);
  void countDown3Animation();
  void countDown2Animation();
  void start();
  void fadeLater(const std::shared_ptr<UIImageView>& image, double alpha, double duration, double delay);
  // Runs `step` after `delay` seconds unless the countdown is cancelled first.
  void after(double delay, std::function<void(VLVorlaMyPublicPlankView&)> step);

  std::shared_ptr<UIImageView> countDownRingImageView_;
  std::shared_ptr<UIImageView> count3ImageView_;
  std::shared_ptr<UIImageView> count2ImageView_;
  std::shared_ptr<UIImageView> count1ImageView_;
  std::shared_ptr<UIImageView> startImageView_;
  std::function<void()> finished_;
  std::vector<Subscription> steps_;
};
