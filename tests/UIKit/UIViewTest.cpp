/*
 * The tests cover the view tree, geometry, hit testing, layout and the hook that reports
 * animatable changes. They build small trees from plain views, told apart by their tags, and
 * compare the results with coordinates worked out by hand. A view's frame follows from its centre,
 * bounds size and transform, while its bounds origin shifts its subviews, and conversion,
 * visibility and hit testing all build on this. Only the layout test runs the loop; the others
 * check their results straight after the calls.
 */
#include "Foundation/RunLoop.h"
#include "UIKit/UIGestureRecognizer.h"
#include "UIKit/UIView.h"
#include "UIKit/UIWindow.h"
#include "UIViewTestAPI.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<UIView> makeView(double x, double y, double w, double h, qint64 tag = 0) {
  auto view = std::make_shared<UIView>(CGRectMake(x, y, w, h));
  view->setTag(tag);
  return view;
}

// Lists the subviews from back to front, so the last tag belongs to the view drawn on top.
std::vector<qint64> tags(const UIView& view) {
  std::vector<qint64> list;
  for (auto& subview : view.subviews()) list.push_back(subview->tag());
  return list;
}

// Records the move hooks in the order they arrive and counts the layout passes. A null superview
// or window means that the view is leaving, which is logged with "(nil)".
class HookedView : public UIView {
public:
  using UIView::UIView;
  std::vector<QString> calls;
  int layouts = 0;
  void willMoveToSuperview(UIView* s) override {
    calls.push_back(s ? "willMoveToSuperview" : "willMoveToSuperview(nil)");
  }
  void didMoveToSuperview() override { calls.push_back("didMoveToSuperview"); }
  void willMoveToWindow(UIWindow* w) override { calls.push_back(w ? "willMoveToWindow" : "willMoveToWindow(nil)"); }
  void didMoveToWindow() override { calls.push_back("didMoveToWindow"); }
  void layoutSubviews() override { ++layouts; }
};

}  // namespace

TEST(UIViewTree, OrderOperationsKeepTheDocumentedOrder) {
  auto root = makeView(0, 0, 100, 100);
  auto a = makeView(0, 0, 1, 1, 1), b = makeView(0, 0, 1, 1, 2), c = makeView(0, 0, 1, 1, 3);
  root->addSubview(a);
  root->addSubview(b);
  // Index 0 is the back of the list, so the third view comes before the two already there.
  root->insertSubview(c, 0);
  EXPECT_EQ(tags(*root), (std::vector<qint64>{3, 1, 2}));
  root->bringSubviewToFront(c.get());
  EXPECT_EQ(tags(*root), (std::vector<qint64>{1, 2, 3}));
  root->sendSubviewToBack(b.get());
  EXPECT_EQ(tags(*root), (std::vector<qint64>{2, 1, 3}));
  // The view is already a child: it is taken from its old place and put directly above the other,
  // and the list does not grow.
  root->insertSubviewAbove(b, c.get());
  EXPECT_EQ(tags(*root), (std::vector<qint64>{1, 3, 2}));
  root->insertSubviewBelow(b, a.get());
  EXPECT_EQ(tags(*root), (std::vector<qint64>{2, 1, 3}));
  // An index past the end counts as the end, and the view, already a child, moves there from the
  // middle.
  root->insertSubview(a, 99);
  EXPECT_EQ(tags(*root), (std::vector<qint64>{2, 3, 1}));

  // Adding to another parent moves the view.
  auto other = makeView(0, 0, 10, 10);
  // No removal first: a view has one parent, so the old one must drop it in the same call.
  other->addSubview(a);
  EXPECT_EQ(tags(*root), (std::vector<qint64>{2, 3}));
  EXPECT_EQ(a->superview(), other.get());
  a->removeFromSuperview();
  EXPECT_EQ(a->superview(), nullptr);
  EXPECT_TRUE(other->subviews().empty());
}

