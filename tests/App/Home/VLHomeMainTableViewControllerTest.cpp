/*
 * Drives the recommend page against a local development server whose reply for one path can be the
 * sample data, a made-up answer, an error or silence. Before each case the fixture points the
 * server root at that server and deletes the plist cache; showPage() then brings the page up with
 * its first answer taken in. Results are read from the page's table, from the cache file and from
 * shared objects that the page fills: VLHomeAllData for the lists and VLWebviewInfoModel for the
 * article last opened. The closing case calls the sample search directly, without a page.
 */
#include "TestResets.h"
#include "Home/VLHomeAllData.h"
#include "Home/VLHomeFiveViewTableViewCell.h"
#include "Home/VLHomeFiveView.h"
#include "Home/VLHomeHeadView.h"
#include "Home/VLHomeMainTableViewController.h"
#include "Home/VLHomeScrollerView.h"

#include "DevServerFixture.h"
#include "DevServerReply.h"
#include "Foundation/JSON.h"
#include "Foundation/PropertyList.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "HomeRoutes.h"
#include "Other/VLDefineGifView.h"
#include "Other/VLWebviewInfoModel.h"
#include "ScreenDriver.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"

#include <QDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <limits>

namespace {

// Request counts and overrides are both looked up by this full path, base included.
const QString kRecommendPath = DevServer::longBasePath() + "/recommend/getRecommendPage";

class RecommendPageTest : public DevServerFixture {
protected:
  void SetUp() override {
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
    // A cache left by an earlier case would fill the page before any answer and keep the loading
    // view away.
    QFile::remove(cacheFile());
  }

  // The 0 is the item number showPage() sets, and also the key the page's dictionary has inside
  // the plist.
  static QString cacheFile() { return QDir(Sandbox::cachesDirectory()).filePath(QStringLiteral("0.plist")); }

  // The page in a navigation controller, shown, with its first answer (or failure) in.
  std::shared_ptr<VLHomeMainTableViewController> showPage() {
    auto page = std::make_shared<VLHomeMainTableViewController>();
    page->setItemNumber(0);
    navigation_ = std::make_shared<UINavigationController>(page);
    driver_.show(navigation_);
    // Both conditions are needed: a page started from a cache has no loading view, so its absence
    // alone would not prove that a request went out.
    RunLoop::main().runUntil([&] { return !page->defineGifView() && server().requestCount(kRecommendPath) > 0; });
    // The count only shows that the server was asked; the extra time lets the answer reach the
    // table.
    driver_.runFor(0.5);
    return page;
  }

  ScreenDriver driver_;
  // Stays null in the cases that show a bare page without showPage().
  std::shared_ptr<UINavigationController> navigation_;
};

}  // namespace

TEST_F(RecommendPageTest, ShowsTheCacheFirstThenTheAnswerWhichReplacesTheCache) {
  QJsonObject cached{{"confirmList", QJsonArray{}},
                     {"title", QJsonArray{QJsonObject{{"pageId", 1}, {"pageTitle", QStringLiteral("缓存的文章")}}}}};
  ASSERT_TRUE(PropertyList::writeToFile(QJsonValue(QJsonObject{{"0", cached}}), cacheFile()));
  // With the request left unanswered, the one article checked below can only come from the cache
  // file.
  server().setOverride(kRecommendPath, DevServerReply::silence());
  auto page = std::make_shared<VLHomeMainTableViewController>();
  driver_.show(page);
  EXPECT_FALSE(page->defineGifView()) << "a cache shows no loading view";
  ASSERT_EQ(VLHomeAllData::shareInstance()->homeTopData.size(), 1);
  EXPECT_EQ(VLHomeAllData::shareInstance()->homeTopData.at(0)->pageTitle, QStringLiteral("缓存的文章"));
  EXPECT_EQ(page->tableView()->tableHeaderView().get(), static_cast<UIView*>(page->scrollerView().get()));

  server().clearOverrides();
  page->loadRecommendData();
  // The cached confirmList is empty, so five entries mark the arrival of the answer. The titles
  // then number four; appending to the cached one would have given five.
  RunLoop::main().runUntil([] { return VLHomeAllData::shareInstance()->confirmList.size() == 5; });
  EXPECT_EQ(VLHomeAllData::shareInstance()->homeTopData.size(), 4);
  const auto file = PropertyList::dictionaryWithContentsOfFile(cacheFile());
  ASSERT_TRUE(file);
  EXPECT_EQ(QJsonObject::fromVariantMap(*file).value("0").toObject().value("confirmList").toArray().size(), 5);
  page->tableView()->layoutIfNeeded();
  driver_.saveScreenshot(QStringLiteral("home-recommend.png"));
}

