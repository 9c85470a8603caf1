/*
 * Opens category pages against the local server and checks their paging, the three sibling
 * pictures in the header, subscribing and the colours of the bar. open() finds the category in the
 * tree, has VLRoutes make its page, pushes it and returns when the first answers are handled, so a
 * case starts from a settled page. From there the cases tap, pull or turn the wheel and compare
 * the page's state with the requests the server received. The category tree, the subscriptions and
 * the flags of VLCommonSingleValueModel lie outside the page, so what one open() leaves there
 * meets the next one.
 */
#include "Home/VLSortDetailHeadModel.h"
#include "Home/VLColumnModel.h"
#include "Home/VLSortDetailModel.h"
#include "Home/VLSortDetailViewControl.h"
#include "Home/VLThreeSortRoundDetailView.h"

#include "CategoryRoutes.h"
#include "ChannelPageFixture.h"
#include "DesktopDriver.h"
#include "DevServerReply.h"
#include "HeldAnswer.h"
#include "Foundation/RunLoop.h"
#include "Foundation/NotificationCenter.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLRoutes.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLWhetherReachableModel.h"
#include "TestEnvironment.h"
#include "TestResets.h"
#include "UIKit/RefreshFooter.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"

#include <gtest/gtest.h>

namespace {

const QString kCategoryBase = DevServer::longBasePath();

class CategoryPageTest : public ChannelPageFixture {
protected:
  void SetUp() override {
    ChannelPageFixture::SetUp();
    // The answer is fixed to yes, so the cases do not depend on the machine's network. A case that
    // wants no network replaces the question after SetUp.
    VLWhetherReachableModel::setReachabilityQuestion([] { return true; });
    // The flag lies in a shared object and a tap on the subscribe button sets it. Without the
    // reset, the case that expects it unset could see the tap of an earlier one.
    VLCommonSingleValueModel::newinstance()->istouchDownInterest = false;
  }

  // The page of a category of the tree, as the channels open it; secondTypeId overrides the node's.
  std::shared_ptr<VLSortDetailViewControl> open(const QString& name, std::optional<qint64> secondTypeId = {},
                                                bool expectArticles = true) {
    // The lookup gives null for a name the tree does not know. The ids then become 0 and the page
    // is opened all the same.
    const auto node = VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(name);
    auto screen = VLRoutes::make(VLCategoryRoute{.thirdTypeName = name,
                                                 .firstTypeId = node ? node->TypeOneID : 0,
                                                 .secondTypeID = secondTypeId.value_or(node ? node->TypeTowID : 0),
                                                 .thirdTypeId = node ? node->TypeThreeID : 0,
                                                 .whetherFromInfoTable = false});
    auto page = std::dynamic_pointer_cast<VLSortDetailViewControl>(screen);
    // An empty page lies beneath, so a case can leave the category page by popping it.
    root_ = std::make_shared<UIViewController>();
    navigation_ = std::make_shared<UINavigationController>(root_);
    driver_.show(navigation_);
    navigation_->pushViewController(page, false);
    // Where no articles are expected, a request sent is the sign to go on. Requests from an
    // earlier open() count as well, so a case that opens such pages in a loop clears them first.
    if (expectArticles) RunLoop::main().runUntil([&] { return !page->threeArray().isEmpty(); });
    else RunLoop::main().runUntil([&] { return requestsTo(QStringLiteral("/page/thirdPage/")) > 0; });
    EXPECT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "the page's answers handled";
    // Time for what the page still does once its answers are handled, so that later waits and
    // frames start from rest.
    driver_.runFor(1.5);
    return page;
  }
  // In the order of the header, left to right: the page's own category is the middle one of three.
  static QStringList shownNames(const VLSortDetailViewControl& page) {
    QStringList names;
    for (const auto& node : page.referenceThreeSortArray()) names << node->name;
    return names;
  }
  // The part may stand anywhere in the path, so a shorter one counts more: "/page/thirdPage/"
  // finds the pages of every category, "/page/thirdPage/26/" those of one.
  int requestsTo(const QString& part) {
    int count = 0;
    for (const auto& request : server().requests()) count += request.path.contains(part) ? 1 : 0;
    return count;
  }

  std::shared_ptr<UIViewController> root_;
  std::shared_ptr<UINavigationController> navigation_;
};

}  // namespace

