/*
 * Exercises the page where a user follows categories of one group, shown as a left column of
 * second-level names and a right column of their third-level rows. Follow, unfollow and one-key
 * presses change two views of the same subscriptions: a flat list in the order of following and a
 * structured list in tree order. The tests act through real taps and read the state back from the
 * lists, the tree's flags and the row icons. Scrolling tests check how the columns follow each
 * other, and the last test returns from a category page that changed the subscriptions.
 */
#include "Home/VLDetailSubsctiptionTableViewController.h"
#include "VLDetailSubsctiptionTableViewControllerTestAPI.h"
#include "Home/VLSortDetailViewControl.h"
#include "Home/VLThreeSortSubscriptionViewCell.h"
#include "Home/VLTwoSortSubscriptionHeaderView.h"

#include "ChannelPageFixture.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Other/VLColumnSortButton.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLTwoSortModel.h"
#include "Other/VLWhetherReachableModel.h"
#include "TestResets.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"

#include <gtest/gtest.h>

namespace {

// Header and row heights of the right column. sectionAt and sectionTop compute offsets from them,
// so they must match what the page lays out.
constexpr CGFloat kDetailTestHeader = 40;
constexpr CGFloat kDetailTestRow = 60;

// A group's chooser page in a navigation controller, on the fixture's record (every structured node present,
// nothing subscribed) unless a case gives another; the network is reachable unless a case says otherwise.
class SubscriptionDetailTest : public ChannelPageFixture {
protected:
  void SetUp() override {
    ChannelPageFixture::SetUp();
    // The question reads reachable_ whenever it is asked, so a test can cut the network halfway
    // through.
    VLWhetherReachableModel::setReachabilityQuestion([this] { return reachable_; });
    VLCommonSingleValueModel::newinstance()->istouchDownInterest = false;
  }
  void TearDown() override {
    // The installed question captures this, so it has to be removed before the fixture object is
    // destroyed.
    VLWhetherReachableModel::setReachabilityQuestion({});
    ChannelPageFixture::TearDown();
  }

  void open(int group = 0) {
    page_ = std::make_shared<VLDetailSubsctiptionTableViewController>();
    // The group has to be set before the page is shown. It reads the shared login record, so a
    // test with its own record must install that before calling open.
    page_->setSubscriptionGroup(VLLoginSingle::newinstance(), group);
    // Below the bar, as the subscription screen places its pages.
    page_->setEdgesForExtendedLayout(UIRectEdge::None);
    navigation_ = std::make_shared<UINavigationController>(page_);
    driver_.show(navigation_);
    driver_.runFor(1.0);
  }
  const VLSortGroup& tree() const { return page_->subscriptionLists().tree(); }

  // The right column's row of the category at (section, row), scrolled into view.
  VLThreeSortSubscriptionViewCell* row(qint64 section, qint64 item) {
    // A table holds cells for rows on screen, so the row is scrolled into view first. The returned
    // pointer is not owning: the table keeps the cell, so use it before scrolling again. It is
    // null if there is no such cell.
    auto right = page_->rightTableView();
    right->scrollToRowAtIndexPath(NSIndexPath(section, item), UITableViewScrollPosition::Middle, false);
    driver_.runFor(0.1);
    return dynamic_cast<VLThreeSortSubscriptionViewCell*>(
        right->cellForRowAtIndexPath(NSIndexPath(section, item)).get());
  }
  void tapFollow(qint64 section, qint64 item) {
    // A failed assertion here leaves just this helper and the calling test runs on, so a missing
    // row shows up as a failure plus whatever the later checks report.
    auto* cell = row(section, item);
    ASSERT_NE(cell, nullptr);
    driver_.tap(cell->button().get());
    driver_.runFor(0.1);
  }
  void tapOnekey(qint64 section) {
    auto right = page_->rightTableView();
    // Brings the section's header to the top edge of the column, so that its button is on screen
    // for the tap.
    right->setContentOffset(CGPoint(0, right->rectForHeaderInSection(section).top()));
    driver_.runFor(0.1);
    auto header = std::dynamic_pointer_cast<VLTwoSortSubscriptionHeaderView>(right->headerViewForSection(section));
    ASSERT_NE(header, nullptr);
    driver_.tap(header->onekeyButton().get());
    driver_.runFor(0.1);
  }
  std::shared_ptr<UIImage> stateIcon(qint64 section, qint64 item) {
    auto* cell = row(section, item);
    return cell ? cell->imageView()->image() : nullptr;
  }
  QString leaf(qint64 section, qint64 item) const { return tree()[section]->subArray[item]->name; }
  QStringList leaves(qint64 section) const {
    QStringList names;
    for (const auto& node : tree()[section]->subArray) names << node->name;
    return names;
  }