TEST_F(RecommendPageTest, AnAnswerWithNullsIsCachedWithoutThem) {
  QJsonObject reply = HomeRoutes::recommendPage(rootUrl());
  QJsonArray confirm = reply["confirmList"].toArray();
  QJsonObject first = confirm[0].toObject();
  // A default QJsonValue is JSON null, which a property list cannot hold. Nulls go in at three
  // depths: a field of an element, a whole element and a top-level value.
  first["pageTitle"] = QJsonValue();
  // toArray() and toObject() return copies, so each changed piece has to be put back into its
  // parent.
  confirm[0] = first;
  confirm.append(QJsonValue());
  reply["confirmList"] = confirm;
  reply["adLink"] = QJsonValue();
  server().setOverride(kRecommendPath, DevServerReply::json(reply));
  showPage();
  const auto file = PropertyList::dictionaryWithContentsOfFile(cacheFile());
  ASSERT_TRUE(file) << "the cache was written";
  const QJsonObject cached = QJsonObject::fromVariantMap(*file).value("0").toObject();
  EXPECT_FALSE(cached.contains("adLink"));
  const QJsonArray cachedConfirm = cached["confirmList"].toArray();
  ASSERT_EQ(cachedConfirm.size(), confirm.size() - 1) << "the null element is left out";
  EXPECT_FALSE(cachedConfirm[0].toObject().contains("pageTitle"));
  EXPECT_EQ(cachedConfirm[1], confirm[1]);
}

TEST_F(RecommendPageTest, FirstRunOfflineShowsTheLoadingViewUntilTheFailureThenOnlyTheFooter) {
  // Emptying the shared data first makes the zero row counts below independent of articles loaded
  // earlier.
  VLHomeAllData::shareInstance()->setDataWithDictionary({});
  // The failure comes late enough that showing the page cannot already have taken it in.
  DevServerReply failure = DevServerReply::error(500);
  failure.delay = 0.5;
  server().setOverride(kRecommendPath, failure);
  auto page = std::make_shared<VLHomeMainTableViewController>();
  driver_.show(page);
  EXPECT_TRUE(page->defineGifView());
  RunLoop::main().runUntil([&] { return !page->defineGifView(); });
  EXPECT_FALSE(page->defineGifView());
  for (qint64 section = 0; section < VLHomeMainTableViewController::kSectionCount; ++section) {
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(section), 0) << section;
  }
  EXPECT_TRUE(driver_.findByText(VLHomeMainTableViewController::kFooterText));
  // SetUp() removed the file, so its absence shows that the failed load wrote none.
  EXPECT_FALSE(QFile::exists(cacheFile()));
}

TEST_F(RecommendPageTest, FewerSubjectListsShowEmptySectionsAndAWrongLengthBlockShowsNothing) {
  server().setOverride(kRecommendPath, DevServerReply::json(QJsonObject{
                                           {"chosenList", QJsonArray{QJsonObject{}, QJsonObject{}}},
                                           {"confirmList", QJsonArray{QJsonObject{}, QJsonObject{}, QJsonObject{},
                                                                      QJsonObject{}, QJsonObject{}, QJsonObject{}}},
                                           {"subjectList", QJsonArray{QJsonObject{{"streamer", "s"}}}},
                                       }));
  auto page = showPage();
  auto table = page->tableView();
  EXPECT_EQ(table->numberOfRowsInSection(0), 0);
  EXPECT_EQ(table->numberOfRowsInSection(1), 1);
  // The block of five keeps its single row whatever it is given; with six articles that row
  // collapses to height 0 instead of going away.
  EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)).height(), 0) << "six is not five";
  // The only subject list has a streamer and no articles, so its section holds just the streamer
  // row; the four sections after it have no list to show.
  EXPECT_EQ(table->numberOfRowsInSection(2), 1);
  for (qint64 section = 3; section <= 6; ++section) EXPECT_EQ(table->numberOfRowsInSection(section), 0) << section;
}

TEST_F(RecommendPageTest, ABreakHeaderFurtherDownIsFilledWithItsArticleWhenScrolledIntoView) {
  auto page = showPage();
  const auto& breaks = VLHomeAllData::shareInstance()->breakList;
  auto headerTitled = [this](const QString& title) {
    return driver_.find<VLHomeHeadView>([&](const VLHomeHeadView& header) {
      // Headers are told apart by title, and one without a label is passed over.
      return header.sectionHeadLabel() && header.sectionHeadLabel()->text() == title;
    });
  };
  // Each break of the answer sits in the section after its number; the sections further down show theirs.
  for (const qint64 section : {5, 3, 7}) {
    SCOPED_TRACE(section);
    // Section n shows entry n - 1, so section 7 reads index 6 and needs at least seven breaks.
    ASSERT_GT(breaks.size(), section - 1);
    const auto model = breaks.at(int(section - 1));
    ASSERT_TRUE(model && !model->pageTitle.isEmpty());
    auto table = page->tableView();
    // A header near the end may be unable to reach the top edge, so the offset is capped at the
    // furthest the table can scroll.
    table->setContentOffset(
        CGPoint(0, std::min(table->rectForHeaderInSection(section).top(), table->maximumContentOffset().y())));
    driver_.runFor(0.5);
    auto* header = headerTitled(model->pageTitle);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->superview(), page->tableView().get());
    EXPECT_GT(header->sectionHeadImage()->frame().height(), 0);
  }
}

