// Appearance order and layout of view controllers in navigation and tab bar controllers and modal presentation.
#include "ScreenDriver.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UIApplication.h"
#include "UIKit/BarButtonView.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UITabBarButton.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UITabBarItem.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Log = std::vector<QString>;

// Writes each appearance callback as "name.event" into a log shared by the controllers of a test,
// so one list shows the order across screens. The log is a plain pointer and must outlive the
// controllers; the tests declare it before them, so it is destroyed after them.
class LoggingController : public UIViewController {
public:
  LoggingController(const QString& name, Log* log) : name_(name), log_(log) {}
  void viewDidLoad() override { log_->push_back(name_ + ".didLoad"); }
  void viewWillAppear(bool) override { log_->push_back(name_ + ".willAppear"); }
  void viewDidAppear(bool) override { log_->push_back(name_ + ".didAppear"); }
  void viewWillDisappear(bool) override { log_->push_back(name_ + ".willDisappear"); }
  void viewDidDisappear(bool) override { log_->push_back(name_ + ".didDisappear"); }

private:
  QString name_;
  Log* log_;
};

std::shared_ptr<LoggingController> controller(const QString& name, Log& log) {
  return std::make_shared<LoggingController>(name, &log);
}

// Hands over the entries and leaves the log empty, so each check sees only what happened since the
// last one. Called without using the result, it discards the callbacks of the set-up.
Log take(Log& log) {
  Log taken;
  taken.swap(log);
  return taken;
}

}  // namespace

TEST(UIViewControllerTest, ViewLoadsOnceOnFirstAccess) {
  Log log;
  auto a = controller("A", log);
  // Creating the controller must not load its view; the first call of view() does, and the second
  // returns the same one, which leaves a single entry in the log.
  EXPECT_FALSE(a->isViewLoaded());
  auto view = a->view();
  EXPECT_EQ(a->view(), view);
  EXPECT_EQ(log, Log{"A.didLoad"});
  EXPECT_EQ(view->owningViewController(), a);
}

TEST(UIViewControllerTest, PushAndPopCallAppearanceInOrder) {
  Log log;
  auto a = controller("A", log);
  auto nav = std::make_shared<UINavigationController>(a);
  ScreenDriver driver;
  driver.show(nav);
  // Showing the first screen has no transition to wait for, so both appearance calls have come
  // when show returns.
  EXPECT_EQ(take(log), (Log{"A.didLoad", "A.willAppear", "A.didAppear"}));
  EXPECT_EQ(a->navigationController(), nav);

  auto b = controller("B", log);
  // An animated push loads the new view and sends the "will" calls at once, the leaving screen
  // first. The "did" calls wait for the end of the transition.
  nav->pushViewController(b, true);
  EXPECT_EQ(take(log), (Log{"B.didLoad", "A.willDisappear", "B.willAppear"}));
  // The extra 0.01 s steps over the end of the transition, so the check does not depend on what
  // happens at that very moment.
  RunLoop::main().runFor(UINavigationController::kTransitionDuration + 0.01);
  EXPECT_EQ(take(log), (Log{"A.didDisappear", "B.didAppear"}));
  EXPECT_EQ(nav->topViewController(), b);
  EXPECT_EQ(b->parentViewController(), nav);

  // The popped screen is returned at once, while its "did" calls still wait for the transition.
  EXPECT_EQ(nav->popViewControllerAnimated(true), b);
  EXPECT_EQ(take(log), (Log{"B.willDisappear", "A.willAppear"}));
  RunLoop::main().runFor(1);
  EXPECT_EQ(take(log), (Log{"B.didDisappear", "A.didAppear"}));
  // After the pop the controller no longer reports the navigation controller it was in.
  EXPECT_EQ(b->navigationController(), nullptr);
  // With only the root left, a pop returns null and sends no callbacks, as the empty log below
  // confirms.
  EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr) << "the root stays";
  EXPECT_TRUE(log.empty());
}