TEST_F(CategoryPageTest, LoadsPagesUntilTheLastAndAsksForTheSamePageAgain) {
  auto page = open(QStringLiteral("物理"));
  ASSERT_EQ(page->threeArray().size(), 6);
  EXPECT_FALSE(page->threeSortDesribeText().isEmpty());
  EXPECT_EQ(page->collectionView()->refreshFooter(), page->footer());
  // Three of the eight 理学 siblings: the previous one wraps around to the last.
  EXPECT_EQ(shownNames(*page), (QStringList{QStringLiteral("统计学"), QStringLiteral("物理"), QStringLiteral("数学")}));

  // pageNumber() is the page to ask for next. The second page adds six articles to the first six
  // and moves it from 2 to 3.
  pullUp(*page->footer());
  EXPECT_EQ(page->threeArray().size(), 12);
  EXPECT_EQ(page->pageNumber(), 3);
  // Page 3 is the last and adds nothing, so the number stays at 3 and the next pull asks for the
  // same page: two requests for it in all.
  pullUp(*page->footer());
  pullUp(*page->footer());
  EXPECT_EQ(page->threeArray().size(), 12);
  EXPECT_EQ(page->pageNumber(), 3);
  EXPECT_EQ(requestsTo(QStringLiteral("/page/thirdPage/25/3")), 2);
}

TEST_F(CategoryPageTest, FirstPageThatIsLastOrFailsLeavesTheGridEmptyWithoutFooter) {
  // Three ways to get no articles: a last page without any, a server error and a body that cannot
  // be parsed.
  for (const auto& reply : {DevServerReply::json(QJsonObject{{"isLast", 1}}), DevServerReply::error(500),
                            DevServerReply::data("application/json", "{not json")}) {
    server().setOverride(kCategoryBase + "/page/thirdPage/25/1", reply);
    // open() waits for a request here, and one left from the round before would end that wait at
    // once.
    server().clearRequests();
    auto page = open(QStringLiteral("物理"), std::nullopt, false);
    EXPECT_TRUE(page->threeArray().isEmpty());
    // Still 1, so the next attempt asks for the first page again and skips nothing.
    EXPECT_EQ(page->pageNumber(), 1);
    EXPECT_EQ(page->collectionView()->refreshFooter(), nullptr);
  }
}

TEST_F(CategoryPageTest, TappingASideSiblingSwitchesTheCategoryAndTheMiddleDoesNothing) {
  auto page = open(QStringLiteral("物理"));
  auto header = page->threeSortRoundDetailView();
  // The second picture is the page's own category, so there is nothing to switch to.
  driver_.tap(header->referenceSecondImageView().get());
  driver_.runFor(1.5);
  EXPECT_EQ(page->thirdTypeName, QStringLiteral("物理"));

  driver_.tap(header->referenceThirdImageView().get());
  // Both conditions are needed: the page number was already 2 for 物理, and the id by itself does
  // not tell that the new first page is in.
  RunLoop::main().runUntil([&] { return page->pageNumber() == 2 && page->thirdTypeId == 26; });
  driver_.runFor(2.0);
  EXPECT_EQ(page->thirdTypeName, QStringLiteral("数学"));
  EXPECT_EQ(page->thirdTypeId, 26);
  EXPECT_EQ(page->titleLable()->text(), QStringLiteral("数学"));
  // The three names move on by one: 数学 takes the middle, with 物理 before it and 化学 after it.
  EXPECT_EQ(shownNames(*page), (QStringList{QStringLiteral("物理"), QStringLiteral("数学"), QStringLiteral("化学")}));
  EXPECT_EQ(requestsTo(QStringLiteral("/page/thirdPage/26/1")), 1);
}

