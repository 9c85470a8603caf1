/*
 * Shows the edit menu for a first responder and taps its copy button, checking where the bubble
 * lands and what reaches the pasteboard. A view has to be first responder before the menu is made
 * visible, because the menu offers the actions that view allows. The menu is shared between tests,
 * so each test resets it at the start and gives up first responder at the end.
 */
#include "Device/Pasteboard.h"
#include "Finger.h"
#include "TestResets.h"
#include "UIKit/UIControl.h"
#include "UIKit/UIMenuController.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// A text view that can be copied from, as the copyable comment label is.
class CopyableView : public UIView, public UIResponderStandardEditActions {
public:
  using UIView::UIView;
  QString text = QStringLiteral("评论内容");
  bool canBecomeFirstResponder() const override { return true; }
  bool canPerformAction(UIEditAction action) const override { return action == UIEditAction::Copy; }
  void copy() override { UIPasteboard::generalPasteboard().setString(text); }
};

}  // namespace

TEST(UIMenuController, CopyPutsTheTextOnThePasteboardAndHides) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  auto label = std::make_shared<CopyableView>(CGRectMake(20, 300, 300, 40));
  window->addSubview(label);
  auto& menu = UIMenuController::sharedMenuController();
  menu.reset(TestResets::key());

  // Without a first responder that offers an action nothing shows.
  menu.setTargetRect(label->frame(), window);
  menu.setMenuVisible(true);
  EXPECT_FALSE(menu.isMenuVisible());

  ASSERT_TRUE(label->becomeFirstResponder());
  menu.setMenuVisible(true, true);
  ASSERT_TRUE(menu.isMenuVisible());
  ASSERT_EQ(menu.visibleActions(), std::vector<UIEditAction>({UIEditAction::Copy}));
  // The target spans x 20 to 320, so its centre is 170, and the bubble sits above its top at 300.
  const CGRect bubble = menu.menuFrame();
  EXPECT_LT(bubble.bottom(), 300);
  EXPECT_NEAR(bubble.center().x(), 170, 1);

  auto copyButton = menu.buttonForAction(UIEditAction::Copy);
  ASSERT_TRUE(copyButton);
  EXPECT_EQ(copyButton->accessibilityText(), "拷贝");
  // The tap takes a point in the window, so the button's centre is converted out of its own
  // coordinates.
  Finger::tap(*window, copyButton->convertPointToView(copyButton->bounds().center(), nullptr));
  EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "评论内容");
  EXPECT_FALSE(menu.isMenuVisible());
  label->resignFirstResponder();
}

TEST(UIMenuController, GoesBelowATargetAtTheTopOfTheScreen) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  auto label = std::make_shared<CopyableView>(CGRectMake(300, 10, 70, 20));
  window->addSubview(label);
  auto& menu = UIMenuController::sharedMenuController();
  menu.reset(TestResets::key());
  ASSERT_TRUE(label->becomeFirstResponder());
  // Here the rect is in the label's own coordinates and the menu has to convert it. The label
  // spans y 10 to 30, too little room above for the bubble, which must go below 30 and stay within
  // the 375 points of width.
  menu.setTargetRect(label->bounds(), label);
  menu.setMenuVisible(true);
  ASSERT_TRUE(menu.isMenuVisible());
  EXPECT_GE(menu.menuFrame().top(), 30);
  EXPECT_LE(menu.menuFrame().right(), 375);
  menu.setMenuVisible(false);
  EXPECT_FALSE(menu.isMenuVisible());
  // The label alone is left, so no hidden bubble stays behind in the window.
  EXPECT_TRUE(window->subviews().size() == 1);
  label->resignFirstResponder();
}
