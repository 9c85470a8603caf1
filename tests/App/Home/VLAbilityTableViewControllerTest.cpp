/*
 * Drives a channel page through pulls and wheel turns against the development server and checks
 * what it asks for, shows and caches. A pull-down starts the list at page 1, and a pull-up asks
 * for the page in pageNumber. Requests end in the page number and the change flag; logged-in ones
 * also carry the user id after the item number. Subscriptions, the change flag and the login are
 * shared session state, so the tests set them before the page loads. The last test checks the
 * sample data that the others rely on.
 */
#include "Home/VLAbilityTableViewController.h"
#include "Home/VLColumnScrollerView.h"
#include "Home/VLNoSubscriptionImageView.h"
#include "Home/VLSortDetailModel.h"

#include "../Other/BnrCycleScrollViewTestAPI.h"
#include "ChannelRoutes.h"
#include "ChannelPageFixture.h"
#include "DesktopDriver.h"
#include "DevServerReply.h"
#include "Foundation/PropertyList.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLListBound.h"
#include "Other/VLLoginSingle.h"
#include "ScreenDriver.h"
#include "UIKit/RefreshFooter.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UINavigationController.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Overrides and request lookups need this prefix, while channelPaths() lists the paths without it.
const QString kChannelBase = DevServer::longBasePath();

// The ability page (item number 3).
class AbilityPageTest : public ChannelPageFixture {
protected:
  // The item number and the first-add flag are set before the page is shown, so they already hold
  // when its view appears.
  std::shared_ptr<VLAbilityTableViewController> makePage() {
    auto page = std::make_shared<VLAbilityTableViewController>();
    page->setItemNumber(3);
    page->setIsFirstAddTable(true);
    driver_.show(std::make_shared<UINavigationController>(page));
    return page;
  }
  void focus(VLAbilityTableViewController& page) { pullDown(*page.tableView()); }
  void loadMore(VLAbilityTableViewController& page) { pullUp(*page.footer()); }
  // Groups merge across pages, so the number of groups does not tell how many articles arrived;
  // this adds up the articles themselves.
  static qsizetype articleCount(const VLAbilityTableViewController& page) {
    qsizetype count = 0;
    for (const auto& group : page.columnTypeArray()) count += group->subArticleArray.size();
    return count;
  }
  // The server answers the categories the request lists: the four its sample channel has.
  static void subscribeTheSampleCategories() {
    for (const char* name : {"PPT", "沟通口才", "行动力", "时间管理"})
      VLSortDetailModel::threeTypeSubcription(QString::fromUtf8(name));
  }
  // Returns the group ids as text, in display order.
  static QStringList groupNames(const VLAbilityTableViewController& page) {
    QStringList names;
    for (const auto& group : page.columnTypeArray()) names << QString::number(group->ID);
    return names;
  }
};

}  // namespace

TEST_F(AbilityPageTest, LoggedOutWithoutSubscriptionsShowsTheEmptyStateAndAsksNothing) {
  auto page = makePage();
  page->updateFocus();
  // Leaves time for a request that should not be made to show up in the list.
  driver_.runFor(0.5);
  EXPECT_TRUE(channelPaths().isEmpty());
  EXPECT_EQ(page->noSubscriptionImageview()->superview(), page->tableView().get());
  EXPECT_EQ(page->tableView()->numberOfSections(), 0);
  // With neither a footer nor bouncing, the empty page offers nothing to pull.
  EXPECT_FALSE(page->tableView()->refreshFooter());
  EXPECT_FALSE(page->tableView()->bounces());
  EXPECT_TRUE(driver_.findByText(VLNoSubscriptionImageView::textForItemNumber(3)));
  driver_.saveScreenshot(QStringLiteral("home-ability-empty.png"));
}

