// The community's notices in the picture tour (logged in): a community push while the application is active
// (the push alert, then the community's own, whose "查看" opens the post with the comment), the comment notices
// received and sent under the two-tab control and the like notices, shown in a host screen of the tour until the
// notice screens place them; the likers of the sample post with twelve likers; the share panel over a feed list
// (opened directly: the rows keep their share button hidden).

#include "ScreenTourSteps.h"

#include "ScreenTour.h"
#include "ScreenTourCommunityPush.h"
#include "rootViewController.h"

#include "Community/Feeds/TaviLikeUserViewController.h"
#include "Community/Feeds/TaviMenuControlView.h"
#include "Community/Feeds/TaviShareCollectionView.h"
#include "Community/Feeds/TaviSysCommentTableView.h"
#include "Community/Feeds/TaviSysLikeTableView.h"
#include "Community/Feeds/TaviTopicFeedViewController.h"
#include "Foundation/RunLoop.h"
#include "Kits/CommunitySession.h"
#include "Kits/CommunityTopic.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIWindow.h"

#include <QJsonObject>

namespace {

constexpr int kNoticeTab = 1;
constexpr double kControlHeight = 44;
// The sample post with twelve likers and a comment on it (the content server's notice sample).
const QString kSamplePostId = QStringLiteral("nf3");
const QString kSampleCommentId = QStringLiteral("nc1");

// The post and comment ids stand at the top level beside aps, not inside it. Only the alert text
// is nested, as in any Apple push payload.
QJsonObject communityPush() {
  return {{QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), QStringLiteral("林小夕评论了你的帖子")}}},
          {QStringLiteral("tvwsq"), 1},
          {QStringLiteral("zuvo_comm_afteropen_controller"), QStringLiteral("TaviFeedDetailViewController")},
          {QStringLiteral("feed_id"), kSamplePostId},
          {QStringLiteral("comment_id"), kSampleCommentId}};
}

// Runs a whole push from queue to opened post. It needs a community uid, because the push is
// queued for that user, and it starts at the root so that the last check can tell whether a screen
// was opened.
bool communityPushWhileActive(ScreenTour& tour) {
  const QString uid = CommunitySession::sharedSession().uid();
  if (uid.isEmpty()) return tour.fail(QStringLiteral("no community user"));
  // Alerts left from earlier steps go first, unanimated, so that the two answered below are the
  // ones this push raised.
  for (const auto& alert : UIAlertView::pendingAlerts()) alert->dismissWithClickedButtonIndex(0, false);
  tour.backToRoot();
  if (!ScreenTourCommunityPush::queue(uid, communityPush()))
    return tour.fail(QStringLiteral("the server took no push"));
  // The order is fixed: the plain push alert is turned down with "忽略", and only then is the
  // community's own alert answered. A false from either one ends the step before a post is looked
  // for.
  if (!ScreenTourCommunityPush::answerAlert(tour, QStringLiteral("推送消息"), QStringLiteral("community-push-alert"),
                                            QStringLiteral("忽略")))
    return false;
  if (!ScreenTourCommunityPush::answerAlert(tour, QStringLiteral("收到一条通知"),
                                            QStringLiteral("community-push-community-alert"), QStringLiteral("查看")))
    return false;
  // Opening the post starts from the alert's button, so the run loop gets time to present it
  // before the top screen's name is read.
  RunLoop::main().runFor(1);
  tour.settle();
  const QString shown = ScreenTour::topScreenName();
  // Success is judged by elimination: any top screen other than the root controller or the tab bar
  // controller counts as the opened post.
  const bool opened = shown != QStringLiteral("rootViewController") && shown != QStringLiteral("UITabBarController");
  const bool saved = opened && tour.save(QStringLiteral("community-push-detail"));
  // The presented post is dismissed whether or not the picture was saved, so the result is held in
  // saved and returned only after this.
  if (auto root = ScreenTour::rootScreen(); root && root->presentedViewController())
    root->dismissViewControllerAnimated(false);
  return opened ? saved : tour.fail(QStringLiteral("查看 opened no post"));
}

