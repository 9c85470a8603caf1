// The chat's contact screens in the picture tour, logged in, over the sample contacts server, each pushed on the
// "我" tab as its opener pushes it.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Chat/ZelAddFriendViewController.h"
#include "Chat/ZelAddressBookViewController.h"
#include "Chat/ZelContactsSession.h"
#include "Chat/ZelPersonDetailViewController.h"
#include "Chat/ZelSearchFriendViewController.h"
#include "Chat/ZelSelectPersonViewController.h"
#include "Chat/ZelStoryboard.h"
#include "Foundation/RunLoop.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UISearchBar.h"

namespace {

// The server's answers are real input: the clock follows real time while the tour waits for them.
bool waitForChatAnswers(const std::function<bool()>& predicate) {
  RunLoop::main().beginExternalWork();
  const bool met = RunLoop::main().runUntil(predicate, ScreenTour::kAnswerLimit);
  RunLoop::main().endExternalWork();
  return met;
}

// Alerts left by the steps before (the forced-offline notice) are answered first.
void answerPendingAlerts() {
  // An alert without a cancel button reports a negative index, and the maximum turns that into the
  // first button: -1 becomes 0, while 1 stays 1.
  for (const auto& alert : UIAlertView::pendingAlerts()) alert->buttonTapped(std::max<qint64>(0, alert->cancelButtonIndex()));
}

// Pushed as the route table pushes: without the tab bar.
bool pushScreen(ScreenTour& tour, const std::shared_ptr<UIViewController>& screen) {
  screen->setHidesBottomBarWhenPushed(true);
  return tour.push(screen);
}

// Waits until the contacts session has a user id, as the friends' list is asked for on behalf of
// that user; a timeout fails the step with its own message, apart from an empty list.
bool signedIn(ScreenTour& tour) {
  if (waitForChatAnswers([] { return !ZelContactsSession::shared().signedInUserId().isEmpty(); })) return true;
  return tour.fail(QStringLiteral("no contacts session"));
}

// Answers only the front alert and fails when there is none, so a step ending here also proves
// that its alert came up.
bool dismissAlert(ScreenTour& tour) {
  const auto alerts = UIAlertView::pendingAlerts();
  if (alerts.empty()) return tour.fail(QStringLiteral("no alert"));
  alerts.front()->buttonTapped(std::max<qint64>(0, alerts.front()->cancelButtonIndex()));
  tour.settle();
  return true;
}

// The only step that waits for the sign-in, so it has to run before the others. It leaves the
// address book on top for personDetail.
bool addressBook(ScreenTour& tour) {
  if (!signedIn(tour)) return false;
  answerPendingAlerts();
  tour.backToRoot();
  auto book = std::make_shared<ZelAddressBookViewController>();
  if (!pushScreen(tour, book)) return false;
  // The screen is pushed before its friends have arrived; the section keys fill with the answer,
  // so a non-empty list of keys marks the moment for the picture.
  if (!waitForChatAnswers([&] { return !book->allKeys().isEmpty(); })) return tour.fail(QStringLiteral("no friends"));
  tour.settle();
  return tour.save(QStringLiteral("chat-address-book"));
}

bool personDetail(ScreenTour& tour) {
  auto detail = std::dynamic_pointer_cast<ZelPersonDetailViewController>(
      ZelStoryboard::instantiateViewControllerWithIdentifier(QStringLiteral("ZelPersonDetailViewController")));
  // Read before the detail is pushed, while the address book is still the top screen. If another
  // screen is there, the cast gives null, no friend is found and the step fails.
  auto book = std::dynamic_pointer_cast<ZelAddressBookViewController>(
      tour.visibleNavigationController() ? tour.visibleNavigationController()->topViewController() : nullptr);
  const auto person = book ? book->friendAt(NSIndexPath(0, 0)) : std::nullopt;
  if (!detail || !person) return tour.fail(QStringLiteral("no friend to show"));
  // The person is set before the push, so the screen has someone to show when it comes up.
  detail->setUserInfo(*person);
  if (!pushScreen(tour, detail)) return false;
  detail->rightBarButtonItemClicked();
  tour.settle();
  if (!tour.save(QStringLiteral("chat-person-detail-menu"))) return false;
  // The menu is cancelled before the call button is pressed, or it would still cover the screen in
  // the voice-call picture.
  if (auto sheet = UIActionSheet::visibleActionSheet()) sheet->buttonTapped(sheet->cancelButtonIndex());
  tour.settle();
  detail->btnVoIP();
  tour.settle();
  if (!tour.save(QStringLiteral("chat-person-detail-voice-call"))) return false;
  return dismissAlert(tour);
}

bool contactPicker(ScreenTour& tour) {
  tour.backToRoot();
  auto picker = std::make_shared<ZelSelectPersonViewController>();
  // Two friends are marked as already chosen, by id alone with the other fields empty; set before
  // the push so that the list can show them from the start.
  picker->setSeletedUsers({{QStringLiteral("1101"), {}, {}}, {QStringLiteral("1102"), {}, {}}});
  if (!pushScreen(tour, picker)) return false;
  if (!waitForChatAnswers([&] { return !picker->allKeys().isEmpty(); })) return tour.fail(QStringLiteral("no friends"));
  tour.settle();
  return tour.save(QStringLiteral("chat-contact-picker"));
}

bool friendSearch(ScreenTour& tour) {
  tour.backToRoot();
  auto search = std::make_shared<ZelSearchFriendViewController>();
  if (!pushScreen(tour, search)) return false;
  // The users must have arrived before the text is entered, as the search runs over them.
  if (!waitForChatAnswers([&] { return !search->searchArray().isEmpty(); })) return tour.fail(QStringLiteral("no users"));
  search->searchBar()->setText(QStringLiteral("小"));
  // The screen is told of the text by a direct call to its search bar callback; the line before
  // only puts the text into the field.
  search->textDidChange(*search->searchBar(), QStringLiteral("小"));
  tour.settle();
  return tour.save(QStringLiteral("chat-friend-search"));
}

bool addFriend(ScreenTour& tour) {
  tour.backToRoot();
  auto scene = std::dynamic_pointer_cast<ZelAddFriendViewController>(
      ZelStoryboard::instantiateViewControllerWithIdentifier(QStringLiteral("ZelAddFriendViewController")));
  if (!scene) return tour.fail(QStringLiteral("no add-friend scene"));
  scene->setTargetUserInfo({QStringLiteral("1104"), QStringLiteral("图书馆常客"), {}});
  if (!pushScreen(tour, scene)) return false;
  scene->actionAddFriend();
  // The server's answer shows as an alert. Any pending alert ends this wait, so the earlier steps
  // must leave none behind.
  if (!waitForChatAnswers([] { return !UIAlertView::pendingAlerts().empty(); })) return tour.fail(QStringLiteral("no answer"));
  tour.settle();
  if (!tour.save(QStringLiteral("chat-add-friend-sent"))) return false;
  // The result needs no check: the wait above has already seen an alert.
  dismissAlert(tour);
  tour.backToRoot();
  return true;
}

}  // namespace

namespace ScreenTourSteps {

// The address book comes first, since it waits for the sign-in and its screen is where
// personDetail finds its friend. The other three go back to the root themselves.
void addChatSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("chat-address-book"), addressBook);
  tour.addStep(QStringLiteral("chat-person-detail"), personDetail);
  tour.addStep(QStringLiteral("chat-contact-picker"), contactPicker);
  tour.addStep(QStringLiteral("chat-friend-search"), friendSearch);
  tour.addStep(QStringLiteral("chat-add-friend"), addFriend);
}

}  // namespace ScreenTourSteps