// While the first page of the sibling tapped is on its way the grid still shows the category it leaves: the wheel
// to its end there asks for no next page, which would be the sibling's first page once more.
TEST_F(CategoryPageTest, ASiblingsFirstPageIsAskedForOnceWhileTheGridIsTurnedToItsEnd) {
  auto page = open(QStringLiteral("物理"));
  const QString mathsFirst = kCategoryBase + "/page/thirdPage/26/1";
  // Keeps the sibling's first page back until release(), so the time between the two categories
  // lasts as long as the case needs.
  HeldAnswer answer(server(), "GET", mathsFirst, DevServerReply::json(CategoryRoutes::categoryPage(26, 1, rootUrl())));
  driver_.tap(page->threeSortRoundDetailView()->referenceThirdImageView().get());
  // Turning the wheel earlier would prove nothing, as the sibling's request would not be out yet.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answer.arrived(); }));
  DesktopDriver desktop;
  const auto grid = page->collectionView();
  // With nullptr the rectangle is converted to the window's coordinates, as in UIKit. The wheel is
  // turned at that point.
  const CGPoint middle = grid->convertRectToView(grid->bounds(), nullptr).center();
  for (int notch = 0; notch < 30; ++notch) desktop.wheel(middle, {0, -1});
  driver_.runFor(0.2);
  // Has to come before the wait for outstanding work, which cannot end while the answer is held.
  answer.release();
  EXPECT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
  driver_.runFor(1.5);
  // A next page asked for at the grid's end would go to the same path and make this 2.
  EXPECT_EQ(requestsTo(QStringLiteral("/page/thirdPage/26/1")), 1);
  EXPECT_EQ(page->threeArray().size(), 6) << "the first page once";
  EXPECT_EQ(page->pageNumber(), 2);
  EXPECT_EQ(grid->refreshFooter(), page->footer()) << "the footer back for the next page";
}

TEST_F(CategoryPageTest, ASiblingSwitchTurnsThePicturesInPlaceAndFadesInTheNewOnes) {
  auto page = open(QStringLiteral("物理"));
  auto header = page->threeSortRoundDetailView();
  // The names stand for the slots at the start. The views themselves change places, so each is
  // followed by its pointer and not looked up again.
  const auto left = header->referenceFirstImageView(), middle = header->referenceSecondImageView(),
             right = header->referenceThirdImageView();
  // Copied before the tap, as the frames are about to change.
  const CGRect slots[3] = {left->frame(), middle->frame(), right->frame()};
  // Pictures are compared by their pixels. The middle slot takes the large one of a category, the
  // side slots the small one.
  const auto picture = [](const QString& name, bool large) {
    return UIImage::imageNamed(VLThreeSortRoundDetailView::pictureName(name, large))->qImage();
  };

  driver_.tap(right.get());
  // By 0.3 s the views have changed slots and faded out; by 0.6 s the tapped one is fully visible
  // again. The two short runs look at one switch at these two moments.
  driver_.runFor(0.3);
  EXPECT_EQ(right->frame(), slots[1]) << "the tapped picture turns to the middle";
  EXPECT_EQ(middle->frame(), slots[0]) << "the middle one to the side away from it";
  EXPECT_EQ(left->alpha(), 0.0) << "all three fade out";
  driver_.runFor(0.3);
  EXPECT_EQ(left->frame(), slots[2]) << "the remaining one fills the slot the tapped one left";
  EXPECT_EQ(right->alpha(), 1.0);
  driver_.runFor(1.5);
  EXPECT_EQ(page->threeSortRoundDetailView(), header) << "the header is not rebuilt";
  // The middle view now stands on the left with 物理, the right one in the middle with 数学, and the
  // left one on the right with 化学, a name that was not shown before.
  EXPECT_EQ(middle->image()->qImage(), picture(QStringLiteral("物理"), false));
  EXPECT_EQ(right->image()->qImage(), picture(QStringLiteral("数学"), true));
  EXPECT_EQ(left->image()->qImage(), picture(QStringLiteral("化学"), false));

  // Now the left picture is the one in the right slot: it turns the header on again.
  driver_.tap(left.get());
  // The name has to be asked for too, because the page number is 2 before this switch as well.
  RunLoop::main().runUntil([&] { return page->thirdTypeName == QStringLiteral("化学") && page->pageNumber() == 2; });
  driver_.runFor(2.0);
  EXPECT_EQ(left->frame(), slots[1]);
  EXPECT_EQ(left->image()->qImage(), picture(QStringLiteral("化学"), true));
  // The last name is taken from the page itself, so this checks the first two and that there are
  // three.
  EXPECT_EQ(shownNames(*page), (QStringList{QStringLiteral("数学"), QStringLiteral("化学"), shownNames(*page).last()}));
}

