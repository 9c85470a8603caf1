/*
 * Checks the channel page that groups articles into one section per subscribed category: its
 * paging, its empty state, pinning categories to the top and opening a category or an article. The
 * cases subscribe first, then build the page with makePage() and load it with focus() and
 * loadMore(), as the subscriptions decide what is asked for. A pin shows in three places: the
 * page's sections, the flag on the category's node and the flat list in VLLoginSingle. The pinning
 * cases check that these change together and, after a refusal or failure, go back together.
 */
#include "Home/VLNoSubscriptionImageView.h"
#include "Home/VLSortDetailHeadModel.h"
#include "Home/VLSortDetailModel.h"
#include "Home/VLSortDetailViewControl.h"
#include "Home/VLSubjectTableViewController.h"
#include "Home/VLSubjectViewCell.h"

#include "ChannelPageFixture.h"
#include "DevServerReply.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Other/UIButtonWithIndexPath.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLWhetherReachableModel.h"
#include "ScreenDriver.h"
#include "UIKit/RefreshFooter.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UINavigationController.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kSubjectBase = DevServer::longBasePath();

// The subject page (item number 2); the network is reachable unless a case says otherwise.
class SubjectPageTest : public ChannelPageFixture {
protected:
  void SetUp() override {
    ChannelPageFixture::SetUp();
    // The question reads reachable_ each time it is asked, so a case can cut the network after its
    // page has loaded.
    VLWhetherReachableModel::setReachabilityQuestion([this] { return reachable_; });
  }
  void TearDown() override {
    // The question holds a pointer to this fixture, so it has to go before the fixture does.
    VLWhetherReachableModel::setReachabilityQuestion({});
    ChannelPageFixture::TearDown();
  }

  static void subscribe(const QStringList& names) {
    for (const auto& name : names) VLSortDetailModel::threeTypeSubcription(name);
  }

  // The item number chooses the channel and is the first number in the request's path: 2 is the
  // subject page, 4 the planning page.
  std::shared_ptr<VLSubjectTableViewController> makePage(qint64 itemNumber = 2) {
    auto page = std::make_shared<VLSubjectTableViewController>();
    page->setItemNumber(itemNumber);
    page->setIsFirstAddTable(true);
    driver_.show(std::make_shared<UINavigationController>(page));
    return page;
  }
  // Pulling down loads the first page again, pulling the footer up the next one. The second needs
  // the first, which brings the footer.
  void focus(VLSubjectTableViewController& page) { pullDown(*page.tableView()); }
  void loadMore(VLSubjectTableViewController& page) { pullUp(*page.footer()); }
  // Four sections in server order 物理, 数学, 计算机, 金融学: the first page and the second.
  std::shared_ptr<VLSubjectTableViewController> fourSectionPage() {
    // The categories need two pages of answers: the first brings 物理 and 数学, the second adds 计算机
    // and 金融学. Cases rely on these places, 0 to 3, when they pin by section number.
    subscribe({QStringLiteral("物理"), QStringLiteral("数学"), QStringLiteral("计算机"), QStringLiteral("金融学")});
    auto page = makePage();
    focus(*page);
    loadMore(*page);
    return page;
  }
  static QStringList sectionNames(const VLSubjectTableViewController& page) {
    QStringList names;
    for (const auto& group : page.columnTypeArray()) names << group->thirdTypeName;
    return names;
  }
  static QStringList flatNames() {
    QStringList names;
    // value(0) gives an empty list when there is none yet, so no names come back instead of a
    // failed access.
    for (const auto& node : VLLoginSingle::newinstance()->userInterestNoStructArray.value(0)) names << node->name;
    return names;
  }
  static bool pinned(const QString& name) {
    // The node is used without a check, so the name has to be one the tree knows.
    return VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(name)->whetherToTop;
  }
  QList<DevServerRequest> pinRequests() {
    // Pins come first and unpins after them, whatever order they were sent in. The size is the
    // total of both.
    auto requests = server().requests(kSubjectBase + "/user/topThirdType");
    requests += server().requests(kSubjectBase + "/user/removeTopThirdType");
    return requests;
  }
  void pin(VLSubjectTableViewController& page, qint64 section) {
    // Calls the page's handler as the button would, with the category chosen by its section. The
    // time after it lets the move finish before the order is read.
    page.touchToTopButton(NSIndexPath(section, 0));
    driver_.runFor(0.3);
  }
  void unpin(VLSubjectTableViewController& page, qint64 section) {
    page.touchCancelToTopButton(NSIndexPath(section, 0));
    driver_.runFor(0.3);
  }

