/*
 * Checks which title, image, colour and background a button shows for its control state, how it
 * places image and title, and how a touch changes what it shows. The first two tests call setters
 * and read the results back from the button, its label and its image view, with no window. The
 * last one needs a UIWindow, because Finger delivers its touch through one.
 */
#include "Finger.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// A QImage built from a size has undefined pixels until it is filled. The tests tell images apart
// by comparing shared pointers, not pixels.
std::shared_ptr<UIImage> solidImage(int width, int height, QColor color) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(color);
  return UIImage::imageWithQImage(image);
}

}  // namespace

TEST(UIButton, PerStateValuesFallBackToNormal) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  auto normal = solidImage(10, 10, Qt::red);
  auto pressed = solidImage(10, 10, Qt::blue);
  button->setTitle("保存", UIControlState::Normal);
  button->setTitle("已选", UIControlState::Selected);
  button->setTitleColor(Qt::black, UIControlState::Normal);
  button->setImage(normal, UIControlState::Normal);
  button->setImage(pressed, UIControlState::Highlighted);
  button->setBackgroundImage(solidImage(4, 4, Qt::gray), UIControlState::Disabled);

  EXPECT_EQ(button->currentTitle(), "保存");
  EXPECT_EQ(button->titleLabel()->text(), "保存");
  EXPECT_EQ(button->currentImage(), normal);
  // Only Disabled has a background, and the fallback goes to Normal, which has none, so nothing is
  // found here.
  EXPECT_FALSE(button->currentBackgroundImage());
  button->setHighlighted(true);
  EXPECT_EQ(button->currentImage(), pressed);
  EXPECT_EQ(button->imageView()->image(), pressed);
  EXPECT_EQ(button->currentTitle(), "保存");
  button->setHighlighted(false);
  button->setSelected(true);
  EXPECT_EQ(button->titleLabel()->text(), "已选");
  // The fallback works per value: Selected has its own title but no colour, so the colour comes
  // from Normal.
  EXPECT_EQ(button->currentTitleColor(), QColor(Qt::black));
  // Selected and highlighted together has no values of its own: the normal ones, not the selected ones.
  button->setHighlighted(true);
  EXPECT_EQ(button->currentTitle(), "保存");
  button->setHighlighted(false);
  button->setSelected(false);
  button->setEnabled(false);
  EXPECT_TRUE(button->currentBackgroundImage());
  EXPECT_EQ(button->imageView()->alpha(), 0.5);  // the normal image dimmed
  EXPECT_EQ(button->accessibilityText(), "保存");

  auto system = UIButton::buttonWithType(UIButtonType::System);
  EXPECT_EQ(system->titleColorForState(UIControlState::Normal), QColor(0, 122, 255));
}

TEST(UIButton, ImageAndTitleAreLaidOutSideBySideAndShiftedByTheirInsets) {
  auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 200, 50));
  button->setImage(solidImage(20, 20, Qt::red), UIControlState::Normal);
  button->setTitle("返回", UIControlState::Normal);
  button->layoutIfNeeded();
  const CGRect image = button->imageView()->frame();
  const CGRect title = button->titleLabel()->frame();
  EXPECT_EQ(image.size(), CGSizeMake(20, 20));
  EXPECT_DOUBLE_EQ(image.right(), title.left());
  EXPECT_NEAR((image.left() + title.right()) / 2, 100, 1e-9);
  EXPECT_DOUBLE_EQ(image.center().y(), 25);

  // The image to the right of the title, the usual way.
  button->setTitleEdgeInsets(UIEdgeInsetsMake(0, -20, 0, 20));
  // Opposite left and right insets shift a view without resizing it: the title goes left by the
  // image's 20 points and the image right by the title's width, so they swap places and still
  // touch.
  button->setImageEdgeInsets(UIEdgeInsetsMake(0, title.width(), 0, -title.width()));
  button->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(button->titleLabel()->frame().left(), image.left());
  EXPECT_DOUBLE_EQ(button->imageView()->frame().left(), image.left() + title.width());

  button->setTitleEdgeInsets(UIEdgeInsetsZero);
  button->setImageEdgeInsets(UIEdgeInsetsZero);
  button->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
  button->setContentEdgeInsets(UIEdgeInsetsMake(0, 15, 0, 0));
  button->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(button->imageView()->frame().left(), 15);

  const CGSize fits = button->sizeThatFits({});
  // The empty size passed in does not limit the result: the left inset of 15, the 20-point image
  // and the title's width add up, and the taller of the two sets the height.
  EXPECT_DOUBLE_EQ(fits.width(), 15 + 20 + title.width());
  EXPECT_DOUBLE_EQ(fits.height(), std::max(20.0, title.height()));
}

TEST(UIButton, TapSendsTouchUpInsideAndHighlightsWhilePressed) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  auto button = std::make_shared<UIButton>(CGRectMake(100, 100, 80, 40));
  button->setTitle("登录", UIControlState::Normal);
  button->setTitle("登录中", UIControlState::Highlighted);
  window->addSubview(button);
  int taps = 0;
  button->addTarget([&](UIControl&) { ++taps; }, UIControlEvents::TouchUpInside);
  // The title label does not take the touch from its button.
  Finger finger(*window, {140, 120});
  // The finger lands when it is constructed and stays down until lift(), so the highlighted title
  // shows in between.
  EXPECT_EQ(button->titleLabel()->text(), "登录中");
  finger.lift();
  EXPECT_EQ(button->titleLabel()->text(), "登录");
  EXPECT_EQ(taps, 1);
}
