/*
 * Runs the reply screen: it asks for a comment's replies, lists them and posts new ones. Loading
 * builds the header, the list and the input bar in that order, then sends the first request. An
 * answer ends either in takeReplies, which replaces all rows, or in replyStored, which puts the
 * posted reply in front; both bring replyCount_ and the header's count up to date. Keyboard, drag
 * and status bar events only move or reset the bar. On disappearing, the screen hands its count to
 * the article page.
 */
#include "VLReplyViewController.h"

#include "VLCommentInputBar.h"
#include "VLInfoTableViewController.h"
#include "VLReplyHeadView.h"
#include "VLWebViewCommentCell.h"
#include "VLWebViewRelyCell.h"

#include "Foundation/WeakSelf.h"
#include "Other/VLToast.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLServerBase.h"
#include "Other/VLWebviewInfoModel.h"

#include "Foundation/JSON.h"
#include "Foundation/URLCoding.h"
#include "UIKit/Keyboard.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITextView.h"

namespace {

const QString kReplyCellIdentifier = QStringLiteral("replyCell");
const QString kReplyPlaceholder = QStringLiteral("输入回复内容...");

}  // namespace

// Gives this object as a shared pointer of its own type, from which the callbacks below take weak
// pointers so that they don't keep the screen alive.
std::shared_ptr<VLReplyViewController> VLReplyViewController::self() {
  return std::static_pointer_cast<VLReplyViewController>(sharedController());
}

void VLReplyViewController::viewDidLoad() {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  view()->setBackgroundColor(UIColor::whiteColor());
  // An opener that set no article leaves the shared record as the source. The copy gives this
  // screen its own page id and picture address to post and draw with.
  if (!webviewInfoModel_) webviewInfoModel_ = VLWebviewInfoModel::newinstance()->copy();
  replyAllData_ = {};
  replyCount_ = 0;
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
  replyHeadView_ = std::make_shared<VLReplyHeadView>(CGRect(0, 0, W, W * 9 * 0.0625));
  replyHeadView_->setDelegate(self());
  // The count is still 0 here; takeReplies puts in the real one.
  replyHeadView_->setReplyHeadData(webviewInfoModel_->imagestr, discussTextL_, replyCount_);
  view()->addSubview(replyHeadView_);
  // Needs the header, since the list is placed under the header's rule.
  setTableView();
  std::weak_ptr<VLReplyViewController> weak = self();
  replyTableView_->setRefreshHeader(RefreshHeader::headerWithRefreshingBlock([weak] {
    if (auto screen = weak.lock()) screen->replyData();
  }));
  setToolBar();
  // Places the bar, so the bar must exist by now. This first call also subscribes to later status
  // bar changes.
  DidChangeStatusBarFrame();
  replyData();
}

void VLReplyViewController::setTableView() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  const CGRect separator = replyHeadView_->separatorFrame();
  // Fills the screen from the rule down but leaves 40 free at the bottom. On a 320 by 568 screen
  // the rule ends at 210, so the list is 568 - 250 = 318 high.
  replyTableView_ = std::make_shared<UITableView>(
      CGRect(separator.left(), separator.bottom(), screen.width(), screen.height() - (separator.bottom() + 40)));
  replyTableView_->setDataSource(self());
  replyTableView_->setDelegate(self());
  replyTableView_->setScrollsToTop(false);
  replyTableView_->setBounces(true);
  replyTableView_->setBackgroundColor(UIColor::whiteColor());
  // An empty footer stops the table from drawing separators for rows that don't exist.
  replyTableView_->setTableFooterView(std::make_shared<UIView>(CGRect()));
  view()->addSubview(replyTableView_);
}

void VLReplyViewController::setToolBar() {
  toolBar_ = std::make_shared<VLCommentInputBar>(view()->frame().width(), kReplyPlaceholder, QStringLiteral("回复"));
  std::weak_ptr<VLReplyViewController> weak = self();
  toolBar_->connect(self(), this, [weak] {
    if (auto screen = weak.lock()) screen->publishReply();
  });
  view()->addSubview(toolBar_);
}

