// The conversation list against the hub and the contacts server, opened through the program's route: its title,
// friend-request rows, time texts, pin and delete, a lookup answering after its row moved, and the menu's roads.
#include "ChatFixture.h"

#include "ScreenDriver.h"

#include "Chat/ChatListViewController.h"
#include "Chat/PmMenu.h"
#include "Chat/PmMenuView.h"
#include "Chat/ZelAddFriendViewController.h"
#include "Chat/ZelAddressBookViewController.h"
#include "Chat/ZelChatListCell.h"
#include "Chat/ZelChatViewController.h"
#include "Chat/ZelConversationSettingTableViewHeader.h"
#include "Chat/ZelDiscussGroupSettingViewController.h"
#include "Chat/ZelDiscussSettingCell.h"
#include "Chat/ZelSearchFriendViewController.h"
#include "Chat/ZelSelectPersonViewController.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Sandbox.h"
#include "Foundation/UserDefaults.h"
#include "Mine/VLZMyViewController.h"
#include "MessagingHub.h"

#include <QJsonDocument>
#include <algorithm>
#include <QWebSocket>
#include "Tour/ScreenLegibility.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITableViewRowAction.h"
#include "Other/VLRoutes.h"
#include "Foundation/OutsideText.h"

namespace {

// Runs the conversation list in a navigation controller on a driven screen. A case signs in, calls
// open(), causes a change through the hub, a second kit or a row action, and then reads the list's
// rows and cells. waitFor() covers what comes over a connection; screen_.runFor() lets the frames
// that show it pass. Most cases need both, in that order, since the kit can hold a message before
// the list has drawn it.
class ChatListTest : public ChatFixture {
protected:
  // Builds the list from its route and pushes it above a plain root, so that it sits in the stack
  // as in the program. A failed cast is reported with EXPECT, because gtest's ASSERT macros cannot
  // be used in a function that returns a value.
  std::shared_ptr<ChatListViewController> open() {
    auto list = std::dynamic_pointer_cast<ChatListViewController>(VLRoutes::make(VLChatListRoute{}));
    EXPECT_TRUE(list);
    navigation_ = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    screen_.show(navigation_);
    navigation_->pushViewController(list, false);
    screen_.runFor(0.5);
    return list;
  }
  void TearDown() override {
    // The menu is a shared object and would outlive the case if left open, so it goes before the
    // kits are reset.
    PmMenu::dismissMenu();
    ChatFixture::TearDown();
  }
  // The list's own rows, not a copy. An index or reference into them holds only until the next
  // arrival, pin or delete, so the cases copy a model they need later or search again.
  static std::vector<MessagingKitConversationModel>& rows(ChatListViewController& list) {
    return list.conversationListDataSource();
  }
  // Index of the first row from the top that passes the test, or nothing. It is called anew after
  // each change, as rows move.
  static std::optional<std::size_t> rowWhere(ChatListViewController& list,
                                             const std::function<bool(const MessagingKitConversationModel&)>& test) {
    auto& models = rows(list);
    for (std::size_t index = 0; index < models.size(); ++index)
      if (test(models[index])) return index;
    return std::nullopt;
  }
  // Finds a request by the sender named in its message and not by the conversation's target, so
  // the kind of conversation that holds the request does not matter.
  static std::optional<std::size_t> requestFrom(ChatListViewController& list, const QString& requester) {
    return rowWhere(list, [&](const auto& row) {
      return row.conversationModelType == MessagingKitConversationModelKind::Custom &&
             row.lastestMessage.content.value(u"sourceUserId").toString() == requester;
    });
  }
  // What a request's row reads, as its cell shows it; empty while the row is not on screen.
  static QString requestDetail(ChatListViewController& list, const QString& requester) {
    const auto row = requestFrom(list, requester);
    if (!row) return {};
    const auto cell = std::dynamic_pointer_cast<ZelChatListCell>(
        list.conversationListTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(qint64(*row), 0)));
    return cell ? cell->lblDetail()->text() : QString();
  }
  // The list's title is a label set as the title view, so it is read from there; without such a
  // label the result is empty.
  static QString title(ChatListViewController& list) {
    auto label = std::dynamic_pointer_cast<UILabel>(list.navigationItem()->titleView());
    return label ? label->text() : QString();
  }
  // Brings the kit's total to zero, so that a case can expect exact counts in spite of the unread
  // messages the hub seeds.
  static void clearUnread() {
    auto& kit = MessagingKit::sharedKit();
    for (const auto& conversation : kit.getConversationList({1, 2, 3, 6, 7, 8}))
      kit.clearMessagesUnreadStatus(conversation.conversationType, conversation.targetId);
  }
  // Asks the list for a row's swipe actions as the table would. Action 0 deletes and action 1 pins
  // or unpins; at() throws if the list offers fewer.
  static std::shared_ptr<UITableViewRowAction> action(ChatListViewController& list, std::size_t row, int which) {
    auto table = list.conversationListTableView();
    return list.editActionsForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(qint64(row), 0)).at(std::size_t(which));
  }
  // Runs the action's handler directly, without the swipe. The row has to be the one the action
  // was made for.
  static void use(const std::shared_ptr<UITableViewRowAction>& action, std::size_t row) {
    action->handler()(*action, NSIndexPath::indexPathForRow(qint64(row), 0));
  }

  // The body shared by the two late-answer cases: true deletes the request's row before the answer
  // comes, false moves it.
  void answerLateAfter(bool removeRequest);
  // Taps the first `count` friends of the picker, section by section.
  void pick(ZelSelectPersonViewController& picker, int count) {
    for (qint64 section = 0; section < picker.allKeys().size() && count > 0; ++section) {
      const auto& friends = picker.allFriends().value(picker.allKeys().at(section));
      // The count drops with each friend tapped and ends both loops at 0. Asked for two where the
      // first section holds one friend, it takes that one and then the first of the next section.
      for (qint64 row = 0; row < friends.size() && count > 0; ++row, --count) {
        const NSIndexPath path(section, row);
        // A row outside the visible part of a table has no cell, so it is scrolled into view
        // before its cell is fetched and tapped.
        picker.tableView()->scrollToRowAtIndexPath(path, UITableViewScrollPosition::Middle, false);
        screen_.runFor(0.5);
        screen_.tap(picker.tableView()->cellForRowAtIndexPath(path).get());
        screen_.runFor(0.5);
      }
    }
    ASSERT_EQ(count, 0) << "too few friends";
  }

  ScreenDriver screen_;
  std::shared_ptr<UINavigationController> navigation_;
};

