// The community's post rows in the picture tour, over the sample posts "rich1" .. "rich20" of the content server:
// a feed list on the "话题" tab shows the posts, one group of kinds per picture (runs of text, long texts,
// forwarded and deleted posts, places with their distance, pictures). A thumbnail tap on that list opens the
// full-screen viewer: ten pictures without dots, paged past the end; a post's first picture zoomed in; two
// pictures from the second.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Community/Feeds/TaviFeedTableViewController.h"
#include "Community/Feeds/TaviFeedsTableViewCell.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityListRequest.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UIViewController.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kFeedRowsTab = 1;
// The sample posts the pictures show, by their number among the content server's sample posts ("rich<n>").
enum SamplePost : int {
  kMentions = 1,
  kTopics = 2,
  kLinks = 3,
  kEmoji = 4,
  kText300 = 5,
  kText301 = 6,
  kDeleted = 7,
  kForwardOfLive = 8,
  kForwardOfDeleted = 9,
  kPlace = 10,
  kEmpty = 11,
  kOnePicture = 12,
  kTwoPictures = 13,
  kFourPictures = 14,
  kNinePictures = 15,
  kTenPictures = 16,
  kForwardOfPictures = 17,
  kPlaceWithPictures = 18,
  kForwardOfMentions = 19,
  kForwardOfTopics = 20,
};

QString sampleId(int post) { return QStringLiteral("rich%1").arg(post); }

// The post of that id as the kit answers it; null when the server has no such post.
CommunityFeedRef fetchPost(const QString& feedId) {
  auto request = CommunityListRequest::oneFeed(feedId);
  CommunityFeedRef feed;
  bool answered = false;
  request->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
    feed = communityRecordsOf<CommunityFeedRef>(list).value(0);
    answered = true;
  });
  RunLoop::main().runUntil([&] { return answered; }, ScreenTour::kAnswerLimit);
  return feed;
}

// The nearby posts around the sample campus, which carry their distance.
QList<CommunityFeedRef> fetchNearby() {
  auto request = CommunityListRequest::nearbyFeeds({QString(), QString(), 116.3105, 39.9925}, 20);
  QList<CommunityFeedRef> feeds;
  bool answered = false;
  request->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
    feeds = communityRecordsOf<CommunityFeedRef>(list);
    answered = true;
  });
  RunLoop::main().runUntil([&] { return answered; }, ScreenTour::kAnswerLimit);
  return feeds;
}

// The rows show on a real feed list without a request: each group's posts become its list, laid out for the
// group's kind of list. A picture tap goes to the list screen, which presents the viewer.
class FeedRowsHost {
public:
  explicit FeedRowsHost(std::shared_ptr<TaviFeedTableViewController> screen) : screen_(std::move(screen)) {}

  const std::shared_ptr<TaviFeedTableViewController>& screen() const { return screen_; }
  // Replaces the list with the posts, from the top.
  void showRows(const QList<CommunityFeedRef>& feeds, int feedType) {
    auto table = screen_->feedsTableView();
    table->setFeedType(feedType);
    table->dataArray().clear();
    for (const CommunityFeedRef& feed : feeds) table->dataArray().append(feed);
    table->reloadFeedData();
    table->setContentOffset(CGPoint(0, 0));
    table->layoutIfNeeded();
  }
  std::vector<std::shared_ptr<TaviFeedsTableViewCell>> rows() const {
    std::vector<std::shared_ptr<TaviFeedsTableViewCell>> cells;
    for (const auto& cell : screen_->feedsTableView()->visibleCells())
      if (auto row = std::dynamic_pointer_cast<TaviFeedsTableViewCell>(cell)) cells.push_back(row);
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a->frame().y() < b->frame().y(); });
    return cells;
  }
  // Scrolls to the last rows; false when they all show already.
  bool scrollToEnd() {
    auto table = screen_->feedsTableView();
    const double end = table->maximumContentOffset().y();
    if (end <= table->contentOffset().y()) return false;
    table->setContentOffset(CGPoint(0, end));
    table->layoutIfNeeded();
    return true;
  }

private:
  std::shared_ptr<TaviFeedTableViewController> screen_;
};

struct RowGroup {
  const char* picture;
  std::vector<int> posts;
  int feedType = 0;
};

// Until the rows' portraits and thumbnails have loaded (or failed).
void waitForPictures(ScreenTour& tour, const FeedRowsHost& host) {
  const auto loading = [&host] {
    for (const auto& row : host.rows()) {
      if (row->portrait()->isLoading()) return true;
      for (const auto& thumbnail : row->imageGridView()->arrayImageView())
        if (thumbnail->isLoading()) return true;
    }
    return false;
  };
  RunLoop::main().runUntil([&] { return !loading(); }, ScreenTour::kAnswerLimit);
  tour.settle();
}

std::optional<FeedRowsHost> pushHost(ScreenTour& tour) {
  tour.backToRoot();
  if (!tour.selectTab(kFeedRowsTab)) return std::nullopt;
  auto screen = std::make_shared<TaviFeedTableViewController>();
  screen->setTitle(QStringLiteral("动态"));
  if (!tour.push(screen)) return std::nullopt;
  return FeedRowsHost(screen);
}

