/*
 * Keeps an article's comments in one array and the table rows in step with it: row n shows entry n
 * - 1, row 0 being another cell's. Showing the last row starts a delayed request for the next
 * page, whose new comments are appended; a comment posted here goes in at the front. Rows can
 * shift while answers are away, so praise and fetched pages are matched to comments by id. An
 * entry without an id can be neither praised nor opened until the first page is fetched again.
 */
#include "VLArticleCommentPager.h"

#include "VLCommentInputBar.h"
#include "VLCommentModel.h"
#include "VLInfoTableViewController.h"
#include "VLInfoTableViewFooterView.h"
#include "VLReplyViewController.h"
#include "VLWebViewCommentCell.h"
#include "VLWebviewOtherInfoModel.h"

#include "Foundation/JSON.h"
#include "Foundation/RunLoop.h"
#include "Foundation/URLCoding.h"
#include "Foundation/WeakSelf.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerBase.h"
#include "Other/VLServerNumber.h"
#include "Other/VLThumpButton.h"
#include "Other/VLToast.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITextView.h"

namespace {

const QString kCommentCellIdentifier = QStringLiteral("commentCell");

// A visitor who is not logged in goes out as -1, so pages of comments can be asked for without a
// session.
qint64 commenterId() {
  const auto session = VLLoginSingle::newinstance();
  return session->isLogined ? session->userID : -1;
}

}  // namespace

// posted_ is later called without a check, and an empty std::function would throw there, so the
// page must pass a callable.
VLArticleCommentPager::VLArticleCommentPager(VLInfoTableViewController& page, std::function<void()> posted)
    : page_(page), posted_(std::move(posted)), requests_(&page) {}

// The aliasing constructor points at this pager but shares the page's ownership, so a weak pointer
// made from it expires with the page. A plain shared_ptr on this would keep its own count and
// delete the pager a second time.
std::shared_ptr<VLArticleCommentPager> VLArticleCommentPager::shared() {
  return std::shared_ptr<VLArticleCommentPager>(sharedSelf(&page_), this);
}

// Rows

std::shared_ptr<UITableViewCell> VLArticleCommentPager::commentCell(UITableView& tableView,
                                                                    const NSIndexPath& indexPath) {
  auto reused = tableView.dequeueReusableCellWithIdentifier(kCommentCellIdentifier);
  auto cell = std::dynamic_pointer_cast<VLWebViewCommentCell>(reused);
  if (!cell) cell = std::make_shared<VLWebViewCommentCell>(UITableViewCellStyle::Default, kCommentCellIdentifier);
  // Row 1 is entry 0. Row 0 would wrap to a huge index, which at() turns into an exception instead
  // of a stray read.
  cell->setCommentCellWithModel(*commentArray_.at(size_t(indexPath.row() - 1)), indexPath);
  cell->setDelegate(shared());
  cell->setSelectionStyle(UITableViewCellSelectionStyle::Gray);
  return cell;
}

CGFloat VLArticleCommentPager::commentHeight(const NSIndexPath& indexPath) const {
  return VLWebViewCommentCell::rowHeight(jsonString(commentArray_.at(size_t(indexPath.row() - 1))->comContent));
}

// Replies

void VLArticleCommentPager::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  if (indexPath.row() < 1 || indexPath.row() > qint64(commentArray_.size())) return;
  if (!hasCommentId(*commentArray_.at(size_t(indexPath.row() - 1)))) return;
  if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) cell->setSelected(true, false);
  openReplies(indexPath);
  tableView.reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimation::Automatic);
}

