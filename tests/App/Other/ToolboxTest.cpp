/*
 * Covers four unrelated helpers: deep copying of maps, tinting an image by its shape, laying a
 * dimming image over a view, and shaking a text field. They share no state, so the tests can run
 * in any order.
 */
#include "Other/DeepMutableCopy.h"
#include "Other/UIImageMask.h"
#include "Other/UIImageViewAddView.h"
#include "Other/UITextFieldShake.h"

#include "Foundation/RunLoop.h"
#include "UIKit/CAKeyframeAnimation.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UITextField.h"

#include <gtest/gtest.h>

TEST(Toolbox, DeepCopyDetachesNestedDictionaries) {
  QVariantMap inner{{"list", QVariantList{1, 2}}};
  const QVariantMap outer{{"inner", inner}, {"text", "文字"}};
  QVariantMap copy = mutableDeepCopy(outer);
  EXPECT_EQ(copy, outer);
  // toMap() returns a copy, so the changed map has to be stored back into copy before the original
  // can be checked for being untouched.
  auto nested = copy["inner"].toMap();
  nested["list"] = QVariantList{3};
  copy["inner"] = nested;
  EXPECT_EQ(outer["inner"].toMap()["list"].toList().size(), 2);
}

TEST(Toolbox, MaskKeepsTheShapeAndTakesTheColour) {
  QImage shape(4, 4, QImage::Format_ARGB32);
  shape.fill(Qt::transparent);
  // One opaque pixel in a clear image: its own colour must give way to red, while the clear pixel
  // must keep its zero alpha.
  shape.setPixelColor(1, 1, QColor(10, 20, 30));
  const auto tinted = ImageMask::maskImage(UIImage::imageWithQImage(shape), Qt::red);
  ASSERT_TRUE(tinted);
  EXPECT_EQ(tinted->qImage().pixelColor(1, 1).rgb(), QColor(Qt::red).rgb());
  EXPECT_EQ(tinted->qImage().pixelColor(0, 0).alpha(), 0);
  EXPECT_FALSE(ImageMask::maskImage(nullptr, Qt::red));
}

TEST(Toolbox, DimImageViewCoversTheViewOnTop) {
  auto picture = std::make_shared<UIView>(CGRect(5, 5, 120, 80));
  picture->addSubview(std::make_shared<UIView>(CGRect(0, 0, 10, 10)));
  const auto dim = ImageViewAddView::addDimImageViewWithImageName("missing-image", picture);
  // The overlay sits at (0, 0) in the picture's own coordinates, not at the picture's (5, 5), and
  // is added even though no such image exists.
  EXPECT_EQ(dim->frame(), CGRect(0, 0, 120, 80));
  EXPECT_EQ(picture->subviews().back(), dim);
  EXPECT_TRUE(dim->clipsToBounds());
  EXPECT_EQ(dim->contentMode(), UIViewContentMode::ScaleAspectFill);
}

TEST(Toolbox, ShakeRunsUnderItsKeyAndEnds) {
  auto field = std::make_shared<UITextField>(CGRect(0, 0, 100, 30));
  TextFieldShake::shake(*field);
  EXPECT_TRUE(CAKeyframeAnimation::animationForKey(*field, "Shark"));
  RunLoop::main().runFor(0.6);
  EXPECT_FALSE(CAKeyframeAnimation::animationForKey(*field, "Shark"));
  // After the animation ends the field is back at its centre, 100 / 2 and 30 / 2, so shaking
  // leaves no offset behind.
  EXPECT_EQ(field->center(), CGPoint(50, 15));
}
