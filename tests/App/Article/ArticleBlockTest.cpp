/*
 * Tests the block laid out under an article's web page: its height, votes, feedback form, category
 * card and sharing. Each test opens an article through blockOf, which prepares the server's reply
 * and the shared article record before pushing the screen, then drives the returned table
 * controller and compares its views, the server's request counts and the session singletons.
 * Subscriptions live in those singletons, so the tests that start from an unsubscribed category
 * call freshSubscriptions before opening the article. Page ids differ from test to test, which
 * keeps their reply overrides apart.
 */
#include "ArticlePageFixture.h"

#include "Article/VLWebViewBottomView.h"
#include "Article/VLWebViewFeedBackView.h"
#include "Article/VLWebViewReferenceView.h"
#include "Home/VLSortDetailHeadModel.h"
#include "Home/VLSortDetailModel.h"
#include "Home/VLSortDetailViewControl.h"
#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLDefineGifView.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLWebviewInfoModel.h"

#include "ArticleRoutes.h"
#include "DevServerReply.h"
#include "Foundation/JSON.h"
#include "Foundation/RunLoop.h"
#include "Kits/ShareLoginBackend.h"
#include "Kits/ShareLoginKit.h"
#include "KeyboardDriver.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITextField.h"

#include <QJsonArray>

namespace {

const QString kBlockBase = DevServer::longBasePath();

class ArticleBlockTest : public ArticlePageFixture {
protected:
  // Article `pageId` with `related` related articles, opened as a news article or not, its block laid out.
  std::shared_ptr<VLInfoTableViewController> blockOf(qint64 pageId, int related, bool news = false,
                                                     const QString& category = QString()) {
    QJsonObject info = ArticleRoutes::otherInfo(pageId, rootUrl());
    // The standard reply is only cut down, never extended, so related is an upper limit: asking
    // for more articles than the reply holds gives just those it has.
    QJsonArray articles = info.value("recomArtc").toArray();
    while (articles.size() > related) articles.removeLast();
    info["recomArtc"] = articles;
    info["comNum"] = 0;
    server().setOverride(kBlockBase + QStringLiteral("/page/getPageOtherInfo/-1/%1").arg(pageId),
                         DevServerReply::json(info), "GET");
    fillRecord(pageId);
    // The controller is not handed this record; it is shared state, so it has to be complete
    // before the push. The two fields are set after fillRecord so that their values are the ones
    // that stand, and an empty category leaves classString alone.
    auto record = VLWebviewInfoModel::newinstance();
    record->isHomeTypeClass = news;
    if (!category.isEmpty()) record->classString = category;
    screen_ = std::make_shared<VLInfoWebViewController>();
    screen_->setHidesBottomBarWhenPushed(true);
    navigation_->pushViewController(screen_, false);
    EXPECT_TRUE(ArticleRoad::waitForLoaded(*screen_));
    auto page = screen_->infoTableVC();
    // A loaded page does not yet mean a measured block, so a height above 0 is awaited too. The
    // check is not fatal: after a timeout the page is still returned and the caller goes on.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return page->viewUnderWebHeight() > 0; }, 10.0));
    return page;
  }
  // A logged-out reader's session lists, built anew: nothing subscribed.
  static void freshSubscriptions() {
    auto session = VLLoginSingle::newinstance();
    // All three session lists are taken from this one reset tree, so they agree with each other.
    auto tree = VLAllTypeInfoModel::resetinstance();
    session->userInterestStructArray = tree->useFocuArrayReturnInterestStruct({});
    session->userInterestNoStructArray = tree->ReturnInterestNoStruct();
    session->userAllTypeArray = tree->allTypeArray;
  }
  // The category page on top of the article once it shows its first articles; null when none is pushed.
  std::shared_ptr<VLSortDetailViewControl> shownCategoryPage() {
    std::shared_ptr<VLSortDetailViewControl> category;
    // The controller can be on top before its articles arrive, so the wait asks for both. After a
    // timeout, a pushed page that is still empty is returned as it is, not as null.
    RunLoop::main().runUntil(
        [&] {
          category = std::dynamic_pointer_cast<VLSortDetailViewControl>(navigation_->topViewController());
          return category && !category->threeArray().isEmpty();
        },
        10.0);
    return category;
  }
  // Taps `view` of the block as a reader does: once the loading picture has gone, scrolled down to it.
  void tapInBlock(VLInfoTableViewController& page, const UIView& view) {
    auto table = page.commentTableView();
    // A failed ASSERT leaves only this helper; the calling test carries on and fails at its own
    // checks.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !page.defineGifView()->superview() && table->alpha() == 1; }));
    // The block is row 0 of the table. Scrolling to the row's top first gives a known start, and
    // the view's bounds are then converted to table coordinates so that the second scroll brings
    // the view itself on screen for the tap.
    table->setContentOffset(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).topLeft());
    driver_.runFor(0.1);
    table->scrollRectToVisible(view.convertRectToView(view.bounds(), table.get()), false);
    driver_.runFor(0.1);
    driver_.tap(&view);
    driver_.runFor(0.5);
  }
  static CGFloat expectedHeight(CGFloat referenceHeight) {
    // Everything but the reference part depends on the screen width alone. At a width of 375, (375
    // - 130) / 4 is 61.25, so the block is 110 + 61.25 + 20 + 40 = 231.25 taller than its
    // reference part.
    const CGFloat W = UIScreen::mainScreen().bounds().width();
    return referenceHeight + 110 + (W - 130) / 4 + 20 + 40;
  }
  static bool waitForRequests(const QString& path, int count) {
    // Counts are totals for the path, so a second request is awaited with 2, not 1. The match is
    // exact: if the count has already passed the number, the wait runs out and returns false.
    return RunLoop::main().runUntil([&] { return TestServer::shared().requestCount(kBlockBase + path) == count; },
                                    10.0);
  }

