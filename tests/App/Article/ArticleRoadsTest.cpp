// Every road by which the shell opens an article, to the loaded page.
#include "ArticleRoad.h"

#include "Shell/ShellTestFixture.h"
#include "Shell/VLAppRoutes.h"
#include "Shell/rootViewController.h"

#include "Home/VLHomeAllData.h"
#include "Home/VLHomeArticleModel.h"
#include "Home/VLChannelTableViewController.h"
#include "Home/VLColumnModel.h"
#include "Home/VLColumnScrollerView.h"
#include "Home/VLHomeMainTableViewController.h"
#include "Home/VLMainViewController.h"
#include "Home/VLSearchViewController.h"
#include "Home/VLSortDetailHeadModel.h"
#include "Home/VLSortDetailModel.h"
#include "Home/VLSortDetailViewControl.h"

#include "AlertDriver.h"
#include "Chat/ZelChatViewController.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLDefineGifView.h"
#include "Other/VLRoutes.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLWebviewInfoModel.h"
#include "Foundation/JSON.h"
#include "UIKit/NSIndexPath.h"
#include "Foundation/UserDefaults.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UISearchBar.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UITableView.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIWindow.h"
#include "UIKit/UIViewAnimation.h"
#include "UIKit/UserInput.h"
#include "UIKit/WebEngineLoader.h"
#include "UIKit/WindowNextFrame.h"

#include <QRasterWindow>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

const QVariantMap kArticlePush = {{"aps", QVariantMap{{"alert", "新文章：图书馆占座的十种方法"}}},
                                  {"pageId", 1},
                                  {"pageTitle", "图书馆占座的十种方法"},
                                  {"imageSrc", ""},
                                  {"secondType", "19"},
                                  {"thirdTypeName", "经验交流"}};

class ArticleRoadsTest : public ShellTestFixture {
protected:
  void SetUp() override {
    ShellTestFixture::SetUp();
    UserDefaults::standardUserDefaults().setBool(true, "firstLaunch");
  }
  std::shared_ptr<UINavigationController> tab(size_t index) const {
    return std::dynamic_pointer_cast<UINavigationController>(
        delegate_->rootVC()->rootTabBarController()->viewControllers()[index]);
  }
  void showTab(size_t index) {
    auto tabs = delegate_->rootVC()->rootTabBarController();
    tabs->setSelectedIndex(index);
    RunLoop::main().runFor(0.1);
  }
};

TEST_F(ArticleRoadsTest, APushWhileActiveOpensOnTheVisibleRootAfterView) {
  launch();
  RunLoop::main().runFor(0.1);
  UIApplication::sharedApplication().receiveRemoteNotification(kArticlePush);
  EXPECT_FALSE(ArticleRoad::topArticle(tab(0)));
  ASSERT_TRUE(AlertDriver::pressButton("查看"));
  EXPECT_TRUE(ArticleRoad::opensArticle(tab(0), 1));
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->TitleIsroot);
  EXPECT_TRUE(ArticleRoad::topArticle(tab(0))->hidesBottomBarWhenPushed());
}

TEST_F(ArticleRoadsTest, APushTappedInTheBackgroundOpensAtOnce) {
  launch();
  RunLoop::main().runFor(0.1);
  auto& application = UIApplication::sharedApplication();
  application.enterBackground();
  application.receiveRemoteNotification(kArticlePush);
  EXPECT_FALSE(AlertDriver::isShowing());
  EXPECT_TRUE(ArticleRoad::opensArticle(tab(0), 1));
}

// 精选 → an article, then a message notification tapped: the chat shows its bar with its title and back button,
// as it does opened from 精选, and the article hides the bar again once the chat goes.
TEST_F(ArticleRoadsTest, AChatANotificationOpensOverAnArticleShowsItsBar) {
  launch();
  RunLoop::main().runFor(0.1);
  auto& application = UIApplication::sharedApplication();
  application.enterBackground();
  application.receiveRemoteNotification(kArticlePush);
  ASSERT_TRUE(ArticleRoad::opensArticle(tab(0), 1));
  ASSERT_TRUE(tab(0)->isNavigationBarHidden());

  application.receiveLocalNotification({{"rc", QVariantMap{{"cType", "PR"}, {"fId", "1101"}, {"tId", "1101"}}}});
  RunLoop::main().runFor(1);
  auto chat = std::dynamic_pointer_cast<ZelChatViewController>(tab(0)->topViewController());
  ASSERT_TRUE(chat);
  RunLoop::main().runUntil([&] { return chat->title() == QStringLiteral("阿杰"); }, 10);
  const auto title = chat->navigationItem()->titleView();
  const auto back = chat->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(title && back && back->customView());
  EXPECT_TRUE(UserInput::isVisible(*title));
  EXPECT_TRUE(UserInput::isVisible(*back->customView()));
  EXPECT_TRUE(UserInput::findByText(QStringLiteral("阿杰")));

  tab(0)->popViewControllerAnimated(false);
  RunLoop::main().runFor(0.5);
  EXPECT_TRUE(ArticleRoad::topArticle(tab(0)));
  EXPECT_TRUE(tab(0)->isNavigationBarHidden());
}

