// The community's notices in the picture tour (logged in): a community push while the application is active
// (the push alert, then the community's own, whose "查看" opens the post with the comment, on the dark bar of a
// stack of its own, where the author's centre opens one of the author's posts in the application's post detail); the
// likers of the sample post with twelve likers; the share panel over a feed list, a direct step: the rows keep their
// share button hidden, so no tap opens it. The comment and like notices are pictured on the message centre's road.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"
#include "ScreenTourCommunityPush.h"
#include "Shell/rootViewController.h"

#include "Community/Feeds/TaviFeedDetailViewController.h"
#include "Community/Feeds/TaviLikeUserViewController.h"
#include "Community/Feeds/TaviShareCollectionView.h"
#include "Community/Feeds/TaviTopicFeedViewController.h"
#include "Community/Feeds/VLFeedDetailViewController.h"
#include "Community/Users/TaviUserCenterViewController.h"
#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Kits/CommunitySession.h"
#include "Kits/CommunityTopic.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIWindow.h"

#include <QJsonObject>

namespace {

constexpr int kNoticeTab = 1;
// The sample post with twelve likers and a comment on it (the content server's notice sample).
const QString kSamplePostId = QStringLiteral("nf3");
const QString kSampleCommentId = QStringLiteral("nc1");

QJsonObject communityPush() {
  return {{QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), QStringLiteral("林小夕评论了你的帖子")}}},
          {QStringLiteral("tvwsq"), 1},
          {QStringLiteral("zuvo_comm_afteropen_controller"), QStringLiteral("TaviFeedDetailViewController")},
          {QStringLiteral("feed_id"), kSamplePostId},
          {QStringLiteral("comment_id"), kSampleCommentId}};
}

// From the post the push opened: its author's centre, pushed on the same stack, and the author's newest post there.
bool authorsPostOverThePushedOne(ScreenTour& tour, TaviFeedDetailViewController& pushed) {
  const CommunityFeedRef feed = pushed.feed();
  auto navigation = pushed.navigationController();
  if (!feed || !feed->creator || !navigation) return tour.fail(QStringLiteral("no author of the pushed post"));
  pushed.customObjClickOnUser(*pushed.view(), feed->creator);
  tour.settle();
  auto centre = std::dynamic_pointer_cast<TaviUserCenterViewController>(navigation->topViewController());
  const auto rows = [&] {
    return centre && centre->feedsTableView() && centre->feedsTableView()->isLoadFinish() &&
           !centre->feedsTableView()->feeds().isEmpty();
  };
  if (!ScreenTourCommunityPush::waitFor(rows)) return tour.fail(QStringLiteral("no posts in the author's centre"));
  centre->customObjClickOnFeedText(*centre->view(), centre->feedsTableView()->feeds().first());
  tour.settle();
  if (!std::dynamic_pointer_cast<VLFeedDetailViewController>(navigation->topViewController()))
    return tour.fail(QStringLiteral("the author's post opened no post detail"));
  RunLoop::main().runFor(1);
  tour.settle();
  return tour.save(QStringLiteral("community-push-author-post"));
}

bool communityPushWhileActive(ScreenTour& tour) {
  const QString uid = CommunitySession::sharedSession().uid();
  if (uid.isEmpty()) return tour.fail(QStringLiteral("no community user"));
  for (const auto& alert : UIAlertView::pendingAlerts()) alert->dismissWithClickedButtonIndex(0, false);
  tour.backToRoot();
  if (!ScreenTourCommunityPush::queue(uid, communityPush()))
    return tour.fail(QStringLiteral("the server took no push"));
  if (!ScreenTourCommunityPush::answerAlert(tour, QStringLiteral("推送消息"), QStringLiteral("community-push-alert"),
                                            QStringLiteral("忽略")))
    return false;
  if (!ScreenTourCommunityPush::answerAlert(tour, QStringLiteral("收到一条通知"),
                                            QStringLiteral("community-push-community-alert"), QStringLiteral("查看")))
    return false;
  RunLoop::main().runFor(1);
  tour.settle();
  const QString shown = ScreenTour::topScreenName();
  const bool opened = shown != QStringLiteral("rootViewController") && shown != QStringLiteral("UITabBarController");
  bool saved = opened && tour.save(QStringLiteral("community-push-detail"));
  auto root = ScreenTour::rootScreen();
  auto stack = root ? std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController()) : nullptr;
  auto pushed = stack ? std::dynamic_pointer_cast<TaviFeedDetailViewController>(stack->topViewController()) : nullptr;
  if (saved) saved = pushed ? authorsPostOverThePushedOne(tour, *pushed) : tour.fail(QStringLiteral("no pushed post"));
  if (root && root->presentedViewController()) root->dismissViewControllerAnimated(false);
  return opened ? saved : tour.fail(QStringLiteral("查看 opened no post"));
}

bool likers(ScreenTour& tour) {
  auto request = CommunityListRequest::feedLikes(kSamplePostId, 100);
  CommunityList likes;
  bool answered = false;
  request->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
    likes = list;
    answered = true;
  });
  if (!ScreenTourCommunityPush::waitFor([&] { return answered; }) || likes.isEmpty()) return tour.fail(QStringLiteral("no likes"));
  auto post = std::make_shared<CommunityFeed>();
  post->feedId = kSamplePostId;
  post->likesCount = int(likes.size());
  auto screen = TaviLikeUserViewController::likersOfFeed(post, request, likes);
  screen->setHidesBottomBarWhenPushed(true);
  tour.backToRoot();
  if (!tour.selectTab(kNoticeTab) || !tour.push(screen)) return tour.fail(QStringLiteral("no likers list"));
  tour.settle();
  return tour.save(QStringLiteral("community-likers"));
}

bool sharePanel(ScreenTour& tour) {
  NSLog(QStringLiteral("tour: community-share-panel is a direct step: no row shows its share button"));
  tour.backToRoot();
  auto topic = std::make_shared<CommunityTopic>();
  topic->topicId = QStringLiteral("t7");
  topic->name = QStringLiteral("自习室打卡");
  auto screen = TaviTopicFeedViewController::initWithTopic(topic);
  screen->setHidesBottomBarWhenPushed(true);
  if (!tour.selectTab(kNoticeTab) || !tour.push(screen)) return tour.fail(QStringLiteral("no feed list"));
  auto table = screen->feedsTableView();
  if (!ScreenTourCommunityPush::waitFor([&] { return table->isLoadFinish() && !table->feeds().isEmpty(); }))
    return tour.fail(QStringLiteral("no posts under the share panel"));
  tour.settle();
  screen->customObjClickOnShare(*screen->view(), table->feeds().first());
  tour.settle();
  const bool saved = tour.save(QStringLiteral("community-share-panel"));
  // The panel sits in its dimming view over the key window.
  if (auto window = UIApplication::sharedApplication().keyWindow()) {
    for (const auto& dimming : window->subviews())
      for (const auto& view : dimming->subviews())
        if (auto panel = std::dynamic_pointer_cast<TaviShareCollectionView>(view)) panel->dismiss();
  }
  tour.settle();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

void addCommunityNoticeSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("community-push"), communityPushWhileActive);
  tour.addStep(QStringLiteral("community-likers"), likers);
  tour.addStep(QStringLiteral("community-share-panel"), sharePanel);
}

}  // namespace ScreenTourSteps