TEST_F(ChatListTest, TheTitleCountsTheUnreadMessages) {
  signIn();
  // Done before the list opens, so that the title starts without a number.
  clearUnread();
  auto list = open();
  EXPECT_EQ(title(*list), QStringLiteral("我的会话"));
  // Seven requests from one sender count as seven: the title adds up messages, not rows.
  for (int request = 0; request < 7; ++request)
    server().messagingHub()->deliverContactRequest(QStringLiteral("1104"), QStringLiteral("1001"), QStringLiteral("hi"));
  ASSERT_TRUE(waitFor([&] { return MessagingKit::sharedKit().getTotalUnreadCount() == 7; }));
  // The kit's total is right before the title is, since the title is set in a later frame; hence a
  // second wait.
  ASSERT_TRUE(waitFor([&] { return title(*list) == QStringLiteral("我的会话(7)"); })) << title(*list).toStdString();
}

// Each text of a flood used to read the total from the store and set the title: the title now follows the count once
// a frame, so it shows far fewer texts than arrive, and the last one is the whole count.
TEST_F(ChatListTest, UnderAFloodTheTitleChangesAtMostOnceAFrameAndEndsAtTheCount) {
  signIn();
  clearUnread();
  auto list = open();
  // A second client in the same process. It needs a directory of its own, or its store would mix
  // with the shared kit's.
  MessagingKit flooder(Sandbox::temporaryDirectory() + QStringLiteral("/flooder"));
  bool connected = false;
  flooder.connectWithToken(server().accounts()->issueToken(kSecondUser), [&](const QString&) { connected = true; }, {},
                           {});
  ASSERT_TRUE(waitFor([&] { return connected; }));
  QStringList titles;
  double first = -1;
  double last = 0;
  // Reads the title at each message the shared kit dispatches and notes it only when it differs
  // from the one before, so `titles` counts changes and not messages.
  const Subscription watch = NotificationCenter::defaultCenter().addObserverForName(
      MessagingKit::dispatchMessageNotification, nullptr, [&](const Notification&) {
        if (titles.isEmpty() || titles.back() != title(*list)) titles.append(title(*list));
        last = RunLoop::main().now();
        // The span starts at the first message and not at the connect; -1 marks that none has come
        // yet.
        if (first < 0) first = last;
      });
  constexpr int kTexts = 600;
  for (int text = 1; text <= kTexts; ++text)
    flooder.sendTextMessage(1, QString::number(kDemoUser), QStringLiteral("洪水 %1").arg(text), {}, {});
  const auto& kit = MessagingKit::sharedKit();
  ASSERT_TRUE(waitFor([&] { return kit.getUnreadCount(1, QString::number(kSecondUser)) == kTexts; }, 30.0));
  // The last message may have come within a frame, so a few more frames pass before the final
  // title is read.
  screen_.runFor(0.1);
  EXPECT_EQ(title(*list), QStringLiteral("我的会话(%1)").arg(kit.getTotalUnreadCount()));
  // Sixty titles a second over the span of the flood, plus two for the partial frames at its ends.
  // A flood of half a second would allow 32 titles for its 600 texts.
  const int frames = int((last - first) * 60) + 2;
  EXPECT_LE(titles.size(), frames) << "over " << last - first << " s";
  const auto row = rowWhere(*list, [](const auto& model) {
    return model.conversationType == 1 && model.targetId == QString::number(kSecondUser);
  });
  ASSERT_TRUE(row);
  // Fewer title changes must not mean lost counts: the sender's row holds all 600 as well.
  EXPECT_EQ(rows(*list)[*row].unreadMessageCount, kTexts);
}

// The request's row, made when it arrives, carries its unread count, and so does its badge.
TEST_F(ChatListTest, AFriendRequestArrivingWhileTheListIsOpenShowsItsUnreadBadge) {
  signIn();
  clearUnread();
  auto list = open();
  const auto& kit = MessagingKit::sharedKit();
  // The first request has to make or raise the row and the second finds it there already; the
  // count and the badge must be right after both.
  for (int sent = 1; sent <= 2; ++sent) {
    SCOPED_TRACE(sent);
    server().messagingHub()->deliverContactRequest(QStringLiteral("1105"), QStringLiteral("1001"),
                                                   QStringLiteral("hi"));
    ASSERT_TRUE(waitFor([&] { return kit.getUnreadCount(6, QStringLiteral("1105")) == sent; }));
    screen_.runFor(0.1);
    const auto row = requestFrom(*list, QStringLiteral("1105"));
    ASSERT_TRUE(row);
    EXPECT_EQ(rows(*list)[*row].unreadMessageCount, sent);
    const NSIndexPath path = NSIndexPath::indexPathForRow(qint64(*row), 0);
    list->conversationListTableView()->scrollToRowAtIndexPath(path, UITableViewScrollPosition::Middle, false);
    screen_.runFor(0.1);
    auto cell =
        std::dynamic_pointer_cast<ZelChatListCell>(list->conversationListTableView()->cellForRowAtIndexPath(path));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->bubbleTipView()->isHidden());
    // The expected text comes from the kit cell's own formatting, so the case checks the count and
    // leaves the badge's style to that function.
    EXPECT_EQ(cell->bubbleTipView()->text(), MessagingKitConversationListCell::badgeText(sent));
  }
  EXPECT_EQ(title(*list), QStringLiteral("我的会话(2)"));
}

