// The conversation list in the picture tour, logged in, reached as the user reaches it: the "我" tab's "会话".
// Then a row's actions, the shortcut menu, and a discussion made from the contact picker, deleted from the list
// afterwards. The rename screen is the settings steps' own: the discussion's settings lead to it.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Chat/ChatListViewController.h"
#include "Chat/PmMenu.h"
#include "Chat/ZelChatListCell.h"
#include "Chat/ZelChatViewController.h"
#include "Chat/ZelSelectPersonViewController.h"
#include "Kits/MessagingKit.h"
#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"
#include "UIKit/UserInput.h"

namespace {

constexpr int kMineTab = 3;

bool waitForAnswers(const std::function<bool()>& predicate) {
  RunLoop::main().beginExternalWork();
  const bool met = RunLoop::main().runUntil(predicate, ScreenTour::kAnswerLimit);
  RunLoop::main().endExternalWork();
  return met;
}

std::shared_ptr<ChatListViewController> visibleList(ScreenTour& tour) {
  auto navigation = tour.visibleNavigationController();
  return navigation ? std::dynamic_pointer_cast<ChatListViewController>(navigation->topViewController()) : nullptr;
}

bool mineTab(ScreenTour& tour) {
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
  // A friend request's name is the one the sandbox kept from an earlier look-up, or comes from the contacts server's
  // look-up the row asks for: the list is pictured once the look-ups asked for are answered. A name that did not
  // come (a requester the server does not know) is logged, not waited for.
  tour.settle();
  for (const auto& cell : list->conversationListTableView()->visibleCells()) {
    const auto request = std::dynamic_pointer_cast<ZelChatListCell>(cell);
    if (request && request->userName().isEmpty()) NSLog(QStringLiteral("tour: chat-list: a friend request shows no name"));
  }
  return tour.save(QStringLiteral("chat-list"));
}

// Swipes the row to the left, as a user does to show its actions; false when the row is not on screen.
bool swipeRow(ScreenTour& tour, ChatListViewController& list, std::size_t row) {
  auto cell = list.conversationListTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(qint64(row), 0));
  if (!cell) return false;
  const CGRect frame = cell->convertRectToView(cell->bounds(), nullptr);
  UserInput().drag(CGPoint(frame.right() - 20, frame.center().y()), CGPoint(frame.left() + 40, frame.center().y()));
  tour.settle();
  return true;
}

// Swipes the first ordinary row to show its actions.
bool rowActions(ScreenTour& tour) {
  auto list = visibleList(tour);
  if (!list) return tour.fail(QStringLiteral("no conversation list"));
  const auto& rows = list->conversationListDataSource();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (rows[row].conversationModelType != MessagingKitConversationModelKind::Normal || rows[row].isTop) continue;
    if (!swipeRow(tour, *list, row)) break;
    const bool saved = tour.save(QStringLiteral("chat-list-row-actions"));
    list->conversationListTableView()->setEditing(false);
    tour.settle();
    return saved;
  }
  return tour.fail(QStringLiteral("no row to swipe"));
}

bool shortcutMenu(ScreenTour& tour) {
  auto list = visibleList(tour);
  if (!list) return tour.fail(QStringLiteral("no conversation list"));
  list->showMenu();
  tour.settle();
  return tour.save(QStringLiteral("chat-list-menu"));
}

// The conversation's row swiped and "删除" tapped: the phone keeps its conversations from one launch to the next,
// while the demo's server starts afresh, so a discussion the tour made would stay in the list, nameless.
bool deleteRow(ScreenTour& tour, int conversationType, const QString& targetId) {
  auto list = visibleList(tour);
  if (!list) return tour.fail(QStringLiteral("no conversation list"));
  const auto& rows = list->conversationListDataSource();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (rows[row].conversationType != conversationType || rows[row].targetId != targetId) continue;
    if (!swipeRow(tour, *list, row) || !ScreenTour::tapText(QStringLiteral("删除"))) break;
    tour.settle();
    return true;
  }
  return tour.fail(QStringLiteral("the new discussion's row cannot be deleted"));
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
    for (qint64 row = 0; row < friends.size() && picked < 2; ++row, ++picked) {
      const NSIndexPath path(section, row);
      table->selectRowAtIndexPath(path, false, UITableViewScrollPosition::None);
      picker->didSelectRowAtIndexPath(*table, path);
    }
  }
  tour.settle();
  if (!tour.save(QStringLiteral("chat-list-discussion-picker"))) return false;
  picker->clickedDone();
  if (!waitForAnswers([&] { return navigation->topViewController() != picker; }))
    return tour.fail(QStringLiteral("the picker stayed"));
  tour.settle();
  if (!waitForAnswers([&] { return !visibleList(tour); })) return tour.fail(QStringLiteral("no discussion chat"));
  tour.settle();
  auto chat = std::dynamic_pointer_cast<ZelChatViewController>(navigation->topViewController());
  if (!chat) return tour.fail(QStringLiteral("no discussion chat"));
  if (!tour.save(QStringLiteral("chat-list-discussion-chat"))) return false;
  navigation->popViewControllerAnimated(false);
  tour.settle();
  return deleteRow(tour, 2, chat->targetId());
}

}  // namespace

namespace ScreenTourSteps {

void addChatListSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("chat-list-mine-tab"), mineTab);
  tour.addStep(QStringLiteral("chat-list"), chatList);
  tour.addStep(QStringLiteral("chat-list-row-actions"), rowActions);
  tour.addStep(QStringLiteral("chat-list-menu"), shortcutMenu);
  tour.addStep(QStringLiteral("chat-list-discussion"), newDiscussion);
}

}  // namespace ScreenTourSteps
