// The article page's comments: rows 1 and on of its table, paging, praise, posting, the input bar's keyboard and
// status-bar placement, and what the reply screen hands back.
#include "VLInfoTableViewController.h"

#include "VLCommentInputBar.h"
#include "VLCommentModel.h"
#include "VLInfoTableViewFooterView.h"
#include "VLInfoWebViewController.h"
#include "VLReplyViewController.h"
#include "VLWebviewOtherInfoModel.h"
#include "VLWebViewBottomView.h"
#include "VLWebViewCommentCell.h"
#include "VLWebViewReferenceView.h"

#include "Other/VLHTTPTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLServerBase.h"
#include "Other/VLServerNumber.h"
#include "Other/VLThumpButton.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLWhetherReachableModel.h"

#include "Foundation/JSON.h"
#include "Foundation/RunLoop.h"
#include "Foundation/URLCoding.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerBase.h"
#include "Other/VLThumpButton.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITextView.h"
#include "UIKit/UIToolbar.h"

#include <QJsonArray>
#include <QSet>

namespace {

const QString kCommentCellIdentifier = QStringLiteral("commentCell");
const QString kNoNetworkText = QStringLiteral("请检查网络设置");


qint64 commenterId() {
  const auto session = VLLoginSingle::newinstance();
  return session->isLogined ? session->userID : -1;
}

bool answerAccepted(const QJsonValue& reply) { return jsonInteger(jsonObject(reply), u"commentOK") == 1; }

}  // namespace

std::shared_ptr<UITextView> VLInfoTableViewController::textView() const {
  return toolBar_ ? toolBar_->textView() : nullptr;
}
std::shared_ptr<UIButton> VLInfoTableViewController::publishBtn() const {
  return toolBar_ ? toolBar_->publishBtn() : nullptr;
}

void VLInfoTableViewController::toast(const QString& text) { VLProgressHUD::setHud(view(), text, kToastFactor); }

// Rows

qint64 VLInfoTableViewController::numberOfRowsInSection(UITableView&, qint64) {
  return qint64(commentArray_.size()) + 1;
}

std::shared_ptr<UITableViewCell> VLInfoTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath) {
  if (indexPath.row() >= 1) return commentCell(tableView, indexPath);
  auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, QStringLiteral("Cell"));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(UIColor::colorWithRGB255(250, 250, 250));
  cell->contentView()->addSubview(viewUnderWeb_);
  return cell;
}

std::shared_ptr<UITableViewCell> VLInfoTableViewController::commentCell(UITableView& tableView,
                                                                        const NSIndexPath& indexPath) {
  auto reused = tableView.dequeueReusableCellWithIdentifier(kCommentCellIdentifier);
  auto cell = std::dynamic_pointer_cast<VLWebViewCommentCell>(reused);
  if (!cell) cell = std::make_shared<VLWebViewCommentCell>(UITableViewCellStyle::Default, kCommentCellIdentifier);
  cell->setCommentCellWithModel(*commentArray_.at(size_t(indexPath.row() - 1)), indexPath);
  cell->setDelegate(self());
  cell->setSelectionStyle(UITableViewCellSelectionStyle::Gray);
  return cell;
}

std::optional<CGFloat> VLInfoTableViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (indexPath.row() == 0) return viewUnderWebHeight_;
  return VLWebViewCommentCell::rowHeight(jsonString(commentArray_.at(size_t(indexPath.row() - 1))->comContent));
}

// Replies

void VLInfoTableViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  if (indexPath.row() < 1 || indexPath.row() > qint64(commentArray_.size())) return;
  if (!hasCommentId(*commentArray_.at(size_t(indexPath.row() - 1)))) return;
  if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) cell->setSelected(true, false);
  openReplies(indexPath);
  tableView.reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimation::Automatic);
}

