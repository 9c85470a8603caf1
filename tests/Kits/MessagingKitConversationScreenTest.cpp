/*
 * Drives the chat screen as a user would, with user A (1105) on the shared kit and B (1106) as the
 * peer, both talking to a hub inside the test process. Most cases open a chat, act through the
 * screen driver or a direct call, and then compare three places: the rows and cells on the screen,
 * A's store and B's store. Hub answers and frames are real input and need waitFor, while
 * animations and layout only need the screen's clock run on with runFor. The helpers at the top
 * read statuses and cells from an open chat, hold the server still, or record which overridable
 * methods the kit calls. A chat opened again is a new screen over the same store, so a case with
 * several rounds has to allow for what earlier rounds left there.
 */
#include "MessagingKitScreenFixture.h"

#include "AlertDriver.h"
#include "DesktopDriver.h"
#include "DevServer.h"
#include "HeldAnswer.h"
#include "Foundation/RunLoop.h"
#include "ImagePickerDriver.h"
#include "Kits/MessagingKitImageMessageCell.h"
#include "Kits/MessagingKitImagePreviewController.h"
#include "Kits/MessagingKitLocationShareMessageCell.h"
#include "Kits/MessagingKitPicture.h"
#include "Kits/MessagingKitTextMessageCell.h"
#include "Kits/MessagingKitUnknownMessageCell.h"
#include "KeyboardDriver.h"
#include "MessagingRoundTrip.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/UIImagePickerController.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Screen = MessagingKitConversationViewController;

// Lists the delivery state of one's own messages in row order and skips what the peer sent.
// Comparing the whole list with a single entry therefore also checks that exactly one own message
// is shown, so a resend that added a second row would fail the comparison.
QStringList shownStatuses(Screen& chat) {
  QStringList statuses;
  for (const auto& model : chat.conversationDataRepository()) {
    if (!model.isOwn()) continue;
    switch (model.sentStatus) {
      case MessagingKitSentStatus::Sending: statuses.append("sending"); break;
      case MessagingKitSentStatus::Sent: statuses.append("sent"); break;
      case MessagingKitSentStatus::Failed: statuses.append("failed"); break;
      case MessagingKitSentStatus::Received: statuses.append("received"); break;
    }
  }
  return statuses;
}

// With no own message the index is -1, for which value() gives a default string instead of reading
// out of range, so a wait on a status just goes on waiting.
QString lastStatus(Screen& chat) { return shownStatuses(chat).value(shownStatuses(chat).size() - 1); }

// The server's thread kept inside an HTTP answer until the case lets it go: meanwhile the hub reads nothing, and
// every request a kit sends it waits unanswered, as with a hub slow to answer.
class BusyServer {
public:
  // The held answer is set up before the request goes out, so the request cannot be answered in
  // the ordinary way first. The connect is asynchronous and the written bytes wait in the socket
  // until it completes, so nothing has reached the server when the constructor returns.
  explicit BusyServer(DevServer& server) : held_(server, "GET", "/busy", DevServerReply::data("text/plain", "done")) {
    socket_.connectToHost(QHostAddress::LocalHost, server.port());
    socket_.write("GET /busy HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  }
  // True once the request has reached the server. A case must wait for this before it sends
  // anything, or the hub may still answer at once.
  bool busy() const { return held_.arrived(); }
  void release() { held_.release(); }

private:
  QTcpSocket socket_;
  HeldAnswer held_;  // let go before the socket closes
};

// Finds the first cell on the screen of the given type, or of a type derived from it, that also
// passes the optional test. A row scrolled out of sight has no cell here, so callers check for
// null. The pointer is borrowed from the list and has to be fetched again after the chat is
// reopened.
template <class Cell>
Cell* visibleCell(Screen& chat, const std::function<bool(const Cell&)>& matches = {}) {
  for (const auto& cell : chat.conversationMessageCollectionView()->visibleCells())
    if (auto* typed = dynamic_cast<Cell*>(cell.get()); typed && (!matches || matches(*typed))) return typed;
  return nullptr;
}

// The list's bounds in window coordinates, which a null target view stands for. The screen driver
// taps and drags at such points, not at points in the list's own scrolled content.
CGRect listArea(Screen& chat) {
  const auto list = chat.conversationMessageCollectionView();
  return list->convertRectToView(list->bounds(), nullptr);
}

// Makes a thumbnail as it travels in a message: a JPEG of one flat colour, as base64 text. Only
// the pixel size differs between callers, so the size decides whether the kit takes the picture.
QString jpegBase64(const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(90, 140, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 80);
  return QString::fromLatin1(bytes.toBase64());
}

// A screen that records its hooks; each one either replaces the kit's default or hands on to it.
class HookedScreen : public Screen {
public:
  // Set in openChat's setup callback. True makes the hooks that look at it replace the kit's
  // behaviour; false makes them record and hand on.
  bool overrides = true;
  // One entry per recorded call, in order, as the hook's short name and its argument, such as
  // "portrait:1106" or "size:0".
  QStringList calls;

  // Records in both modes and never calls the base method, so a tap on a portrait has no further
  // effect in these cases.
  void didTapCellPortrait(const QString& userId) override { calls.append("portrait:" + userId); }
  // Answers only for the location share, and only when overriding; every other row gets the kit's
  // own size. The item number of the index path is also the message's index in the data
  // repository, so "size:0" means the first message shown.
  std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& view, UICollectionViewLayout& layout,
                                               const NSIndexPath& indexPath) override {
    const auto& model = conversationDataRepository()[size_t(indexPath.item())];
    if (overrides && model.kind() == MessagingMessageKind::LocationShareStart) {
      calls.append("size:" + QString::number(indexPath.item()));
      // The height of 66 is what the hooks case looks for on the laid-out cell, to prove that the
      // returned size was used.
      return CGSizeMake(view.bounds().width(), 66);
    }
    return Screen::sizeForItemAtIndexPath(view, layout, indexPath);
  }
  // Takes the kit's cell in both modes and changes only its text when overriding, so the recorded
  // call does not depend on the mode.
  std::shared_ptr<MessagingKitMessageBaseCell> unknownMessageCell(UICollectionView& view,
                                                                  const NSIndexPath& indexPath) override {
    calls.append("unknown:" + conversationDataRepository()[size_t(indexPath.item())].message.objectName);
    auto cell = Screen::unknownMessageCell(view, indexPath);
    // The cast is unchecked: it relies on the kit's default cell for an unknown message being a
    // tip cell.
    if (overrides) std::static_pointer_cast<MessagingKitTipMessageCell>(cell)->tipLabel()->setText("自定义");
    return cell;
  }
  // When overriding, the kit's presentation is left out, so the case can tell the modes apart by
  // whether anything was presented.
  void presentImagePreviewController(const MessagingKitMessageModel& model) override {
    calls.append("preview:" + model.message.objectName);
    if (!overrides) Screen::presentImagePreviewController(model);
  }
  // Recorded without calling the base method, in both modes.
  void notifyUpdateUnreadMessageCount() override { calls.append("unread-others"); }
  // Records the width of the image in pixels, or 0 when there is none, which shows whether the
  // picture was scaled before it got here. A photo 1600 wide is expected as "save:1280".
  void saveNewPhotoToLocalSystemAfterSendingSuccess(const std::shared_ptr<UIImage>& image) override {
    calls.append(QStringLiteral("save:%1").arg(image ? image->qImage().width() : 0));
    if (!overrides) Screen::saveNewPhotoToLocalSystemAfterSendingSuccess(image);
  }
};

}  // namespace

