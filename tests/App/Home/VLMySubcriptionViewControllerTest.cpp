/*
 * Runs the subscription grid inside a navigation controller, using simulated touches, direct calls
 * to the page's move and delete methods, and a development server that answers the pin reports.
 * The shared login record ties it together: subscribePlanning() fills it, show() builds a page on
 * it, and the page writes reorders and deletions back. The record keeps the categories twice,
 * grouped into sections and as one flat list, so the tests compare both. Fill the record before
 * calling show(), and call pinReports() before looking at anything a server answer changes.
 */
#include "Home/VLMyCollectionReusableView.h"
#include "SessionToken.h"
#include "VLMyCollectionReusableViewTestAPI.h"
#include "VLMySubcriptionViewControllerTestAPI.h"
#include "VLMySubscriptionViewCellTestAPI.h"
#include "Home/VLMySubcriptionViewController.h"
#include "Home/VLMySubscriptionViewCell.h"
#include "Home/VLSortDetailViewControl.h"

#include "AlertDriver.h"
#include "ChannelPageFixture.h"
#include "DevServerReply.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Other/VLRoutes.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UILongPressGestureRecognizer.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const QString kMyPinPath = DevServer::longBasePath() + "/user/topThirdType";
// The planning group: 就业 (求职简历, 面试环节, 职场礼仪, 职场法则) and 考研 (考研资讯).
constexpr int kPlanningGroup = 2;
// Same order as kA to kE below, so a report of "74" means 面试环节 was passed on and "79" is 考研资讯.
const QList<qint64> kPlanningIds{73, 74, 75, 76, 79};
const QString kA = QStringLiteral("求职简历"), kB = QStringLiteral("面试环节"), kC = QStringLiteral("职场礼仪"),
              kD = QStringLiteral("职场法则"), kE = QStringLiteral("考研资讯");

class MySubscriptionPageTest : public ChannelPageFixture {
protected:
  void SetUp() override {
    ChannelPageFixture::SetUp();
    // The question is a callback that reads reachable_ when asked, so a test can cut the network
    // midway by changing the field.
    VLWhetherReachableModel::setReachabilityQuestion([this] { return reachable_; });
    subscribePlanning({});
  }
  void TearDown() override {
    // The callback captures this fixture, so it must be gone before the fixture is destroyed.
    VLWhetherReachableModel::setReachabilityQuestion({});
    ChannelPageFixture::TearDown();
  }

