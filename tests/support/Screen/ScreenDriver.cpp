#include "ScreenDriver.h"

#include "Foundation/RunLoop.h"
#include "TestEnvironment.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIEvent.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITouch.h"
#include "UIKit/UIViewController.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

constexpr double kTapHold = 0.05;

void visitTree(UIView& view, const std::function<void(UIView&)>& visit) {
  visit(view);
  for (const auto& subview : std::vector(view.subviews())) visitTree(*subview, visit);
}

// Every case starts without windows, first responder or cached named images, on the default screen.
struct ScreenReset {
  ScreenReset() {
    TestEnvironment::registerPerTestReset([] {
      UIWindow::resetAll();
      UIScreen::mainScreen().reset();
      UIImage::clearNamedCache();
    });
  }
} screenReset;

}  // namespace

ScreenDriver::ScreenDriver() : window_(std::make_shared<UIWindow>(UIScreen::mainScreen().bounds())) {
  window_->setBackgroundColor(Qt::white);
  window_->makeKeyAndVisible();
}

void ScreenDriver::show(const std::shared_ptr<UIViewController>& controller) {
  window_->setRootViewController(controller);
  window_->layoutIfNeeded();
  RunLoop::main().runFor(0);
}

void ScreenDriver::show(const std::shared_ptr<UIView>& view) {
  if (view->bounds().isEmpty()) view->setFrame(window_->bounds());
  window_->addSubview(view);
  window_->layoutIfNeeded();
  RunLoop::main().runFor(0);
}

void ScreenDriver::runFor(double seconds) { RunLoop::main().runFor(seconds); }

void ScreenDriver::forEachView(const std::function<void(UIView&)>& visit) const {
  auto windows = UIWindow::windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) visitTree(**it, visit);
}

bool ScreenDriver::isVisible(const UIView& view) {
  for (const UIView* v = &view; v; v = v->superview()) {
    if (v->isHidden() || v->alpha() < 0.01) return false;
  }
  return view.window() != nullptr;
}

UIView* ScreenDriver::findByText(const QString& text) const {
  return find<UIView>([&text](const UIView& v) { return v.accessibilityText() == text && isVisible(v); });
}

UIView* ScreenDriver::findByTextContaining(const QString& part) const {
  return find<UIView>([&part](const UIView& v) { return v.accessibilityText().contains(part) && isVisible(v); });
}

UIView* ScreenDriver::findByTag(qint64 tag) const {
  return find<UIView>([tag](const UIView& v) { return v.tag() == tag && isVisible(v); });
}

UIView* ScreenDriver::findByAccessibilityLabel(const QString& label) const {
  return find<UIView>([&label](const UIView& v) { return v.accessibilityLabel() == label && isVisible(v); });
}

QStringList ScreenDriver::visibleTexts() const {
  QStringList texts;
  for (auto* view : findAll<UIView>([](const UIView& v) { return !v.accessibilityText().isEmpty() && isVisible(v); }))
    texts << view->accessibilityText();
  return texts;
}

// Touches

UIWindow& ScreenDriver::target() const {
  auto key = UIWindow::keyWindow();
  return key ? *key : *window_;
}

void ScreenDriver::send(const std::shared_ptr<UITouch>& touch, UITouchPhase phase) {
  touch->setPhase(phase);
  touch->setTimestamp(RunLoop::main().now());
  UIEvent event({touch}, touch->timestamp());
  UIWindow* window = touch->window() ? touch->window() : &target();
  auto keep = std::static_pointer_cast<UIWindow>(window->sharedView());
  keep->sendEvent(event);
}

std::shared_ptr<UITouch> ScreenDriver::touchDown(const CGPoint& pointInWindow) {
  auto touch = std::make_shared<UITouch>();
  touch->setLocationInWindow(pointInWindow);
  touch->setLocationInWindow(pointInWindow);
  send(touch, UITouchPhase::Began);
  return touch;
}

void ScreenDriver::touchMove(const std::shared_ptr<UITouch>& touch, const CGPoint& pointInWindow) {
  touch->setLocationInWindow(pointInWindow);
  send(touch, UITouchPhase::Moved);
}

void ScreenDriver::touchUp(const std::shared_ptr<UITouch>& touch) { send(touch, UITouchPhase::Ended); }

void ScreenDriver::touchCancel(const std::shared_ptr<UITouch>& touch) { send(touch, UITouchPhase::Cancelled); }

void ScreenDriver::tap(const CGPoint& pointInWindow) {
  auto touch = touchDown(pointInWindow);
  RunLoop::main().runFor(kTapHold);
  touchUp(touch);
  RunLoop::main().runFor(0);
}

void ScreenDriver::tap(const UIView* view) {
  if (!view) return;
  tap(view->convertPointToView(view->bounds().center(), nullptr));
}

void ScreenDriver::tapText(const QString& text) { tap(findByText(text)); }

void ScreenDriver::drag(const CGPoint& from, const CGPoint& to, int steps, double seconds) {
  steps = std::max(1, steps);
  auto touch = touchDown(from);
  for (int i = 1; i <= steps; ++i) {
    RunLoop::main().runFor(seconds / steps);
    touchMove(touch, from + (to - from) * (double(i) / steps));
  }
  touchUp(touch);
  RunLoop::main().runFor(0);
}

void ScreenDriver::longPress(const CGPoint& pointInWindow, double seconds) {
  auto touch = touchDown(pointInWindow);
  RunLoop::main().runFor(seconds);
  touchUp(touch);
  RunLoop::main().runFor(0);
}

void ScreenDriver::longPress(const UIView* view, double seconds) {
  if (!view) return;
  longPress(view->convertPointToView(view->bounds().center(), nullptr), seconds);
}

bool ScreenDriver::type(const QString& text) {
  UIResponder* responder = UIResponder::currentFirstResponder();
  if (!responder) return false;
  for (const QChar c : text) {
    responder = UIResponder::currentFirstResponder();
    if (!responder) return false;
    if (c == QLatin1Char('\b')) responder->deleteBackward();
    else responder->insertText(QString(c));
  }
  RunLoop::main().runFor(0);
  return true;
}

// Screenshots

QImage ScreenDriver::screenshot() const { return Renderer::renderScreen(); }

QString ScreenDriver::saveScreenshot(const QString& path) const {
  QString file = path;
  if (QFileInfo(path).fileName() == path) {
    const QString folder = qEnvironmentVariableIsSet("VORLA_SCREENSHOTS") ? qEnvironmentVariable("VORLA_SCREENSHOTS")
                                                                          : QStringLiteral("screens");
    QDir().mkpath(folder);
    file = QDir(folder).filePath(path);
  } else {
    QDir().mkpath(QFileInfo(path).absolutePath());
  }
  if (!file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) file += QLatin1String(".png");
  return screenshot().save(file, "PNG") ? QFileInfo(file).absoluteFilePath() : QString();
}