  std::shared_ptr<VLInfoWebViewController> screen_;
};

TEST_F(ArticleBlockTest, HeightFollowsTheKindOfArticleAndItsRelatedArticles) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  const CGFloat card = 30 + (W - 48) / 2.37;
  struct Case {
    bool news;
    int related;
    CGFloat reference;
  };
  // Related articles take 96 each less 1 in all, so three take 287; with none, 240 is kept
  // instead. News with related articles drops the card, so two give 30 + 191 = 221. News without
  // any keeps the full height, although neither the card nor the recommend label is in the view.
  const Case cases[] = {{false, 3, card + 10 + 96 * 3 - 1},
                        {false, 0, card + 10 + 240},
                        {true, 2, 30 + 96 * 2 - 1},
                        {true, 0, card + 10 + 240}};
  qint64 pageId = 301;
  for (const Case& c : cases) {
    auto page = blockOf(pageId++, c.related, c.news);
    auto reference = page->bottomView()->referenceView();
    EXPECT_NEAR(reference->frame().height(), c.reference, 0.01) << c.news << c.related;
    EXPECT_NEAR(page->viewUnderWebHeight(), expectedHeight(c.reference), 0.01) << c.news << c.related;
    EXPECT_EQ(page->heightForRowAtIndexPath(*page->commentTableView(), NSIndexPath(0, 0)), page->viewUnderWebHeight());
    EXPECT_EQ(reference->typeThreeView()->superview() != nullptr, !c.news);
    EXPECT_EQ(reference->recommendLabel()->superview() != nullptr, !(c.news && c.related == 0));
    EXPECT_EQ(reference->recommendView()->superview() != nullptr, c.related > 0);
    EXPECT_EQ(reference->commentCountLabel()->text(), "评论(0)");
    // With the card and the recommend label both gone, the comment count moves up to the top of
    // the reference part.
    if (c.news && c.related == 0) {
      EXPECT_EQ(reference->commentCountLabel()->frame().topLeft(), QPointF(10, 0));
    }
    navigation_->popViewControllerAnimated(false);
  }
}