TEST(UIViewControllerTest, PopToRootAndToViewControllerReturnThePoppedScreens) {
  Log log;
  auto a = controller("A", log);
  auto b = controller("B", log);
  auto c = controller("C", log);
  auto nav = std::make_shared<UINavigationController>(a);
  ScreenDriver driver;
  driver.show(nav);
  // Without animation the whole exchange, "did" calls included, happens inside the call, so this
  // test never runs the loop.
  nav->pushViewController(b, false);
  nav->pushViewController(c, false);
  EXPECT_EQ(nav->viewControllers().size(), 3u);
  take(log);

  auto popped = nav->popToViewController(b, false);
  EXPECT_EQ(popped, (std::vector<std::shared_ptr<UIViewController>>{c}));
  // Both "will" calls come before both "did" calls, the same order as with a transition.
  EXPECT_EQ(take(log), (Log{"C.willDisappear", "B.willAppear", "C.didDisappear", "B.didAppear"}));
  // A popped controller can be pushed again, which restores the stack A, B, C for the next pop.
  nav->pushViewController(c, false);
  popped = nav->popToRootViewControllerAnimated(false);
  // The popped screens come in stack order, the lowest first, not in the order in which they leave
  // the top.
  EXPECT_EQ(popped, (std::vector<std::shared_ptr<UIViewController>>{b, c}));
  EXPECT_EQ(nav->topViewController(), a);
  // C has just been popped, so there is nothing to return to: the result is empty and the stack
  // stays as it is.
  EXPECT_TRUE(nav->popToViewController(c, false).empty()) << "not on the stack";
  nav->pushViewController(a, false);
  EXPECT_EQ(nav->viewControllers().size(), 1u) << "the same screen twice is refused";
}

TEST(UIViewControllerTest, BackButtonPopsTheTopScreen) {
  Log log;
  auto a = controller("A", log);
  // The back button on B takes its text from the screen beneath it, so the title belongs on A and
  // not on B.
  a->setTitle(QStringLiteral("精选"));
  auto b = controller("B", log);
  auto nav = std::make_shared<UINavigationController>(a);
  ScreenDriver driver;
  driver.show(nav);
  nav->pushViewController(b, false);
  auto back = nav->navigationBar()->backButton();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->title(), QStringLiteral("精选"));
  driver.tap(back.get());
  RunLoop::main().runFor(1);
  EXPECT_EQ(nav->topViewController(), a);
  // The bar keeps its own stack of items, which must shrink together with the controllers or it
  // would go on showing B's item.
  EXPECT_EQ(nav->navigationBar()->items().size(), 1u);
}

TEST(UIViewControllerTest, InteractivePopNeverStartsFromTheRoot) {
  Log log;
  auto a = controller("A", log);
  auto nav = std::make_shared<UINavigationController>(a);
  ScreenDriver driver;
  driver.show(nav);
  // Starts 5 points from the left edge and moves far to the right, the gesture that pops a screen
  // when there is one to go back to.
  driver.drag(CGPoint(5, 300), CGPoint(300, 300));
  RunLoop::main().runFor(1);
  EXPECT_EQ(nav->topViewController(), a);

  auto b = controller("B", log);
  nav->pushViewController(b, false);
  // The same drag now pops B. This shows that the first one was refused because of the root and
  // not because the gesture was too weak.
  driver.drag(CGPoint(5, 300), CGPoint(300, 300));
  RunLoop::main().runFor(1);
  EXPECT_EQ(nav->topViewController(), a) << "an edge swipe pops a pushed screen";
}

