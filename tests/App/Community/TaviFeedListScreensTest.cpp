// The layer's post lists on a navigation stack in a test window, against the content server's sample content
// (topic "t7" of more than three pages, "t8" without posts, posts around the second sample campus): the feed
// list's taps and gates, its floating edit button, the topic posts, the nearby posts and the in-app web page.

#include "Community/Feeds/TaviFeedTableViewController.h"
#include "Community/Feeds/TaviFeedsTableViewCell.h"
#include "Community/Feeds/TaviLoginManager.h"
#include "Community/Feeds/TaviNearbyFeedViewController.h"
#include "Community/Feeds/TaviOperationNotifications.h"
#include "Community/Feeds/TaviShareCollectionView.h"
#include "Community/Feeds/TaviTopicFeedViewController.h"
#include "Community/Feeds/TaviWebViewController.h"
#include "Community/Feeds/VLFeedDetailViewController.h"
#include "Community/Editor/VLComEditTableViewController.h"

#include "AlertDriver.h"
#include "CommunityListSample.h"
#include "CommunityPostFixture.h"

#include "Device/LocationReplaySource.h"
#include "Foundation/NotificationCenter.h"
#include "Kits/CommunityIdentityMap.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// A community login that fails: the login screen's platform login did not succeed.
class FailingLoginHandler : public TaviLoginDelegate {
public:
  // Claims only the presenting of the login screen; for every other operation the answer is no.
  bool answers(TaviLoginOperation operation) const override { return operation == TaviLoginOperation::PresentLogin; }
  // Puts up a blank screen and reports the end of the login at once with no account, so the
  // failure is reported before this call returns. The completion argument is ignored, as the
  // result goes through finishLoginWithAccount. The lambda copies the shared pointer, which keeps
  // the blank screen alive until it is handed over for dismissal.
  void presentLoginViewController(UIViewController& controller, TaviLoginCompletion) override {
    auto screen = std::make_shared<UIViewController>();
    controller.presentViewController(screen, false);
    TaviLoginManager::finishLoginWithAccount(std::nullopt, [screen](const std::any& data, const NSError& error) {
      TaviLoginManager::finishDismissViewController(*screen, data, error);
    });
  }
};

// Sets id and name only. The topic therefore carries no description, and the header test below
// expects the fallback text for that.
CommunityTopicRef sampleTopic(const QString& id, const QString& name) {
  auto topic = std::make_shared<CommunityTopic>();
  topic->topicId = id;
  topic->name = name;
  return topic;
}

class TaviFeedListScreensTest : public CommunityPostFixture {
protected:
  // The base fixture is set up first, then the page size goes to the store's default. Tests that
  // expect 20 posts in a freshly opened topic count the first page of that size.
  void SetUp() override {
    CommunityPostFixture::SetUp();
    server().community()->setPageSize(CommunityStore::kDefaultPageSize);
  }

  std::shared_ptr<TaviTopicFeedViewController> openTopic(const QString& id = CommunityListSample::longTopicId(),
                                                        const QString& name = QStringLiteral("自习室打卡")) {
    auto screen = TaviTopicFeedViewController::initWithTopic(sampleTopic(id, name));
    // Returns once the first load has ended, so a test can index into the posts straight away. The
    // table pointer is tested before it is asked, which lets the condition be polled while the
    // screen has no table yet.
    return open(screen, [screen] { return screen->feedsTableView() && screen->feedsTableView()->isLoadFinish(); });
  }
  QString topScreen() const { return navigation_->topViewController()->className(); }
  // Back to the first screen pushed (0) or to the root (-1).
  void back(int depth = -1) {
    while (int(navigation_->viewControllers().size()) > depth + 2) navigation_->popViewControllerAnimated(false);
    // The loop leaves depth + 2 controllers on the stack: one, the root, for -1, and two, the root
    // and the first screen pushed, for 0. The pops are not animated; the half second lets the
    // screens react to appearing and leaving.
    screen_.runFor(0.5);
  }
  static CommunityFeedRef feedOf(const TaviFeedTableViewController& screen, const QString& id) {
    for (const auto& feed : screen.feedsTableView()->feeds())
      if (feed->feedId == id) return feed;
    return nullptr;
  }
  // Turns the asynchronous request into a plain call by running the main loop until the callback
  // has answered. The result is null when the list comes back empty, so a caller that needs the
  // post has to check it.
  static CommunityFeedRef fetchPost(const QString& id) {
    CommunityFeedRef feed;
    bool answered = false;
    CommunityListRequest::oneFeed(id)->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
      // value(0) yields a null reference for an empty list, where at(0) would be out of range.
      feed = communityRecordsOf<CommunityFeedRef>(list).value(0);
      answered = true;
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return answered; }));
    return feed;
  }
};