TEST_F(CategoryPageTest, AnswersForTheCategoryLeftBehindAreDropped) {
  auto page = open(QStringLiteral("物理"));
  // 物理's pages now answer slowly with one article titled after the category, 数学's at once.
  server().setOverrideHandler("GET", kCategoryBase + "/page/thirdPage/{id}/{page}", [](const DevServerRequest& request) {
    const bool physics = request.arguments.value(0) == QStringLiteral("25");
    DevServerReply reply = DevServerReply::json(QJsonObject{
        {"isLast", 0},
        {"description", physics ? "physics" : "maths"},
        {"result", QJsonArray{QJsonObject{{"pageId", 1}, {"pageTitle", physics ? "physics" : "maths"}}}}});
    // The delay makes both answers for 物理 come in after the one for 数学.
    if (physics) reply.delay = 0.8;
    return reply;
  });
  // Starts the next page of 物理. The two calls below ask for first pages, so three requests are
  // under way with only the last one still wanted.
  page->footer()->beginRefreshing();
  page->threeTypeDetailData(QStringLiteral("物理"));
  page->threeTypeDetailData(QStringLiteral("数学"));
  // Four with the one open() sent: the footer's page and one for each of the two calls.
  RunLoop::main().runUntil([&] { return requestsTo(QStringLiteral("/page/thirdPage/")) >= 4; });
  // Waits for the slow answers too. Only once they are in does a single article titled maths show
  // that they were dropped.
  RunLoop::main().runUntil([&] { return RunLoop::main().externalWork() == 0; }, 5);
  driver_.runFor(1.5);
  ASSERT_EQ(page->threeArray().size(), 1);
  EXPECT_EQ(page->threeArray().at(0)->pageTitle, QStringLiteral("maths"));
  EXPECT_EQ(page->threeSortDesribeText(), QStringLiteral("maths"));
  EXPECT_EQ(page->pageNumber(), 2);
}

TEST_F(CategoryPageTest, SecondLevelWithoutSiblingsShowsNoPicturesAndStillLoads) {
  // No category has 999 as its second level, so there are no siblings to show. The third-level id
  // is still that of 物理, and the articles load by it.
  auto page = open(QStringLiteral("物理"), 999);
  EXPECT_TRUE(page->referenceThreeSortArray().isEmpty());
  EXPECT_EQ(page->threeSortRoundDetailView()->referenceFirstImageView(), nullptr);
  EXPECT_EQ(page->threeArray().size(), 6);
}

// An article's card may name a category the program does not know, or one outside the second-level id it gives:
// the header then shows no pictures of that id's categories, and an unknown name's page stays empty.
TEST_F(CategoryPageTest, ANameOutsideItsSecondLevelShowsNoSiblingsOfAnotherCategory) {
  struct Case {
    const char* name;
    bool known;
  };
  constexpr qint64 kLanguages = 11;  // 外语学: 英语, 法语, 日语, 德语, 韩语
  for (const Case& c : {Case{"学习", false}, Case{"物理", true}}) {
    SCOPED_TRACE(c.name);
    // Whether the name is known also tells open() what to wait for: articles, or just a request.
    auto page = open(QString::fromUtf8(c.name), kLanguages, c.known);
    EXPECT_TRUE(page->referenceThreeSortArray().isEmpty());
    EXPECT_EQ(page->threeSortRoundDetailView()->referenceFirstImageView(), nullptr);
    EXPECT_EQ(page->titleLable()->text(), QString::fromUtf8(c.name));
    // An unknown name leaves the id at 0, the value open() passes when the tree has no such
    // category.
    EXPECT_EQ(page->thirdTypeId != 0, c.known);
    EXPECT_EQ(page->threeArray().isEmpty(), !c.known);
    navigation_->popViewControllerAnimated(false);
  }
}

TEST_F(CategoryPageTest, LoggedOutSubscribeIsLocalAndLeavingTellsTheCategorysGroup) {
  auto page = open(QStringLiteral("PPT"));
  int posted = 0;
  // The callback counts in posted, which is declared first and so outlives the subscription kept
  // here.
  const Subscription focus = NotificationCenter::defaultCenter().addObserverForName(
      "FOCUS_UPDATE_2", nullptr, [&](const Notification&) { ++posted; });
  driver_.tap(page->rightBarButton().get());
  EXPECT_EQ(page->rightBarButton()->currentTitle(), QStringLiteral("已订阅"));
  EXPECT_TRUE(VLSortDetailModel::whetherThreeTypeSubscription(QStringLiteral("PPT")));
  // Without a login the subscription is kept in the program alone, and nothing goes to the server.
  EXPECT_EQ(requestsTo(QStringLiteral("/subscri/")), 0);
  EXPECT_TRUE(VLCommonSingleValueModel::newinstance()->whetherChangeSubscribe_success);

  driver_.tap(page->rightBarButton().get());
  EXPECT_EQ(page->rightBarButton()->currentTitle(), QStringLiteral("订阅"));
  EXPECT_FALSE(VLSortDetailModel::whetherThreeTypeSubscription(QStringLiteral("PPT")));
  // Two taps have brought the category back to where it was, and leaving the page still gives one
  // notification in all.
  navigation_->popViewControllerAnimated(false);
  EXPECT_EQ(posted, 1);
}