TEST_F(AbilityPageTest, AWheelToTheEndOfTheListLoadsTheNextPage) {
  subscribeTheSampleCategories();
  VLCommonSingleValueModel::newinstance()->isChangeInterest = true;
  auto page = makePage();
  focus(*page);
  // The number names the next page to ask for, so it is 2 once page 1 has arrived.
  ASSERT_EQ(page->pageNumber(), 2);
  const qsizetype asked = channelPaths().size();
  DesktopDriver desktop;
  // A null target converts to window coordinates, which the simulated wheel works in.
  const CGPoint middle = page->tableView()->convertRectToView(page->tableView()->bounds(), nullptr).center();
  // The limit of 200 notches ends the loop even if the footer never starts; the request count
  // below then fails.
  for (int notch = 0; notch < 200 && !page->footer()->isRefreshing(); ++notch) desktop.wheel(middle, {0, -1});
  EXPECT_GT(page->tableView()->contentOffset().y(), 0);
  driver_.runFor(0.2);
  RunLoop::main().runUntil([&] { return !page->footer()->isRefreshing(); });
  driver_.runFor(0.3);
  // Turning the wheel up to the end must cause one request, not one per notch.
  EXPECT_EQ(channelPaths().size(), asked + 1);
  EXPECT_EQ(page->pageNumber(), 3);
  EXPECT_EQ(groupNames(*page), QStringList({"13", "14", "15", "17"}));
}

TEST_F(AbilityPageTest, PagesGroupAcrossRepliesAndAnEmptyPageIsAskedForAgain) {
  subscribeTheSampleCategories();
  VLCommonSingleValueModel::newinstance()->isChangeInterest = true;
  auto page = makePage();
  focus(*page);
  EXPECT_EQ(groupNames(*page), QStringList({"13", "14"})) << "A, B, A makes two groups";
  // The first and third articles share category 13, so its group holds two.
  EXPECT_EQ(page->columnTypeArray().at(0)->subArticleArray.size(), 2);
  EXPECT_EQ(page->pageNumber(), 2);
  EXPECT_EQ(page->tableView()->tableHeaderView(), std::static_pointer_cast<UIView>(page->scrollerView()));
  EXPECT_EQ(page->tableView()->refreshFooter(), page->footer());
  driver_.saveScreenshot(QStringLiteral("home-ability.png"));

  loadMore(*page);
  EXPECT_EQ(groupNames(*page), QStringList({"13", "14", "15", "17"})) << "a known category joins its group";
  // Page 2 brought one more article of category 13, which joined the existing group.
  EXPECT_EQ(page->columnTypeArray().at(0)->subArticleArray.size(), 3);
  loadMore(*page);
  EXPECT_EQ(page->pageNumber(), 4);
  // Holds the same group objects, so the later comparison shows that none was replaced, added or
  // moved.
  const auto before = page->columnTypeArray();
  // Both pulls ask for page 4. The answer marks the end, so the number does not move on.
  loadMore(*page);
  loadMore(*page);
  EXPECT_EQ(page->pageNumber(), 4) << "isLast keeps the page number";
  EXPECT_EQ(page->columnTypeArray(), before);
  focus(*page);
  // The last part is 1 only in the first request, which uses up the change flag; the closing
  // pull-down therefore asks for page 1 with 0.
  EXPECT_EQ(channelPaths(),
            QStringList({"/page/mainPageNoLogin/3/1/1", "/page/mainPageNoLogin/3/2/0", "/page/mainPageNoLogin/3/3/0",
                         "/page/mainPageNoLogin/3/4/0", "/page/mainPageNoLogin/3/4/0", "/page/mainPageNoLogin/3/1/0"}));
  // Logged out, the server knows no subscriptions, so the request carries the category ids itself.
  EXPECT_EQ(server().requests(kChannelBase + "/page/mainPageNoLogin/3/1/1").at(0).json().toObject().value("focusStr"),
            QJsonValue(QJsonArray{58, 62, 64, 71}));
  EXPECT_FALSE(QFile::exists(page->filename())) << "a logged-out page is never cached";
}

TEST_F(AbilityPageTest, TheLoggedInCacheIsShownOnlyToItsOwnUser) {
  logIn(7);
  VLSortDetailModel::threeTypeSubcription(QStringLiteral("PPT"));
  auto first = makePage();
  focus(*first);
  // The parts are item 3, user 7, page 1 and change flag 0.
  EXPECT_EQ(channelPaths().value(0), "/page/mainPage/3/7/1/0");
  ASSERT_TRUE(QFile::exists(first->filename()));

  // The same user sees the cache before the answer.
  server().setOverride(kChannelBase + "/page/mainPage/3/7/1/0", DevServerReply::silence());
  auto again = makePage();
  again->updateFocus();
  // The server stays silent and the run loop has not turned, so these two groups can only come
  // from the cache.
  EXPECT_EQ(again->columnTypeArray().size(), 2);
  // Showing the cache does not count as loading a page, so page 1 is still the one to ask for.
  EXPECT_EQ(again->pageNumber(), 1);

  // Another user, or nobody, never sees it; it is gone.
  logIn(8);
  server().setOverride(kChannelBase + "/page/mainPage/3/8/1/0", DevServerReply::silence());
  auto other = makePage();
  other->updateFocus();
  EXPECT_TRUE(other->columnTypeArray().isEmpty());
  EXPECT_TRUE(other->defineGifView());
  EXPECT_FALSE(QFile::exists(other->filename()));
}

