/*
 * Checks the buttons and bar items of the community screens, the helpers that put titles and back
 * buttons on a controller or leave it, and how screens react when the community closes. The
 * navigation tests show a stack through `ScreenDriver` and run the loop for a second after a push,
 * a presentation or a way back, so that the transition is over before they look at the result.
 * `leftButton` and `rightButton` take the community button out of a bar item so that its title,
 * colour and size can be read. The last test drives a stack through a notification instead of a
 * direct call.
 */
#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviBarButtonItem.h"
#include "Community/Feeds/TaviButton.h"
#include "Community/Feeds/TaviBundleImage.h"
#include "Community/Feeds/TaviNavigationController.h"
#include "Community/Feeds/TaviViewController.h"

#include "AlertDriver.h"
#include "CommunityScreenFixture.h"
#include "ScreenDriver.h"

#include "Foundation/NotificationCenter.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunitySession.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"

#include <gtest/gtest.h>

namespace {

// The bar item's button, when the item is a community one.
std::shared_ptr<TaviButton> leftButton(UIViewController& controller) {
  // The result is null both when no item is set and when its view is of another kind, so one
  // assertion on it covers both.
  auto item = controller.navigationItem()->leftBarButtonItem();
  return item ? std::dynamic_pointer_cast<TaviButton>(item->customView()) : nullptr;
}

std::shared_ptr<TaviButton> rightButton(UIViewController& controller) {
  auto item = controller.navigationItem()->rightBarButtonItem();
  return item ? std::dynamic_pointer_cast<TaviButton>(item->customView()) : nullptr;
}

TEST(TaviButton, PressedPartnerOfABundlePicture) {
  struct Case {
    QString name;
    QString partner;
  };
  // A trailing "+x" is dropped, otherwise a trailing "x" becomes "+x", and a name with neither has
  // no partner. "+x" has to be looked for first: "Back+x" also ends in "x" and would otherwise
  // turn into "Back++x".
  for (const Case& c : {Case{"Backx", "Back+x"}, Case{"Back+x", "Back"}, Case{"male", ""}, Case{"x", "+x"}}) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(TaviButton::partnerImageName(c.name), c.partner);
  }
  auto back = TaviButton::initWithNormalImageName(QStringLiteral("Backx"), [](UIControl&) {});
  ASSERT_TRUE(back);
  EXPECT_EQ(back->backgroundImageForState(UIControlState::Normal), taviBundleImage(QStringLiteral("Backx")));
  EXPECT_EQ(back->backgroundImageForState(UIControlState::Highlighted), taviBundleImage(QStringLiteral("Back+x")));
  // No frame is passed in, so the button takes its size from the picture.
  EXPECT_EQ(back->frame().size(), taviBundleImage(QStringLiteral("Backx"))->size());
  // "Back" is not in the bundle: the pressed button keeps the normal picture.
  auto pressed = TaviButton::initWithNormalImageName(QStringLiteral("Back+x"), [](UIControl&) {});
  ASSERT_TRUE(pressed);
  EXPECT_EQ(pressed->backgroundImageForState(UIControlState::Highlighted), taviBundleImage(QStringLiteral("Back+x")));
}

TEST(TaviButton, NoButtonOrItemWithoutNameTitleOrPicture) {
  EXPECT_FALSE(TaviButton::initWithNormalImageName(QString(), [](UIControl&) {}));
  EXPECT_FALSE(TaviButton::initWithNormalImageName(QStringLiteral("no-such-picture"), [](UIControl&) {}));
  // A failed build gives a null pointer instead of an item with nothing in it, and the helper
  // below then leaves the bar without a right item.
  EXPECT_FALSE(TaviBarButtonItem::initWithTitle(QString(), {}));
  EXPECT_FALSE(TaviBarButtonItem::initWithNormalImageName(QStringLiteral("no-such-picture"), {}));
  auto controller = std::make_shared<UIViewController>();
  setRightButtonWithImageName(*controller, QStringLiteral("no-such-picture"), {});
  EXPECT_EQ(controller->navigationItem()->rightBarButtonItem(), nullptr);
}