using ArticleRoadsDeathTest = ArticleRoadsTest;

// The web engine's first start holds the main thread for a moment. A tapped push raises the window: the article
// screen shows its loading state first, and the engine starts only then. In a process of its own (death tests
// start the binary afresh), where no earlier case has started the engine; the exit code says which step failed.
TEST_F(ArticleRoadsDeathTest, ATappedPushShowsTheLoadingArticleBeforeTheEngineStarts) {
  const auto tapPush = [this] {
    // The process of its own hears no per-case resets: the route table is filled here, as the program's main does.
    VLAppRoutes::registerAll();
    launch();
    RunLoop::main().runFor(0.1);
    if (WebEngineLoader::isLoaded()) std::_Exit(2);
    auto& application = UIApplication::sharedApplication();
    application.enterBackground();
    application.receiveRemoteNotification(kArticlePush);
    auto screen = ArticleRoad::topArticle(tab(0));
    if (!screen) std::_Exit(3);
    auto page = screen->infoTableVC();
    const auto loading = page->defineGifView();
    if (!loading || !loading->window() || page->commentTableView()->alpha() != 0) std::_Exit(4);
    if (WebEngineLoader::isLoaded()) std::_Exit(5);
    if (!ArticleRoad::opensArticle(tab(0), 1)) std::_Exit(6);
    std::_Exit(0);
  };
  EXPECT_EXIT(tapPush(), ::testing::ExitedWithCode(0), "");
}

// The window a display shows, standing in for the program's on the offscreen platform: each of its frames is told
// to WindowNextFrame, as the program's window tells its own.
class DisplayedWindow : public QRasterWindow {
protected:
  void paintEvent(QPaintEvent*) override { WindowNextFrame::shared().painted(); }
};

// The first article tapped after a launch slides in with its loading state, and the engine's start (which holds the
// main thread for a moment) waits until it has come to rest: started on the first frame of the slide, it left the
// person looking at the home page for as long as it took. In a process of its own, as above.
TEST_F(ArticleRoadsDeathTest, TheFirstArticleTappedSlidesInWithItsLoadingStateBeforeTheEngineStarts) {
  const auto tapArticle = [this] {
    VLAppRoutes::registerAll();
    launch();
    DisplayedWindow display;
    display.resize(100, 100);
    display.show();
    display.requestActivate();
    if (!RunLoop::main().runUntil([&] { return display.isActive() && display.isExposed(); }, 5.0)) std::_Exit(2);
    WindowNextFrame::shared().setWindow(&display);
    if (!RunLoop::main().runUntil([] { return !VLHomeAllData::shareInstance()->subJectList.isEmpty(); }, 20))
      std::_Exit(3);
    // The notice over the page at launch goes.
    const auto noticeShown = [] {
      return UserInput::find<ProgressHUD>([](const ProgressHUD& hud) { return UserInput::isVisible(hud); });
    };
    if (!RunLoop::main().runUntil([&] { return !noticeShown(); }, 20)) std::_Exit(3);
    // An article tile of the recommend page's first screen.
    UIView* tile = nullptr;
    for (const auto& list : VLHomeAllData::shareInstance()->subJectList)
      for (const auto& model : list)
        if (!tile && !model->pageTitle.isEmpty()) tile = UserInput::findByText(model->pageTitle);
    if (!tile || WebEngineLoader::isLoaded()) std::_Exit(4);
    UserInput().tap(tile);
    std::shared_ptr<VLInfoWebViewController> screen;
    RunLoop::main().runUntil([&] { return bool(screen = ArticleRoad::topArticle(tab(0))); }, 1.0);
    if (!screen) std::_Exit(5);
    const auto loading = screen->infoTableVC()->defineGifView();
    if (!loading || !loading->window()) std::_Exit(6);
    // Frame by frame: the engine is not started while the screen still slides in.
    bool slid = false;
    const double until = RunLoop::main().now() + 10;
    while (RunLoop::main().now() < until) {
      const bool sliding = UIViewAnimation::isAnimating(*screen->view());
      slid = slid || sliding;
      if (WebEngineLoader::isLoaded()) {
        if (sliding) std::_Exit(7);
        break;
      }
      RunLoop::main().runFor(1.0 / 60);
    }
    if (!slid || !WebEngineLoader::isLoaded() || !loading->window()) std::_Exit(8);
    WindowNextFrame::shared().setWindow(nullptr);
    if (!ArticleRoad::opensArticle(tab(0), VLWebviewInfoModel::newinstance()->pageId)) std::_Exit(9);
    std::_Exit(0);
  };
  EXPECT_EXIT(tapArticle(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ArticleRoadsTest, ALaunchPushOpensFromTheChannelContainer) {
  launch({{UIApplicationLaunchOptionsRemoteNotificationKey, kArticlePush}});
  RunLoop::main().runFor(0.1);
  EXPECT_TRUE(ArticleRoad::opensArticle(tab(0), 1));
  EXPECT_EQ(tab(0)->viewControllers().size(), 2u);
}

TEST_F(ArticleRoadsTest, ClickOneRemoteOpensOnTheVisibleTabRootOnly) {
  launch();
  showTab(3);
  VLWebviewInfoModel::newinstance()->setWebviewInfo(QJsonObject::fromVariantMap(kArticlePush));
  VLCommonSingleValueModel::newinstance()->TitleIsroot = true;
  NotificationCenter::defaultCenter().postNotificationName("ClickOneRemote");
  EXPECT_TRUE(ArticleRoad::opensArticle(tab(3), 1));
  EXPECT_FALSE(ArticleRoad::topArticle(tab(0)));
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->TitleIsroot);
}

}  // namespace