// All cases share one list screen and one row, so each has to put the navigation stack back as it
// found it.
TEST_F(TaviFeedListScreensTest, EachTapOpensItsScreenAndTheGatedOnesOnlyForALoggedInUser) {
  auto list = openTopic();
  // Index 1 is the first post behind the pinned one at the head of this topic.
  auto feed = list->feedsTableView()->feeds().at(1);
  UIView& row = *list->view();
  struct Case {
    const char* name;
    std::function<void()> tap;
    const char* opens;  // the top screen afterwards, the list itself when it opens nothing
    const char* presents = nullptr;  // the top screen of what the list presents, if anything
  };
  // The place case needs a post with a location, so one is fetched by id instead of being taken
  // from the topic's list.
  const CommunityFeedRef placed = fetchPost(QStringLiteral("near2"));
  // The lambdas capture by reference, which holds because they run inside this test while `list`,
  // `row`, `feed` and `placed` are still in scope. The forward case is the one that presents: the
  // editor comes up in a navigation controller of its own, so the topic list stays on top of the
  // stack beneath it.
  const Case cases[] = {
      {"topic", [&] { list->customObjClickOnTopic(row, sampleTopic(QStringLiteral("t3"), QStringLiteral("运动打卡"))); },
       "TaviTopicFeedViewController"},
      {"text", [&] { list->customObjClickOnFeedText(row, feed); }, "VLFeedDetailViewController"},
      {"link", [&] { list->customObjClickOnURL(row, rootUrl() + CommunityListSample::samplePagePath()); },
       "TaviWebViewController"},
      {"place", [&] { list->customObjClickOnLocationText(row, placed); }, "TaviNearbyFeedViewController"},
      {"comment", [&] { list->customObjClickOnComment(row, nullptr, feed); }, "VLFeedDetailViewController"},
      {"user", [&] { list->customObjClickOnUser(row, feed->creator); }, "TaviUserCenterViewController"},
      {"forward", [&] { list->customObjClickOnForward(row, feed); }, "TaviTopicFeedViewController",
       "TaviEditViewController"},
      {"origin post", [&] { list->customObjClickOnOriginFeedText(row, feed); }, "TaviFeedDetailViewController"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.tap();
    screen_.runFor(1);
    EXPECT_EQ(topScreen(), QString::fromUtf8(c.opens));
    // The cast gives null when nothing is presented. The name below then becomes a null QString,
    // which compares equal to the empty string expected of a case without `presents`.
    auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation_->presentedViewController());
    EXPECT_EQ(presented ? presented->topViewController()->className() : QString(),
              QString::fromUtf8(c.presents ? c.presents : ""));
    // A presented editor goes first, then the pushed screens, so that the next tap starts with the
    // list on top again.
    if (presented) navigation_->dismissViewControllerAnimated(false);
    back(0);
  }
}

