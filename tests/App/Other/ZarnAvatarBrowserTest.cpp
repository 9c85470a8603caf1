/*
 * Enlarges an avatar over the key window, checks its final frame and the remembered starting
 * frame, and taps to bring the window back to its earlier number of subviews.
 */
#include "Other/ZarnAvatarBrowser.h"

#include "Foundation/RunLoop.h"
#include "ScreenDriver.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

TEST(ZarnAvatarBrowser, GrowsToScreenWidthAndReturnsOnTap) {
  ScreenDriver driver;
  auto root = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
  auto avatar = std::make_shared<UIImageView>(CGRect(20, 100, 60, 60));
  QImage pixels(200, 100, QImage::Format_RGB32);
  pixels.fill(Qt::darkCyan);
  avatar->setImage(UIImage::imageWithQImage(pixels));
  root->addSubview(avatar);
  driver.show(root);

  const auto window = UIWindow::keyWindow();
  const size_t before = window->subviews().size();
  ZarnAvatarBrowser::showImage(avatar);
  RunLoop::main().runFor(0.5);
  ASSERT_EQ(window->subviews().size(), before + 1);
  const auto background = window->subviews().back();
  UIView* big = background->viewWithTag(1);
  ASSERT_TRUE(big);
  // 200 by 100 widened to 375 gives a height of 187.5, centred on a screen 667 high. The square
  // avatar view's own shape plays no part.
  EXPECT_EQ(big->frame(), CGRect(0, (667 - 187.5) / 2, 375, 187.5));
  EXPECT_EQ(ZarnAvatarBrowser::oldFrame(), CGRect(20, 100, 60, 60));

  driver.tap(CGPoint(10, 10));
  RunLoop::main().runFor(0.5);
  EXPECT_EQ(window->subviews().size(), before);
}