// The tour's host of a notice list: the two-tab control over the comment lists, or the like list alone.
class NoticeHost : public UIViewController {
public:
  // The flag is fixed before the view loads, since viewDidLoad builds one layout or the other from
  // it and never changes it later.
  explicit NoticeHost(bool comments) : comments_(comments) {}

  void viewDidLoad() override {
    UIViewController::viewDidLoad();
    // With no extended edges the content starts below the navigation bar, so the control at y 0 is
    // not covered by it.
    setEdgesForExtendedLayout(UIRectEdge::None);
    view()->setBackgroundColor(Qt::white);
    const CGRect bounds = view()->bounds();
    // The like layout returns early and leaves control_, received_ and sent_ null, so other
    // methods must look at comments_ before using them.
    if (!comments_) {
      setTitle(QStringLiteral("赞"));
      likes_ = TaviTableView::create<TaviSysLikeTableView>(bounds);
      view()->addSubview(likes_);
      likes_->loadAllData({}, {});
      return;
    }
    setTitle(QStringLiteral("评论"));
    control_ = std::make_shared<TaviMenuControlView>(CGRect(0, 0, bounds.width(), kControlHeight));
    view()->addSubview(control_);
    // Both lists share this frame under the control. Bounds of 320 by 480 give a frame at y 44
    // that is 436 high.
    const CGRect below(0, kControlHeight, bounds.width(), bounds.height() - kControlHeight);
    // Both lists load at once, whichever is shown later, so a tab change in the tour needs no
    // further wait for rows.
    received_ = commentList(below, CommunityListRequest::commentsReceived(20), true);
    sent_ = commentList(below, CommunityListRequest::commentsSent(20), false);
    // Index 0 stands for the sent comments and any other index for the received ones. The handler
    // is set after both lists exist because showSent uses both without a null check.
    control_->setSelectedIndex([this](int index) { showSent(index == 0); });
  }

  std::shared_ptr<TaviMenuControlView> control() const { return control_; }
  // False until viewDidLoad has made the lists, then true once they have finished loading. In
  // comment mode one finished list is not enough, as the tour photographs both.
  bool loaded() const {
    if (!comments_) return likes_ && likes_->isLoadFinish();
    return received_ && received_->isLoadFinish() && sent_->isLoadFinish();
  }

  QString className() const override { return QStringLiteral("NoticeHost"); }

private:
  // The request is set before loadAllData, which needs it to know what to fetch. Reply buttons are
  // asked for on the received list and not on the sent one.
  std::shared_ptr<TaviSysCommentTableView> commentList(const CGRect& frame,
                                                      std::shared_ptr<CommunityListRequest> request, bool reply) {
    auto table = TaviTableView::create<TaviSysCommentTableView>(frame);
    table->setIsShowReplyButton(reply);
    table->setFetchRequest(std::move(request));
    view()->addSubview(table);
    table->loadAllData({}, {});
    return table;
  }
  // Keeps exactly one of the two overlapping lists visible. Until it first runs neither is hidden,
  // and sent_, added last, lies on top.
  void showSent(bool sent) {
    sent_->setHidden(!sent);
    received_->setHidden(sent);
  }

  bool comments_ = true;
  std::shared_ptr<TaviMenuControlView> control_;
  std::shared_ptr<TaviSysCommentTableView> received_;
  std::shared_ptr<TaviSysCommentTableView> sent_;
  std::shared_ptr<TaviSysLikeTableView> likes_;
};

// Pushes a host and waits until its lists are loaded. Null stands for any failure on the way: the
// tab, the push or the wait.
std::shared_ptr<NoticeHost> openHost(ScreenTour& tour, bool comments) {
  tour.backToRoot();
  auto host = std::make_shared<NoticeHost>(comments);
  // Must be set before the push, because UIKit reads it when the controller is pushed.
  host->setHidesBottomBarWhenPushed(true);
  if (!tour.selectTab(kNoticeTab) || !tour.push(host)) return nullptr;
  if (!ScreenTourCommunityPush::waitFor([&] { return host->loaded(); })) return nullptr;
  tour.settle();
  return host;
}