TEST(TaviAddition, GoBackPopsAPushedScreenAndDismissesAPresentedRoot) {
  ScreenDriver screen;
  auto root = std::make_shared<UIViewController>();
  auto navigation = std::make_shared<UINavigationController>(root);
  screen.show(navigation);
  auto pushed = std::make_shared<UIViewController>();
  navigation->pushViewController(pushed, false);
  screen.runFor(1);
  // Two controllers are on the stack, so there is one to pop and the root stays.
  goBack(*pushed);
  screen.runFor(1);
  EXPECT_EQ(navigation->viewControllers().size(), 1u);

  auto presentedRoot = std::make_shared<UIViewController>();
  auto presented = std::make_shared<TaviNavigationController>(presentedRoot);
  root->presentViewController(presented, false);
  screen.runFor(1);
  // The presentation was asked of the root, but the enclosing navigation controller holds it, so
  // the checks read it there.
  ASSERT_EQ(navigation->presentedViewController(), presented);
  // This controller is alone in its stack and cannot be popped, so going back dismisses the whole
  // presented stack.
  goBack(*presentedRoot);
  screen.runFor(1);
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST(TaviAddition, BackPictureOnlyOnTheRootOfAStackAndItsTapDismisses) {
  ScreenDriver screen;
  auto root = std::make_shared<UIViewController>();
  auto navigation = std::make_shared<UINavigationController>(root);
  screen.show(navigation);
  auto pushed = std::make_shared<UIViewController>();
  navigation->pushViewController(pushed, false);
  screen.runFor(1);
  // A pushed screen has another one below it to return to, so neither helper puts an item on its
  // bar.
  setBackButtonWithImage(*pushed);
  setBackButtonWithTitle(*pushed, QStringLiteral("返回"));
  EXPECT_EQ(pushed->navigationItem()->leftBarButtonItem(), nullptr);

  auto presentedRoot = std::make_shared<UIViewController>();
  auto presented = std::make_shared<TaviNavigationController>(presentedRoot);
  pushed->presentViewController(presented, false);
  setBackButtonWithImage(*presentedRoot);
  screen.runFor(1);
  auto button = leftButton(*presentedRoot);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->frame().size(), CGSize(20, 20));
  screen.tap(button.get());
  screen.runFor(1);
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  // Still 2: the tap dismissed the presented stack and popped nothing from the one beneath it.
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST(TaviAddition, TitlesAndTitleItemsReadOnTheBarTheySitOn) {
  const QColor dark(0x33, 0x33, 0x33);
  // `community` chooses the controller class and `bar` replaces its tint, so the expected text
  // colour can be tried against the bar alone.
  const struct {
    const char* name;
    bool community;
    QColor bar;  // invalid: the bar's default
    QColor text;
  } cases[] = {
      {"the community's light bar", true, {}, dark},
      {"a plain light bar", false, {}, dark},
      {"the community's dark bar", false, QColor(16, 16, 16), Qt::white},
      {"the application's blue bar", false, QColor(49, 110, 214), Qt::white},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = std::make_shared<UIViewController>();
    auto navigation = c.community ? std::make_shared<TaviNavigationController>(screen)
                                  : std::make_shared<UINavigationController>(screen);
    // Set before the helpers run, since the colours are read straight after them with no layout
    // pass in between. The blue bar counts as dark although its blue component is 214.
    if (c.bar.isValid()) navigation->navigationBar()->setBarTintColor(c.bar);
    setTitleViewWithTitle(*screen, QStringLiteral("正文内容"));
    auto label = std::dynamic_pointer_cast<UILabel>(screen->navigationItem()->titleView());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->textColor(), c.text);
    setRightButtonWithTitle(*screen, QStringLiteral("下一步"), {});
    auto item = rightButton(*screen);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->titleColorForState(UIControlState::Normal), c.text);
  }
  auto community = std::make_shared<TaviNavigationController>(std::make_shared<UIViewController>());
  // Asking for the view loads it, as in UIKit, so the tint is read from a controller whose view
  // has been set up.
  community->view();
  EXPECT_EQ(community->navigationBar()->tintColor(), dark) << "the back button reads on the light bar";
}

