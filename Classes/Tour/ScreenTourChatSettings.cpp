// The conversation settings in the picture tour, logged in, reached as a user reaches them: "我" → "会话" → the
// conversation's row → the chat's settings button. The owner's discussion settings, its grid in delete mode, the
// alert for removing oneself, the clear-history sheet, the rename screen by the name row and the quit sheet; a
// member's settings of the student's closed discussion and a background picked there, shown by the chat; the
// private settings. The room settings have no opener: opened directly.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"
#include "ScreenTourChatAnswers.h"

#include "Chat/ZelChatViewController.h"
#include "Chat/ZelDiscussGroupSettingViewController.h"
#include "Chat/ZelPrivateSettingViewController.h"
#include "Chat/ZelRoomSettingViewController.h"
#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Kits/MessagingKit.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/PhotoCropViewController.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITableView.h"
#include "UIKit/UserInput.h"

namespace {

const QString kOwnDiscussion = QStringLiteral("周末出游讨论组");
const QString kClosedDiscussion = QStringLiteral("图书馆占座小组");
const QString kPartnerName = QStringLiteral("阿杰");
// The number of users the settings grid must list before discussionSettings goes on; a discussion
// with fewer members uses up the whole wait and is then shown with what it has.
constexpr int kMembersShown = 4;
constexpr int kConversationsTab = 3;

// Pumps the main run loop until the predicate holds or the limit runs out. The wait is bracketed
// as external work because the kit's answers arrive in real time; begin and end must stay paired
// around the run. The result is false on a timeout, but the callers here ignore it and let their
// next check or the picture show what is absent.
bool untilSettingsAnswered(const std::function<bool()>& predicate, double seconds = ScreenTour::kAnswerLimit) {
  RunLoop::main().beginExternalWork();
  const bool met = RunLoop::main().runUntil(predicate, seconds);
  RunLoop::main().endExternalWork();
  return met;
}

// Null both when no navigation controller is visible and when its top screen is of another class,
// so callers also use it to check that the tour stands where the step expects.
template <class Screen>
std::shared_ptr<Screen> onTop(ScreenTour& tour) {
  auto navigation = tour.visibleNavigationController();
  return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
}

// The conversation's chat as a user opens it, "我" → "会话" → its row, then its settings by the settings button.
template <class Settings>
std::shared_ptr<Settings> settingsFromList(ScreenTour& tour, const QString& title) {
  // The walk starts from the root because an earlier step may have left screens pushed, which
  // would hide the entry tapped next.
  tour.backToRoot();
  if (!tour.selectTab(kConversationsTab) || !ScreenTour::tapText(QStringLiteral("会话"))) return nullptr;
  tour.settle();
  // The rows take their names from the kit's answers.
  untilSettingsAnswered([&title] { return UserInput::findByText(title) != nullptr; });
  // Also the check on the wait above: if the row never appeared, there is nothing to tap and the
  // caller gets null.
  if (!ScreenTour::tapText(title)) return nullptr;
  tour.settle();
  auto chat = onTop<ZelChatViewController>(tour);
  if (!chat) return nullptr;
  // The kit's answer about a discussion settles the button.
  if (chat->conversationType() == 2) ScreenTourChatAnswers::waitForDiscussion(chat->targetId());
  tour.settle();
  auto button = chat->navigationItem()->rightBarButtonItem();
  // The tap goes to the button's custom view, so a bar button without one counts as no button at
  // all.
  if (!button || !button->customView()) return nullptr;
  UserInput().tap(button->customView().get());
  tour.settle();
  // Null when the button opened another kind of settings than the caller asked for, for example
  // private settings where discussion settings were expected.
  return onTop<Settings>(tour);
}

// Opens the settings through the list and then waits for the member grid to fill, since the screen
// is on top before its members have arrived. Null means the screen was not reached; a grid that
// stays short is not an error.
std::shared_ptr<ZelDiscussGroupSettingViewController> discussionSettings(ScreenTour& tour, const QString& name) {
  auto settings = settingsFromList<ZelDiscussGroupSettingViewController>(tour, name);
  if (settings) untilSettingsAnswered([&] { return settings->header()->users().size() >= kMembersShown; });
  tour.settle();
  return settings;
}

// Leaves the settings open on success: the clear-history, rename and quit steps take them from the
// top of the stack instead of walking there again.
bool ownerSettings(ScreenTour& tour) {
  auto settings = discussionSettings(tour, kOwnDiscussion);
  if (!settings) return tour.fail(QStringLiteral("no discussion settings"));
  if (!tour.save(QStringLiteral("chat-settings-owner"))) return false;

  auto grid = settings->header();
  grid->showDeleteTipGesture();
  tour.settle();
  if (!tour.save(QStringLiteral("chat-settings-delete-mode"))) return false;
  const QString me = MessagingKit::sharedKit().currentUserId();
  // Looks for the signed-in user's own cell, because deleting oneself is what raises the alert.
  // With users A, me, B the loop skips index 0, acts on row 1 and skips index 2.
  for (qint64 index = 0; index < grid->users().size(); ++index) {
    if (grid->users().at(index).userId != me) continue;
    auto item = std::dynamic_pointer_cast<ZelConversationSettingTableViewHeaderItem>(
        grid->cellForItemAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    // The cast gives null when the grid has no cell for that row; then nothing is deleted and the
    // alert check below fails the step.
    if (item) item->deleteItem();
  }
  tour.settle();
  if (UIAlertView::pendingAlerts().empty()) return tour.fail(QStringLiteral("no CanNotRemoveSelf alert"));
  // The result is kept rather than returned at once, so that the alert is closed and delete mode
  // is left even when the picture could not be saved. The next step works on this same screen.
  const bool alerted = tour.save(QStringLiteral("chat-settings-cannot-remove-self"));
  for (const auto& alert : UIAlertView::pendingAlerts()) alert->dismissWithClickedButtonIndex(0, false);
  grid->notShowDeleteTip();
  tour.settle();
  return alerted;
}

// Needs the discussion settings on top, as ownerSettings leaves them, and leaves them there again
// for the rename step.
bool clearHistorySheet(ScreenTour& tour) {
  auto settings = onTop<ZelDiscussGroupSettingViewController>(tour);
  if (!settings) return tour.fail(QStringLiteral("no discussion settings"));
  settings->onClickClearMessageHistory();
  tour.settle();
  const bool saved = tour.save(QStringLiteral("chat-settings-clear-history"));
  // Answers with the cancel button, so the sheet goes away without the clearing being chosen and
  // the history stays for later pictures.
  if (auto sheet = settings->clearMsgHistoryActionSheet()) sheet->buttonTapped(sheet->cancelButtonIndex());
  tour.settle();
  return saved;
}

bool renameFromSettings(ScreenTour& tour) {
  auto settings = onTop<ZelDiscussGroupSettingViewController>(tour);
  if (!settings) return tour.fail(QStringLiteral("no discussion settings"));
  UserInput().tap(UserInput::findByText(ZelDiscussGroupSettingViewController::kNameTitle));
  tour.settle();
  auto navigation = tour.visibleNavigationController();
  // If the tap on the name row opened nothing, the settings are still the top screen; without this
  // comparison their picture would be saved under the rename name.
  if (!navigation || navigation->topViewController() == settings) return tour.fail(QStringLiteral("no rename screen"));
  const bool saved = tour.save(QStringLiteral("chat-settings-rename"));
  // Going back without a rename keeps the discussion's title, by which the list walk finds it, and
  // puts the settings on top for the quit step.
  navigation->popViewControllerAnimated(false);
  tour.settle();
  return saved;
}

// The last step on the owner's settings: it cancels the sheet, so the user stays in the
// discussion, and then clears the stack for the member step, which starts from the list.
bool quitSheet(ScreenTour& tour) {
  auto settings = onTop<ZelDiscussGroupSettingViewController>(tour);
  if (!settings) return tour.fail(QStringLiteral("no discussion settings"));
  UserInput().tap(UserInput::findByText(ZelDiscussGroupSettingViewController::kQuitButtonTitle));
  tour.settle();
  if (!settings->quitActionSheet()) return tour.fail(QStringLiteral("no quit sheet"));
  const bool saved = tour.save(QStringLiteral("chat-settings-quit"));
  settings->quitActionSheet()->buttonTapped(settings->quitActionSheet()->cancelButtonIndex());
  tour.settle();
  tour.backToRoot();
  return saved;
}

// Leaves the closed discussion's settings on top, with its chat beneath; pickedBackground needs
// both.
bool memberSettings(ScreenTour& tour) {
  auto settings = discussionSettings(tour, kClosedDiscussion);
  if (!settings) return tour.fail(QStringLiteral("no settings of the closed discussion"));
  return tour.save(QStringLiteral("chat-settings-member"));
}

bool privateSettings(ScreenTour& tour) {
  auto settings = settingsFromList<ZelPrivateSettingViewController>(tour, kPartnerName);
  if (!settings) return tour.fail(QStringLiteral("no private settings"));
  // One user in the header is enough here, unlike the discussion's grid with its minimum count.
  untilSettingsAnswered([&] { return !settings->header()->users().isEmpty(); });
  tour.settle();
  return tour.save(QStringLiteral("chat-settings-private"));
}

// Row 1 of the discussion settings picks a background from the album; the chat below shows it.
bool pickedBackground(ScreenTour& tour) {
  auto settings = onTop<ZelDiscussGroupSettingViewController>(tour);
  if (!settings) return tour.fail(QStringLiteral("no discussion settings"));
  if (PhotoAlbum::picturePaths().isEmpty()) return tour.fail(QStringLiteral("an empty album"));
  settings->didSelectRowAtIndexPath(*settings->tableView(), NSIndexPath::indexPathForRow(1, 0));
  tour.settle();
  // The picker is presented by the outermost container of the settings.
  std::shared_ptr<UIImagePickerController> picker;
  // Climbs from the settings through their parents, for example settings, navigation controller,
  // tab container, and stops at the first one that presents an image picker. A container
  // presenting nothing, or something else, yields null and the climb goes on.
  for (auto container = std::static_pointer_cast<UIViewController>(settings); container && !picker;
       container = container->parentViewController())
    picker = std::dynamic_pointer_cast<UIImagePickerController>(container->presentedViewController());
  // Taken from the settings themselves, as this is the stack to pop later; the picker has its own
  // stack, on which the crop page appears.
  auto navigation = settings->navigationController();
  if (!picker || !navigation) return tour.fail(QStringLiteral("no picker"));
  picker->choosePictureAtPath(PhotoAlbum::picturePaths().last());
  tour.settle();
  // Choosing a picture must lead to the crop page first; the confirming button tapped next belongs
  // to that page.
  if (!std::dynamic_pointer_cast<PhotoCropViewController>(picker->topViewController()))
    return tour.fail(QStringLiteral("no crop page"));
  UserInput().tap(UserInput::findByText(QStringLiteral("选取")));
  tour.settle();
  // Pops the settings to bring back the chat they were opened from, where the background is to be
  // seen.
  navigation->popViewControllerAnimated(false);
  tour.settle();
  auto chat = onTop<ZelChatViewController>(tour);
  // Checked before saving, since a picture of a chat without its background would look like a
  // successful step.
  if (!chat || !chat->backgroundImage()) return tour.fail(QStringLiteral("the chat shows no picked background"));
  const bool saved = tour.save(QStringLiteral("chat-settings-background"));
  tour.backToRoot();
  return saved;
}

bool roomSettings(ScreenTour& tour) {
  NSLog(QStringLiteral("tour: chat-settings-room is a direct step: no screen opens the chat-room settings"));
  tour.backToRoot();
  auto room = std::make_shared<ZelRoomSettingViewController>();
  // Type, target and the hidden tab bar are set before the push, so the screen already has them
  // when it comes up.
  room->setConversationType(4);
  room->setTargetId(QStringLiteral("campus-radio"));
  room->setHidesBottomBarWhenPushed(true);
  if (!tour.push(room)) return false;
  tour.settle();
  const bool saved = tour.save(QStringLiteral("chat-settings-room"));
  tour.backToRoot();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

// The order matters. The clear-history, rename and quit steps reuse the screen opened by the owner
// step, and the background step reuses the one opened by the member step. The private and room
// steps make their own way from the root and depend on no earlier screen.
void addChatSettingsSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("chat-settings-owner"), ownerSettings);
  tour.addStep(QStringLiteral("chat-settings-clear-history"), clearHistorySheet);
  tour.addStep(QStringLiteral("chat-settings-rename"), renameFromSettings);
  tour.addStep(QStringLiteral("chat-settings-quit"), quitSheet);
  tour.addStep(QStringLiteral("chat-settings-member"), memberSettings);
  tour.addStep(QStringLiteral("chat-settings-background"), pickedBackground);
  tour.addStep(QStringLiteral("chat-settings-private"), privateSettings);
  tour.addStep(QStringLiteral("chat-settings-room"), roomSettings);
}

}  // namespace ScreenTourSteps