  // The record subscribes the five planning categories, the named ones pinned.
  void subscribePlanning(const QStringList& pinnedNames) {
    // Each call starts from a new tree, which lets the table-driven tests begin every case with
    // the original order and their own pins.
    tree_ = std::make_shared<VLAllTypeInfoModel>();
    QJsonArray planning;
    for (qint64 id : kPlanningIds) {
      const auto node = tree_->getThreeSortModelByThirdTypeId(id);
      planning.append(QJsonObject{{"thirdTypeId", id}, {"isToped", pinnedNames.contains(node->name) ? 1 : 0}});
    }
    auto record = VLLoginSingle::newinstance();
    // The planning list goes in third place because kPlanningGroup is index 2; the two groups
    // before it stay empty.
    record->userInterestStructArray = tree_->useFocuArrayReturnInterestStruct({QJsonArray(), QJsonArray(), planning});
    // This call takes no arguments and works from the tree alone, so it has to follow the line
    // above, which hands the tree the subscriptions.
    record->userInterestNoStructArray = tree_->ReturnInterestNoStruct();
  }
  // Puts a new page on screen as the root of a new navigation controller. The group is set before
  // the page is shown, and the short run lets the grid lay out its cells, which cell() and the
  // touches rely on.
  std::shared_ptr<VLMySubcriptionViewController> show(int group = kPlanningGroup) {
    auto page = std::make_shared<VLMySubcriptionViewController>();
    page->setSubscriptionGroup(VLLoginSingle::newinstance(), group);
    navigation_ = std::make_shared<UINavigationController>(page);
    // The grid starts below the bar, as it does inside the subscription screen.
    navigation_->navigationBar()->setTranslucent(false);
    driver_.show(navigation_);
    driver_.runFor(0.1);
    return page;
  }
  // The section must exist: value() yields a null entry beyond the end, and that entry is
  // dereferenced here.
  static QStringList sectionNames(const VLMySubcriptionViewController& page, qint64 section = 0) {
    QStringList names;
    for (const auto& node : page.typeOneInterestStructArray().value(section)->subArray) names << node->name;
    return names;
  }
  // Reads the record rather than the page, so it shows what the page wrote back. A missing group
  // gives an empty list.
  static QStringList flatNames() {
    QStringList names;
    for (const auto& node : VLLoginSingle::newinstance()->userInterestNoStructArray.value(kPlanningGroup))
      names << node->name;
    return names;
  }
  // Hands out the record's own object, so setting a flag on it changes the model the page works
  // with. Null once the category is no longer subscribed.
  std::shared_ptr<VLThreeSortModel> node(const QString& name) {
    for (const auto& leaf : VLLoginSingle::newinstance()->userInterestNoStructArray.value(kPlanningGroup))
      if (leaf->name == name) return leaf;
    return nullptr;
  }
  // The pointer is borrowed from the grid, so look the cell up again after a move or deletion.
  // Null if the grid has no such cell.
  static VLMySubscriptionViewCell* cell(VLMySubcriptionViewController& page, qint64 section, qint64 row) {
    return dynamic_cast<VLMySubscriptionViewCell*>(
        page.collectionView()->cellForItemAtIndexPath(NSIndexPath(section, row)).get());
  }
  CGPoint centreOf(const UIView& view) const {
    // A null target view means window coordinates, which is where the driver's touches are placed.
    return view.convertPointToView(CGPoint(view.bounds().width() / 2, view.bounds().height() / 2), nullptr);
  }
  // Holds the item until edit mode begins; the press stays down.
  std::shared_ptr<UITouch> press(VLMySubcriptionViewController& page, qint64 section, qint64 row) {
    auto touch = driver_.touchDown(centreOf(*cell(page, section, row)));
    // Outlasts the half second a UIKit long press needs by default.
    driver_.runFor(0.6);
    return touch;
  }
  // Presses the first item of the first section, so that section must not be empty.
  void enterEditMode(VLMySubcriptionViewController& page) {
    auto touch = press(page, 0, 0);
    driver_.touchUp(touch);
    driver_.runFor(0.1);
  }
  // The pin reports sent so far, as sorted category ids (they travel in parallel); waits for their answers.
  QStringList pinReports() {
    // Waits until no request is outstanding; the short run after it lets the page act on the
    // answers.
    RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; });
    driver_.runFor(0.1);
    QStringList reported;
    for (const auto& request : server().requests(kMyPinPath))
      reported << request.json().toObject().value("thirdType").toString();
    reported.sort();
    return reported;
  }
  int posted(const QString& name) const { return notes_.count(name); }

  bool reachable_ = true;
  std::shared_ptr<UINavigationController> navigation_;
  QStringList notes_;
  // Declared after notes_ on purpose: members are destroyed in reverse order, so the subscriptions
  // end before the list their callbacks write to.
  std::vector<Subscription> observers_ = [this] {
    std::vector<Subscription> observers;
    for (const QString& name : {QStringLiteral("addRightButton"), QStringLiteral("IntersetedEditNotComplete")})
      observers.push_back(NotificationCenter::defaultCenter().addObserverForName(
          name, nullptr, [this, name](const Notification&) { notes_ << name; }));
    return observers;
  }();
};

}  // namespace

