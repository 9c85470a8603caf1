/*
 * Passes the login step on to the login manager; without a screen, no login starts and completion
 * stays uncalled.
 */
#include "TaviLoginAction.h"

#include "TaviLoginManager.h"

#include "UIKit/UIViewController.h"

void TaviLoginAction::performAction(const std::any&, const std::shared_ptr<UIViewController>& viewController,
                                    TaviLoginCompletion completion) {
  if (viewController) TaviLoginManager::performLogin(*viewController, std::move(completion));
}
