#include "ScreenDriver.h"
#include "UIKit/UIEvent.h"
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
  void deleteBackward() override { typed.chop(1); }
};

// Reaches the host's event handlers as the platform would.
class TestHost : public WindowHost {
public:
  void mouse(QEvent::Type type, const QPointF& at) {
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
  EXPECT_EQ(view->log.join(';'), "began;moved;ended 50,30");

  ASSERT_TRUE(view->becomeFirstResponder());
  host.key(Qt::Key_A, "a");
  host.key(Qt::Key_unknown, QStringLiteral("你好"));
  host.key(Qt::Key_Backspace, {});
  EXPECT_EQ(view->typed, QStringLiteral("a你"));

  EXPECT_EQ(host.renderFrame().size(), QSize(750, 1334));
}