TEST_F(AbilityPageTest, RepliesWithNullsOrNoPageKeepWhatIsShown) {
  subscribeTheSampleCategories();
  auto page = makePage();
  focus(*page);
  ASSERT_EQ(page->columnTypeArray().size(), 2);
  const QString path = kChannelBase + "/page/mainPageNoLogin/3/1/0";
  // This answer has no result at all, which leaves the shown articles alone but sets the page
  // number back to 1.
  server().setOverride(path, DevServerReply::json(QJsonObject{{"isLast", 1}}));
  focus(*page);
  EXPECT_EQ(page->columnTypeArray().size(), 2);
  EXPECT_EQ(page->pageNumber(), 1);
  // The answers come in turn: a page of nulls, a bare array, then an error. The first empties the
  // list, and the other two must neither fill it nor move the page number.
  for (const auto& reply :
       {DevServerReply::json(QJsonObject{{"result", QJsonValue()}, {"title", QJsonValue()}, {"isLast", QJsonValue()}}),
        DevServerReply::json(QJsonArray{}), DevServerReply::error(500)}) {
    server().setOverride(path, reply);
    focus(*page);
  }
  EXPECT_TRUE(page->columnTypeArray().isEmpty()) << "the page of nulls is an empty page";
  EXPECT_EQ(page->pageNumber(), 1) << "the failed first page is asked for again";
  // No banners are left, so the carousel no longer heads the table.
  EXPECT_NE(page->tableView()->tableHeaderView(), std::static_pointer_cast<UIView>(page->scrollerView()));
}

TEST_F(AbilityPageTest, AnAnswerToAReplacedReloadChangesNeitherThePageNumberNorTheCache) {
  logIn(7);
  VLSortDetailModel::threeTypeSubcription(QStringLiteral("PPT"));
  const QJsonObject full = ChannelRoutes::channelPage(3, 1, rootUrl());
  QJsonObject partial = full;
  // Keeps a single article, so that this answer can be told from the full one by its groups and
  // its cached size.
  partial["result"] = QJsonArray{full["result"].toArray().at(0)};
  // The first reload (the one that carries the change flag) answers last, with another page.
  DevServerReply late = DevServerReply::json(partial);
  // Long enough for the second request to be answered first.
  late.delay = 0.8;
  server().setOverride(kChannelBase + "/page/mainPage/3/7/1/1", late);
  server().setOverride(kChannelBase + "/page/mainPage/3/7/1/0", DevServerReply::json(full));
  // The first reload takes the flag and asks with 1, the second asks with 0; this gives the two
  // requests separate paths and so separate answers.
  VLCommonSingleValueModel::newinstance()->isChangeInterest = true;
  auto page = makePage();
  page->updateFocus();
  page->updateFocus();
  // Waits for both answers, the late one included, since the checks are about what it leaves
  // untouched.
  RunLoop::main().runUntil([&] { return channelPaths().size() == 2 && RunLoop::main().externalWork() == 0; }, 10);
  driver_.runFor(0.3);

  QStringList asked = channelPaths();
  // The order in which the two requests arrive is not part of the check.
  asked.sort();
  EXPECT_EQ(asked, (QStringList{"/page/mainPage/3/7/1/0", "/page/mainPage/3/7/1/1"}));
  // Only the current reload moves the number. Counting the late answer too would give 3 and skip a
  // page.
  EXPECT_EQ(page->pageNumber(), 2) << "the next pull asks for page 2";
  EXPECT_EQ(page->columnTypeArray().size(), 2);
  const auto cache = PropertyList::dictionaryWithContentsOfFile(page->filename());
  ASSERT_TRUE(cache);
  // The cache file is a dictionary keyed by item number as text.
  const QJsonObject cached = QJsonObject::fromVariantMap(*cache)["3"].toObject();
  EXPECT_EQ(cached["result"].toArray().size(), full["result"].toArray().size());
}

