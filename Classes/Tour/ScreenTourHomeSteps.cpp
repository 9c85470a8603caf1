// The "精选" tab's pictures: the first-use overlay dismissed by taps as a user would, the recommend channel at
// the top and scrolled down, every channel page that is built, and the search screen with a typed query.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"
#include "Shell/VLHomeMainGuideFirstView.h"
#include "Shell/VLHomeMainGuideSecondView.h"
#include "Shell/rootViewController.h"

#include "Foundation/RunLoop.h"
#include "Home/VLHomeMainTableViewController.h"
#include "Home/VLMainViewController.h"
#include "Home/VLSearchViewController.h"
#include "Other/VLAllTypeInfoModel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITextField.h"

#include <algorithm>

namespace {

// Seconds for the delayed search, its answer and the results' own delay.
constexpr double kSearchWait = 2.0;

// A short tap, as a user dismisses an overlay step.
constexpr double kTourTapSeconds = 0.05;

std::shared_ptr<VLMainViewController> channelContainer(ScreenTour& tour) {
  if (!tour.selectTab(0)) return nullptr;
  auto root = ScreenTour::rootScreen();
  return root ? root->mainViewController() : nullptr;
}

bool dismissGuide(ScreenTour& tour) {
  if (!tour.selectTab(0)) return false;
  auto root = ScreenTour::rootScreen();
  // No overlay after the first launch: nothing to dismiss.
  if (ScreenTour::touchView(root->homeMainGuideFirstView(), kTourTapSeconds)) tour.settle();
  if (ScreenTour::touchView(root->homeMainGuideSecondView(), kTourTapSeconds)) tour.settle();
  return true;
}

bool recommendChannel(ScreenTour& tour) {
  auto container = channelContainer(tour);
  if (!container || !container->recViewController()) return tour.fail(QStringLiteral("no channel container"));
  auto table = container->recViewController()->tableView();
  container->scrol()->setContentOffset(CGPoint(0, 0));
  table->setContentOffset(CGPoint(0, 0));
  tour.settle();
  if (!tour.save(QStringLiteral("home-recommend"))) return false;
  table->setContentOffset(
      CGPoint(0, std::min(table->maximumContentOffset().y(), UIScreen::mainScreen().bounds().height())));
  tour.settle();
  const bool saved = tour.save(QStringLiteral("home-recommend-scrolled"));
  table->setContentOffset(CGPoint(0, 0));
  return saved;
}

bool channelPages(ScreenTour& tour) {
  auto container = channelContainer(tour);
  if (!container) return tour.fail(QStringLiteral("no channel container"));
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  for (int page = 0; page < VLMainViewController::kPageCount; ++page) {
    // A channel page is made when the pager first shows it.
    container->scrol()->setContentOffset(CGPoint(page * W, 0));
    if (!container->tableVCArray()[size_t(page)]) continue;
    tour.settle();
    if (!tour.save(QStringLiteral("home-page%1").arg(page))) return false;
  }
  container->scrol()->setContentOffset(CGPoint(0, 0));
  return true;
}

bool search(ScreenTour& tour) {
  if (!channelContainer(tour)) return tour.fail(QStringLiteral("no channel container"));
  auto screen = std::make_shared<VLSearchViewController>();
  QStringList names;
  VLThreeSortList nodes;
  for (const auto& group : VLAllTypeInfoModel::newinstance()->allTypeArray) {
    for (const auto& two : group) {
      for (const auto& three : two->subArray) {
        names << three->name;
        nodes << three;
      }
    }
  }
  screen->setAllType3StringArray(names);
  screen->setAllType3Array(nodes);
  if (!tour.push(screen)) return false;
  if (!screen->searchBar()->searchField()->isFirstResponder())
    return tour.fail(QStringLiteral("the search field does not take the keys"));
  screen->searchBar()->insertText(QStringLiteral("学"));
  RunLoop::main().runFor(kSearchWait);
  tour.settle();
  RunLoop::main().runFor(kSearchWait);
  return tour.save(QStringLiteral("home-search"));
}

}  // namespace

namespace ScreenTourSteps {

void addHomeSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("home-guide"), dismissGuide);
  tour.addStep(QStringLiteral("home-recommend"), recommendChannel);
  tour.addStep(QStringLiteral("home-pages"), channelPages);
  tour.addStep(QStringLiteral("home-search"), search);
}

}  // namespace ScreenTourSteps
