/*
 * Drives a two-tab bar on a simulated screen and checks its colours, frames, taps and relayout.
 * Each test builds its own MenuControl, which shows the control at 320 by 44 and runs half a
 * second before anything is expected of it. Screen time advances through runFor, so the
 * underline's slide can be examined partway and again once it has ended. A test that checks
 * reported selections must call listen() before its first tap.
 */
#include "Community/Feeds/TaviMenuControlView.h"

#include "ScreenDriver.h"

#include "Other/TaviTools.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIViewAnimation.h"

#include <gtest/gtest.h>

namespace {

const QColor kSelectedBlue = TaviTools::colorWithHexString(QStringLiteral("#4A90E2"));

struct MenuControl {
  ScreenDriver screen;
  std::shared_ptr<TaviMenuControlView> control = std::make_shared<TaviMenuControlView>(CGRect(0, 0, 320, 44));
  QList<int> selections;

  MenuControl() {
    screen.show(control);
    screen.runFor(0.5);
  }
  // The callback holds a raw pointer to this struct, so a MenuControl must stay where it was built
  // for as long as its control can be tapped.
  void listen() {
    control->setSelectedIndex([this](int index) { selections << index; });
  }
};

TEST(TaviMenuControlView, StartsOnTheLeftTabWithHiddenDotsAndNoCall) {
  MenuControl menu;
  auto& control = *menu.control;
  EXPECT_EQ(control.leftButton()->titleForState(UIControlState::Normal), QStringLiteral("我的评论"));
  EXPECT_EQ(control.rightButton()->titleForState(UIControlState::Normal), QStringLiteral("评论我的"));
  EXPECT_EQ(control.leftButton()->titleColorForState(UIControlState::Normal), kSelectedBlue);
  EXPECT_EQ(control.rightButton()->titleColorForState(UIControlState::Normal), QColor(Qt::black));
  EXPECT_EQ(control.leftButton()->frame(), CGRect(0, 2, 160, 39));
  EXPECT_EQ(control.rightButton()->frame(), CGRect(160, 2, 160, 39));
  // The underline rests on the bottom edge: 44 - 5 = 39. Its width is one tab, 320 / 2 = 160.
  EXPECT_EQ(control.scrollImageView()->frame(), CGRect(0, 39, 160, 5));
  EXPECT_NE(control.scrollImageView()->image(), nullptr);
  EXPECT_EQ(control.bottomLineView()->frame(), CGRect(0, 43.5, 320, 0.5));
  EXPECT_EQ(control.scrollImageHeight(), 5);
  // Still 0 although the line drawn above is 0.5 high, so an unset height is not the drawn height.
  EXPECT_EQ(control.bottomLineHeight(), 0);
  for (const auto& dot : {control.leftNotiView(), control.rightNoticeView()}) {
    EXPECT_TRUE(dot->isHidden());
    EXPECT_EQ(dot->frame(), CGRect(130, 4.3, 8.6, 8.6));
    EXPECT_DOUBLE_EQ(dot->layer().cornerRadius(), 4.3);
  }
  EXPECT_TRUE(menu.selections.isEmpty());
}

TEST(TaviMenuControlView, EveryTapCallsTheBlockAndSlidesTheUnderline) {
  MenuControl menu;
  menu.listen();
  menu.screen.tap(menu.control->rightButton().get());
  menu.screen.runFor(0.1);
  EXPECT_TRUE(UIViewAnimation::isAnimating(*menu.control->scrollImageView())) << "the underline is on its way";
  menu.screen.runFor(0.3);
  EXPECT_FALSE(UIViewAnimation::isAnimating(*menu.control->scrollImageView()));
  // A second tap on the tab already selected must be reported too, hence {1, 1} below.
  menu.screen.tap(menu.control->rightButton().get());
  menu.screen.runFor(0.4);
  EXPECT_EQ(menu.selections, (QList<int>{1, 1}));
  EXPECT_EQ(menu.control->scrollImageView()->frame(), CGRect(160, 39, 160, 5));
  EXPECT_EQ(menu.control->rightButton()->titleColorForState(UIControlState::Normal), kSelectedBlue);
  EXPECT_EQ(menu.control->leftButton()->titleColorForState(UIControlState::Normal), QColor(Qt::black));
  menu.control->rightNoticeView()->setHidden(false);
  menu.screen.saveScreenshot(QStringLiteral("TaviMenuControlView-right.png"));

  menu.screen.tap(menu.control->leftButton().get());
  menu.screen.runFor(0.4);
  EXPECT_EQ(menu.selections, (QList<int>{1, 1, 0}));
  EXPECT_EQ(menu.control->scrollImageView()->frame().x(), 0);
}

TEST(TaviMenuControlView, FollowsTheWidthAndMovesLinesToTheBottomEdge) {
  MenuControl menu;
  menu.screen.tap(menu.control->rightButton().get());
  menu.screen.runFor(0.4);
  menu.control->setFrame(CGRect(0, 0, 400, 44));
  // Forces the pending layout now, so the frames below are those of the new width.
  menu.control->layoutIfNeeded();
  EXPECT_EQ(menu.control->leftButton()->frame(), CGRect(0, 2, 200, 39));
  EXPECT_EQ(menu.control->rightButton()->frame(), CGRect(200, 2, 200, 39));
  EXPECT_EQ(menu.control->bottomLineView()->frame(), CGRect(0, 43.5, 400, 0.5));
  EXPECT_EQ(menu.control->scrollImageView()->frame(), CGRect(200, 39, 200, 5)) << "still under the right tab";

  menu.control->setScrollImageHeight(3);
  // Setting a height moves the view without a layout call here: 44 - 3 = 41.
  EXPECT_EQ(menu.control->scrollImageView()->frame(), CGRect(200, 41, 200, 3));
  menu.control->setBottomLineHeight(1);
  EXPECT_EQ(menu.control->bottomLineView()->frame(), CGRect(0, 43, 400, 1));
  EXPECT_EQ(menu.control->bottomLineHeight(), 1);
}

}  // namespace
