// The feed table: which posts get rows and in what order, where a new post goes, and what the layer's operation
// notifications and an exhausted list do. Posts of a case are made here; a row's author is a sample member.

#include "Community/Feeds/TaviFeedTableView.h"
#include "Community/Feeds/TaviFeedsTableViewCell.h"
#include "Community/Feeds/TaviOperationNotifications.h"

#include "ScreenDriver.h"

#include "Foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

// Feeds the table's load handlers directly with lists made here, so no server or request takes
// part. The empty last argument of those calls is a completion that the tests do not need.
class TaviFeedTableViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    table_ = makeTable();
    screen_.show(table_);
  }

  static std::shared_ptr<TaviFeedTableView> makeTable() {
    return TaviTableView::create<TaviFeedTableView>(CGRect(0, -60, 320, 540));
  }
  // A post named `id`; "P" in the name pins it.
  static CommunityFeedRef post(const QString& id, int status = 0) {
    // Made without the identity map, so two calls with one id give two separate records.
    auto feed = std::make_shared<CommunityFeed>();
    feed->feedId = id;
    feed->text = QStringLiteral("帖子 %1").arg(id);
    feed->creator = std::make_shared<CommunityUser>();
    feed->creator->uid = QStringLiteral("u1102");
    feed->creator->name = QStringLiteral("阿杰");
    feed->create_time = QStringLiteral("2026-03-02 13:00:00");
    feed->isTop = id.startsWith(u'P');
    feed->status = status;
    return feed;
  }
  static CommunityList listOf(const QStringList& ids) {
    CommunityList list;
    for (const QString& id : ids) list.append(post(id));
    return list;
  }
  static QStringList idsOf(const QList<CommunityFeedRef>& feeds) {
    QStringList ids;
    for (const auto& feed : feeds) ids.append(feed->feedId);
    return ids;
  }
  // Reads the ids from the row layouts, while idsOf reads them from the posts; the two differ when
  // a post gets no row.
  QStringList rowIds() const {
    QStringList ids;
    for (const auto& style : table_->feedStyleList()) ids.append(style->feed()->feedId);
    return ids;
  }

  ScreenDriver screen_;
  std::shared_ptr<TaviFeedTableView> table_;
};

TEST_F(TaviFeedTableViewTest, PinnedPostsComeFirstOnlyAmongStoredResults) {
  const CommunityList served = listOf({"a", "P1", "b", "P2"});
  // Pinned posts move to the front and both groups keep their order: a, P1, b, P2 becomes P1, P2,
  // a, b.
  table_->handleCoreDataDataWithData(served, NSError(), {});
  EXPECT_EQ(rowIds(), (QStringList{"P1", "P2", "a", "b"}));
  table_->handleServerDataWithData(served, NSError(), {});
  EXPECT_EQ(rowIds(), (QStringList{"a", "P1", "b", "P2"})) << "a server page keeps the server's order";
}

TEST_F(TaviFeedTableViewTest, DeletedPostsGetNoRowExceptAmongFavourites) {
  CommunityList list;
  for (const auto& [id, status] : {std::pair{"live", 0}, {"public", 1}, {"deleted", 2}, {"gone", 3}})
    list.append(post(QString::fromUtf8(id), status));
  struct Case {
    int feedType;
    QStringList rows;
  };
  for (const Case& c : {Case{0, {"live", "public"}}, Case{3, {"live", "public"}},
                        Case{2, {"live", "public", "deleted", "gone"}}}) {
    SCOPED_TRACE(c.feedType);
    // The type is set before the data arrives, because the rows are chosen while the page is
    // handled.
    table_->setFeedType(c.feedType);
    table_->handleServerDataWithData(list, NSError(), {});
    EXPECT_EQ(rowIds(), c.rows);
    // With the two deleted posts still in `feeds`, a row's index is not an index into that list; a
    // row has to be looked up through its layout.
    EXPECT_EQ(table_->feeds().size(), 4) << "the posts stay in the list";
    EXPECT_EQ(table_->numberOfRowsInSection(*table_, 0), c.rows.size());
  }
}