TEST_F(TaviFeedListScreensTest, TheSharePanelShowsOverTheListAndClosesWhenTheListLeaves) {
  auto list = openTopic();
  auto feed = list->feedsTableView()->feeds().at(1);
  // The tap handler is called directly with the list's own view standing in as the row.
  list->customObjClickOnShare(*list->view(), feed);
  screen_.runFor(1);
  auto* panel = screen_.find<TaviShareCollectionView>();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(screen_.isVisible(*panel));
  EXPECT_EQ(panel->feed(), feed);
  EXPECT_TRUE(screen_.findByText(QStringLiteral("分享至")));
  // Opening the detail screen is what makes the list leave; the panel is not closed by hand.
  list->customObjClickOnFeedText(*list->view(), feed);
  screen_.runFor(1);
  ASSERT_EQ(topScreen(), QStringLiteral("VLFeedDetailViewController"));
  EXPECT_FALSE(screen_.find<TaviShareCollectionView>()) << "the panel left with its list";
}

// The list is opened before the logout, so its posts are loaded and only the taps meet the failing
// login. Three taps then show three outcomes: the comment is stopped, the place opens anyway, and
// the like is refused but still announced.
TEST_F(TaviFeedListScreensTest, AFailedGateStopsTheCommentButNotThePlaceOrTheLike) {
  auto list = openTopic();
  CommunitySession::sharedSession().logout();
  TaviLoginManager::setLoginHandler(std::make_shared<FailingLoginHandler>());
  const CommunityFeedRef placed = fetchPost(QStringLiteral("near2"));
  auto feed = list->feedsTableView()->feeds().at(1);
  UIView& row = *list->view();

  list->customObjClickOnComment(row, nullptr, feed);
  screen_.runFor(1);
  // The top screen is unchanged, since a passed gate would have put the detail screen there.
  EXPECT_EQ(topScreen(), QStringLiteral("TaviTopicFeedViewController"));

  list->customObjClickOnLocationText(row, placed);
  screen_.runFor(1);
  auto nearby = std::dynamic_pointer_cast<TaviNearbyFeedViewController>(navigation_->topViewController());
  ASSERT_TRUE(nearby) << "a place opens whatever the gate said";
  EXPECT_EQ(nearby->navigationItem()->titleView() != nullptr, true);
  // This pops the topic list as well as the nearby screen. `list` still holds the controller, so
  // the like below is tapped on a list that is no longer on the stack.
  back();

  int likeNotices = 0;
  // Registered for this one record as the sender, so a like notice about another post would not be
  // counted. It has to be in place before the tap.
  auto observer = NotificationCenter::defaultCenter().addObserverForName(
      kTaviLikeOperationFinishNotification, feed.get(), [&](const Notification&) { ++likeNotices; });
  list->customObjClickOnLikeFeed(row, feed);
  // The refusal arrives asynchronously, so the count is read only after everything pending has
  // run.
  settle();
  EXPECT_EQ(likeNotices, 1) << "the refused like is still announced";
  EXPECT_FALSE(feed->liked);
}

TEST_F(TaviFeedListScreensTest, ALikeIsAnnouncedAndEveryListShowsIt) {
  auto list = openTopic();
  auto feed = list->feedsTableView()->feeds().at(2);
  // The count is copied before the tap because the like changes the shared record itself, as the
  // check of `feed->liked` shows.
  const int likes = feed->likesCount;
  list->customObjClickOnLikeFeed(*list->view(), feed);
  settle();
  EXPECT_TRUE(feed->liked);
  // Read from the layout at the same index and not from the record, which proves that the row was
  // laid out again after the like.
  EXPECT_EQ(list->feedsTableView()->feedStyleList().at(2)->likeCount(), likes + 1);
}

TEST_F(TaviFeedListScreensTest, TheEditButtonFloatsOverTheVisibleListOnly) {
  auto list = openTopic();
  auto window = UIApplication::sharedApplication().keyWindow();
  auto button = list->editButton();
  // The button hangs on the key window and not in the list's view. It would therefore stay over
  // the next screen if the list did not take it off when it leaves and put it back on return.
  EXPECT_EQ(button->superview(), window.get());
  EXPECT_FALSE(button->isHidden());
  navigation_->pushViewController(std::make_shared<UIViewController>(), false);
  screen_.runFor(0.5);
  EXPECT_EQ(button->superview(), nullptr);
  navigation_->popViewControllerAnimated(false);
  screen_.runFor(0.5);
  EXPECT_EQ(button->superview(), window.get());
}