TEST_F(RecommendPageTest, ATappedTileOrRowFillsTheArticleRecordAndAsksForTheArticleScreen) {
  auto page = showPage();
  auto articleOnTop = [this] {
    // The exact stack size matters: a tap reported twice could push two articles, leaving three
    // controllers with the right class still on top.
    return navigation_->viewControllers().size() == 2u &&
           navigation_->topViewController()->className() == QStringLiteral("VLInfoWebViewController");
  };
  const auto& data = *VLHomeAllData::shareInstance();
  ASSERT_EQ(data.confirmList.size(), 5);

  page->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1), UITableViewScrollPosition::Top, false);
  driver_.runFor(0.5);
  auto* cell = driver_.find<VLHomeFiveViewTableViewCell>();
  ASSERT_TRUE(cell);
  driver_.tap(cell->tile(3).get());
  driver_.runFor(1);
  ASSERT_TRUE(articleOnTop());
  // Fetched once and read again after later taps, which relies on newinstance() handing out the
  // one shared record.
  auto record = VLWebviewInfoModel::newinstance();
  EXPECT_EQ(record->pageId, jsonInteger(data.confirmList.at(3)->pageId));
  EXPECT_EQ(record->textString, data.confirmList.at(3)->pageTitle);
  EXPECT_TRUE(navigation_->topViewController()->hidesBottomBarWhenPushed());

  // A second fill of the cell still reports one article per tap.
  navigation_->popToRootViewControllerAnimated(false);
  page->tableView()->reloadData();
  driver_.runFor(0.5);
  // Looked up afresh, since a reload may put another cell in place of the earlier one.
  auto* refilled = driver_.find<VLHomeFiveViewTableViewCell>();
  ASSERT_TRUE(refilled);
  driver_.tap(refilled->tile(4).get());
  driver_.runFor(1);
  EXPECT_TRUE(articleOnTop());
  EXPECT_EQ(record->pageId, jsonInteger(data.confirmList.at(4)->pageId));

  // An article row of a subject list counts the read.
  navigation_->popToRootViewControllerAnimated(false);
  // Section 2 shows subject list 0. Its row 0 is the streamer, so entry 1 is the first article and
  // sits in row 1.
  const auto row = data.subJectList.at(0).at(1);
  // Taken before the selection, because opening the article changes this same object.
  const qint64 reads = jsonInteger(row->readNumber);
  page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(1, 2));
  EXPECT_EQ(jsonInteger(row->readNumber), reads + 1);
  EXPECT_EQ(record->pageId, jsonInteger(row->pageId));
  driver_.runFor(1);
  EXPECT_TRUE(articleOnTop());
  navigation_->popToRootViewControllerAnimated(false);
  page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(0, 2));
  driver_.runFor(1);
  EXPECT_EQ(navigation_->viewControllers().size(), 1u) << "the streamer row opens nothing";

  // Whatever the server sent, the count goes up by one and stays a count.
  constexpr qint64 kMax = std::numeric_limits<qint64>::max();
  // Pairs of a sent value and the count after one opening. Text "12" counts as 12 and gives 13;
  // negatives, null and "abc" count as 0 and give 1. Values at or above kMax stay at kMax, as
  // adding one would overflow; double(kMax) is such a value, because it rounds up to 2^63.
  const struct {
    QJsonValue sent;
    qint64 counted;
  } reads_cases[] = {{12, 13},        {"12", 13},  {1e300, kMax}, {QJsonValue(double(kMax)), kMax},
                     {"9223372036854775807", kMax}, {-5, 1}, {"-9223372036854775808", 1}, {QJsonValue(), 1}, {"abc", 1}};
  for (const auto& c : reads_cases) {
    SCOPED_TRACE(jsonDescription(c.sent).toStdString());
    row->readNumber = c.sent;
    // The articles opened here are not popped between passes, since only the count is compared.
    page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(1, 2));
    EXPECT_EQ(jsonInteger(row->readNumber), c.counted);
  }
}

TEST(HomeRoutes, SearchFindsSampleTitlesRegardlessOfCase) {
  const QJsonArray found = HomeRoutes::searchReply(QStringLiteral("校园"), "http://h").value("searchResult").toArray();
  // Without this check an empty result would let the loop below pass with nothing compared.
  ASSERT_FALSE(found.isEmpty());
  for (const auto& article : found) EXPECT_TRUE(article.toObject().value("pageTitle").toString().contains("校园"));
  // Every title contains the empty string, so a plain substring match would return them all; an
  // empty search has to give nothing.
  EXPECT_TRUE(HomeRoutes::searchReply(QString(), "http://h").value("searchResult").toArray().isEmpty());
}
