// The messaging kit's own screens in the picture tour, logged in as the sample account and opened directly: the
// seeded private chat with the second account (bubbles both ways, a picture, a location-share start, an unknown
// message, time separators), the same scrolled up with the new-message icon after the second account, logged in
// as a second client, sent a few messages; the emoji and extension panels; a picture sent from the album and its
// preview; the conversation list with its badges, a pinned row and the folded groups, and the folded list.

#include "ScreenTourAccounts.h"
#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Kits/MessagingKit.h"
#include "Kits/MessagingKitConversationListViewController.h"
#include "Kits/MessagingKitConversationViewController.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLServerBase.h"
#include "Shell/rootViewController.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIImagePickerController.h"

#include <QJsonObject>

namespace {

// The second sample account's user id.
const QString kSecondId = QStringLiteral("1101");

// Frames from the hub are real input: the clock follows real time while the tour waits for them.
bool untilHubAnswers(const std::function<bool()>& predicate) {
  // The two calls form a pair around the wait. runUntil reports a timeout as false instead of
  // leaving early, so the end call is reached whether or not the hub answered.
  RunLoop::main().beginExternalWork();
  const bool met = RunLoop::main().runUntil(predicate, ScreenTour::kAnswerLimit);
  RunLoop::main().endExternalWork();
  return met;
}

// What the steps hand to each other. privateChat sets the chat, and the icon, panel and picture
// steps work on it. connectSecondAccount sets the second client, and conversationList lets go of
// both at the end.
struct KitTour {
  std::shared_ptr<MessagingKitConversationViewController> chat;
  std::unique_ptr<MessagingKit> second;
};

// Made on the first call and kept until the program ends. A step receives only the tour, so
// anything that must outlive one step goes through here.
KitTour& state() {
  static KitTour tour;
  return tour;
}

// The second sample account logs in on the content server and connects a client of its own.
bool connectSecondAccount(ScreenTour& tour) {
  // Stays empty when the request fails and also when the reply has no token, so the one check
  // after settling covers both cases.
  QString token;
  VLHTTPTool::postRequestWithUrlStr(
      VLServerBase::longBase() + QStringLiteral("/user/login"),
      VLPostParametersModel::setLoginParameters(-1, ScreenTourAccounts::kSecondPhone, ScreenTourAccounts::kPassword),
      [&token](const QJsonValue& reply) { token = reply.toObject().value(u"token").toString(); }, {});
  tour.settle();
  if (token.isEmpty()) return tour.fail(QStringLiteral("the second account did not log in"));
  // The second client gets a directory of its own, apart from the shared kit that is logged in as
  // the first account in the same process. Assigning here also destroys a client left by an
  // earlier call.
  state().second = std::make_unique<MessagingKit>(Sandbox::temporaryDirectory() + QStringLiteral("/tour-second"));
  auto& second = *state().second;
  second.connectWithToken(token, {}, {}, {});
  // connectWithToken is given empty callbacks, so the connection status is polled to learn the
  // outcome.
  return untilHubAnswers([&] { return second.connectionStatus() == MessagingConnectionStatus::Connected; }) ||
         tour.fail(QStringLiteral("the second account's client did not connect"));
}

// Sends the texts from the second client to the first account and waits twice: until the sender
// has a success for each text, then until the receiving kit's own store has grown by as many. With
// 12 messages before and 4 texts, the second wait ends at 16.
bool secondSends(ScreenTour& tour, const QStringList& texts) {
  auto& kit = MessagingKit::sharedKit();
  // Taken before anything is sent, or a quick message would already be in the starting count and
  // the second wait could not be met. The query returns at most 1000 messages, so the old and new
  // ones together must stay within that.
  const qsizetype before = kit.getLatestMessages(1, kSecondId, 1000).size();
  const QString me = kit.currentUserId();
  int sent = 0;
  // The error callback is empty: a failed send leaves the count short and shows up as a timeout of
  // the wait below.
  for (const QString& text : texts) state().second->sendTextMessage(1, me, text, [&sent](qint64) { ++sent; }, {});
  if (!untilHubAnswers([&] { return sent == texts.size(); }))
    return tour.fail(QStringLiteral("the second account could not send"));
  if (!untilHubAnswers([&] { return kit.getLatestMessages(1, kSecondId, 1000).size() == before + texts.size(); }))
    return tour.fail(QStringLiteral("the second account's messages did not arrive"));
  tour.settle();
  return true;
}

// Opens the chat that the following steps share. It first waits for the conversation to be in the
// kit's store, since the seeded messages come from the hub and may arrive after the login.
bool privateChat(ScreenTour& tour) {
  auto& kit = MessagingKit::sharedKit();
  if (!untilHubAnswers([&] { return kit.getConversation(1, kSecondId).has_value(); }))
    return tour.fail(QStringLiteral("no seeded chat with the second account"));
  // An alert an earlier step left up is read by now.
  for (const auto& alert : UIAlertView::pendingAlerts()) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
  // The id serves as the title when no user info arrives or the name in it is empty.
  QString name = kSecondId;
  kit.requestUserInfo(kSecondId, [&name](const MessagingUserInfo& user) {
    if (!user.name.isEmpty()) name = user.name;
  });
  // The name is copied into the chat below, so the answer has to be in by then.
  tour.settle();
  auto chat = std::make_shared<MessagingKitConversationViewController>();
  chat->setConversationType(1);
  chat->setTargetId(kSecondId);
  chat->setUserName(name);
  chat->setTitle(name);
  // newMessageIcon checks for this icon and fails while it is hidden, so it is enabled here,
  // before the chat is shown.
  chat->setEnableNewComingMessageIcon(true);
  state().chat = chat;
  tour.backToRoot();
  if (!tour.push(chat)) return false;
  chat->scrollToBottomAnimated(false);
  tour.settle();
  return tour.save(QStringLiteral("messaging-kit-chat"));
}

// The order makes the icon appear: four messages lengthen the chat, the view goes to the top, and
// only then does a fifth arrive, below the visible part. Sent while the view was at the bottom, it
// would be in sight at once.
bool newMessageIcon(ScreenTour& tour) {
  auto chat = state().chat;
  if (!chat) return tour.fail(QStringLiteral("no chat open"));
  if (!connectSecondAccount(tour)) return false;
  if (!secondSends(tour, {QStringLiteral("晚上操场跑步吗？"), QStringLiteral("七点东门集合"),
                          QStringLiteral("带上水"), QStringLiteral("跑完去吃烧烤")}))
    return false;
  chat->conversationMessageCollectionView()->setContentOffset(CGPointMake(0, 0));
  tour.settle();
  if (!secondSends(tour, {QStringLiteral("到了叫我")})) return false;
  if (chat->newMessageIcon()->isHidden()) return tour.fail(QStringLiteral("no new-message icon"));
  // The result is kept until the chat is back at the bottom, so the next steps start from there
  // even when the picture could not be saved.
  const bool saved = tour.save(QStringLiteral("messaging-kit-chat-new-message"));
  chat->scrollToBottomAnimated(false);
  tour.settle();
  return saved;
}

// Shows one panel of the input bar, saves it and closes it again. The panel is closed before the
// result is returned, so a failed save does not leave it open for the next step.
bool panel(ScreenTour& tour, MessagingKitInputBar::Panel shown, const QString& name) {
  auto chat = state().chat;
  if (!chat) return tour.fail(QStringLiteral("no chat open"));
  chat->chatSessionInputBarControl()->showPanel(shown);
  tour.settle();
  const bool saved = tour.save(name);
  chat->chatSessionInputBarControl()->dismiss();
  tour.settle();
  return saved;
}

bool emojiPanel(ScreenTour& tour) {
  return panel(tour, MessagingKitInputBar::Panel::Emoji, QStringLiteral("messaging-kit-emoji-panel"));
}

bool extensionPanel(ScreenTour& tour) {
  return panel(tour, MessagingKitInputBar::Panel::Extension, QStringLiteral("messaging-kit-extension-panel"));
}

// Sends a picture through the chat's own photo entry, so the album must already hold one; the
// image picker step fills it.
bool pictureFromAlbum(ScreenTour& tour) {
  auto chat = state().chat;
  if (!chat) return tour.fail(QStringLiteral("no chat open"));
  const QStringList pictures = PhotoAlbum::picturePaths();
  if (pictures.isEmpty()) return tour.fail(QStringLiteral("the album is empty"));
  chat->pluginBoardViewDidSelect(MessagingKitConversationViewController::kPluginPhoto);
  tour.settle();
  auto presenter = ScreenTour::rootScreen();
  // The picker is looked up on the root screen, not on the chat. The cast gives null both when
  // nothing is presented and when it is some other screen, so one check is enough.
  auto picker = std::dynamic_pointer_cast<UIImagePickerController>(presenter ? presenter->presentedViewController()
                                                                             : nullptr);
  if (!picker) return tour.fail(QStringLiteral("no picker"));
  picker->choosePictureAtPath(pictures.first());
  tour.settle();
  const auto& models = chat->conversationDataRepository();
  // A picture row can be in the chat before its upload ends, so the wait also asks for the Sent
  // status. The emptiness test comes first because back() needs an element.
  const bool sent = untilHubAnswers([&] {
    return !models.empty() && models.back().kind() == MessagingMessageKind::Picture &&
           models.back().sentStatus == MessagingKitSentStatus::Sent;
  });
  if (!sent) return tour.fail(QStringLiteral("the picture was not sent"));
  chat->scrollToBottomAnimated(false);
  tour.settle();
  return tour.save(QStringLiteral("messaging-kit-picture-sent"));
}

// Previews the last message of the chat, which is the picture only while nothing has been added
// since pictureFromAlbum. The two steps are therefore registered next to each other.
bool picturePreview(ScreenTour& tour) {
  auto chat = state().chat;
  if (!chat || chat->conversationDataRepository().empty()) return tour.fail(QStringLiteral("no chat open"));
  chat->presentImagePreviewController(chat->conversationDataRepository().back());
  tour.settle();
  const bool saved = tour.save(QStringLiteral("messaging-kit-picture-preview"));
  chat->dismissViewControllerAnimated(false);
  tour.settle();
  return saved;
}

bool conversationList(ScreenTour& tour) {
  auto& kit = MessagingKit::sharedKit();
  const auto discussions = kit.getConversationList({2});
  // Pinned before the list is built, so its first picture already shows the row on top. Without
  // any conversation of type 2 the step goes on with no pinned row.
  if (!discussions.isEmpty()) kit.setConversationToTop(2, discussions.first().targetId, true);
  // After this the chat steps would fail with "no chat open", so this step has to come after all
  // of them.
  state().chat.reset();
  tour.backToRoot();
  auto list = std::make_shared<MessagingKitConversationListViewController>(QList<int>{1, 2, 7, 8, 3, 6}, QList<int>{3});
  if (!tour.push(list)) return false;
  tour.settle();
  if (!tour.save(QStringLiteral("messaging-kit-conversation-list"))) return false;
  const auto& models = list->conversationListDataSource();
  // Opens the first folded row and stops there. The list picture is already saved by then, but the
  // step still fails if no row is folded.
  for (size_t row = 0; row < models.size(); ++row) {
    if (models[row].conversationModelType != MessagingKitConversationModelKind::Folded) continue;
    // The kit's own row tap, as the list does it without an application on top.
    list->onSelectedTableRow(models[row].conversationModelType, models[row], NSIndexPath::indexPathForRow(qint64(row), 0));
    tour.settle();
    const bool saved = tour.save(QStringLiteral("messaging-kit-folded-list"));
    // The second client is no longer needed once the folded list is saved. It is destroyed here,
    // since the static state would otherwise keep it until the program ends.
    state().second.reset();
    tour.backToRoot();
    return saved;
  }
  return tour.fail(QStringLiteral("no folded row"));
}

}  // namespace

namespace ScreenTourSteps {

// The order matters: the first step opens the chat, the middle ones need it open, and the last one
// drops it.
void addMessagingKitSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("messaging-kit-chat"), privateChat);
  tour.addStep(QStringLiteral("messaging-kit-new-message"), newMessageIcon);
  tour.addStep(QStringLiteral("messaging-kit-emoji-panel"), emojiPanel);
  tour.addStep(QStringLiteral("messaging-kit-extension-panel"), extensionPanel);
  tour.addStep(QStringLiteral("messaging-kit-picture-sent"), pictureFromAlbum);
  tour.addStep(QStringLiteral("messaging-kit-picture-preview"), picturePreview);
  tour.addStep(QStringLiteral("messaging-kit-conversation-list"), conversationList);
}

}  // namespace ScreenTourSteps