void VLInfoTableViewController::openReplies(const NSIndexPath& indexPath) {
  const auto& comment = *commentArray_.at(size_t(indexPath.row() - 1));
  auto replies = std::make_shared<VLReplyViewController>();
  replies->setDiscussTextL(jsonString(comment.comContent));
  replies->setInfoTable(self());
  replies->setCommentId(jsonInteger(comment.commentId));
  replies->setDiscussSelectedIndex(indexPath);
  replies->setDiscuss_reply_Array(commentArray_);
  replies->setWebviewInfoModel(webviewInfoModel_);
  replies->setKeptReplyCount(VLServerNumber::count<qint32>(comment.replyNum));
  if (auto navigation = navigationController()) navigation->pushViewController(replies, true);
}

// Paging

void VLInfoTableViewController::willDisplayCell(UITableView&, UITableViewCell&, const NSIndexPath& indexPath) {
  if (commentArray_.empty() || indexPath.row() != qint64(commentArray_.size())) return;
  std::weak_ptr<VLInfoTableViewController> weak = self();
  if (VLWhetherReachableModel::whetherReachable()) {
    infoTableViewFooterView_->loadMoreTextLabel()->setText(QStringLiteral("正在加载..."));
    dispatchAfter(kLoadMoreDelay, [weak] {
      if (auto page = weak.lock()) page->loadMoreComment();
    }, TimerModes::Default);
  } else {
    dispatchAfter(kPromoteDelay, [weak] {
      if (auto page = weak.lock()) page->promote();
    }, TimerModes::Default);
  }
}

void VLInfoTableViewController::promote() { infoTableViewFooterView_->loadMoreTextLabel()->setText(kNoNetworkText); }

void VLInfoTableViewController::requestCommentPage(qint64 page, bool replacing) {
  const QString address = QStringLiteral("%1/page/getCommentList/%2/%3/%4")
                              .arg(VLServerBase::longBase())
                              .arg(commenterId())
                              .arg(webviewInfoModel_->pageId)
                              .arg(page);
  std::weak_ptr<VLInfoTableViewController> weak = self();
  VLHTTPTool::getRequestWithUrlStr(
      address, std::nullopt,
      [weak, replacing](const QJsonValue& reply) {
        if (auto owner = weak.lock()) owner->takeCommentPage(jsonArray(jsonObject(reply), u"commentList"), replacing);
      },
      [](const NSError&) {});
}

void VLInfoTableViewController::loadMoreComment() { requestCommentPage(pageNumber_, false); }

void VLInfoTableViewController::takeCommentPage(const QJsonArray& list, bool replacing) {
  const auto page = VLWebviewOtherInfoModel::getModelArrWithCommentArray(list);
  if (replacing) return takeCommentsPostedMeanwhile(page);
  if (page.empty()) {
    showCommentEnd();
    return;
  }
  // Comments posted since the earlier pages were fetched push older ones onto the next page: none shows twice.
  const QSet<QString> shown = shownCommentIds();
  for (const auto& comment : page)
    if (!shown.contains(jsonString(comment->commentId))) commentArray_.push_back(comment);
  commentTableView_->reloadData();
  ++pageNumber_;
}

QSet<QString> VLInfoTableViewController::shownCommentIds() const {
  QSet<QString> ids;
  for (const auto& comment : commentArray_)
    if (hasCommentId(*comment)) ids.insert(jsonString(comment->commentId));
  return ids;
}

bool VLInfoTableViewController::hasCommentId(const VLCommentModel& comment) {
  return !jsonString(comment.commentId).isEmpty();
}

void VLInfoTableViewController::takeCommentsPostedMeanwhile(const std::vector<std::shared_ptr<VLCommentModel>>& page) {
  // The first page again, for a comment just posted whose id the post's answer did not give: its stand-in makes
  // way for the comments not shown yet; the pages loaded stay.
  if (page.empty()) return;
  const QSet<QString> shown = shownCommentIds();
  std::vector<std::shared_ptr<VLCommentModel>> fresh;
  for (const auto& comment : page)
    if (hasCommentId(*comment) && !shown.contains(jsonString(comment->commentId))) fresh.push_back(comment);
  std::erase_if(commentArray_, [](const auto& comment) { return !hasCommentId(*comment); });
  commentArray_.insert(commentArray_.begin(), fresh.begin(), fresh.end());
  commentTableView_->reloadData();
}

