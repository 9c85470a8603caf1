#pragma once
// The profile step of a new community user's walk: the profile settings of the session's user, in a community
// navigation controller. After a refused name (the object is the error) it opens on the given screen, else over
// the login screen's opener once the login screen has gone, else on the key window's root.

#include "TaviAction.h"

class TaviUpdateProfileAction : public TaviAction {
public:
  // TaviActionDelegate:
  bool answers(TaviActionStep step) const override { return true; }
  void performAction(const std::any& object, const std::shared_ptr<UIViewController>& viewController,
                     TaviLoginCompletion completion) override;
  void loginSuccessPerformAction(const std::any& object, const std::any& response,
                                 const std::shared_ptr<UIViewController>& viewController,
                                 TaviLoginCompletion completion) override;

protected:
  friend class TaviAction;
  TaviUpdateProfileAction() = default;

private:
  // The settings screen in a community navigation controller; null without a maker.
  static std::shared_ptr<UIViewController> profileScreen(const NSError& registrationError,
                                                         TaviLoginCompletion completion);
};
