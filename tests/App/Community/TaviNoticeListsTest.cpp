// The comment and like notice lists: their row layouts at 320 points, the reply text and its one mention, the
// quote's cut and the deleted post, the three data hooks, what setting the cell delegate does, and the server's
// sample notices through the kit.
#include "CommunityScreenFixture.h"

#include "Community/Feeds/TaviMutiTextRunClickUser.h"
#include "Community/Feeds/TaviNoticeQuote.h"
#include "Community/Feeds/TaviSysCommentCell.h"
#include "Community/Feeds/TaviSysCommentTableView.h"
#include "Community/Feeds/TaviSysLikeCell.h"
#include "Community/Feeds/TaviSysLikeTableView.h"

#include "CommunityNoticeSample.h"
#include "Kits/CommunityTopic.h"
#include "ScreenDriver.h"
#include "UIKit/UIButton.h"
#include "Foundation/OutsideText.h"

#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The positions expected below are worked out for this width: the column starts at 50 and leaves
// 10 at the right, 320 - 50 - 10 = 260.
constexpr double kNoticeWidth = 320;

// Makes a new object on each call, so a test that compares pointers has to keep the user it passed
// in.
CommunityUserRef noticeUser(const QString& uid, const QString& name) {
  auto made = std::make_shared<CommunityUser>();
  made->uid = uid;
  made->name = name;
  return made;
}

// Status 0 serves as an ordinary post and 2 as the deleted one further down. The id is the same
// for each post made here, so tests tell posts apart by pointer or text.
CommunityFeedRef noticePost(const QString& text, int status = 0) {
  auto feed = std::make_shared<CommunityFeed>();
  feed->feedId = QStringLiteral("p1");
  feed->text = text;
  feed->status = status;
  feed->creator = noticeUser("u1001", "小薇");
  return feed;
}

// A null `replied` makes a plain comment, anything else a reply. The default post is built anew at
// each call, so two comments do not share one post object.
CommunityCommentRef noticeComment(const QString& content, const CommunityUserRef& replied = nullptr,
                            const CommunityFeedRef& feed = noticePost("食堂的红烧肉")) {
  auto made = std::make_shared<CommunityComment>();
  made->commentId = QStringLiteral("c1");
  made->content = content;
  made->creator = noticeUser("u1102", "阿杰");
  made->replyUser = replied;
  made->feed = feed;
  made->create_time = QStringLiteral("2026-03-02 13:00:00");
  return made;
}

// The creator can be passed as null for a like without a user; left out, it is a fresh user on
// each call.
CommunityLikeRef noticeLike(const CommunityFeedRef& feed, const CommunityUserRef& creator = noticeUser("u1102", "阿杰")) {
  auto made = std::make_shared<CommunityLike>();
  made->creator = creator;
  made->feed = feed;
  made->create_time = QStringLiteral("2026-03-02 13:00:00");
  return made;
}

// Records what a row reports.
class NoticeReports : public TaviClickActionDelegate {
public:
  // Says yes to every action, so a row that asks first goes on to report it.
  bool answers(TaviClickAction) const override { return true; }
  void customObjClickOnUser(UIView&, const CommunityUserRef& user) override { users.append(user); }
  void customObjClickOnFeedText(UIView&, const CommunityFeedRef& feed) override { feeds.append(feed); }
  void customObjClickOnComment(UIView&, const CommunityCommentRef& comment, const CommunityFeedRef&) override {
    comments.append(comment);
  }
  // The lists hold shared pointers, so comparing one checks for the very object that was put into
  // the comment or reply and not for an equal copy.
  QList<CommunityUserRef> users;
  QList<CommunityFeedRef> feeds;
  QList<CommunityCommentRef> comments;
};

