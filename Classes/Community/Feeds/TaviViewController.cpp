/*
 * Ties a subscription to the screen's visibility: taken when it is about to appear, given up when
 * it is about to disappear. The notification leads to logout, a return to the root screen and an
 * alert, in that order.
 */
#include "TaviViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunitySession.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UINavigationController.h"

void TaviViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  communityInvalidSubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, &TaviViewController::communityInvalid, CommunityActions::kTaviCommunityInvalidErrorNotification);
}

void TaviViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  communityInvalidSubscription_.reset();
}

void TaviViewController::communityInvalid(const Notification&) { communityInvalidErrorNotitficationAlert(); }

void TaviViewController::communityInvalidErrorNotitficationAlert() {
  CommunitySession::sharedSession().logout();
  // Taken before the pop, since a screen that has left the stack may no longer know its navigation
  // controller.
  auto navigation = navigationController();
  if (navigation) navigation->popToRootViewControllerAnimated(true);
  // A root screen stays in place after the pop, so the subscription is dropped here too; a
  // repeated notification then raises no second alert until the screen appears again.
  communityInvalidSubscription_.reset();
  auto alert =
      UIAlertController::alertControllerWithTitle(QString(), communityClosedMessage, UIAlertControllerStyle::Alert);
  alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("好"), UIAlertActionStyle::Default, {}));
  // This screen may just have left the stack: the navigation controller stays on screen.
  if (navigation) {
    navigation->presentViewController(alert, true);
  } else {
    presentViewController(alert, true);
  }
}
