#pragma once
// The recommended-users step of a new community user's walk: "用户推荐", twenty users, pushed on the screen's
// navigation controller (with the completion its finish button calls; as a success step, without).

#include "TaviAction.h"

class TaviUserRecommendAction : public TaviAction {
public:
  static constexpr qint64 kCount = 20;

  // TaviActionDelegate:
  bool answers(TaviActionStep step) const override { return true; }
  void performAction(const std::any& object, const std::shared_ptr<UIViewController>& viewController,
                     TaviLoginCompletion completion) override;
  void loginSuccessPerformAction(const std::any& object, const std::any& response,
                                 const std::shared_ptr<UIViewController>& viewController,
                                 TaviLoginCompletion completion) override;

protected:
  friend class TaviAction;
  TaviUserRecommendAction() = default;

private:
  static void pushUserList(const std::shared_ptr<UIViewController>& viewController, TaviLoginCompletion completion);
};
