/*
 * Shows alerts one at a time from a shared first-in, first-out queue whose front is the alert on
 * screen. show appends and presents at once only if the queue was empty; dismissing the visible
 * alert removes it and presents the next. The queue's shared pointers keep waiting and showing
 * alerts alive, so methods that call delegates or leave the queue first take a reference of their
 * own. Title, message and buttons live in the alert and are copied into the content view, which is
 * made at the first presentation.
 */
#include "UIAlertView.h"

#include "AlertContentView.h"
#include "UIWindow.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"

#include <algorithm>

namespace {
std::vector<std::shared_ptr<UIAlertView>>& queue() {
  static std::vector<std::shared_ptr<UIAlertView>> alerts;
  return alerts;
}
}  // namespace

UIAlertView::UIAlertView(const QString& title, const QString& message, std::weak_ptr<UIAlertViewDelegate> delegate,
                         const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : title_(title), message_(message), delegate_(std::move(delegate)) {
  // An empty cancel title means no cancel button: the others then start at index 0 and
  // cancelButtonIndex_ stays -1.
  if (!cancelButtonTitle.isEmpty()) {
    buttonTitles_.append(cancelButtonTitle);
    cancelButtonIndex_ = 0;
  }
  for (const QString& other : otherButtonTitles) buttonTitles_.append(other);
  setOpaque(false);
}

UIAlertView::~UIAlertView() = default;

void UIAlertView::setTitle(const QString& title) {
  title_ = title;
  if (content_) content_->setTitle(title);
}

void UIAlertView::setMessage(const QString& message) {
  message_ = message;
  if (content_) content_->setMessage(message);
}

qint64 UIAlertView::addButtonWithTitle(const QString& title) {
  buttonTitles_.append(title);
  if (content_) rebuildContent();
  return buttonTitles_.size() - 1;
}

void UIAlertView::setCancelButtonIndex(qint64 index) {
  cancelButtonIndex_ = (index >= 0 && index < buttonTitles_.size()) ? index : -1;
  if (content_) rebuildContent();
}

// With the cancel button at 0 and one more button this gives 1; without a cancel button it gives
// 0; with the cancel button alone, or no buttons, -1.
qint64 UIAlertView::firstOtherButtonIndex() const {
  for (qint64 i = 0; i < buttonTitles_.size(); ++i) {
    if (i != cancelButtonIndex_) return i;
  }
  return -1;
}

std::vector<std::shared_ptr<UIAlertView>> UIAlertView::pendingAlerts() { return queue(); }

void UIAlertView::resetAll(TestResetKey) {
  // The list is taken out first, so the queue is already empty while the views are being removed.
  // The clear is there because a moved-from vector has no promised content.
  auto alerts = std::move(queue());
  queue().clear();
  for (auto& alert : alerts) {
    alert->visible_ = false;
    alert->removeFromSuperview();
  }
}

void UIAlertView::show() {
  auto self = sharedSelf(this);
  auto& alerts = queue();
  // Showing an alert that is up or waiting does nothing, so an alert holds at most one place in
  // the queue.
  if (std::find(alerts.begin(), alerts.end(), self) != alerts.end()) return;
  alerts.push_back(self);
  if (alerts.size() == 1) present();
}

void UIAlertView::present() {
  auto window = UIWindow::keyWindow();
  if (!window) {
    NSLog(QStringLiteral("UIAlertView: no key window to show \"%1\"").arg(title_));
    auto& alerts = queue();
    // Without a window the alert gives up its place, so that a later show of it starts afresh.
    alerts.erase(std::remove(alerts.begin(), alerts.end(), shared_from_this()), alerts.end());
    return;
  }
  auto keep = shared_from_this();
  if (auto delegate = delegate_.lock()) delegate->willPresentAlertView(*this);
  // The frame comes before the content, which takes its first size from bounds().
  setFrame(window->bounds());
  rebuildContent();
  window->addSubview(sharedView());
  visible_ = true;
  layoutIfNeeded();
  if (auto delegate = delegate_.lock()) delegate->didPresentAlertView(*this);
}

void UIAlertView::rebuildContent() {
  if (!content_) {
    content_ = std::make_shared<AlertContentView>(AlertContentView::Style::Alert, bounds());
    const auto weak = weakSelf(this);
    content_->setTapHandler([weak](qint64 index) {
      if (auto alert = weak.lock()) alert->buttonTapped(index);
    });
    addSubview(content_);
  }
  content_->setTitle(title_);
  content_->setMessage(message_);
  std::vector<AlertContentView::Button> buttons;
  for (qint64 i = 0; i < buttonTitles_.size(); ++i) {
    buttons.push_back({buttonTitles_[i], i == cancelButtonIndex_ ? AlertButtonKind::Cancel : AlertButtonKind::Default});
  }
  content_->setButtons(buttons);
}

void UIAlertView::layoutSubviews() {
  if (content_) content_->setFrame(bounds());
}

void UIAlertView::buttonTapped(qint64 buttonIndex) {
  // A tap counts only while the alert is up, so one arriving after the dismissal reaches no
  // delegate.
  if (!visible_) return;
  auto keep = shared_from_this();
  if (auto delegate = delegate_.lock()) delegate->clickedButtonAtIndex(*this, buttonIndex);
  // If the delegate has already dismissed the alert from clickedButtonAtIndex, it is no longer in
  // the queue and this call returns at once.
  dismissWithClickedButtonIndex(buttonIndex, true);
}

void UIAlertView::dismissWithClickedButtonIndex(qint64 buttonIndex, bool) {
  auto self = sharedSelf(this);
  auto& alerts = queue();
  auto it = std::find(alerts.begin(), alerts.end(), self);
  if (it == alerts.end()) return;
  // Remembered because visible_ is cleared before the end. An alert dismissed while waiting just
  // leaves the queue: its delegate hears nothing and the one on screen stays.
  const bool wasVisible = visible_;
  if (wasVisible) {
    if (auto delegate = delegate_.lock()) delegate->willDismissWithButtonIndex(*this, buttonIndex);
  }
  alerts.erase(std::find(alerts.begin(), alerts.end(), self));
  visible_ = false;
  removeFromSuperview();
  if (wasVisible) {
    if (auto delegate = delegate_.lock()) delegate->didDismissWithButtonIndex(*this, buttonIndex);
    presentNext();
  }
}

void UIAlertView::presentNext() {
  auto& alerts = queue();
  // The delegate may have shown a new alert from didDismissWithButtonIndex; with the queue empty
  // that one is already up, and the visible_ test keeps it from being presented twice.
  if (!alerts.empty() && !alerts.front()->visible_) alerts.front()->present();
}