  bool reachable_ = true;
};

}  // namespace

TEST_F(SubjectPageTest, SectionsByCategoryAcrossPagesWithACardPerSection) {
  subscribe({QStringLiteral("物理"), QStringLiteral("数学"), QStringLiteral("计算机"), QStringLiteral("金融学")});
  // The flag makes the first request end in 1. That request uses it up, so the one for page 2 ends
  // in 0.
  VLCommonSingleValueModel::newinstance()->isChangeInterest = true;
  auto page = makePage();
  focus(*page);
  EXPECT_EQ(sectionNames(*page), QStringList({"物理", "数学"})) << "A, B, A, B makes two sections";
  // One row although the section holds several articles: they share one card.
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
  EXPECT_EQ(page->pageNumber(), 2);
  driver_.saveScreenshot(QStringLiteral("home-subject.png"));
  loadMore(*page);
  EXPECT_EQ(sectionNames(*page), QStringList({"物理", "数学", "计算机", "金融学"}));
  // The first page, A, B, A, B, gives 物理 two articles, and the second page adds a third to the
  // same section.
  EXPECT_EQ(page->columnTypeArray().at(0)->subArticleArray.size(), 3) << "a known category joins its section";
  EXPECT_EQ(page->copyColumnTypeArray(), page->columnTypeArray());
  EXPECT_EQ(page->columnTypeArray().at(3)->thirdTypeId, 3);
  EXPECT_EQ(server().requests(kSubjectBase + "/page/mainPageNoLogin/2/1/1").size(), 1);
  EXPECT_EQ(server().requests(kSubjectBase + "/page/mainPageNoLogin/2/2/0").size(), 1);
  EXPECT_FALSE(QFile::exists(page->filename()));
}

TEST_F(SubjectPageTest, TheChangeFlagGoesWithTheFirstChannelToReloadOnly) {
  subscribe({QStringLiteral("物理"), QStringLiteral("求职简历")});
  VLCommonSingleValueModel::newinstance()->isChangeInterest = true;
  auto subject = makePage(2);
  auto planning = makePage(4);
  // Planning reloads first and so takes the flag, though it was made second. The subject page and
  // planning's own second reload then both send 0.
  focus(*planning);
  focus(*subject);
  focus(*planning);
  EXPECT_EQ(server().requests(kSubjectBase + "/page/mainPageNoLogin/4/1/1").size(), 1);
  EXPECT_EQ(server().requests(kSubjectBase + "/page/mainPageNoLogin/2/1/0").size(), 1);
  EXPECT_EQ(server().requests(kSubjectBase + "/page/mainPageNoLogin/4/1/0").size(), 1);
  EXPECT_EQ(sectionNames(*planning).value(0), QStringLiteral("求职简历"));
  // Only the planning category's id is sent: 物理 is subscribed too but belongs to the other
  // channel.
  EXPECT_EQ(server().requests(kSubjectBase + "/page/mainPageNoLogin/4/1/1").at(0).json().toObject().value("focusStr"),
            QJsonValue(QJsonArray{
                VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(QStringLiteral("求职简历"))->TypeThreeID}));
}

TEST_F(SubjectPageTest, PlanningPageWithoutSubscriptionsShowsTheEmptyState) {
  // A subscription of another channel, so for the planning page there is none.
  subscribe({QStringLiteral("物理")});
  auto page = makePage(4);
  page->updateFocus();
  driver_.runFor(0.5);
  EXPECT_TRUE(server().requests(kSubjectBase + "/page/mainPage/2/0/1/0").isEmpty());
  // No main page request in any form: this part of the path also covers the one used without a
  // login.
  for (const auto& request : server().requests())
    EXPECT_FALSE(request.path.contains("/page/mainPage")) << request.path.toStdString();
  EXPECT_TRUE(page->noSubscriptionImageview()->superview());
  // On the 375 × 667 screen this is x = 107.5 and y = 163.5: centred across, with its middle 70
  // points above the screen's.
  EXPECT_EQ(page->noSubscriptionImageview()->frame(), CGRect(375 / 2.0 - 80, 667 / 2.0 - 170, 160, 200));
  EXPECT_FALSE(page->tableView()->refreshFooter());
  driver_.saveScreenshot(QStringLiteral("home-planning-empty.png"));
}