// The list

void VLReplyViewController::replyData() {
  const QString address = QStringLiteral("%1/page/comReply/%2").arg(VLServerBase::longBase()).arg(commentId_);
  auto take = [this](const QJsonObject& answer) { takeReplies(answer); };
  // Accepted and refused answers are read alike, so the body alone decides what is listed. A
  // failed request only stops the refresh spinner and leaves the present rows and count as they
  // were.
  requests_.get(address)
      .onAccepted(take)
      .onRefused(take)
      .onFailed([this] { replyTableView_->refreshHeader()->endRefreshing(); })
      .send();
}

void VLReplyViewController::takeReplies(const QJsonValue& answer) {
  replyAllData_ = VLReplyAllData::replyAllDataWithDictionary(jsonObject(answer));
  replyArray_ = replyAllData_.comReplyList;
  replyCount_ = qint32(replyArray_.size());
  // From here on reportedReplyCount gives replyCount_ by itself. With a kept count of 7 and no
  // list, one posted reply reports 7 + 1 = 8; after a list of 5 arrives, one posted reply reports
  // 6.
  listArrived_ = true;
  replyHeadView_->setReplyCount(replyCount_);
  replyTableView_->reloadData();
  replyTableView_->refreshHeader()->endRefreshing();
}

qint64 VLReplyViewController::numberOfRowsInSection(UITableView&, qint64) { return qint64(replyArray_.size()); }

std::shared_ptr<UITableViewCell> VLReplyViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath) {
  // A reused cell still holds its former reply, so the model is set on every path, new cell or
  // old.
  auto cell =
      std::dynamic_pointer_cast<VLWebViewRelyCell>(tableView.dequeueReusableCellWithIdentifier(kReplyCellIdentifier));
  if (!cell) cell = std::make_shared<VLWebViewRelyCell>(UITableViewCellStyle::Default, kReplyCellIdentifier);
  cell->setReplyCellWithModel(*replyArray_.at(size_t(indexPath.row())));
  return cell;
}

std::optional<CGFloat> VLReplyViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  // Reply rows take their height from the comment cell's rule, which is given the text still
  // percent-escaped.
  return VLWebViewCommentCell::rowHeight(replyArray_.at(size_t(indexPath.row()))->replyContent);
}

// Posting

void VLReplyViewController::publishReply() {
  // Login is checked before the text, so a logged-out reader sees the login message even with an
  // empty bar.
  if (!VLLoginSingle::newinstance()->isLogined) {
    VLToast::show(view(), QStringLiteral("请先登录再回复"));
    return;
  }
  if (!toolBar_->hasText()) {
    VLToast::show(view(), QStringLiteral("回复不能为空"));
    return;
  }
  reply();
}

void VLReplyViewController::reply() {
  const QString escaped = URLCoding::stringByAddingPercentEscapes(toolBar_->text());
  // Nothing is sent when escaping leaves no text; this also covers a direct call that went around
  // publishReply's checks.
  if (escaped.isEmpty()) return;
  const auto session = VLLoginSingle::newinstance();
  const QJsonObject body = VLPostParametersModel::setUserReplyToOthersParameters(webviewInfoModel_->pageId,
                                                                                 session->userID, commentId_, escaped);
  // The escaped text is captured by value, so the row added later shows what was sent even if the
  // bar is edited meanwhile.
  auto stored = [this, escaped](const QJsonObject& answer) { replyStored(escaped, answer); };
  requests_.post(VLServerBase::longBase() + QStringLiteral("/page/addComment"), body)
      .onAccepted(stored)
      .onRefused(stored)
      .send();
}

