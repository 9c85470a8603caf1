// The community's post rows in the picture tour, over the sample posts "rich1" .. "rich20" of the content server:
// until the community's lists show them, a tour-only screen on the "话题" tab lays the posts out in the post row,
// one group of kinds per picture (runs of text, long texts, forwarded and deleted posts, places with their
// distance, pictures). A thumbnail tap on that screen opens the full-screen viewer as the lists will: ten
// pictures without dots, paged past the end; a post's first picture zoomed in; two pictures from the second.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Community/Feeds/TaviFeedsTableViewCell.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityListRequest.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UIViewController.h"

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

// Post rows in a scrolling column; a picture tap presents the viewer from this screen.
class FeedRowsTourController : public UIViewController, public TaviClickActionDelegate {
public:
  // Lays out the rows of one group, replacing the last group.
  void showRows(const QList<std::shared_ptr<TaviFeedStyle>>& styles) {
    for (const auto& row : rows_) row->removeFromSuperview();
    rows_.clear();
    double y = 0;
    for (const auto& style : styles) {
      auto row = std::make_shared<TaviFeedsTableViewCell>();
      row->setFrame(CGRect(0, y, view()->frame().width(), style->totalHeight()));
      row->reloadFeedWithfeedStyle(style, nullptr, NSIndexPath(0, rows_.size()));
      row->setDelegate(weakSelf(this));
      column_->addSubview(row);
      rows_.push_back(row);
      y += style->totalHeight() + 8;
    }
    column_->setContentSize(CGSize(view()->frame().width(), y));
    column_->setContentOffset(CGPoint(0, 0));
  }
  const std::vector<std::shared_ptr<TaviFeedsTableViewCell>>& rows() const { return rows_; }
  // Scrolls to the last rows; false when they all show already.
  bool scrollToEnd() {
    const double end = column_->maximumContentOffset().y();
    if (end <= 0) return false;
    column_->setContentOffset(CGPoint(0, end));
    return true;
  }

  // UIViewController:
  void viewDidLayoutSubviews() override { column_->setFrame(view()->bounds()); }
  void viewDidLoad() override {
    setEdgesForExtendedLayout(UIRectEdge::None);
    view()->setBackgroundColor(QColor(238, 238, 238));
    view()->addSubview(column_);
    setTitle(QStringLiteral("动态"));
  }
  // TaviClickActionDelegate:
  bool answers(TaviClickAction action) const override { return action == TaviClickAction::ClickOnImageView; }
  void customObjClickOnImageView(UIView&, UIImageView&, PresentBlock complitionBlock) override {
    complitionBlock(*this);
  }

private:
  std::shared_ptr<UIScrollView> column_ = std::make_shared<UIScrollView>();
  std::vector<std::shared_ptr<TaviFeedsTableViewCell>> rows_;
};

struct RowGroup {
  const char* picture;
  std::vector<int> posts;
  int feedType = 0;
};

// Until the rows' portraits and thumbnails have loaded (or failed).
void waitForPictures(ScreenTour& tour, const FeedRowsTourController& host) {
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

std::shared_ptr<FeedRowsTourController> pushHost(ScreenTour& tour) {
  tour.backToRoot();
  if (!tour.selectTab(kFeedRowsTab)) return nullptr;
  auto host = std::make_shared<FeedRowsTourController>();
  return tour.push(host) ? host : nullptr;
}

double rowWidth(const std::shared_ptr<FeedRowsTourController>& host) { return host->view()->frame().width(); }

bool rowGroups(ScreenTour& tour) {
  auto host = pushHost(tour);
  if (!host) return tour.fail(QStringLiteral("no 话题 tab to show post rows on"));
  const RowGroup groups[] = {
      {"community-feed-rows-runs", {kMentions, kTopics, kLinks, kEmoji}},
      {"community-feed-rows-long", {kText300, kText301}},
      {"community-feed-rows-detail", {kText301}, 1},
      {"community-feed-rows-forwards", {kForwardOfLive, kForwardOfDeleted, kDeleted, kForwardOfMentions}},
      {"community-feed-rows-pictures", {kOnePicture, kTwoPictures, kFourPictures}},
      {"community-feed-rows-many-pictures", {kNinePictures, kTenPictures}},
      {"community-feed-rows-forwarded-pictures", {kForwardOfPictures, kForwardOfTopics, kEmpty}},
  };
  for (const RowGroup& group : groups) {
    QList<std::shared_ptr<TaviFeedStyle>> styles;
    for (int post : group.posts) {
      const CommunityFeedRef feed = fetchPost(sampleId(post));
      if (!feed) return tour.fail(QStringLiteral("no sample post %1").arg(sampleId(post)));
      styles.append(TaviFeedStyle::feedStyleWithFeed(feed, float(rowWidth(host)), group.feedType));
    }
    host->showRows(styles);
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
  QList<std::shared_ptr<TaviFeedStyle>> styles;
  for (const CommunityFeedRef& feed : fetchNearby())
    if (feed->feedId == sampleId(kPlace) || feed->feedId == sampleId(kPlaceWithPictures))
      styles.append(TaviFeedStyle::feedStyleWithFeed(feed, float(rowWidth(host)), TaviFeedStyle::kFeedTypeNearby));
  if (styles.size() != 2) return tour.fail(QStringLiteral("the sample places are not among the nearby posts"));
  host->showRows(styles);
  waitForPictures(tour, *host);
  return tour.save(QStringLiteral("community-feed-rows-nearby"));
}

// Opens the viewer from thumbnail `index` of the first row, through the row's own tap report.
std::shared_ptr<TaviGridViewerController> openViewer(ScreenTour& tour, int post, int index) {
  auto host = pushHost(tour);
  const CommunityFeedRef feed = host ? fetchPost(sampleId(post)) : nullptr;
  if (!feed) return nullptr;
  host->showRows({TaviFeedStyle::feedStyleWithFeed(feed, float(rowWidth(host)), 0)});
  tour.settle();
  const auto grid = host->rows().front()->imageGridView();
  grid->tapAtPoint(grid->arrayImageView()[index]->center());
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