// Another client can send a request in a private conversation: it is a request row all the same.
TEST_F(ChatListTest, ARequestArrivingInAPrivateConversationIsARequestRow) {
  signIn();
  auto list = open();
  // A bare socket speaks the hub's protocol here, which lets the case choose the conversation type
  // and the object name of the message by itself.
  QWebSocket socket;
  bool authenticated = false;
  bool sent = false;
  QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& text) {
    // A reply carries in "re" the id of the frame it answers: 1 is the sign-in and 2 the message.
    // A frame without "re" reads as 0 and sets neither flag.
    const int answered = QJsonDocument::fromJson(text.toUtf8()).object().value(u"re").toInt();
    authenticated = authenticated || answered == 1;
    sent = sent || answered == 2;
  });
  const auto send = [&socket](const QJsonObject& frame) { socket.sendTextMessage(QJsonDocument(frame).toJson()); };
  const QString token = server().accounts()->issueToken(1105);
  // Connected before the socket is opened, so the signal cannot be missed. The token is the first
  // thing sent, and the request waits until the hub has accepted it.
  QObject::connect(&socket, &QWebSocket::connected, [&] { send({{"op", "auth"}, {"id", 1}, {"token", token}}); });
  socket.open(QUrl(server().messagingUrl()));
  ASSERT_TRUE(waitFor([&] { return authenticated; }));
  const QJsonObject request{
      {"operation", "Request"}, {"sourceUserId", "1105"}, {"targetUserId", "1001"}, {"message", "hi"}};
  send({{"op", "send"},
        {"id", 2},
        {"type", 1},
        {"targetId", "1001"},
        {"objectName", MessagingMessage::kContactNotification},
        {"content", request}});
  const auto& kit = MessagingKit::sharedKit();
  // The sender's reply and the delivery to the shared kit travel on two connections, so neither
  // order is assumed and both are awaited.
  ASSERT_TRUE(waitFor([&] { return sent && kit.getUnreadCount(1, QStringLiteral("1105")) == 1; }));
  const auto row = [&] {
    return rowWhere(*list, [](const auto& model) { return model.conversationType == 1 && model.targetId == u"1105"; });
  };
  // The row appears before its `extend` is filled, and it may move meanwhile, so each try searches
  // for it again.
  ASSERT_TRUE(waitFor([&] { return row() && rows(*list)[*row()].extend.has_value(); }));
  EXPECT_EQ(rows(*list)[*row()].conversationModelType, MessagingKitConversationModelKind::Custom);
  EXPECT_EQ(rows(*list)[*row()].unreadMessageCount, 1);
  screen_.runFor(0.5);
  // The expected name passes through the same isolating function as the row's, so the comparison
  // also covers whatever that function puts around it.
  EXPECT_TRUE(screen_.findByText(OutsideText::isolated(QStringLiteral("吉他少年")) + QStringLiteral(" 请求加为好友")));
}

TEST_F(ChatListTest, ATappedRowOpensItsChatWithItsRecordUnreadCountAndIcons) {
  signIn();
  auto list = open();
  const auto isSecondUser = [](const MessagingKitConversationModel& row) {
    return row.conversationType == 1 && row.targetId == QStringLiteral("1101");
  };
  // Waits for a count above zero, as the check of the chat's unread count would prove little with
  // nothing unread.
  ASSERT_TRUE(waitFor([&] {
    const auto row = rowWhere(*list, isSecondUser);
    return row && rows(*list)[*row].unreadMessageCount > 0;
  }));
  const std::size_t row = *rowWhere(*list, isSecondUser);
  // Copied before the tap: opening the chat marks its messages as read, and the chat has to carry
  // the count the row had until then.
  const MessagingKitConversationModel model = rows(*list)[row];
  auto table = list->conversationListTableView();
  const NSIndexPath path = NSIndexPath::indexPathForRow(qint64(row), 0);
  table->scrollToRowAtIndexPath(path, UITableViewScrollPosition::Middle, false);
  screen_.runFor(0.5);
  screen_.tap(table->cellForRowAtIndexPath(path).get());
  ASSERT_TRUE(waitFor([&] { return openedChat(*list) != nullptr; }));
  const auto chat = openedChat(*list);
  expectPrivateChat(*chat, QStringLiteral("1101"), model.conversationTitle);
  EXPECT_EQ(chat->conversation().targetId, QStringLiteral("1101"));
  EXPECT_EQ(chat->unReadMessage(), model.unreadMessageCount);
  EXPECT_TRUE(chat->enableNewComingMessageIcon());
  EXPECT_TRUE(chat->enableUnreadMessageIcon());
}

