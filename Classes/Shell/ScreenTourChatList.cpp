// The conversation list in the picture tour, logged in, reached as the user reaches it: the "我" tab's "会话".
// Then a row's actions, the shortcut menu, a discussion made from the contact picker and the rename screen.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Chat/ChatListViewController.h"
#include "Chat/PmMenu.h"
#include "Chat/ZelSelectPersonViewController.h"
#include "Chat/ZelUpdateNameViewController.h"
#include "Kits/MessagingKit.h"
#include "Foundation/RunLoop.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"
#include "UIKit/UserInput.h"

namespace {

// Each step drives the live screens, lets them settle and saves a picture, or fails the tour with
// a reason. The steps share no variables, only what is on screen: the list opened by one step is
// looked up again by the next through visibleList, and the shortcut menu stays open between two
// steps. They therefore depend on running in order, except the rename step, which starts from the
// root but needs a discussion to exist. Waits for server answers go through waitForAnswers, which
// gives up after the tour's answer limit.
constexpr int kMineTab = 3;

// Returns false on a timeout. The external-work bracket is closed before the result is returned,
// so begin and end stay paired whether or not the predicate was met.
bool waitForAnswers(const std::function<bool()>& predicate) {
  RunLoop::main().beginExternalWork();
  const bool met = RunLoop::main().runUntil(predicate, ScreenTour::kAnswerLimit);
  RunLoop::main().endExternalWork();
  return met;
}

// Null when another screen is on top, so newDiscussion also uses it to tell that the list has been
// left.
std::shared_ptr<ChatListViewController> visibleList(ScreenTour& tour) {
  auto navigation = tour.visibleNavigationController();
  return navigation ? std::dynamic_pointer_cast<ChatListViewController>(navigation->topViewController()) : nullptr;
}

bool mineTab(ScreenTour& tour) {
  // An alert without a cancel button may report a negative index; -1 becomes 0, so its first
  // button is tapped instead.
  for (const auto& alert : UIAlertView::pendingAlerts()) alert->buttonTapped(std::max<qint64>(0, alert->cancelButtonIndex()));
  tour.backToRoot();
  if (!tour.selectTab(kMineTab)) return false;
  tour.settle();
  return tour.save(QStringLiteral("chat-list-mine-tab"));
}

bool chatList(ScreenTour& tour) {
  if (!ScreenTour::tapText(QStringLiteral("会话"))) return tour.fail(QStringLiteral("no 会话 button"));
  tour.settle();
  auto list = visibleList(tour);
  if (!list) return tour.fail(QStringLiteral("no conversation list"));
  // The friend requests' names come from the contacts server.
  waitForAnswers([&] {
    // Only custom rows still lacking their extend value hold up the wait; an empty list passes at
    // once. A timeout does not fail the step, and the picture is taken with what has arrived.
    for (const auto& row : list->conversationListDataSource())
      if (row.conversationModelType == MessagingKitConversationModelKind::Custom && !row.extend.has_value()) return false;
    return true;
  });
  tour.settle();
  return tour.save(QStringLiteral("chat-list"));
}

// Swipes the first ordinary row to show its actions.
bool rowActions(ScreenTour& tour) {
  auto list = visibleList(tour);
  if (!list) return tour.fail(QStringLiteral("no conversation list"));
  auto table = list->conversationListTableView();
  const auto& rows = list->conversationListDataSource();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (rows[row].conversationModelType != MessagingKitConversationModelKind::Normal || rows[row].isTop) continue;
    auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(qint64(row), 0));
    // A null cell ends the search; later rows are not tried.
    if (!cell) break;
    // Converting to a null view gives window coordinates. For a row spanning x 0 to 375, the drag
    // runs from 355 to 40.
    const CGRect frame = cell->convertRectToView(cell->bounds(), nullptr);
    UserInput().drag(CGPoint(frame.right() - 20, frame.center().y()), CGPoint(frame.left() + 40, frame.center().y()));
    tour.settle();
    const bool saved = tour.save(QStringLiteral("chat-list-row-actions"));
    // Closes the row's actions so the next step starts from a plain list.
    table->setEditing(false);
    tour.settle();
    return saved;
  }
  return tour.fail(QStringLiteral("no row to swipe"));
}

