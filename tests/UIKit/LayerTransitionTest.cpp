/*
 * Checks layer transitions by sampling them at chosen run loop times. Adding a transition takes a
 * snapshot of the view as it looks then and places it beside the view in the container, so new
 * content must be set afterwards. The tests follow the snapshot and the view's displayed position
 * to the end, when the snapshot must be gone.
 */
#include "Foundation/RunLoop.h"
#include "UIKit/LayerTransition.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIView.h"

#include <gtest/gtest.h>

namespace {

struct TransitionFixture {
  std::shared_ptr<UIView> container = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
  std::shared_ptr<UIView> view = std::make_shared<UIView>(CGRectMake(100, 100, 100, 50));
  TransitionFixture() {
    container->addSubview(view);
    view->setBackgroundColor(Qt::red);
  }
  // Subviews later in the list are drawn in front, so comparing two indexes tells which picture
  // covers the other.
  qint64 indexOf(const UIView* v) const { return container->indexOfSubview(v); }
};

}  // namespace

TEST(LayerTransition, FadeKeepsTheOldPictureOverTheNewContentUntilItFadesOut) {
  TransitionFixture f;
  auto fade = LayerTransition::transition(1.0, kCATransitionFade, kCATransitionFromLeft);
  bool finished = false;
  fade->setCompletion([&](bool done) { finished = done; });
  fade->addToLayer(f.view->layer());
  // Has to come after the transition is added: set earlier, the blue would be in the snapshot.
  f.view->setBackgroundColor(Qt::blue);  // the new content
  auto snapshot = fade->snapshotView();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->frame(), f.view->frame());
  EXPECT_GT(f.indexOf(snapshot.get()), f.indexOf(f.view.get()));
  // The snapshot shows the red the view had, at the screen's scale.
  const QImage& old = snapshot->image()->qImage();
  // The view is 100 x 50 points, so 200 x 100 pixels means a scale of 2.
  EXPECT_EQ(old.size(), QSize(200, 100));
  EXPECT_EQ(QColor(old.pixel(10, 10)), QColor(Qt::red));
  RunLoop::main().runFor(0.5);
  EXPECT_NEAR(snapshot->alpha(), 0.5, 0.05);
  // Together with the first 0.5 s this makes 1.01 s, just past the duration of 1 s.
  RunLoop::main().runFor(0.51);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(snapshot->superview());
  EXPECT_EQ(f.container->subviews().size(), 1u);
}

TEST(LayerTransition, MoveInPushAndRevealMoveTheRightPicture) {
  struct Case {
    LayerTransitionType type;
    LayerTransitionSubtype subtype;
    CGPoint viewOffsetAtStart;    // of the new content
    CGPoint snapshotOffsetAtEnd;  // of the old picture
    bool snapshotAbove;
  };
  const Case cases[] = {
      {LayerTransitionType::MoveIn, LayerTransitionSubtype::FromRight, {100, 0}, {0, 0}, false},
      {LayerTransitionType::MoveIn, LayerTransitionSubtype::FromBottom, {0, 50}, {0, 0}, false},
      {LayerTransitionType::Push, LayerTransitionSubtype::FromLeft, {-100, 0}, {100, 0}, false},
      {LayerTransitionType::Reveal, LayerTransitionSubtype::FromTop, {0, 0}, {0, 50}, true},
  };
  for (const auto& c : cases) {
    TransitionFixture f;
    const CGPoint center = f.view->center();
    auto transition = LayerTransition::transition(0.8, c.type, c.subtype, UIViewAnimationCurve::Linear);
    transition->addToView(*f.view);
    auto snapshot = transition->snapshotView();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(f.indexOf(snapshot.get()) > f.indexOf(f.view.get()), c.snapshotAbove);
    // The displayed centre is compared, because the view's own centre keeps its final value during
    // the movement.
    const CGPoint shown = f.view->renderState().center - center;
    EXPECT_EQ(shown, c.viewOffsetAtStart);
    RunLoop::main().runFor(0.4);
    // Half of 0.8 s on a linear curve leaves half the offset: -100 becomes -50 for the push.
    EXPECT_NEAR((f.view->renderState().center - center).x(), c.viewOffsetAtStart.x() / 2, 3);
    // 0.79 s is just before the end, while the snapshot is still there to measure. A push of 100
    // points has reached about 98.75, within the margin of 3.
    RunLoop::main().runFor(0.39);
    EXPECT_NEAR((snapshot->center() - center).x(), c.snapshotOffsetAtEnd.x(), 3);
    EXPECT_NEAR((snapshot->center() - center).y(), c.snapshotOffsetAtEnd.y(), 3);
    RunLoop::main().runFor(0.1);
    // Past the end there is no separate displayed state, and the view stands where it began.
    EXPECT_FALSE(f.view->presentationState());
    EXPECT_EQ(f.container->subviews().size(), 1u);
    EXPECT_EQ(f.view->center(), center);
  }
}