void VLArticleCommentPager::openReplies(const NSIndexPath& indexPath) {
  const auto& comment = *commentArray_.at(size_t(indexPath.row() - 1));
  auto replies = std::make_shared<VLReplyViewController>();
  replies->setDiscussTextL(jsonString(comment.comContent));
  replies->setInfoTable(sharedSelf(&page_));
  replies->setCommentId(jsonInteger(comment.commentId));
  replies->setDiscussSelectedIndex(indexPath);
  replies->setDiscuss_reply_Array(commentArray_);
  replies->setWebviewInfoModel(page_.webviewInfoModel());
  replies->setKeptReplyCount(VLServerNumber::count<qint32>(comment.replyNum));
  if (auto navigation = page_.navigationController()) navigation->pushViewController(replies, true);
}

// Works on the row last given to setDiscussSelectedIndex, so row 3 updates entry 2. With no row
// set, or one outside the array, it does nothing.
void VLArticleCommentPager::refreshReplyCount(qint32 count) {
  if (!discussSelectedIndex_) return;
  const qint64 index = discussSelectedIndex_->row() - 1;
  if (index < 0 || index >= qint64(commentArray_.size())) return;
  commentArray_[size_t(index)]->replyNum = QString::number(count);
  page_.commentTableView()->reloadRowsAtIndexPaths({*discussSelectedIndex_}, UITableViewRowAnimation::Automatic);
}

// Paging

void VLArticleCommentPager::willDisplayRow(const NSIndexPath& indexPath) {
  // With 20 comments the last sits in row 20, and that row starts the load. The empty check
  // matters because row 0 would otherwise equal the size 0 and start one too.
  if (commentArray_.empty() || indexPath.row() != qint64(commentArray_.size())) return;
  const auto weak = std::weak_ptr<VLArticleCommentPager>(shared());
  if (VLWhetherReachableModel::whetherReachable()) {
    page_.infoTableViewFooterView()->showStatus(QStringLiteral("正在加载..."));
    dispatchAfter(VLInfoTableViewController::kLoadMoreDelay, [weak] {
      if (auto pager = weak.lock()) pager->loadMoreComment();
    }, TimerModes::Default);
  } else {
    // Without a network no request is made and no turn is taken, so showing the last row again
    // simply tries anew.
    dispatchAfter(VLInfoTableViewController::kPromoteDelay, [weak] {
      if (auto pager = weak.lock()) pager->promote();
    }, TimerModes::Default);
  }
}

void VLArticleCommentPager::promote() { page_.infoTableViewFooterView()->showStatus(VLToast::kNetworkFailure); }

void VLArticleCommentPager::loadMoreComment() {
  // The last row shows again while a page is on its way: that page is asked for once.
  const auto awaited = turns_.more();
  if (!awaited) return;
  const VLPageTurns::Turn turn = *awaited;
  // pageNumber_ moves on only in takeCommentPage, after a non-empty page, so a failed request or
  // an empty answer leaves the same page to be asked for next time. An answer whose turn is not
  // accepted changes nothing.
  requestCommentPage(
      pageNumber_,
      [this, turn](const QJsonArray& list) {
        if (turns_.take(turn)) takeCommentPage(list);
      },
      [this, turn] {
        if (turns_.take(turn)) promote();
      });
}

void VLArticleCommentPager::requestCommentPage(qint64 page, std::function<void(const QJsonArray&)> take,
                                               std::function<void()> failed) {
  const QString address = QStringLiteral("%1/page/getCommentList/%2/%3/%4")
                              .arg(VLServerBase::longBase())
                              .arg(commenterId())
                              .arg(page_.webviewInfoModel()->pageId)
                              .arg(page);
  // A reply that is not an object counts as an empty page.
  const auto answer = [take](const QJsonObject& reply) { take(jsonArray(reply, u"commentList")); };
  // A refused reply runs the same handler as an accepted one, so its list is still read.
  requests_.get(address).onAccepted(answer).onRefused(answer).onFailed(std::move(failed)).send();
}