class MessagingKitConversationScreenTest : public MessagingKitScreenFixture {};

TEST_F(MessagingKitConversationScreenTest, ATextShowsAsSendingThenSentAndTheOtherUserGetsIt) {
  auto chat = openChat();
  auto field = chat->chatSessionInputBarControl()->inputTextField();
  // The tap puts the field into editing; the typed text goes to whatever has the focus.
  screen().tap(field.get());
  ASSERT_TRUE(screen().type(QStringLiteral("晚上一起自习？")));
  // The return key, without letting the clock run on to the hub's answer.
  chat->chatSessionInputBarControl()->textFieldShouldReturn(*field);
  EXPECT_EQ(shownStatuses(*chat), QStringList{"sending"}) << "shown at once";
  EXPECT_TRUE(field->text().isEmpty());
  ASSERT_TRUE(waitFor([&] { return shownStatuses(*chat) == QStringList{"sent"}; }));
  // A's "sent" comes from the hub's answer to A, while B's copy travels over B's own connection,
  // so one does not imply the other and B gets a wait of its own.
  ASSERT_TRUE(waitFor([&] { return !b().getLatestMessages(1, "1105", 5).isEmpty(); }));
  EXPECT_EQ(b().getLatestMessages(1, "1105", 5).last().text(), QStringLiteral("晚上一起自习？"));
  auto* cell = visibleCell<MessagingKitTextMessageCell>(*chat);
  ASSERT_NE(cell, nullptr);
  EXPECT_GT(cell->contentArea()->frame().left(), chat->view()->bounds().width() / 3) << "one's own on the right";
  EXPECT_FALSE(screen().saveScreenshot("messaging-kit-chat-sent.png").isEmpty());
}