TEST_F(ArticleBlockTest, VotesAreFinalAndNeedALogin) {
  auto page = blockOf(311, 3);
  auto block = page->bottomView();
  block->thumUpBtn()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  EXPECT_TRUE(driver_.findByText("请先登录再赞"));
  block->footDownBtn()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  EXPECT_TRUE(driver_.findByText("请先登录再贬"));
  // The path holds the user id, the page id and the vote, 1 for up and 0 for down; -1 stands for a
  // logged-out reader.
  EXPECT_EQ(server().requestCount(kBlockBase + "/page/pageContentComment/-1/311/1"), 0);

  logIn(701, "");
  block->thumUpBtn()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->userChoice() == 1; }, 10.0));
  EXPECT_EQ(server().requestCount(kBlockBase + "/page/pageContentComment/701/311/1"), 1);
  EXPECT_EQ(block->thumUpImageView()->image(), UIImage::imageNamed("已点赞"));
  // Bordered in the accent, titled in its darker shade that reads on the block.
  EXPECT_EQ(block->thumUpBtn()->layer().borderColor(), QColor(255, 209, 69));
  EXPECT_EQ(block->thumUpBtn()->titleColorForState(UIControlState::Normal), QColor(179, 134, 0));
  // Gives the current message time to go, so that the text found after the next tap is not left
  // over from the one before.
  driver_.runFor(1.5);
  // Both buttons answer with the same message, because it names the vote already cast and not the
  // button tapped.
  for (auto button : {block->footDownBtn(), block->thumUpBtn()}) {
    button->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
    EXPECT_TRUE(driver_.findByText("您已经点击过好文了"));
    driver_.runFor(1.5);
  }
  EXPECT_EQ(server().requestCount(kBlockBase + "/page/pageContentComment/701/311/0"), 0);

  // A refused vote leaves the buttons as they were: the reader may try again.
  auto second = blockOf(312, 3);
  server().setOverride(kBlockBase + "/page/pageContentComment/701/312/0",
                       DevServerReply::json(QJsonObject{{"pageContentCommentResult", 0}}), "POST");
  second->footDown();
  ASSERT_TRUE(waitForRequests("/page/pageContentComment/701/312/0", 1));
  // The server counts the request before the reply has been handled, so a short run is needed
  // before checking that the refusal changed nothing.
  driver_.runFor(0.2);
  EXPECT_EQ(second->userChoice(), -1);
  EXPECT_EQ(second->bottomView()->footDownImageView()->image(), UIImage::imageNamed("点赞水文"));
}

TEST_F(ArticleBlockTest, FeedbackFormGrowsAtOnceAndShrinksAfterItsSlide) {
  auto page = blockOf(321, 1);
  auto block = page->bottomView();
  // Both values are taken while the form is closed; opening and closing are measured against them.
  const CGFloat closed = page->viewUnderWebHeight();
  const CGFloat top = block->referenceView()->frame().top();
  page->changeFeedBackView();
  // The height grows by 230 before the slide starts, giving the form its room from the beginning.
  // The button takes no touches until the slide is over, so the form cannot be toggled halfway.
  EXPECT_EQ(page->viewUnderWebHeight(), closed + 230);
  EXPECT_FALSE(block->feedBackBtn()->isUserInteractionEnabled());
  driver_.runFor(VLArticleBlock::kFeedBackSlide + 0.05);
  EXPECT_TRUE(block->feedBackBtn()->isUserInteractionEnabled());
  EXPECT_EQ(block->referenceView()->frame().top(), top + 230);
  EXPECT_EQ(block->feedBackImageView()->image(), UIImage::imageNamed("feedback_yellow"));
  page->commentTableView()->setContentOffset(CGPoint(0, 0), false);
  driver_.runFor(1.5);
  saveView(*block, "article-feedback-form.png");

  // Sending: an empty form is refused; one field is enough, and a sent form empties and stays open.
  page->pageFeed();
  EXPECT_TRUE(driver_.findByText("请填写反馈内容"));
  block->feedBackView()->textField1()->setText(QStringLiteral("某某公众号"));
  page->pageFeed();
  ASSERT_TRUE(waitForRequests("/page/postComInPage", 1));
  const QJsonObject body = server().requests(kBlockBase + "/page/postComInPage").last().json().toObject();
  // The field left empty is still sent, as an empty string, next to the one that was filled in.
  EXPECT_EQ(body.value("wantedInfo").toString(), "");
  EXPECT_EQ(body.value("infoSource").toString(), "某某公众号");
  EXPECT_EQ(body.value("userId").toInteger(), -1);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return driver_.findByText("反馈成功") != nullptr; }, 10.0));
  EXPECT_EQ(block->feedBackView()->textField1()->text(), "");
  EXPECT_TRUE(page->isFeedBackShow());

  page->changeFeedBackView();
  // Closing runs the other way round: the height keeps its extra 230 while the form slides away
  // and drops only afterwards.
  EXPECT_EQ(page->viewUnderWebHeight(), closed + 230);
  driver_.runFor(VLArticleBlock::kFeedBackSlide + 0.05);
  EXPECT_DOUBLE_EQ(page->viewUnderWebHeight(), closed);
  EXPECT_DOUBLE_EQ(block->referenceView()->frame().top(), top);
}

