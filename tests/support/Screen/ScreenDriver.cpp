/*
 * Puts test content into a window of its own, lets layout and due work run, and turns the rendered
 * screen into PNG files. The constructor makes that window key and visible, so it is ready before
 * the first show(). A static object registers the reset of the windows, screen and image cache
 * before any case runs.
 */
#include "ScreenDriver.h"

#include "Foundation/RunLoop.h"
#include "TestEnvironment.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIViewController.h"

#include <QDir>
#include <QFileInfo>

namespace {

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
  // Only an empty view is resized, and this has to happen before the layout pass uses its frame.
  if (view->bounds().isEmpty()) view->setFrame(window_->bounds());
  window_->addSubview(view);
  window_->layoutIfNeeded();
  RunLoop::main().runFor(0);
}

void ScreenDriver::runFor(double seconds) { RunLoop::main().runFor(seconds); }

// Screenshots

QImage ScreenDriver::screenshot() const { return Renderer::renderScreen(); }

QString ScreenDriver::saveScreenshot(const QString& path) const {
  QString file = path;
  // True only for a path without a folder part: "a.png" qualifies, while "out/a.png" and "./a.png"
  // keep their own folder, which is created if needed.
  if (QFileInfo(path).fileName() == path) {
    const QString folder = qEnvironmentVariableIsSet("VORLA_SCREENSHOTS") ? qEnvironmentVariable("VORLA_SCREENSHOTS")
                                                                          : QStringLiteral("screens");
    QDir().mkpath(folder);
    file = QDir(folder).filePath(path);
  } else {
    QDir().mkpath(QFileInfo(path).absolutePath());
  }
  // Added after the folder is settled, and only when missing in either case: "login" becomes
  // "login.png", "login.PNG" stays.
  if (!file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) file += QLatin1String(".png");
  return screenshot().save(file, "PNG") ? QFileInfo(file).absoluteFilePath() : QString();
}
