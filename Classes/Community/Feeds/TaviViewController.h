#pragma once
// The base of the community screens. While a screen is visible it reacts to the community service closing the
// community ("kTaviCommunityInvalidErrorNotification"): the community session logs out, the navigation stack
// goes back to its root and an alert says the community is closed. Only the visible screen reacts, once.

#include "Foundation/Subscription.h"
#include "UIKit/UIViewController.h"

struct Notification;

class TaviViewController : public UIViewController {
public:
  static inline const QString communityClosedMessage = QStringLiteral("社区已经被强制关闭，暂时无法访问请见谅。");

  // UIViewController:
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("TaviViewController"); }

protected:
  void communityInvalidErrorNotitficationAlert();

private:
  void communityInvalid(const Notification& notification);

  Subscription communityInvalidSubscription_;
};
