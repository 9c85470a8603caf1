/*
 * Applies the layout setters to one view in a chain, each starting from the frame the last one
 * left, so the order of the steps matters.
 */
#include "Other/UIViewLayout.h"

#include "UIKit/UIView.h"

#include <gtest/gtest.h>

TEST(UIViewLayout, SettersChangeOnlyWhatTheyName) {
  auto view = std::make_shared<UIView>(CGRect(10, 20, 100, 30));
  // Edges move the view without resizing it: bottom 100 less height 30 gives y = 70, and below,
  // right 320 less width 100 gives x = 220.
  Layout::setBottom(*view, 100);
  EXPECT_EQ(view->frame(), CGRect(10, 70, 100, 30));
  Layout::setRight(*view, 320);
  EXPECT_EQ(view->frame(), CGRect(220, 70, 100, 30));
  Layout::setWidth(*view, 50);
  EXPECT_EQ(view->frame(), CGRect(220, 70, 50, 30));
  Layout::setCenterY(*view, 0);
  EXPECT_EQ(view->frame(), CGRect(220, -15, 50, 30));
  Layout::setOrigin(*view, CGPoint(1, 2));
  EXPECT_EQ(view->frame(), CGRect(1, 2, 50, 30));
  Layout::setSize(*view, CGSize(5, 6));
  EXPECT_EQ(view->frame(), CGRect(1, 2, 5, 6));
  EXPECT_DOUBLE_EQ(Layout::bottom(*view), 8);
  EXPECT_DOUBLE_EQ(Layout::right(*view), 6);
  EXPECT_DOUBLE_EQ(Layout::centerX(*view), 3.5);
}