bool commentNotices(ScreenTour& tour) {
  auto host = openHost(tour, true);
  if (!host) return tour.fail(QStringLiteral("the comment notices did not load"));
  // The right tab is touched first, which hides the sent list lying on top and brings up the
  // received one for the first picture.
  ScreenTour::touchView(host->control()->rightButton(), 0.1);
  tour.settle();
  if (!tour.save(QStringLiteral("community-notices-received"))) return false;
  ScreenTour::touchView(host->control()->leftButton(), 0.1);
  tour.settle();
  return tour.save(QStringLiteral("community-notices-sent"));
}

bool likeNotices(ScreenTour& tour) {
  if (!openHost(tour, false)) return tour.fail(QStringLiteral("the like notices did not load"));
  return tour.save(QStringLiteral("community-notices-likes"));
}

// Fetches the likes itself before opening the screen, so the list starts with its records and the
// count is known.
bool likers(ScreenTour& tour) {
  auto request = CommunityListRequest::feedLikes(kSamplePostId, 100);
  CommunityList likes;
  bool answered = false;
  // The error is not read here: a failed fetch shows up as an empty list and ends as "no likes"
  // below.
  request->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
    likes = list;
    answered = true;
  });
  if (!ScreenTourCommunityPush::waitFor([&] { return answered; }) || likes.isEmpty()) return tour.fail(QStringLiteral("no likes"));
  auto post = std::make_shared<CommunityFeed>();
  post->feedId = kSamplePostId;
  // The count is taken from the fetched list, so twelve served likers give 12 and the screen's
  // figure agrees with its rows.
  post->likesCount = int(likes.size());
  auto screen = TaviLikeUserViewController::likersOfFeed(post, request, likes);
  screen->setHidesBottomBarWhenPushed(true);
  tour.backToRoot();
  if (!tour.selectTab(kNoticeTab) || !tour.push(screen)) return tour.fail(QStringLiteral("no likers list"));
  tour.settle();
  return tour.save(QStringLiteral("community-likers"));
}

bool sharePanel(ScreenTour& tour) {
  tour.backToRoot();
  auto topic = std::make_shared<CommunityTopic>();
  topic->topicId = QStringLiteral("t7");
  topic->name = QStringLiteral("自习室打卡");
  auto screen = TaviTopicFeedViewController::initWithTopic(topic);
  screen->setHidesBottomBarWhenPushed(true);
  if (!tour.selectTab(kNoticeTab) || !tour.push(screen)) return tour.fail(QStringLiteral("no feed list"));
  auto table = screen->feedsTableView();
  // A finished load is not enough: the list must also hold a post, since first() below may not be
  // called on an empty list.
  if (!ScreenTourCommunityPush::waitFor([&] { return table->isLoadFinish() && !table->feeds().isEmpty(); }))
    return tour.fail(QStringLiteral("no posts under the share panel"));
  tour.settle();
  // The share handler is called directly with the first post, in place of a touch on a row's
  // button.
  screen->customObjClickOnShare(*screen->view(), table->feeds().first());
  tour.settle();
  const bool saved = tour.save(QStringLiteral("community-share-panel"));
  // The panel sits in its dimming view over the key window.
  if (auto window = UIApplication::sharedApplication().keyWindow()) {
    // The panel is looked for two levels below the window, and this runs even when the picture
    // failed, so that it does not cover the next step.
    for (const auto& dimming : window->subviews())
      for (const auto& view : dimming->subviews())
        if (auto panel = std::dynamic_pointer_cast<TaviShareCollectionView>(view)) panel->dismiss();
  }
  tour.settle();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

// Each step returns to the root by itself before it opens its screen, so none depends on where the
// one before it ended.
void addCommunityNoticeSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("community-push"), communityPushWhileActive);
  tour.addStep(QStringLiteral("community-notices-comments"), commentNotices);
  tour.addStep(QStringLiteral("community-notices-likes"), likeNotices);
  tour.addStep(QStringLiteral("community-likers"), likers);
  tour.addStep(QStringLiteral("community-share-panel"), sharePanel);
}

}  // namespace ScreenTourSteps