  // The group's flat list by name, and its structured list as "second-level: third-level, ..." per node.
  QStringList flatNames() const {
    QStringList names;
    for (const auto& node : page_->subscriptionLists().flat()) names << node->name;
    return names;
  }
  // With skipEmpty, nodes without a subscription are left out. Passing false keeps them as "name:
  // ", which lets a test notice an empty node that was added or lost.
  QStringList structuredTexts(bool skipEmpty = true) const {
    QStringList texts;
    for (const auto& copy : page_->subscriptionLists().structured()) {
      QStringList names;
      for (const auto& node : copy->subArray) names << node->name;
      if (!skipEmpty || !names.isEmpty()) texts << copy->name + ": " + names.join(", ");
    }
    return texts;
  }
  // The left column gives each second-level node a section with a single row, so the section
  // number of the selected path is the node's index in the tree.
  std::optional<qint64> selectedLeft() const {
    const auto path = VLDetailSubsctiptionTableViewControllerTestAPI::leftTableView(*page_)->indexPathForSelectedRow();
    return path ? std::optional<qint64>(path->section()) : std::nullopt;
  }
  // The right column's section whose span holds that offset, from the tree's counts.
  qint64 sectionAt(CGFloat offset) const {
    CGFloat bottom = 0;
    for (qint64 s = 0; s < tree().size(); ++s) {
      bottom += kDetailTestHeader + kDetailTestRow * tree()[s]->subArray.size();
      // The comparison is strict, so an offset on a boundary belongs to the section that starts
      // there. If section 0 has 3 rows it spans 40 + 180 = 220 points: 219 gives 0 and 220 gives
      // 1. Offsets past the end give the last section.
      if (bottom > offset) return s;
    }
    return tree().size() - 1;
  }
  CGFloat sectionTop(qint64 section) const {
    CGFloat top = 0;
    for (qint64 s = 0; s < section; ++s) top += kDetailTestHeader + kDetailTestRow * tree()[s]->subArray.size();
    return top;
  }

  bool reachable_ = true;
  std::shared_ptr<VLDetailSubsctiptionTableViewController> page_;
  std::shared_ptr<UINavigationController> navigation_;
};

// Icons are compared as pointers, which relies on imageNamed returning the same object for the
// same name.
const std::shared_ptr<UIImage> followIcon() { return UIImage::imageNamed(QStringLiteral("关注.png")); }
const std::shared_ptr<UIImage> followedIcon() { return UIImage::imageNamed(QStringLiteral("取消关注.png")); }

}  // namespace

TEST_F(SubscriptionDetailTest, FollowThenUnfollowLeavesBothListsAsTheyWereAndSendsNothing) {
  // Two missing images would both be null and compare equal, making the icon checks pass for
  // nothing.
  ASSERT_NE(followIcon(), nullptr);
  ASSERT_NE(followedIcon(), nullptr);
  open();
  EXPECT_FALSE(page_->isChanged());
  // One subscription in another node comes first, so undoing the next one must leave existing
  // content intact and not merely empty the lists.
  tapFollow(2, 0);
  const QStringList flatBefore = flatNames();
  const QStringList structuredBefore = structuredTexts(false);
  ASSERT_EQ(stateIcon(1, 1), followIcon());

  tapFollow(1, 1);
  EXPECT_TRUE(page_->isChanged());
  EXPECT_EQ(stateIcon(1, 1), followedIcon());
  EXPECT_EQ(flatNames(), flatBefore + QStringList{leaf(1, 1)});
  EXPECT_TRUE(tree()[1]->subArray[1]->isIntrest);
  // Node 1 is listed before node 2 although it was followed later: the structured list keeps tree
  // order, unlike the flat one.
  EXPECT_EQ(structuredTexts(), (QStringList{tree()[1]->name + ": " + leaf(1, 1), tree()[2]->name + ": " + leaf(2, 0)}));

  tapFollow(1, 1);
  EXPECT_EQ(stateIcon(1, 1), followIcon());
  EXPECT_FALSE(tree()[1]->subArray[1]->isIntrest);
  EXPECT_EQ(flatNames(), flatBefore);
  EXPECT_EQ(structuredTexts(false), structuredBefore);
  EXPECT_EQ(subscriptionChangesSent(), 0);
}

