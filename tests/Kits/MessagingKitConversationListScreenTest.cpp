/*
 * Drives the conversation list on a test screen, with a kit connected to a test hub, and checks
 * what the rows hold, what a tap does and when the table reloads. HookedList overrides the list's
 * hooks to record their calls, passing some on to the base class and keeping others, so a test
 * acts on the screen and then reads the record. The fixture puts the list under a navigation
 * controller it keeps, which shows what a tap opened. The order of connecting and showing matters:
 * a list shown afterwards starts from conversations already received, one shown before hears them
 * arrive.
 */
#include "MessagingKitScreenFixture.h"

#include "Kits/MessagingKitConversationListViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/OutsideText.h"
#include "Foundation/RunLoop.h"
#include "Foundation/SQLiteStatement.h"
#include "Kits/MessagingKitConversationListCell.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using List = MessagingKitConversationListViewController;

// The application's way of using the list: groups folded, hooks recorded.
class HookedList : public List {
public:
  HookedList() : List({1, 2, 3, 6}, {3}) {}
  // One string for each recorded hook call, in call order: a name and its arguments joined by
  // colons, such as `height:4`.
  QStringList calls;
  int reloads = 0;

  void refreshConversationTableViewIfNeeded() override {
    ++reloads;
    List::refreshConversationTableViewIfNeeded();
  }
  // The `left` number of each message notification in order of arrival. A notification without
  // that entry is recorded as 0.
  QList<int> lefts;
  void didReceiveMessageNotification(const Notification& notification) override {
    lefts.append(notification.userInfo.value(QStringLiteral("left")).toInt());
    List::didReceiveMessageNotification(notification);
  }
  // Batches of more than one message that ended.
  int batches() const {
    int ended = 0;
    // A batch ends where 0 follows a positive number. For 2, 1, 0, 0 the result is 1: the last 0
    // follows another 0, so it is a lone message.
    for (qsizetype i = 1; i < lefts.size(); ++i) ended += lefts[i] == 0 && lefts[i - 1] > 0;
    return ended;
  }
  void didTapCellPortrait(const MessagingKitConversationModel& model) override {
    calls.append("portrait:" + model.targetId);
  }
  void willDisplayConversationTableCell(MessagingKitConversationListCell& cell, const NSIndexPath& indexPath) override {
    calls.append(QStringLiteral("show:%1").arg(indexPath.row()));
    cell.conversationTitle()->setTextColor(UIColor::colorWithRGB255(85, 85, 85));
  }
  // The friend request test looks for this same 67 in the table's layout, so the two must change
  // together.
  CGFloat heightForCustomRow(UITableView&, const NSIndexPath& indexPath) override {
    calls.append(QStringLiteral("height:%1").arg(indexPath.row()));
    return 67;
  }
  std::shared_ptr<UITableViewCell> cellForCustomRow(UITableView& table, const NSIndexPath& indexPath) override {
    calls.append(QStringLiteral("cell:%1").arg(indexPath.row()));
    return List::cellForCustomRow(table, indexPath);
  }
  // The base is not called, so a tap opens nothing and the list stays on screen for the next tap.
  void onSelectedTableRow(MessagingKitConversationModelKind kind, const MessagingKitConversationModel& model,
                          const NSIndexPath& indexPath) override {
    const auto& shown = conversationListDataSource();
    // Copied, because the rows may be reordered before the test looks. A row past the end leaves
    // the previous copy in place.
    if (size_t(indexPath.row()) < shown.size()) modelAtTappedRow = shown[size_t(indexPath.row())];
    calls.append(QStringLiteral("tap:%1:%2:%3:%4")
                     .arg(int(kind))
                     .arg(model.conversationType)
                     .arg(model.targetId)
                     .arg(indexPath.row()));
  }
  // What the list showed at the tapped row when the tap came.
  MessagingKitConversationModel modelAtTappedRow;
};

QStringList rows(List& list) {
  QStringList shown;
  // Gives `1/1102` for an ordinary conversation and adds a `*` if it is pinned.
  for (const auto& model : list.conversationListDataSource())
    shown.append(QStringLiteral("%1/%2%3").arg(model.conversationType).arg(model.targetId).arg(model.isTop ? "*" : ""));
  return shown;
}

QString lastCall(const HookedList& list, const QString& prefix) {
  // Searches from the end, since other hooks may have logged after the wanted call. No match gives
  // an empty string.
  for (qsizetype i = list.calls.size() - 1; i >= 0; --i)
    if (list.calls[i].startsWith(prefix)) return list.calls[i];
  return {};
}

}  // namespace

