/*
 * Feeds a window host the mouse and key events the platform would send, compares the renderer's
 * window painting with a picture made at the same scale, and counts the tasks a still or a
 * changing screen leaves on the run loop. The views a ScreenDriver shows and the host meet in one
 * shared screen, so a test shows its views before it starts the host or paints. The tests that
 * count ticks first run the loop for a second, because showing views and starting the host may
 * leave work that would be counted too.
 */
#include "ScreenDriver.h"
#include "UIKit/CALayer.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIEvent.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITouch.h"
#include "UIKit/WindowHost.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

class Recorder : public UIView {
public:
  using UIView::UIView;
  QStringList log;
  QString typed;
  void touchesBegan(const UITouchList& t, UIEvent*) override { log << "began"; }
  void touchesMoved(const UITouchList& t, UIEvent*) override { log << "moved"; }
  void touchesEnded(const UITouchList& t, UIEvent*) override {
    const CGPoint p = t.front()->locationInView(this);
    log << QStringLiteral("ended %1,%2").arg(p.x()).arg(p.y());
  }
  bool canBecomeFirstResponder() const override { return true; }
  void insertText(const QString& text) override { typed += text; }
  // One UTF-16 unit goes, which is a whole character for the letters typed here; chopping an empty
  // string leaves it empty.
  void deleteBackward() override { typed.chop(1); }
};

// Reaches the host's event handlers as the platform would.
class TestHost : public WindowHost {
public:
  void mouse(QEvent::Type type, const QPointF& at) {
    // The fifth argument is the set of buttons still down after the event, so a release reports
    // none while a press and a move report the left one.
    QMouseEvent event(type, at, at, Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    if (type == QEvent::MouseButtonPress) mousePressEvent(&event);
    else if (type == QEvent::MouseMove) mouseMoveEvent(&event);
    else mouseReleaseEvent(&event);
  }
  void key(int key, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    keyPressEvent(&event);
  }
};

}  // namespace

TEST(WindowHost, MouseBecomesTouchesAndKeysReachTheFirstResponder) {
  ScreenDriver screen;
  auto view = std::make_shared<Recorder>(CGRectMake(100, 100, 100, 100));
  screen.show(view);
  TestHost host;
  host.start();
  EXPECT_FALSE(WindowHost::hasDisplay());
  host.mouse(QEvent::MouseButtonPress, {120, 130});
  host.mouse(QEvent::MouseMove, {140, 130});
  host.mouse(QEvent::MouseButtonRelease, {150, 130});
  // The end reports the release point, not the last move: window point 150,130 in a view placed at
  // 100,100 is 50,30.
  EXPECT_EQ(view->log.join(';'), "began;moved;ended 50,30");

  ASSERT_TRUE(view->becomeFirstResponder());
  host.key(Qt::Key_A, "a");
  // The key code says nothing here; the text the event carries is what must be typed, both
  // characters of it. The backspace after it then takes off only the second.
  host.key(Qt::Key_unknown, QStringLiteral("你好"));
  host.key(Qt::Key_Backspace, {});
  EXPECT_EQ(view->typed, QStringLiteral("a你"));

  EXPECT_EQ(host.renderFrame().size(), QSize(750, 1334));
}

TEST(WindowHost, PaintsAtTheDevicePixelRatioAsSharpAsAPictureAtThatScale) {
  ScreenDriver screen;
  auto label = std::make_shared<UILabel>(CGRectMake(10, 40, 300, 40));
  label->setText(QStringLiteral("高清屏幕上的文字"));
  screen.show(label);
  QImage stripes(30, 30, QImage::Format_ARGB32_Premultiplied);
  // Diagonal stripes, yellow where x + y divides by 3, change from one pixel to the next, so a
  // blurred or shifted copy cannot equal a sharp one.
  for (int y = 0; y < stripes.height(); ++y)
    for (int x = 0; x < stripes.width(); ++x) stripes.setPixelColor(x, y, (x + y) % 3 ? Qt::blue : Qt::yellow);
  // At scale 2 the 30 pixels are 15 points wide, and the 45 point frame stretches them threefold,
  // so the comparison covers a resampled picture as well as text and a mask.
  auto picture = std::make_shared<UIImageView>(UIImage::imageWithQImage(stripes, 2));
  picture->setFrame(CGRectMake(10, 100, 45, 45));
  screen.show(picture);
  auto masked = std::make_shared<UIView>(CGRectMake(100, 100, 60, 60));
  masked->setBackgroundColor(QColor(Qt::red));
  masked->layer().setMask(UIImage::imageWithQImage(stripes));
  screen.show(masked);
  // The ratio 1.5 is the hard one: 45 points become 67.5 pixels, so edges fall between pixels and
  // both ways of painting must round them alike.
  for (const qreal ratio : {2.0, 3.0, 1.5}) {
    SCOPED_TRACE(ratio);
    // A window of a high-density screen: the painter works in points and the device's ratio maps them to pixels.
    const QImage reference = Renderer::renderScreen(ratio);
    QImage window(reference.size(), QImage::Format_ARGB32_Premultiplied);
    // The ratio must be on the image before the painter opens on it, since the painter takes its
    // mapping from points to pixels from there.
    window.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, so without the fill a spot the painter leaves bare
    // would differ from run to run.
    window.fill(Qt::black);
    QPainter painter(&window);
    Renderer::paintScreen(painter);
    painter.end();
    window.setDevicePixelRatio(1);
    EXPECT_TRUE(window == reference) << "the window's pixels differ from a picture made at its scale";
  }
}