// Looks only at the direct children of the content view and keeps their order, which lets tests
// pick labels by index. The cast accepts subclasses as well. The raw pointers are good only while
// the cell keeps those subviews.
template <class View>
std::vector<View*> noticeSubviewsOf(UITableViewCell& cell) {
  std::vector<View*> found;
  for (const auto& view : cell.contentView()->subviews())
    if (auto* typed = dynamic_cast<View*>(view.get())) found.push_back(typed);
  return found;
}

// The text view of the cell at that origin x and y.
TaviMutiStyleTextView* noticeTextViewAt(UITableViewCell& cell, double y) {
  // Only y is compared, and the tolerance allows for rounding in positions added up from text
  // heights. Null means that no text view starts there.
  for (auto* view : noticeSubviewsOf<TaviMutiStyleTextView>(cell))
    if (qAbs(view->frame().y() - y) < 0.01) return view;
  return nullptr;
}

// Draws the view once so that its runs know where they are, then taps the middle of its first run.
void tapFirstNoticeRun(TaviMutiStyleTextView& view) {
  QImage canvas(int(view.bounds().width()), std::max(1, int(view.bounds().height())),
                QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&canvas);
  view.drawRect(painter, view.bounds());
  // A failed assertion leaves only this helper; the calling test goes on to its own checks.
  ASSERT_FALSE(view.runRectDictionary().empty());
  const CGRect rect = view.runRectDictionary().front().first;
  // The recorded rectangle has y growing upwards, so its centre is flipped and then moved by the
  // tap band. For a view 20 high and a centre at 12 that is 20 - 12 = 8 plus the band. The view's
  // point offset is taken as zero.
  view.tapAtPoint(CGPoint(rect.center().x(), view.bounds().height() - rect.center().y() + TaviMutiStyleTextView::kTapBand));
}

// The tables are put on the screen so that they have visible rows after a reload. `firstVisible`
// hands out a row the table is showing, while `row` asks the data source to fill one again, a
// difference that matters where a test checks whether the shown rows were refreshed.
class TaviNoticeListsTest : public ::testing::Test {
protected:
  std::shared_ptr<TaviSysCommentTableView> commentTable() {
    auto table = TaviTableView::create<TaviSysCommentTableView>(CGRect(0, 0, kNoticeWidth, 480));
    screen_.show(table);
    return table;
  }
  std::shared_ptr<TaviSysLikeTableView> likeTable() {
    auto table = TaviTableView::create<TaviSysLikeTableView>(CGRect(0, 0, kNoticeWidth, 480));
    screen_.show(table);
    return table;
  }
  static std::shared_ptr<UITableViewCell> firstVisible(UITableView& table) {
    const auto cells = table.visibleCells();
    return cells.empty() ? nullptr : cells.front();
  }
  // The row as the table's data source fills it.
  template <class Table>
  static std::shared_ptr<UITableViewCell> row(Table& table, qint64 index = 0) {
    // The table is its own data source, hence it appears both as the object called and as the
    // argument.
    return table.cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(index, 0));
  }

  ScreenDriver screen_;
};

}  // namespace