bool rowGroups(ScreenTour& tour) {
  auto host = pushHost(tour);
  if (!host) return tour.fail(QStringLiteral("no 话题 tab to show post rows on"));
  const RowGroup groups[] = {
      {"community-feed-rows-runs", {kMentions, kTopics, kLinks, kEmoji}},
      {"community-feed-rows-long", {kText300, kText301}},
      {"community-feed-rows-detail", {kText301}, 1},
      // A deleted post keeps its row only in the favourites.
      {"community-feed-rows-forwards", {kForwardOfLive, kForwardOfDeleted, kDeleted, kForwardOfMentions},
       TaviFeedStyle::kFeedTypeFavourites},
      {"community-feed-rows-pictures", {kOnePicture, kTwoPictures, kFourPictures}},
      {"community-feed-rows-many-pictures", {kNinePictures, kTenPictures}},
      {"community-feed-rows-forwarded-pictures", {kForwardOfPictures, kForwardOfTopics, kEmpty}},
  };
  for (const RowGroup& group : groups) {
    QList<CommunityFeedRef> feeds;
    for (int post : group.posts) {
      const CommunityFeedRef feed = fetchPost(sampleId(post));
      if (!feed) return tour.fail(QStringLiteral("no sample post %1").arg(sampleId(post)));
      feeds.append(feed);
    }
    host->showRows(feeds, group.feedType);
    waitForPictures(tour, *host);
    if (!tour.save(QString::fromUtf8(group.picture))) return false;
    if (!host->scrollToEnd()) continue;
    tour.settle();
    if (!tour.save(QString::fromUtf8(group.picture) + QStringLiteral("-end"))) return false;
  }
  return true;
}

bool nearbyRows(ScreenTour& tour) {
  auto host = pushHost(tour);
  if (!host) return tour.fail(QStringLiteral("no 话题 tab to show post rows on"));
  QList<CommunityFeedRef> feeds;
  for (const CommunityFeedRef& feed : fetchNearby())
    if (feed->feedId == sampleId(kPlace) || feed->feedId == sampleId(kPlaceWithPictures)) feeds.append(feed);
  if (feeds.size() != 2) return tour.fail(QStringLiteral("the sample places are not among the nearby posts"));
  host->showRows(feeds, TaviFeedStyle::kFeedTypeNearby);
  waitForPictures(tour, *host);
  return tour.save(QStringLiteral("community-feed-rows-nearby"));
}

// Opens the viewer from thumbnail `index` of the first row, through the row's own tap report.
std::shared_ptr<TaviGridViewerController> openViewer(ScreenTour& tour, int post, int index) {
  auto host = pushHost(tour);
  const CommunityFeedRef feed = host ? fetchPost(sampleId(post)) : nullptr;
  if (!feed) return nullptr;
  host->showRows({feed}, TaviFeedStyle::kFeedTypeList);
  tour.settle();
  const auto rows = host->rows();
  if (rows.empty()) return nullptr;
  const auto grid = rows.front()->imageGridView();
  // A server may send the post with fewer pictures than the sample has.
  if (!grid || index >= int(grid->arrayImageView().size())) return nullptr;
  grid->tapAtPoint(grid->arrayImageView()[std::size_t(index)]->center());
  tour.settle();
  auto viewer = grid->viewerController();
  if (!viewer || !viewer->presentingViewController()) return nullptr;
  const auto& middle = viewer->contentViews().at(1);
  RunLoop::main().runUntil([&] { return !middle->imageView()->isLoading(); }, ScreenTour::kAnswerLimit);
  tour.settle();
  return viewer;
}

bool closeViewer(ScreenTour& tour, const std::shared_ptr<TaviGridViewerController>& viewer, bool saved) {
  viewer->dismissViewControllerAnimated(false);
  tour.settle();
  return saved;
}

bool tenPictures(ScreenTour& tour) {
  auto viewer = openViewer(tour, kTenPictures, 8);
  if (!viewer) return tour.fail(QStringLiteral("the viewer did not open on ten pictures"));
  if (!tour.save(QStringLiteral("community-viewer-ten"))) return closeViewer(tour, viewer, false);
  const double width = viewer->scrollView()->frame().width();
  for (int swipe = 0; swipe < 2; ++swipe) viewer->scrollView()->setContentOffset(CGPoint(2 * width, 0));
  RunLoop::main().runUntil([&] { return !viewer->contentViews().at(1)->imageView()->isLoading(); },
                           ScreenTour::kAnswerLimit);
  tour.settle();
  return closeViewer(tour, viewer, tour.save(QStringLiteral("community-viewer-past-end")));
}

bool zoomedPicture(ScreenTour& tour) {
  auto viewer = openViewer(tour, kOnePicture, 0);
  if (!viewer) return tour.fail(QStringLiteral("the viewer did not open on one picture"));
  const auto& middle = viewer->contentViews().at(1);
  middle->setZoomScale(2.5);
  tour.settle();
  return closeViewer(tour, viewer, tour.save(QStringLiteral("community-viewer-zoomed")));
}

bool twoPictures(ScreenTour& tour) {
  auto viewer = openViewer(tour, kTwoPictures, 1);
  if (!viewer) return tour.fail(QStringLiteral("the viewer did not open on two pictures"));
  return closeViewer(tour, viewer, tour.save(QStringLiteral("community-viewer-two")));
}

}  // namespace

namespace ScreenTourSteps {

void addCommunityFeedSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("community-feed-rows"), rowGroups);
  tour.addStep(QStringLiteral("community-feed-rows-nearby"), nearbyRows);
  tour.addStep(QStringLiteral("community-viewer-ten"), tenPictures);
  tour.addStep(QStringLiteral("community-viewer-zoomed"), zoomedPicture);
  tour.addStep(QStringLiteral("community-viewer-two"), twoPictures);
}

}  // namespace ScreenTourSteps
