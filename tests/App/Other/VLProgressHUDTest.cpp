/*
 * Checks the overlays that VLProgressHUD and ProgressHUDToast add to a view: where they sit, what
 * they show and how long they stay. Each overlay is a subview of its own, so the tests count those
 * subviews and move the run loop forward to see them go. Hiding ends with an animation, so the
 * waits add kAnimationDuration to an overlay's own time.
 */
#include "Other/ProgressHUDToast.h"
#include "Other/VLProgressHUD.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::shared_ptr<ProgressHUD>> overlays(const UIView& view) {
  std::vector<std::shared_ptr<ProgressHUD>> found;
  for (const auto& subview : view.subviews())
    if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(subview)) found.push_back(hud);
  return found;
}

}  // namespace

TEST(VLProgressHUD, TextToastSitsAFractionOfTheScreenHeightFromTheCentre) {
  struct Case {
    double screenHeight;
    double factor;
    double offset;
  };
  for (const Case& c : {Case{568, 0.375, 213}, Case{667, 0.45, 300.15}, Case{667, -0.42, -280.14}}) {
    SCOPED_TRACE(c.factor);
    // The offset is a share of the screen height, not of the view's: 0.375 of 568 is 213, and a
    // negative factor moves the panel up.
    UIScreen::mainScreen().setSize(CGSize(320, c.screenHeight));
    // At 400 high the view differs from the screen, so its centre is 200 and the first panel is
    // centred at 413, below the view's own edge.
    auto view = std::make_shared<UIView>(CGRect(0, 0, 320, 400));
    VLProgressHUD::setHud(view, "收藏成功", c.factor);
    const auto huds = overlays(*view);
    ASSERT_EQ(huds.size(), 1u);
    const auto hud = std::dynamic_pointer_cast<VLProgressHUD>(huds.front());
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->labelText(), "收藏成功");
    EXPECT_EQ(hud->mode(), ProgressHUDMode::Text);
    EXPECT_NEAR(hud->yOffset(), c.offset, 1e-9);
    EXPECT_DOUBLE_EQ(hud->margin(), 10);
    EXPECT_EQ(hud->minSize(), CGSize(120, 20));
    EXPECT_TRUE(hud->isShowing());
    hud->layoutIfNeeded();
    EXPECT_NEAR(hud->panelRect().center().y(), 200 + c.offset, 1e-6);
    EXPECT_NEAR(hud->panelRect().center().x(), 160, 1e-6);
  }
}

TEST(VLProgressHUD, EachToastHidesAfterItsOwnSecond) {
  auto view = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
  VLProgressHUD::setHud(view, "请检查网络设置", 0.375);
  RunLoop::main().runFor(0.5);
  VLProgressHUD::setHud(view, "评论不能为空", 0.375);
  ASSERT_EQ(overlays(*view).size(), 2u);
  RunLoop::main().runFor(0.49);
  EXPECT_EQ(overlays(*view).size(), 2u);
  // After this wait 1.01 seconds plus the animation have passed: the first toast is gone, while
  // the second, shown at 0.5, lasts until 1.5 plus the animation.
  RunLoop::main().runFor(0.02 + ProgressHUD::kAnimationDuration);
  ASSERT_EQ(overlays(*view).size(), 1u);
  EXPECT_EQ(overlays(*view).front()->labelText(), "评论不能为空");
  RunLoop::main().runFor(0.5);
  EXPECT_TRUE(overlays(*view).empty());
}

TEST(VLProgressHUD, EmptyTextGivesTheSmallestPanelAndNoViewShowsNothing) {
  auto view = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
  VLProgressHUD::setHud(view, "", 0.375);
  ASSERT_EQ(overlays(*view).size(), 1u);
  const auto hud = overlays(*view).front();
  hud->layoutIfNeeded();
  // With no text the panel still keeps its minimum size of 120 by 20.
  EXPECT_GE(hud->panelRect().width(), 120);
  EXPECT_GE(hud->panelRect().height(), 20);
  VLProgressHUD::setHud(nullptr, "收藏成功", 0.375);  // must not crash
  // Without a view there is nothing to add to, and the caller gets a null overlay.
  EXPECT_FALSE(ProgressHUDToast::showMessag("加载中", nullptr));
  ProgressHUDToast::showError("失败", nullptr);
}

TEST(ProgressHUDToast, ErrorShowsTheFailureIconForASecondMessageSpinsForThree) {
  auto view = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
  ProgressHUDToast::showError("网络错误", view);
  ASSERT_EQ(overlays(*view).size(), 1u);
  const auto error = overlays(*view).front();
  EXPECT_EQ(error->mode(), ProgressHUDMode::CustomView);
  EXPECT_EQ(error->labelText(), "网络错误");
  const auto icon = std::dynamic_pointer_cast<UIImageView>(error->customView());
  ASSERT_TRUE(icon);
  ASSERT_TRUE(icon->image());  // the bundle's alert_failed_icon.png
  EXPECT_EQ(icon->image()->size(), CGSize(37, 37));

  const auto message = ProgressHUDToast::showMessag("正在发送", view);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->mode(), ProgressHUDMode::Indeterminate);
  EXPECT_EQ(message->labelText(), "正在发送");
  // Just past the error's one second; the spinner's three seconds run on and end during the next
  // wait.
  RunLoop::main().runFor(1.0 + ProgressHUD::kAnimationDuration + 0.01);
  ASSERT_EQ(overlays(*view).size(), 1u);
  EXPECT_EQ(overlays(*view).front(), message);
  RunLoop::main().runFor(2.0);
  EXPECT_TRUE(overlays(*view).empty());
}
