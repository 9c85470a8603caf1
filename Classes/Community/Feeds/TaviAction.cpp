/*
 * Puts a login in front of an action and reports the outcome to the action's delegate. A session
 * already logged in is reported as a success at once; otherwise the login runs and `loggedIn`
 * decides what follows. A user whose `registered` is 0 is led through the profile, topic and user
 * recommendation steps, each started from the completion of the one before, and other answers go
 * straight to `finishWith`. The callbacks hold the action through `shared_from_this`, so it must
 * be owned by a `shared_ptr` and lives until the chain ends.
 */
#include "TaviAction.h"

#include "TaviLoginAction.h"
#include "TaviLoginManager.h"
#include "TaviTopicRecommendAction.h"
#include "TaviUpdateProfileAction.h"
#include "TaviUserRecommendAction.h"

#include "Kits/CommunitySession.h"
#include "UIKit/UIViewController.h"

bool TaviAction::answers(TaviActionStep step) const {
  return step == TaviActionStep::LoginSuccess || step == TaviActionStep::LoginFail;
}

// Passes the response to the caller's completion with a null error. The response is an empty
// `std::any` when the session was already logged in, so a completion must not count on finding a
// user in it.
void TaviAction::loginSuccessPerformAction(const std::any&, const std::any& response,
                                           const std::shared_ptr<UIViewController>&, TaviLoginCompletion completion) {
  if (completion) completion(response, NSError());
}

void TaviAction::loginFailPerformAction(const std::any&, const std::any&, const std::shared_ptr<UIViewController>&,
                                        TaviLoginCompletion completion) {
  if (completion) completion(std::any(), error_);
}

void TaviAction::performActionAfterLogin(const std::any& object,
                                         const std::shared_ptr<UIViewController>& viewController,
                                         TaviLoginCompletion completion) {
  if (CommunitySession::sharedSession().isLoggedIn()) {
    auto delegate = actionDelegate_.lock();
    if (delegate && delegate->answers(TaviActionStep::LoginSuccess))
      delegate->loginSuccessPerformAction(object, std::any(), viewController, completion);
    return;
  }
  action<TaviLoginAction>()->performAction(
      std::any(), viewController,
      [self = shared_from_this(), object, viewController, completion](const std::any& data, const NSError& error) {
        self->loggedIn(object, data, error, viewController, completion);
      });
}

void TaviAction::loggedIn(const std::any& object, const std::any& data, const NSError& error,
                          const std::shared_ptr<UIViewController>& viewController,
                          const TaviLoginCompletion& completion) {
  error_ = error;
  const CommunityUserRef user = TaviLoginManager::firstUser(data);
  // An answer without a user, as after a failed login, ends here too, and its error goes on to
  // `finishWith`.
  if (!user || user->registered != 0) {
    finishWith(object, data, error, viewController, completion);
    return;
  }
  CommunitySession& session = CommunitySession::sharedSession();
  if (!session.pendingLoginError().isNull()) {
    // The name error already opened the profile settings.
    session.setPendingLoginError(NSError());
    // The pending error is cleared before this call, so that it skips the profile step for this
    // login only and not for the next.
    performRecommendViewController(object, error, viewController, completion);
    return;
  }
  action<TaviUpdateProfileAction>()->performAction(
      std::any(error), viewController,
      [self = shared_from_this(), object, viewController, completion](const std::any&, const NSError& error2) {
        self->performRecommendViewController(object, error2, viewController, completion);
      });
}

// Runs the topic step and then the user step, handing each the error of the step before as its
// input. Only the error of the last step reaches `finishWith` and decides between success and
// failure.
void TaviAction::performRecommendViewController(const std::any& object, const NSError& error,
                                                const std::shared_ptr<UIViewController>& viewController,
                                                TaviLoginCompletion completion) {
  action<TaviTopicRecommendAction>()->performAction(
      std::any(error), viewController,
      [self = shared_from_this(), object, viewController, completion](const std::any& data, const NSError& error2) {
        // The pointer form of `any_cast` gives null for data of another type instead of throwing.
        // `topicList` is then null, as it is for an empty list, and the user step still runs.
        const auto* screens = std::any_cast<QList<std::shared_ptr<UIViewController>>>(&data);
        const auto topicList = screens && !screens->isEmpty() ? screens->first() : nullptr;
        action<TaviUserRecommendAction>()->performAction(
            std::any(error2), topicList,
            [self, object, viewController, completion](const std::any& data3, const NSError& error3) {
              self->finishWith(object, data3, error3, viewController, completion);
            });
      });
}

// The delegate is held weakly and may have gone while the login screens were open, in which case
// nothing is reported. The completion is not called here but handed to the delegate's method.
void TaviAction::finishWith(const std::any& object, const std::any& data, const NSError& error,
                            const std::shared_ptr<UIViewController>& viewController,
                            const TaviLoginCompletion& completion) {
  auto delegate = actionDelegate_.lock();
  if (!delegate || !delegate->answers(TaviActionStep::LoginSuccess)) return;
  if (!error.isNull()) {
    delegate->loginFailPerformAction(object, data, viewController, completion);
  } else {
    delegate->loginSuccessPerformAction(object, data, viewController, completion);
  }
}