TEST_F(TaviNoticeListsTest, CommentRowsFollowTheColumnAndTheReplyDelta) {
  struct Case {
    bool replyButton;
    double textWidth;
  };
  // The reply button costs the text 20 points, 260 - 20 = 240. The quote under the text keeps its
  // width in both cases.
  for (const Case& c : {Case{true, 240}, Case{false, 260}}) {
    SCOPED_TRACE(c.replyButton);
    auto table = commentTable();
    // Set before the rows arrive, because a row's model is given the room for the reply button
    // when it is made.
    table->setIsShowReplyButton(c.replyButton);
    table->handleServerDataWithData({noticeComment("好吃")}, NSError(), {});
    const auto model = table->commentModles().value(0);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->subViewsOriginX(), 50);
    EXPECT_EQ(model->subViewWidth(), 260);
    auto cell = row(*table);
    std::vector<UILabel*> labels;
    // Name and time share the line at y 10; a label placed anywhere else is left out of the count.
    for (auto* label : noticeSubviewsOf<UILabel>(*cell))
      if (label->frame().y() == 10) labels.push_back(label);
    ASSERT_EQ(labels.size(), 2u);
    // Name and time together fill the column: 50 + 140 = 190, where the time starts, and 190 + 120
    // = 310.
    EXPECT_EQ(labels[0]->frame(), CGRect(50, 10, 140, 30)) << "name";
    EXPECT_EQ(labels[1]->frame(), CGRect(190, 10, 120, 30)) << "time";
    auto* text = noticeTextViewAt(*cell, 40);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->frame().x(), 50);
    EXPECT_EQ(text->frame().width(), c.textWidth);
    auto* quote = noticeTextViewAt(*cell, 40 + model->commentHeight() + 10);
    ASSERT_TRUE(quote);
    // The quote is inset by 2 points on both sides of the column: 50 + 2 = 52 and 260 - 4 = 256.
    EXPECT_EQ(quote->frame().x(), 52);
    EXPECT_EQ(quote->frame().width(), 256);
    const auto buttons = noticeSubviewsOf<UIButton>(*cell);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->isHidden(), !c.replyButton);
    // The button's right edge meets the column's, 294 + 16 = 310. A hidden button's frame is not
    // checked.
    if (c.replyButton) { EXPECT_EQ(buttons[0]->frame(), CGRect(294, 40, 16, 16)); }
    // The 25 is made of the 10 points between text and quote and 15 under the quote. With a text
    // of 20 and a quote of 18 the row is 40 + 20 + 18 + 25 = 103. The expected sum is rounded to
    // float so that it can be compared exactly.
    EXPECT_EQ(model->totalHeight(), float(40 + model->commentHeight() + model->feedHeight() + 25));
  }
}

TEST_F(TaviNoticeListsTest, AReplyLeadsWithTheRepliedUserAsItsOnlyMention) {
  const auto li = noticeUser("u1103", "li");
  struct Case {
    CommunityUserRef replied;
    QString text;
    size_t runs;
  };
  // With a replied user every "@li" of the text is a mention of that user; without one, none is.
  for (const Case& c : {Case{li, "回复" + OutsideText::isolated(QStringLiteral("@li")) + "：@li 说得对", 2},
                        Case{nullptr, "@li 说得对", 0}}) {
    SCOPED_TRACE(c.text.toStdString());
    const auto made = noticeComment("@li 说得对", c.replied);
    EXPECT_EQ(TaviCommentModle::commentTextOf(*made), c.text);
    // Only the replied user is matched as a mention, so the same content gives 2 runs in a reply,
    // the lead and the typed one, and none in a plain comment.
    const auto model = TaviCommentModle::commentModelWithComment(made, kNoticeWidth, 20);
    EXPECT_EQ(model->commentTextView()->runs().size(), c.runs);
  }
  auto table = commentTable();
  auto reports = std::make_shared<NoticeReports>();
  table->setCellActionDelegate(reports);
  table->handleServerDataWithData({noticeComment("说得对", li)}, NSError(), {});
  auto cell = row(*table);
  auto* text = noticeTextViewAt(*cell, 40);
  ASSERT_TRUE(text);
  // The first run is the lead, so the tap must report the replied user and not the comment's
  // author.
  tapFirstNoticeRun(*text);
  EXPECT_EQ(reports->users, QList<CommunityUserRef>{li});
}

TEST_F(TaviNoticeListsTest, NoNameShowsEmptyNeverNull) {
  const auto nameless = noticeUser("u9", "");
  const auto replied = noticeComment("好", nameless);
  // Two ways of lacking a name are covered: the replied user has an empty one, and the author is
  // missing altogether.
  replied->creator = nullptr;
  EXPECT_EQ(TaviCommentModle::commentTextOf(*replied), "回复" + OutsideText::isolated(QStringLiteral("@")) + "：好");
  // The "@" stays when the name is empty, in the check words just as in the text, so the two still
  // agree.
  EXPECT_EQ(TaviCommentModle::commentCheckWordsOf(*replied), QStringList{"@"});
  EXPECT_EQ(TaviCommentModle::commentModelWithComment(replied, kNoticeWidth, 0)->nameString(), "");
  // Without a creator only the fixed ending is left, including its leading space.
  EXPECT_EQ(TaviLikeModle::likeModelWithLike(noticeLike(noticePost("x"), nullptr), kNoticeWidth)->nameString(), " 赞了你");
}

