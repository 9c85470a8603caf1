// The notice page controls: the title row's items and their geometry, the current page's bounds, the dots, the
// taps with and without a selection block, and the comment switcher's two lists against the content server.
#include "Community/Users/TaviCommentControlView.h"
#include "Community/Users/TaviPageControlView.h"
#include "Community/Users/TaviPageNumberView.h"

#include "CommunityScreenFixture.h"
#include "ScreenDriver.h"

#include "Community/Feeds/TaviMenuControlView.h"
#include "Community/Feeds/TaviSysCommentTableView.h"
#include "Other/TaviTools.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

#include <gtest/gtest.h>

namespace {

// Three titles suit the geometry checks, as 200 points do not divide evenly by three.
const QStringList kThreeTitles = {QStringLiteral("@我"), QStringLiteral("评论"), QStringLiteral("点赞")};

// Builds a control 28 high with page 0 asked for. No colours, notices or selection block are set,
// so each test adds only what it examines.
std::shared_ptr<TaviPageControlView> titledControl(const QStringList& titles, double width = 200) {
  return TaviPageControlView::initWithFrame(CGRect(0, 0, width, 28), titles, 0);
}

QStringList titlesOf(const TaviPageControlView& control) {
  QStringList titles;
  for (const auto& item : control.pageNumArray()) titles << item->itemLabel()->text();
  return titles;
}

// Reads the dots in item order, true where the notice image is visible.
QList<bool> dotsOf(const TaviPageControlView& control) {
  QList<bool> dots;
  for (const auto& item : control.pageNumArray()) dots << !item->itemNoticeImageView()->isHidden();
  return dots;
}

TEST(TaviPageControlView, ThreeItemsIn200PointsWidenFromTheSecondOn) {
  auto control = titledControl(kThreeTitles);
  control->setCurrentPage(0);
  struct Case {
    double x;
    double width;
  };
  // One third of 200 is 66.67. The first item keeps that width, while the later ones are half a
  // point wider and placed by their own width: 1 × 67.17 = 67.17 and 2 × 67.17 = 134.33. The last
  // one ends at 201.5, a little beyond the control's 200.
  const Case expected[] = {{0, 200.0 / 3}, {200.0 / 3 + 0.5, 200.0 / 3 + 0.5}, {2 * (200.0 / 3 + 0.5), 200.0 / 3 + 0.5}};
  ASSERT_EQ(control->pageNumArray().size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& item = *control->pageNumArray()[i];
    // The positions come from thirds, which have no exact floating-point form, hence the small
    // tolerance instead of equality.
    EXPECT_NEAR(item.frame().x(), expected[i].x, 1e-9);
    EXPECT_NEAR(item.frame().width(), expected[i].width, 1e-9);
    EXPECT_EQ(item.itemLabel()->frame(), CGRect(0, 0, expected[i].width, 28));
    EXPECT_EQ(item.index(), i);
  }
  // The same positions again as plain decimals, so that a slip in the formula above can't hide in
  // the expected values.
  EXPECT_NEAR(control->pageNumArray()[1]->frame().x(), 67.17, 0.005);
  EXPECT_NEAR(control->pageNumArray()[2]->frame().x(), 134.33, 0.005);
  EXPECT_EQ(titlesOf(*control), kThreeTitles);
  // The dot is 8.6 square. Its left edge is at 66.67 - 12.9 = 53.77 and its right edge at 62.37,
  // which leaves 4.3 to the item's edge, and half of its height stands above the item.
  EXPECT_EQ(control->pageNumArray()[0]->itemNoticeImageView()->frame(),
            CGRect(200.0 / 3 - 12.9, -4.3, 8.6, 8.6));
}

TEST(TaviPageControlView, CurrentPageOutsideTheItemsChangesNothing) {
  struct Case {
    const char* name;
    int items;
    qint64 page;
    qint64 expected;
  };
  // A page outside the items is ignored, not clamped: 7 of 3 items leaves page 1, where clamping
  // would give 2. With no items even page 1 is refused, so the control stays at 0.
  for (const Case& c : {Case{"minus one", 3, -1, 1}, Case{"the count", 3, 3, 1}, Case{"past the count", 3, 7, 1},
                        Case{"the last", 3, 2, 2}, Case{"no items yet", 0, 0, 0}}) {
    SCOPED_TRACE(c.name);
    auto control = titledControl(kThreeTitles.mid(0, c.items));
    // Starting from page 1 tells a refused page apart from a reset to the initial 0.
    control->setCurrentPage(1);
    control->setCurrentPage(c.page);
    EXPECT_EQ(control->currentPage(), c.expected);
  }
  // A page asked for at creation, before the items exist, is not taken either.
  EXPECT_EQ(TaviPageControlView::initWithFrame(CGRect(0, 0, 200, 28), kThreeTitles, 2)->currentPage(), 0);
}

TEST(TaviPageControlView, FewerTitlesDropTheSurplusItemsAndMoreTitlesAddItems) {
  auto control = titledControl({"a", "b", "c", "d", "e"});
  ASSERT_EQ(control->pageNumArray().size(), 5);
  const auto firstItem = control->pageNumArray()[0];
  // Goes from five items to two: the first two are kept and get new texts, the other three go.
  control->setItemTitles({"x", "y"});
  EXPECT_EQ(titlesOf(*control), (QStringList{"x", "y"}));
  EXPECT_EQ(control->totalPages(), 2);
  EXPECT_EQ(control->pageNumArray()[0], firstItem) << "kept items are reused";
  int itemViews = 0;
  // Only item views are counted, so other subviews of the control would not disturb the result.
  // The comparison adds 1 for each match.
  for (const auto& view : control->subviews()) itemViews += dynamic_cast<TaviPageNumberView*>(view.get()) != nullptr;
  EXPECT_EQ(itemViews, 2) << "dropped items leave the view too";

  control->setItemTitles({"p", "q", "r"});
  EXPECT_EQ(titlesOf(*control), (QStringList{"p", "q", "r"}));
  // The added third item sits at plain thirds, x 133.33 and width 66.67, without the extra half
  // point seen in the geometry test, where a current page had been set.
  EXPECT_EQ(control->pageNumArray()[2]->frame(), CGRect(400.0 / 3, 0, 200.0 / 3, 28));
}

TEST(TaviPageControlView, DotsFollowTheNoticeListOnEveryItemIncludingTheCurrent) {
  struct Case {
    QList<qint64> notices;
    QList<bool> dots;
  };
  // The list holds item indexes, not counts: {1, 2} lights the second and third dots. An index
  // with no item, such as 5, is passed over.
  for (const Case& c : {Case{{}, {false, false, false}}, Case{{0}, {true, false, false}},
                        Case{{1, 2}, {false, true, true}}, Case{{0, 1, 2}, {true, true, true}},
                        Case{{5}, {false, false, false}}}) {
    SCOPED_TRACE(c.notices.size());
    auto control = titledControl(kThreeTitles);
    // Two steps are needed: the list is only stored here, and reloadPages applies it to the items.
    control->setIndexesOfNotices(c.notices);
    EXPECT_EQ(dotsOf(*control), (QList<bool>{false, false, false})) << "setting the list alone does not reload";
    control->reloadPages();
    EXPECT_EQ(dotsOf(*control), c.dots);
  }
}

TEST(TaviPageControlView, TheCurrentItemTakesTheSelectedColourAndShowsItsPicture) {
  auto control = titledControl(kThreeTitles);
  // The colours are set before the current page, because setting the page is what paints the
  // items.
  control->setSelectedColor(Qt::white);
  control->setUnselectedColor(Qt::black);
  control->setCurrentPage(2);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& item = *control->pageNumArray()[i];
    EXPECT_EQ(item.itemLabel()->textColor(), i == 2 ? QColor(Qt::white) : QColor(Qt::black));
    EXPECT_EQ(item.itemImageView()->isHidden(), i != 2);
  }
  // A second control with no colours set shows the defaults, blue for the current item and grey
  // for the others.
  auto fresh = titledControl(kThreeTitles);
  fresh->setCurrentPage(0);
  EXPECT_EQ(fresh->pageNumArray()[0]->itemLabel()->textColor(), TaviTools::colorWithHexString("#4A90E2"));
  EXPECT_EQ(fresh->pageNumArray()[1]->itemLabel()->textColor(), TaviTools::colorWithHexString("#666666"));
}