// The finger comes down on 1101's row, and before it lifts three new users write to 1001 and a friend request
// arrives: their rows come in above it. The tap opens 1101's chat, and the newcomers' messages stay unread.
TEST_F(ChatListTest, ATapOpensTheRowUnderTheFingerWhileRowsArriveAboveIt) {
  signIn();
  auto list = open();
  const auto isSecondUser = [](const MessagingKitConversationModel& row) {
    return row.conversationType == 1 && row.targetId == QStringLiteral("1101");
  };
  ASSERT_TRUE(waitFor([&] { return rowWhere(*list, isSecondUser).has_value(); }));
  auto& kit = MessagingKit::sharedKit();
  const QStringList newcomers{QStringLiteral("1106"), QStringLiteral("1107"), QStringLiteral("1108")};
  // The newcomers must be unknown to the kit beforehand, because only a first message brings in a
  // new row.
  for (const QString& newcomer : newcomers) ASSERT_FALSE(kit.getConversation(1, newcomer)) << newcomer.toStdString();
  std::vector<std::unique_ptr<MessagingKit>> writers;
  for (const QString& newcomer : newcomers) {
    // Each writer keeps its store in a directory named after its user, apart from the others and
    // from the shared kit.
    writers.push_back(std::make_unique<MessagingKit>(Sandbox::temporaryDirectory() + u'/' + newcomer));
    writers.back()->connectWithToken(server().accounts()->issueToken(newcomer.toLongLong()), {}, {}, {});
  }
  ASSERT_TRUE(waitFor([&] {
    return std::ranges::all_of(
        writers, [](const auto& writer) { return writer->connectionStatus() == MessagingConnectionStatus::Connected; });
  }));

  auto table = list->conversationListTableView();
  // The row's index as the finger comes down. It is compared at the end with the new index, to
  // prove that the rows really moved.
  const std::size_t pressed = *rowWhere(*list, isSecondUser);
  const NSIndexPath path = NSIndexPath::indexPathForRow(qint64(pressed), 0);
  table->scrollToRowAtIndexPath(path, UITableViewScrollPosition::Middle, false);
  screen_.runFor(0.5);
  const auto cell = table->cellForRowAtIndexPath(path);
  ASSERT_TRUE(cell);
  // The hub may have seeded requests from 1105, so the case waits for a rise over this count and
  // not for a fixed number.
  const int requests = kit.getUnreadCount(6, QStringLiteral("1105"));
  // The point is taken in window coordinates once and stays put: the finger does not follow the
  // row if the table shifts beneath it.
  const auto touch = screen_.touchDown(cell->convertPointToView(cell->bounds().center(), nullptr));
  for (const auto& writer : writers) writer->sendTextMessage(1, QStringLiteral("1001"), QStringLiteral("在吗"), {}, {});
  server().messagingHub()->deliverContactRequest(QStringLiteral("1105"), QStringLiteral("1001"), QStringLiteral("hi"));
  ASSERT_TRUE(waitFor([&] {
    return kit.getUnreadCount(6, QStringLiteral("1105")) > requests &&
           std::ranges::all_of(newcomers, [&](const QString& newcomer) { return kit.getUnreadCount(1, newcomer) > 0; });
  }));
  screen_.runFor(0.5);  // the frames that show arrivals
  screen_.touchUp(touch);

  ASSERT_TRUE(waitFor([&] { return openedChat(*list) != nullptr; }));
  // An empty optional is never at or above a number, so a missing row just keeps the wait going.
  // The three newcomers push the row down by at least three; the friend request may add one more.
  ASSERT_TRUE(waitFor([&] { return rowWhere(*list, isSecondUser) >= pressed + newcomers.size(); }))
      << "the newcomers' rows come in above once the finger lifted";
  EXPECT_EQ(openedChat(*list)->conversationType(), 1);
  EXPECT_EQ(openedChat(*list)->targetId(), QStringLiteral("1101"));
  EXPECT_EQ(kit.getUnreadCount(1, QStringLiteral("1101")), 0);
  // One unread message each shows that the tap opened none of the newcomers' chats by mistake.
  for (const QString& newcomer : newcomers) EXPECT_EQ(kit.getUnreadCount(1, newcomer), 1) << newcomer.toStdString();
}

// "新朋友 图书馆常客 请求加为好友": the row opens the private chat with the requester (a system conversation takes no
// messages: the hub refused every one with 33003), the request counts as read, and a message sent there reaches the
// requester's program, with nothing written by the requester first.
TEST_F(ChatListTest, AFriendRequestsRowOpensTheRequestersChatWhereAMessageReachesThem) {
  MessagingKit requester(Sandbox::temporaryDirectory() + QStringLiteral("/requester"));
  // The requester is online before anything is sent, so the message at the end reaches a running
  // program.
  requester.connectWithToken(server().accounts()->issueToken(1104), {}, {}, {});
  ASSERT_TRUE(waitFor([&] { return requester.connectionStatus() == MessagingConnectionStatus::Connected; }));
  signIn();
  auto list = open();
  ASSERT_TRUE(waitFor([&] {
    const auto row = requestFrom(*list, QStringLiteral("1104"));
    return row && rows(*list)[*row].extend.has_value() && rows(*list)[*row].unreadMessageCount > 0;
  }));
  // A copy of the request's row, kept for its own conversation type and target. The chat that
  // opens is a different, private conversation, while the unread count checked below belongs to
  // this one.
  const auto request = rows(*list)[*requestFrom(*list, QStringLiteral("1104"))];
  const NSIndexPath path = NSIndexPath::indexPathForRow(qint64(*requestFrom(*list, QStringLiteral("1104"))), 0);
  auto table = list->conversationListTableView();
  table->scrollToRowAtIndexPath(path, UITableViewScrollPosition::Middle, false);
  screen_.runFor(0.5);
  screen_.tap(table->cellForRowAtIndexPath(path).get());
  ASSERT_TRUE(waitFor([&] { return openedChat(*list) != nullptr; }));
  const auto chat = openedChat(*list);
  expectPrivateChat(*chat, QStringLiteral("1104"), *server().accounts()->nameOfUser(1104));
  EXPECT_EQ(MessagingKit::sharedKit().getUnreadCount(request.conversationType, request.targetId), 0);

  chat->sendTextMessage(QStringLiteral("你好，加吧"));
  // Read from the requester's own kit. Each side of a private chat files it under the other's id,
  // so it is found there under 1001.
  ASSERT_TRUE(waitFor([&] {
    const auto received = requester.getConversation(1, QStringLiteral("1001"));
    return received && received->lastestMessage.text() == QStringLiteral("你好，加吧");
  }));
  // The requester can have the message before the sender's kit hears that it was sent. The wait's
  // result is not needed, since the next line checks the status and prints it if it is wrong.
  waitFor([&] { return chat->conversationDataRepository().back().sentStatus == MessagingKitSentStatus::Sent; });
  EXPECT_EQ(chat->conversationDataRepository().back().sentStatus, MessagingKitSentStatus::Sent);
}

TEST_F(ChatListTest, TheGroupRowCarriesTheNameTheHubHoldsIntoItsChat) {
  signIn();
  auto list = open();
  const auto isGroup = [](const MessagingKitConversationModel& row) { return row.conversationType == 3; };
  // The group's name can come in after its row, so the wait is for the name and not just for the
  // row.
  ASSERT_TRUE(waitFor([&] {
    const auto row = rowWhere(*list, isGroup);
    return row && rows(*list)[*row].conversationTitle == QStringLiteral("晨跑小分队");
  })) << "not its id \"1\"";
  screen_.runFor(0.5);
  EXPECT_TRUE(screen_.findByText(QStringLiteral("晨跑小分队")));
  const std::size_t row = *rowWhere(*list, isGroup);
  // Selects through the list's own method and not by a tap, so the row need not be in view.
  list->onSelectedTableRow(rows(*list)[row].conversationModelType, rows(*list)[row],
                           NSIndexPath::indexPathForRow(qint64(row), 0));
  ASSERT_TRUE(waitFor([&] { return openedChat(*list) != nullptr; }));
  EXPECT_EQ(openedChat(*list)->title(), QStringLiteral("晨跑小分队"));
}