TEST_F(MessagingKitConversationScreenTest, WithTheHubStoppedAMessageFailsAndATapOnItsMarkSendsItAgain) {
  // A server of this case's own, so that stopping it does not take the shared one away from other
  // cases.
  DevServer local;
  ASSERT_TRUE(local.start());
  // Kept for the restart: the address in the settings contains the port, so the second start has
  // to listen on the same one.
  const quint16 port = local.port();
  // Set before connecting, so that the kit goes to the local hub, whose own account set issued the
  // token used below.
  Settings::setValue(QStringLiteral("messagingHubURL"), local.messagingUrl());
  const auto answers = connect(kit(), local.accounts()->issueToken(kUserA));
  ASSERT_TRUE(waitFor([&] { return kit().connectionStatus() == MessagingConnectionStatus::Connected; }));
  auto chat = openChat();
  local.stop();
  // Waits until the kit has noticed the loss, so that the send below starts from a known
  // disconnected state instead of racing with the closing connection.
  ASSERT_TRUE(waitFor([&] { return kit().connectionStatus() != MessagingConnectionStatus::Connected; }));

  chat->sendTextMessage(QStringLiteral("别丢下我"));
  ASSERT_TRUE(waitFor([&] { return shownStatuses(*chat) == QStringList{"failed"}; }, 20));
  auto* cell = visibleCell<MessagingKitTextMessageCell>(*chat);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(ScreenDriver::isVisible(*cell->failedMark()));
  EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("别丢下我")) << "nothing typed is lost";

  // Kept with its mark: after the store was closed and opened again, as at a new launch, the chat shows it.
  kit().logout();
  // The hub is still down, so no connect can tell the kit who the user is. Naming the user
  // directly is what lets the chat be read from the store while offline.
  kit().expectUser(QString::number(kUserA));
  chat = openChat();
  ASSERT_EQ(shownStatuses(*chat), QStringList{"failed"});
  // The earlier pointer belonged to the former screen's list, so the cell is looked up again in
  // the new one.
  cell = visibleCell<MessagingKitTextMessageCell>(*chat);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(ScreenDriver::isVisible(*cell->failedMark()));
  EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("别丢下我"));

  // The same port as before, so the address already in the settings leads to the hub again. The
  // account set is asked for a new token after the restart.
  ASSERT_TRUE(local.start(port));
  const auto again = connect(kit(), local.accounts()->issueToken(kUserA));
  ASSERT_TRUE(waitFor([&] { return kit().connectionStatus() == MessagingConnectionStatus::Connected; }, 40));
  // The hub answers the second send a moment later, so the sending state can be seen on any machine.
  local.messagingHub()->setDelay(QStringLiteral("send"), 0.3);
  screen().tap(cell->failedMark().get());
  EXPECT_EQ(shownStatuses(*chat), QStringList{"sending"});
  ASSERT_TRUE(waitFor([&] { return shownStatuses(*chat) == QStringList{"sent"}; }));
  // Asking for five where one is expected lets a second copy show up in the count.
  const auto stored = kit().getLatestMessages(1, "1106", 5);
  ASSERT_EQ(stored.size(), 1) << "the failed copy became the sent one";
  EXPECT_EQ(stored.last().text(), QStringLiteral("别丢下我"));
  EXPECT_GT(stored.last().messageId, 0);
}

