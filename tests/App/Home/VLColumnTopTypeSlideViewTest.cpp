/*
 * Shows the strip of five channel buttons and checks its layout, its highlight and its effect on
 * the table it is attached to. A tap enlarges and frames the touched button, returns the previous
 * one to its plain size, and scrolls the table obtained through the delegate to its top position.
 */
#include "Home/VLColumnTopTypeSlideView.h"

#include "ScreenDriver.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"

#include <gtest/gtest.h>

TEST(ColumnTopTypeSlideViewTest, HighlightsTheFirstButtonAndMovesTheHighlightToTheTouchedOne) {
  ScreenDriver driver;
  const CGFloat W = UIScreen::mainScreen().bounds().width(), side = W / 5 - 20;
  auto table = std::make_shared<UITableView>(CGRect(0, 0, W, 400));
  table->setContentSize(CGSize(W, 2000));
  // Starts well away from the top, within the 1600 points the content allows, so that the later
  // jump to -64 is visible.
  table->setContentOffset(CGPoint(0, 500));
  auto slide = std::make_shared<VLColumnTopTypeSlideView>();
  slide->setFindVCDelegate([table] { return table; });
  driver.show(slide);
  driver.runFor(0.1);

  EXPECT_EQ(slide->frame(), CGRect(0, 104, W, 96));
  ASSERT_EQ(slide->buttonArray().size(), 5u);
  const QStringList titles{"推荐", "学科", "能力", "规划", "兴趣"};
  for (size_t i = 0; i < 5; ++i) {
    const auto& button = slide->buttonArray()[i];
    EXPECT_EQ(button->titleForState(UIControlState::Normal), titles.at(int(i)));
    EXPECT_NE(button->backgroundImageForState(UIControlState::Normal), nullptr) << i;
  }
  const auto first = slide->buttonArray()[0], third = slide->buttonArray()[2];
  EXPECT_EQ(slide->selectedBtn(), first);
  // The highlighted button grows by 10 and moves by 5 on both axes, so it stays centred. With W =
  // 375, side is 55: the plain frame is (10, 20, 55, 55), the highlighted one (5, 15, 65, 65).
  EXPECT_EQ(first->frame(), CGRect(5, 15, side + 10, side + 10));
  EXPECT_EQ(first->layer().borderWidth(), 1);
  EXPECT_EQ(third->frame(), CGRect(2 * W / 5 + 10, 20, side, side));
  driver.saveScreenshot(QStringLiteral("column-top-type-slide.png"));

  driver.tap(third.get());
  driver.runFor(0.4);
  EXPECT_EQ(slide->selectedBtn(), third);
  EXPECT_EQ(third->frame(), CGRect(2 * W / 5 + 5, 15, side + 10, side + 10));
  EXPECT_EQ(first->frame(), CGRect(10, 20, side, side));
  EXPECT_EQ(third->layer().borderWidth(), 1);
  EXPECT_EQ(first->layer().borderWidth(), 0);
  EXPECT_EQ(table->contentOffset(), CGPoint(0, -64));

  // The highlighted button touched again stays highlighted and framed.
  table->setContentOffset(CGPoint(0, 300));
  // The table was moved away again first, so the offset check shows that a repeated touch scrolls
  // it too, while the button must not grow a second time.
  driver.tap(third.get());
  driver.runFor(0.4);
  EXPECT_EQ(third->frame(), CGRect(2 * W / 5 + 5, 15, side + 10, side + 10));
  EXPECT_EQ(third->layer().borderWidth(), 1);
  EXPECT_EQ(table->contentOffset(), CGPoint(0, -64));
  driver.saveScreenshot(QStringLiteral("column-top-type-slide-third.png"));
}