TEST_F(ArticleBlockTest, SubscribingFromTheCardMarksTheCategoryAndReloadsItsChannelLater) {
  freshSubscriptions();
  auto page = blockOf(331, 2, false, QStringLiteral("物理"));
  auto button = page->bottomView()->referenceView()->subscriptionButton();
  EXPECT_EQ(button->titleForState(UIControlState::Normal), "+订阅");
  EXPECT_EQ(page->bottomView()->referenceView()->typeThreeLable()->text(), "物理");
  tapInBlock(*page, *button);
  // Logged out: at once, in the session's lists, and the article stays.
  EXPECT_EQ(navigation_->topViewController(), screen_);
  EXPECT_EQ(button->titleForState(UIControlState::Normal), "进入");
  EXPECT_TRUE(VLSortDetailModel::whetherThreeTypeSubscription(QStringLiteral("物理")));
  EXPECT_TRUE(VLCommonSingleValueModel::newinstance()->istouchDownInterest);
  EXPECT_EQ(server().requestCount(kBlockBase + "/subscri/subscriThirdType"), 0);
  // Cleared right before the pop, so the single notification counted next comes from leaving the
  // article and not from the tap. Its name carries the channel's item number plus 1.
  resetPosted();
  navigation_->popViewControllerAnimated(false);
  EXPECT_EQ(posted(QStringLiteral("FOCUS_UPDATE_%1").arg(page->interestItemNumber() + 1)), 1);

  // Logged in: on the server, with the group counted from 1.
  logIn(702, "");
  // The flag belongs to a shared singleton. Were it still true from earlier, the wait for it below
  // would end at once and prove nothing.
  VLCommonSingleValueModel::newinstance()->isChangeInterest = false;
  auto second = blockOf(332, 2, false, QStringLiteral("物理"));
  tapInBlock(*second, *second->bottomView()->referenceView()->subscriptionButton());
  const auto physics = VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(QStringLiteral("物理"));
  ASSERT_TRUE(physics);
  // Only the group id is shifted: a TypeOneID of 0 is sent as 1, while TypeThreeID goes out
  // unchanged.
  ASSERT_TRUE(waitForRequests(
      QStringLiteral("/subscri/subscriThirdType/702/%1/%2").arg(physics->TypeOneID + 1).arg(physics->TypeThreeID), 1));
  ASSERT_TRUE(RunLoop::main().runUntil([] { return VLCommonSingleValueModel::newinstance()->isChangeInterest; }, 10.0));
  EXPECT_EQ(second->bottomView()->referenceView()->subscriptionButton()->titleForState(UIControlState::Normal), "进入");
  EXPECT_EQ(navigation_->topViewController(), screen_);
}

