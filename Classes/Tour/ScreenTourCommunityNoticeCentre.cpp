// The community's message centre in the picture tour (logged in), reached as a user reaches it: the "话题" tab,
// "发现", then "我的消息". Its "@我" page with the title dots, the "评论" page after "发出的评论", the "点赞" page,
// and the reply bar raised over the received comments.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Community/Feeds/TaviCommentEditView.h"
#include "Community/Feeds/TaviSysCommentCell.h"
#include "Community/Feeds/TaviSysCommentTableView.h"
#include "Community/Feeds/TaviSysLikeTableView.h"
#include "Community/Users/TaviCommentControlView.h"
#include "Community/Users/TaviNoticeSystemViewController.h"
#include "Community/Users/TaviPageControlView.h"
#include "Community/Users/TaviPageNumberView.h"
#include "Foundation/RunLoop.h"
#include "Kits/CommunitySession.h"
#include "UIKit/UIButton.h"
#include "UIKit/UINavigationController.h"

namespace {

// Saves four pictures of the message centre, one per step. Each step begins with openCentre, which
// goes back to the tab root, taps its way to the centre and waits for the first list, so no step
// relies on a screen another one left open. The steps for the other pages then touch a page number
// in the title and wait for that page's own list before saving. Failures are reported through
// tour.fail, and the step ends without its picture.
constexpr int kCentreTopicTab = 1;

// The run ends when the condition holds or the limit is reached, so the condition is asked once
// more to tell the two apart.
bool centreWaitFor(const std::function<bool()>& done) {
  RunLoop::main().runUntil(done, ScreenTour::kAnswerLimit);
  return done();
}

// The centre on top of the "话题" tab once its "@我" page has loaded; null when the road is missing.
// With `newNotices`, comments and likes stand unread when the centre opens (earlier steps read the sample user's).
std::shared_ptr<TaviNoticeSystemViewController> openCentre(ScreenTour& tour, bool newNotices = false) {
  // The steps return with the centre still on the stack, and "发现" is tapped on the tab's root
  // screen.
  tour.backToRoot();
  if (!tour.selectTab(kCentreTopicTab) || !ScreenTour::tapText(QStringLiteral("发现"))) {
    tour.fail(QStringLiteral("no 发现 on the 话题 tab"));
    return nullptr;
  }
  tour.settle();
  if (newNotices) {
    // Raised through a reference to the session's own record, and before the tap that opens the
    // centre. The maximum only lifts an empty count: 0 becomes 1, while 5 stays 5.
    CommunityUnreadRecord& unread = CommunitySession::sharedSession().unreadRecord();
    unread.comments = std::max(unread.comments, 1);
    unread.likes = std::max(unread.likes, 1);
  }
  if (!ScreenTour::tapText(QStringLiteral("我的消息"))) {
    tour.fail(QStringLiteral("no 我的消息 on ") + ScreenTour::topScreenName());
    return nullptr;
  }
  tour.settle();
  auto navigation = tour.visibleNavigationController();
  auto centre = navigation ? std::dynamic_pointer_cast<TaviNoticeSystemViewController>(navigation->topViewController())
                           : nullptr;
  // Null both without a navigation controller and when another screen is on top; the message names
  // the screen that came instead.
  if (!centre) {
    tour.fail(QStringLiteral("我的消息 opened ") + ScreenTour::topScreenName());
    return nullptr;
  }
  if (!centreWaitFor([&] { return centre->feedsTableView()->isLoadFinish(); })) {
    tour.fail(QStringLiteral("the mentions did not load"));
    return nullptr;
  }
  tour.settle();
  return centre;
}

// Only settles after the touch. Waiting for the page's list is left to the caller, since each page
// has a different one.
bool showPage(ScreenTour& tour, TaviNoticeSystemViewController& centre, qint64 page) {
  if (!ScreenTour::touchView(centre.titlePageControl()->pageNumArray().value(page), 0.1)) return false;
  tour.settle();
  return true;
}

bool mentionsPage(ScreenTour& tour) {
  auto centre = openCentre(tour, true);
  if (!centre) return false;
  return tour.save(QStringLiteral("community-notice-centre-mentions"));
}

bool sentCommentsPage(ScreenTour& tour) {
  auto centre = openCentre(tour);
  if (!centre || !showPage(tour, *centre, TaviNoticeSystemViewController::kCommentsPage))
    return tour.fail(QStringLiteral("no 评论 page"));
  if (!ScreenTour::tapText(QStringLiteral("发出的评论"))) return tour.fail(QStringLiteral("no 发出的评论 tab"));
  // The names mislead: commentTableView is the sent list here, while commentReplyTableView, used
  // by replyBar, holds the received comments.
  auto sent = centre->commentView()->commentTableView();
  if (!sent || !centreWaitFor([&] { return sent->isLoadFinish(); })) return tour.fail(QStringLiteral("no sent list"));
  tour.settle();
  return tour.save(QStringLiteral("community-notice-centre-sent"));
}

bool likesPage(ScreenTour& tour) {
  auto centre = openCentre(tour);
  if (!centre || !showPage(tour, *centre, TaviNoticeSystemViewController::kLikesPage))
    return tour.fail(QStringLiteral("no 点赞 page"));
  if (!centreWaitFor([&] { return centre->likeView()->isLoadFinish(); })) return tour.fail(QStringLiteral("no likes"));
  tour.settle();
  return tour.save(QStringLiteral("community-notice-centre-likes"));
}

// The reply button of the first received comment on screen.
std::shared_ptr<UIView> firstReplyButton(TaviSysCommentTableView& received) {
  // The button has no accessor, so it is recognised by its exact width among the cell's direct
  // subviews. A second button of that width placed earlier would be taken instead.
  for (const auto& cell : received.visibleCells()) {
    if (!std::dynamic_pointer_cast<TaviSysCommentCell>(cell)) continue;
    for (const auto& view : cell->contentView()->subviews())
      if (std::dynamic_pointer_cast<UIButton>(view) && view->frame().width() == TaviSysCommentCell::kReplyButtonSide)
        return view;
  }
  return nullptr;
}

bool replyBar(ScreenTour& tour) {
  auto centre = openCentre(tour);
  if (!centre || !showPage(tour, *centre, TaviNoticeSystemViewController::kCommentsPage))
    return tour.fail(QStringLiteral("no 评论 page"));
  auto received = centre->commentView()->commentReplyTableView();
  // Waits for rows rather than for the end of loading, because the reply button exists only inside
  // a comment's cell.
  if (!centreWaitFor([&] { return !received->commentModles().isEmpty(); }))
    return tour.fail(QStringLiteral("no received comments"));
  tour.settle();
  if (!ScreenTour::touchView(firstReplyButton(*received), 0.1)) return tour.fail(QStringLiteral("no reply button"));
  tour.settle();
  if (!centre->commentEditView() || !centre->commentEditView()->isShown())
    return tour.fail(QStringLiteral("the reply bar did not open"));
  // The result is kept so that the bar is dismissed even when the save fails; otherwise it would
  // stay up as the step ends.
  const bool saved = tour.save(QStringLiteral("community-notice-centre-reply"));
  centre->commentEditView()->dismissAllEditView();
  tour.settle();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

// Each step carries the name of the picture it saves, so a rename has to change both places.
void addCommunityNoticeCentreSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("community-notice-centre-mentions"), mentionsPage);
  tour.addStep(QStringLiteral("community-notice-centre-sent"), sentCommentsPage);
  tour.addStep(QStringLiteral("community-notice-centre-likes"), likesPage);
  tour.addStep(QStringLiteral("community-notice-centre-reply"), replyBar);
}

}  // namespace ScreenTourSteps
