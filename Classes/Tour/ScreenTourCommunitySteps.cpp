// The "话题" tab in the picture tour: its topics logged out and the login
// screen a topic tap opens, then, after the account steps logged in, the topics
// again with the unread dot of the sample user's received comments.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Community/Feeds/TaviHomeFeedViewController.h"
#include "Community/Feeds/TaviImageView.h"
#include "Foundation/RunLoop.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"

namespace {

constexpr int kTopicTab = 1;

// The tab root once its topics are shown; null when the tab or the topics are
// missing.
std::shared_ptr<TaviHomeFeedViewController> topicsShown(ScreenTour& tour) {
  tour.backToRoot();
  if (!tour.selectTab(kTopicTab)) return nullptr;
  auto navigation = tour.visibleNavigationController();
  auto root =
      navigation ? std::dynamic_pointer_cast<TaviHomeFeedViewController>(navigation->topViewController()) : nullptr;
  if (!root) return nullptr;
  RunLoop::main().runUntil([&] { return !root->dataSource().isEmpty(); }, ScreenTour::kAnswerLimit);
  tour.settle();
  return root->dataSource().isEmpty() ? nullptr : root;
}

bool loggedOutTopics(ScreenTour& tour) {
  auto root = topicsShown(tour);
  if (!root) return tour.fail(QStringLiteral("no topics on the 话题 tab"));
  if (!tour.save(QStringLiteral("community-topics"))) return false;
  root->didSelectRowAtIndexPath(*root->tableView(), NSIndexPath(0, 0));
  tour.settle();
  const bool saved = tour.save(QStringLiteral("community-topic-login"));
  tour.backToRoot();
  return saved;
}

bool loggedInTopics(ScreenTour& tour) {
  auto root = topicsShown(tour);
  if (!root) return tour.fail(QStringLiteral("no topics on the 话题 tab"));
  RunLoop::main().runUntil([&] { return !root->unreadSign()->isHidden(); }, ScreenTour::kAnswerLimit);
  if (root->unreadSign()->isHidden()) return tour.fail(QStringLiteral("no unread dot"));
  return tour.save(QStringLiteral("community-topics-logged-in"));
}

}  // namespace

namespace ScreenTourSteps {

void addCommunityLoggedOutSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("community-logged-out"), loggedOutTopics);
}

void addCommunitySteps(ScreenTour& tour) { tour.addStep(QStringLiteral("community-logged-in"), loggedInTopics); }

}  // namespace ScreenTourSteps
