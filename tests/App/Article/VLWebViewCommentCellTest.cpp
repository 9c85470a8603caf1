/*
 * Checks the comment row and the reply row by filling real cells from JSON-like fields and reading
 * back labels, images, frames and menu state. Most cases go through the fixture's helpers: a model
 * is made from fields, a cell is filled with it and a row, and the test looks at the finished
 * cell. Some cases change the shared login session first, because the cells compare the author
 * with it to choose the head picture. That session outlives a test, so it is replaced after each
 * one. The copy case also puts the cell on a driven screen, since it needs taps and a menu.
 */
#include "Article/UICopyLable.h"
#include "Article/VLCommentModel.h"
#include "Article/VLReplyModel.h"
#include "Article/VLWebViewCommentCell.h"
#include "Article/VLWebViewRelyCell.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLThumpButton.h"

#include "Device/Pasteboard.h"
#include "ScreenDriver.h"
#include "UIKit/UIControl.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIMenuController.h"
#include "UIKit/UIScreen.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Gives comment text the escaped form the models are filled with. A literal percent sign is
// escaped too, so "100%" travels as "100%25" and one decoding gives back exactly "100%".
QString percentEscaped(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

class PraiseCounter : public VLWebViewCommentCellDelegate {
public:
  // Takes the row from the button itself, so the test learns which index path the button carried
  // at the moment of the tap.
  void thumUpDiscuss(VLThumpButton& sender) override {
    ++taps;
    lastRow = sender.indexPath.row();
  }
  int taps = 0;
  // No real row is -1, so a tap that never arrived can't be mistaken for one on row 0.
  qint64 lastRow = -1;
};

class VLWebViewCommentCellTest : public ::testing::Test {
protected:
  // Puts a fresh session in place of the shared one; otherwise the login flag, ids and photo set
  // by one test would decide whose picture the next test sees.
  void TearDown() override { VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>()); }

  static VLCommentModel comment(const QJsonObject& fields) { return VLCommentModel(fields); }
  static std::shared_ptr<VLWebViewCommentCell> filled(const VLCommentModel& model, qint64 row = 1) {
    auto cell = std::make_shared<VLWebViewCommentCell>(UITableViewCellStyle::Default, QStringLiteral("commentCell"));
    cell->setCommentCellWithModel(model, NSIndexPath(0, row));
    return cell;
  }

  ScreenDriver driver_;
};

TEST_F(VLWebViewCommentCellTest, FillsNameCountsIconsAndDecodedText) {
  auto cell = filled(comment({{"userName", ""},
                              {"comContent", percentEscaped(QStringLiteral("写得真好 100%"))},
                              {"date", "09:30  03-02"},
                              {"hasPraised", "1"},
                              {"replyNum", 4}}));
  // An empty name is replaced by the anonymous one, and the absent praiseNum shows as "0" below.
  EXPECT_EQ(cell->userNameLable()->text(), "匿名用户");
  EXPECT_EQ(cell->timeLable()->text(), "09:30  03-02");
  EXPECT_EQ(cell->commentLabel()->text(), "写得真好 100%");
  EXPECT_EQ(cell->commentLabel()->respondNameStr, "");
  EXPECT_EQ(cell->thumbUp()->titleForState(UIControlState::Normal), "0");
  EXPECT_EQ(cell->replyButton()->titleForState(UIControlState::Normal), "4");
  EXPECT_EQ(cell->thumpImageView()->image(), UIImage::imageNamed("已点赞"));
  // Keeps the icon checks meaningful: if both names gave the same image, or none, the wrong icon
  // would pass as well.
  EXPECT_NE(UIImage::imageNamed("已点赞"), UIImage::imageNamed("点赞"));
  // Right-hand controls hang off the name label's top (20).
  const double w = cell->frame().width();
  EXPECT_EQ(cell->thumbUp()->frame(), CGRect(w - 50, 16, 60, 20));
  EXPECT_EQ(cell->replyImageView()->frame(), CGRect(w - 100, 20, 15, 15));

  // Fills the same cell again, as a table does when it reuses rows. The praised icon has to go
  // back to the plain one, and the button must take the new count and row.
  cell->setCommentCellWithModel(comment({{"userName", "小明"}, {"hasPraised", "0"}, {"praiseNum", 7}}),
                                NSIndexPath(0, 2));
  EXPECT_EQ(cell->userNameLable()->text(), "小明");
  EXPECT_EQ(cell->thumpImageView()->image(), UIImage::imageNamed("点赞"));
  EXPECT_EQ(cell->thumbUp()->count, 7);
  EXPECT_EQ(cell->thumbUp()->indexPath, NSIndexPath(0, 2));
}