TEST_F(TaviFeedListScreensTest, WithoutLocalDataOnlyTheServerFills) {
  // The kit keeps the topic's first page; the server then fails.
  openTopic();
  // The first opening has served its purpose by storing the page. From here the topic's path
  // answers with an error code, so whatever a new screen shows can come only from the local store.
  back();
  server().community()->setForcedCode(QStringLiteral("/topic/feeds"), 50001);
  for (bool local : {true, false}) {
    SCOPED_TRACE(local ? "local data" : "server only");
    auto screen = std::make_shared<TaviFeedTableViewController>();
    // The flag and the request are both set before the screen opens, because opening it starts the
    // load.
    screen->setIsShowLocalData(local);
    screen->setFetchFeedsController(CommunityListRequest::topicFeeds(CommunityListSample::longTopicId(), 20, 0, true));
    // The load has to count as finished after a server error too, or this wait would not end.
    open(screen, [screen] { return screen->feedsTableView()->isLoadFinish(); });
    // The stored first page gives 20 posts; with local data switched off the failed request leaves
    // none.
    EXPECT_EQ(screen->feedsTableView()->feeds().size(), local ? 20 : 0);
    back();
  }
}

// A name that fits one line is centred as it is. A longer one gets four leading spaces and left
// alignment, like the start of a paragraph.
TEST_F(TaviFeedListScreensTest, TheTopicHeaderIndentsANameOfTwoLines) {
  struct Case {
    const char* name;
    QString topicName;
    bool indented;
  };
  const Case cases[] = {
      {"one line", QStringLiteral("自习室打卡"), false},
      {"two lines", QStringLiteral("社团招新与活动现场：摄影、吉他、辩论和志愿者协会的每一次聚会"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = openTopic(CommunityListSample::longTopicId(), c.topicName);
    auto label = screen->nameLabel();
    EXPECT_EQ(label->text(), c.indented ? QStringLiteral("    ") + c.topicName : c.topicName);
    EXPECT_EQ(label->textAlignment(), c.indented ? NSTextAlignment::Left : NSTextAlignment::Center);
    EXPECT_EQ(screen->descriptionLabel()->text(), QStringLiteral("该话题没有描述"));
    EXPECT_EQ(screen->feedsTableView()->feedType(), TaviFeedStyle::kFeedTypeTopic);
    back();
  }
}

TEST_F(TaviFeedListScreensTest, APostOfThisTopicIsInsertedAfterThePinnedOne) {
  auto screen = openTopic();
  const auto own = fetchPost(QStringLiteral("study40"));
  const auto other = fetchPost(QStringLiteral("f2"));
  // Either fetch may have returned null, and both records are used as notification senders below.
  ASSERT_TRUE(own && other);
  // The new post travels as the notification's sender, a raw pointer, so `other` must hold the
  // record while it is delivered. The same goes for `own`.
  NotificationCenter::defaultCenter().postNotificationName(kNotificationPostFeedResultNotification, other.get());
  EXPECT_EQ(screen->feedsTableView()->feeds().size(), 20) << "a post of another topic stays out";
  NotificationCenter::defaultCenter().postNotificationName(kNotificationPostFeedResultNotification, own.get());
  const auto feeds = screen->feedsTableView()->feeds();
  // Asserted and not just expected, as the lines after it index into the list.
  ASSERT_EQ(feeds.size(), 21);
  EXPECT_TRUE(feeds.at(0)->isTop);
  EXPECT_EQ(feeds.at(1)->feedId, QStringLiteral("study40"));
}

// The threshold is inclusive and counts from where the last scroll came to rest: from 100 to 115
// moves nothing, from 100 to 116 hides the button, and the same distances upwards bring it back.
TEST_F(TaviFeedListScreensTest, TheEditButtonLeavesAfter16PointsDownAndReturnsAfter16Up) {
  auto screen = openTopic();
  auto table = screen->feedsTableView();
  auto button = screen->editButton();
  const double shown = button->center().y();
  // Hidden means moved down by twice the inset from the resting place, not removed from the
  // window.
  const double hidden = shown + 2 * TaviFeedTableViewController::kEditButtonInset;
  struct Case {
    const char* name;
    double from;
    double to;
    double start;
    double end;
  };
  const Case cases[] = {
      {"15 down", 100, 115, shown, shown},
      {"16 down", 100, 116, shown, hidden},
      {"15 up", 116, 101, hidden, hidden},
      {"16 up", 116, 100, hidden, shown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A scroll that came to rest at `from`, then a finger moving the list to `to`.
    table->setContentOffset(CGPoint(0, c.from));
    // Called by hand to make `from` the position that the next movement is measured against.
    table->scrollViewDidEndDecelerating(*table);
    // Setting the first offset may already have moved the button, so its start is fixed
    // afterwards.
    button->setCenter(CGPoint(button->center().x(), c.start));
    table->setContentOffset(CGPoint(0, c.to));
    screen_.runFor(0.5);
    EXPECT_DOUBLE_EQ(button->center().y(), c.end);
  }
}

TEST_F(TaviFeedListScreensTest, TheEditButtonOpensTheEditorOfThisTopicAndBackDismissesARootScreen) {
  auto screen = openTopic();
  screen->onClickEdit();
  screen_.runFor(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<VLComEditTableViewController>(navigation_->topViewController()));
  back();

  // The topic screen is the root of its own navigation controller, so there is nothing beneath it
  // to pop to and going back has to dismiss the whole controller.
  auto presented = std::make_shared<UINavigationController>(
      TaviTopicFeedViewController::initWithTopic(sampleTopic(CommunityListSample::emptyTopicId(), QStringLiteral("失物招领"))));
  navigation_->presentViewController(presented, false);
  screen_.runFor(1);
  std::static_pointer_cast<TaviTopicFeedViewController>(presented->topViewController())->popTopicFeed();
  screen_.runFor(1);
  EXPECT_EQ(navigation_->presentedViewController(), nullptr);
}

TEST_F(TaviFeedListScreensTest, AnEmptyTopicSaysThereAreNoPosts) {
  auto screen = openTopic(CommunityListSample::emptyTopicId(), QStringLiteral("失物招领"));
  EXPECT_FALSE(screen->feedsTableView()->noDataTipLabel()->isHidden());
  EXPECT_EQ(screen->feedsTableView()->noDataTipLabel()->text(), QStringLiteral("暂时没有消息咯"));
}

class TaviNearbyFeedTest : public TaviFeedListScreensTest {
protected:
  // The source factory is set on the class, not on a manager, so it would carry over into later
  // tests if it were not put back here.
  void TearDown() override {
    CLLocationManager::useDefaultSource();
    TaviFeedListScreensTest::TearDown();
  }
  // Only the latitude changes, so the distance between two such points is simply the difference of
  // their metres.
  static CLLocation northOfGate(double metres) {
    return CLLocation(CommunityListSample::latitudeNorthOfSecondCampus(metres),
                      CommunityListSample::kSecondCampusLongitude);
  }
};

// A given place replaces the device's position, so the screen has no use for a location manager
// and posts load without any permission.
TEST_F(TaviNearbyFeedTest, AroundAPlaceTheListMakesNoLocationManager) {
  CommunityLocation gate;
  gate.longitude = CommunityListSample::kSecondCampusLongitude;
  gate.latitude = CommunityListSample::kSecondCampusLatitude;
  auto screen = TaviNearbyFeedViewController::initWithLocation(gate, QStringLiteral("清华大学"));
  open(screen, [screen] { return screen->feedsTableView()->isLoadFinish(); });
  EXPECT_EQ(screen->locationManager(), nullptr);
  EXPECT_EQ(screen->feedsTableView()->feedType(), TaviFeedStyle::kFeedTypeNearby);
  ASSERT_FALSE(screen->feedsTableView()->feeds().isEmpty());
  EXPECT_EQ(screen->feedsTableView()->feeds().first()->feedId, QStringLiteral("near1"));
  EXPECT_TRUE(screen->title().isEmpty()) << "the title shows once, as the title view";
}

TEST_F(TaviNearbyFeedTest, ADeniedPermissionAlertsOnceAndTheListStaysEmpty) {
  CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::Denied);
  // A replay without fixes: no position can arrive, so an empty list is the result of the refusal
  // alone.
  CLLocationManager::setSourceFactory([] { return std::make_shared<LocationReplaySource>(QList<LocationReplaySource::Fix>{}); });
  auto screen = open(std::make_shared<TaviNearbyFeedViewController>());
  ASSERT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::message(), TaviNearbyFeedViewController::kNoPermissionMessage);
  EXPECT_EQ(AlertDriver::buttonTitles(), QStringList{QStringLiteral("好的")});
  ASSERT_TRUE(AlertDriver::pressButton(QStringLiteral("好的")));
  // The extra second gives a second alert the time to appear if one were coming.
  screen_.runFor(1);
  EXPECT_FALSE(AlertDriver::isShowing()) << "once";
  EXPECT_TRUE(screen->feedsTableView()->feeds().isEmpty());
}

TEST_F(TaviNearbyFeedTest, A60MetreMoveBringsANewPageAnd40MetresDoNot) {
  CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
  // Distance counts from the position last used for a page. The fix at 10 seconds is 60 metres
  // from the first and brings a new page; the one at 20 seconds is 100 metres from the start but
  // only 40 from the second, so it brings none.
  auto replay = std::make_shared<LocationReplaySource>(
      QList<LocationReplaySource::Fix>{{0, northOfGate(0)}, {10, northOfGate(60)}, {20, northOfGate(100)}});
  CLLocationManager::setSourceFactory([replay] { return replay; });
  auto screen = open(std::make_shared<TaviNearbyFeedViewController>());
  // Holding the requests keeps the old ones alive, so a new request cannot turn up at a freed
  // address and look like the previous one.
  QList<std::shared_ptr<CommunityListRequest>> requests;
  const auto note = [&] {
    if (requests.isEmpty() || requests.last() != screen->fetchFeedsController())
      requests.append(screen->fetchFeedsController());
  };
  // The clock steps while no page is out.
  for (int second = 0; second < 25; ++second) {
    settle();
    screen_.runFor(1);
    note();
  }
  settle();
  EXPECT_EQ(requests.size(), 2) << "the first fix and the 60-metre move";
  EXPECT_FALSE(screen->feedsTableView()->feeds().isEmpty());
}

TEST_F(TaviFeedListScreensTest, TheWebPageProbesOnceThenLoadsAndRefusesOtherSchemes) {
  struct Case {
    const char* name;
    QString path;
  };
  for (const Case& c : {Case{"the sample page", CommunityListSample::samplePagePath()},
                        Case{"a missing page", QStringLiteral("/community/missing.html")}}) {
    SCOPED_TRACE(c.name);
    // Clearing the log makes the count of two below belong to this page alone.
    server().clearRequests();
    auto page = open(TaviWebViewController::initWithUrl(rootUrl() + c.path));
    // Waits for both halves: the probe sets `authenticated`, then the web view loads the page.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->authenticated() && !page->webView()->isLoading(); }));
    settle();
    EXPECT_EQ(server().requestCount(c.path), 2) << "the probe and the page";
    EXPECT_TRUE(page->shouldStartLoadWithRequest(*page->webView(), QUrl(rootUrl() + c.path),
                                                 UIWebViewNavigationType::LinkClicked))
        << "later navigations load directly";
    EXPECT_FALSE(page->shouldStartLoadWithRequest(*page->webView(), QUrl(QStringLiteral("ftp://example.com/a")),
                                                  UIWebViewNavigationType::LinkClicked));
    back();
  }
  // An address with another scheme is turned down at the start: no probe connection is made and
  // the page stays unauthenticated.
  auto refused = open(TaviWebViewController::initWithUrl(QStringLiteral("ftp://example.com/file")));
  settle();
  EXPECT_FALSE(refused->authenticated());
  EXPECT_EQ(refused->urlConnection(), nullptr);
}

}  // namespace