TEST_F(CategoryPageTest, LoggedInSubscribeAppliesOnlyWhatTheServerAccepted) {
  logIn(7);
  struct Case {
    DevServerReply reply;
    bool subscribed;
  };
  // In this path 7 is the user logged in and 25 the id of 物理.
  const QString path = kCategoryBase + "/subscri/subscriThirdType/7/2/25";
  // The accepted case has to come last: it leaves 物理 subscribed, and a tap on the page opened
  // after it would unsubscribe instead.
  for (const auto& [reply, subscribed] :
       {Case{DevServerReply::error(500), false}, Case{DevServerReply::json(QJsonObject{{"subscriResult", 0}}), false},
        Case{DevServerReply::json(QJsonObject{{"subscriResult", 1}}), true}}) {
    server().setOverride(path, reply);
    auto page = open(QStringLiteral("物理"));
    // Counted before the tap, so requests from the rounds before do not pass for this one's.
    const int sent = requestsTo(QStringLiteral("/subscri/subscriThirdType/"));
    driver_.tap(page->rightBarButton().get());
    // The button never shows a subscription that was refused, so those rounds use up the whole 2
    // s. That gives the answer time to be handled before the checks.
    RunLoop::main().runUntil(
        [&] { return requestsTo(QStringLiteral("/subscri/subscriThirdType/")) > sent && page->isSubscribedShown(); },
        2.0);
    EXPECT_EQ(page->isSubscribedShown(), subscribed);
    EXPECT_EQ(VLSortDetailModel::whetherThreeTypeSubscription(QStringLiteral("物理")), subscribed);
    // Set in every round, so it tells of the tap and not of the server's consent.
    EXPECT_TRUE(VLCommonSingleValueModel::newinstance()->istouchDownInterest);
  }
  EXPECT_TRUE(VLCommonSingleValueModel::newinstance()->isChangeInterest);
}

TEST_F(CategoryPageTest, WithoutNetworkTheButtonShowsTheAlertAndChangesNothing) {
  VLWhetherReachableModel::setReachabilityQuestion([] { return false; });
  auto page = open(QStringLiteral("物理"));
  driver_.tap(page->rightBarButton().get());
  EXPECT_TRUE(page->alertView()->isVisible());
  EXPECT_FALSE(page->isSubscribedShown());
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->istouchDownInterest);
  // Closes the alert without animation, so it does not stay open beyond the case.
  page->alertView()->dismissWithClickedButtonIndex(0, false);
}

// The bar takes the colour the server gives the category: its title and subscribe button read on it either way.
TEST_F(CategoryPageTest, TheBarsTitleAndButtonReadOnTheCategorysColour) {
  struct Case {
    const char* colour;
    QColor text;
  };
  // On the light colour the text is dark grey, on the dark one white.
  for (const Case& c : {Case{"#5BB8C4", QColor(51, 51, 51)}, Case{"#1F3A60", QColor(Qt::white)}}) {
    SCOPED_TRACE(c.colour);
    const auto group = VLSortDetailHeadModel::getThreeSortModel(QStringLiteral("PPT"));
    ASSERT_TRUE(group);
    // Written into the tree's own node before open(), since the page takes its colour from there.
    group->typeThreeColorStr = QString::fromLatin1(c.colour);
    auto page = open(QStringLiteral("PPT"));
    EXPECT_EQ(page->titleLable()->textColor(), c.text);
    // Unsubscribed, the button is filled with the bar's text colour and carries the category's
    // colour as its text. Once subscribed, its title takes the text colour, as the check after the
    // tap shows.
    EXPECT_EQ(page->rightBarButton()->titleColorForState(UIControlState::Normal), QColor(QString::fromLatin1(c.colour)));
    EXPECT_EQ(page->rightBarButton()->backgroundColor(), c.text);
    driver_.tap(page->rightBarButton().get());
    EXPECT_EQ(page->rightBarButton()->titleColorForState(UIControlState::Normal), c.text);
    // Takes the subscription back, so the next round also starts with the unsubscribed button.
    driver_.tap(page->rightBarButton().get());
    navigation_->popViewControllerAnimated(false);
  }
}
