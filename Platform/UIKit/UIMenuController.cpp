/*
 * Builds a row of command buttons for the actions the first responder accepts and places it over
 * the target's window. The target must be set first, since setMenuVisible converts its rectangle
 * when the menu is shown. A tap on a button leads to perform, which hides the bubble and then
 * calls the matching edit method on the responder. actions_ and buttons_ run in parallel, and a
 * non-null menuView_ is what counts as visible.
 */
#include "UIKit/UIMenuController.h"

#include "Foundation/NotificationCenter.h"
#include "UIKit/ColourEmoji.h"
#include "UIKit/UIControl.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIResponder.h"
#include "UIKit/UIViewAnimation.h"
#include "UIKit/UIWindow.h"

#include <algorithm>

namespace {

constexpr double kHeight = 36;
constexpr double kArrow = 8;
constexpr double kPadding = 12;
constexpr double kScreenMargin = 4;

// One command of the bubble: its title drawn white on the dark bubble, darker while pressed.
class MenuButton : public UIControl {
public:
  MenuButton(const QString& title, const UIFont& font) : title_(title), font_(font) {}
  QString accessibilityText() const override { return title_; }
  QString className() const override { return QStringLiteral("UIMenuButton"); }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override {
    if (isHighlighted()) painter.fillRect(bounds(), QColor(0, 0, 0, 120));
    painter.setFont(font_.toQFont());
    painter.setPen(Qt::white);
    ColourEmoji::drawText(painter, bounds(), Qt::AlignCenter, title_);
  }

private:
  QString title_;
  UIFont font_;
};

// Null both when there is no first responder and when it does not implement the edit actions;
// callers treat the two alike.
UIResponderStandardEditActions* editActionsOfFirstResponder() {
  return dynamic_cast<UIResponderStandardEditActions*>(UIResponder::currentFirstResponder());
}

}  // namespace

UIMenuController& UIMenuController::sharedMenuController() {
  static UIMenuController menu;
  return menu;
}

void UIMenuController::setTargetRect(const CGRect& targetRect, const std::shared_ptr<UIView>& inView) {
  // The rectangle is stored in the view's own coordinates, and the view is held weakly: once it is
  // gone, showing the menu does nothing.
  targetRect_ = targetRect;
  targetView_ = inView;
}

QString UIMenuController::titleForAction(UIEditAction action) {
  switch (action) {
    case UIEditAction::Cut: return QStringLiteral("剪切");
    case UIEditAction::Copy: return QStringLiteral("拷贝");
    case UIEditAction::Paste: return QStringLiteral("粘贴");
    case UIEditAction::Select: return QStringLiteral("选择");
    case UIEditAction::SelectAll: return QStringLiteral("全选");
    case UIEditAction::Delete: return QStringLiteral("删除");
  }
  return {};
}

