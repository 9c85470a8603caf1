/*
 * Drives the launched application through a fixed series of screens and saves a PNG of each.
 * Before a picture the main loop runs until requests and animations have had their time, then the
 * windows are laid out, rendered and checked for content. The first failure sets error_ and stops
 * the tour, leaving the application running; it is ended only after the last picture.
 */
#include "ScreenTour.h"

#include "Shell/VLUserGuideViewController.h"
#include "Shell/rootViewController.h"

#include "Foundation/RunLoop.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UIWindow.h"

#include <QDir>
#include <QImage>

namespace {

// Every controller the key window shows, bottom first.
std::vector<std::shared_ptr<UIViewController>> shownControllers() {
  std::vector<std::shared_ptr<UIViewController>> chain;
  auto window = UIWindow::keyWindow();
  if (!window) return chain;
  for (auto controller = window->rootViewController(); controller; controller = controller->presentedViewController()) {
    chain.push_back(controller);
  }
  return chain;
}

// An image of one single colour counts as blank, whatever the colour. The null test comes first
// because pixel (0, 0) exists only in a non-null image.
bool isBlank(const QImage& image) {
  if (image.isNull()) return true;
  // In this format each pixel is one 32-bit QRgb, which the cast of the scan line below relies on.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const QRgb first = rgb.pixel(0, 0);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      if (line[x] != first) return false;
    }
  }
  return true;
}

}  // namespace

ScreenTour::ScreenTour(const QString& directory) : directory_(directory) {}

QString ScreenTour::topScreenName() {
  const auto chain = shownControllers();
  return chain.empty() ? QString() : chain.back()->className();
}

std::shared_ptr<rootViewController> ScreenTour::rootScreen() {
  for (const auto& controller : shownControllers()) {
    if (auto root = std::dynamic_pointer_cast<rootViewController>(controller)) return root;
  }
  return nullptr;
}

// Waits for requests, gives animations their time, then waits for requests started meanwhile. At
// worst this takes about 20 + 0.6 + 20 = 40.6 seconds.
void ScreenTour::settle() {
  auto& loop = RunLoop::main();
  const auto quiet = [&loop] { return loop.externalWork() == 0; };
  loop.runUntil(quiet, kAnswerLimit);
  loop.runFor(kSettleTime);
  loop.runUntil(quiet, kAnswerLimit);
}

bool ScreenTour::run() {
  if (!QDir().mkpath(directory_)) {
    error_ = QStringLiteral("cannot make the folder %1").arg(directory_);
    return false;
  }
  settle();
  // Taken before enterRootScreen(), which may leave the guide that a first launch shows.
  if (!save(QStringLiteral("1-launch.png"))) return false;
  if (!enterRootScreen()) return false;
  // rootScreen() is looked up again without a null test because enterRootScreen() has just
  // returned true.
  auto tabs = rootScreen()->rootTabBarController();
  if (!tabs || tabs->viewControllers().size() < 4) {
    error_ = QStringLiteral("the root screen has no four tabs");
    return false;
  }
  for (int index = 0; index < 4; ++index) {
    tabs->setSelectedIndex(index);
    settle();
    // Number 1 belongs to the launch picture, so index 0 gives 2-tab1.png and index 3 gives
    // 5-tab4.png.
    if (!save(QStringLiteral("%1-tab%2.png").arg(index + 2).arg(index + 1))) return false;
  }
  endApplication();
  return true;
}

bool ScreenTour::enterRootScreen() {
  if (rootScreen()) return true;
  // The loop walks a list collected beforehand, so the screens changed by enter() do not disturb
  // it.
  for (const auto& controller : shownControllers()) {
    if (auto guide = std::dynamic_pointer_cast<VLUserGuideViewController>(controller)) {
      guide->enter();
      settle();
      break;
    }
  }
  if (rootScreen()) return true;
  error_ = QStringLiteral("no root screen after launch (showing %1)").arg(topScreenName());
  return false;
}

bool ScreenTour::save(const QString& name) {
  // Pending layout is done first, so that the frame shows the current state of each window.
  for (const auto& window : UIWindow::windows()) window->layoutIfNeeded();
  const QImage frame = Renderer::renderScreen();
  if (isBlank(frame)) {
    error_ = QStringLiteral("%1: the screen is blank").arg(name);
    return false;
  }
  const QString path = QDir(directory_).filePath(name);
  if (!frame.save(path, "PNG")) {
    error_ = QStringLiteral("cannot write %1").arg(path);
    return false;
  }
  // Listed only once written, so after a failure files() still names the pictures that were saved.
  files_.append(path);
  return true;
}

void ScreenTour::endApplication() {
  auto& application = UIApplication::sharedApplication();
  application.resignActive();
  application.enterBackground();
  application.terminate();
}