TEST_F(ChatListTest, AFriendRequestArrivingWhileTheListIsOpenShowsItsRequestersName) {
  signIn();
  auto list = open();
  // The seeded request comes first, so that the second one arrives at a list already filled and
  // drawn.
  ASSERT_TRUE(waitFor([&] { return requestFrom(*list, QStringLiteral("1104")).has_value(); }));
  screen_.runFor(0.5);
  server().messagingHub()->deliverContactRequest(QStringLiteral("1105"), QStringLiteral("1001"), QStringLiteral("hi"));
  ASSERT_TRUE(waitFor([&] { return requestFrom(*list, QStringLiteral("1105")).has_value(); }));
  EXPECT_TRUE(waitFor([&] {
    // The screen runs inside the wait because the name is drawn by a frame, and only after the
    // contacts server has answered.
    screen_.runFor(0.1);
    return screen_.findByText(OutsideText::isolated(QStringLiteral("吉他少年")) + QStringLiteral(" 请求加为好友")) !=
           nullptr;
  }));
}

TEST_F(ChatListTest, AFriendRequestBecomesARowNamedUnderOurOwnKey) {
  signIn();
  auto list = open();
  // A foreign value stored under the bare user id. The list keeps requesters' names under a
  // prefixed key, so this entry must come through untouched.
  UserDefaults::standardUserDefaults().setObject(QStringLiteral("keep"), QStringLiteral("1999"));
  server().messagingHub()->deliverContactRequest(QStringLiteral("1999"), QStringLiteral("1001"), QStringLiteral("hi"));
  // Nobody the contacts server knows: the row shows the fallback, which is no name of the requester's to keep.
  const QString shown = OutsideText::isolated(QStringLiteral("name1999")) + QStringLiteral(" 请求加为好友");
  ASSERT_TRUE(waitFor([&] { return requestDetail(*list, QStringLiteral("1999")) == shown; }))
      << requestDetail(*list, QStringLiteral("1999")).toStdString();
  EXPECT_FALSE(UserDefaults::standardUserDefaults()
                   .objectForKey(ChatListViewController::kRequesterKeyPrefix + QStringLiteral("1999"))
                   .isValid());
  EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("1999")), QStringLiteral("keep"));
  const auto row = *requestFrom(*list, QStringLiteral("1999"));
  EXPECT_DOUBLE_EQ(
      list->conversationListTableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(qint64(row), 0)).height(),
      67);

  // A request without its sender makes no row.
  const std::size_t before = rows(*list).size();
  server().messagingHub()->deliverContactRequest(QString(), QStringLiteral("1001"), QStringLiteral("hi"));
  // That no row appears cannot be waited for. The round trip on the same connection proves that
  // the hub's earlier frames have come, and the second after it gives the list time to show a row
  // if it made one.
  ASSERT_TRUE(MessagingRoundTrip::completes(MessagingKit::sharedKit())) << "what the hub made of it has come";
  screen_.runFor(1);
  EXPECT_EQ(rows(*list).size(), before);
}

TEST_F(ChatListTest, AFriendRequestsUnreadBadgeSitsWholeOverItsPortraitsCorner) {
  signIn();
  // Received before the list opens, the request is a conversation of the kit's with its unread count.
  server().messagingHub()->deliverContactRequest(QStringLiteral("1105"), QStringLiteral("1001"), QStringLiteral("hi"));
  ASSERT_TRUE(waitFor([] {
    // A conversation of type 6 is recognised by the sender in its latest message.
    for (const auto& conversation : MessagingKit::sharedKit().getConversationList({6}))
      if (conversation.lastestMessage.content.value(u"sourceUserId").toString() == u"1105") return true;
    return false;
  }));
  auto list = open();
  ASSERT_TRUE(waitFor([&] { return requestFrom(*list, QStringLiteral("1105")).has_value(); }));
  screen_.runFor(0.5);
  const auto row = *requestFrom(*list, QStringLiteral("1105"));
  // Read from the row and not assumed, since seeded requests may add to the one delivered here.
  // The badge is then compared with that number.
  const int unread = rows(*list)[row].unreadMessageCount;
  ASSERT_GT(unread, 0);
  auto cell = std::dynamic_pointer_cast<ZelChatListCell>(
      list->conversationListTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(qint64(row), 0)));
  ASSERT_TRUE(cell);
  const auto badge = cell->bubbleTipView();
  EXPECT_FALSE(badge->isHidden());
  EXPECT_EQ(badge->text(), MessagingKitConversationListCell::badgeText(unread));
  EXPECT_GE(badge->frame().top(), 0) << "whole, not cut at the top of the row";
  EXPECT_TRUE(badge->frame().contains(cell->ivAva()->frame().topRight())) << "on the portrait's corner";
  const auto& parts = cell->contentView()->subviews();
  // Subviews are drawn in their order, so the higher index lies on top.
  const auto at = [&](const auto& view) { return std::find(parts.begin(), parts.end(), view) - parts.begin(); };
  EXPECT_GT(at(badge), at(cell->ivAva())) << "drawn over the portrait";
  screen_.saveScreenshot(QStringLiteral("chat-list-request-badge.png"));
}

TEST_F(ChatListTest, TimesReadTodayYesterdayOrTheDate) {
  // One moment serves the whole table, so the expected texts and the times passed in cannot drift
  // apart while the case runs.
  const QDateTime now = QDateTime::currentDateTime();
  const struct {
    qint64 secondsAgo;
    QString text;
  } cases[] = {{60, now.addSecs(-60).toString(QStringLiteral("HH:mm"))},
               {86400, QStringLiteral("昨天")},
               {3 * 86400, now.addSecs(-3 * 86400).toString(QStringLiteral("yyyy-MM-dd"))}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondsAgo);
    // In the first minute of a day, 60 seconds ago is still yesterday: at 00:00:30 it is 23:59:30.
    // The row expects a clock time, so it is left out then.
    if (c.secondsAgo == 60 && now.time().hour() == 0 && now.time().minute() == 0) continue;
    EXPECT_EQ(ChatListViewController::ConvertMessageTime(now.toSecsSinceEpoch() - c.secondsAgo), c.text);
  }
}

