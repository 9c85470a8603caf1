/*
 * Checks the article's records and its load failure view directly, without a server or an article
 * screen. Replies are built as JSON objects and the fields read back, with the stress on what
 * absent and null keys turn into. The failure view is built under a fixed screen size and its
 * button pressed with and without an owner.
 */
#include "Article/VLCommentModel.h"
#include "Article/VLWebViewLoadFailView.h"
#include "Article/VLWebviewOtherInfoModel.h"
#include "Home/VLHomeArticleModel.h"

#include "Foundation/JSON.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

QJsonObject comment(const QString& content) { return {{"comContent", content}, {"userName", "小明"}}; }

TEST(VLWebviewOtherInfoModel, KeepsTheReplyAsReceivedAndReadsAbsentKeysAsEmpty) {
  // The shared record may hold an earlier reply, so the checks rely on each call replacing all of
  // it.
  auto record = VLWebviewOtherInfoModel::shareInstance();
  record->setDataWithDictionary({{"userChoice", 1},
                                 {"comNum", "3"},
                                 {"isSubscri", QJsonValue::Null},
                                 {"comFirPage", QJsonArray{comment("a"), comment("b"), comment("c")}},
                                 {"recomArtc", QJsonArray{QJsonObject{{"pageId", 9}, {"pageTitle", "相关"}}}}});
  EXPECT_EQ(jsonInt(record->userChoice), 1);
  // Values keep the type they came in: comNum stays the text "3" and does not become a number. A
  // null and a missing key both read as empty text, which jsonInt() turns into 0.
  EXPECT_EQ(record->comNum, QJsonValue("3"));
  EXPECT_EQ(record->isSubscri, QJsonValue(""));
  EXPECT_EQ(record->praNum, QJsonValue(""));
  EXPECT_EQ(jsonInt(record->praNum), 0);
  ASSERT_EQ(record->commentArray.size(), 3u);
  EXPECT_EQ(record->commentArray[2]->comContent, QJsonValue("c"));
  ASSERT_EQ(record->recomArray.size(), 1u);
  EXPECT_EQ(record->recomArray[0]->pageTitle, "相关");

  // Each reply replaces everything; absent and null lists are empty.
  record->setDataWithDictionary({{"comFirPage", QJsonValue::Null}});
  EXPECT_TRUE(record->commentArray.empty());
  EXPECT_TRUE(record->recomArray.empty());
  EXPECT_EQ(record->userChoice, QJsonValue(""));
}

TEST(VLCommentModel, TheAuthorIsTheReceiverAndAbsentKeysAreEmpty) {
  const auto model = VLCommentModel::commentModelWithDictionary({{"senderId", 42}, {"praiseNum", 5}});
  // The record has no separate sender here: the reply's senderId is stored as receiverId, because
  // a praise or reply to this comment goes to its author.
  EXPECT_EQ(jsonInteger(model->receiverId), 42);
  EXPECT_EQ(jsonInt(model->praiseNum), 5);
  EXPECT_EQ(model->userName, QJsonValue(""));
  EXPECT_EQ(model->toComId, QJsonValue(""));
}

// Counts the retries the view asks for.
class Owner : public VLWebViewLadFailViewDelegte {
public:
  void sendRequest() override { ++requests; }
  int requests = 0;
};

TEST(VLWebViewLoadFailView, PlacedByTheScreenAndHarmlessWithoutItsOwner) {
  const CGSize before = UIScreen::mainScreen().bounds().size();
  // The view takes its layout from the screen while it is constructed, so the size is changed just
  // for that line and restored before a failing check could leave it behind.
  UIScreen::mainScreen().setSize(CGSize(320, 568));
  VLWebViewLoadFailView view(CGRect(0, 0, 320, 468));
  UIScreen::mainScreen().setSize(before);
  // Centred on the screen's height and not on the view's: half of 568 is 284, less half of the
  // label's 30 gives 269. The view's own 468 would give 219. The button starts one point after the
  // label, which ends at 180.
  EXPECT_EQ(view.failLabel()->frame(), CGRect(100, 269, 80, 30));
  EXPECT_EQ(view.failButton()->frame(), CGRect(181, 269, 50, 30));
  EXPECT_EQ(view.failLabel()->text(), "加载失败");
  EXPECT_EQ(view.failButton()->titleForState(UIControlState::Normal), "重试");

  auto owner = std::make_shared<Owner>();
  view.setDelegate(owner);
  view.failButton()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  EXPECT_EQ(owner->requests, 1);
  // The test drops its only hold on the owner, so the view must not rely on it being alive. The
  // press that follows has no count to check; it passes by returning normally.
  owner.reset();
  view.failButton()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
}

}  // namespace
