#pragma once
// The shared edit menu: a dark bubble of commands ("拷贝" and the like) pointing at a target rectangle, offering
// the edit actions the first responder can perform. Choosing one runs it on the first responder and hides the
// menu. The menu shows in the target view's window, above the rectangle, or below it when there is no room.

#include "Foundation/TestResetKey.h"
#include "UIGeometry.h"
#include "UIResponderStandardEditActions.h"

#include <QString>
#include <memory>
#include <vector>

class UIView;
class UIControl;

inline const QString UIMenuControllerWillShowMenuNotification =
    QStringLiteral("UIMenuControllerWillShowMenuNotification");
inline const QString UIMenuControllerDidHideMenuNotification =
    QStringLiteral("UIMenuControllerDidHideMenuNotification");

class UIMenuController {
public:
  static UIMenuController& sharedMenuController();

  UIMenuController(const UIMenuController&) = delete;
  UIMenuController& operator=(const UIMenuController&) = delete;

  void setTargetRect(const CGRect& targetRect, const std::shared_ptr<UIView>& inView);
  bool isMenuVisible() const { return menuView_ != nullptr; }
  // Showing needs a target view in a window and a first responder that offers at least one action.
  void setMenuVisible(bool visible, bool animated = false);
  // The bubble's frame in window coordinates (empty while hidden).
  CGRect menuFrame() const;
  // The actions shown, in menu order.
  const std::vector<UIEditAction>& visibleActions() const { return actions_; }
  // The button of an action while the menu shows (tests tap it).
  std::shared_ptr<UIControl> buttonForAction(UIEditAction action) const;

  static QString titleForAction(UIEditAction action);
  // Hides without notifications (each test starts with a hidden menu).
  void reset(TestResetKey);

private:
  UIMenuController() = default;
  void perform(UIEditAction action);

  std::weak_ptr<UIView> targetView_;
  CGRect targetRect_;
  std::shared_ptr<UIView> menuView_;
  std::vector<UIEditAction> actions_;
  std::vector<std::shared_ptr<UIControl>> buttons_;
};