class MessagingKitConversationListScreenTest : public MessagingKitScreenFixture {
protected:
  // The demo account's seeded conversations, received with no list open.
  void connectDemo() {
    kit().logout();
    auto received = std::make_shared<bool>(false);
    ASSERT_TRUE(connected(kit(), kDemoUser));
    ASSERT_TRUE(waitFor([&] { return kit().getConversation(6, "1104").has_value(); }));
    ASSERT_TRUE(MessagingRoundTrip::completes(kit())) << "the rest of the history";
  }

  template <class Screen>
  std::shared_ptr<Screen> show(std::shared_ptr<Screen> list) {
    navigation_ = std::make_shared<UINavigationController>(list);
    screen().show(navigation_);
    screen().runFor(0.5);
    return list;
  }

  std::shared_ptr<UINavigationController> navigation_;
};

TEST_F(MessagingKitConversationListScreenTest, RowsArePinnedFirstThenNewestWithTheGroupsFoldedIntoOne) {
  connectDemo();
  // Pinned before the list is created, so the list has to pick the pin up when it loads.
  kit().setConversationToTop(2, kit().getConversationList({2}).first().targetId, true);
  auto list = show(std::make_shared<HookedList>());
  const auto& models = list->conversationListDataSource();
  ASSERT_GE(models.size(), 4u);
  EXPECT_TRUE(models[0].isTop);
  EXPECT_EQ(models[0].conversationType, 2);
  // Starts at 2 to keep the pinned row 0 out of the comparison, as it may be older than row 1.
  for (size_t i = 2; i < models.size(); ++i) EXPECT_GE(models[i - 1].sentTime, models[i].sentTime) << rows(*list).join(' ').toStdString();

  // One row stands for the groups together, so its unread count has to be the total for type 3,
  // and a count of 1 shows that no group is also listed by itself.
  int folded = 0;
  for (const auto& model : models) {
    if (model.conversationType != 3) continue;
    ++folded;
    EXPECT_EQ(model.conversationModelType, MessagingKitConversationModelKind::Folded);
    EXPECT_EQ(model.targetId, "1") << "the newest group";
    EXPECT_EQ(model.unreadMessageCount, kit().unreadCount({3}));
  }
  EXPECT_EQ(folded, 1);
  EXPECT_FALSE(screen().saveScreenshot("messaging-kit-conversation-list.png").isEmpty());
}

TEST_F(MessagingKitConversationListScreenTest, AFriendRequestReceivedWithTheListClosedIsACustomRowAfterARestart) {
  connectDemo();
  // Logging out and in again plays the restart. The list is created after it, so it has not heard
  // the request arrive.
  kit().logout();
  ASSERT_TRUE(connected(kit(), kDemoUser));
  auto list = show(std::make_shared<HookedList>());
  const auto& models = list->conversationListDataSource();
  const auto request = std::find_if(models.begin(), models.end(), [](const auto& m) { return m.conversationType == 6; });
  ASSERT_NE(request, models.end());
  EXPECT_EQ(request->conversationModelType, MessagingKitConversationModelKind::Custom);
  EXPECT_FALSE(request->extend.has_value());
  EXPECT_EQ(request->lastestMessage.kind(), MessagingMessageKind::ContactNotification);
  // The row number links the model to the record: a request in row 4 must have logged `height:4`
  // and `cell:4`, but not `show:4`.
  const int row = int(request - models.begin());
  EXPECT_TRUE(list->calls.contains(QStringLiteral("height:%1").arg(row)));
  EXPECT_TRUE(list->calls.contains(QStringLiteral("cell:%1").arg(row)));
  EXPECT_FALSE(list->calls.contains(QStringLiteral("show:%1").arg(row))) << "only the kit's own rows";
  // An ordinary row must have its `show`, otherwise the missing one above would prove nothing.
  const auto kitsOwn = std::find_if(models.begin(), models.end(), [](const auto& m) { return m.conversationType != 6; });
  ASSERT_NE(kitsOwn, models.end());
  EXPECT_TRUE(list->calls.contains(QStringLiteral("show:%1").arg(int(kitsOwn - models.begin()))));
  EXPECT_DOUBLE_EQ(list->conversationListTableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)).height(),
                   67);
}