TEST_F(ArticleRoadsTest, AnArticleTappedInTheRecommendChannelOpensOnTheChannelsTab) {
  launch();
  auto page = delegate_->rootVC()->mainViewController()->recViewController();
  ASSERT_TRUE(page);
  ASSERT_TRUE(RunLoop::main().runUntil([] { return !VLHomeAllData::shareInstance()->subJectList.isEmpty(); }, 20));
  const qint64 pageId = jsonInteger(VLHomeAllData::shareInstance()->subJectList.at(0).at(1)->pageId);
  page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(1, 2));
  EXPECT_TRUE(ArticleRoad::opensArticle(tab(0), pageId));
}

TEST_F(ArticleRoadsTest, ABannerArticleOfASubjectChannelOpensOnTheChannelsTab) {
  launch();
  // A subject the reader subscribed, so that the channel has articles to show.
  VLSortDetailModel::threeTypeSubcription(QStringLiteral("物理"));
  auto container = delegate_->rootVC()->mainViewController();
  // The channel page is made when the pager first shows it.
  container->scrol()->setContentOffset(CGPoint(UIScreen::mainScreen().bounds().width(), 0));
  auto channel = std::dynamic_pointer_cast<VLChannelTableViewController>(container->tableVCArray()[1]);
  ASSERT_TRUE(channel);
  channel->updateFocus();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !channel->columnScrollerImageArray().isEmpty(); }, 20));
  const qint64 pageId = jsonInteger(channel->columnScrollerImageArray().at(0)->pageId);
  channel->cycleScrollView(*channel->scrollerView()->scrollerView(), 0);
  EXPECT_TRUE(ArticleRoad::opensArticle(tab(0), pageId));
}

TEST_F(ArticleRoadsTest, ASearchResultOpensOverTheSearch) {
  launch();
  auto search = std::make_shared<VLSearchViewController>();
  tab(0)->pushViewController(search, false);
  search->searchBar()->setText(QStringLiteral("校园"));
  search->searchBarSearchButtonClicked(*search->searchBar());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !search->titleArray().isEmpty(); }, 20));
  RunLoop::main().runFor(VLSearchViewController::kShowResultsDelay);
  const qint64 pageId = jsonInteger(search->titleArray().at(0)->pageId);
  search->didSelectRowAtIndexPath(*search->tableView(), NSIndexPath::indexPathForRow(0, 1));
  EXPECT_TRUE(ArticleRoad::opensArticle(tab(0), pageId));
  EXPECT_EQ(tab(0)->viewControllers().size(), 3u);
}

TEST_F(ArticleRoadsTest, AnArticleOfACategoryPageOpensOverThePage) {
  launch();
  const auto node = VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(QStringLiteral("物理"));
  ASSERT_TRUE(node);
  auto category =
      std::dynamic_pointer_cast<VLSortDetailViewControl>(VLRoutes::make(VLCategoryRoute::fromChannel(*node)));
  ASSERT_TRUE(category);
  tab(0)->pushViewController(category, false);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !category->threeArray().isEmpty(); }, 20));
  const qint64 pageId = jsonInteger(category->threeArray().at(0)->pageId);
  category->didSelectItemAtIndexPath(*category->collectionView(), NSIndexPath::indexPathForItem(0, 0));
  EXPECT_TRUE(ArticleRoad::opensArticle(tab(0), pageId));
  EXPECT_EQ(tab(0)->viewControllers().size(), 3u);
}