TEST(TaviAddition, TitleItemsAndTheirActions) {
  auto controller = std::make_shared<UIViewController>();
  int left = 0;
  setLeftButtonWithTitle(*controller, QStringLiteral("取消"), [&] { ++left; });
  auto button = leftButton(*controller);
  ASSERT_TRUE(button);
  // The two-character title gets 40 by 35; the longer one below must grow past 40 instead of being
  // cut.
  EXPECT_EQ(button->frame().size(), CGSize(40, 35));
  EXPECT_EQ(button->titleForState(UIControlState::Normal), QStringLiteral("取消"));
  // Sends the event directly, so the button needs no screen and no touch.
  button->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  EXPECT_EQ(left, 1);
  setRightButtonWithTitle(*controller, QStringLiteral("下一步"), {});
  auto next = rightButton(*controller);
  ASSERT_TRUE(next);
  // The label gets its size in the layout pass, so whether it is truncated can be judged only
  // afterwards.
  next->layoutIfNeeded();
  EXPECT_FALSE(next->titleLabel()->isTruncated()) << "not cut to \"下…\"";
  EXPECT_GT(next->frame().width(), 40);
}

TEST(TaviAddition, TwoTipsShareOneLabel) {
  ScreenDriver screen;
  auto controller = std::make_shared<UIViewController>();
  screen.show(controller);
  showTipLableFromTopWithTitle(*controller, QStringLiteral("已刷新"));
  screen.runFor(0.6);
  auto labels = screen.findAll<UILabel>([](const UILabel& label) { return label.text() == "已刷新"; });
  ASSERT_EQ(labels.size(), 1u);
  // Gives the first tip time to go before the second one is asked for.
  screen.runFor(2);
  showTipLableFromTopWithTitle(*controller, QStringLiteral("再次刷新"));
  screen.runFor(0.6);
  // No label may still carry the first text: the second tip has to write over it and not add a
  // label beside it.
  EXPECT_TRUE(screen.findAll<UILabel>([](const UILabel& label) { return label.text() == "已刷新"; }).empty());
  EXPECT_EQ(screen.findAll<UILabel>([](const UILabel& label) { return label.text() == "再次刷新"; }).size(), 1u);
}

// Adds nothing to the base class, so the test below sees just the base's own reaction.
class ClosableScreen : public TaviViewController {};

class TaviViewControllerTest : public CommunityScreenFixture {};

TEST_F(TaviViewControllerTest, CommunityClosedLogsOutGoesToTheRootAndSaysSoOnce) {
  ScreenDriver screen;
  auto root = std::make_shared<UIViewController>();
  auto navigation = std::make_shared<UINavigationController>(root);
  screen.show(navigation);
  // Both screens on the stack are community screens, so a reaction from each of them would bring
  // two alerts.
  auto hidden = std::make_shared<ClosableScreen>();
  auto visible = std::make_shared<ClosableScreen>();
  navigation->pushViewController(hidden, false);
  navigation->pushViewController(visible, false);
  screen.runFor(1);
  // Logged in first, so that the empty user id checked below is the result of a logout.
  communityLogin();

  NotificationCenter::defaultCenter().postNotificationName(CommunityActions::kTaviCommunityInvalidErrorNotification);
  screen.runFor(1);
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_TRUE(CommunitySession::sharedSession().uid().isEmpty());
  ASSERT_TRUE(AlertDriver::isShowing());
  // An empty title; QString treats null and empty as equal.
  EXPECT_EQ(AlertDriver::title(), QString());
  EXPECT_EQ(AlertDriver::message(), TaviViewController::communityClosedMessage);
  EXPECT_EQ(AlertDriver::buttonTitles(), QStringList{"好"});
  // The alert has to be closed here, or the last check would find this one still showing.
  ASSERT_TRUE(AlertDriver::pressButton(QStringLiteral("好")));

  // `hidden` and `visible` are still owned by this function, so their silence now cannot come from
  // having been destroyed.
  NotificationCenter::defaultCenter().postNotificationName(CommunityActions::kTaviCommunityInvalidErrorNotification);
  screen.runFor(1);
  EXPECT_FALSE(AlertDriver::isShowing());
}

}  // namespace