TEST_F(ChatListTest, PinningMovesToTheTopAndUnpinningTheOnlyPinnedRowLeavesItAtRowZero) {
  signIn();
  auto& kit = MessagingKit::sharedKit();
  // Starts with nothing pinned. With another pinned row, the one unpinned below would not be the
  // only one.
  for (const auto& conversation : kit.getConversationList({1, 2, 3, 6, 7, 8}))
    kit.setConversationToTop(conversation.conversationType, conversation.targetId, false);
  auto list = open();
  ASSERT_GE(rows(*list).size(), 3u);
  // The last of at least three rows, so the move to the top is a real one.
  const std::size_t last = rows(*list).size() - 1;
  // Copied because index `last` belongs to another row after the move. The conversation is
  // recognised by its type and target from here on.
  const auto model = rows(*list)[last];
  auto pin = action(*list, last, 1);
  EXPECT_EQ(pin->title(), QStringLiteral("置顶"));
  EXPECT_EQ(action(*list, last, 0)->title(), QStringLiteral("删除"));
  use(pin, last);
  EXPECT_EQ(rows(*list)[0].targetId, model.targetId);
  EXPECT_TRUE(rows(*list)[0].isTop);
  EXPECT_TRUE(kit.getConversation(model.conversationType, model.targetId)->isTop);

  // Fetched again, since the title and the effect of the action depend on whether the row is
  // pinned at that moment.
  auto unpin = action(*list, 0, 1);
  EXPECT_EQ(unpin->title(), QStringLiteral("取消置顶"));
  use(unpin, 0);
  // Unpinning clears the flag in the row and in the kit, and the row stays where it is: it does
  // not go back to the end it came from.
  EXPECT_EQ(rows(*list)[0].targetId, model.targetId);
  EXPECT_FALSE(rows(*list)[0].isTop);
  EXPECT_FALSE(kit.getConversation(model.conversationType, model.targetId)->isTop);
  // The table's count and the list's rows have to agree after both moves, or a later index path
  // would point at the wrong conversation.
  EXPECT_EQ(list->conversationListTableView()->numberOfRowsInSection(0), qint64(rows(*list).size()));
}

TEST_F(ChatListTest, DeleteRemovesTheRowAndClearsItsMessages) {
  signIn();
  auto list = open();
  const auto row = rowWhere(*list, [](const auto& model) { return model.conversationType == 1; });
  ASSERT_TRUE(row);
  // Copied, as the delete removes the row this index names.
  const auto model = rows(*list)[*row];
  const std::size_t before = rows(*list).size();
  use(action(*list, *row, 0), *row);
  EXPECT_EQ(rows(*list).size(), before - 1);
  // Type and target are compared together: a request and a private chat with the same person share
  // the target id, and only one of them is deleted.
  EXPECT_FALSE(rowWhere(*list, [&](const auto& m) { return m.conversationType == 1 && m.targetId == model.targetId; }));
  auto& kit = MessagingKit::sharedKit();
  EXPECT_FALSE(kit.getConversation(1, model.targetId));
  // The stored messages have to go as well as the conversation, so both are asked for.
  EXPECT_TRUE(kit.getLatestMessages(1, model.targetId, 10).isEmpty());
  EXPECT_EQ(list->conversationListTableView()->numberOfRowsInSection(0), qint64(before - 1));
}

// The seeded request's sender is looked up when its row is first drawn; the contacts server answers a second
// later, after the row moved down under a newly pinned row, or after the row was deleted.
void ChatListTest::answerLateAfter(bool removeRequest) {
  signIn();
  // Set before the list opens, because the lookup starts with the first drawing of the row. The
  // delay of one second leaves time to move or delete the row while the answer is pending.
  server().setOverrideHandler("GET", "/contacts/profile", [](const DevServerRequest&) {
    const QJsonObject card{{"id", 1104}, {"username", QStringLiteral("图书馆常客")}, {"portrait", ""}};
    return DevServerReply::data("text/html", QJsonDocument(QJsonObject{{"code", "200"}, {"result", card}}).toJson())
        .withDelay(1.0);
  });
  auto list = open();
  auto request = requestFrom(*list, QStringLiteral("1104"));
  ASSERT_TRUE(request);
  // Nothing is stored for the requester yet. That makes the stored name, when it turns up, a sign
  // that the late answer has come.
  EXPECT_TRUE(ChatListViewController::storedRequester(QStringLiteral("1104")).isEmpty());
  if (removeRequest) {
    use(action(*list, *request, 0), *request);
  } else {
    // Any private conversation not yet pinned will do: pinning takes it to the top, above the
    // request.
    const auto other = rowWhere(*list, [](const auto& m) { return !m.isTop && m.conversationType == 1; });
    ASSERT_TRUE(other);
    use(action(*list, *other, 1), *other);
  }
  // The name is stored whether or not its row still exists, so the same wait serves both cases.
  ASSERT_TRUE(waitFor([] { return !ChatListViewController::storedRequester(QStringLiteral("1104")).isEmpty(); }));
  screen_.runFor(0.5);
  // The old index is of no use after the move or the delete. An answer written to it would land on
  // another row, which is what this search would show.
  request = requestFrom(*list, QStringLiteral("1104"));
  if (removeRequest) {
    EXPECT_FALSE(request);
    return;
  }
  ASSERT_TRUE(request);
  EXPECT_TRUE(rows(*list)[*request].extend.has_value());
  auto cell = std::dynamic_pointer_cast<ZelChatListCell>(
      list->conversationListTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(qint64(*request), 0)));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->lblDetail()->text(),
            OutsideText::isolated(QStringLiteral("图书馆常客")) + QStringLiteral(" 请求加为好友"));
}

TEST_F(ChatListTest, ARequesterAnsweringLateLandsOnTheMovedRow) { answerLateAfter(false); }

TEST_F(ChatListTest, ARequesterAnsweringAfterItsRowWasDeletedChangesNoRow) { answerLateAfter(true); }

