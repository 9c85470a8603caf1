/*
 * Pushes the recommended-users list on the given screen's navigation controller. Both entry points
 * share one helper and differ only in the completion: the walk step hands its own to the list, the
 * success step hands over an empty one.
 */
#include "TaviUserRecommendAction.h"

#include "TaviCommunityText.h"

#include "Other/TaviCommunityRoutes.h"
#include "Other/VLRoutes.h"
#include "UIKit/UINavigationController.h"

void TaviUserRecommendAction::pushUserList(const std::shared_ptr<UIViewController>& viewController,
                                           TaviLoginCompletion completion) {
  // A null screen and a screen outside a navigation controller end the same way: nothing is built
  // or pushed, and the completion is dropped without being called.
  auto navigation = viewController ? viewController->navigationController() : nullptr;
  if (!navigation) return;
  auto list = VLRoutes::make(TaviUserListRoute{
      CommunityListRequest::recommendedUsers(kCount),
      taviCommunityText(QStringLiteral("user_recommend"), QStringLiteral("用户推荐")), std::move(completion)});
  if (list) navigation->pushViewController(list, true);
}

void TaviUserRecommendAction::performAction(const std::any&, const std::shared_ptr<UIViewController>& viewController,
                                            TaviLoginCompletion completion) {
  pushUserList(viewController, std::move(completion));
}

void TaviUserRecommendAction::loginSuccessPerformAction(const std::any&, const std::any&,
                                                        const std::shared_ptr<UIViewController>& viewController,
                                                        TaviLoginCompletion) {
  pushUserList(viewController, {});
}
