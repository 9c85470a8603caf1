// The pop-up menu: where the panel goes around its source, its rows and separators, the outside tap, the turn of
// the interface and the one-menu-at-a-time rule.
#include "ScreenDriver.h"

#include "Chat/PmMenu.h"
#include "Chat/PmMenuOverlay.h"
#include "Chat/PmMenuPlacement.h"
#include "Chat/PmMenuView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"

#include <gtest/gtest.h>

namespace {

// Each row gives one source rectangle for a 100×80 panel content in a 320×480 view. Below costs 20
// points of gap and 12 for the arrow, so a source ending at 60 puts the panel at y 80 with height
// 92. Above, right and left have no gap: 420 - 92 = 328. Sideways the 12 points go to the width
// instead.
TEST(PopUpMenuTest, ThePanelTakesTheFirstSideWithRoomAndKeepsFivePointsFromTheEdges) {
  const CGSize view(320, 480);
  const CGSize content(100, 80);
  const struct {
    const char* name;
    CGRect source;
    PmArrowDirection direction;
    CGRect panel;
    double arrow;
  } cases[] = {
      {"below", CGRect(100, 40, 40, 20), PmArrowDirection::Up, CGRect(70, 80, 100, 92), 50},
      {"below at the right edge", CGRect(290, 40, 30, 20), PmArrowDirection::Up, CGRect(215, 80, 100, 92), 90},
      {"below at the left edge", CGRect(0, 40, 20, 20), PmArrowDirection::Up, CGRect(5, 80, 100, 92), 5},
      {"above", CGRect(100, 420, 40, 20), PmArrowDirection::Down, CGRect(70, 328, 100, 92), 50},
      {"right", CGRect(10, 0, 20, 480), PmArrowDirection::Left, CGRect(30, 200, 112, 80), 40},
      {"right at the top", CGRect(10, -400, 20, 790), PmArrowDirection::Left, CGRect(30, 5, 112, 80), -10},
      {"left", CGRect(290, 0, 20, 480), PmArrowDirection::Right, CGRect(178, 200, 112, 80), 40},
      {"nowhere", CGRect(0, 0, 320, 480), PmArrowDirection::None, CGRect(110, 200, 100, 80), 0},
  };
  // Centring on the source is clamped to 5 points from the edge, and the arrow then moves within
  // the panel. With the source centre at x 305, centring would give 255, the limit is 320 - 100 -
  // 5 = 215, and the arrow sits at 305 - 215 = 90. The arrow position itself is not clamped: a
  // source centred at y -5 with the panel at y 5 gives -10.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto placement = PmMenuPlacement::place(content, view, c.source);
    EXPECT_EQ(placement.direction, c.direction);
    EXPECT_EQ(placement.panelFrame, c.panel);
    EXPECT_DOUBLE_EQ(placement.arrowPosition, c.arrow);
  }
  // The tip follows the source's centre: right under it (plus the gap), or at its side.
  const auto below = PmMenuPlacement::place(content, view, CGRect(290, 40, 30, 20));
  // The tip lies on the panel's edge nearest the source, and the content is pushed down by the 12
  // points of arrow. With the panel to the left the arrow takes the right-hand strip, so the
  // content stays at the origin.
  EXPECT_EQ(below.arrowPoint(), CGPoint(305, 80));
  EXPECT_EQ(below.contentFrame, CGRect(0, 12, 100, 80));
  const auto left = PmMenuPlacement::place(content, view, CGRect(290, 0, 20, 480));
  EXPECT_EQ(left.arrowPoint(), CGPoint(290, 240));
  EXPECT_EQ(left.contentFrame, CGRect(0, 0, 100, 80));
}

// Shows menus over a white host that fills the window, and records the index of each chosen item.
// The menu is one shared object, so its state outlives a case unless it is dismissed.
class PopUpMenuScreen : public ::testing::Test {
protected:
  void SetUp() override {
    host_ = std::make_shared<UIView>(CGRect(0, 0, 320, 480));
    host_->setBackgroundColor(UIColor::whiteColor());
    screen_.show(host_);
  }
  // Runs before the members are destroyed, so no open menu is left with callbacks into this
  // fixture.
  void TearDown() override { PmMenu::dismissMenu(); }