void VLArticleCommentPager::takeCommentPage(const QJsonArray& list) {
  const auto page = VLWebviewOtherInfoModel::getModelArrWithCommentArray(list);
  if (page.empty()) {
    showCommentEnd();
    return;
  }
  // Comments posted since the earlier pages were fetched push older ones onto the next page: none shows twice.
  const QSet<QString> shown = shownCommentIds();
  // Say comments 30 to 21 are shown and 31 is then posted: with ten to a page, the next one runs
  // from 21 to 12, so 21 is skipped and 20 to 12 are appended.
  for (const auto& comment : page)
    if (!shown.contains(jsonString(comment->commentId))) commentArray_.push_back(comment);
  page_.commentTableView()->reloadData();
  // Counts the page even if its comments were all shown already; otherwise the same page would be
  // asked for again and the list would stop growing.
  ++pageNumber_;
}

// Comments without an id are left out, as an empty string in the set would make different ones
// pass for each other.
QSet<QString> VLArticleCommentPager::shownCommentIds() const {
  QSet<QString> ids;
  for (const auto& comment : commentArray_)
    if (hasCommentId(*comment)) ids.insert(jsonString(comment->commentId));
  return ids;
}

bool VLArticleCommentPager::hasCommentId(const VLCommentModel& comment) {
  return !jsonString(comment.commentId).isEmpty();
}

void VLArticleCommentPager::takeCommentsPostedMeanwhile(const std::vector<std::shared_ptr<VLCommentModel>>& page) {
  // The first page again, for a comment just posted whose id the post's answer did not give: its stand-in makes
  // way for the comments not shown yet; the pages loaded stay.
  if (page.empty()) return;
  const QSet<QString> shown = shownCommentIds();
  std::vector<std::shared_ptr<VLCommentModel>> fresh;
  for (const auto& comment : page)
    if (hasCommentId(*comment) && !shown.contains(jsonString(comment->commentId))) fresh.push_back(comment);
  std::erase_if(commentArray_, [](const auto& comment) { return !hasCommentId(*comment); });
  commentArray_.insert(commentArray_.begin(), fresh.begin(), fresh.end());
  page_.commentTableView()->reloadData();
}

void VLArticleCommentPager::showCommentEnd() {
  const auto footer = page_.infoTableViewFooterView();
  footer->showEnd(VLScreenClass::width());
  page_.commentTableView()->setTableFooterView(footer);
  footer->showStatus(QStringLiteral("没有更多评论了(>...<.)"));
}

// Praise

void VLArticleCommentPager::thumUpDiscuss(VLThumpButton& sender) {
  if (!VLWhetherLoginModel::userWhetherLogin()) {
    requests_.toast(QStringLiteral("请先登录再点赞"));
    return;
  }
  const qint64 index = sender.indexPath.row() - 1;
  if (index < 0 || index >= qint64(commentArray_.size())) return;
  // Holding the shared pointer keeps this comment alive for the answer, even if the array drops it
  // meanwhile.
  const auto comment = commentArray_[size_t(index)];
  // A comment just posted is named only once the re-fetch gave it its id.
  if (!hasCommentId(*comment)) return;
  // A tap toggles: hasPraised 0 sends 1, another value sends -1. The model is left alone until the
  // server accepts, so a refusal needs no undoing.
  const bool praise = jsonInteger(comment->hasPraised) == 0;
  const QJsonObject body = VLPostParametersModel::setThumbUpCommentParameters(
      praise ? 1 : -1, jsonInteger(comment->commentId), commenterId(), jsonInteger(comment->receiverId),
      VLPostParametersModel::feedbackDate());
  requests_.post(VLServerBase::longBase() + QStringLiteral("/page/comPraise"), body)
      .judge(u"commentOK")
      .onAccepted([this, comment, praise](const QJsonObject&) { praiseAnswered(comment, praise); })
      .onRefused([this, praise](const QJsonObject&) {
        requests_.toast(praise ? QStringLiteral("点赞失败") : QStringLiteral("取消失败"));
      })
      .send();
}