bool shortcutMenu(ScreenTour& tour) {
  auto list = visibleList(tour);
  if (!list) return tour.fail(QStringLiteral("no conversation list"));
  // The menu is left open because newDiscussion taps an item in it.
  list->showMenu();
  tour.settle();
  return tour.save(QStringLiteral("chat-list-menu"));
}

bool newDiscussion(ScreenTour& tour) {
  if (!ScreenTour::tapText(QStringLiteral("讨论组"))) return tour.fail(QStringLiteral("no 讨论组 item"));
  tour.settle();
  auto navigation = tour.visibleNavigationController();
  auto picker = navigation ? std::dynamic_pointer_cast<ZelSelectPersonViewController>(navigation->topViewController())
                           : nullptr;
  if (!picker) return tour.fail(QStringLiteral("no contact picker"));
  if (!waitForAnswers([&] { return !picker->allKeys().isEmpty(); })) return tour.fail(QStringLiteral("no friends"));
  auto table = picker->tableView();
  int picked = 0;
  for (qint64 section = 0; section < picker->allKeys().size() && picked < 2; ++section) {
    const auto& friends = picker->allFriends().value(picker->allKeys().at(section));
    // Counts across sections: with one friend in the first and three in the second, it picks the
    // first of each. A single friend is accepted too.
    for (qint64 row = 0; row < friends.size() && picked < 2; ++row, ++picked) {
      const NSIndexPath path(section, row);
      table->selectRowAtIndexPath(path, false, UITableViewScrollPosition::None);
      // Selecting a row in code does not notify the delegate, so the picker is told directly.
      picker->didSelectRowAtIndexPath(*table, path);
    }
  }
  tour.settle();
  if (!tour.save(QStringLiteral("chat-list-discussion-picker"))) return false;
  picker->clickedDone();
  if (!waitForAnswers([&] { return navigation->topViewController() != picker; }))
    return tour.fail(QStringLiteral("the picker stayed"));
  tour.settle();
  // The list may be on top again once the picker has gone, so a second wait lasts until something
  // else covers it.
  if (!waitForAnswers([&] { return !visibleList(tour); })) return tour.fail(QStringLiteral("no discussion chat"));
  tour.settle();
  const bool saved = tour.save(QStringLiteral("chat-list-discussion-chat"));
  navigation->popViewControllerAnimated(false);
  tour.settle();
  return saved;
}

// Opened directly until the discussion settings lead to it.
bool renameDiscussion(ScreenTour& tour) {
  tour.backToRoot();
  const auto discussions = MessagingKit::sharedKit().getConversationList({2});
  if (discussions.isEmpty()) return tour.fail(QStringLiteral("no discussion"));
  auto rename = std::make_shared<ZelUpdateNameViewController>();
  rename->setTargetId(discussions.first().targetId);
  rename->setDisplayText(QStringLiteral("周末出游讨论组"));
  rename->setHidesBottomBarWhenPushed(true);
  if (!tour.push(rename)) return false;
  tour.settle();
  const bool saved = tour.save(QStringLiteral("chat-rename-discussion"));
  tour.backToRoot();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

// Registration order matters: each list step starts from the screen its predecessor left.
void addChatListSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("chat-list-mine-tab"), mineTab);
  tour.addStep(QStringLiteral("chat-list"), chatList);
  tour.addStep(QStringLiteral("chat-list-row-actions"), rowActions);
  tour.addStep(QStringLiteral("chat-list-menu"), shortcutMenu);
  tour.addStep(QStringLiteral("chat-list-discussion"), newDiscussion);
  tour.addStep(QStringLiteral("chat-rename-discussion"), renameDiscussion);
}

}  // namespace ScreenTourSteps
