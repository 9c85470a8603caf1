/*
 * Keeps the list of actions and mirrors it into an AlertContentView, which exists only once
 * loadView has run. Until then the setters and addAction just store their values, and loadView
 * copies them over through rebuildContent. A button is known by its index in actions_, so the
 * order of that list links a tap in the content to the action whose handler runs.
 */
#include "UIAlertController.h"

#include "AlertContentView.h"
#include "UIScreen.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"

UIAlertController::UIAlertController(const QString& title, const QString& message,
                                     UIAlertControllerStyle preferredStyle)
    : message_(message), style_(preferredStyle) {
  UIViewController::setTitle(title);
  setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
  setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
}

void UIAlertController::setTitle(const QString& title) {
  UIViewController::setTitle(title);
  if (content_) content_->setTitle(title);
}

void UIAlertController::setMessage(const QString& message) {
  message_ = message;
  if (content_) content_->setMessage(message);
}

void UIAlertController::addAction(const std::shared_ptr<UIAlertAction>& action) {
  // A null action is ignored, so the loops over actions_ can dereference each entry.
  if (!action) return;
  // The phone allows one cancel action only.
  if (action->style() == UIAlertActionStyle::Cancel) {
    for (const auto& a : actions_) {
      if (a->style() == UIAlertActionStyle::Cancel) {
        NSLog(QStringLiteral("UIAlertController can only have one action with a style of UIAlertActionStyleCancel"));
        return;
      }
    }
  }
  actions_.push_back(action);
  if (content_) rebuildContent();
}

void UIAlertController::loadView() {
  const auto style =
      style_ == UIAlertControllerStyle::Alert ? AlertContentView::Style::Alert : AlertContentView::Style::ActionSheet;
  content_ = std::make_shared<AlertContentView>(style, UIScreen::mainScreen().bounds());
  // The controller owns the content, which holds this handler; a strong reference would make a
  // cycle and keep both alive.
  const auto weak = weakSelf(this);
  content_->setTapHandler([weak](qint64 index) {
    if (auto self = weak.lock()) self->actionTapped(index);
  });
  setView(content_);
  rebuildContent();
}

void UIAlertController::rebuildContent() {
  content_->setTitle(title());
  content_->setMessage(message_);
  std::vector<AlertContentView::Button> buttons;
  for (const auto& action : actions_) {
    AlertButtonKind kind = AlertButtonKind::Default;
    if (action->style() == UIAlertActionStyle::Cancel) kind = AlertButtonKind::Cancel;
    else if (action->style() == UIAlertActionStyle::Destructive) kind = AlertButtonKind::Destructive;
    buttons.push_back({action->title(), kind, action->isEnabled()});
  }
  content_->setButtons(buttons);
}

void UIAlertController::actionTapped(qint64 index) {
  // acting_ refuses further taps while a dismissal is under way, so one alert can't run two
  // handlers.
  if (acting_ || index < 0 || index >= qint64(actions_.size())) return;
  auto action = actions_[size_t(index)];
  if (!action->isEnabled()) return;
  acting_ = true;
  // The closure holds both the action and the controller until the dismissal completes, even if
  // the presenter has let go of them. acting_ falls only after the handler, so a tap made from
  // inside it is refused too.
  dismissViewControllerAnimated(true, [action, keep = sharedSelf(this)] {
    if (action->handler()) action->handler()(*action);
    keep->acting_ = false;
  });
}
