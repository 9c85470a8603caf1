/*
 * Opens the screen of received comments and likes on the test server and follows it through
 * loading, tab switches, paging and row taps. Each case there starts in openBox, which passes one
 * unread sign per list, and then compares the two data sources with the tables, dots and subviews
 * shown. The sign check and the cell check stand apart: they use no page, and the cells are filled
 * from models built by hand.
 */
#include "Community/Feeds/VLFeedDetailViewController.h"
#include "Community/Feeds/VLReceiveCommentCell.h"
#include "Community/Feeds/VLTopicMessage.h"
#include "Community/Feeds/VLthumbUpCell.h"
#include "Community/Feeds/TaviImageView.h"

#include "CommunityPostFixture.h"

#include "UIKit/ProgressHUD.h"
#include "UIKit/UITableView.h"
#include "Foundation/OutsideText.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

class VLTopicMessageTest : public CommunityPostFixture {
protected:
  // With wait set, the condition given to open asks for rows in both lists, so a case may read
  // front() of either one. Without it the page comes back while its requests are still held back.
  std::shared_ptr<VLTopicMessage> openBox(const QJsonValue& comments, const QJsonValue& likes, bool wait = true) {
    auto box = VLTopicMessage::initCommentSign(comments, likes);
    if (!wait) {
      // Answers held back, so that what the case does before them comes first on a loaded machine too.
      for (const char* route : {"/me/comments/received", "/me/likes/received"})
        server().community()->setAnswerDelay(QLatin1String(route), 0.3);
      navigation_->pushViewController(box, false);
      return box;
    }
    return open(box, [box] { return !box->dataSource().isEmpty() && !box->thumbUpDataSource().isEmpty(); });
  }
};

TEST(VLTopicMessageSign, SignsAreReadByTheirTruthValue) {
  struct Case {
    const char* name;
    QJsonValue sign;
    bool set;
  };
  // Text is judged by its content and not by being non-empty: "0" and "no" are unset, while "1x",
  // "Y" and "t" are set. An undefined value and a JSON null both count as unset.
  const Case cases[] = {{"nil", QJsonValue(QJsonValue::Undefined), false},
                        {"null", QJsonValue(), false},
                        {"0", 0, false},
                        {"3", 3, true},
                        {"\"Y\"", "Y", true},
                        {"\"t\"", "t", true},
                        {"\"0\"", "0", false},
                        {"\"1x\"", "1x", true},
                        {"\"no\"", "no", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VLTopicMessage::signIsSet(c.sign), c.set);
  }
}

TEST_F(VLTopicMessageTest, DotsShowFromTheSignsAndHideAtTheFirstAnswers) {
  auto box = openBox(0, 3, false);
  // 0.1 s lies inside the 0.3 s for which the answers are held back, so the dots still follow the
  // signs: 0 hides the comments dot and 3 shows the likes dot.
  screen_.runFor(0.1);
  EXPECT_TRUE(box->commentUnreadSign()->isHidden());
  EXPECT_FALSE(box->thumbUpUnreadSign()->isHidden());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return box->thumbUpUnreadSign()->isHidden(); }));
  EXPECT_EQ(box->view()->subviews().front(), box->commentTableView()) << "the comments tab stays selected";
}

TEST_F(VLTopicMessageTest, AFailedOrEmptyAnswerKeepsTheRows) {
  auto box = openBox(1, 1);
  settle();
  const qsizetype comments = box->dataSource().size();
  ASSERT_GT(comments, 0);
  // Forced only after the first load has filled the list, so that the reload meets rows it could
  // lose.
  server().community()->setForcedCode(QStringLiteral("/me/comments/received"), 50001);
  box->loadData();
  settle();
  EXPECT_EQ(box->dataSource().size(), comments);
  // One section stands for one comment. The table is checked beside the array because a differing
  // count would let it ask for comments that the array does not hold.
  EXPECT_EQ(box->commentTableView()->numberOfSections(), comments);
}

TEST_F(VLTopicMessageTest, ATabSwitchBeforeTheAnswerRemovesTheOverlay) {
  auto box = openBox(1, 1, false);
  screen_.runFor(0.1);
  // The overlay has to be up first, or the check for its removal would pass without a removal.
  ASSERT_TRUE(box->loadingOverlay());
  box->changeSelect(VLTopicMessage::kLikesTag);
  EXPECT_EQ(ProgressHUD::HUDForView(box->view()), nullptr);
  for (const auto& subview : box->view()->subviews())
    EXPECT_EQ(subview, box->thumbUpTableView()) << subview->className().toStdString();
  EXPECT_EQ(box->view()->subviews().front(), box->thumbUpTableView());
  EXPECT_DOUBLE_EQ(box->underlineView()->frame().x(), 60);
  // The comments answer still fills its data source after the switch, but must not bring its table
  // back.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !box->dataSource().isEmpty(); }));
  EXPECT_EQ(box->view()->subviews().front(), box->thumbUpTableView()) << "the late comments stay off screen";
}