TEST_F(SubscriptionDetailTest, OnekeyAppendsOnlyTheUnfollowedInTreeOrderAfterTheGroupsSubscriptions) {
  logIn(7);
  open();
  // These follows are deliberately out of tree order, so the flat list must start with leaf(3, 0),
  // leaf(1, 2), leaf(1, 0).
  tapFollow(3, 0);
  tapFollow(1, 2);
  tapFollow(1, 0);
  tapOnekey(1);

  QStringList others = leaves(1);
  // The higher index goes first, since removing 0 would shift the leaf at 2 down to 1. With leaves
  // a, b, c, d this leaves b, d, and node 1 is expected to read c, a, b, d.
  others.removeAt(2);
  others.removeAt(0);
  EXPECT_EQ(flatNames(), (QStringList{leaf(3, 0), leaf(1, 2), leaf(1, 0)} + others));
  EXPECT_EQ(structuredTexts(),
            (QStringList{tree()[1]->name + ": " + (QStringList{leaf(1, 2), leaf(1, 0)} + others).join(", "),
                         tree()[3]->name + ": " + leaf(3, 0)}));
  for (qint64 item = 0; item < tree()[1]->subArray.size(); ++item) {
    SCOPED_TRACE(item);
    EXPECT_EQ(stateIcon(1, item), followedIcon());
  }
  // A second press has nothing left to add.
  tapOnekey(1);
  // The 1 is leaf(3, 0) from the other node. Any leaf of node 1 added twice would make the list
  // longer.
  EXPECT_EQ(flatNames().size(), 1 + tree()[1]->subArray.size());
  EXPECT_EQ(subscriptionChangesSent(), 0);
}

TEST_F(SubscriptionDetailTest, AFreshRecordGetsItsGroupsAndStructuredNodesMadeInTreeOrder) {
  struct Case {
    const char* what;
    int group;
    bool groupsAbsent;
  };
  for (const Case& c : {Case{"four empty groups", 0, false}, Case{"no groups at all", 2, true}}) {
    SCOPED_TRACE(c.what);
    auto record = std::make_shared<VLLoginSingle>();
    // The record gets the category tree but no structured nodes, so the page has to create them
    // when the first category is followed.
    record->userAllTypeArray = tree_->allTypeArray;
    if (c.groupsAbsent) {
      record->userInterestStructArray.clear();
      record->userInterestNoStructArray.clear();
    }
    // Must come before open, which picks up the shared record when it sets the group.
    VLLoginSingle::newinstanceWith(record);
    open(c.group);

    // Node 1 is followed before node 0, so its structured node exists first, and the one for node
    // 0 then has to be inserted ahead of it.
    tapFollow(1, 0);
    tapOnekey(0);
    EXPECT_EQ(flatNames(), QStringList{leaf(1, 0)} + leaves(0));
    EXPECT_EQ(structuredTexts(false),
              (QStringList{tree()[0]->name + ": " + leaves(0).join(", "), tree()[1]->name + ": " + leaf(1, 0)}));
    EXPECT_EQ(record->userInterestStructArray[c.group][0]->TypeTowID, tree()[0]->TypeTowID);
    // In the second case the flat groups start out empty and group 2 is used, so at least three
    // entries must exist afterwards.
    EXPECT_GT(record->userInterestNoStructArray.size(), c.group);

    tapFollow(1, 0);
    EXPECT_EQ(flatNames(), leaves(0));
    EXPECT_EQ(stateIcon(1, 0), followIcon());
  }
}

TEST_F(SubscriptionDetailTest, WithoutNetworkEveryChangeShowsTheAlertAndChangesNothing) {
  open();
  // Done while the network is still reachable, so that the unfollow attempt below has a
  // subscription it could wrongly remove.
  tapFollow(1, 0);
  const QStringList flatBefore = flatNames();
  const QStringList structuredBefore = structuredTexts(false);
  reachable_ = false;
  const std::vector<std::pair<const char*, std::function<void()>>> attempts = {
      {"follow", [&] { tapFollow(0, 0); }},
      {"unfollow", [&] { tapFollow(1, 0); }},
      {"one-key", [&] { tapOnekey(2); }},
  };
  for (const auto& [what, attempt] : attempts) {
    SCOPED_TRACE(what);
    attempt();
    ASSERT_TRUE(page_->alterview()->isVisible());
    EXPECT_EQ(page_->alterview()->title(), QStringLiteral("提示"));
    // Dismisses the alert, so that isVisible in the next round speaks for a new alert and not this
    // one.
    driver_.tapText(QStringLiteral("确定"));
    driver_.runFor(0.5);
    EXPECT_EQ(flatNames(), flatBefore);
    EXPECT_EQ(structuredTexts(false), structuredBefore);
  }
  EXPECT_EQ(stateIcon(0, 0), followIcon());
  EXPECT_EQ(stateIcon(1, 0), followedIcon());
}