  // Every item shares `target_`, which keeps it enabled, and its callback appends its own index to
  // `chosen_`. Titles count from 0, so 第1项 is the second row.
  std::vector<std::shared_ptr<PmMenuItem>> items(int count) {
    std::vector<std::shared_ptr<PmMenuItem>> made;
    for (int index = 0; index < count; ++index) {
      made.push_back(PmMenuItem::menuItem(QStringLiteral("第%1项").arg(index), nullptr, target_,
                                          [this, index](PmMenuItem&) { chosen_.push_back(index); }));
    }
    return made;
  }
  // Half a second lets the opening animation finish before frames are read. The returned pointer
  // keeps the panel alive after a dismissal, so a case can still ask whether it has a superview.
  std::shared_ptr<PmMenuView> show(std::vector<std::shared_ptr<PmMenuItem>> rows, const CGRect& from = {140, 30, 40, 20}) {
    PmMenu::showMenuInView(*host_, from, std::move(rows));
    screen_.runFor(0.5);
    return PmMenu::sharedMenu().menuView();
  }
  // Separators are recognised by the tag -1 and are children of the rows, not of the content view.
  // The raw pointers are good only while the panel lives.
  static std::vector<UIView*> separators(const PmMenuView& panel) {
    std::vector<UIView*> found;
    for (const auto& row : panel.contentView()->subviews())
      for (const auto& part : row->subviews())
        if (part->tag() == -1) found.push_back(part.get());
    return found;
  }

  ScreenDriver screen_;
  std::shared_ptr<UIView> host_;
  // Items stop being enabled once their target is gone, so the fixture has to hold it for as long
  // as rows are tapped.
  std::shared_ptr<int> target_ = std::make_shared<int>(0);
  std::vector<int> chosen_;
};

TEST_F(PopUpMenuScreen, RowsAreSpacedByTheirSeparators) {
  for (const int count : {1, 2, 5}) {
    SCOPED_TRACE(count);
    auto panel = show(items(count));
    ASSERT_TRUE(panel);
    const auto& rows = panel->contentView()->subviews();
    ASSERT_EQ(rows.size(), std::size_t(count));
    const double rowHeight = rows.front()->frame().height();
    EXPECT_GE(rowHeight, PmMenuView::kMinRowSide);
    // Ten points of padding at both ends and two for each separator between rows: five rows give 5
    // × rowHeight + 28, a single row rowHeight + 20.
    EXPECT_DOUBLE_EQ(panel->contentView()->frame().height(), 10 + count * rowHeight + 2 * (count - 1) + 10);
    EXPECT_EQ(separators(*panel).size(), std::size_t(count - 1));
    EXPECT_FALSE(panel->contentView()->isHidden());
    // The expected frame is computed from the content size the menu arrived at, with the same
    // source rectangle that `show` uses by default.
    EXPECT_EQ(panel->frame(), PmMenuPlacement::place(panel->contentView()->frame().size(), host_->bounds().size(),
                                                     CGRect(140, 30, 40, 20)).panelFrame);
  }
}

// Without a target the item is disabled and its row holds a bare label instead of a button. The
// label keeps 20 points free on both sides, hence the row width less 40.
TEST_F(PopUpMenuScreen, AnItemWithoutTargetOrImageIsAPlainTitleWithoutButton) {
  auto plain = PmMenuItem::menuItem(QStringLiteral("只看"), nullptr, {}, nullptr);
  EXPECT_FALSE(plain->enabled());
  auto panel = show({plain});
  ASSERT_TRUE(panel);
  const auto& row = panel->contentView()->subviews().front();
  auto* label = dynamic_cast<UILabel*>(row->subviews().front().get());
  ASSERT_TRUE(label);
  EXPECT_DOUBLE_EQ(label->frame().x(), 20);
  EXPECT_DOUBLE_EQ(label->frame().width(), row->frame().width() - 40);
  EXPECT_EQ(screen_.find<UIButton>(), nullptr);
  // An item whose target has gone is disabled too.
  auto gone = std::make_shared<int>(1);
  auto orphan = PmMenuItem::menuItem(QStringLiteral("x"), nullptr, gone, [](PmMenuItem&) {});
  // The item does not keep its target alive: dropping the last outside reference is enough to
  // disable it, although its callback is still set.
  gone.reset();
  EXPECT_FALSE(orphan->enabled());
}