// The hub is slow to answer while a message is on its way, and the user leaves the chat and opens it again before
// the answer: the reopened chat shows the message as sending, a tap on it sends nothing, the answer turns it sent
// there, and the other user gets it once. So for a new message and for a failed one tapped to send it again.
TEST_F(MessagingKitConversationScreenTest, AMessageOnItsWayShowsAsSendingInAReopenedChatAndReachesTheOtherUserOnce) {
  // The two cases differ only in how the message gets on its way: a new send, or a tap on the mark
  // of one that failed before.
  struct Case {
    const char* name;
    bool failedFirst;
    QString text;
  };
  const Case cases[] = {{"a new message", false, QStringLiteral("路上的")},
                        {"a failed message sent again", true, QStringLiteral("再来一次")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto chat = openChat();
    if (c.failedFirst) {
      // Makes the hub refuse the send with an error code, which gives a failed message while the
      // connection stays up. That is what the resend needs.
      hub().forceCode("send", 405);
      chat->sendTextMessage(c.text);
      ASSERT_TRUE(waitFor([&] { return lastStatus(*chat) == "failed"; }));
      // Without this the forced code would also meet the second send, and the message would fail
      // again instead of arriving.
      hub().clearScripts();
    }
    // The second round's chat still shows the first round's message, so the cell is picked by its
    // text. For the same reason this case looks at the last status and not at the whole list.
    auto cellOf = [&c](const MessagingKitTextMessageCell& cell) { return cell.textLabel()->text() == c.text; };
    // Holds the server before the message goes out; in the other order the answer could arrive
    // before the chat has been left.
    BusyServer busy(server());
    ASSERT_TRUE(waitFor([&] { return busy.busy(); }));
    if (c.failedFirst) {
      auto* cell = visibleCell<MessagingKitTextMessageCell>(*chat, cellOf);
      ASSERT_NE(cell, nullptr);
      screen().tap(cell->failedMark().get());
    } else {
      chat->sendTextMessage(c.text);
    }
    // Checked while the server is held, so the state cannot have moved on to sent yet.
    ASSERT_EQ(lastStatus(*chat), "sending");

    chat = openChat();  // the chat left, and opened again
    EXPECT_EQ(lastStatus(*chat), "sending");
    auto* cell = visibleCell<MessagingKitTextMessageCell>(*chat, cellOf);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(ScreenDriver::isVisible(*cell->failedMark()));
    // The mark is hidden on a message on its way, so no tap on the screen could reach it. The
    // handler is called directly to show that it ignores such a message by itself.
    chat->didTapFailedMark(chat->conversationDataRepository().back());
    EXPECT_EQ(lastStatus(*chat), "sending") << "a tap on a message on its way does nothing";

    busy.release();
    ASSERT_TRUE(waitFor([&] { return lastStatus(*chat) == "sent"; }));
    // Whatever A sent is handled, and whatever the hub relayed has reached B.
    ASSERT_TRUE(MessagingRoundTrip::completes(kit()));
    ASSERT_TRUE(MessagingRoundTrip::completes(b()));
    // Keeps only this round's text, since both stores also hold the message of the round before.
    // Counting the matches is what reveals a message delivered or stored twice.
    auto copies = [&c](const QList<MessagingMessage>& messages) {
      QList<MessagingMessage> found;
      for (const auto& message : messages)
        if (message.text() == c.text) found.append(message);
      return found;
    };
    EXPECT_EQ(copies(b().getLatestMessages(1, "1105", 20)).size(), 1) << "the other user gets it once";
    const auto kept = copies(kit().getLatestMessages(1, "1106", 20));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_GT(kept.first().messageId, 0) << "numbered with the hub's id";
  }
}

TEST_F(MessagingKitConversationScreenTest, TheDraftIsKeptOnLeavingAndAfterANewLaunch) {
  auto chat = openChat();
  screen().tap(chat->chatSessionInputBarControl()->inputTextField().get());
  ASSERT_TRUE(screen().type(QStringLiteral("写了一半")));
  // First a leave in which the same screen comes back: another one is pushed over the chat and
  // popped again.
  navigation()->pushViewController(std::make_shared<UIViewController>(), false);
  screen().runFor(0.5);
  navigation()->popViewControllerAnimated(false);
  screen().runFor(0.5);
  EXPECT_EQ(chat->chatSessionInputBarControl()->inputTextField()->text(), QStringLiteral("写了一半"));
  navigation()->popToRootViewControllerAnimated(false);
  // Now the chat leaves the navigation stack for good, so its text can only come back from what
  // was stored.
  navigation()->setViewControllers({std::make_shared<UIViewController>()}, false);
  screen().runFor(0.5);

  // Logging out and connecting again stands in for a new launch: the chat opened afterwards has to
  // read the draft from the store.
  kit().logout();
  ASSERT_TRUE(connected(kit(), kUserA));
  auto again = openChat();
  EXPECT_EQ(again->chatSessionInputBarControl()->inputTextField()->text(), QStringLiteral("写了一半"));
  again->sendTextMessage(again->chatSessionInputBarControl()->inputTextField()->text());
  // Checked in the kit and not only in the field, because a draft left in the store would come
  // back the next time the chat is opened.
  EXPECT_TRUE(kit().getTextMessageDraft(1, "1106").isEmpty()) << "a sent draft is gone";
}

TEST_F(MessagingKitConversationScreenTest, ArrivingMessagesAreAppendedAndReadOrAnnouncedWhenScrolledUp) {
  // Thirty texts are more than one page, so the chat opens on the newest page and leaves older
  // messages in the store for the pull at the end.
  QStringList many;
  for (int i = 1; i <= 30; ++i) many.append(QStringLiteral("第%1条").arg(i));
  bSends(many);
  auto chat = openChat([](Screen& s) { s.setEnableNewComingMessageIcon(true); });
  EXPECT_EQ(kit().getUnreadCount(1, "1106"), 0) << "opening reads them";
  EXPECT_EQ(chat->conversationDataRepository().size(), size_t(Screen::kPageSize));

  bSends({QStringLiteral("到底了吗")});
  screen().runFor(0.5);
  EXPECT_EQ(chat->conversationDataRepository().back().message.text(), QStringLiteral("到底了吗"));
  EXPECT_EQ(kit().getUnreadCount(1, "1106"), 0);
  EXPECT_FALSE(chat->isScrolledUp());
  EXPECT_TRUE(chat->newMessageIcon()->isHidden());

  // At the top of the content the chat counts as scrolled up. The next arrival is then announced
  // by the icon, where the one before was simply scrolled into view.
  chat->conversationMessageCollectionView()->setContentOffset(CGPointMake(0, 0));
  bSends({QStringLiteral("看这里")});
  screen().runFor(0.5);
  EXPECT_TRUE(ScreenDriver::isVisible(*chat->newMessageIcon()));
  EXPECT_FALSE(screen().saveScreenshot("messaging-kit-chat-new-message-icon.png").isEmpty());
  screen().tap(chat->newMessageIcon().get());
  // The tap scrolls with an animation, so the clock runs on before the position is checked.
  screen().runFor(1);
  EXPECT_FALSE(chat->isScrolledUp());

  // A pull past the top loads the older page above, keeping the shown ones in place.
  EXPECT_TRUE(chat->loadOlderMessages());
  EXPECT_EQ(chat->conversationDataRepository().front().message.text(), QStringLiteral("第1条"));
  // The store holds 30 + 2 messages. One older page was enough to reach the first of them, so a
  // second call finds nothing left and returns false.
  EXPECT_FALSE(chat->loadOlderMessages());
}

TEST_F(MessagingKitConversationScreenTest, OpenedWithFifteenUnreadTheUnreadIconScrollsToTheFirstOfThem) {
  QStringList earlier;
  for (int i = 1; i <= 20; ++i) earlier.append(QStringLiteral("旧%1").arg(i));
  bSends(earlier);
  // Marks the first 20 as read, so that of the 35 stored messages only the last 15 count as
  // unread.
  kit().clearMessagesUnreadStatus(1, "1106");
  QStringList unread;
  for (int i = 1; i <= 15; ++i) unread.append(QStringLiteral("新%1").arg(i));
  bSends(unread);
  ASSERT_EQ(kit().getUnreadCount(1, "1106"), 15);
  auto chat = openChat([](Screen& s) {
    s.setEnableUnreadMessageIcon(true);
    // The screen is told the number by whoever opens it, and the icon's title shows this number.
    s.setUnReadMessage(15);
  });
  ASSERT_TRUE(ScreenDriver::isVisible(*chat->unreadMessageIcon()));
  EXPECT_EQ(chat->unreadMessageIcon()->currentTitle(), QStringLiteral("15条新消息"));
  screen().tap(chat->unreadMessageIcon().get());
  screen().runFor(1);
  EXPECT_TRUE(chat->unreadMessageIcon()->isHidden());
  const auto& models = chat->conversationDataRepository();
  // The position found in the data repository is also the item number in the list, which is how
  // the message's layout frame is looked up.
  const auto first = std::find_if(models.begin(), models.end(),
                                  [](const auto& m) { return m.message.text() == QStringLiteral("新1"); });
  ASSERT_NE(first, models.end());
  const auto frame = chat->conversationMessageCollectionView()
                         ->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(first - models.begin(), 0))
                         ->frame();
  // Layout frames are in content coordinates, so a row at the top edge of the view has a top equal
  // to the scroll offset. Eight points are allowed for spacing.
  EXPECT_NEAR(frame.top(), chat->conversationMessageCollectionView()->contentOffset().y(), 8);
}

