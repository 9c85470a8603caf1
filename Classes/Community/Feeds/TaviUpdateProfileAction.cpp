/*
 * Opens the profile settings for the user of the current community session, with or without the
 * error that refused a registration. Both entry points build the screen the same way; they differ
 * in how they find a controller to present it.
 */
#include "TaviUpdateProfileAction.h"

#include "TaviNavigationController.h"

#include "Kits/CommunitySession.h"
#include "Other/TaviCommunityRoutes.h"
#include "Other/VLRoutes.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIWindow.h"

std::shared_ptr<UIViewController> TaviUpdateProfileAction::profileScreen(const NSError& registrationError,
                                                                         TaviLoginCompletion completion) {
  // The uid is read when the screen is built, so the session must already hold the user.
  auto settings = VLRoutes::make(TaviProfileSettingsRoute{CommunitySession::sharedSession().uid(), registrationError,
                                                          std::move(completion)});
  return settings ? std::make_shared<TaviNavigationController>(settings) : nullptr;
}

void TaviUpdateProfileAction::performAction(const std::any&, const std::shared_ptr<UIViewController>& viewController,
                                            TaviLoginCompletion completion) {
  auto screen = profileScreen(NSError(), std::move(completion));
  if (screen && viewController) viewController->presentViewController(screen, true);
}

void TaviUpdateProfileAction::loginSuccessPerformAction(const std::any& object, const std::any&,
                                                        const std::shared_ptr<UIViewController>& viewController,
                                                        TaviLoginCompletion completion) {
  // The pointer form of any_cast gives null instead of throwing when the object is empty or holds
  // another type; the screen then opens with a default NSError.
  const auto* error = std::any_cast<NSError>(&object);
  auto screen = profileScreen(error ? *error : NSError(), std::move(completion));
  if (!screen) return;
  if (viewController) {
    viewController->presentViewController(screen, true);
    return;
  }
  if (auto opener = CommunitySession::sharedSession().beforeLoginController()) {
    // Presenting waits for the end of the dismissal, because a controller cannot present a second
    // screen while the first is still up. The lambda owns both controllers until then.
    opener->dismissViewControllerAnimated(true, [opener, screen] { opener->presentViewController(screen, true); });
    return;
  }
  auto window = UIApplication::sharedApplication().keyWindow();
  if (auto root = window ? window->rootViewController() : nullptr) root->presentViewController(screen, true);
}