TEST_F(AbilityPageTest, ALoggedInPageWithNullsIsCachedWithoutThem) {
  logIn(7);
  VLSortDetailModel::threeTypeSubcription(QStringLiteral("PPT"));
  QJsonObject reply = ChannelRoutes::channelPage(3, 1, rootUrl());
  QJsonArray result = reply["result"].toArray();
  QJsonObject first = result[0].toObject();
  // One null sits inside an article and another, set below, at the top level, so removal has to
  // reach nested values.
  first["imageSrc"] = QJsonValue();
  result[0] = first;
  reply["result"] = result;
  reply["title"] = QJsonValue();
  server().setOverride(kChannelBase + "/page/mainPage/3/7/1/0", DevServerReply::json(reply));
  auto page = makePage();
  focus(*page);
  // Property lists have no null value, so one left in the page would keep the file from being
  // written.
  const auto cache = PropertyList::dictionaryWithContentsOfFile(page->filename());
  ASSERT_TRUE(cache) << "the cache was written";
  const QJsonObject cached = QJsonObject::fromVariantMap(*cache)["3"].toObject();
  EXPECT_FALSE(cached.contains("title"));
  // Only the null fields go; the article that held one stays.
  EXPECT_EQ(cached["result"].toArray().size(), result.size());
  EXPECT_FALSE(cached["result"].toArray().at(0).toObject().contains("imageSrc"));
}

// A server whose pages never end: the first page over and over, or new articles on every page. The channel keeps
// at most the bound, a repeated page adds nothing, and either ends the list: the footer says so and a pull asks
// for nothing more, until a pull-down starts the list again.
TEST_F(AbilityPageTest, PagesThatNeverEndStopAtARepeatedPageOrTheBound) {
  const QJsonObject sample = ChannelRoutes::channelPage(3, 1, rootUrl());
  const auto newArticles = [&](qint64 page, int count) {
    QJsonArray result;
    for (int i = 0; i < count; ++i) {
      // The sample's first two articles alternate, so the new ones fall into a few existing
      // categories.
      QJsonObject article = sample["result"].toArray().at(i % 2).toObject();
      // Ids stay distinct across pages as long as a page has at most 10000 articles: page 2,
      // article 5 becomes 20005.
      article["pageId"] = page * 10000 + i;
      result.append(article);
    }
    return QJsonObject{{"isLast", 0}, {"result", result}, {"title", QJsonArray()}};
  };
  struct Case {
    const char* name;
    std::function<QJsonObject(qint64 page)> answer;
    // The first entry is the count after the pull-down, the others the counts after each pull-up.
    QList<qsizetype> articlesAfterEachPull;
  };
  // The sample page has four articles, and repeating it adds none. With 400 new ones a page, the
  // third would make 1200 and is cut at 1000.
  const Case cases[] = {
      {"the first page again", [&](qint64) { return sample; }, {4, 4, 4, 4}},
      {"new articles on every page", [&](qint64 page) { return newArticles(page, 400); }, {400, 800, 1000, 1000}},
  };
  VLSortDetailModel::threeTypeSubcription(QStringLiteral("PPT"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().reset();
    server().setOverrideHandler("POST", kChannelBase + "/page/mainPageNoLogin/3/%ld/%ld",
                                [&c](const DevServerRequest& request) {
                                  // The pattern's first number is the page and the second the
                                  // change flag, so argument 0 picks the page to answer.
                                  return DevServerReply::json(c.answer(request.integerArgument(0)));
                                });
    auto page = makePage();
    focus(*page);
    QList<qsizetype> articles{articleCount(*page)};
    while (articles.size() < c.articlesAfterEachPull.size()) {
      loadMore(*page);
      articles.append(articleCount(*page));
    }
    EXPECT_EQ(articles, c.articlesAfterEachPull);
    EXPECT_EQ(page->footer()->state(), RefreshState::NoMoreData);
    const qsizetype asked = channelPaths().size();
    loadMore(*page);
    EXPECT_EQ(channelPaths().size(), asked) << "an ended list asks for no page";
    EXPECT_EQ(page->footer()->state(), RefreshState::NoMoreData);

    focus(*page);
    // The list shrinks back to one page, so the earlier articles are replaced and not added to.
    EXPECT_EQ(articleCount(*page), c.articlesAfterEachPull.front()) << "a pull-down starts the list again";
    EXPECT_EQ(page->footer()->state(), RefreshState::Idle);
    loadMore(*page);
    // Two more requests: the pull-down and the pull-up after it, which shows that the ended state
    // was lifted.
    EXPECT_EQ(channelPaths().size(), asked + 2);
  }
}

// A hostile answer: the sample page with 3,000 banners (about 2 MB) over two pictures, by turns. The carousel shows
// a handful, the page keeps and caches only those, and each picture is downloaded once.
TEST_F(AbilityPageTest, AnAnswerOfThousandsOfBannersShowsAFewAndDownloadsEachPictureOnce) {
  logIn(7);
  VLSortDetailModel::threeTypeSubcription(QStringLiteral("PPT"));
  QJsonObject reply = ChannelRoutes::channelPage(3, 1, rootUrl());
  const QJsonObject sampleBanner = reply["title"].toArray().at(0).toObject();
  QJsonArray banners;
  for (int i = 0; i < 3000; ++i) {
    QJsonObject banner = sampleBanner;
    // Each banner gets its own id, so the cut to the limit cannot come from dropping repeats.
    banner["pageId"] = 900000 + i;
    banner["pageTitle"] = QString(QStringLiteral("横幅 %1 ").arg(i) + QStringLiteral("长标题").repeated(100));
    // Even and odd banners share one picture each.
    banner["imageSrc"] = QString(rootUrl() + QStringLiteral("/images/hostile-banner-%1.png").arg(i % 2));
    banners.append(banner);
  }
  reply["title"] = banners;
  for (int picture = 0; picture < 2; ++picture)
    server().setOverride(QStringLiteral("/images/hostile-banner-%1.png").arg(picture),
                         DevServerReply::data("image/png", pngBytes(QColor::fromHsv(picture * 60, 200, 200))));
  server().setOverride(kChannelBase + "/page/mainPage/3/7/1/0", DevServerReply::json(reply));

  auto page = makePage();
  focus(*page);
  // The pictures load after the page itself, so wait until no download is left before looking at
  // them.
  RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 10);
  driver_.runFor(0.3);

  EXPECT_EQ(page->columnTypeArray().size(), 2) << "the articles stay whole";
  ASSERT_EQ(page->columnScrollerImageArray().size(), VLListBound::kMaxBanners);
  const auto carousel = page->scrollerView()->scrollerView();
  EXPECT_EQ(carousel->imageURLStringsGroup().size(), VLListBound::kMaxBanners);
  // Slides that share a picture must all receive it, though it is fetched once.
  for (const auto& image : BnrCycleScrollViewTestAPI(*carousel).imagesGroup())
    EXPECT_GT(image->size().width(), 0) << "a page kept its placeholder";
  for (int picture = 0; picture < 2; ++picture)
    EXPECT_EQ(server().requests(QStringLiteral("/images/hostile-banner-%1.png").arg(picture)).size(), 1) << picture;
  const auto cache = PropertyList::dictionaryWithContentsOfFile(page->filename());
  ASSERT_TRUE(cache);
  // The cached page holds the shortened banner list, not the 3000 that were received.
  EXPECT_EQ(QJsonObject::fromVariantMap(*cache)["3"].toObject()["title"].toArray().size(), VLListBound::kMaxBanners);
}

