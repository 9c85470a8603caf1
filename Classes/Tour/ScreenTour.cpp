/*
 * Runs a list of named steps against the live application and keeps a numbered picture of each
 * screen they save. A step brings up a screen, settles until outside work is quiet, then saves,
 * which also checks the picture for blankness and legibility. Steps share the list of saved files,
 * the clock and failure_, through which a failing helper tells run() its reason. The launch step
 * must come first, since its failure ends the tour while later ones are only noted as skipped.
 * Pictures are finished before the application is ended.
 */
#include "ScreenTour.h"

#include "Tour/ScreenLegibility.h"
#include "Tour/ScreenTourPictureWriter.h"
#include "Tour/ScreenTourSteps.h"
#include "Shell/VLAppRoutes.h"
#include "Shell/VLUserGuideViewController.h"
#include "Shell/rootViewController.h"

#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UIView.h"
#include "UIKit/UIWindow.h"
#include "UIKit/UserInput.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

// Every controller the key window shows, bottom first.
std::vector<std::shared_ptr<UIViewController>> shownControllers() {
  std::vector<std::shared_ptr<UIViewController>> chain;
  auto window = UIWindow::keyWindow();
  if (!window) return chain;
  // Only the chain of presented controllers is followed: the tabs and navigation stacks inside a
  // controller are not listed.
  for (auto controller = window->rootViewController(); controller; controller = controller->presentedViewController()) {
    chain.push_back(controller);
  }
  return chain;
}

// An opaque pixel of a premultiplied picture is its own colour; others need the conversion to compare.
bool isOpaque(QRgb pixel) { return qAlpha(pixel) == 255; }

// Compares the screen's own pixels first: converting every picture only to find its first pixels differ cost a
// copy of the whole screen each time.
bool hasTwoOpaqueColours(const QImage& image) {
  // False means "not proven here", not "one colour": isBlank then decides with the slower
  // conversion.
  if (image.format() != QImage::Format_ARGB32_Premultiplied) return false;
  const QRgb first = image.pixel(0, 0);
  if (!isOpaque(first)) return false;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] != first) return isOpaque(line[x]);
    }
  }
  return false;
}