void UIMenuController::setMenuVisible(bool visible, bool animated) {
  if (!visible) {
    if (!menuView_) return;
    // The members are emptied before the notification goes out, so an observer already sees the
    // menu as hidden and may show it again.
    auto menu = std::move(menuView_);
    menuView_.reset();
    actions_.clear();
    buttons_.clear();
    menu->removeFromSuperview();
    NotificationCenter::defaultCenter().postNotificationName(UIMenuControllerDidHideMenuNotification, this);
    return;
  }
  auto target = targetView_.lock();
  auto* responder = editActionsOfFirstResponder();
  UIWindow* window = target ? target->window() : nullptr;
  if (!target || !window || !responder) return;
  std::vector<UIEditAction> actions;
  for (auto action : {UIEditAction::Cut, UIEditAction::Copy, UIEditAction::Paste, UIEditAction::Select,
                      UIEditAction::SelectAll, UIEditAction::Delete}) {
    if (responder->canPerformAction(action)) actions.push_back(action);
  }
  if (actions.empty()) return;
  // A menu already on screen is taken down first, with its hide notification, which also empties
  // buttons_ before the loop below fills it. The checks above come earlier, so a request that
  // cannot be met leaves the old menu up.
  if (menuView_) setMenuVisible(false);

  // Posted before menuView_ is set: observers of this notification still find isMenuVisible false.
  NotificationCenter::defaultCenter().postNotificationName(UIMenuControllerWillShowMenuNotification, this);
  const UIFont font = UIFont::systemFontOfSize(14);
  const auto metrics = font.metrics();
  auto menu = std::make_shared<UIView>();
  menu->setBackgroundColor(QColor(30, 30, 30, 235));
  menu->layer().setCornerRadius(6);
  menu->setClipsToBounds(true);
  double x = 0;
  for (auto action : actions) {
    const QString title = titleForAction(action);
    // A title 27.3 points wide is rounded up to 28 and gets 12 on each side, so its button is 52
    // wide. The sum of these widths, x, becomes the width of the bubble.
    const double width = std::ceil(metrics.horizontalAdvance(title)) + 2 * kPadding;
    auto button = std::make_shared<MenuButton>(title, font);
    button->setFrame(CGRectMake(x, 0, width, kHeight));
    // Capturing this is enough because the controller is a static object that lives as long as the
    // program.
    button->addTarget([this, action](UIControl&) { perform(action); }, UIControlEvents::TouchUpInside);
    menu->addSubview(button);
    buttons_.push_back(button);
    x += width;
  }
  // A null view asks for window coordinates, the same space as the window bounds it is compared
  // with below.
  const CGRect inWindow = target->convertRectToView(targetRect_, nullptr);
  const CGRect screen = window->bounds();
  double left = inWindow.center().x() - x / 2;
  // Centred on the target, then kept inside the margins: in a window 320 wide, a bubble of 156
  // centred at 300 would start at 222 and is moved to 160, ending at 316.
  left = std::clamp(left, screen.left() + kScreenMargin, std::max(screen.left(), screen.right() - kScreenMargin - x));
  double top = inWindow.top() - kArrow - kHeight;
  // A target whose top is at 60 would put the bubble at 60 - 8 - 36 = 16, under the 20 points of
  // the status bar, so it goes below; a top of 64 gives 20 and stays above.
  if (top < screen.top() + 20) top = inWindow.bottom() + kArrow;  // no room above (status bar): below
  menu->setFrame(CGRectMake(left, top, x, kHeight));
  window->addSubview(menu);
  menuView_ = menu;
  actions_ = std::move(actions);
  if (animated) {
    menu->setAlpha(0);
    UIViewAnimation::animateWithDuration(0.2, [&] { menu->setAlpha(1); });
  }
}

CGRect UIMenuController::menuFrame() const { return menuView_ ? menuView_->frame() : CGRect(); }

std::shared_ptr<UIControl> UIMenuController::buttonForAction(UIEditAction action) const {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i] == action) return buttons_[i];
  return nullptr;
}

void UIMenuController::perform(UIEditAction action) {
  auto* responder = editActionsOfFirstResponder();
  // The menu goes before the action runs, so a menu that the action itself brings up is not closed
  // here.
  setMenuVisible(false);
  // The responder is asked again, since what it can do may have changed while the menu was up.
  if (!responder || !responder->canPerformAction(action)) return;
  switch (action) {
    case UIEditAction::Cut: responder->cut(); break;
    case UIEditAction::Copy: responder->copy(); break;
    case UIEditAction::Paste: responder->paste(); break;
    case UIEditAction::Select: responder->select(); break;
    case UIEditAction::SelectAll: responder->selectAll(); break;
    case UIEditAction::Delete: responder->deleteSelection(); break;
  }
}

void UIMenuController::reset(TestResetKey) {
  if (menuView_) menuView_->removeFromSuperview();
  menuView_.reset();
  actions_.clear();
  buttons_.clear();
  // With the target forgotten too, the menu cannot be shown again until setTargetRect is called.
  targetView_.reset();
  targetRect_ = CGRect();
}