TEST_F(SubscriptionDetailTest, LeftTapScrollsTheSectionToTheTopEvenPastTheEnd) {
  open();
  EXPECT_EQ(selectedLeft(), 0);
  const qint64 last = tree().size() - 1;
  // Goes down, back up, then to the last section, which is too short to fill the column and so
  // needs an offset beyond the normal maximum.
  for (qint64 section : {qint64(3), qint64(1), last}) {
    SCOPED_TRACE(section);
    driver_.tap(VLDetailSubsctiptionTableViewControllerTestAPI::leftTableView(*page_)
                    ->cellForRowAtIndexPath(NSIndexPath(section, 0))
                    .get());
    driver_.runFor(1.0);
    EXPECT_EQ(page_->rightTableView()->contentOffset().y(), sectionTop(section));
    EXPECT_EQ(selectedLeft(), section);
  }
  EXPECT_GT(page_->rightTableView()->contentOffset().y(), page_->rightTableView()->maximumContentOffset().y());
}

TEST_F(SubscriptionDetailTest, RightScrollingMovesTheLeftSelectionOnlyAfterADragEnded) {
  open();
  auto right = page_->rightTableView();
  // Converted to window coordinates, which is what the driver's touches use. Dragging from low to
  // high moves the content up by about 350 points.
  const CGPoint low = right->convertPointToView(CGPoint(100, 500), nullptr);
  const CGPoint high = right->convertPointToView(CGPoint(100, 150), nullptr);
  driver_.drag(low, high);
  driver_.drag(low, high);
  // Gives the scroll time to come to rest, so the offset and the selection are read in their final
  // state.
  driver_.runFor(3.0);
  ASSERT_GT(right->contentOffset().y(), sectionTop(1));
  EXPECT_EQ(selectedLeft(), sectionAt(right->contentOffset().y()));

  // The scroll of a left tap passes other sections without moving the selection, as does any later scroll
  // until a drag ends.
  const qint64 last = tree().size() - 1;
  driver_.tap(VLDetailSubsctiptionTableViewControllerTestAPI::leftTableView(*page_)
                  ->cellForRowAtIndexPath(NSIndexPath(last, 0))
                  .get());
  driver_.runFor(0.1);
  EXPECT_EQ(selectedLeft(), last);
  driver_.runFor(1.0);
  // A scroll set from code, with no drag since the left tap, so the selection stays on the last
  // section although section 0 is now at the top.
  right->setContentOffset(CGPoint(0, 0));
  EXPECT_EQ(selectedLeft(), last);

  auto touch = driver_.touchDown(low);
  driver_.touchMove(touch, CGPoint(low.x(), low.y() - 60));
  driver_.touchMove(touch, CGPoint(low.x(), low.y() - 120));
  ASSERT_GT(right->contentOffset().y(), 0);
  // The content has moved, but the finger is still down, so the selection has not followed yet.
  EXPECT_EQ(selectedLeft(), last);
  driver_.touchUp(touch);
  // The drag has ended by now, so even a scroll set from code moves the selection. The extra 10
  // points put the offset inside section 2, clear of its boundary.
  right->setContentOffset(CGPoint(0, sectionTop(2) + 10));
  EXPECT_EQ(selectedLeft(), 2);
}

TEST_F(SubscriptionDetailTest, ComingBackFromACategoryPageWhereTheUserSubscribedShowsTheNewState) {
  open();
  auto* cell = row(1, 0);
  ASSERT_NE(cell, nullptr);
  driver_.tap(cell->type3Name().get());
  driver_.runFor(1.0);
  auto category = std::dynamic_pointer_cast<VLSortDetailViewControl>(navigation_->topViewController());
  ASSERT_NE(category, nullptr);
  EXPECT_EQ(category->thirdTypeName, leaf(1, 0));
  EXPECT_EQ(category->thirdTypeId, tree()[1]->subArray[0]->TypeThreeID);
  EXPECT_FALSE(page_->isRefresh());
  // The category page must have its articles before its bar button is pressed to subscribe.
  RunLoop::main().runUntil([&] { return !category->threeArray().isEmpty(); });
  driver_.runFor(1.5);
  driver_.tap(category->rightBarButton().get());
  driver_.runFor(0.5);

  navigation_->popViewControllerAnimated(false);
  driver_.runFor(1.0);
  EXPECT_EQ(stateIcon(1, 0), followedIcon());
  EXPECT_EQ(flatNames(), QStringList{leaf(1, 0)});
  // The subscription was made on the category page, so it shows up here without counting as a
  // change made on this page.
  EXPECT_FALSE(page_->isChanged());

  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("FEFRASH_NOT"));
  EXPECT_TRUE(page_->isRefresh());
}