TEST_F(MessagingKitConversationScreenTest, TheUnreadIconStaysAwayWhenTheUnreadMessagesAreAlreadyOnTheScreen) {
  // Two short texts fit on one screen, so the unread one is in view from the start and the icon
  // would have nowhere to lead.
  bSends({QStringLiteral("旧"), QStringLiteral("新")});
  auto chat = openChat([](Screen& s) {
    s.setEnableUnreadMessageIcon(true);
    s.setUnReadMessage(1);
  });
  screen().runFor(0.5);
  EXPECT_TRUE(chat->unreadMessageIcon()->isHidden());
}

TEST_F(MessagingKitConversationScreenTest, HooksAreCalledWithTheirArgumentsAndDefaultsRunOnlyWhenNotOverridden) {
  // Sent first, so it becomes item 0, which the "size:0" check below relies on. The other two give
  // one unknown message and one picture with a valid thumbnail.
  rawSend(MessagingMessage::kLocationShareStart, {});
  rawSend(QStringLiteral("VL:Sticker"), {{"name", "haha"}});
  rawSend(MessagingMessage::kPicture, {{"thumbnail", jpegBase64(QSize(120, 90))}});
  // A third user, whose texts belong to a conversation other than the open one. Such a message is
  // what should call the unread hook.
  auto third = otherClient("c");
  ASSERT_TRUE(connected(*third, 1104));
  for (const bool overrides : {true, false}) {
    SCOPED_TRACE(overrides ? "overridden" : "defaults");
    auto chat = openChat<HookedScreen>([overrides](HookedScreen& s) { s.overrides = overrides; });
    auto* location = visibleCell<MessagingKitLocationShareMessageCell>(*chat);
    ASSERT_NE(location, nullptr);
    // Compared with the flag, so in the second round this also requires the kit's own height to be
    // something other than 66.
    EXPECT_EQ(location->frame().height() == 66, overrides);
    EXPECT_EQ(chat->calls.contains("size:0"), overrides);
    auto* unknown = visibleCell<MessagingKitUnknownMessageCell>(*chat);
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(chat->calls.contains("unknown:VL:Sticker"));
    EXPECT_EQ(unknown->tipLabel()->text(), overrides ? QStringLiteral("自定义") : QStringLiteral("当前版本暂不支持查看此消息"));

    screen().tap(unknown->portraitView().get());  // hidden on a tip: nothing
    auto* picture = visibleCell<MessagingKitImageMessageCell>(*chat);
    ASSERT_NE(picture, nullptr);
    screen().tap(picture->portraitView().get());
    EXPECT_TRUE(chat->calls.contains("portrait:1106"));
    screen().tap(picture->contentArea().get());
    screen().runFor(1);
    EXPECT_TRUE(chat->calls.contains("preview:VL:Picture"));
    auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation()->presentedViewController());
    // The hook was called in both rounds, but only the kit's default presents a screen, so one
    // must be there exactly when nothing is overridden.
    EXPECT_EQ(presented != nullptr, !overrides);
    if (presented) {
      auto preview = std::dynamic_pointer_cast<MessagingKitImagePreviewController>(presented->topViewController());
      ASSERT_NE(preview, nullptr);
      EXPECT_EQ(preview->title(), QStringLiteral("小B"));
      // The picture is decoded off the main thread.
      ASSERT_TRUE(RunLoop::main().runUntil([&] { return preview->image() != nullptr; }, 10));
      preview->toggleZoom();
      screen().runFor(1);
      EXPECT_DOUBLE_EQ(preview->zoomView()->zoomScale(), MessagingKitImagePreviewController::kDoubleTapZoom);
      EXPECT_FALSE(screen().saveScreenshot("messaging-kit-picture-preview.png").isEmpty());
      // The preview covers the chat and has to be gone before the location message below it can be
      // tapped.
      presented->dismissViewControllerAnimated(false);
      screen().runFor(1);
    }
    screen().tap(location->contentArea().get());
    EXPECT_EQ(AlertDriver::message(), QStringLiteral("暂不支持位置共享"));
    AlertDriver::pressButtonAtIndex(0);

    // Drops what was recorded while the chat was opened and used, so that only the third user's
    // text can satisfy the wait below.
    chat->calls.removeAll("unread-others");
    third->sendTextMessage(1, "1105", QStringLiteral("别的会话"), {}, {});
    EXPECT_TRUE(waitFor([&] { return chat->calls.contains("unread-others"); }));
  }
}