TEST_F(ChatListTest, TheRequestRowLaysOutAtAnyWidth) {
  for (const double width : {320.0, 414.0}) {
    SCOPED_TRACE(width);
    ZelChatListCell cell;
    // The cell stands alone, without a table or a screen, so its frame is set and its layout
    // called by hand.
    cell.setFrame(CGRect(0, 0, width, 67));
    cell.layoutSubviews();
    const QSizeF portrait = MessagingKit::sharedKit().globalConversationPortraitSize();
    // The time label is 200 wide and ends 11 from the right edge: it starts at x 109 in a row 320
    // wide and at 203 in one 414 wide.
    EXPECT_EQ(cell.labelTime()->frame(), CGRect(width - 11 - 200, 11, 200, 20));
    EXPECT_EQ(cell.ivAva()->frame(), CGRect(13, 10, portrait.width(), portrait.height()));
    EXPECT_DOUBLE_EQ(cell.lblName()->frame().x(), 13 + portrait.width() + 8);
    EXPECT_DOUBLE_EQ(cell.lblName()->frame().y(), 12);
    EXPECT_DOUBLE_EQ(cell.lblDetail()->frame().x(), cell.lblName()->frame().x() + 1);
    EXPECT_DOUBLE_EQ(cell.lblDetail()->frame().y(), 12 + 18 + 8);
    // The detail label's left edge is fixed by the portrait and its right edge by the row, so all
    // extra width goes to the text.
    EXPECT_DOUBLE_EQ(cell.lblDetail()->frame().right(), width - 11);
  }
}

