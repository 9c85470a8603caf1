/*
 * Builds the recommended-topics list through the route table and shows it in one of two ways. As a
 * step of the walk it is presented in a navigation controller of its own and carries the caller's
 * completion; as a success step it is pushed on the stack the given screen already belongs to.
 * Both paths do nothing when the route yields no screen.
 */
#include "TaviTopicRecommendAction.h"

#include "TaviCommunityText.h"
#include "TaviNavigationController.h"

#include "Other/TaviCommunityRoutes.h"
#include "Other/VLRoutes.h"
#include "UIKit/UINavigationController.h"

std::shared_ptr<UIViewController> TaviTopicRecommendAction::topicList(bool showNextStep,
                                                                      TaviLoginCompletion completion) {
  return VLRoutes::make(TaviTopicListRoute{
      CommunityListRequest::recommendedTopics(kCount),
      taviCommunityText(QStringLiteral("user_topic_recommend"), QStringLiteral("话题推荐")), showNextStep,
      std::move(completion)});
}

void TaviTopicRecommendAction::performAction(const std::any&, const std::shared_ptr<UIViewController>& viewController,
                                             TaviLoginCompletion completion) {
  auto list = topicList(true, std::move(completion));
  if (list && viewController)
    viewController->presentViewController(TaviNavigationController::onTheTabsBar(list), true);
}

void TaviTopicRecommendAction::loginSuccessPerformAction(const std::any&, const std::any&,
                                                         const std::shared_ptr<UIViewController>& viewController,
                                                         TaviLoginCompletion) {
  auto navigation = viewController ? viewController->navigationController() : nullptr;
  // The list is made only when there is a stack to push it on. It gets an empty completion, and
  // the one passed in is not called here.
  auto list = navigation ? topicList(false, {}) : nullptr;
  if (list) navigation->pushViewController(list, true);
}