TEST_F(MessagingKitConversationScreenTest, TheExtensionPanelSendsAPickedPictureAndSavesItWhenTheSwitchIsOn) {
  // Larger than the sending limit on purpose: 1600 x 1200 scales by 1280 / 1600 = 0.8 to 1280 x
  // 960, hence the "save:1280" below.
  QImage photo(1600, 1200, QImage::Format_RGB32);
  photo.fill(QColor(200, 120, 60));
  ASSERT_TRUE(QDir().mkpath(PhotoAlbum::directory()));
  ASSERT_TRUE(photo.save(PhotoAlbum::directory() + "/campus.jpg"));
  for (const bool saves : {true, false}) {
    SCOPED_TRACE(saves ? "saving" : "not saving");
    auto chat = openChat<HookedScreen>([saves](HookedScreen& s) {
      // The recording hook must hand on to the kit here, or no file would be written to the album
      // for the count below.
      s.overrides = false;
      s.setEnableSaveNewPhotoToLocalSystem(saves);
    });
    auto panel = chat->pluginBoardView();
    // Removes the fourth item, the voice call, to show that an app can shorten the panel; the
    // three titles left keep their order.
    panel->removeItemAtIndex(3);
    QStringList titles;
    for (const auto& item : panel->items()) titles.append(item.title);
    EXPECT_EQ(titles, (QStringList{"照片", "拍摄", "位置共享"}));

    screen().tap(chat->chatSessionInputBarControl()->additionalButton().get());
    screen().runFor(1);
    if (saves) {
      EXPECT_FALSE(screen().saveScreenshot("messaging-kit-extension-panel.png").isEmpty());
    }
    // Counted afresh in each round, since the saving round leaves one more picture in the album.
    const qsizetype albumBefore = PhotoAlbum::picturePaths().size();
    screen().tapText(QStringLiteral("照片"));
    screen().runFor(1);
    ImagePickerDriver picker(screen());
    ASSERT_NE(picker.picker(), nullptr);
    ASSERT_TRUE(picker.choosePicture(picker.pictureNames().indexOf("campus.jpg")));
    screen().runFor(1);
    ASSERT_TRUE(waitFor([&] { return shownStatuses(*chat) == QStringList{"sent"}; }));
    // Saving follows a successful send, so the clock runs on before the album is counted. In the
    // round without saving this gives an unwanted save the time to show itself.
    screen().runFor(1);
    EXPECT_EQ(chat->calls.contains("save:1280"), saves) << "scaled down to the long-side limit before sending";
    EXPECT_EQ(PhotoAlbum::picturePaths().size(), albumBefore + (saves ? 1 : 0));
    if (saves) {
      // The preview of the sent picture shows it as sent, not its 240-point thumbnail blown up.
      screen().tap(visibleCell<MessagingKitImageMessageCell>(*chat)->contentArea().get());
      screen().runFor(1);
      auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation()->presentedViewController());
      ASSERT_NE(presented, nullptr);
      auto preview = std::dynamic_pointer_cast<MessagingKitImagePreviewController>(presented->topViewController());
      ASSERT_NE(preview, nullptr);
      ASSERT_TRUE(RunLoop::main().runUntil([&] { return preview->image() != nullptr; }, 10));
      EXPECT_GT(preview->image()->size().width(), 240);
      presented->dismissViewControllerAnimated(false);
      screen().runFor(1);
    }
    ASSERT_TRUE(waitFor([&] {
      const auto got = b().getLatestMessages(1, "1105", 1);
      return !got.isEmpty() && got.last().kind() == MessagingMessageKind::Picture;
    }));
    // Empties A's side of the chat, so that the next round again expects a list with just one
    // "sent" in it.
    kit().clearMessages(1, "1106");
  }
}

TEST_F(MessagingKitConversationScreenTest, UnsupportedFunctionsAndRefusedPicturesSaySo) {
  auto chat = openChat();
  // The panel's tags are passed in directly; what is checked is the alert that each choice leads
  // to.
  const struct {
    int tag;
    QString message;
  } cases[] = {
      {Screen::kPluginCamera, QStringLiteral("相机不可用")},
      {Screen::kPluginLocationShare, QStringLiteral("暂不支持位置共享")},
      {Screen::kPluginVoiceCall, QStringLiteral("暂不支持语音通话")},
  };
  for (const auto& c : cases) {
    chat->pluginBoardViewDidSelect(c.tag);
    screen().runFor(0.5);
    EXPECT_EQ(AlertDriver::title(), QStringLiteral("提示"));
    EXPECT_EQ(AlertDriver::message(), c.message);
    // Closes the alert before the next choice, so that the next message read belongs to that
    // choice.
    AlertDriver::pressButtonAtIndex(0);
  }
  // Named like a JPEG but holding plain text, so the refusal has to come from the content and not
  // from the file's extension.
  const QString notAPicture = Sandbox::temporaryDirectory() + "/notes.jpg";
  QFile text(notAPicture);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("这不是图片");
  text.close();
  chat->sendPickedPicture(notAPicture, nullptr);
  screen().runFor(0.5);
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("无法发送：这不是图片"));
  AlertDriver::pressButtonAtIndex(0);
  EXPECT_TRUE(chat->conversationDataRepository().empty()) << "nothing sent";
}

namespace {

// A message's picture as the kit decodes it, off the main thread.
QImage decodedMessagePicture(const QString& base64) {
  // An optional, because a null image is a valid answer here: it means the picture was refused. An
  // empty optional means that no answer has come yet.
  std::optional<QImage> image;
  MessagingKitPicture::decode(base64, MessagingKitPicture::kMaximumThumbnailSide,
                              [&image](const QImage& picture) { image = picture; });
  // The callback writes to a local variable of this function, so the loop runs here until it has
  // been called.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return image.has_value(); }, 10));
  return image.value_or(QImage());
}

}  // namespace