TEST_F(VLTopicMessageTest, ANextPageIsAppended) {
  // Set before the page opens, because the first request already depends on it. With 2 per page,
  // more than 2 rows means that a second page was added behind the first, and 4 is the most that
  // two pages give.
  server().community()->setPageSize(2);
  auto box = openBox(0, 0);
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return box->dataSource().size() > 2; }));
  EXPECT_LE(box->dataSource().size(), 4);
}

TEST_F(VLTopicMessageTest, ARowOpensThePostOfItsOwnList) {
  auto box = openBox(0, 0);
  // Both feeds are noted before a row is opened, so each detail page can be compared with the list
  // its row came from.
  const CommunityFeedRef commented = box->dataSource().front()->feed;
  const CommunityFeedRef liked = box->thumbUpDataSource().front()->feed;
  box->howToHandleCell(0);
  screen_.runFor(1);
  auto detail = std::dynamic_pointer_cast<VLFeedDetailViewController>(navigation_->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->feed(), commented);
  EXPECT_TRUE(detail->check());
  navigation_->popViewControllerAnimated(false);
  box->clickThumbUp(0);
  screen_.runFor(1);
  detail = std::dynamic_pointer_cast<VLFeedDetailViewController>(navigation_->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->feed(), liked);
}

TEST(VLMessageRows, HeightsFollowTextAndQuoteAndNothingReadsNull) {
  VLLoginSingle::newinstance()->userName = QStringLiteral("小薇");
  auto feed = std::make_shared<CommunityFeed>();
  feed->text = QString(200, u'长');
  auto comment = std::make_shared<CommunityComment>();
  // The creator gets no name, which is why the cell shows 匿名用户 below.
  comment->creator = std::make_shared<CommunityUser>();
  comment->feed = feed;
  comment->content = QStringLiteral("一行");
  auto cell = std::make_shared<VLReceiveCommentCell>();
  cell->setReceiveCommentCell(comment);
  const double text = cell->replyLabel()->frame().height();
  const double quote = cell->commentLabel()->frame().height();
  EXPECT_GT(quote, text) << "two lines of the quote";
  EXPECT_DOUBLE_EQ(cell->frame().height(), 95 + text + quote);
  EXPECT_EQ(cell->replyerNameLabel()->text(), QStringLiteral("匿名用户"));

  // The same cell is filled a second time, as table reuse does, now without content or feed.
  // Nothing of the first filling may remain: the quote sits at y 65 and shrinks to the mention and
  // its colon.
  comment->content.clear();
  comment->feed = nullptr;
  cell->setReceiveCommentCell(comment);
  EXPECT_DOUBLE_EQ(cell->commentView()->frame().y(), 65);
  EXPECT_EQ(cell->commentLabel()->text(), OutsideText::isolated(QStringLiteral("@小薇")) + u':');

  auto like = std::make_shared<CommunityLike>();
  like->creator = std::make_shared<CommunityUser>();
  like->creator->customText = QStringLiteral("赞了你的小满");
  like->feed = feed;
  auto row = std::make_shared<VLthumbUpCell>();
  row->setThumbUpCell(like);
  EXPECT_DOUBLE_EQ(row->frame().height(), 85 + row->thumbContentLabel()->frame().height());
  // The name contains the same 赞了你 that the row adds behind it, so colouring by the first match of
  // that text would hit the wrong place. Index 1 lies in the name and must have a colour; the last
  // index lies in the added text and must have none.
  const auto& name = *row->thumbUpNameLabel()->attributedText();
  EXPECT_EQ(name.string(), OutsideText::isolated(QStringLiteral("赞了你的小满")) + QStringLiteral(" 赞了你"));
  EXPECT_TRUE(name.attributesAtIndex(1).foregroundColor.has_value()) << "the first 赞了你, inside the name";
  EXPECT_FALSE(name.attributesAtIndex(name.length() - 1).foregroundColor.has_value());
  for (const auto& label : {cell->commentLabel(), cell->replyLabel(), row->thumbContentLabel()})
    EXPECT_FALSE(label->text().contains(QStringLiteral("(null)")));
}

}  // namespace