TEST(TaviPageControlView, ATapSelectsOnlyWithASelectionBlock) {
  ScreenDriver screen;
  auto control = titledControl(kThreeTitles);
  control->setCurrentPage(0);
  screen.show(control);
  screen.tap(control->pageNumArray()[2].get());
  EXPECT_EQ(control->currentPage(), 0) << "no block, no change";
  // The first item keeps its picture, so the ignored tap changed neither the number nor the look.
  EXPECT_FALSE(control->pageNumArray()[0]->itemImageView()->isHidden());

  QList<qint64> selected;
  // The check inside the block pins the order: a block that reads currentPage() already gets the
  // tapped index, not the one before it.
  control->setDidSelectedAtIndexBlock([&](qint64 index) {
    selected << index;
    EXPECT_EQ(control->currentPage(), index) << "the page is set before the block runs";
  });
  screen.tap(control->pageNumArray()[2].get());
  screen.tap(control->pageNumArray()[1].get());
  // One call per tap, in tap order. The earlier tap made without a block is not delivered
  // afterwards.
  EXPECT_EQ(selected, (QList<qint64>{2, 1}));
  EXPECT_EQ(control->currentPage(), 1);
  EXPECT_FALSE(control->pageNumArray()[1]->itemImageView()->isHidden());
}

