// The community's post lists in the picture tour (logged in): the topic posts screen with its header and edit
// button, a pull held past 65 points, the end of the list after its last page, the nearby posts around a place
// and around the device's replayed location, the in-app web page on the content server's sample page (opened
// directly: links in posts need a public host name) and a topic without posts.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Community/Feeds/TaviNearbyFeedViewController.h"
#include "Community/Feeds/TaviTopicFeedViewController.h"
#include "Community/Feeds/TaviWebViewController.h"
#include "Device/LocationReplaySource.h"
#include "Foundation/RunLoop.h"
#include "Other/VLServerBase.h"
#include "UIKit/UINavigationController.h"

#include <cmath>

namespace {

constexpr int kListTab = 1;
// The second sample campus and its posts (the content server's sample).
constexpr double kCampusLongitude = 116.3264;
constexpr double kCampusLatitude = 40.0036;
constexpr double kMetresPerDegreeLatitude = 6371000.0 * M_PI / 180.0;

bool listWaitFor(const std::function<bool()>& done) {
  RunLoop::main().runUntil(done, ScreenTour::kAnswerLimit);
  return done();
}

// The topic of that id as the kit lists it; null when the server has none.
CommunityTopicRef listTopic(const QString& topicId) {
  auto request = CommunityListRequest::allTopics(50);
  CommunityTopicRef found;
  bool answered = false;
  request->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
    for (const CommunityTopicRef& topic : communityRecordsOf<CommunityTopicRef>(list))
      if (topic->topicId == topicId) found = topic;
    answered = true;
  });
  listWaitFor([&] { return answered; });
  return found;
}

template <class Screen>
std::shared_ptr<Screen> pushList(ScreenTour& tour, std::shared_ptr<Screen> screen) {
  tour.backToRoot();
  // As on the stacks that open them (a post's detail, the community users' screens): no tab bar.
  screen->setHidesBottomBarWhenPushed(true);
  if (!tour.selectTab(kListTab) || !tour.push(screen)) return nullptr;
  return screen;
}

bool rowsShown(const TaviFeedTableViewController& screen) {
  return screen.feedsTableView() && !screen.feedsTableView()->feedStyleList().isEmpty() &&
         screen.feedsTableView()->isLoadFinish();
}

std::shared_ptr<TaviTopicFeedViewController> openTopic(ScreenTour& tour, const QString& topicId) {
  const CommunityTopicRef topic = listTopic(topicId);
  auto screen = topic ? pushList(tour, TaviTopicFeedViewController::initWithTopic(topic)) : nullptr;
  if (!screen || !listWaitFor([&] { return screen->feedsTableView()->isLoadFinish(); })) return nullptr;
  tour.settle();
  return screen;
}

bool topicPosts(ScreenTour& tour) {
  auto screen = openTopic(tour, QStringLiteral("t7"));
  if (!screen || !rowsShown(*screen)) return tour.fail(QStringLiteral("no posts on the topic posts screen"));
  if (!tour.save(QStringLiteral("community-list-topic"))) return false;
  auto table = screen->feedsTableView();
  table->setContentOffset(CGPoint(0, -70));
  tour.settle();
  const bool saved = tour.save(QStringLiteral("community-list-pull-release"));
  table->setContentOffset(CGPoint(0, 0));
  tour.settle();
  return saved;
}

bool listEnd(ScreenTour& tour) {
  auto screen = openTopic(tour, QStringLiteral("t7"));
  if (!screen) return tour.fail(QStringLiteral("no topic posts screen"));
  auto table = screen->feedsTableView();
  while (table->haveNextPage()) {
    table->loadNextPageDataFromServer({});
    if (!listWaitFor([&] { return table->isLoadFinish(); })) return tour.fail(QStringLiteral("a page did not come"));
  }
  tour.settle();
  table->setContentOffset(table->maximumContentOffset());
  table->scrollViewDidEndDragging(*table, false);
  tour.settle();
  return tour.save(QStringLiteral("community-list-end"));
}

bool nearbyPlace(ScreenTour& tour) {
  CommunityLocation gate;
  gate.longitude = kCampusLongitude;
  gate.latitude = kCampusLatitude;
  auto screen = pushList(tour, TaviNearbyFeedViewController::initWithLocation(gate, QStringLiteral("清华大学")));
  if (!screen || !listWaitFor([&] { return rowsShown(*screen); }))
    return tour.fail(QStringLiteral("no posts around the place"));
  tour.settle();
  return tour.save(QStringLiteral("community-list-nearby-place"));
}

CLLocation northOfGate(double metres) {
  return CLLocation(kCampusLatitude + metres / kMetresPerDegreeLatitude, kCampusLongitude);
}

bool nearbyDevice(ScreenTour& tour) {
  // The device walks 60 metres (a new page) and then 40 more (under the filter: no new page).
  auto replay = std::make_shared<LocationReplaySource>(QList<LocationReplaySource::Fix>{
      {0, northOfGate(0)}, {5, northOfGate(60)}, {10, northOfGate(100)}});
  CLLocationManager::setSourceFactory([replay] { return replay; });
  CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
  auto screen = std::make_shared<TaviNearbyFeedViewController>();
  screen->setTitle(QStringLiteral("附近"));
  screen = pushList(tour, screen);
  const bool shown = screen && listWaitFor([&] { return rowsShown(*screen); });
  if (shown) RunLoop::main().runFor(11);
  if (shown) listWaitFor([&] { return screen->feedsTableView()->isLoadFinish(); });
  tour.settle();
  const bool saved = shown && tour.save(QStringLiteral("community-list-nearby-device"));
  tour.backToRoot();
  CLLocationManager::useDefaultSource();
  return shown ? saved : tour.fail(QStringLiteral("no posts around the device"));
}

bool webPage(ScreenTour& tour) {
  auto screen = pushList(tour, TaviWebViewController::initWithUrl(VLServerBase::serverRoot() +
                                                                 QStringLiteral("/community/sample-page.html")));
  if (!screen || !listWaitFor([&] { return screen->hasLoadedPage(); }))
    return tour.fail(QStringLiteral("the sample page did not open"));
  // The page's picture is drawn after the load.
  listWaitFor([] { return RunLoop::main().externalWork() == 0; });
  tour.settle();
  return tour.save(QStringLiteral("community-list-web"));
}

bool emptyList(ScreenTour& tour) {
  auto screen = openTopic(tour, QStringLiteral("t8"));
  if (!screen || screen->feedsTableView()->noDataTipLabel()->isHidden())
    return tour.fail(QStringLiteral("the empty topic shows no empty-list label"));
  return tour.save(QStringLiteral("community-list-empty"));
}

}  // namespace

namespace ScreenTourSteps {

void addCommunityListSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("community-list-topic"), topicPosts);
  tour.addStep(QStringLiteral("community-list-end"), listEnd);
  tour.addStep(QStringLiteral("community-list-nearby-place"), nearbyPlace);
  tour.addStep(QStringLiteral("community-list-nearby-device"), nearbyDevice);
  tour.addStep(QStringLiteral("community-list-web"), webPage);
  tour.addStep(QStringLiteral("community-list-empty"), emptyList);
}

}  // namespace ScreenTourSteps