TEST(ChannelRoutes, ServesThreePagesThenIsLastWithPinnedCategoriesFirst) {
  // Items 2 to 5 are the four channels. Page 3 still has articles, and page 4 is the one that
  // reports the end, which the paging tests above depend on.
  for (qint64 item = 2; item <= 5; ++item) {
    EXPECT_EQ(ChannelRoutes::channelPage(item, 1, "http://h").value("isLast").toInt(), 0);
    EXPECT_FALSE(ChannelRoutes::channelPage(item, 3, "http://h").value("result").toArray().isEmpty());
    EXPECT_EQ(ChannelRoutes::channelPage(item, 4, "http://h").value("isLast").toInt(), 1);
  }
  // Names the category of the first article on page 1, given the pinned ids with the newest first.
  const auto first = [](const QList<qint64>& pinned) {
    return ChannelRoutes::channelPage(2, 1, "http://h", pinned)
        .value("result")
        .toArray()
        .at(0)["thirdTypeName"]
        .toString();
  };
  EXPECT_EQ(first({}), QStringLiteral("物理"));
  EXPECT_EQ(first({33}), QStringLiteral("金融学")) << "a pinned category leads";
  // 19 stands ahead of 33 in the list, so its category leads although both are pinned.
  EXPECT_EQ(first({19, 33}), QStringLiteral("计算机")) << "the latest pinned first";
}