void VLArticleCommentPager::praiseAnswered(const std::shared_ptr<VLCommentModel>& comment, bool praise) {
  requests_.toast(praise ? QStringLiteral("点赞成功") : QStringLiteral("取消成功"));
  // The comment the praise was sent for, found by its id wherever its row is now (rows may have moved, or been
  // fetched again, while the answer was away).
  const bool hasId = !jsonString(comment->commentId).isEmpty();
  const auto found = std::find_if(commentArray_.begin(), commentArray_.end(), [&](const auto& shown) {
    return shown == comment || (hasId && jsonString(shown->commentId) == jsonString(comment->commentId));
  });
  // If the comment has left the array, the model held by the callback is still updated, but there
  // is no row to reload.
  const auto target = found == commentArray_.end() ? comment : *found;
  target->praiseNum = QString::number(VLServerNumber::stepped<int>(target->praiseNum, praise ? 1 : -1));
  target->hasPraised = praise ? QStringLiteral("1") : QStringLiteral("0");
  if (found == commentArray_.end()) return;
  const NSIndexPath row(0, qint64(found - commentArray_.begin()) + 1);
  page_.commentTableView()->reloadRowsAtIndexPaths({row}, UITableViewRowAnimation::None);
}

// Posting

void VLArticleCommentPager::publishComment() {
  if (!page_.toolBar()->hasText()) {
    requests_.toast(QStringLiteral("评论不能为空"));
    return;
  }
  if (!VLWhetherLoginModel::userWhetherLogin()) return;
  commentRequest();
}

void VLArticleCommentPager::commentRequest() {
  AnalyticsKit::event(QStringLiteral("releaseComment"));
  // Escaped once and captured by value: the same string is sent and later put in the new row,
  // whatever is typed while the answer is away.
  const QString escaped = URLCoding::stringByAddingPercentEscapes(page_.toolBar()->text());
  if (escaped.isEmpty()) return;
  const QJsonObject body = VLPostParametersModel::setCommentParameters(page_.webviewInfoModel()->pageId,
                                                                       commenterId(),
                                                                       VLPostParametersModel::feedbackDate(), escaped);
  requests_.post(VLServerBase::longBase() + QStringLiteral("/page/addComment"), body)
      .judge(u"commentOK")
      .onAccepted([this, escaped](const QJsonObject& reply) { commentStored(escaped, reply); })
      .onRefused([this](const QJsonObject&) { requests_.toast(QStringLiteral("评论失败")); })
      .send();
}

void VLArticleCommentPager::commentStored(const QString& escaped, const QJsonObject& reply) {
  page_.toolBar()->clearSent();
  const auto session = VLLoginSingle::newinstance();
  // Without a commentId in the reply this is an undefined value, and QJsonObject leaves out a key
  // given one, so the new model starts without an id.
  const QJsonValue commentId = reply.value(u"commentId");
  // The sender and the server's id travel with the new comment, so that praising or replying to it names it.
  commentArray_.insert(commentArray_.begin(), VLCommentModel::commentModelWithDictionary(QJsonObject{
                                                  {"userPhoto", session->userPhotoURL},
                                                  {"userName", session->userName},
                                                  {"comContent", escaped},
                                                  {"praiseNum", "0"},
                                                  {"replyNum", "0"},
                                                  {"date", VLPostParametersModel::feedbackDate()},
                                                  {"senderId", session->userID},
                                                  {"commentId", commentId},
                                              }));
  // Runs before the reload, so that what the callback changes is drawn together with the new row.
  posted_();
  page_.commentTableView()->reloadData();
  requests_.toast(QStringLiteral("评论成功"));
  if (jsonHasValue(commentId)) return;
  const auto merge = [this](const QJsonArray& list) {
    takeCommentsPostedMeanwhile(VLWebviewOtherInfoModel::getModelArrWithCommentArray(list));
  };
  requestCommentPage(1, merge, [] {});
}