// Every refused input must give a null image instead of a partial picture or no answer. The valid
// thumbnail at the end of that group shows that the null results come from the inputs and not from
// the way they are decoded.
TEST(MessagingKitPicture, OversizedOrMalformedPicturesReadAsNone) {
  EXPECT_TRUE(decodedMessagePicture(QStringLiteral("not base64 $$$")).isNull());
  EXPECT_TRUE(decodedMessagePicture(QString()).isNull());
  // Only 100 high, but one side over the limit is enough to refuse it.
  EXPECT_TRUE(decodedMessagePicture(jpegBase64(QSize(2000, 100))).isNull()) << "wider than the limit";
  // Base64 turns 4 characters into 3 bytes, so text of twice the limit decodes to one and a half
  // times the limit. It is too long whether the text or the decoded bytes are measured.
  EXPECT_TRUE(decodedMessagePicture(QString(MessagingKitPicture::kMaximumThumbnailBytes * 2, u'A')).isNull());
  EXPECT_EQ(decodedMessagePicture(jpegBase64(QSize(120, 90))).size(), QSize(120, 90));

  const QString big = Sandbox::temporaryDirectory() + "/big.jpg";
  QFile file(big);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Growing the empty file sets its length without writing a picture into it. The error expected
  // below is the one for size, so the length has to be judged before the content.
  ASSERT_TRUE(file.resize(MessagingKitPicture::kMaximumFileBytes + 1));
  file.close();
  EXPECT_EQ(MessagingKitPicture::prepare(big, nullptr).error, QStringLiteral("无法发送：图片太大"));
  QImage tall(300, 3000, QImage::Format_RGB32);
  tall.fill(Qt::gray);
  const auto prepared = MessagingKitPicture::prepare({}, UIImage::imageWithQImage(tall));
  // The long side is brought down to 1280 and the other follows in proportion: 300 x 1280 / 3000 =
  // 128.
  EXPECT_EQ(prepared.image.size(), QSize(128, 1280));
}

TEST_F(MessagingKitConversationScreenTest, MalformedContentShowsTheUnknownCellAndTheListStillDraws) {
  // Five messages, of which only the last is sound: a text whose value is a number, a thumbnail
  // that is no base64, a picture without a thumbnail, and a type the kit does not know. The first
  // four should each end as an unknown cell.
  rawSend(MessagingMessage::kText, {{"text", 42}});
  rawSend(MessagingMessage::kPicture, {{"thumbnail", "%%%garbage"}});
  rawSend(MessagingMessage::kPicture, {});
  rawSend(QStringLiteral("XX:Future"), {{"anything", QJsonArray{1, 2}}});
  rawSend(MessagingMessage::kText, {{"text", QStringLiteral("正常的一条")}});
  auto chat = openChat();
  const auto unknownCells = [&chat] {
    int unknown = 0;
    // Each comparison adds 1 for an unknown cell and 0 for any other. Only cells on the screen are
    // counted, so all five rows have to fit on it.
    for (const auto& cell : chat->conversationMessageCollectionView()->visibleCells())
      unknown += dynamic_cast<MessagingKitUnknownMessageCell*>(cell.get()) != nullptr;
    return unknown;
  };
  // A picture shows as one until its thumbnail has been decoded off the main thread.
  EXPECT_TRUE(waitFor([&] { return unknownCells() == 4; })) << unknownCells();
  EXPECT_NE(visibleCell<MessagingKitTextMessageCell>(*chat), nullptr);
  EXPECT_FALSE(screen().saveScreenshot("messaging-kit-chat-unknown.png").isEmpty());
}

TEST_F(MessagingKitConversationScreenTest, TheEmojiPanelTypesEmojiDeletesWholeOnesAndSends) {
  auto chat = openChat();
  auto bar = chat->chatSessionInputBarControl();
  screen().tap(bar->emojiButton().get());
  screen().runFor(1);
  ASSERT_EQ(bar->shownPanel(), MessagingKitInputBar::Panel::Emoji);
  ASSERT_TRUE(ScreenDriver::isVisible(*bar->emojiBoardView()));
  EXPECT_GT(bar->frame().bottom(), 0);
  // Bar and panel are both converted to window coordinates, as their frames may be relative to
  // different parents. Half a point is allowed for rounding.
  EXPECT_LE(bar->convertRectToView(bar->bounds(), nullptr).bottom(),
            bar->emojiBoardView()->convertRectToView(bar->emojiBoardView()->bounds(), nullptr).top() + 0.5)
      << "the bar sits above the panel";
  EXPECT_FALSE(screen().saveScreenshot("messaging-kit-emoji-panel.png").isEmpty());
  const QString first = MessagingKitEmojiPanel::emoji().first();
  // The emoji keys are found by the character they show as their title, so the case does not
  // depend on where the panel places them.
  auto* key = screen().find<UIButton>([&](const UIButton& button) { return button.currentTitle() == first; });
  ASSERT_NE(key, nullptr);
  screen().tap(key);
  screen().runFor(0.5);
  screen().tap(key);
  screen().runFor(0.5);
  EXPECT_EQ(bar->inputTextField()->text(), first + first);
  // An emoji outside the basic plane takes two UTF-16 units in a QString. A backspace that removed
  // a single unit would leave half a character behind.
  screen().tap(screen().findByAccessibilityLabel(QStringLiteral("emoji_delete")));
  screen().runFor(0.5);
  EXPECT_EQ(bar->inputTextField()->text(), first) << "one emoji, both halves of its pair";
  screen().tap(bar->emojiBoardView()->sendButton().get());
  // Checked without running the clock: the row is added at once, before any answer from the hub.
  EXPECT_EQ(chat->conversationDataRepository().back().message.text(), first);
  // With the emoji panel up, the same button leads back to the keyboard.
  screen().tap(bar->emojiButton().get());
  screen().runFor(1);
  EXPECT_EQ(bar->shownPanel(), MessagingKitInputBar::Panel::Keyboard);
}

