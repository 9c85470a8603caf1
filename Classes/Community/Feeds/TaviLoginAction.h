#pragma once
// The login step of a gated action: it starts the community login on the given screen.

#include "TaviAction.h"

class TaviLoginAction : public TaviAction {
public:
  // TaviActionDelegate:
  bool answers(TaviActionStep step) const override { return true; }
  void performAction(const std::any& object, const std::shared_ptr<UIViewController>& viewController,
                     TaviLoginCompletion completion) override;

protected:
  friend class TaviAction;
  TaviLoginAction() = default;
};