TEST_F(SubjectPageTest, PinningLoggedOutMovesExactlyThatCategoryAndSendsNothing) {
  auto page = fourSectionPage();
  // The flat list's order differs from the sections': the move finds the category by name.
  auto& flat = VLLoginSingle::newinstance()->userInterestNoStructArray[0];
  std::reverse(flat.begin(), flat.end());
  const QStringList before = flatNames();
  pin(*page, 2);
  EXPECT_EQ(sectionNames(*page), QStringList({"计算机", "物理", "数学", "金融学"}));
  EXPECT_TRUE(pinned(QStringLiteral("计算机")));
  // The same length with 计算机 in front means the entry was moved, not added a second time.
  EXPECT_EQ(flatNames().size(), before.size());
  EXPECT_EQ(flatNames().first(), QStringLiteral("计算机"));
  EXPECT_TRUE(pinRequests().isEmpty());
  driver_.saveScreenshot(QStringLiteral("home-subject-pinned.png"));
}

TEST_F(SubjectPageTest, UnpinningReturnsACategoryToItsPlaceAmongTheUnpinned) {
  auto page = fourSectionPage();
  // The newest pin goes to the very top, so those already pinned move down: 数学 first, then 计算机
  // before it, then 金融学 before both. An unpinned category keeps its place until it is chosen,
  // which is why the sections are 1, 2 and 3.
  pin(*page, 1);  // 数学
  pin(*page, 2);  // 计算机
  pin(*page, 3);  // 金融学
  ASSERT_EQ(sectionNames(*page), QStringList({"金融学", "计算机", "数学", "物理"}));
  unpin(*page, 0);
  // Two pinned categories stay in front, and 金融学 goes behind 物理, since server order places it
  // last.
  EXPECT_EQ(sectionNames(*page), QStringList({"计算机", "数学", "物理", "金融学"})) << "fourth in server order";
  EXPECT_EQ(page->thirdTypeTopCount(), 2);
  // Section 1 is 数学. Among the unpinned it belongs second, between 物理 and 金融学, so it goes neither
  // to the end nor back to the top.
  unpin(*page, 1);
  EXPECT_EQ(sectionNames(*page), QStringList({"计算机", "物理", "数学", "金融学"}));
  EXPECT_FALSE(pinned(QStringLiteral("数学")));
}

