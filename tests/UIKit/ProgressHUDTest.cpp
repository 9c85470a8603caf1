/*
 * Follows a panel laid over a view from showing through layout and fading to its removal. Delays
 * and fades advance only as the tests run the main run loop, so each runFor is a step along one
 * timeline. The toast tests share a helper that starts a one-second delay; the last test switches
 * modes and hides without animation, needing no run loop.
 */
#include "Foundation/RunLoop.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIActivityIndicatorView.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// The one-second text toast as the application shows it.
std::shared_ptr<ProgressHUD> toast(const std::shared_ptr<UIView>& view, const QString& text, double yOffset) {
  // The delay starts with the last call, after text, size and mode are set. The returned pointer
  // keeps the panel alive, so a test can still question it once it has left its view.
  auto hud = ProgressHUD::showHUDAddedTo(view, true);
  hud->setLabelText(text);
  hud->setMinSize(CGSizeMake(120, 20));
  hud->setMargin(10);
  hud->setRemoveFromSuperViewOnHide(true);
  hud->setYOffset(yOffset);
  hud->setMode(ProgressHUDMode::Text);
  hud->hide(true, 1.0);
  return hud;
}

}  // namespace

TEST(ProgressHUD, TextToastSitsAtItsOffsetAndRemovesItselfAfterTheDelay) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 568));
  auto page = std::make_shared<UIView>(CGRectMake(0, 0, 320, 568));
  window->addSubview(page);
  // The offset is 0.375 * 568 = 213, counted from the view's middle at 284, so the panel's centre
  // lies at y 497.
  auto hud = toast(page, "请检查网络设置", 0.375 * 568);
  EXPECT_EQ(hud->frame(), page->bounds());
  EXPECT_EQ(hud->superview(), page.get());
  EXPECT_FALSE(hud->indicator());
  const CGRect panel = hud->panelRect();
  EXPECT_NEAR(panel.center().y(), 284 + 213, 1e-9);
  EXPECT_NEAR(panel.center().x(), 160, 1e-9);
  EXPECT_GE(panel.width(), 120);
  EXPECT_GT(panel.width(), 7 * 14);  // seven CJK characters at 16 pt do not fit in less
  // The height is the line height rounded up plus the margin of 10 above and below, but no less
  // than the minimum of 20.
  EXPECT_EQ(panel.height(), std::max(20.0, std::ceil(hud->labelFont().metrics().height()) + 20));

  RunLoop::main().runFor(0.99);
  EXPECT_EQ(hud->superview(), page.get());
  EXPECT_TRUE(hud->isShowing());
  // The clock passes from 0.99 to 1.01 seconds, across the delay's end: isShowing turns false as
  // the fade starts, while the superview is given up only when it ends.
  RunLoop::main().runFor(0.02);
  EXPECT_FALSE(hud->isShowing());
  EXPECT_EQ(hud->superview(), page.get());  // fading out
  RunLoop::main().runFor(ProgressHUD::kAnimationDuration);
  EXPECT_EQ(hud->superview(), nullptr);
  EXPECT_TRUE(page->subviews().empty());
}

TEST(ProgressHUD, EmptyTextStillGivesTheMinimumPanelAndToastsStack) {
  auto page = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
  auto first = toast(page, "", 0);
  // Empty text adds neither a line nor margins, otherwise the height would exceed 20.
  EXPECT_EQ(first->panelRect().size(), CGSizeMake(120, 20));
  RunLoop::main().runFor(0.5);
  auto second = toast(page, "收藏成功", 0);
  EXPECT_EQ(ProgressHUD::HUDForView(page), second);
  // The first toast starts fading at 1.0 and the second at 1.5. This run ends at 1.3 plus the
  // fade's length, when the first is gone and the second still has 0.2 seconds left in the view.
  RunLoop::main().runFor(0.8 + ProgressHUD::kAnimationDuration);
  ASSERT_EQ(page->subviews().size(), 1u);
  EXPECT_EQ(page->subviews().front(), second);
  RunLoop::main().runFor(1);
  EXPECT_TRUE(page->subviews().empty());
}

TEST(ProgressHUD, SpinnerAndCustomViewModesAndHideForView) {
  auto page = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
  auto hud = ProgressHUD::showHUDAddedTo(page, false);
  hud->setLabelText("正在登录...");
  ASSERT_TRUE(hud->indicator());
  EXPECT_TRUE(hud->indicator()->isAnimating());
  const CGRect panel = hud->panelRect();
  EXPECT_LT(hud->indicator()->frame().bottom(), panel.bottom() - 10);
  EXPECT_GE(panel.height(), 37 + 20 + 40);

  auto icon = std::make_shared<UIView>(CGRectMake(0, 0, 30, 30));
  hud->setMode(ProgressHUDMode::CustomView);
  hud->setCustomView(icon);
  EXPECT_FALSE(hud->indicator());
  EXPECT_EQ(icon->superview(), hud.get());
  // The custom view gets its place during layout, so layout is forced before its frame is read.
  hud->layoutIfNeeded();
  EXPECT_EQ(icon->frame().center().x(), hud->panelRect().center().x());

  int completions = 0;
  hud->setCompletionBlock([&] { ++completions; });
  // Without animation the removal and the completion block both happen inside this call. The
  // second call finds no panel left and returns false.
  EXPECT_TRUE(ProgressHUD::hideHUDForView(page, false));
  EXPECT_TRUE(page->subviews().empty());
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(ProgressHUD::hideHUDForView(page, false));
}
