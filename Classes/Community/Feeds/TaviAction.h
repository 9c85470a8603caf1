#pragma once
// A login-gated action. performActionAfterLogin runs the success step at once while the community session has a
// uid; otherwise the community login comes first, and a user whom that login created walks the profile
// settings, "话题推荐" and "用户推荐" before the success step. The completion hears (data, error): callers act
// only when the error is null. An action keeps itself alive until its login and recommendation steps have run.
// Subclasses are steps of the walk; each is made with action<T>(), whose delegate is itself.

#include "TaviActionDelegate.h"

class TaviAction : public TaviActionDelegate, public std::enable_shared_from_this<TaviAction> {
public:
  template <class Action = TaviAction>
  static std::shared_ptr<Action> action() {
    auto made = std::shared_ptr<Action>(new Action());
    made->actionDelegate_ = made;
    return made;
  }

  virtual ~TaviAction() = default;
  TaviAction(const TaviAction&) = delete;
  TaviAction& operator=(const TaviAction&) = delete;

  std::weak_ptr<TaviActionDelegate> actionDelegate() const { return actionDelegate_; }
  void setActionDelegate(std::weak_ptr<TaviActionDelegate> delegate) { actionDelegate_ = std::move(delegate); }
  const NSError& error() const { return error_; }

  void performActionAfterLogin(const std::any& object, const std::shared_ptr<UIViewController>& viewController,
                               TaviLoginCompletion completion);
  void performRecommendViewController(const std::any& object, const NSError& error,
                                      const std::shared_ptr<UIViewController>& viewController,
                                      TaviLoginCompletion completion);

  // TaviActionDelegate:
  bool answers(TaviActionStep step) const override;
  // (response, no error).
  void loginSuccessPerformAction(const std::any& object, const std::any& response,
                                 const std::shared_ptr<UIViewController>& viewController,
                                 TaviLoginCompletion completion) override;
  // (no data, the action's error).
  void loginFailPerformAction(const std::any& object, const std::any& response,
                              const std::shared_ptr<UIViewController>& viewController,
                              TaviLoginCompletion completion) override;

protected:
  TaviAction() = default;

private:
  void loggedIn(const std::any& object, const std::any& data, const NSError& error,
                const std::shared_ptr<UIViewController>& viewController, const TaviLoginCompletion& completion);
  // The success step, or the failure step when there is an error, on a delegate that answers the success step.
  void finishWith(const std::any& object, const std::any& data, const NSError& error,
                  const std::shared_ptr<UIViewController>& viewController, const TaviLoginCompletion& completion);

  std::weak_ptr<TaviActionDelegate> actionDelegate_;
  NSError error_;
};
