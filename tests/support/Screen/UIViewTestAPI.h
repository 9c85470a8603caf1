#pragma once
// The tests' access to a view's internals: what the renderer draws in place of the model, and the hook through
// which animation blocks see each change.

#include "UIKit/UIView.h"

class UIViewTestAPI {
public:
  static void setPresentationState(UIView& view, std::optional<UIViewAnimatableState> state) {
    view.setPresentationState({}, std::move(state));
  }
  static std::function<void(UIView&, const UIViewAnimatableState&)>& animationHook() {
    return UIView::animationHook({});
  }
};