void VLReplyViewController::replyStored(const QString& escaped, const QJsonValue& answer) {
  // Both outcomes of the request come here, and only a commentOK of 1 counts as stored. Otherwise
  // the bar is left alone and the typed text stays for another try.
  if (jsonInteger(jsonObject(answer), u"commentOK") != 1) {
    VLToast::show(view(), QStringLiteral("回复失败"));
    return;
  }
  toolBar_->clearSent();
  const auto session = VLLoginSingle::newinstance();
  // The new row is built from the session and the sent text under the server's own key names, so
  // it passes through the same reader as listed replies. It goes first, and stays until the next
  // list replaces all rows.
  replyArray_.insert(replyArray_.begin(), VLReplyModel::replyModelWithDictionary(QJsonObject{
                                              {"replyerPhoto", session->userPhotoURL},
                                              {"replyerName", session->userName},
                                              {"replyContent", escaped},
                                              {"replyDate", VLPostParametersModel::feedbackDate()},
                                          }));
  // Counts up even if no list has arrived; replyCount_ then holds just the replies posted here.
  ++replyCount_;
  replyHeadView_->setReplyCount(replyCount_);
  VLToast::show(view(), QStringLiteral("回复成功"));
  replyTableView_->reloadData();
}

// The input bar

void VLReplyViewController::textViewDidChange(UITextView&) { toolBar_->textViewDidChange(); }

void VLReplyViewController::keyUp(const Notification& notification) {
  // Only ever sets the flag: a later show notice that doesn't raise the bar must not hide that it
  // is already up.
  if (toolBar_->riseWithKeyboard(notification)) barRaised_ = true;
}

void VLReplyViewController::keyDown(const Notification& notification) {
  // A hide notice for a keyboard that this bar neither edits with nor rose for is ignored.
  if (!toolBar_->isEditing() && !barRaised_) return;
  toolBar_->lowerWithKeyboard(notification, view()->frame().height());
  barRaised_ = false;
}

void VLReplyViewController::scrollViewWillBeginDragging(UIScrollView& scrollView) {
  // The screen may be told of drags in other scroll views; only the list's own drag ends editing.
  if (&scrollView != replyTableView_.get()) return;
  if (!toolBar_->endEditing()) {
    toolBar_->reset();
    return;
  }
  // Typed text is kept and the bar parked with it; an empty bar gets its placeholder back.
  if (toolBar_->hasText()) {
    toolBar_->park();
  } else {
    toolBar_->showPlaceholder();
  }
}

void VLReplyViewController::DidChangeStatusBarFrame() {
  toolBar_->placeForStatusBar();
  // The notification calls this same method again, so without this check each status bar change
  // would subscribe once more.
  if (statusBarObserver_.isActive()) return;
  std::weak_ptr<VLReplyViewController> weak = self();
  statusBarObserver_ = NotificationCenter::defaultCenter().addObserverForName(
      UIApplicationWillChangeStatusBarFrameNotification, nullptr, [weak](const Notification&) {
        if (auto screen = weak.lock()) screen->DidChangeStatusBarFrame();
      });
}

// Appearing and leaving

void VLReplyViewController::popToHot() {
  // Popping makes the screen disappear, and viewWillDisappear then reports the count.
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void VLReplyViewController::viewWillAppear(bool) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
  // Subscribed at each appearance and dropped at each disappearance, so keyboards raised on other
  // screens don't move this bar.
  keyboardShowObserver_ = NotificationCenter::defaultCenter().addObserver(this, &VLReplyViewController::keyUp,
                                                                          UIKeyboardWillShowNotification);
  keyboardHideObserver_ = NotificationCenter::defaultCenter().addObserver(this, &VLReplyViewController::keyDown,
                                                                          UIKeyboardWillHideNotification);
}

void VLReplyViewController::viewWillDisappear(bool) {
  if (auto page = infoTable_.lock()) {
    // The row and the comments are handed over first, so the page already has them when the count
    // arrives. The page is held weakly and is skipped if it is gone.
    page->discussSelectedIndex(discussSelectedIndex_);
    page->discussArray(discuss_reply_Array_);
    page->refreshReplyCount(reportedReplyCount());
  }
  keyboardShowObserver_.reset();
  keyboardHideObserver_.reset();
}