TEST(UIViewTree, ViewWithTagSearchesDepthFirstIncludingSelf) {
  auto root = makeView(0, 0, 100, 100, 7);
  auto child = makeView(0, 0, 10, 10, 1);
  auto grandchild = makeView(0, 0, 5, 5, 2);
  // Has the same tag as the grandchild but sits higher in the tree. A search level by level would
  // find this one first; going depth first finds the grandchild.
  auto later = makeView(0, 0, 5, 5, 2);
  root->addSubview(child);
  child->addSubview(grandchild);
  root->addSubview(later);
  EXPECT_EQ(root->viewWithTag(7), root.get());
  EXPECT_EQ(root->viewWithTag(2), grandchild.get());
  EXPECT_EQ(root->viewWithTag(42), nullptr);
  EXPECT_TRUE(grandchild->isDescendantOfView(root.get()));
  EXPECT_FALSE(root->isDescendantOfView(grandchild.get()));
}

TEST(UIViewTree, MoveHooksAndWindowReachSubtrees) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
  auto parent = std::make_shared<HookedView>(CGRectMake(0, 0, 10, 10));
  auto child = std::make_shared<HookedView>(CGRectMake(0, 0, 5, 5));
  parent->addSubview(child);
  // Drops the hooks caused by building the tree, so only the move into the window is compared.
  parent->calls.clear();
  child->calls.clear();
  window->addSubview(parent);
  // The window hooks are nested inside the superview hooks: the new window is already set when
  // didMoveToSuperview runs.
  EXPECT_EQ(parent->calls,
            (std::vector<QString>{"willMoveToSuperview", "willMoveToWindow", "didMoveToWindow", "didMoveToSuperview"}));
  // The child's superview does not change, so it gets the window hooks alone.
  EXPECT_EQ(child->calls, (std::vector<QString>{"willMoveToWindow", "didMoveToWindow"}));
  EXPECT_EQ(child->window(), window.get());
  parent->removeFromSuperview();
  EXPECT_EQ(child->window(), nullptr);
  EXPECT_EQ(child->calls.back(), "didMoveToWindow");
}

// A pager's page beside the one shown is in the window, yet nobody sees it; nor a view under a hidden or
// transparent ancestor, nor one out of every window.
TEST(UIViewTree, OnScreenMeansSomeOfItCanBeSeen) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
  auto pager = makeView(0, 0, 320, 200);
  pager->setClipsToBounds(true);
  auto shownPage = makeView(0, 0, 320, 200);
  // Starts at x = 320, exactly where the pager's visible part ends. Touching edges share no area,
  // so the page does not count as seen.
  auto nextPage = makeView(320, 0, 320, 200);
  auto inNext = makeView(200, 10, 50, 50);
  nextPage->addSubview(inNext);
  pager->addSubview(shownPage);
  pager->addSubview(nextPage);
  window->addSubview(pager);
  auto belowTheWindow = makeView(0, 480, 320, 100);
  window->addSubview(belowTheWindow);
  // Spans 300 to 340 in a window 320 wide, so 20 points of it remain visible.
  auto halfOut = makeView(300, 100, 40, 40);
  window->addSubview(halfOut);

  EXPECT_TRUE(shownPage->isOnScreen());
  EXPECT_FALSE(nextPage->isOnScreen());
  EXPECT_FALSE(inNext->isOnScreen());
  EXPECT_FALSE(belowTheWindow->isOnScreen());
  EXPECT_TRUE(halfOut->isOnScreen());

  // The pager turned half a page: both pages show.
  pager->setBounds(CGRectMake(160, 0, 320, 200));
  EXPECT_TRUE(shownPage->isOnScreen());
  EXPECT_TRUE(nextPage->isOnScreen());
  // The bounds now show 160 to 480, while this view lies at 320 + 200 = 520.
  EXPECT_FALSE(inNext->isOnScreen()) << "still right of the pager's bounds";
  // Showing 320 to 640 brings the view at 520 to 570 into sight, so the next checks can fail only
  // because of the hidden or transparent ancestor.
  pager->setBounds(CGRectMake(320, 0, 320, 200));
  EXPECT_TRUE(inNext->isOnScreen());

  nextPage->setHidden(true);
  EXPECT_FALSE(inNext->isOnScreen());
  nextPage->setHidden(false);
  pager->setAlpha(0);
  EXPECT_FALSE(inNext->isOnScreen());
  pager->setAlpha(1);
  pager->removeFromSuperview();
  EXPECT_FALSE(inNext->isOnScreen());
}