TEST_F(ChatListTest, TheMenusFiveRoads) {
  signIn();
  auto list = open();
  // The picker for a discussion is itself an address book, so the first road also has to rule it
  // out; the type of the book alone would not tell the two apart. The two public account items
  // open nothing and leave the list on top.
  const struct {
    const char* item;
    std::function<bool(UIViewController*)> opened;
  } cases[] = {
      {"发起聊天", [](UIViewController* top) { return dynamic_cast<ZelAddressBookViewController*>(top) &&
                                                      !dynamic_cast<ZelSelectPersonViewController*>(top); }},
      {"讨论组", [](UIViewController* top) { return dynamic_cast<ZelSelectPersonViewController*>(top) != nullptr; }},
      {"添加好友", [](UIViewController* top) { return dynamic_cast<ZelSearchFriendViewController*>(top) != nullptr; }},
      {"公众账号", [&](UIViewController* top) { return top == list.get(); }},
      {"添加公众号", [&](UIViewController* top) { return top == list.get(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    list->showMenu();
    screen_.runFor(0.5);
    // Held by the case, so it can still be asked after the tap whether it has left the screen.
    auto panel = PmMenu::sharedMenu().menuView();
    ASSERT_TRUE(panel && panel->superview());
    EXPECT_EQ(panel->arrowDirection(), PmArrowDirection::Up);
    screen_.tapText(QString::fromUtf8(c.item));
    screen_.runFor(1);
    EXPECT_FALSE(panel->superview());
    EXPECT_TRUE(c.opened(navigation_->topViewController().get()));
    EXPECT_FALSE(dynamic_cast<ZelChatViewController*>(navigation_->topViewController().get()));
    // Back to the list after each item, since the menu is opened from there and the next check
    // looks at the top of the stack.
    navigation_->popToViewController(list, false);
    screen_.runFor(0.5);
  }
}

// The "我" tab dresses its bar dark; the bars' appearance holds whatever colour the last screen left there (none at
// launch, white after a category page, dark after a light one): the chat's screens that show the bar's own title
// draw it in white.
TEST_F(ChatListTest, TheChatsTitledScreensShowTheirTitlesOnTheTabsDarkBar) {
  signIn();
  navigation_ = std::make_shared<UINavigationController>(std::make_shared<VLZMyViewController>());
  screen_.show(navigation_);
  screen_.runFor(0.5);
  auto list = std::dynamic_pointer_cast<ChatListViewController>(VLRoutes::make(VLChatListRoute{}));
  ASSERT_TRUE(list);
  navigation_->pushViewController(list, false);
  screen_.runFor(0.5);
  // True only when the address book on top has its friends, so that the legibility check sees a
  // filled screen and not an empty table.
  const auto fromMenu = [&](const char* item) {
    list->showMenu();
    screen_.runFor(0.5);
    screen_.tapText(QString::fromUtf8(item));
    auto book = std::dynamic_pointer_cast<ZelAddressBookViewController>(navigation_->topViewController());
    return book && waitFor([&] { return !book->allKeys().isEmpty(); });
  };
  // A discussion's settings, and in them a member who is no friend.
  const auto addFriend = [&] {
    screen_.tapText(QStringLiteral("图书馆占座小组"));
    auto chat = openedChat(*list);
    if (!chat || !waitFor([&] { return chat->navigationItem()->rightBarButtonItem() != nullptr; })) return false;
    screen_.tap(chat->navigationItem()->rightBarButtonItem()->customView().get());
    screen_.runFor(0.5);
    auto settings = std::dynamic_pointer_cast<ZelDiscussGroupSettingViewController>(navigation_->topViewController());
    // The members are loaded after the settings open, and the header has to hold them before one
    // can be chosen.
    if (!settings || !waitFor([&] { return !settings->header()->users().isEmpty(); })) return false;
    // Calls the header's callback as a tap on that member's portrait would.
    settings->didTipHeaderClicked(QString::number(AccountRoutes::kPlatformUserId));
    return waitFor([&] {
      return std::dynamic_pointer_cast<ZelAddFriendViewController>(navigation_->topViewController()) != nullptr;
    });
  };
  const std::pair<const char*, std::function<bool()>> roads[] = {
      {"发起聊天", [&] { return fromMenu("发起聊天"); }},
      {"讨论组", [&] { return fromMenu("讨论组"); }},
      {"添加好友", addFriend},
  };
  for (const std::optional<QColor>& appearance : {std::optional<QColor>(), std::optional(QColor(Qt::black))}) {
    SCOPED_TRACE(appearance ? "a dark appearance" : "no appearance");
    // The appearance is shared by all bars, so it is set before the screens of a round are opened:
    // first without title attributes, then with black titles.
    UINavigationBar::appearance().titleTextAttributes =
        appearance ? std::optional(UITextAttributes{std::nullopt, *appearance}) : std::nullopt;
    // Within the loop `open` is the road's own function and hides the fixture's open(); the list
    // stays the one pushed above.
    for (const auto& [road, open] : roads) {
      SCOPED_TRACE(road);
      ASSERT_TRUE(open());
      screen_.runFor(1);
      // Returns one text for each complaint about the rendered screen. An empty list passes;
      // otherwise the complaints become the failure message.
      const QStringList found = ScreenLegibility::check(QString::fromUtf8(road), Renderer::renderScreen());
      EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
      navigation_->popToViewController(list, false);
      screen_.runFor(0.5);
    }
  }
}

TEST_F(ChatListTest, TheDiscussionPickerNeedsTwoFriends) {
  signIn();
  auto list = open();
  // Hides the fixture's function of the same name and looks at this case's navigation controller
  // directly.
  const auto openedChat = [&] {
    return std::dynamic_pointer_cast<ZelChatViewController>(navigation_->topViewController());
  };
  const struct {
    int picked;
    bool made;
  } cases[] = {{1, false}, {2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picked);
    list->pushDiscuss();
    screen_.runFor(0.5);
    auto picker = std::dynamic_pointer_cast<ZelSelectPersonViewController>(navigation_->topViewController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitFor([&] { return !picker->allKeys().isEmpty(); }));
    screen_.runFor(0.5);
    pick(*picker, c.picked);
    picker->clickedDone();
    // With one friend picked, Done only goes back to the list. The second of running time would
    // reveal a chat that opened late.
    if (!c.made) {
      screen_.runFor(1);
      EXPECT_EQ(navigation_->topViewController(), list);
      continue;
    }
    // The discussion is made by the hub, so the chat opens only after its answer.
    ASSERT_TRUE(waitFor([&] { return openedChat() != nullptr; }));
    const auto chat = openedChat();
    EXPECT_EQ(chat->conversationType(), 2);
    EXPECT_EQ(chat->title(), QStringLiteral("讨论组"));
    // Asked of the hub and not of the kit, to prove that the discussion exists on the server under
    // the chat's target.
    const auto discussion = server().messagingHub()->discussion(chat->targetId());
    ASSERT_TRUE(discussion);
    EXPECT_EQ(chat->userName(), discussion->name);
    // The hub's name for it joins the two picked friends with one comma, while the chat's title
    // stays the general one. The members are three: the two picked and 1001.
    EXPECT_EQ(discussion->name.count(QLatin1Char(',')), 1);
    EXPECT_EQ(discussion->memberIds.size(), 3);
  }
}

}  // namespace

// 阿杰 (1101) renames "周末出游讨论组" on their own program while 1001 has its chat open from 会话, the settings on
// top: the name row, the chat's title and the list's row take the new name at once. 1001 then quits it with
// 删除并退出: back on the list its row is gone, and the kit keeps none of it for the next launch.
TEST_F(ChatListTest, ARenameReachesTheOpenScreensAndAQuitDiscussionLeavesTheList) {
  signIn();
  auto list = open();
  const QString kOldName = QStringLiteral("周末出游讨论组");
  const auto named = [&](const QString& name) {
    return rowWhere(*list, [&](const auto& row) { return row.conversationTitle == name; });
  };
  ASSERT_TRUE(waitFor([&] { return named(kOldName).has_value(); }));
  // The id is kept because the name is about to change; later searches go by it.
  const QString discussionId = rows(*list)[*named(kOldName)].targetId;
  screen_.runFor(0.5);
  screen_.tapText(kOldName);
  auto chat = openedChat(*list);
  ASSERT_TRUE(chat);
  ASSERT_TRUE(waitFor([&] { return chat->navigationItem()->rightBarButtonItem() != nullptr; }));
  screen_.tap(chat->navigationItem()->rightBarButtonItem()->customView().get());
  screen_.runFor(0.5);
  auto settings = std::dynamic_pointer_cast<ZelDiscussGroupSettingViewController>(navigation_->topViewController());
  ASSERT_TRUE(settings);
  // Fetches the cell anew at each call, so it reads what is on screen now; without a cell it is
  // empty and the wait goes on.
  const auto nameRow = [&] {
    auto row = std::dynamic_pointer_cast<ZelDiscussSettingCell>(
        settings->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    return row ? row->lblDiscussName()->text() : QString();
  };
  ASSERT_EQ(nameRow(), kOldName);

  MessagingKit renamer(Sandbox::temporaryDirectory() + QStringLiteral("/renamer"));
  renamer.connectWithToken(server().accounts()->issueToken(kSecondUser), {}, {}, {});
  ASSERT_TRUE(waitFor([&] { return renamer.connectionStatus() == MessagingConnectionStatus::Connected; }));
  const QString kNewName = QStringLiteral("kaoyan group");
  // A refusal by the hub fails the case with its code, which would otherwise show only as a wait
  // that ran out.
  renamer.setDiscussionName(discussionId, kNewName, {}, [](int code) { FAIL() << code; });
  ASSERT_TRUE(waitFor([&] { return nameRow() == kNewName; })) << nameRow().toStdString();
  // No wait from here on: when the settings show the new name, the chat beneath them and the
  // list's row must have it too.
  EXPECT_EQ(chat->title(), kNewName);
  EXPECT_EQ(chat->userName(), kNewName);
  const auto row = rowWhere(*list, [&](const auto& row) { return row.targetId == discussionId; });
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(rows(*list)[*row].conversationTitle, kNewName);

  settings->buttonAction();
  // Presses the sheet's first button directly, which confirms the quit begun by the settings' own
  // button.
  settings->quitActionSheet()->buttonTapped(0);
  // Leaving takes both the settings and the chat off the stack, since the chat's discussion is
  // gone for this user.
  ASSERT_TRUE(waitFor([&] { return navigation_->topViewController() == list; }));
  screen_.runFor(0.5);
  EXPECT_FALSE(rowWhere(*list, [&](const auto& row) { return row.targetId == discussionId; }));
  EXPECT_FALSE(screen_.findByText(kNewName));
  EXPECT_FALSE(MessagingKit::sharedKit().getConversation(2, discussionId));
  EXPECT_TRUE(MessagingKit::sharedKit().getLatestMessages(2, discussionId, 10).isEmpty());
}
