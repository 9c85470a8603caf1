/*
 * Builds posts as service JSON, has the kit's identity map read them into records, and checks the
 * layout that TaviFeedStyle derives from each record for a width and a feed type. PostJson
 * collects the fields in chained calls, and styleOf reads the post and asks for its style. The map
 * finds records again by id across tests, so posts with different content need different ids.
 * Expected heights are sums on top of 84 points, the height of a row without text, place or
 * pictures at the width of 320.
 */
#include "Community/Feeds/TaviFeedStyle.h"

#include "Kits/CommunityIdentityMap.h"
#include "Foundation/OutsideText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Posts as the service sends them, read through the kit's own reader.
class PostJson {
public:
  explicit PostJson(const QString& id) { json_ = {{"id", id}, {"create_time", "2026-03-02 13:05:00"}}; }
  PostJson& text(const QString& text) { return set("content", text); }
  // The uid is derived from the name, so an author and a mention with the same name are the same
  // user.
  PostJson& author(const QString& name) { return set("creator", QJsonObject{{"uid", QString("u-" + name)}, {"name", name}}); }
  // Each picture gives the same address for all its sizes; the layout tests depend on how many
  // there are, not on their content.
  PostJson& pictures(int count) {
    QJsonArray pictures;
    for (int i = 0; i < count; ++i) {
      const QString url = QStringLiteral("http://127.0.0.1:1/p%1.png").arg(i);
      pictures.append(QJsonObject{{"240", url}, {"640", url}, {"origin", url}});
    }
    return set("image_urls", pictures);
  }
  PostJson& topic(const QString& name) { return append("topics", QJsonObject{{"id", QString("t-" + name)}, {"name", name}}); }
  PostJson& mention(const QString& name) {
    return append("related_user", QJsonObject{{"uid", QString("u-" + name)}, {"name", name}});
  }
  // The pair holds the longitude first; 116.31 could not be a latitude.
  PostJson& place() {
    set("geo_point", QJsonArray{116.31, 39.99});
    return set("location", QJsonObject{{"name", "未名湖"}, {"address", "校内"}});
  }
  PostJson& deleted() { return set("status", 2); }
  // Copies the origin's JSON as it stands now, so later calls on `origin` do not reach this post.
  PostJson& forwarding(const PostJson& origin) { return set("origin_feed", origin.json_); }
  CommunityFeedRef read() const { return CommunityIdentityMap::feed(json_); }

private:
  // Replaces a value already stored under the key, so the last call of a setter counts.
  PostJson& set(const QString& key, const QJsonValue& value) {
    json_.insert(key, value);
    return *this;
  }
  // A missing key reads as an empty array, so the first call starts the list. value() returns a
  // copy, which is why the longer list has to be written back.
  PostJson& append(const QString& key, const QJsonValue& value) {
    QJsonArray list = json_.value(key).toArray();
    list.append(value);
    return set(key, list);
  }
  QJsonObject json_;
};

std::shared_ptr<TaviFeedStyle> styleOf(const PostJson& post, int type = TaviFeedStyle::kFeedTypeList,
                                       float width = 320) {
  return TaviFeedStyle::feedStyleWithFeed(post.read(), width, type);
}

TEST(TaviFeedStyle, WidthsByFeedType) {
  struct Case {
    int type;
    double column;
    double x;
    double name;
  };
  // The column and its left edge go together: 59 + 245 ends at 304 of 320 points, and the wider
  // column of type 1 ends at 15 + 290 = 305.
  for (const Case& c : {Case{0, 245, 59, 221}, Case{1, 290, 15, 182}, Case{2, 245, 59, 182}, Case{3, 245, 59, 221},
                        Case{6, 245, 59, 221}}) {
    SCOPED_TRACE(c.type);
    const auto style = styleOf(PostJson("w"), c.type);
    EXPECT_DOUBLE_EQ(style->subViewWidth(), c.column);
    EXPECT_DOUBLE_EQ(style->subViewOriginX(), c.x);
    EXPECT_DOUBLE_EQ(style->nameLabelWidth(), c.name);
  }
}