void VLInfoTableViewController::showCommentEnd() {
  const CGFloat W = VLScreenClass::width();
  infoTableViewFooterView_->noCommentImageView()->removeFromSuperview();
  infoTableViewFooterView_->setFrame(CGRect(0, 0, W, 40));
  infoTableViewFooterView_->loadMoreTextLabel()->setFrame(CGRect(W * 0.5 - 100, 0, 200, 40));
  commentTableView_->setTableFooterView(infoTableViewFooterView_);
  infoTableViewFooterView_->loadMoreTextLabel()->setText(QStringLiteral("没有更多评论了(>...<.)"));
}

// Praise

void VLInfoTableViewController::thumUpDiscuss(VLThumpButton& sender) {
  if (!VLWhetherLoginModel::userWhetherLogin()) {
    toast(QStringLiteral("请先登录再点赞"));
    return;
  }
  const qint64 index = sender.indexPath.row() - 1;
  if (index < 0 || index >= qint64(commentArray_.size())) return;
  const auto comment = commentArray_[size_t(index)];
  // A comment just posted is named only once the re-fetch gave it its id.
  if (!hasCommentId(*comment)) return;
  const bool praise = jsonInteger(comment->hasPraised) == 0;
  const QJsonObject body = VLPostParametersModel::setThumbUpCommentParameters(
      praise ? 1 : -1, jsonInteger(comment->commentId), commenterId(), jsonInteger(comment->receiverId),
      VLPostParametersModel::feedbackDate());
  std::weak_ptr<VLInfoTableViewController> weak = self();
  VLHTTPTool::postRequestWithUrlStr(
      VLServerBase::longBase() + QStringLiteral("/page/comPraise"), body,
      [weak, comment, praise](const QJsonValue& reply) {
        if (auto page = weak.lock()) page->praiseAnswered(comment, praise, reply);
      },
      [weak](const NSError&) {
        if (auto page = weak.lock()) page->toast(kNoNetworkText);
      });
}

void VLInfoTableViewController::praiseAnswered(const std::shared_ptr<VLCommentModel>& comment, bool praise,
                                               const QJsonValue& reply) {
  if (!answerAccepted(reply)) {
    toast(praise ? QStringLiteral("点赞失败") : QStringLiteral("取消失败"));
    return;
  }
  toast(praise ? QStringLiteral("点赞成功") : QStringLiteral("取消成功"));
  // The comment the praise was sent for, found by its id wherever its row is now (rows may have moved, or been
  // fetched again, while the answer was away).
  const bool hasId = !jsonString(comment->commentId).isEmpty();
  const auto found = std::find_if(commentArray_.begin(), commentArray_.end(), [&](const auto& shown) {
    return shown == comment || (hasId && jsonString(shown->commentId) == jsonString(comment->commentId));
  });
  const auto target = found == commentArray_.end() ? comment : *found;
  target->praiseNum = QString::number(VLServerNumber::stepped<int>(target->praiseNum, praise ? 1 : -1));
  target->hasPraised = praise ? QStringLiteral("1") : QStringLiteral("0");
  if (found == commentArray_.end()) return;
  const NSIndexPath row(0, qint64(found - commentArray_.begin()) + 1);
  commentTableView_->reloadRowsAtIndexPaths({row}, UITableViewRowAnimation::None);
}

// Posting

void VLInfoTableViewController::publishComment() {
  if (!toolBar_->hasText()) {
    toast(QStringLiteral("评论不能为空"));
    return;
  }
  if (!VLWhetherLoginModel::userWhetherLogin()) return;
  commentRequest();
}

void VLInfoTableViewController::commentRequest() {
  AnalyticsKit::event(QStringLiteral("releaseComment"));
  const QString escaped = URLCoding::stringByAddingPercentEscapes(toolBar_->textView()->text());
  if (escaped.isEmpty()) return;
  const QJsonObject body = VLPostParametersModel::setCommentParameters(webviewInfoModel_->pageId, commenterId(),
                                                                       VLPostParametersModel::feedbackDate(), escaped);
  std::weak_ptr<VLInfoTableViewController> weak = self();
  VLHTTPTool::postRequestWithUrlStr(
      VLServerBase::longBase() + QStringLiteral("/page/addComment"), body,
      [weak, escaped](const QJsonValue& reply) {
        if (auto page = weak.lock()) page->commentStored(escaped, reply);
      },
      [weak](const NSError&) {
        if (auto page = weak.lock()) page->toast(kNoNetworkText);
      });
}