TEST_F(SubjectPageTest, LoggedInPinIsSentAndARefusalOrFailurePutsFlagAndOrderBack) {
  logIn(7);
  auto page = fourSectionPage();
  pin(*page, 2);
  // The answer to this pin has to be handled before the replies are changed below, hence the short
  // run after it.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return pinRequests().size() == 1; }));
  driver_.runFor(0.3);
  const QJsonObject body = pinRequests().at(0).json().toObject();
  EXPECT_EQ(body.value("userId").toInteger(), 7);
  EXPECT_EQ(body.value("firstType").toInteger(), 2);
  // The category's id travels as text, the user and the first type as numbers.
  EXPECT_EQ(
      body.value("thirdType").toString(),
      QString::number(VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(QStringLiteral("计算机"))->TypeThreeID));
  EXPECT_TRUE(pinned(QStringLiteral("计算机")));

  const QStringList order = sectionNames(*page);
  const QStringList flat = flatNames();
  // A proper answer that says no. The unpin further down fails with a server error instead, so
  // both ways back are checked.
  server().setOverride(kSubjectBase + "/user/topThirdType",
                       DevServerReply::json(QJsonObject{{"topThirdTypeResult", 0}}));
  // Read before the loop turns: the local server's answer may come within the first turn.
  page->touchToTopButton(NSIndexPath(3, 0));
  EXPECT_TRUE(pinned(QStringLiteral("金融学"))) << "pinned as it is tapped";
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return sectionNames(*page) == order; })) << "the refusal puts it back";
  EXPECT_EQ(flatNames(), flat);
  EXPECT_FALSE(pinned(QStringLiteral("金融学")));

  server().setOverride(kSubjectBase + "/user/removeTopThirdType", DevServerReply::error(500));
  page->touchCancelToTopButton(NSIndexPath(0, 0));
  // Section 0 is 计算机, the one category still pinned. Unpinned, it goes behind 物理 and 数学, and the
  // failure has to bring it up again.
  EXPECT_NE(sectionNames(*page), order) << "unpinned as it is tapped";
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return sectionNames(*page) == order; })) << "the failure puts it back";
  EXPECT_TRUE(pinned(QStringLiteral("计算机")));
  // One pin accepted, one refused and one unpin failed: each was sent once, without a second try.
  EXPECT_EQ(pinRequests().size(), 3);

  // The server keeps the pin: the next first page leads with it, and no other category turns pinned.
  focus(*page);
  EXPECT_EQ(sectionNames(*page).value(0), QStringLiteral("计算机"));
  EXPECT_FALSE(pinned(QStringLiteral("物理")));
  // From here the server's own answers count again, so the same unpin is accepted this time and
  // the next first page comes without the pin.
  server().clearOverrides();
  unpin(*page, 0);
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return pinRequests().size() == 4; }));
  driver_.runFor(0.3);
  focus(*page);
  EXPECT_EQ(sectionNames(*page).value(0), QStringLiteral("物理")) << "unpinned on the server too";
}

TEST_F(SubjectPageTest, WithoutNetworkPinningShowsTheAlertAndChangesNothing) {
  auto page = fourSectionPage();
  // Cut only now, because the page needed the network to load its four sections.
  reachable_ = false;
  const QStringList order = sectionNames(*page);
  pin(*page, 2);
  EXPECT_EQ(sectionNames(*page), order);
  EXPECT_FALSE(pinned(QStringLiteral("计算机")));
  EXPECT_TRUE(page->alterview()->isVisible());
  EXPECT_EQ(page->alterview()->message(), QStringLiteral("无法连接到网络,请检查网络设置"));
  // Closed without animation, so the alert does not stay open after the case.
  page->alterview()->dismissWithClickedButtonIndex(0, false);
}

TEST_F(SubjectPageTest, CategoryNameOpensTheCategoryPageWithItsIds) {
  subscribe({QStringLiteral("物理")});
  auto page = makePage();
  focus(*page);
  // The handler finds the category through the button's index path, so a bare button pointing at
  // section 0 is enough.
  UIButtonWithIndexPath button;
  button.indexPath = NSIndexPath(0, 0);
  page->touchTypeThree(button);
  const auto node = VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(QStringLiteral("物理"));
  // The channel page and one page on top of it: a single tap must not push twice.
  ASSERT_EQ(page->navigationController()->viewControllers().size(), 2u);
  auto category = std::dynamic_pointer_cast<VLSortDetailViewControl>(page->navigationController()->topViewController());
  ASSERT_TRUE(category);
  EXPECT_FALSE(category->whetherFromInfoTable);
  EXPECT_EQ(QStringLiteral("%1/%2/%3/%4")
                .arg(category->firstTypeId)
                .arg(category->secondTypeID)
                .arg(category->thirdTypeId)
                .arg(category->thirdTypeName),
            QStringLiteral("%1/%2/%3/物理").arg(node->TypeOneID).arg(node->TypeTowID).arg(node->TypeThreeID));
  EXPECT_TRUE(page->navigationController()->topViewController()->hidesBottomBarWhenPushed());
  page->navigationController()->popViewControllerAnimated(false);

  // An opened article's read count is one higher when the page shows again.
  const auto article = page->columnTypeArray().at(0)->subArticleArray.at(0);
  // Read before the article is opened, as opening it raises the count.
  const qint64 reads = article->readNumber.toInteger();
  page->viewTapActionWithColumnModel(article);
  // Called directly to play the return to this page, which is when its cards take up the new
  // count.
  page->viewWillAppear(false);
  driver_.runFor(0.1);
  EXPECT_TRUE(driver_.findByText(QString::number(reads + 1)));
}