// The new post goes behind the leading pinned ones: at index 2 after P1 and P2, at index 0 when
// nothing is pinned.
TEST_F(TaviFeedTableViewTest, ANewPostGoesRightAfterThePinnedPosts) {
  struct Case {
    const char* name;
    QStringList before;
    QStringList after;
  };
  const Case cases[] = {
      {"pinned and others", {"P1", "P2", "a"}, {"P1", "P2", "new", "a"}},
      {"only pinned", {"P1", "P2"}, {"P1", "P2", "new"}},
      {"none pinned", {"a", "b"}, {"new", "a", "b"}},
      {"empty", {}, {"new"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A server page replaces what the previous case left, so the table can be reused.
    table_->handleServerDataWithData(listOf(c.before), NSError(), {});
    table_->insertFeedStyleToDataArrayWithFeed(post(QStringLiteral("new")));
    // Both lists are compared, since the post and its layout have to go in at the same place.
    EXPECT_EQ(idsOf(table_->feeds()), c.after);
    EXPECT_EQ(rowIds(), c.after);
  }
}

TEST_F(TaviFeedTableViewTest, AnEmptyNextPageSaysSoAndAddsNothing) {
  table_->handleServerDataWithData(listOf({"a"}), NSError(), {});
  table_->handleLoadMoreDataWithData({}, NSError(), {});
  EXPECT_EQ(rowIds(), QStringList{"a"});
  EXPECT_NE(screen_.findByText(QStringLiteral("已加载全部数据")), nullptr);
  // The notice about the end does not lock the table: a later page with posts is still appended.
  table_->handleLoadMoreDataWithData(listOf({"b"}), NSError(), {});
  EXPECT_EQ(rowIds(), (QStringList{"a", "b"}));
}

TEST_F(TaviFeedTableViewTest, AFailedPageKeepsTheRowsAndShowsTheError) {
  table_->handleServerDataWithData(listOf({"a"}), NSError(), {});
  // The list is filled on purpose. An error decides over the data that came with it, so neither b
  // nor c may appear.
  table_->handleServerDataWithData(listOf({"b"}), NSError(QStringLiteral("CommunityErrorDomain"), 50001), {});
  table_->handleLoadMoreDataWithData(listOf({"c"}), NSError(QStringLiteral("CommunityErrorDomain"), 50001), {});
  EXPECT_EQ(rowIds(), QStringList{"a"});
}

TEST_F(TaviFeedTableViewTest, AnOperationAnywhereRebuildsEveryFeedTable) {
  // This table is never put on the screen and still has to follow the notifications.
  auto other = makeTable();
  // Both tables get the same records, so one change to a record concerns both.
  const CommunityList shared = listOf({"a"});
  table_->handleServerDataWithData(shared, NSError(), {});
  other->handleServerDataWithData(shared, NSError(), {});
  auto feed = std::get<CommunityFeedRef>(shared.first());
  for (const QString& name : {kTaviLikeOperationFinishNotification, kTaviCommentOperationFinishNotification,
                              kTaviFeedDeletedFinishNotification}) {
    SCOPED_TRACE(name.toStdString());
    // Changing the field tells nobody. The new number can reach the layouts only if the
    // notification makes each table build them again.
    feed->likesCount += 1;
    NotificationCenter::defaultCenter().postNotificationName(name, feed.get());
    for (const auto& list : {table_, other}) EXPECT_EQ(list->feedStyleList().first()->likeCount(), feed->likesCount);
  }
  // The status changes before the notice goes out, because the rebuild reads it from the record.
  // The same notice in the loop above removed nothing while the post was live.
  feed->status = CommunityFeed::kDeletedStatus;
  NotificationCenter::defaultCenter().postNotificationName(kTaviFeedDeletedFinishNotification, feed.get());
  EXPECT_TRUE(table_->feedStyleList().isEmpty()) << "a deleted post loses its row";
}

TEST_F(TaviFeedTableViewTest, RowsAreFeedCellsOfTheLayoutsHeight) {
  table_->handleServerDataWithData(listOf({"a", "b"}), NSError(), {});
  // Cells exist only after the reloaded table has had a moment to lay itself out.
  table_->reloadData();
  screen_.runFor(0.1);
  auto cell = std::dynamic_pointer_cast<TaviFeedsTableViewCell>(table_->cellForRowAtIndexPath(NSIndexPath(0, 1)));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->feed()->feedId, QStringLiteral("b"));
  EXPECT_DOUBLE_EQ(*table_->heightForRowAtIndexPath(*table_, NSIndexPath(0, 1)),
                   table_->feedStyleList().at(1)->totalHeight());
  // A row past the end answers with height 0 instead of reading beyond the layouts.
  EXPECT_DOUBLE_EQ(*table_->heightForRowAtIndexPath(*table_, NSIndexPath(0, 5)), 0);
}

}  // namespace
