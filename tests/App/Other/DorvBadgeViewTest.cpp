/*
 * Checks that a badge sizes itself to its measured pill plus 4 points each way, centres on its
 * parent's top right corner, collapses for zero and paints visible pixels.
 */
#include "Other/DorvBadgeView.h"

#include <QPainter>
#include <gtest/gtest.h>

TEST(DorvBadgeView, SizesAroundItsPillAndPinsToTheCorner) {
  auto parent = std::make_shared<UIView>(CGRect(0, 0, 60, 40));
  auto badge = std::make_shared<DorvBadgeView>();
  parent->addSubview(badge);
  badge->setValue("8");
  const CGSize pill = badge->badgeSize();
  ASSERT_GT(pill.width(), 0);
  EXPECT_EQ(badge->bounds().size(), CGSize(pill.width() + 4, pill.height() + 4));
  EXPECT_EQ(badge->center(), CGPoint(60, 0));

  // Moving the badge away first makes a needless re-layout visible: setting "8" again must not put
  // the centre back at (60, 0).
  badge->setCenter(CGPoint(1, 1));
  badge->setValue("8");
  EXPECT_EQ(badge->center(), CGPoint(1, 1)) << "the same value changes nothing";

  badge->setValue("128");
  EXPECT_GT(badge->badgeSize().width(), pill.width());
  badge->setNumber(0);
  EXPECT_TRUE(badge->frame().isEmpty());

  QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  badge->setNumber(5);
  QPainter painter(&image);
  badge->drawRect(painter, badge->bounds());
  painter.end();
  const QColor middle = image.pixelColor(int(badge->bounds().width() / 2), int(badge->bounds().height() - 4));
  EXPECT_GT(middle.alpha(), 0);
}