// While the desktop's input method composes, an emoji goes after the composition, typed as it shows, and the
// panel's backspace drops the composition and nothing else. The input method starts afresh after either.
TEST_F(MessagingKitConversationScreenTest, OnTheEmojiPanelACompositionIsKeptBeforeAnEmojiAndBackspaceDropsItOnly) {
  auto chat = openChat();
  auto bar = chat->chatSessionInputBarControl();
  auto field = bar->inputTextField();
  DesktopDriver desktop;
  screen().tap(bar->emojiButton().get());
  screen().runFor(1);
  ASSERT_EQ(bar->shownPanel(), MessagingKitInputBar::Panel::Emoji);
  const QString emoji = MessagingKitEmojiPanel::emoji().first();
  auto* key = screen().find<UIButton>([&](const UIButton& button) { return button.currentTitle() == emoji; });
  ASSERT_NE(key, nullptr);

  // Sets up both kinds of text: "ni" is committed as a finished character, while "xiexie" is still
  // being composed when the emoji is tapped.
  desktop.compose(QStringLiteral("ni"));
  desktop.commit(QStringLiteral("你"));
  desktop.compose(QStringLiteral("xiexie"));
  screen().tap(key);
  screen().runFor(0.5);
  EXPECT_EQ(field->text(), QStringLiteral("你xiexie") + emoji);
  // No marked range means that the composition has become ordinary text, which the next
  // composition must not replace.
  EXPECT_FALSE(field->markedTextRange());
  // If the field still took "xiexie" for the current composition, the "a" would replace it instead
  // of being added after the emoji.
  desktop.compose(QStringLiteral("a"));
  EXPECT_EQ(field->text(), QStringLiteral("你xiexie") + emoji + QStringLiteral("a")) << "a composition of its own";

  screen().tap(screen().findByAccessibilityLabel(QStringLiteral("emoji_delete")));
  screen().runFor(0.5);
  // The composed "a" is gone, and the emoji before it stays, although the same key deletes an
  // emoji when nothing is being composed.
  EXPECT_EQ(field->text(), QStringLiteral("你xiexie") + emoji);
  EXPECT_FALSE(field->markedTextRange());
  desktop.compose(QStringLiteral("b"));
  EXPECT_EQ(field->text(), QStringLiteral("你xiexie") + emoji + QStringLiteral("b"));
}

// A tap on the message list or a drag of it ends editing, with the keyboard or a panel up, and types a composition
// as it shows; later keys compose nothing.
TEST_F(MessagingKitConversationScreenTest, ATapOrADragOnTheListEndsEditing) {
  // Gives the list something to tap on: the second gesture needs a text message on the screen.
  bSends({QStringLiteral("在吗"), QStringLiteral("晚上去图书馆吗")});
  // Each gesture is a function, so it works out its points from the chat of its own round once
  // that is on the screen.
  const struct {
    const char* what;
    bool emojiPanel;
    std::function<void(ScreenDriver&, Screen&)> gesture;
  } cases[] = {
      {"a tap, keyboard", false, [](ScreenDriver& s, Screen& chat) { s.tap(listArea(chat).center()); }},
      {"a tap on a message, emoji panel", true,
       [](ScreenDriver& s, Screen& chat) {
         auto* cell = visibleCell<MessagingKitTextMessageCell>(chat);
         ASSERT_NE(cell, nullptr);
         s.tap(cell->contentArea().get());
       }},
      {"a drag, emoji panel", true,
       [](ScreenDriver& s, Screen& chat) {
         s.drag(listArea(chat).center(), listArea(chat).center() + CGPoint(0, 80));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto chat = openChat();
    auto bar = chat->chatSessionInputBarControl();
    DesktopDriver desktop;
    if (c.emojiPanel) screen().tap(bar->emojiButton().get());
    else screen().tap(bar->inputTextField().get());
    screen().runFor(1);
    ASSERT_TRUE(bar->inputTextField()->isEditing());
    // Left uncommitted on purpose, so that the gesture ends editing in the middle of a
    // composition.
    desktop.compose(QStringLiteral("hao"));

    c.gesture(screen(), *chat);
    screen().runFor(1);
    EXPECT_FALSE(bar->inputTextField()->isEditing());
    EXPECT_EQ(bar->shownPanel(), MessagingKitInputBar::Panel::Keyboard);
    EXPECT_EQ(bar->inputTextField()->text(), QStringLiteral("hao"));
    // Qt asks the focused object whether it accepts an input method. The answer has to be no once
    // editing has ended, or the desktop would go on composing into the field.
    EXPECT_FALSE(desktop.query(Qt::ImEnabled).toBool());
    desktop.compose(QStringLiteral("ma"));
    EXPECT_EQ(bar->inputTextField()->text(), QStringLiteral("hao"));
    // Text left in the field would be kept as a draft and appear in the next round's chat, where
    // only "hao" is expected.
    bar->clearText();
  }
}
