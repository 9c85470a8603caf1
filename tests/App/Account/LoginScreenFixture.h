#pragma once
// The login screen presented over a plain host, against the shared content server, with nobody logged in: opens
// it, types into the login form, reads the toasts and counts the requests.

#include "Account/VLRegisterAndLoginDelegate.h"
#include "Account/VL_RegisterAndLoginViewController.h"

#include "DevServerFixture.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Subscription.h"
#include "ScreenDriver.h"

#include <memory>

class LoginOpener : public VLRegisterAndLoginDelegate {
public:
  void getLogin() override { ++logins; }
  int logins = 0;
};

class LoginScreenFixture : public DevServerFixture {
protected:
  void SetUp() override;

  std::shared_ptr<VL_RegisterAndLoginViewController> open();
  // Types into the login form and taps "登  录".
  void logIn(VL_RegisterAndLoginViewController& screen, const QString& phone, const QString& password);
  static QStringList toasts(const UIView& view);
  int requestsTo(const QString& prefix) const;
  // The path of the last request under `prefix` (the avatar's download may come after it).
  QString lastPathUnder(const QString& prefix) const;
  bool loggedIn() const;
  // The four-tab root screen the login screen ends on when the first-use guide opened it.
  static bool isRootScreen(const std::shared_ptr<UIViewController>& screen) {
    return screen && screen->className() == QStringLiteral("rootViewController");
  }

  ScreenDriver driver_;
  std::shared_ptr<UIViewController> host_;
  Subscription reloginSubscription_;
  int relogins_ = 0;
};