TEST_F(MessagingKitConversationListScreenTest, ATappedRowTellsItsKindModelAndIndexPath) {
  connectDemo();
  auto list = show(std::make_shared<HookedList>());
  // A message arriving during the taps may reorder the rows: each tap is checked against what its row showed then.
  const auto cellAt = [&](size_t row) {
    return std::dynamic_pointer_cast<MessagingKitConversationListCell>(
        list->conversationListTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(qint64(row), 0)));
  };
  for (size_t row = 0; row < list->conversationListDataSource().size(); ++row) {
    const auto cell = cellAt(row);
    ASSERT_NE(cell, nullptr);
    screen().tap(cell.get());
    screen().runFor(0.5);
    // The hook copied this model during the tap, so the expected string still fits if the rows
    // moved in the half second since.
    const auto& model = list->modelAtTappedRow;
    EXPECT_EQ(lastCall(*list, "tap:"), QStringLiteral("tap:%1:%2:%3:%4")
                                      .arg(int(model.conversationModelType))
                                      .arg(model.conversationType)
                                      .arg(model.targetId)
                                      .arg(row));
  }
  const auto cell = cellAt(0);
  ASSERT_NE(cell, nullptr);
  screen().tap(cell->headerImageView().get());
  EXPECT_EQ(lastCall(*list, "portrait:"), "portrait:" + cell->model().targetId);
}

TEST_F(MessagingKitConversationListScreenTest, TheKitsDefaultTapOpensTheFoldedListAndAConversation) {
  connectDemo();
  // A plain List, because HookedList keeps the tap to itself and would open nothing.
  auto list = show(std::make_shared<List>(QList<int>{1, 2, 3, 6}, QList<int>{3}));
  const auto& models = list->conversationListDataSource();
  const auto folded = std::find_if(models.begin(), models.end(), [](const auto& m) {
    return m.conversationModelType == MessagingKitConversationModelKind::Folded;
  });
  ASSERT_NE(folded, models.end());
  screen().tap(list->conversationListTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(folded - models.begin(), 0)).get());
  screen().runFor(1);
  auto groups = std::dynamic_pointer_cast<List>(navigation_->topViewController());
  ASSERT_NE(groups, nullptr);
  // Had the tap opened nothing, the top controller would still be the first list and the cast
  // would succeed, so the two must be told apart.
  ASSERT_NE(groups, list);
  EXPECT_EQ(groups->displayConversationTypeArray(), QList<int>{3});
  EXPECT_GE(groups->conversationListDataSource().size(), 1u);
  for (const auto& model : groups->conversationListDataSource())
    EXPECT_EQ(model.conversationModelType, MessagingKitConversationModelKind::Normal);
  EXPECT_FALSE(screen().saveScreenshot("messaging-kit-folded-list.png").isEmpty());
  screen().tap(groups->conversationListTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).get());
  screen().runFor(1);
  auto chat = std::dynamic_pointer_cast<MessagingKitConversationViewController>(navigation_->topViewController());
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->conversationType(), 3);
  EXPECT_FALSE(chat->conversationDataRepository().empty());
}

TEST_F(MessagingKitConversationListScreenTest, ABatchCountingDownReloadsTheTableOnceAndALoneMessageMovesItsRow) {
  // The list is shown before the kit connects, so the history arrives while it is on screen and
  // passes through its message hook.
  kit().logout();
  auto list = show(std::make_shared<HookedList>());
  // Showing the list may already have reloaded the table, so the bounds below use the difference.
  const int before = list->reloads;
  ASSERT_TRUE(connected(kit(), kDemoUser));
  auto second = otherClient("second");
  ASSERT_TRUE(connected(*second, 1102));
  // The seeded history and then what the hub held come as batches of their own.
  ASSERT_TRUE(waitFor([&] {
    // A last `left` of 0 is not enough, since it also occurs between two batches; the held count
    // shows that nothing more is waiting for 1001.
    return hub().heldCount("1001") == 0 && !list->lefts.isEmpty() && list->lefts.last() == 0;
  }));
  // The list hears the messages of every kit: the second client's history too.
  ASSERT_TRUE(MessagingRoundTrip::completes(kit()) && MessagingRoundTrip::completes(*second));
  screen().runFor(1.0);  // the frames that reload
  ASSERT_GE(list->batches(), 1);
  // Batches that end within one frame share its reload.
  EXPECT_GE(list->reloads - before, 1);
  // Three batches, two of them ending in one frame, give two reloads, which is within the bounds.
  // A reload for each message of a long batch would exceed them.
  EXPECT_LE(list->reloads - before, list->batches()) << "at most once per batch";
  const int reloaded = list->reloads;
  const QStringList stored = rows(*list);

  second->sendTextMessage(1, "1001", QStringLiteral("学姐在吗"), {}, {});
  ASSERT_TRUE(waitFor([&] {
    return list->conversationListDataSource().front().lastestMessage.text() == QStringLiteral("学姐在吗");
  }));
  EXPECT_EQ(rows(*list).first(), "1/1102");
  EXPECT_EQ(list->reloads, reloaded) << "a lone message moves its row without a reload";
  // An equal number of rows shows that the conversation was moved, not listed a second time.
  EXPECT_EQ(rows(*list).size(), stored.size());
  EXPECT_EQ(list->unreadCount(), kit().unreadCount({1, 2, 3, 6}));
}