TEST(UIViewGeometry, FrameBoundsCenterAndTransformStayConsistent) {
  auto view = makeView(10, 20, 100, 50);
  EXPECT_EQ(view->center(), CGPointMake(60, 45));
  EXPECT_EQ(view->bounds(), CGRectMake(0, 0, 100, 50));

  view->setBounds(CGRectMake(5, 5, 200, 50));  // grows about the centre
  // The centre (60, 45) stays, so x = 60 - 200 / 2 = -40. The bounds origin (5, 5) does not affect
  // the frame.
  EXPECT_EQ(view->frame(), CGRectMake(-40, 20, 200, 50));
  view->setCenter(CGPointMake(100, 100));
  EXPECT_EQ(view->frame(), CGRectMake(0, 75, 200, 50));

  view->setTransform(CGAffineTransformMakeScale(0.5, 2));
  // 200 * 0.5 and 50 * 2 give 100 by 100 about the centre (100, 100), so the frame starts at (50,
  // 50).
  EXPECT_EQ(view->frame(), CGRectMake(50, 50, 100, 100));
  EXPECT_EQ(view->bounds().size(), CGSizeMake(200, 50));  // bounds ignore the transform
  // The new size equals the one shown. Undoing the scale gives 100 / 0.5 = 200 and 100 / 2 = 50,
  // so the bounds keep their size and only the centre moves.
  view->setFrame(CGRectMake(0, 0, 100, 100));             // moves, keeps the size and transform
  EXPECT_EQ(view->center(), CGPointMake(50, 50));
  EXPECT_EQ(view->bounds().size(), CGSizeMake(200, 50));
}

TEST(UIViewGeometry, ConvertsPointsThroughBoundsOriginsAndTransforms) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  auto scroller = makeView(0, 100, 375, 300);
  scroller->setBounds(CGRectMake(0, 50, 375, 300));  // scrolled by 50
  auto rotated = makeView(100, 100, 100, 40);
  rotated->setTransform(CGAffineTransformMakeRotation(M_PI / 2));
  window->addSubview(scroller);
  scroller->addSubview(rotated);

  // Take off the bounds origin and add the frame's: 60 - 50 + 100 = 110. A null view stands for
  // the window.
  EXPECT_EQ(scroller->convertPointToView(CGPointMake(10, 60), nullptr), CGPointMake(10, 110));
  // Rotated a quarter turn clockwise about its centre (150, 120): local x runs down the screen.
  const CGPoint p = rotated->convertPointToView(CGPointMake(100, 0), window.get());
  // Seen from the centre the point is (50, -20), which the quarter turn makes (20, 50). In the
  // scroller that is (170, 170), and in the window y becomes 170 - 50 + 100 = 220.
  EXPECT_NEAR(p.x(), 150 + 20, 1e-9);
  EXPECT_NEAR(p.y(), 120 + 50 + 100 - 50, 1e-9);
  const CGPoint back = rotated->convertPointFromView(p, nullptr);
  EXPECT_NEAR(back.x(), 100, 1e-9);
  EXPECT_NEAR(back.y(), 0, 1e-9);
  const CGRect r = scroller->convertRectToView(CGRectMake(0, 50, 10, 10), window.get());
  EXPECT_EQ(r, CGRectMake(0, 100, 10, 10));
  // Asked from the other side, the same conversion must give the same rectangle.
  EXPECT_EQ(window->convertRectFromView(CGRectMake(0, 50, 10, 10), scroller.get()), r);
}