// A screen that stands still keeps no timer on the loop, so the program sleeps until something happens; a visible
// change asks for one tick, which follows the responder and then waits again.
TEST(WindowHost, AStillScreenKeepsNoTickAndAChangeAsksForOne) {
  ScreenDriver screen;
  auto view = std::make_shared<Recorder>(CGRectMake(100, 100, 100, 100));
  screen.show(view);
  TestHost host;
  host.start();
  auto& loop = RunLoop::main();
  // A repeating timer would still be on the loop after this second, so a count of zero means that
  // nothing renews itself.
  loop.runFor(1.0);
  EXPECT_EQ(loop.scheduledTaskCount(), 0u);

  view->setBackgroundColor(QColor(Qt::green));
  // The count is read before the loop turns: the change itself puts the tick on the loop.
  EXPECT_EQ(loop.scheduledTaskCount(), 1u);
  view->setAlpha(0.5);
  EXPECT_EQ(loop.scheduledTaskCount(), 1u) << "one tick for every change until it comes";
  loop.runFor(1.0);
  EXPECT_EQ(loop.scheduledTaskCount(), 0u);
}

// The screens of other tabs and those under a pushed screen are out of the window: whatever they change (a
// banner turning, a list laid out, a picture fading in) asks for no frame; showing them again does.
TEST(WindowHost, ChangesOutOfTheWindowAskForNoTick) {
  ScreenDriver screen;
  auto shown = std::make_shared<Recorder>(CGRectMake(0, 0, 100, 100));
  screen.show(shown);
  // Never shown on the screen, so this view and its child have no window until the end of the
  // test.
  auto away = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
  auto child = std::make_shared<UILabel>(CGRectMake(0, 0, 50, 20));
  away->addSubview(child);
  TestHost host;
  host.start();
  auto& loop = RunLoop::main();
  loop.runFor(1.0);
  ASSERT_EQ(loop.scheduledTaskCount(), 0u);

  // The changes build on each other: the child stays hidden from the third one on, and the last
  // takes it out and puts it back.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"frame", [&] { child->setFrame(CGRectMake(10, 10, 50, 20)); }},
      {"alpha", [&] { away->setAlpha(0.5); }},
      {"hidden", [&] { child->setHidden(true); }},
      {"drawing", [&] { child->setText(QStringLiteral("新")); }},
      {"layout", [&] { away->setNeedsLayout(), away->layoutIfNeeded(); }},
      {"subviews", [&] { child->removeFromSuperview(), away->addSubview(child); }},
  };
  for (const auto& [name, change] : changes) {
    change();
    EXPECT_EQ(loop.scheduledTaskCount(), 0u) << name;
  }

  // The same views now ask for a tick, which shows that the zeros above come from being out of the
  // window and not from a count that never moves.
  shown->addSubview(away);
  EXPECT_EQ(loop.scheduledTaskCount(), 1u) << "a view entering the window is painted";
  // Spends the tick asked for by the entry; left pending, it would pass for the one the removal
  // must ask for.
  loop.runFor(1.0);
  away->removeFromSuperview();
  EXPECT_EQ(loop.scheduledTaskCount(), 1u) << "and leaving it too";
  loop.runFor(1.0);
  child->setAlpha(0.2);
  EXPECT_EQ(loop.scheduledTaskCount(), 0u);
}