// A user named with ten megabytes, which a server took: the kit keeps and shows the head of the name, so the list
// lays out and the store holds no more; a store written before with the whole name reads back bounded too.
TEST_F(MessagingKitConversationListScreenTest, ATenMegabyteNameIsKeptAndShownAsItsHead) {
  class HugeNames : public MessagingUserInfoDataSource {
  public:
    void getUserInfoWithUserId(const QString& userId,
                               std::function<void(const MessagingUserInfo& userInfo)> completion) override {
      // Later, as the application's look-ups answer.
      RunLoop::main().post([completion, userId, name = name] { completion({userId, name, {}}); });
    }
    QString name = QStringLiteral("名") + QString(10 * 1024 * 1024, QLatin1Char('x'));
  };
  const auto names = std::make_shared<HugeNames>();
  kit().setUserInfoDataSource(names);
  const QString head = names->name.left(OutsideText::kNameLength);
  bSends({QStringLiteral("你好")});
  auto list = show(std::make_shared<HookedList>());
  ASSERT_TRUE(waitFor([&] {
    const auto& shown = list->conversationListDataSource();
    return !shown.empty() && shown.front().conversationTitle == head;
  }));
  const auto cell = std::dynamic_pointer_cast<MessagingKitConversationListCell>(
      list->conversationListTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->conversationTitle()->text(), head);
  EXPECT_EQ(kit().getUserInfoCache(QStringLiteral("1106"))->name, head);

  // Reads the store through a connection of its own and returns -1 if it cannot be opened or has
  // no such user. Without the create flag a missing file is not made. The statement is confined to
  // the inner block so that it is gone before sqlite3_close, which refuses while a statement is
  // unfinalized.
  const auto storedLength = [path = kit().storePath()] {
    sqlite3* reader = nullptr;
    qint64 length = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &reader, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      SQLiteStatement name(reader, QStringLiteral("SELECT length(name) FROM users WHERE id = '1106'"));
      if (name.step() == SQLITE_ROW) length = name.integer(0);
    }
    sqlite3_close(reader);
    return length;
  };
  // SQLite counts characters and QString counts UTF-16 units; the two agree here because the name
  // has no surrogate pairs. The length is polled, as the row may be written later than the title
  // is shown.
  ASSERT_TRUE(waitFor([&] { return storedLength() == OutsideText::kNameLength; })) << storedLength();

  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(kit().storePath()).constData(), &writer), SQLITE_OK);
  // If another connection holds a lock on the file, the write retries for up to five seconds
  // instead of failing at once.
  sqlite3_busy_timeout(writer, 5000);
  {
    // Writes the whole name around the kit, which leaves the row as an unbounded store would have
    // it.
    SQLiteStatement whole(writer, QStringLiteral("UPDATE users SET name = ? WHERE id = '1106'"));
    EXPECT_TRUE(whole.bindText(1, names->name));
    EXPECT_EQ(whole.step(), SQLITE_DONE);
  }
  sqlite3_close(writer);
  EXPECT_EQ(kit().getUserInfoCache(QStringLiteral("1106"))->name, head);
}

// Zero gives no text, 99 is the last number shown exactly and 100 the first to become `99+`.
TEST(MessagingKitConversationListCell, TheBadgeCountsUpTo99) {
  const std::pair<int, QString> cases[] = {{0, ""}, {1, "1"}, {99, "99"}, {100, "99+"}, {5000, "99+"}};
  for (const auto& [count, text] : cases) EXPECT_EQ(MessagingKitConversationListCell::badgeText(count), text) << count;
}