TEST(TaviPageControlView, DotModeSpacesSquaresEvenlyAndKeepsDrawingThem) {
  // An item count in place of the titles selects the dot mode.
  auto control = TaviPageControlView::initWithFrame(CGRect(0, 0, 100, 10), 4, 0);
  EXPECT_EQ(control->pageControlItemType(), TaviPageControlView::kDotItems);
  ASSERT_EQ(control->pageNumArray().size(), 4);
  // gap = (100 - 40) / 5 = 12
  EXPECT_EQ(control->pageNumArray()[0]->frame(), CGRect(12, 0, 10, 10));
  // Four squares of 10 leave 60 points for five gaps, the two ends included. The last square
  // starts at 12 + 3 × (10 + 12) = 78.
  EXPECT_EQ(control->pageNumArray()[3]->frame(), CGRect(78, 0, 10, 10));
  control->resetPagesWithTotalPages(2);
  EXPECT_EQ(control->pageNumArray().size(), 2);
  control->setCurrentPage(1);
  // Neither the reset to two pages nor the page change may turn the squares into title items.
  EXPECT_EQ(control->pageNumArray()[1]->itemType(), TaviPageControlView::kDotItems);
  EXPECT_EQ(control->pageNumArray()[1]->itemColor(), control->selectedColor());
}

// Logs in and puts a fresh 320 by 500 switcher on screen for each test. Building and showing it
// sends no request for comments: the lists load when fecthAllCommentCommentData is called or the
// other tab is tapped.
class TaviCommentControlViewTest : public CommunityScreenFixture {
protected:
  static constexpr const char* kSentPath = "/community/me/comments/sent";
  static constexpr const char* kReceivedPath = "/community/me/comments/received";

  void SetUp() override {
    CommunityScreenFixture::SetUp();
    // The login comes before the switcher, as both lists are read from the user's own /me paths.
    communityLogin();
    switcher_ = std::make_shared<TaviCommentControlView>(CGRect(0, 0, 320, 500));
    screen_.show(switcher_);
  }
  // Waits for rows, not for the end of a load, so an empty answer makes this return false.
  bool waitForRows(const TaviSysCommentTableView& list) {
    return RunLoop::main().runUntil([&] { return !list.commentModles().isEmpty(); });
  }

  ScreenDriver screen_;
  std::shared_ptr<TaviCommentControlView> switcher_;
};

