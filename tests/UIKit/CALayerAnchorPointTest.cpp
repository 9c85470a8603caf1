#include "UIKit/CALayer.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIView.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

void expectRect(const CGRect& actual, const CGRect& expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
  EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
  EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
  EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

void expectPoint(const CGPoint& actual, const CGPoint& expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
  EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

}  // namespace

TEST(CALayerAnchorPoint, KeepsThePositionAndMovesTheFrame) {
  UIView view(CGRectMake(10, 20, 40, 20));
  EXPECT_EQ(view.layer().anchorPoint(), CGPointMake(0.5, 0.5));
  expectPoint(view.layer().position(), CGPointMake(30, 30));
  view.layer().setAnchorPoint(CGPointMake(0, 0));
  expectPoint(view.center(), CGPointMake(30, 30));
  expectRect(view.frame(), CGRectMake(30, 30, 40, 20));
  // A frame set afterwards puts the anchor point, not the middle, at the position.
  view.setFrame(CGRectMake(0, 0, 40, 20));
  expectPoint(view.layer().position(), CGPointMake(0, 0));
  view.layer().setAnchorPoint(CGPointMake(1, 1));
  expectRect(view.frame(), CGRectMake(-40, -20, 40, 20));
  // Beyond the bounds, as the plank's dot uses it.
  view.layer().setAnchorPoint(CGPointMake(5, 5));
  expectRect(view.frame(), CGRectMake(-200, -100, 40, 20));
}

TEST(CALayerAnchorPoint, TransformsTurnAndScaleAboutTheAnchorPoint) {
  auto parent = std::make_shared<UIView>(CGRectMake(0, 0, 200, 200));
  auto child = std::make_shared<UIView>(CGRectMake(100, 100, 10, 10));
  parent->addSubview(child);
  child->layer().setAnchorPoint(CGPointMake(0, 0));
  // Anchored at its top-left corner, now at (105, 105); a quarter turn clockwise swings the box down-left.
  child->setTransform(CGAffineTransformMakeRotation(std::numbers::pi / 2));
  expectRect(child->frame(), CGRectMake(95, 105, 10, 10));
  expectPoint(child->convertPointToView(CGPointMake(10, 0), parent.get()), CGPointMake(105, 115));
  child->setTransform(CGAffineTransformMakeScale(2, 2));
  expectRect(child->frame(), CGRectMake(105, 105, 20, 20));

  // The middle anchor keeps the old geometry: a turn about the centre leaves a square's frame in place.
  auto square = std::make_shared<UIView>(CGRectMake(20, 20, 10, 10));
  square->setTransform(CGAffineTransformMakeRotation(std::numbers::pi / 2));
  expectRect(square->frame(), CGRectMake(20, 20, 10, 10));
}

TEST(CALayerAnchorPoint, TheRendererPaintsAboutTheAnchorPoint) {
  auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
  auto bar = std::make_shared<UIView>(CGRectMake(50, 40, 40, 10));
  bar->setBackgroundColor(Qt::red);
  root->addSubview(bar);
  // Turned a quarter clockwise about its left end's middle (50, 45): it then hangs down from there.
  bar->layer().setAnchorPoint(CGPointMake(0, 0.5));
  bar->setCenter(CGPointMake(50, 45));
  bar->setTransform(CGAffineTransformMakeRotation(std::numbers::pi / 2));
  const QImage image = Renderer::renderView(*root, 1);
  EXPECT_EQ(image.pixelColor(50, 75), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(75, 45).alpha(), 0);
  EXPECT_EQ(image.pixelColor(50, 30).alpha(), 0);
}