TEST(UIViewControllerTest, TabSwitchCallsAppearanceInOrder) {
  Log log;
  auto a = controller("A", log);
  auto b = controller("B", log);
  auto tab = std::make_shared<UITabBarController>();
  a->tabBarItem()->setTitle(QStringLiteral("精选"));
  b->tabBarItem()->setTitle(QStringLiteral("话题"));
  // Only the selected tab is loaded: B.didLoad is missing from the first log and comes with the
  // tap that first selects it.
  tab->setViewControllers({a, b});
  ScreenDriver driver;
  driver.show(tab);
  EXPECT_EQ(tab->selectedIndex(), 0);
  EXPECT_EQ(take(log), (Log{"A.didLoad", "A.willAppear", "A.didAppear"}));

  driver.tap(driver.findByText(QStringLiteral("话题")));
  EXPECT_EQ(tab->selectedIndex(), 1);
  // A tab switch has no transition, so the "did" calls follow within the tap and the loop need not
  // run.
  EXPECT_EQ(take(log), (Log{"B.didLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
  tab->setSelectedIndex(0);
  // Both views are loaded by now, so going back repeats the appearance calls without a didLoad.
  EXPECT_EQ(take(log), (Log{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
  // With two tabs 7 is out of range: the selection stays and no screen gets a callback.
  tab->setSelectedIndex(7);
  EXPECT_EQ(tab->selectedIndex(), 0);
  EXPECT_TRUE(log.empty());
}

TEST(UIViewControllerTest, PresentAndDismissCompleteOnTheClock) {
  Log log;
  auto a = controller("A", log);
  ScreenDriver driver;
  driver.show(a);
  take(log);
  auto c = controller("C", log);
  bool presented = false;
  // The completion belongs to the end of the transition, together with the "did" calls, so it must
  // not have run when the call returns.
  a->presentViewController(c, true, [&] { presented = true; });
  EXPECT_EQ(take(log), (Log{"C.didLoad", "A.willDisappear", "C.willAppear"}));
  EXPECT_FALSE(presented);
  RunLoop::main().runFor(UIViewController::kModalTransitionDuration + 0.01);
  EXPECT_TRUE(presented);
  EXPECT_EQ(take(log), (Log{"A.didDisappear", "C.didAppear"}));
  EXPECT_EQ(a->presentedViewController(), c);
  EXPECT_EQ(c->presentingViewController(), a);

  auto d = controller("D", log);
  // A is already presenting C, so D is refused before anything happens to it: the log lacks even
  // D.didLoad.
  a->presentViewController(d, false);
  EXPECT_TRUE(log.empty()) << "one presentation at a time";

  bool dismissed = false;
  // Called on the presented screen itself, which takes down that screen and not its presenter.
  c->dismissViewControllerAnimated(true, [&] { dismissed = true; });
  EXPECT_EQ(take(log), (Log{"C.willDisappear", "A.willAppear"}));
  RunLoop::main().runFor(1);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(take(log), (Log{"C.didDisappear", "A.didAppear"}));
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_EQ(c->presentingViewController(), nullptr);
  // The view stays loaded but leaves the window. Asking through viewIfLoaded keeps the check from
  // loading a view by itself.
  EXPECT_FALSE(c->viewIfLoaded()->window());
}

TEST(UIViewControllerTest, ScreensOfATabLieBetweenTheBars) {
  Log log;
  auto a = controller("A", log);
  // Together with the opaque tab bar below, this keeps the screen out from under both bars.
  a->setEdgesForExtendedLayout(UIRectEdge::None);
  auto nav = std::make_shared<UINavigationController>(a);
  auto tab = std::make_shared<UITabBarController>();
  tab->setViewControllers({nav});
  tab->tabBar()->setTranslucent(false);
  ScreenDriver driver;
  driver.show(tab);

  // The navigation bar begins below the 20 points at the top and ends at 20 + 44 = 64, which is
  // where the screen starts. The tab bar takes the last 49 points from 618 on, leaving the screen
  // 667 - 64 - 49 = 554.
  EXPECT_EQ(nav->navigationBar()->frame(), CGRect(0, 20, 375, 44));
  EXPECT_EQ(tab->tabBar()->frame(), CGRect(0, 667 - 49, 375, 49));
  EXPECT_EQ(a->view()->frame(), CGRect(0, 64, 375, 667 - 64 - 49));

  auto b = controller("B", log);
  // B keeps its default edges and hides the tab bar, so it gets the full height, whereas A lies
  // between the bars.
  b->setHidesBottomBarWhenPushed(true);
  nav->pushViewController(b, false);
  EXPECT_TRUE(tab->tabBar()->isHidden());
  EXPECT_EQ(b->view()->frame(), CGRect(0, 0, 375, 667)) << "under the translucent bar, down to the bottom";
  nav->setNavigationBarHidden(true);
  EXPECT_TRUE(nav->navigationBar()->isHidden());
  // The bar must be back before the pop, because A's frame is expected to start at 64 again.
  nav->setNavigationBarHidden(false);
  nav->popViewControllerAnimated(false);
  EXPECT_FALSE(tab->tabBar()->isHidden());
  EXPECT_EQ(a->view()->frame(), CGRect(0, 64, 375, 667 - 64 - 49));
}

// A screen's list at the top of its view, laid out under the translucent bar, is inset by the bar's bottom and
// scrolled there, so its first row shows below the bar; its own inset is kept, and only such a screen's is changed.
TEST(UIViewControllerTest, AListUnderATranslucentBarStartsBelowIt) {
  // One screen with a list: what to change before it is shown, whether it is pushed or is the root
  // itself, and the top inset the list should end with.
  struct Case {
    const char* name;
    std::function<void(UIViewController&, UINavigationController&)> setUp;
    bool pushed;
    double inset;
  };
  const auto none = [](UIViewController&, UINavigationController&) {};
  // The bar's bottom is at 64 and the list's own inset is 10, so an adjusted list ends with 74. In
  // the other cases one condition for the adjustment is missing and the 10 remains.
  const Case cases[] = {
      {"the root", none, false, 64 + 10},
      {"pushed", none, true, 64 + 10},
      {"not adjusting", [](UIViewController& c, UINavigationController&) {
         c.setAutomaticallyAdjustsScrollViewInsets(false);
       }, true, 10},
      {"below an opaque bar", [](UIViewController&, UINavigationController& n) {
         n.navigationBar()->setTranslucent(false);
       }, true, 10},
      {"not extended under the bar", [](UIViewController& c, UINavigationController&) {
         c.setEdgesForExtendedLayout(UIRectEdge::None);
       }, true, 10},
      {"the list not first in the view", [](UIViewController& c, UINavigationController&) {
         c.view()->insertSubview(std::make_shared<UIView>(CGRect(0, 0, 10, 10)), 0);
       }, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenDriver driver;
    auto screen = std::make_shared<UIViewController>();
    auto list = std::make_shared<UIScrollView>(CGRect(0, 0, 375, 667));
    list->setContentSize(CGSize(375, 2000));
    list->setContentInset(UIEdgeInsets{10, 0, 0, 0});
    // With a top inset of 10 the list rests at offset -10. The adjustment has to move this along,
    // or the first row would stay under the bar.
    list->setContentOffset(CGPoint(0, -10));
    auto firstRow = std::make_shared<UIView>(CGRect(0, 0, 375, 44));
    list->addSubview(firstRow);
    screen->view()->addSubview(list);
    // For a pushed case the root is an empty controller and the screen under test comes on top of
    // it later.
    auto navigation = std::make_shared<UINavigationController>(c.pushed ? std::make_shared<UIViewController>() : screen);
    // Runs once the list is in the view, which the last case needs to put a view in front of it at
    // index 0, and before anything is shown or pushed.
    c.setUp(*screen, *navigation);
    driver.show(navigation);
    if (c.pushed) navigation->pushViewController(screen, false);
    driver.window()->layoutIfNeeded();
    // A repeated pass must not add the bar's height again: the inset stays 74 and does not become
    // 138.
    driver.window()->layoutIfNeeded();

    EXPECT_EQ(list->contentInset().top, c.inset);
    // The indicators get only the bar's share, 64 or 0, because the list's own 10 was never set
    // for them.
    EXPECT_EQ(list->scrollIndicatorInsets().top, c.inset - 10);
    EXPECT_EQ(list->contentOffset().y(), -c.inset);
    // A null view converts to the window. For a screen that starts at 0 under the bar this puts
    // the row at 74, ten points below the bar.
    EXPECT_EQ(firstRow->convertRectToView(firstRow->bounds(), nullptr).top(), screen->view()->frame().top() + c.inset);
    // Each case builds its own driver and window, so the windows are reset before the next case
    // starts.
    UIWindow::resetAll();
  }
}

TEST(UIViewControllerTest, RendersNavigationAndTabBarsWithChineseTitles) {
  Log log;
  auto tab = std::make_shared<UITabBarController>();
  std::vector<std::shared_ptr<UIViewController>> navs;
  for (const QString& title :
       {QStringLiteral("精选"), QStringLiteral("话题"), QStringLiteral("Vorla+"), QStringLiteral("我")}) {
    auto root = controller(title, log);
    root->navigationItem()->setTitle(title);
    root->tabBarItem()->setTitle(title);
    root->view()->setBackgroundColor(QColor(250, 250, 250));
    auto nav = std::make_shared<UINavigationController>(root);
    // The tab bar shows the items of the controllers it holds: here the navigation controllers'.
    nav->tabBarItem()->setTitle(title);
    nav->navigationBar()->setBarTintColor(QColor(16, 16, 16));
    nav->navigationBar()->setTitleTextAttributes({UIFont::boldSystemFontOfSize(18), QColor(Qt::white)});
    navs.push_back(nav);
  }
  // The appearance is set on the class before the tab bar gets its items. The absent font leaves
  // only the colour specified.
  UITabBarItem::appearance().setTitleTextAttributes({std::nullopt, QColor(255, 209, 69)}, UIControlState::Selected);
  UITabBarItem::appearance().setTitleTextAttributes({std::nullopt, QColor(238, 238, 238)}, UIControlState::Normal);
  tab->setViewControllers(navs);
  tab->tabBar()->setBarTintColor(QColor(51, 51, 51));
  tab->tabBar()->setTranslucent(false);
  ScreenDriver driver;
  driver.show(tab);
  // The list holds base class pointers; the cast is valid because the loop above put only
  // navigation controllers into it.
  auto nav = std::static_pointer_cast<UINavigationController>(navs[0]);
  auto save = std::make_shared<UIBarButtonItem>(QStringLiteral("保存"), UIBarButtonItemStyle::Plain, nullptr);
  nav->topViewController()->navigationItem()->setRightBarButtonItem(save);
  // The button is added after the screen is shown, so the bar is laid out now and not on a later
  // turn, before the text is looked up.
  nav->navigationBar()->layoutIfNeeded();
  EXPECT_EQ(nav->navigationBar()->accessibilityText(), QStringLiteral("精选"));
  EXPECT_TRUE(driver.findByText(QStringLiteral("保存")));
  // Looked up by the navigation controller's own item. The root's item has the same title but is a
  // different object.
  EXPECT_EQ(tab->tabBar()->buttonForItem(navs[0]->tabBarItem().get())->isSelected(), true);

  const QImage shot = driver.screenshot();
  ASSERT_FALSE(shot.isNull());
  // The tab bar's own colour at the bottom, the navigation bar's at the top.
  EXPECT_EQ(QColor(shot.pixel(4, shot.height() - 4)), QColor(51, 51, 51));
  EXPECT_EQ(QColor(shot.pixel(4, 2 * 30)), QColor(16, 16, 16));
  EXPECT_FALSE(driver.saveScreenshot(QStringLiteral("controllers-tabs.png")).isEmpty());
}

TEST(UIViewControllerTest, DismissingAChainFromTheRootLetsTheRootPresentAgain) {
  Log log;
  auto root = controller("R", log);
  ScreenDriver driver;
  driver.show(root);
  auto first = controller("A", log);
  root->presentViewController(first, false);
  auto second = controller("B", log);
  // Builds the chain R, A, B, in which A is both presented and presenting.
  first->presentViewController(second, false);
  take(log);

  bool dismissed = false;
  // Called on the bottom of the chain, so both screens above must go. Each link has to be cleared,
  // or the root would count as still presenting and refuse the next screen.
  root->dismissViewControllerAnimated(true, [&] { dismissed = true; });
  RunLoop::main().runFor(1);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(first->presentedViewController(), nullptr);
  EXPECT_FALSE(first->viewIfLoaded()->window());
  EXPECT_FALSE(second->viewIfLoaded()->window());
  EXPECT_TRUE(root->viewIfLoaded()->window());
  take(log);

  auto again = controller("C", log);
  root->presentViewController(again, true);
  RunLoop::main().runFor(1);
  EXPECT_EQ(root->presentedViewController(), again);
  EXPECT_TRUE(again->viewIfLoaded()->window());
  // R.willDisappear shows that R was visible again after the chain had gone, and each callback
  // comes once.
  EXPECT_EQ(take(log), (Log{"C.didLoad", "R.willDisappear", "C.willAppear", "R.didDisappear", "C.didAppear"}));

  // The first screen, presented anew by the root, shows again too.
  again->dismissViewControllerAnimated(false);
  take(log);
  // A was taken down while it was still presenting B, so this checks that nothing left from that
  // time keeps it from being shown again.
  root->presentViewController(first, false);
  EXPECT_EQ(root->presentedViewController(), first);
  EXPECT_TRUE(first->viewIfLoaded()->window());
}