TEST_F(MySubscriptionPageTest, ShowsOneSectionPerSecondLevelCategoryWithItsHeaderAndFooter) {
  auto page = show();
  EXPECT_EQ(page->itemNumber(), 4);
  ASSERT_EQ(page->collectionView()->numberOfSections(), 2);
  EXPECT_EQ(sectionNames(*page), (QStringList{kA, kB, kC, kD}));
  EXPECT_EQ(sectionNames(*page, 1), QStringList{kE});
  EXPECT_EQ(cell(*page, 0, 1)->thirdTypeName()->text(), kB);
  EXPECT_TRUE(cell(*page, 0, 1)->deleteButton()->isHidden());
  auto header = std::dynamic_pointer_cast<VLMyCollectionReusableView>(
      page->collectionView()->supplementaryViewForElementKind(UICollectionElementKindSectionHeader, NSIndexPath(1, 0)));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->label()->text(), QStringLiteral("考研"));
  auto footer = [&](qint64 section) {
    return std::dynamic_pointer_cast<VLMyCollectionReusableView>(
        page->collectionView()->supplementaryViewForElementKind(UICollectionElementKindSectionFooter,
                                                                NSIndexPath(section, 0)));
  };
  EXPECT_EQ(footer(0)->label()->text(), QStringLiteral("长按编辑删除或排序"));
  EXPECT_NE(VLMyCollectionReusableViewTestAPI::borderView(*footer(0)), nullptr);
  EXPECT_EQ(VLMyCollectionReusableViewTestAPI::borderView(*footer(1)), nullptr) << "the last section has no rule";
  // The picture exists even with subscriptions, but hangs in no view.
  EXPECT_EQ(VLMySubcriptionViewControllerTestAPI::noSubscribeImageView(*page)->superview(), nullptr);
  driver_.saveScreenshot(QStringLiteral("my-subscriptions.png"));
}

TEST_F(MySubscriptionPageTest, DraggingTheFirstItemToTheFourthMovesItInTheSectionAndTheFlatList) {
  auto page = show();
  auto touch = press(*page, 0, 0);
  // Taken before the finger moves, while the fourth cell is still in its original place.
  const CGPoint target = centreOf(*cell(*page, 0, 3));
  driver_.touchMove(touch, CGPoint(target.x() - 20, target.y() - 5));
  driver_.touchMove(touch, target);
  driver_.touchUp(touch);
  driver_.runFor(0.1);
  EXPECT_EQ(sectionNames(*page), (QStringList{kB, kC, kD, kA}));
  // The flat list holds both sections in a row, so moving index 0 to 3 leaves 考研资讯 last.
  EXPECT_EQ(flatNames(), (QStringList{kB, kC, kD, kA, kE}));
  EXPECT_EQ(cell(*page, 0, 3)->thirdTypeName()->text(), kA);
  EXPECT_EQ(cell(*page, 0, 3)->deleteButton()->indexPath, NSIndexPath(0, 3)) << "the badges follow the new order";
  EXPECT_TRUE(page->isChanged());
  // Three categories were passed, but none of the five is pinned, so there is nothing to report.
  EXPECT_TRUE(pinReports().isEmpty());
}

