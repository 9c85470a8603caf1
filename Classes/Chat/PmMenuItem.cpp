/*
 * Holds a row's content and runs its action while the target lives. The target is tested anew on
 * each call, so an item can become disabled after its row was built; choosing it then does
 * nothing.
 */
#include "PmMenuItem.h"

PmMenuItem::PmMenuItem(const QString& title, std::shared_ptr<UIImage> image, std::weak_ptr<const void> target,
                       Action action)
    : title_(title), image_(std::move(image)), target_(std::move(target)), action_(std::move(action)) {}

std::shared_ptr<PmMenuItem> PmMenuItem::menuItem(const QString& title, std::shared_ptr<UIImage> image,
                                                 std::weak_ptr<const void> target, Action action) {
  return std::make_shared<PmMenuItem>(title, std::move(image), std::move(target), std::move(action));
}

bool PmMenuItem::enabled() const { return !target_.expired() && action_ != nullptr; }

// lock() tests and holds the target in one step; asking enabled() first would leave a gap between
// the two.
void PmMenuItem::performAction() {
  // The target is kept alive while it acts.
  if (auto target = target_.lock(); target && action_)
    action_(*this);
}

QString PmMenuItem::description() const {
  return QStringLiteral("<PmMenuItem #%1 %2>").arg(quintptr(this), 0, 16).arg(title_);
}
