// The topic page, the hot posts, the post detail and the message box in the picture tour (logged in): the busy
// topic at its top with the rank badges and at its end with the publish button faded, the hot posts list, a
// post with pictures from the hot list with its comments and a picture in the photo browser, a reply with the
// keyboard up, the sheet for deleting one's own comment, and the message box on both tabs.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Community/Feeds/TaviHomeFeedViewController.h"
#include "Community/Feeds/VLFeedDetailViewCell.h"
#include "Community/Feeds/VLFeedDetailViewController.h"
#include "Community/Feeds/VLHotCommentViewController.h"
#include "Community/Feeds/VLTopicFeedDetailHeadView.h"
#include "Community/Feeds/VLTopicFeedViewController.h"
#include "Community/Feeds/VLTopicMessage.h"
#include "Foundation/RunLoop.h"
#include "Kits/CommunitySession.h"
#include "Other/GalPhotoBroswer.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITextField.h"
#include "UIKit/UIViewController.h"

namespace {

constexpr int kPostsTopicTab = 1;
const QString kPostsBusyTopic = QStringLiteral("t1");

template <class Screen>
std::shared_ptr<Screen> postsTopScreen(ScreenTour& tour) {
  auto navigation = tour.visibleNavigationController();
  return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
}

bool postsWaitFor(const std::function<bool()>& done) {
  RunLoop::main().runUntil(done, ScreenTour::kAnswerLimit);
  return done();
}

// The busy topic's page opened from the tab root as the user opens it, once its posts are shown.
std::shared_ptr<VLTopicFeedViewController> postsBusyTopicPage(ScreenTour& tour) {
  tour.backToRoot();
  if (!tour.selectTab(kPostsTopicTab)) return nullptr;
  auto root = postsTopScreen<TaviHomeFeedViewController>(tour);
  if (!root || !postsWaitFor([&] { return !root->dataSource().isEmpty(); })) return nullptr;
  const auto& topics = root->dataSource();
  // The first row of the topic only: a server may list one topic many times, and each tap opens a page.
  for (qsizetype row = 0; row < topics.size(); ++row) {
    if (topics.at(row)->topicId != kPostsBusyTopic) continue;
    root->didSelectRowAtIndexPath(*root->tableView(), NSIndexPath(0, row));
    break;
  }
  tour.settle();
  auto page = postsTopScreen<VLTopicFeedViewController>(tour);
  if (!page || !postsWaitFor([&] { return page->dataSource().size() > 20; })) return nullptr;
  tour.settle();
  return page;
}

bool postsTopicPage(ScreenTour& tour) {
  auto page = postsBusyTopicPage(tour);
  if (!page) return tour.fail(QStringLiteral("no posts on the topic page"));
  if (!tour.save(QStringLiteral("community-topic-page"))) return false;
  auto table = page->tableView();
  table->setContentOffset(CGPoint(0, table->contentSize().height() - table->frame().height()));
  RunLoop::main().runFor(VLTopicFeedViewController::kFadeSeconds + 0.2);
  tour.settle();
  return tour.save(QStringLiteral("community-topic-page-end"));
}

// The hot list's row of the most liked post that has pictures and comments.
qint64 postsRowWithPictures(const VLHotCommentViewController& hot) {
  const auto& posts = hot.dataSource();
  for (qsizetype row = 0; row < posts.size(); ++row)
    if (!posts.at(row)->image_urls.isEmpty() && posts.at(row)->commentsCount > 1) return row;
  return -1;
}

bool postsHotAndDetail(ScreenTour& tour) {
  auto page = postsBusyTopicPage(tour);
  if (!page) return tour.fail(QStringLiteral("no posts on the topic page"));
  page->showMoreComment();
  tour.settle();
  auto hot = postsTopScreen<VLHotCommentViewController>(tour);
  if (!hot || hot->dataSource().isEmpty()) return tour.fail(QStringLiteral("no hot posts"));
  if (!tour.save(QStringLiteral("community-hot-posts"))) return false;
  const qint64 row = postsRowWithPictures(*hot);
  if (row < 0) return tour.fail(QStringLiteral("no hot post with pictures and comments"));
  hot->makeComment(NSIndexPath(0, row));
  tour.settle();
  auto detail = postsTopScreen<VLFeedDetailViewController>(tour);
  if (!detail || !postsWaitFor([&] { return !detail->dataSource().isEmpty(); }))
    return tour.fail(QStringLiteral("no comments in the post detail"));
  tour.settle();
  if (!tour.save(QStringLiteral("community-post-detail"))) return false;
  auto header = detail->feedDetailHeadView();
  if (header->imageViewArray().isEmpty()) return tour.fail(QStringLiteral("no pictures in the post header"));
  header->showZoomImage(*header->imageViewArray().front());
  tour.settle();
  const bool saved = tour.save(QStringLiteral("community-post-detail-photo"));
  if (auto browser = header->broser()) browser->dismiss();
  tour.settle();
  return saved;
}

bool postsReplyAndDeleteSheet(ScreenTour& tour) {
  auto detail = postsTopScreen<VLFeedDetailViewController>(tour);
  if (!detail || detail->dataSource().isEmpty()) return tour.fail(QStringLiteral("no post detail"));
  VLFeedDetailViewCell cell;
  // The keyboard up with the placeholder naming the replied member.
  detail->reply(0, cell);
  tour.settle();
  if (!tour.save(QStringLiteral("community-post-reply"))) return false;
  // One's own comment to delete: posted here as the user posts it.
  detail->comment();
  detail->field()->insertText(QStringLiteral("我也来说两句"));
  detail->postComment();
  const QString uid = CommunitySession::sharedSession().uid();
  auto ownRow = [&]() -> qint64 {
    const auto& comments = detail->dataSource();
    for (qsizetype row = comments.size() - 1; row >= 0; --row)
      if (comments.at(row)->creator && comments.at(row)->creator->uid == uid) return row;
    return -1;
  };
  if (!postsWaitFor([&] { return ownRow() >= 0; })) return tour.fail(QStringLiteral("no own comment"));
  tour.settle();
  detail->deleteComment(ownRow());
  tour.settle();
  const bool saved = tour.save(QStringLiteral("community-post-delete-sheet"));
  detail->dismissViewControllerAnimated(false);
  tour.settle();
  return saved;
}

bool postsMessageBox(ScreenTour& tour) {
  auto page = postsBusyTopicPage(tour);
  if (!page) return tour.fail(QStringLiteral("no topic page"));
  page->pushIntoTopicMessage();
  tour.settle();
  auto box = postsTopScreen<VLTopicMessage>(tour);
  if (!box || !postsWaitFor([&] { return !box->dataSource().isEmpty() && !box->thumbUpDataSource().isEmpty(); }))
    return tour.fail(QStringLiteral("no received comments and likes"));
  tour.settle();
  if (!tour.save(QStringLiteral("community-message-comments"))) return false;
  box->changeSelect(VLTopicMessage::kLikesTag);
  tour.settle();
  const bool saved = tour.save(QStringLiteral("community-message-likes"));
  tour.backToRoot();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

void addCommunityPostSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("community-topic-page"), postsTopicPage);
  tour.addStep(QStringLiteral("community-hot-posts"), postsHotAndDetail);
  tour.addStep(QStringLiteral("community-post-reply"), postsReplyAndDeleteSheet);
  tour.addStep(QStringLiteral("community-message-box"), postsMessageBox);
}

}  // namespace ScreenTourSteps
