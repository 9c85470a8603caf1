#include "UIViewController.h"

#include "UIScreen.h"

UIViewController::~UIViewController() {
  if (view_) view_->setOwningViewController({});
}

std::shared_ptr<UIView> UIViewController::view() {
  if (!view_) {
    loadView();
    if (!view_) setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds()));
    viewDidLoad();
  }
  return view_;
}

void UIViewController::setView(const std::shared_ptr<UIView>& view) {
  if (view_ == view) return;
  if (view_) view_->setOwningViewController({});
  view_ = view;
  if (view_) {
    auto self = std::static_pointer_cast<UIViewController>(weak_from_this().lock());
    view_->setOwningViewController(self);
  }
}

void UIViewController::loadView() {
  auto view = std::make_shared<UIView>(UIScreen::mainScreen().bounds());
  setView(view);
}

UIResponder* UIViewController::nextResponder() const { return view_ ? view_->superview() : nullptr; }