// A null picture counts as blank. A picture of a single colour is read to its end, as no earlier
// pixel can settle it.
bool isBlank(const QImage& image) {
  if (image.isNull()) return true;
  if (hasTwoOpaqueColours(image)) return false;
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

ScreenTour::ScreenTour(const QString& directory, double deadlineSeconds, Coverage coverage)
    : directory_(directory), deadline_(deadlineSeconds), pictures_(std::make_unique<ScreenTourPictureWriter>()) {
  // The shell steps go in first so that the launch step has index 0, which run() treats
  // differently from the rest.
  addShellSteps();
  if (coverage == Coverage::Everything) ScreenTourSteps::addAll(*this);
}

ScreenTour::~ScreenTour() = default;

void ScreenTour::addStep(const QString& name, Step step) { steps_.push_back({name, std::move(step)}); }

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

// The view must be in a window, as the press is made where it shows. True says that the press was
// made, not that anything answered it.
bool ScreenTour::touchView(const std::shared_ptr<UIView>& view, double seconds) {
  if (!view || !UIWindow::keyWindow() || !view->window()) return false;
  UserInput().longPress(view.get(), seconds);
  return true;
}

// True says that the text was found and tapped. The tap is not followed by a wait, so a caller
// that needs its effect has to settle.
bool ScreenTour::tapText(const QString& text) {
  auto* view = UserInput::findByText(text);
  if (view) UserInput().tap(view);
  return view != nullptr;
}

// Goes below zero once the deadline has passed: a deadline of 60 with 61500 ms elapsed gives -1.5.
double ScreenTour::secondsLeft() const { return deadline_ - clock_.elapsed() / 1000.0; }

void ScreenTour::settle() {
  auto& loop = RunLoop::main();
  const auto quiet = [&loop] { return loop.externalWork() == 0; };
  // Worked out anew for each pass, so the waits shrink as the deadline nears; a time left below
  // zero becomes a wait of 0.
  const auto limit = [this] { return qBound(0.0, secondsLeft(), kAnswerLimit); };
  // An answer that arrives starts animations and timers of its own (a refresh header closing, pictures
  // fading in): the clock runs on after the last answer, and again if that started more outside work.
  for (int pass = 0; pass < kSettlePasses; ++pass) {
    loop.runUntil(quiet, limit());
    loop.runFor(kSettleTime);
    // Still quiet after the pause means that nothing new was started. The number of passes bounds
    // a screen that keeps asking for more.
    if (quiet()) break;
  }
}

bool ScreenTour::run() {
  clock_.start();
  // The steps open screens by route, whoever started the tour.
  VLAppRoutes::registerAll();
  if (!QDir().mkpath(directory_)) {
    error_ = QStringLiteral("cannot make the folder %1").arg(directory_);
    return false;
  }
  for (std::size_t index = 0; index < steps_.size(); ++index) {
    const NamedStep& named = steps_[index];
    // The deadline is looked at between steps, so a step under way is not cut off. Once it has
    // passed, the remaining steps are each listed as skipped.
    if (secondsLeft() <= 0) {
      skipped_.append(QStringLiteral("%1: out of time").arg(named.name));
      continue;
    }
    // Cleared so that a step failing without a reason is not reported with the one before it.
    failure_.clear();
    if (named.step(*this)) continue;
    const QString why = failure_.isEmpty() ? QStringLiteral("cannot be taken") : failure_;
    if (index == 0) {
      error_ = why;
      return false;
    }
    skipped_.append(QStringLiteral("%1: %2").arg(named.name, why));
    NSLog(QStringLiteral("tour: skipped %1: %2").arg(named.name, why));
    // A failed step may leave a pushed or presented screen behind, which the next step would
    // otherwise start from.
    backToRoot();
  }
  // Pictures can still fail at this point, so their outcome is collected before the application
  // ends.
  if (!finishPictures()) return false;
  endApplication();
  return true;
}

bool ScreenTour::finishPictures() {
  // Read before the loop, because removing failed paths from files_ would move another picture to
  // the front.
  const QString launchPicture = files_.value(0);
  for (const QString& path : pictures_->finish()) {
    files_.removeAll(path);
    const QString why = QStringLiteral("cannot write %1").arg(path);
    if (path == launchPicture) {
      error_ = why;
      return false;
    }
    // The base name keeps the number: "03-tab2.png" is listed as "03-tab2", unlike a skipped step,
    // which is listed by its plain name.
    skipped_.append(QStringLiteral("%1: %2").arg(QFileInfo(path).completeBaseName(), why));
    NSLog(QStringLiteral("tour: %1").arg(why));
  }
  return true;
}

bool ScreenTour::fail(const QString& reason) {
  failure_ = reason;
  return false;
}

void ScreenTour::addShellSteps() {
  addStep(QStringLiteral("launch"), [](ScreenTour& tour) {
    tour.settle();
    return tour.save(QStringLiteral("launch"));
  });
  for (int index = 0; index < 4; ++index) {
    // The index is captured by value, since the step runs long after this loop has ended. Index 0
    // becomes "tab1", index 3 "tab4".
    addStep(QStringLiteral("tab%1").arg(index + 1), [index](ScreenTour& tour) {
      return tour.selectTab(index) && tour.save(QStringLiteral("tab%1").arg(index + 1));
    });
  }
}

bool ScreenTour::selectTab(int index) {
  if (!enterRootScreen()) return false;
  auto tabs = rootScreen()->rootTabBarController();
  // Indexes count from 0 and the message from 1: with three tabs, index 3 fails as "no tab 4".
  if (!tabs || index >= int(tabs->viewControllers().size()))
    return fail(QStringLiteral("the root screen has no tab %1").arg(index + 1));
  tabs->setSelectedIndex(index);
  settle();
  return true;
}

std::shared_ptr<UINavigationController> ScreenTour::visibleNavigationController() {
  if (!enterRootScreen()) return nullptr;
  auto tabs = rootScreen()->rootTabBarController();
  return tabs ? std::dynamic_pointer_cast<UINavigationController>(tabs->selectedViewController()) : nullptr;
}

bool ScreenTour::push(const std::shared_ptr<UIViewController>& screen) {
  if (!screen) return fail(QStringLiteral("no screen to push"));
  auto navigation = visibleNavigationController();
  if (!navigation) return fail(QStringLiteral("no navigation controller to push on"));
  // Pushed without animation, so the picture does not catch the screen halfway in.
  navigation->pushViewController(screen, false);
  settle();
  return true;
}

void ScreenTour::backToRoot() {
  auto root = rootScreen();
  // Without a root screen there is nothing to go back to, and the guide, if it shows, is left
  // alone.
  if (!root) return;
  // The presented screen goes first, then the selected tab's stack is popped beneath it.
  if (root->presentedViewController()) root->dismissViewControllerAnimated(false);
  if (auto navigation = visibleNavigationController()) navigation->popToRootViewControllerAnimated(false);
  settle();
}

bool ScreenTour::enterRootScreen() {
  if (rootScreen()) return true;
  // The list holds shared pointers, so the guide stays alive through enter() even if the window
  // lets go of it.
  for (const auto& controller : shownControllers()) {
    if (auto guide = std::dynamic_pointer_cast<VLUserGuideViewController>(controller)) {
      guide->enter();
      settle();
      break;
    }
  }
  if (rootScreen()) return true;
  return fail(QStringLiteral("no root screen after launch (showing %1)").arg(topScreenName()));
}

bool ScreenTour::save(const QString& name) {
  // Pending layout is done first, so that the picture shows the views in their final places.
  for (const auto& window : UIWindow::windows()) window->layoutIfNeeded();
  const QImage frame = Renderer::renderScreen();
  if (isBlank(frame)) return fail(QStringLiteral("%1: the screen is blank").arg(name));
  // The number counts pictures saved, not steps: after "01-launch.png" and "02-tab1.png" comes
  // "03-tab2.png", but if tab1 was skipped, tab2 gets 02.
  const QString fileName = QStringLiteral("%1-%2.png").arg(files_.size() + 1, 2, 10, QLatin1Char('0')).arg(name);
  const QString path = QDir(directory_).filePath(fileName);
  if (!pictures_->write(frame, path)) return fail(QStringLiteral("cannot write %1").arg(path));
  files_.append(path);
  // The check repaints parts of the live screen and compares them with this frame, so nothing may
  // change the screen between the two. Findings are logged and kept but do not fail the step.
  for (const QString& finding : ScreenLegibility::check(name, frame)) {
    NSLog(QStringLiteral("tour: illegible: %1").arg(finding));
    illegible_.append(finding);
  }
  return true;
}

// The calls follow the order of an app's life cycle: inactive, then background, then terminated.
void ScreenTour::endApplication() {
  auto& application = UIApplication::sharedApplication();
  application.resignActive();
  application.enterBackground();
  application.terminate();
}