TEST_F(PopUpMenuScreen, ARowTapActsOnceAndAnOutsideTapClosesWithoutActing) {
  auto panel = show(items(3));
  screen_.tapText(QStringLiteral("第1项"));
  screen_.runFor(0.5);
  EXPECT_EQ(chosen_, std::vector<int>{1});
  EXPECT_FALSE(panel->superview());
  EXPECT_EQ(screen_.find<PmMenuOverlay>(), nullptr);

  panel = show(items(3));
  // The panel hangs near the top of the window under the source at y 30, so a point at y 460 lands
  // on the overlay around it.
  screen_.tap(CGPoint(20, 460));
  screen_.runFor(0.1);
  EXPECT_TRUE(panel->superview()) << "the panel shrinks for 0.2 s before it goes";
  screen_.runFor(0.5);
  EXPECT_FALSE(panel->superview());
  EXPECT_EQ(screen_.find<PmMenuOverlay>(), nullptr);
  // Still the single entry from the first menu: the outside tap added nothing, and the earlier
  // choice was not delivered twice.
  EXPECT_EQ(chosen_, std::vector<int>{1});
}

TEST_F(PopUpMenuScreen, ATurnOfTheInterfaceClosesAtOnceAndASecondMenuReplacesTheFirst) {
  auto first = show(items(2));
  auto second = show(items(3));
  // The first menu was never dismissed by hand; showing the second took it and its overlay away.
  EXPECT_FALSE(first->superview());
  EXPECT_TRUE(second->superview());
  EXPECT_EQ(screen_.findAll<PmMenuOverlay>().size(), 1u);

  UIApplication::sharedApplication().setStatusBarOrientation(UIInterfaceOrientation::LandscapeLeft);
  // No time is run after the turn, so the removal has to be complete when the orientation setter
  // returns, unlike the animated close after a tap.
  EXPECT_FALSE(second->superview());
  EXPECT_EQ(screen_.find<PmMenuOverlay>(), nullptr);
  // The orientation belongs to the shared application and would carry over into later cases.
  UIApplication::sharedApplication().setStatusBarOrientation(UIInterfaceOrientation::Portrait);
}

// The tint is set with alpha 128 but expected opaque, so the panel takes only its colour
// components. Black is expected for the two sides that do not use the tint.
TEST_F(PopUpMenuScreen, BelowOrRightOfTheSourceIsTintedAboveOrLeftIsBlack) {
  PmMenu::setTintColor(QColor(49, 110, 214, 128));
  const QColor tint(49, 110, 214);
  const struct {
    const char* name;
    CGRect source;
    QColor fill;
  } cases[] = {{"below", CGRect(140, 30, 40, 20), tint},
               {"above", CGRect(140, 440, 40, 20), QColor(Qt::black)},
               {"right", CGRect(0, 0, 20, 480), tint},
               {"left", CGRect(300, 0, 20, 480), QColor(Qt::black)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto panel = show(items(2), c.source);
    const QImage shot = screen_.screenshot();
    const CGRect content = panel->contentView()->frame();
    // Eight points into the content is still inside its ten-point top padding, so the sample hits
    // the panel's fill and not a row. Converting to a null view gives window coordinates.
    const CGPoint inside = panel->convertPointToView(CGPoint(content.x() + 8, content.y() + 8), nullptr);
    // The screenshot may have more pixels than the window has points, so the sample point is
    // scaled before the lookup.
    const double ratio = double(shot.width()) / screen_.window()->bounds().width();
    EXPECT_EQ(shot.pixelColor(QPoint(int(inside.x() * ratio), int(inside.y() * ratio))), c.fill);
  }
}

}  // namespace
