// The community search in the picture tour, reached by the search icon of the "话题" tab root: a keyword that
// finds users (the row with "更多") and posts, one that finds nothing, and the list "相关用户" that "更多" opens.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Community/Users/HorizontalTableViewCell.h"
#include "Community/Users/TaviSearchViewController.h"
#include "Community/Users/TaviUsersTableViewController.h"
#include "Foundation/RunLoop.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UserInput.h"

namespace {

constexpr int kCommunitySearchTab = 1;
const QString kCommunitySearchBoth = QStringLiteral("摄影");
const QString kCommunitySearchNothing = QStringLiteral("火星探险");

bool communitySearchWaitFor(const std::function<bool()>& done) {
  RunLoop::main().runUntil(done, ScreenTour::kAnswerLimit);
  return done();
}

// The tab root's search icon tapped; the search on top.
std::shared_ptr<TaviSearchViewController> openCommunitySearch(ScreenTour& tour) {
  tour.backToRoot();
  if (!tour.selectTab(kCommunitySearchTab)) return nullptr;
  auto navigation = tour.visibleNavigationController();
  if (!navigation) return nullptr;
  const auto& items = navigation->viewControllers().front()->navigationItem()->leftBarButtonItems();
  if (items.empty() || !ScreenTour::touchView(items.back()->barView(), UserInput::kTapHold)) return nullptr;
  tour.settle();
  return std::dynamic_pointer_cast<TaviSearchViewController>(navigation->topViewController());
}

// The keyword typed into the field and the return key, as a user searches; waits for both answers.
bool communitySearchFor(ScreenTour& tour, TaviSearchViewController& search, const QString& keyword) {
  search.searchBar()->setText(QString());
  search.searchBar()->becomeFirstResponder();
  if (!UserInput::type(keyword + u'\n')) return false;
  const bool answered = communitySearchWaitFor([&] {
    return search.feedsTableView()->isLoadFinish() && !search.spaceLine()->isHidden() &&
           search.userTableView()->userFetchRequest();
  });
  tour.settle();
  return answered;
}

bool communitySearchFoundAndNothing(ScreenTour& tour) {
  auto search = openCommunitySearch(tour);
  if (!search) return tour.fail(QStringLiteral("no search from the tab root"));
  if (!communitySearchFor(tour, *search, kCommunitySearchBoth) || search->userTableView()->userList().isEmpty())
    return tour.fail(QStringLiteral("nothing found for the keyword of both"));
  if (!tour.save(QStringLiteral("search-found"))) return false;
  if (!communitySearchFor(tour, *search, kCommunitySearchNothing))
    return tour.fail(QStringLiteral("no answer for nothing"));
  return tour.save(QStringLiteral("search-nothing"));
}

bool communitySearchRelatedUsers(ScreenTour& tour) {
  auto search = openCommunitySearch(tour);
  if (!search || !communitySearchFor(tour, *search, kCommunitySearchBoth))
    return tour.fail(QStringLiteral("no users found"));
  auto row = search->userTableView();
  // A finger drawn along the row to its end, where "更多" is.
  const CGPoint middle = row->superview()->convertPointToView(row->center(), nullptr);
  UserInput().drag(CGPoint(340, middle.y()), CGPoint(20, middle.y()));
  tour.settle();
  auto more = std::dynamic_pointer_cast<HorizontalTableViewCell>(
      row->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row->userList().size(), 0)));
  if (!more || !ScreenTour::touchView(more->titleLabel(), UserInput::kTapHold))
    return tour.fail(QStringLiteral("no 更多 tile"));
  tour.settle();
  auto navigation = tour.visibleNavigationController();
  if (!navigation || !std::dynamic_pointer_cast<TaviUsersTableViewController>(navigation->topViewController()))
    return tour.fail(QStringLiteral("更多 opened no users list"));
  return tour.save(QStringLiteral("search-related-users"));
}

}  // namespace

namespace ScreenTourSteps {

void addCommunitySearchSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("search-found"), communitySearchFoundAndNothing);
  tour.addStep(QStringLiteral("search-related-users"), communitySearchRelatedUsers);
}

}  // namespace ScreenTourSteps