TEST(TaviFeedStyle, RowHeightsOfPostsWithoutText) {
  struct Case {
    const char* name;
    PostJson post;
    double grid;
    double height;
  };
  // Three pictures share a line of the 245-point column with two gaps of 6 between them: 233 / 3 =
  // 77.67.
  const double side = (245.0 - 12) / 3;
  // Four pictures take two lines and one gap, 2 * 77.67 + 6 = 161.33, and the row adds 10 below
  // them: 255.33. Seven fill three lines, and ten get no more than that, so the grid stops growing
  // at three lines. A place adds 24.
  const Case cases[] = {
      {"nothing", PostJson("h0"), 0, 84},
      {"a place", PostJson("h1").place(), 0, 108},
      {"one picture", PostJson("h2").pictures(1), side, 84 + side + 10},
      {"three pictures", PostJson("h3").pictures(3), side, 84 + side + 10},
      {"four pictures", PostJson("h4").pictures(4), 2 * side + 6, 84 + 2 * side + 6 + 10},
      {"seven pictures", PostJson("h5").pictures(7), 3 * side + 12, 84 + 3 * side + 12 + 10},
      {"ten pictures", PostJson("h6").pictures(10), 3 * side + 12, 84 + 3 * side + 12 + 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto style = styleOf(c.post);
    EXPECT_NEAR(style->imagesViewHeight(), c.grid, 0.01);
    EXPECT_NEAR(style->totalHeight(), c.height, 0.01);
    EXPECT_FALSE(style->feedStyleView());
    EXPECT_FALSE(style->originFeedStyleView());
  }
  EXPECT_NEAR(side, 77.67, 0.01);
}

TEST(TaviFeedStyle, TheTextAddsItsLayoutHeightAndTheBoxItsOwnWithEleven) {
  const auto style = styleOf(PostJson("t1").text("今天天气不错").author("阿杰"));
  ASSERT_TRUE(style->feedStyleView());
  // The row takes the text's layout height less half a point, so the same half point comes off
  // here.
  const double text = style->feedStyleView()->totalHeight() - 0.5;
  EXPECT_NEAR(style->totalHeight(), 84 + text, 0.01);

  const auto forward = styleOf(PostJson("t2").forwarding(PostJson("t3").text("原帖").author("林小夕").pictures(2)));
  ASSERT_TRUE(forward->originFeedStyleView());
  EXPECT_EQ(forward->originText(), OutsideText::isolated(QStringLiteral("@林小夕")) + QStringLiteral("：原帖"));
  EXPECT_DOUBLE_EQ(forward->imageGridViewOriginX(), 5);
  // Inside the box the grid is inset by 5 on both sides, which leaves 245 - 10 - 12 = 223 points
  // for three pictures.
  const double side = (245.0 - 10 - 12) / 3;
  EXPECT_NEAR(side, 74.33, 0.01);
  EXPECT_NEAR(forward->imagesViewHeight(), 5 + side, 0.01);
  // From left to right: the bare row, the box's text, the 11 points that come with the box, the
  // grid with its 5 points above, and the 10 below pictures.
  EXPECT_NEAR(forward->totalHeight(), 84 + forward->originFeedStyleView()->totalHeight() + 11 + 5 + side + 10, 0.01);
  // The author at the start of the box is a run; the forwarding post's own place is not shown.
  ASSERT_EQ(forward->originFeedStyleView()->runs().size(), 1u);
  EXPECT_EQ(forward->originFeedStyleView()->runs().front()->text(), QStringLiteral("@林小夕"));
}

// A tag or name in the text becomes a run only when the record lists it: #考研# and @路人 are in the
// text but not among the post's topics and users. Links need no such entry. The runs come as
// links, topics, users, not in text order.
TEST(TaviFeedStyle, OnlyThePostsOwnTopicsAndUsersBecomeRuns) {
  const auto style = styleOf(PostJson("r1")
                                 .text("#校园# 和 #考研# 找 @阿杰 和 @路人 看 www.example.com")
                                 .topic("校园")
                                 .mention("阿杰"));
  QStringList runs;
  for (const auto& run : style->feedStyleView()->runs()) runs.append(run->text());
  EXPECT_EQ(runs, (QStringList{"www.example.com", "#校园#", "@阿杰"}));
}

TEST(TaviFeedStyle, ListsCutTextsOfMoreThanThreeHundredCharactersNeverInsideAPair) {
  // The limit counts characters, while QString counts UTF-16 units and the emoji takes two, so 301
  // units still pass.
  const QString exactly300 = QString(299, u'字') + QStringLiteral("😀");         // 300 characters, 301 units
  const QString pairAtCut = QString(299, u'字') + QStringLiteral("😀哈");        // 301 characters
  const QString plain301 = QString(301, u'字');
  struct Case {
    const char* name;
    QString text;
    int type;
    QString shown;
  };
  // In the pair case a cut after 300 units would keep half of the emoji, so the text ends one unit
  // earlier, at 299.
  const Case cases[] = {
      {"300 characters stay", exactly300, 0, exactly300},
      {"301 plain characters", plain301, 0, plain301.left(300)},
      {"a pair at the cut", pairAtCut, 0, pairAtCut.left(299)},
      {"the detail never cuts", pairAtCut, 1, pairAtCut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name serves as the post's id, which gives every text a record of its own.
    const auto style = styleOf(PostJson(QString::fromUtf8(c.name)).text(c.text), c.type);
    EXPECT_EQ(style->feedStyleView()->attributedText()->string(), c.shown);
  }
  // Both are laid out as type 1. Text height minus row height is the negative of what the row adds
  // around its text, so the check says that the row adds at least 9.99 points less once the text
  // passes 300 characters.
  const auto detail = styleOf(PostJson("long detail").text(plain301), 1);
  const auto list = styleOf(PostJson("long list").text(plain301.left(300)), 1);
  EXPECT_GT(detail->feedStyleView()->totalHeight() - detail->totalHeight(),
            list->feedStyleView()->totalHeight() - list->totalHeight() + 9.99);
}

TEST(TaviFeedStyle, DeletedPostsAndOriginsShowTheDeletionTextAndLeaveTheRecordsAlone) {
  // `auto` copies the builder; a reference would outlive the temporary at the head of the chain.
  const auto deleted = PostJson("d1").text("被删的内容").author("阿杰").pictures(2).deleted();
  const auto ownStyle = styleOf(deleted);
  EXPECT_FALSE(ownStyle->feedStyleView());
  // A deleted post becomes its own origin, so the notice takes the place of a forwarded text,
  // without an author's name in front.
  EXPECT_EQ(ownStyle->originFeed(), ownStyle->feed());
  EXPECT_EQ(ownStyle->originText(), QStringLiteral("该内容已被删除"));
  EXPECT_TRUE(ownStyle->imageModels().isEmpty());
  EXPECT_EQ(ownStyle->imagesViewHeight(), 0);

  const auto forward = PostJson("d2").text("转发").pictures(1).forwarding(
      PostJson("d3").text("原文").author("林小夕").pictures(3).deleted());
  const auto forwardStyle = styleOf(forward);
  EXPECT_EQ(forwardStyle->originText(),
            OutsideText::isolated(QStringLiteral("@林小夕")) + QStringLiteral("：该内容已被删除"));
  EXPECT_EQ(forwardStyle->imageModels().size(), 1);  // the forwarding post's own picture
  // The pictures belong to the forwarding post and not to the box, so the box's inset of 5 does
  // not apply.
  EXPECT_DOUBLE_EQ(forwardStyle->imageGridViewOriginX(), 0);

  // The service sends deleted posts without text or pictures; the layout wrote nothing into the records.
  const CommunityFeedRef record = CommunityIdentityMap::existingFeed("d3");
  EXPECT_TRUE(record->text.isEmpty());
  EXPECT_TRUE(CommunityIdentityMap::existingFeed("d1")->text.isEmpty());
  // The counterpart with a live origin: laying out a forward must leave the origin's text and
  // pictures in the record, because other rows share it.
  const auto live = PostJson("d4").text("活着").author("阿杰").pictures(2);
  styleOf(PostJson("d5").forwarding(live));
  EXPECT_EQ(CommunityIdentityMap::existingFeed("d4")->text, QStringLiteral("活着"));
  EXPECT_EQ(CommunityIdentityMap::existingFeed("d4")->images.size(), 2);
}

TEST(TaviFeedStyle, MarksCountsAndDate) {
  QJsonObject json{{"id", "m1"}, {"is_top", true}, {"likes_count", 4}, {"comments_count", 2}, {"forward_count", 9},
                   {"content", "置顶"}, {"create_time", "2026-03-02 13:05:00"}};
  // Read once and laid out seven times, so differences can come only from the type.
  const CommunityFeedRef feed = CommunityIdentityMap::feed(json);
  for (int type : {0, 1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(type);
    const auto style = TaviFeedStyle::feedStyleWithFeed(feed, 320, type);
    EXPECT_EQ(style->isShowTopIamge(), type >= 4);
    EXPECT_EQ(style->likeCount(), 4);
    EXPECT_EQ(style->commentsCount(), 2);
    // The JSON carries a forward count of 9, but the style is expected to report 0 for every type.
    EXPECT_EQ(style->forwordCount(), 0);
    EXPECT_EQ(style->dateString(), QStringLiteral("1小时前 "));
  }
}

}  // namespace
