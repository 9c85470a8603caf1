/*
 * Shows a picture view enlarged over the window and checks the whole round: a background view is
 * added, the picture grows to the screen's width, and a tap removes the background again. Views
 * without a usable picture must leave the window as it was.
 */
#include "Other/VLZoomImage.h"
#include "Other/ZarnAvatarBrowser.h"

#include "Foundation/RunLoop.h"
#include "ScreenDriver.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

TEST(VLZoomImage, GrowsToScreenWidthOverBlackAndReturnsOnTap) {
  ScreenDriver driver;
  auto root = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
  auto tapped = std::make_shared<UIImageView>(CGRect(30, 200, 80, 40));
  QImage pixels(300, 150, QImage::Format_RGB32);
  pixels.fill(Qt::darkRed);
  tapped->setImage(UIImage::imageWithQImage(pixels));
  root->addSubview(tapped);
  driver.show(root);

  const auto window = driver.window();
  const size_t before = window->subviews().size();
  VLZoomImage::showImage(tapped);
  ASSERT_EQ(window->subviews().size(), before + 1);
  const auto background = window->subviews().back();
  // The enlarged picture is found by tag 1 inside the background, the newest subview of the
  // window.
  UIView* big = background->viewWithTag(1);
  ASSERT_TRUE(big);
  EXPECT_EQ(VLZoomImage::oldFrame(), CGRect(30, 200, 80, 40));
  RunLoop::main().runFor(0.5);
  EXPECT_EQ(background->backgroundColor(), QColor(Qt::black));
  EXPECT_EQ(background->alpha(), 1.0);
  // The picture keeps its proportions: 300 by 150 widened to 375 gives a height of 187.5, centred
  // at y = 239.75.
  EXPECT_EQ(big->frame(), CGRect(0, (667 - 187.5) / 2, 375, 187.5));

  driver.tap(CGPoint(10, 10));
  RunLoop::main().runFor(0.5);
  EXPECT_EQ(window->subviews().size(), before);
}

TEST(VLZoomImage, ViewsWithoutAPictureAreNotZoomed) {
  ScreenDriver driver;
  auto empty = std::make_shared<UIImageView>(CGRect(0, 0, 40, 40));
  auto zeroSized = std::make_shared<UIImageView>(CGRect(0, 0, 40, 40));
  zeroSized->setImage(UIImage::imageWithQImage(QImage(0, 0, QImage::Format_RGB32)));
  driver.show(empty);
  const size_t before = driver.window()->subviews().size();
  // No image, an image of zero size, and no view at all.
  for (const auto& view : {empty, zeroSized, std::shared_ptr<UIImageView>()}) {
    VLZoomImage::showImage(view);
    ZarnAvatarBrowser::showImage(view);
  }
  EXPECT_EQ(driver.window()->subviews().size(), before);
}