TEST_F(TaviCommentControlViewTest, BuildsTheReceivedTabOverAFullWidthStrip) {
  const auto& menu = *switcher_->menuControlView();
  // The menu is 240 wide and centred, 40 in from each side of the 320 strip.
  EXPECT_EQ(menu.frame(), CGRect(40, 0, 240, 50));
  EXPECT_EQ(switcher_->menuBGView()->frame(), CGRect(0, 0, 320, 50));
  // The line lies inside the menu, so it must start at -40 to reach the strip's left edge and be
  // 320 wide to reach the right one.
  EXPECT_EQ(menu.bottomLineView()->frame().x(), -40);
  EXPECT_EQ(menu.bottomLineView()->frame().width(), 320);
  EXPECT_EQ(menu.leftButton()->titleForState(UIControlState::Normal), QStringLiteral("收到的评论"));
  EXPECT_EQ(menu.rightButton()->titleForState(UIControlState::Normal), QStringLiteral("发出的评论"));
  // The list's height is the switcher's 500 less the 50 of the strip.
  EXPECT_EQ(switcher_->commentReplyTableView()->frame(), CGRect(0, -10, 320, 450));
  EXPECT_TRUE(switcher_->commentReplyTableView()->isShowReplyButton());
  // The sent list does not exist until its tab is first tapped, so callers have to expect null
  // before that.
  EXPECT_EQ(switcher_->commentTableView(), nullptr);
  EXPECT_EQ(switcher_->index(), 0);
}

TEST_F(TaviCommentControlViewTest, TheSentListIsMadeAndLoadedOnceThenOnlySlides) {
  switcher_->fecthAllCommentCommentData();
  ASSERT_TRUE(waitForRows(*switcher_->commentReplyTableView()));

  screen_.tapText(QStringLiteral("发出的评论"));
  const auto sent = switcher_->commentTableView();
  ASSERT_NE(sent, nullptr);
  EXPECT_FALSE(sent->isShowReplyButton());
  // The tap alone loads the new list, with no call to fecthAllCommentCommentData.
  ASSERT_TRUE(waitForRows(*sent));
  screen_.runFor(0.4);
  EXPECT_EQ(sent->frame().x(), 0);
  // The two lists slide as a pair one width apart: with the sent list at 0 the received one is at
  // -320, and on the way back they are at 320 and 0.
  EXPECT_EQ(switcher_->commentReplyTableView()->frame().x(), -320);
  EXPECT_EQ(switcher_->index(), 1);
  const int sentLoads = server().requestCount(kSentPath);
  EXPECT_EQ(sentLoads, 1);

  screen_.tapText(QStringLiteral("收到的评论"));
  screen_.runFor(0.4);
  EXPECT_EQ(sent->frame().x(), 320);
  EXPECT_EQ(switcher_->commentReplyTableView()->frame().x(), 0);
  screen_.tapText(QStringLiteral("发出的评论"));
  // This call applies to the tab now shown. The sent list already has rows, so it must not lead to
  // a second request.
  switcher_->fecthAllCommentCommentData();
  screen_.runFor(0.4);
  EXPECT_EQ(switcher_->commentTableView(), sent) << "the same list";
  EXPECT_EQ(server().requestCount(kSentPath), sentLoads) << "a filled list is not asked for again";
  EXPECT_EQ(server().requestCount(kReceivedPath), 1);
}

TEST_F(TaviCommentControlViewTest, RefreshAsksTheCurrentListsFirstPageAgain) {
  switcher_->fecthAllCommentCommentData();
  ASSERT_TRUE(waitForRows(*switcher_->commentReplyTableView()));
  switcher_->refreshCommentData();
  // Refreshing asks again although the list has rows, unlike fecthAllCommentCommentData, so the
  // count goes from 1 to 2.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount(kReceivedPath) == 2; }));
  // The sent tab has not been opened, and refreshing must not load it on the side.
  EXPECT_EQ(server().requestCount(kSentPath), 0);
}

}  // namespace