// The card under an article of the recommend page opens the page of the category the article names, with its
// description, articles and sibling categories; subscribed from the card, it reads "进入" and opens it subscribed.
TEST_F(ArticleBlockTest, TheCardOpensThePageOfTheArticlesOwnCategory) {
  freshSubscriptions();
  auto page = blockOf(101, 3);
  const QString name = VLWebviewInfoModel::newinstance()->classString;
  auto reference = page->bottomView()->referenceView();
  EXPECT_EQ(reference->typeThreeLable()->text(), name);
  const auto node = VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(name);
  ASSERT_TRUE(node) << name.toStdString();

  // The tap lands on the category's name and not on the button, so it opens the page without
  // subscribing, and the page's own button still offers 订阅.
  tapInBlock(*page, *reference->typeThreeLable());
  auto category = shownCategoryPage();
  ASSERT_TRUE(category);
  EXPECT_EQ(category->thirdTypeId, node->TypeThreeID);
  EXPECT_FALSE(category->threeSortDesribeText().isEmpty());
  QStringList shown;
  for (const auto& sibling : category->referenceThreeSortArray()) shown << sibling->name;
  // The sibling list includes the category that was opened, not just its neighbours.
  EXPECT_TRUE(shown.contains(name)) << shown.join(' ').toStdString();
  EXPECT_EQ(category->rightBarButton()->currentTitle(), "订阅");
  navigation_->popViewControllerAnimated(false);

  auto button = reference->subscriptionButton();
  tapInBlock(*page, *button);
  ASSERT_EQ(button->titleForState(UIControlState::Normal), "进入");
  EXPECT_EQ(navigation_->topViewController(), screen_) << "subscribing opens nothing";
  // The same button now does something else: the first tap subscribed, and from then on a tap
  // opens the category page.
  tapInBlock(*page, *button);
  category = shownCategoryPage();
  ASSERT_TRUE(category);
  EXPECT_EQ(category->thirdTypeName, name);
  EXPECT_EQ(category->rightBarButton()->currentTitle(), "已订阅");
}

TEST_F(ArticleBlockTest, TransmitFollowsOnlyASuccessfulShare) {
  auto page = blockOf(341, 1);
  // Here the page id comes before the user id, the reverse of the vote path.
  const QString transmit = "/page/transmit/341/-1";
  ShareLoginBackend::setWeChatInstalled(true);
  ShareLoginBackend::setShareOutcome("wxtimeline", ShareLoginResponseCode::Cancel);
  page->bottomView()->wxShareBtn()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  // No request is expected, so there is nothing to wait for; a fixed run gives a wrong one the
  // time to arrive.
  driver_.runFor(0.5);
  EXPECT_EQ(server().requestCount(kBlockBase + transmit), 0);

  ShareLoginBackend::setShareOutcome("wxtimeline", ShareLoginResponseCode::Success);
  page->WechatTimelineShare();
  ASSERT_TRUE(waitForRequests(transmit, 1));
  const auto grid = ShareLoginKit::shareGridAppearance();
  ASSERT_TRUE(grid) << "the share grid is dressed before the share";
  EXPECT_EQ(grid->background, QColor(Qt::white));
  EXPECT_EQ(grid->titleText, QColor(102, 102, 102));
  ShareLoginBackend::setShareOutcome("sina", ShareLoginResponseCode::Success);
  // A different share target reports to the same path, which is why the total awaited is 2.
  page->sinaShare();
  ASSERT_TRUE(waitForRequests(transmit, 2));
  EXPECT_TRUE(ShareLoginKit::sinaEditorTexts().last().startsWith("["));

  ShareLoginBackend::setQQInstalled(false);
  page->qqZoneShare();
  EXPECT_TRUE(page->alertView()->isVisible());
  EXPECT_EQ(page->alertView()->message(), "您未安装QZone客户端");
  // Leaving the article takes the alert away.
  navigation_->popViewControllerAnimated(false);
  EXPECT_FALSE(page->alertView()->isVisible());
}

TEST_F(ArticleBlockTest, BlockRendersUnderTheArticle) {
  auto page = blockOf(351, 3);
  // Time for the page to settle before it is scrolled to the top and the block is saved as a
  // picture.
  driver_.runFor(1.5);
  page->commentTableView()->setContentOffset(CGPoint(0, 0), false);
  driver_.runFor(0.2);
  EXPECT_TRUE(driver_.findByText("好文"));
  EXPECT_TRUE(driver_.findByText("分享到"));
  saveView(*page->bottomView(), "article-block.png");
}

}  // namespace