TEST_F(VLWebViewCommentCellTest, RowHeightFollowsTheTextOrTheAvatar) {
  // Without text the avatar's bottom (70) + 20.
  EXPECT_EQ(filled(comment({{"comContent", ""}}))->frame().height(), 90);
  auto one = filled(comment({{"comContent", percentEscaped("一行")}}));
  EXPECT_EQ(one->commentLabel()->frame().top(), 65);
  // The label starts at 65 and the avatar ends at 70, so a single line decides the height only
  // once it is taller than 5.
  EXPECT_EQ(one->frame().height(), std::max(one->commentLabel()->frame().bottom(), 70.0) + 20);
  const QString longText = QString(QStringLiteral("很长的评论")).repeated(40);
  auto tall = filled(comment({{"comContent", percentEscaped(longText)}}));
  // 200 characters wrap to more than 60, so the text ends below 65 + 60 = 125, well past the
  // avatar, and alone sets the height.
  EXPECT_GT(tall->commentLabel()->frame().height(), 60);
  EXPECT_EQ(tall->frame().height(), tall->commentLabel()->frame().bottom() + 20);
  // The table's own height rule measures the decoded text in font 14.
  EXPECT_EQ(VLWebViewCommentCell::rowHeight(""), 90);
  EXPECT_GT(VLWebViewCommentCell::rowHeight(percentEscaped(longText)), 150);
}

TEST_F(VLWebViewCommentCellTest, OwnCommentIsKnownBySenderIdNotByName) {
  auto session = VLLoginSingle::newinstance();
  session->isLogined = true;
  session->userID = 42;
  session->userName = "小明";
  session->userPhoto = UIImage::imageNamed("已点赞");
  // Same name, another sender: the picture at its address, not the session's.
  auto other = filled(comment({{"userName", "小明"}, {"senderId", 7}, {"userPhoto", ""}}));
  EXPECT_EQ(other->userHeadImageView()->image(), UIImage::imageNamed("未登录"));
  auto own = filled(comment({{"userName", "别名"}, {"senderId", 42}}));
  EXPECT_EQ(own->userHeadImageView()->image(), session->userPhoto);
  // A comment without a sender id is nobody's own, whatever the session's id.
  session->userID = 0;
  // An empty id read as a number would be 0 and equal the session's id, so a plain comparison of
  // numbers is not enough here.
  EXPECT_FALSE(VLWebViewCommentCell::isOwnComment(comment({{"senderId", ""}})));
}

TEST_F(VLWebViewCommentCellTest, RefillingKeepsOnePraiseRegistration) {
  auto counter = std::make_shared<PraiseCounter>();
  auto cell = filled(comment({{"praiseNum", 1}}));
  // The second fill must not register the button again, or one touch would count two taps. The
  // delegate is set only after both fills, and the row must be 3, not the 1 of the first fill.
  cell->setCommentCellWithModel(comment({{"praiseNum", 2}}), NSIndexPath(0, 3));
  cell->setDelegate(counter);
  cell->thumbUp()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  EXPECT_EQ(counter->taps, 1);
  EXPECT_EQ(counter->lastRow, 3);
}

TEST_F(VLWebViewCommentCellTest, DoubleTapAndPressCopiesTheWholeText) {
  auto cell = filled(comment({{"comContent", percentEscaped(QStringLiteral("图书馆那段太真实了"))}}));
  driver_.show(cell);
  // Empties the shared pasteboard, so the text found at the end can only come from this copy.
  UIPasteboard::generalPasteboard().setString(QString());
  auto label = cell->commentLabel();
  driver_.tap(label.get());
  driver_.tap(label.get());
  driver_.longPress(label.get());
  auto& menu = UIMenuController::sharedMenuController();
  ASSERT_TRUE(menu.isMenuVisible());
  EXPECT_EQ(menu.visibleActions(), std::vector<UIEditAction>{UIEditAction::Copy});
  driver_.saveScreenshot("comment-cell-copy-menu.png");
  driver_.tap(menu.buttonForAction(UIEditAction::Copy).get());
  EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "图书馆那段太真实了");
}

// Replies carry no sender id here: the name alone decides, unlike in the comment row above.
TEST_F(VLWebViewCommentCellTest, ReplyRowsKnowTheReadersOwnRepliesByName) {
  auto session = VLLoginSingle::newinstance();
  session->isLogined = true;
  session->userName = "小薇";
  session->userPhoto = UIImage::imageNamed("已点赞");
  VLWebViewRelyCell cell(UITableViewCellStyle::Default, QStringLiteral("replyCell"));
  auto reply = VLReplyModel::replyModelWithDictionary({{"replyerName", ""},
                                                       {"replyerPhoto", ""},
                                                       {"replyContent", percentEscaped("同感 100%")},
                                                       {"replyDate", "10:00  03-02"}});
  cell.setReplyCellWithModel(*reply);
  EXPECT_EQ(cell.replyerNameLable()->text(), "匿名用户");
  EXPECT_EQ(cell.replyerHeadImageView()->image(), UIImage::imageNamed("未登录"));
  EXPECT_EQ(cell.replyLabel()->text(), "同感 100%");
  EXPECT_EQ(cell.frame().height(), 90);
  // Only the name changes, so the new picture after the second fill is due to the name match.
  reply->replyerName = "小薇";
  cell.setReplyCellWithModel(*reply);
  EXPECT_EQ(cell.replyerHeadImageView()->image(), session->userPhoto);
}

}  // namespace