TEST(UIViewHitTest, FollowsThePhoneRules) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  auto parent = makeView(0, 0, 100, 100, 1);
  auto child = makeView(50, 50, 100, 100, 2);  // sticks out of a non-clipping parent
  auto top = makeView(0, 0, 40, 40, 3);
  window->addSubview(parent);
  parent->addSubview(child);
  parent->addSubview(top);

  struct Case {
    const char* name;
    CGPoint point;
    qint64 expectedTag;  // -1: the window, 0: nothing
  };
  // The left and top edges belong to a view, the right and bottom ones do not: x = 100 is already
  // outside the parent. The child reaches to 150, but the search enters only views that contain
  // the point, so (120, 120) goes to the window.
  const Case cases[] = {
      {"frontmost sibling wins", {10, 10}, 3},
      {"child inside parent", {70, 70}, 2},
      {"child part outside the parent is not hit", {120, 120}, -1},
      {"max edge is outside", {100, 50}, -1},
      {"parent itself", {45, 20}, 1},
  };
  for (const auto& c : cases) {
    UIView* hit = window->hitTest(c.point, nullptr);
    const qint64 tag = hit == window.get() ? -1 : hit ? hit->tag() : 0;
    EXPECT_EQ(tag, c.expectedTag) << c.name;
  }

  top->setHidden(true);
  EXPECT_EQ(window->hitTest({10, 10}, nullptr), parent.get());
  top->setHidden(false);
  // The limit below which a view is passed over lies between 0.005 and 0.02, so a nearly
  // transparent view can still take touches.
  top->setAlpha(0.005);
  EXPECT_EQ(window->hitTest({10, 10}, nullptr), parent.get());
  top->setAlpha(0.02);
  EXPECT_EQ(window->hitTest({10, 10}, nullptr), top.get());
  // Switching off the parent takes its whole subtree out of the search, although the top view
  // itself still accepts touches.
  parent->setUserInteractionEnabled(false);
  EXPECT_EQ(window->hitTest({10, 10}, nullptr), window.get());
}

TEST(UIViewHitTest, UsesTransformedAndScrolledCoordinates) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  auto scroller = makeView(0, 0, 375, 200, 1);
  scroller->setBounds(CGRectMake(0, 300, 375, 200));
  auto row = makeView(0, 300, 375, 44, 2);
  scroller->addSubview(row);
  auto scaled = makeView(200, 400, 50, 50, 3);
  scaled->setTransform(CGAffineTransformMakeScale(2, 2));  // covers 175...275
  window->addSubview(scroller);
  window->addSubview(scaled);
  // A window y of 20 is 320 inside the scroller, within the row's 300 to 344. The next point, 60,
  // becomes 360 and lies below the row.
  EXPECT_EQ(window->hitTest({10, 20}, nullptr), row.get());
  EXPECT_EQ(window->hitTest({10, 60}, nullptr), scroller.get());
  // The point lies outside the untransformed frame, which starts at (200, 400), but inside the
  // doubled one, which starts at (175, 375).
  EXPECT_EQ(window->hitTest({180, 380}, nullptr), scaled.get());
}

TEST(UIViewLayout, SetNeedsLayoutRunsOnceOnTheNextTurnOrAtLayoutIfNeeded) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  auto view = std::make_shared<HookedView>(CGRectMake(0, 0, 100, 100));
  window->addSubview(view);
  // Uses up the layout that adding the view asked for, so the counts below start from a settled
  // view.
  view->layoutIfNeeded();
  const int base = view->layouts;
  view->setNeedsLayout();
  view->setNeedsLayout();
  // Asking only marks the view. Both requests lead to a single pass on the next turn.
  EXPECT_EQ(view->layouts, base);
  RunLoop::main().runFor(0.01);
  EXPECT_EQ(view->layouts, base + 1);

  view->setFrame(CGRectMake(0, 0, 120, 100));  // a new size asks for layout
  view->layoutIfNeeded();
  EXPECT_EQ(view->layouts, base + 2);
  view->setFrame(CGRectMake(30, 30, 120, 100));  // moving does not
  view->layoutIfNeeded();
  EXPECT_EQ(view->layouts, base + 2);
}

TEST(UIViewAnimationHook, SettersReportTheStateBeforeTheChange) {
  auto view = makeView(0, 0, 10, 10);
  std::vector<UIViewAnimatableState> before;
  // The hook is shared by all views and the lambda refers to locals of this test, so it has to be
  // cleared before they go out of scope.
  UIViewTestAPI::animationHook() = [&](UIView& v, const UIViewAnimatableState& state) {
    EXPECT_EQ(&v, view.get());
    before.push_back(state);
  };
  view->setAlpha(0.5);
  view->setFrame(CGRectMake(5, 5, 20, 20));
  UIViewTestAPI::animationHook() = nullptr;
  // Setting the frame changes both position and size but reports once. The assertion also guards
  // the indexing below.
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0].alpha, 1.0);
  EXPECT_EQ(before[1].frame, CGRectMake(0, 0, 10, 10));
  // The second report already contains the new alpha but still the old frame: each state is taken
  // just before its own change.
  EXPECT_EQ(before[1].alpha, 0.5);
}