TEST_F(TaviNoticeListsTest, QuotesAreCutAt300UnitsNeverInsideAPair) {
  // One character that QString stores as two units, a surrogate pair.
  const QString emoji = QString::fromUtf16(u"\U0001F4DA");
  // The limit counts units. 299 characters and the pair make 301, and a cut at 300 would fall
  // inside the pair, so only 299 are kept. With 298 characters in front the pair ends exactly at
  // 300 and stays, and just the last character goes.
  struct Case {
    QString text;
    int kept;
  } const cases[] = {
      {QString(300, u'字'), 300},
      {QString(301, u'字'), 300},
      {QString(299, u'字') + emoji, 299},
      {QString(298, u'字') + emoji + u'字', 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    EXPECT_EQ(TaviNoticeQuote::textOf(noticePost(c.text)), c.text.left(c.kept));
  }
}

TEST_F(TaviNoticeListsTest, ADeletedPostQuotesTheDeletionWithoutRunsAndStillReportsThePost) {
  auto deleted = noticePost("#校园生活# @阿杰 好", 2);
  // Text and topic list give the quote something to match, so an empty list of runs shows that the
  // deletion notice is not searched for them.
  deleted->topics = {std::make_shared<CommunityTopic>()};
  deleted->topics[0]->name = QStringLiteral("校园生活");
  auto table = commentTable();
  auto reports = std::make_shared<NoticeReports>();
  table->setCellActionDelegate(reports);
  table->handleServerDataWithData({noticeComment("好", nullptr, deleted)}, NSError(), {});
  const auto model = table->commentModles().value(0);
  ASSERT_TRUE(model->feedStyleView()->attributedText());
  EXPECT_EQ(model->feedStyleView()->attributedText()->string(), "该内容已被删除");
  EXPECT_TRUE(model->feedStyleView()->runs().empty());
  // The same sum as for a post that still exists: 65 is 40 + 25.
  EXPECT_EQ(model->totalHeight(), float(65 + model->commentHeight() + model->feedHeight()));
  auto cell = row(*table);
  auto* quote = noticeTextViewAt(*cell, 40 + model->commentHeight() + 10);
  ASSERT_TRUE(quote);
  // No drawing is needed first, as there is no run to hit; a tap that meets no run is reported as
  // a tap on the post.
  quote->tapAtPoint(CGPoint(5, 5));
  EXPECT_EQ(reports->feeds, QList<CommunityFeedRef>{deleted});
}

TEST_F(TaviNoticeListsTest, TheDataHooksReplaceKeepOrAppendTheRows) {
  // The failing cases pass this error along with two rows, so a count of 1 shows that rows
  // arriving with an error are dropped.
  const NSError failure(QStringLiteral("community"), 20002);
  using Hook = std::function<void(TaviTableViewHandleDataDelegate&, const CommunityList& two, const NSError& ok)>;
  // `answer` calls one hook on a table that already has one row. With two new rows, replacing
  // gives 2, keeping 1 and appending 1 + 2 = 3. An empty answer depends on its source: from the
  // store it leaves the row in place, while an empty first page from the server removes it.
  struct Case {
    const char* name;
    Hook answer;
    int rows;
  } const cases[] = {
      {"stored rows replace", [](auto& t, auto& two, auto& ok) { t.handleCoreDataDataWithData(two, ok, {}); }, 2},
      {"an empty store keeps", [](auto& t, auto&, auto& ok) { t.handleCoreDataDataWithData({}, ok, {}); }, 1},
      {"a first page replaces", [](auto& t, auto& two, auto& ok) { t.handleServerDataWithData(two, ok, {}); }, 2},
      {"an empty first page empties", [](auto& t, auto&, auto& ok) { t.handleServerDataWithData({}, ok, {}); }, 0},
      {"a failed first page keeps", [&](auto& t, auto& two, auto&) { t.handleServerDataWithData(two, failure, {}); }, 1},
      {"a next page appends", [](auto& t, auto& two, auto& ok) { t.handleLoadMoreDataWithData(two, ok, {}); }, 3},
      {"a failed next page keeps", [&](auto& t, auto& two, auto&) { t.handleLoadMoreDataWithData(two, failure, {}); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto comments = commentTable();
    comments->handleServerDataWithData({noticeComment("一")}, NSError(), {});
    c.answer(*comments, {noticeComment("二"), noticeComment("三")}, NSError());
    EXPECT_EQ(comments->commentModles().size(), c.rows);
    // The raw rows and the models made from them have to stay equal in number.
    EXPECT_EQ(comments->dataArray().size(), c.rows);

    auto likes = likeTable();
    likes->handleServerDataWithData({noticeLike(noticePost("一"))}, NSError(), {});
    c.answer(*likes, {noticeLike(noticePost("二")), noticeLike(noticePost("三"))}, NSError());
    EXPECT_EQ(likes->likeModles().size(), c.rows);
    EXPECT_EQ(likes->dataArray().size(), c.rows);
  }
  int finished = 0;
  auto comments = commentTable();
  comments->handleCoreDataDataWithData({}, NSError(), [&] { ++finished; });
  comments->handleServerDataWithData({}, failure, [&] { ++finished; });
  comments->handleLoadMoreDataWithData({}, NSError(), [&] { ++finished; });
  // Counted without running the loop, so the blocks have to be called before the hooks return. The
  // three calls cover an empty store, a failure and an empty next page.
  EXPECT_EQ(finished, 3) << "every hook calls its finish block, whatever the answer";
}

TEST_F(TaviNoticeListsTest, OnlyTheCommentListReloadsForANewDelegate) {
  auto comments = commentTable();
  comments->handleServerDataWithData({noticeComment("一")}, NSError(), {});
  // Builds the visible row before a delegate is set, so that the one seen below can come only from
  // the setter's own reload.
  comments->reloadData();
  auto first = std::make_shared<NoticeReports>();
  comments->setCellActionDelegate(first);
  // Takes the row on the screen. Filling one through `row` would run the data source again and
  // hide whether the setter had reloaded.
  auto cell = std::dynamic_pointer_cast<TaviSysCommentCell>(firstVisible(*comments));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->delegate().lock(), first) << "reloaded at once";

  auto likes = likeTable();
  // Kept in a variable because the row holds its delegate weakly: `lock()` gives null once the
  // last owner is gone.
  auto old = std::make_shared<NoticeReports>();
  likes->setCellActionDelegate(old);
  likes->handleServerDataWithData({noticeLike(noticePost("一"))}, NSError(), {});
  // The shown row is laid out while `old` is the delegate, which the setter below must leave in
  // that row.
  likes->reloadData();
  auto shownRow = std::dynamic_pointer_cast<TaviSysLikeCell>(firstVisible(*likes));
  ASSERT_TRUE(shownRow);
  likes->setCellActionDelegate(std::make_shared<NoticeReports>());
  EXPECT_EQ(shownRow->delegate().lock(), old) << "a row keeps its delegate until laid out again";
}

TEST_F(TaviNoticeListsTest, LikeRowsPlaceTheBubbleAndQuoteUnderTheHeader) {
  auto table = likeTable();
  table->handleServerDataWithData({noticeLike(noticePost("食堂的红烧肉"))}, NSError(), {});
  const auto model = table->likeModles().value(0);
  ASSERT_TRUE(model);
  // The quote's height, from which the rest of the row follows. With 18 the bubble is 28 high and
  // reaches from 40 to 68, and the row is 65 + 18 = 83 high, which leaves 15 under the bubble.
  const double line = model->feedHeight();
  EXPECT_GT(line, 0);
  EXPECT_EQ(model->totalHeight(), float(65 + line));
  EXPECT_EQ(model->nameString(), OutsideText::isolated(QStringLiteral("阿杰")) + " 赞了你");
  auto cell = row(*table);
  auto* quote = noticeTextViewAt(*cell, 50);
  ASSERT_TRUE(quote);
  // The quote lies inside the bubble, 2 points in from its left edge and 10 below its top.
  EXPECT_EQ(quote->frame().topLeft(), CGPoint(52, 50));
  EXPECT_EQ(quote->frame().width(), 256);
  const auto bubbles = noticeSubviewsOf<UIImageView>(*cell);
  // Found by its y, since the row may hold other image views.
  const auto bubble = std::find_if(bubbles.begin(), bubbles.end(), [](auto* v) { return v->frame().y() == 40; });
  ASSERT_NE(bubble, bubbles.end());
  EXPECT_EQ((*bubble)->frame(), CGRect(50, 40, 260, line + 10));
  EXPECT_EQ(model->totalHeight() - (*bubble)->frame().bottom(), 15) << "the bubble ends 15 points above the bottom";
}

// Takes login and server from the fixture, so the rows come through real requests instead of being
// made by hand.
class TaviNoticeListsServerTest : public CommunityScreenFixture {};

TEST_F(TaviNoticeListsServerTest, TheSampleNoticesArriveAndAnEmptyFirstPageStopsTheIndicator) {
  communityLogin();
  ScreenDriver screen;
  auto comments = TaviTableView::create<TaviSysCommentTableView>(CGRect(0, 0, kNoticeWidth, 480));
  comments->setFetchRequest(CommunityListRequest::commentsReceived(20));
  screen.show(comments);
  comments->loadAllData({}, {});
  // Waits for both conditions, so that the count below is taken from a finished load that brought
  // rows.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return comments->isLoadFinish() && !comments->commentModles().isEmpty(); }));
  EXPECT_EQ(comments->commentModles().size(), 20);
  comments->loadNextPageDataFromServer({});
  // More than 20 rows means that the second page was added to the first and did not replace it.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return comments->commentModles().size() > 20; }));
  // Guards the loop: if the long post were not among the rows, its check would never run and the
  // test would pass without it.
  bool cutSeen = false;
  for (const auto& model : comments->commentModles()) {
    const CommunityFeedRef feed = model->comment()->feed;
    if (feed && feed->feedId == CommunityNoticeSample::kLongPostId) {
      cutSeen = true;
      ASSERT_TRUE(model->feedStyleView()->attributedText());
      EXPECT_EQ(model->feedStyleView()->attributedText()->string().size(), 299) << "the pair at the cut stays whole";
    }
  }
  EXPECT_TRUE(cutSeen);

  auto likes = TaviTableView::create<TaviSysLikeTableView>(CGRect(0, 0, kNoticeWidth, 480));
  screen.show(likes);
  // A successful answer with no rows, as opposed to a failure, set before the refresh so that the
  // request meets it.
  server().setOverride("/community/me/likes/received",
                       DevServerReply(QJsonObject{{"err_code", 0}, {"data", QJsonObject{{"items", QJsonArray()}}}}));
  // Started by hand, so that finding it stopped at the end is the work of the refresh.
  likes->indicatorView()->startAnimating();
  likes->refreshNewDataFromServer({});
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return likes->isLoadFinish(); }));
  // Lets whatever follows the end of the load take effect before the indicator is checked.
  RunLoop::main().runFor(0.5);
  EXPECT_TRUE(likes->likeModles().isEmpty());
  EXPECT_FALSE(likes->indicatorView()->isAnimating());
}