TEST_F(MySubscriptionPageTest, PassingPinnedCategoriesReportsThePassingOneWhenLoggedIn) {
  struct Case {
    const char* name;
    QStringList pinned;
    bool loggedIn;
    qint64 from, to;
    QStringList order;  // the section and the flat list's first four
    QStringList reported;
  };
  // The category that ends up above a pinned one is reported, once for each pinned one it passes.
  // Moving pinned kA from 0 to 3 lifts kB, kC and kD above it, giving 74, 75 and 76. Moving kC
  // from 2 to 0 takes it above pinned kB and kA, giving 75 twice. Logged out, the order changes
  // all the same but no report goes out.
  const QList<Case> cases{
      {"unpinned one down", {}, true, 0, 1, {kB, kA, kC, kD}, {}},
      {"pinned one down", {kA}, true, 0, 1, {kB, kA, kC, kD}, {"74"}},
      {"logged out", {kA}, false, 0, 1, {kB, kA, kC, kD}, {}},
      {"above one pinned", {kB}, true, 2, 1, {kA, kC, kB, kD}, {"75"}},
      {"above two pinned", {kA, kB}, true, 2, 0, {kC, kA, kB, kD}, {"75", "75"}},
      {"pinned one to the end", {kA}, true, 0, 3, {kB, kC, kD, kA}, {"74", "75", "76"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    subscribePlanning(c.pinned);
    auto record = VLLoginSingle::newinstance();
    record->isLogined = c.loggedIn;
    record->userID = c.loggedIn ? 7 : -1;
    if (c.loggedIn) saveTokenOf(7);
    // pinReports() returns everything the server has received, so the previous case's requests
    // must go first.
    server().clearRequests();
    auto page = show();
    // Calls the move directly, as the grid does after a drop, so the table needs no touches.
    page->moveItemAtIndexPath(*page->collectionView(), NSIndexPath(0, c.from), NSIndexPath(0, c.to));
    EXPECT_EQ(sectionNames(*page), c.order);
    EXPECT_EQ(flatNames().mid(0, 4), c.order);
    EXPECT_EQ(pinReports(), c.reported);
    // Every accepted report pins the category here too.
    for (const QString& id : c.reported)
      EXPECT_TRUE(tree_->getThreeSortModelByThirdTypeId(id.toLongLong())->whetherToTop) << id.toStdString();
  }
  // The last case's requests are still on the server. Its three reports arrive in no fixed order,
  // but they share the user and the group, so whichever came first will do. A logged-out case at
  // the end of the table would leave nothing to read here.
  const auto body = server().requests(kMyPinPath).value(0).json().toObject();
  EXPECT_EQ(body.value("userId").toInteger(), 7);
  EXPECT_EQ(body.value("firstType").toInteger(), 4);
}

TEST_F(MySubscriptionPageTest, ThePinReportsAnswerDecidesWhetherThePassingCategoryIsPinned) {
  logIn(7);
  struct Case {
    const char* name;
    DevServerReply reply;
    bool pinned;
  };
  const QList<Case> cases{
      {"accepted", DevServerReply::json(QJsonObject{{"topThirdTypeResult", 1}}), true},
      {"refused", DevServerReply::json(QJsonObject{{"topThirdTypeResult", 0}}), false},
      {"server error", DevServerReply::error(500), false},
      {"not JSON", DevServerReply::data("application/json", "{nope"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    subscribePlanning({kA});
    // Starts from the opposite of the expected result, so the check passes only if the answer was
    // really written. For "refused" kB begins pinned and must end unpinned.
    node(kB)->whetherToTop = !c.pinned;
    // Must be in place before the move, which sends the report.
    server().setOverride(kMyPinPath, c.reply);
    auto page = show();
    page->moveItemAtIndexPath(*page->collectionView(), NSIndexPath(0, 0), NSIndexPath(0, 1));
    // Called for its waiting; the list it returns is not needed.
    pinReports();
    EXPECT_EQ(node(kB)->whetherToTop, c.pinned);
    EXPECT_EQ(flatNames().mid(0, 2), (QStringList{kB, kA})) << "the new order stands whatever the answer";
  }
}

TEST_F(MySubscriptionPageTest, ADropIntoAnotherSectionOrPastTheListChangesNothing) {
  logIn(7);
  // With a user logged in and kA pinned, a move that went through could send a report, which gives
  // the empty report list at the end its meaning.
  subscribePlanning({kA});
  auto page = show();
  // Over the section's last item, then on into the next section: the drop there is refused.
  auto touch = press(*page, 0, 1);
  driver_.touchMove(touch, centreOf(*cell(*page, 0, 3)));
  driver_.touchMove(touch, centreOf(*cell(*page, 1, 0)));
  driver_.touchUp(touch);
  driver_.runFor(0.1);
  EXPECT_EQ(cell(*page, 1, 0)->thirdTypeName()->text(), kE) << "the dragged item went back";
  // In turn: into the next section, back into the previous one, past the end of a four-item
  // section, and within a section that does not exist. No move takes effect, so each pair meets
  // the same starting order.
  for (const auto& [from, to] : {std::pair{NSIndexPath(0, 0), NSIndexPath(1, 0)},
                                 {NSIndexPath(1, 0), NSIndexPath(0, 2)},
                                 {NSIndexPath(0, 0), NSIndexPath(0, 9)},
                                 {NSIndexPath(4, 0), NSIndexPath(4, 1)}}) {
    page->moveItemAtIndexPath(*page->collectionView(), from, to);
    EXPECT_EQ(sectionNames(*page), (QStringList{kA, kB, kC, kD}));
    EXPECT_EQ(flatNames(), (QStringList{kA, kB, kC, kD, kE}));
  }
  EXPECT_FALSE(page->isChanged());
  EXPECT_TRUE(pinReports().isEmpty());
}

TEST_F(MySubscriptionPageTest, LongPressEntersEditModeAndEditCompleteLeavesIt) {
  auto page = show();
  enterEditMode(*page);
  EXPECT_TRUE(page->isEditing());
  EXPECT_EQ(posted("addRightButton"), 1);
  EXPECT_FALSE(cell(*page, 0, 2)->deleteButton()->isHidden());
  EXPECT_FALSE(VLMySubscriptionViewCellTestAPI::longPress(*cell(*page, 0, 0))->isEnabled())
      << "the press that ended is switched off";
  driver_.tap(cell(*page, 0, 2));
  EXPECT_EQ(navigation_->viewControllers().size(), 1u) << "a tap does nothing while editing";

  // Stands in for the host screen, which ends edit mode through this notification.
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("editComplete"));
  EXPECT_FALSE(page->isEditing());
  EXPECT_TRUE(cell(*page, 0, 2)->deleteButton()->isHidden());
  driver_.tap(cell(*page, 0, 2));
  ASSERT_EQ(navigation_->viewControllers().size(), 2u);
  auto category = std::dynamic_pointer_cast<VLSortDetailViewControl>(navigation_->topViewController());
  ASSERT_TRUE(category);
  // Compares four fields at once: the name, then the first, second and third level ids.
  EXPECT_EQ(QStringLiteral("%1 %2/%3/%4")
                .arg(category->thirdTypeName)
                .arg(category->firstTypeId)
                .arg(category->secondTypeID)
                .arg(category->thirdTypeId),
            kC + " 3/18/75");

  // Leaving the page while editing asks the host to end edit mode.
  navigation_->popViewControllerAnimated(false);
  // Pressing the same first item again also shows that long presses work once more after edit mode
  // has ended.
  enterEditMode(*page);
  navigation_->pushViewController(std::make_shared<UIViewController>(), false);
  driver_.runFor(0.1);
  // Opening the category page earlier also left this page, but outside edit mode, so it adds
  // nothing to the count.
  EXPECT_EQ(posted("IntersetedEditNotComplete"), 1);
}

TEST_F(MySubscriptionPageTest, DeletingTheLastItemsDropsTheSectionAndThenShowsTheEmptyState) {
  auto page = show();
  enterEditMode(*page);
  // 考研资讯 is the sole item of the second section, so deleting it takes the section away too.
  driver_.tap(cell(*page, 1, 0)->deleteButton().get());
  EXPECT_EQ(page->collectionView()->numberOfSections(), 1);
  EXPECT_EQ(flatNames(), (QStringList{kA, kB, kC, kD}));
  EXPECT_FALSE(tree_->getThreeSortModelByThirdTypeId(79)->isIntrest);
  EXPECT_TRUE(page->isChanged());
  // Four categories remain, so edit mode goes on; the request to end it comes with the last
  // deletion.
  EXPECT_EQ(posted("IntersetedEditNotComplete"), 0);
  auto footer = std::dynamic_pointer_cast<VLMyCollectionReusableView>(
      page->collectionView()->supplementaryViewForElementKind(UICollectionElementKindSectionFooter, NSIndexPath(0, 0)));
  EXPECT_EQ(VLMyCollectionReusableViewTestAPI::borderView(*footer), nullptr) << "the remaining section is the last";

  // Pinned just before its deletion, to show that unsubscribing also clears the pin.
  node(kB)->whetherToTop = true;
  driver_.tap(cell(*page, 0, 1)->deleteButton().get());
  EXPECT_EQ(sectionNames(*page), (QStringList{kA, kC, kD}));
  EXPECT_FALSE(tree_->getThreeSortModelByThirdTypeId(74)->whetherToTop);
  // Three items are left and each deletion moves the next one up to row 0, so the cell is looked
  // up anew every time.
  for (int left = 3; left > 0; --left) driver_.tap(cell(*page, 0, 0)->deleteButton().get());
  EXPECT_EQ(page->collectionView()->numberOfSections(), 0);
  EXPECT_TRUE(flatNames().isEmpty());
  EXPECT_EQ(posted("IntersetedEditNotComplete"), 1);
  EXPECT_EQ(VLMySubcriptionViewControllerTestAPI::noSubscribeImageView(*page)->superview(), page->view().get());
  EXPECT_EQ(VLMySubcriptionViewControllerTestAPI::noSubscribeLabel(*page)->text(), QStringLiteral("你还没有订阅呐"));
  EXPECT_NE(VLMySubcriptionViewControllerTestAPI::noSubscribeImageView(*page)->image(), nullptr);
  driver_.saveScreenshot(QStringLiteral("my-subscriptions-empty.png"));
}

TEST_F(MySubscriptionPageTest, DeletingWithoutNetworkShowsTheAlertAndChangesNothing) {
  auto page = show();
  enterEditMode(*page);
  // Switched off after edit mode has begun, so the deletion itself is what meets the missing
  // network.
  reachable_ = false;
  driver_.tap(cell(*page, 0, 0)->deleteButton().get());
  ASSERT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("提示"));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("无法连接到网络,请检查网络设置"));
  EXPECT_EQ(AlertDriver::buttonTitles(), QStringList{QStringLiteral("确定")});
  EXPECT_TRUE(AlertDriver::pressButton(QStringLiteral("确定")));
  EXPECT_EQ(sectionNames(*page), (QStringList{kA, kB, kC, kD}));
  EXPECT_EQ(flatNames().size(), 5);
  EXPECT_FALSE(page->isChanged());
  EXPECT_EQ(posted("IntersetedEditNotComplete"), 0);
}

TEST_F(MySubscriptionPageTest, AMissingOrShortGroupReadsAsEmptyOrWorksOnWhatThereIs) {
  // A fresh record has no groups at all.
  VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
  auto page = show(3);
  EXPECT_EQ(page->collectionView()->numberOfSections(), 0);
  EXPECT_EQ(VLMySubcriptionViewControllerTestAPI::noSubscribeImageView(*page)->superview(), page->view().get());
  // There is no cell to tap or drag, so the page is called directly with index paths that point at
  // nothing.
  page->mySubscriptionCellDelete(NSIndexPath(0, 0));
  page->moveItemAtIndexPath(*page->collectionView(), NSIndexPath(0, 0), NSIndexPath(0, 1));
  EXPECT_FALSE(page->isChanged());

  // Structured lists without their flat list: the grid still reorders and deletes.
  subscribePlanning({kA});
  logIn(7);
  // Empties the flat list but keeps the sections, leaving the page one of its two lists to update.
  VLLoginSingle::newinstance()->userInterestNoStructArray.clear();
  page = show();
  // Pinned kA passes kB and kC on its way from row 0 to 2, so both are reported even without a
  // flat list.
  page->moveItemAtIndexPath(*page->collectionView(), NSIndexPath(0, 0), NSIndexPath(0, 2));
  EXPECT_EQ(sectionNames(*page), (QStringList{kB, kC, kA, kD}));
  page->mySubscriptionCellDelete(NSIndexPath(0, 0));
  EXPECT_EQ(sectionNames(*page), (QStringList{kC, kA, kD}));
  // The report for kB went out with the move, so deleting kB afterwards does not take it back, and
  // the deletion adds none of its own.
  EXPECT_EQ(pinReports(), (QStringList{"74", "75"}));
}
