/*
 * Checks the tables that tie JSON keys to struct members and carry values both ways. `replyMap`
 * describes one reply, and `listMap` reuses it for a list and for a single nested object, so
 * nested data follows the same rules. `fromJson` returns a new struct, `fill` writes over an
 * existing one, and `toJson` goes back to JSON.
 */
#include "Foundation/JSON.h"
#include "Foundation/ModelMapping.h"

#include <gtest/gtest.h>

namespace {

struct Reply {
  QString replyerName;
  QString replyContent;
  int replyId = 0;
};

struct ReplyList {
  QList<Reply> comReplyList;
  qint64 hasComReply = 0;
  double score = 0.0;
  bool closed = false;
  // Kept as raw JSON, so 23 stays a number. A default QJsonValue is Null, which `toJson` leaves
  // out.
  QJsonValue secondType;
  QStringList tags;
  Reply pinned;
};

const ModelMap<Reply>& replyMap() {
  static const auto map = ModelMap<Reply>()
                              .field("replyerName", &Reply::replyerName)
                              .field("replyContent", &Reply::replyContent)
                              .field("replyId", &Reply::replyId);
  return map;
}

// Built once, on the first call, and kept for the life of the process, so the returned reference
// stays valid.
const ModelMap<ReplyList>& listMap() {
  static const auto map = ModelMap<ReplyList>()
                              .list("comReplyList", &ReplyList::comReplyList, replyMap())
                              .field("hasComReply", &ReplyList::hasComReply)
                              .field("score", &ReplyList::score)
                              .field("closed", &ReplyList::closed)
                              .field("secondType", &ReplyList::secondType)
                              .field("tags", &ReplyList::tags)
                              .object("pinned", &ReplyList::pinned, replyMap());
  return map;
}

TEST(ModelMapping, FillsByPropertyNameWithThePhonesRules) {
  const auto reply = JSON::parse(R"({
    "comReplyList": [
      {"replyerName": "张三", "replyContent": "%E5%A5%BD", "replyId": "12", "unknown": true},
      "not a dictionary",
      {"replyerName": null, "replyId": 7.9},
      null
    ],
    "hasComReply": "1", "score": "4.5", "closed": "true", "secondType": 23, "tags": ["a", 2, null],
    "pinned": {"replyerName": "李四"}, "extra": {"ignored": 1}
  })");
  ASSERT_TRUE(reply.ok());
  const ReplyList list = listMap().fromJson(reply.value.toObject());
  // Four elements go in, but the string and the null are dropped without leaving a gap, so index 1
  // is the third element of the input.
  ASSERT_EQ(list.comReplyList.size(), 2);
  EXPECT_EQ(list.comReplyList[0].replyerName, "张三");
  EXPECT_EQ(list.comReplyList[0].replyContent, "%E5%A5%BD");
  EXPECT_EQ(list.comReplyList[0].replyId, 12);
  EXPECT_TRUE(list.comReplyList[1].replyerName.isNull());
  EXPECT_TRUE(list.comReplyList[1].replyContent.isNull());
  // Numbers are fitted to the member's type: the string "12" gave 12 above, and 7.9 loses its
  // fraction.
  EXPECT_EQ(list.comReplyList[1].replyId, 7);
  EXPECT_EQ(list.hasComReply, 1);
  EXPECT_DOUBLE_EQ(list.score, 4.5);
  EXPECT_TRUE(list.closed);
  EXPECT_EQ(list.secondType, QJsonValue(23));
  // The number 2 turns into text, while the null is skipped and does not become an empty string.
  EXPECT_EQ(list.tags, QStringList({"a", "2"}));
  EXPECT_EQ(list.pinned.replyerName, "李四");
}

TEST(ModelMapping, NullOrWrongShapeLeavesMembersAsTheyWere) {
  ReplyList list;
  // The starting values differ from the struct's defaults, so a member reset by mistake would
  // show.
  list.hasComReply = 5;
  list.comReplyList = {Reply{"kept", {}, 1}};
  list.secondType = 3;
  listMap().fill(list, QJsonObject{{"hasComReply", QJsonValue::Null},
                                   {"comReplyList", QJsonValue::Null},
                                   {"secondType", QJsonValue::Null},
                                   {"pinned", "text"}});
  EXPECT_EQ(list.hasComReply, 5);
  ASSERT_EQ(list.comReplyList.size(), 1);
  EXPECT_EQ(list.comReplyList[0].replyerName, "kept");
  EXPECT_EQ(list.secondType, QJsonValue(3));
  // An empty list replaces, since it is a value.
  listMap().fill(list, QJsonObject{{"comReplyList", QJsonArray()}});
  EXPECT_TRUE(list.comReplyList.isEmpty());
}

TEST(ModelMapping, WritesBackUnderTheSameKeys) {
  ReplyList list;
  list.comReplyList = {Reply{"王五", "hi", 3}, Reply{{}, "no name", 4}};
  list.hasComReply = 1;
  list.tags = {"x"};
  const QJsonObject json = listMap().toJson(list);
  EXPECT_FALSE(json.contains("secondType"));  // absent raw value is left out
  const QJsonArray replies = json.value("comReplyList").toArray();
  ASSERT_EQ(replies.size(), 2);
  EXPECT_EQ(replies[0].toObject(), (QJsonObject{{"replyerName", "王五"}, {"replyContent", "hi"}, {"replyId", 3}}));
  // The second reply's name is a null QString, and its key is left out entirely, not written as ""
  // or null.
  EXPECT_FALSE(replies[1].toObject().contains("replyerName"));
  // Reading it back gives the same model.
  const ReplyList again = listMap().fromJson(json);
  EXPECT_EQ(again.comReplyList[0].replyerName, "王五");
  EXPECT_EQ(again.comReplyList[1].replyId, 4);
  EXPECT_EQ(again.hasComReply, 1);
  EXPECT_EQ(again.tags, QStringList({"x"}));
}

}  // namespace
