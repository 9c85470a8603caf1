#pragma once
// The steps of a login-gated action: what runs after a successful login, after a failed one, and the action's
// own work. Every step is optional: the gate runs only the steps its delegate answers. The first argument is
// what the caller wants to act on (a post, a user, a topic, a post id, or nothing), passed through untouched.

#include "TaviLoginDelegate.h"

#include <memory>

enum class TaviActionStep { LoginSuccess, LoginFail, Perform };

class TaviActionDelegate {
public:
  virtual ~TaviActionDelegate() = default;

  virtual bool answers(TaviActionStep step) const { return false; }

  virtual void loginSuccessPerformAction(const std::any& object, const std::any& response,
                                         const std::shared_ptr<UIViewController>& viewController,
                                         TaviLoginCompletion completion) {}
  virtual void loginFailPerformAction(const std::any& object, const std::any& response,
                                      const std::shared_ptr<UIViewController>& viewController,
                                      TaviLoginCompletion completion) {}
  virtual void performAction(const std::any& object, const std::shared_ptr<UIViewController>& viewController,
                             TaviLoginCompletion completion) {}
};