void VLInfoTableViewController::commentStored(const QString& escaped, const QJsonValue& reply) {
  if (!answerAccepted(reply)) {
    toast(QStringLiteral("评论失败"));
    return;
  }
  toolBar_->showPlaceholder();
  toolBar_->textView()->setText(QString());
  toolBar_->textView()->resignFirstResponder();
  comNum_ = VLServerNumber::stepped(comNum_, 1);
  const auto session = VLLoginSingle::newinstance();
  const QJsonValue commentId = jsonObject(reply).value(u"commentId");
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
  viewUnderWeb_->referenceView()->commentCountLabel()->setText(QStringLiteral("评论(%1)").arg(VLServerNumber::count(comNum_)));
  commentTableView_->reloadData();
  toast(QStringLiteral("评论成功"));
  if (!jsonHasValue(commentId)) requestCommentPage(1, true);
}

// The input bar

std::shared_ptr<UIView> VLInfoTableViewController::articleToolBar() const {
  auto screen = std::dynamic_pointer_cast<VLInfoWebViewController>(infoWebVC_.lock());
  return screen ? screen->toolBar() : nullptr;
}

void VLInfoTableViewController::setArticleToolBarHidden(bool hidden) {
  if (auto bar = articleToolBar()) bar->setHidden(hidden);
}

void VLInfoTableViewController::navigationBarHidden() {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
}

void VLInfoTableViewController::textViewDidChange(UITextView&) { toolBar_->textViewDidChange(); }

void VLInfoTableViewController::keyUp(const Notification& notification) {
  if (toolBar_->riseWithKeyboard(notification)) isTextViewShow_ = true;
  followFeedBackFields();
}

void VLInfoTableViewController::keyDown(const Notification& notification) {
  if (!toolBar_->textView()->isFirstResponder() && !isTextViewShow_) return;
  toolBar_->lowerWithKeyboard(notification, view()->frame().height());
  isTextViewShow_ = false;
}

void VLInfoTableViewController::scrollViewWillBeginDragging(UIScrollView& scrollView) {
  if (&scrollView != commentTableView_.get()) return;
  const auto text = toolBar_->textView();
  if (text->isFirstResponder()) {
    text->resignFirstResponder();
    if (!toolBar_->hasText()) {
      toolBar_->showPlaceholder();
      setArticleToolBarHidden(false);
    } else {
      setArticleToolBarHidden(true);
      toolBar_->park();
    }
  } else {
    toolBar_->reset();
    setArticleToolBarHidden(false);
  }
  resignFeedBackFields();
}

void VLInfoTableViewController::DidChangeStatusBarFrame() {
  commentTableView_->setFrame(VLCommentInputBar::tableFrameForStatusBar(view()->frame().width()));
  toolBar_->setFrame(VLCommentInputBar::restingFrame());
  if (!statusBarObserver_.isActive()) {
    std::weak_ptr<VLInfoTableViewController> weak = self();
    statusBarObserver_ = NotificationCenter::defaultCenter().addObserverForName(
        UIApplicationWillChangeStatusBarFrameNotification, nullptr, [weak](const Notification&) {
          if (auto page = weak.lock()) page->DidChangeStatusBarFrame();
        });
  }
}

// Back from the reply screen

void VLInfoTableViewController::refreshReplyCount(qint32 count) {
  if (!discussSelectedIndex_) return;
  const qint64 index = discussSelectedIndex_->row() - 1;
  if (index < 0 || index >= qint64(commentArray_.size())) return;
  commentArray_[size_t(index)]->replyNum = QString::number(count);
  commentTableView_->reloadRowsAtIndexPaths({*discussSelectedIndex_}, UITableViewRowAnimation::Automatic);
}
