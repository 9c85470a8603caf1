// The article page's table rows, handed to the comment pager from row 1 on, and the comment input bar with its
// keyboard and status-bar placement.
#include "VLInfoTableViewController.h"

#include "VLArticleCommentPager.h"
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
#include "Other/VLPalette.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLServerBase.h"
#include "Other/VLServerNumber.h"
#include "Other/VLThumpButton.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLWhetherReachableModel.h"

#include "Foundation/JSON.h"
#include "Foundation/WeakSelf.h"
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


// Null until the input bar exists, so callers have to check the result. The text and keyboard
// handlers further down use toolBar_ without a check and need the bar to be built first.
std::shared_ptr<UITextView> VLInfoTableViewController::textView() const {
  return toolBar_ ? toolBar_->textView() : nullptr;
}
std::shared_ptr<UIButton> VLInfoTableViewController::publishBtn() const {
  return toolBar_ ? toolBar_->publishBtn() : nullptr;
}

// Rows

qint64 VLInfoTableViewController::numberOfRowsInSection(UITableView&, qint64) {
  // The extra row is the article itself at row 0, so the table is never empty: with 20 comments
  // there are 21 rows, and the comments take rows 1 to 20.
  return qint64(commentPager_->commentArray().size()) + 1;
}

// Row 0 gets a new cell on every call instead of a reused one, and the single block_ view is added
// to it. A UIKit view has one superview at a time, so the newest cell takes the article over from
// an earlier one.
std::shared_ptr<UITableViewCell> VLInfoTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath) {
  if (indexPath.row() >= 1) return commentPager_->commentCell(tableView, indexPath);
  auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, QStringLiteral("Cell"));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(VLPalette::kBackground);
  cell->contentView()->addSubview(block_->view());
  return cell;
}

// Has to split the rows exactly as cellForRowAtIndexPath does, or a cell would get another row's
// height. The article's height is read from block_ at the time of the call.
std::optional<CGFloat> VLInfoTableViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (indexPath.row() == 0) return block_->height();
  return commentPager_->commentHeight(indexPath);
}

// Row 0 is passed on as well, without the split used for cells and heights, so the pager also
// receives the article row's index.
void VLInfoTableViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  commentPager_->didSelectRowAtIndexPath(tableView, indexPath);
}

// As with selection, the pager is told about row 0 too, and the row number is the table's own, not
// shifted to a comment index.
void VLInfoTableViewController::willDisplayCell(UITableView&, UITableViewCell&, const NSIndexPath& indexPath) {
  commentPager_->willDisplayRow(indexPath);
}

// The comment pager

const std::vector<std::shared_ptr<VLCommentModel>>& VLInfoTableViewController::commentArray() const {
  return commentPager_->commentArray();
}
qint64 VLInfoTableViewController::pageNumber() const { return commentPager_->pageNumber(); }
std::optional<NSIndexPath> VLInfoTableViewController::discussSelectedIndex() const {
  return commentPager_->discussSelectedIndex();
}
void VLInfoTableViewController::discussSelectedIndex(const NSIndexPath& indexPath) {
  commentPager_->setDiscussSelectedIndex(indexPath);
}
void VLInfoTableViewController::discussArray(std::vector<std::shared_ptr<VLCommentModel>> comments) {
  commentPager_->setCommentArray(std::move(comments));
}
void VLInfoTableViewController::refreshReplyCount(qint32 count) { commentPager_->refreshReplyCount(count); }
void VLInfoTableViewController::loadMoreComment() { commentPager_->loadMoreComment(); }
void VLInfoTableViewController::promote() { commentPager_->promote(); }
void VLInfoTableViewController::publishComment() { commentPager_->publishComment(); }
void VLInfoTableViewController::commentRequest() { commentPager_->commentRequest(); }
void VLInfoTableViewController::thumUpDiscuss(VLThumpButton& sender) { commentPager_->thumUpDiscuss(sender); }

// The input bar

std::shared_ptr<UIView> VLInfoTableViewController::articleToolBar() const {
  // infoWebVC_ is held weakly, because the article screen owns this controller and a strong
  // pointer back would keep both alive. The result is null when that screen is gone or is of
  // another class.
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

// The flag is raised only when riseWithKeyboard returns true and is otherwise left alone; keyDown
// reads it later. The feedback fields are told on every call, whether or not the bar rose.
void VLInfoTableViewController::keyUp(const Notification& notification) {
  if (toolBar_->riseWithKeyboard(notification)) isTextViewShow_ = true;
  block_->followFeedBackFields();
}

void VLInfoTableViewController::keyDown(const Notification& notification) {
  // Either condition is enough to lower the bar. The flag matters when editing has already ended
  // by the time the keyboard leaves: isEditing is false then, but a bar raised by keyUp still has
  // to come down.
  if (!toolBar_->isEditing() && !isTextViewShow_) return;
  toolBar_->lowerWithKeyboard(notification, view()->frame().height());
  isTextViewShow_ = false;
}

void VLInfoTableViewController::scrollViewWillBeginDragging(UIScrollView& scrollView) {
  // Drags of other scroll views that report here must not end the editing.
  if (&scrollView != commentTableView_.get()) return;
  // endEditing acts on the bar and its result picks the branch. If it returns true and the field
  // is empty, the placeholder and the article tool bar come back; if a draft is left, the article
  // bar stays hidden and the input bar is parked. If it returns false, the input bar is reset and
  // the article bar shown.
  if (toolBar_->endEditing()) {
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
  block_->resignFeedBackFields();
}

// Serves both as the placement call and as the handler for later changes. A call that finds no
// active observer subscribes; calls made by the notification find it active and only lay out
// again, so registrations do not pile up.
void VLInfoTableViewController::DidChangeStatusBarFrame() {
  commentTableView_->setFrame(VLCommentInputBar::tableFrameForStatusBar(view()->frame().width()));
  toolBar_->placeForStatusBar();
  if (!statusBarObserver_.isActive()) {
    // The block holds the page weakly, so the subscription does not keep it alive, and a
    // notification that arrives after the page is gone does nothing.
    const auto weak = weakSelf(this);
    statusBarObserver_ = NotificationCenter::defaultCenter().addObserverForName(
        UIApplicationWillChangeStatusBarFrameNotification, nullptr, [weak](const Notification&) {
          if (auto page = weak.lock()) page->DidChangeStatusBarFrame();
        });
  }
}

