#include "TaviCommentControlView.h"

#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviMenuControlView.h"
#include "Community/Feeds/TaviSysCommentTableView.h"

#include "UIKit/UIButton.h"
#include "UIKit/UIViewAnimation.h"

namespace {

// The lists start this far above the tab bar's bottom, where their pull header hides under the strip.
constexpr double kListPullArea = 60;
constexpr double kMenuWidthShare = 0.75;

}  // namespace

TaviCommentControlView::TaviCommentControlView(const CGRect& frame) : UIView(frame) {
  buildMenu();
  const double width = bounds().width();
  const double menuHeight = menuControlView_->frame().height();
  commentReplyTableView_ = TaviTableView::create<TaviSysCommentTableView>(
      CGRect(0, menuHeight - kListPullArea, width, bounds().height() - menuHeight));
  commentReplyTableView_->setFetchRequest(CommunityListRequest::commentsReceived(kPageCount));
  addSubview(commentReplyTableView_);
  addSubview(menuBGView_);
  clikOnLeftButton();
}

void TaviCommentControlView::buildMenu() {
  const double width = bounds().width();
  menuControlView_ = std::make_shared<TaviMenuControlView>(CGRect(0, 0, kMenuWidthShare * width, kMenuHeight));
  menuControlView_->setCenter(CGPoint(width / 2, kMenuHeight / 2));
  // The switcher owns the bar, so the bar's block never outlives it.
  menuControlView_->setSelectedIndex([this](int index) {
    index_ = index;
    if (index != 0)
      clikOnRightButton();
    else
      clikOnLeftButton();
  });
  const CGRect menu = menuControlView_->frame();
  menuBGView_ = std::make_shared<UIView>(CGRect(0, menu.y(), width, menu.height()));
  menuBGView_->setBackgroundColor(menuControlView_->backgroundColor());
  menuBGView_->addSubview(menuControlView_);
  const CGRect line = menuControlView_->bottomLineView()->frame();
  menuControlView_->bottomLineView()->setFrame(CGRect(-menu.x(), line.y(), width, line.height()));
  menuControlView_->leftButton()->setTitle(taviCommunityText(QStringLiteral("Received comments"), QStringLiteral("收到的评论")),
                                           UIControlState::Normal);
  menuControlView_->rightButton()->setTitle(taviCommunityText(QStringLiteral("Sent comments"), QStringLiteral("发出的评论")),
                                            UIControlState::Normal);
}

void TaviCommentControlView::setDelegate(std::weak_ptr<TaviClickActionDelegate> delegate) {
  delegate_ = std::move(delegate);
  commentReplyTableView_->setCellActionDelegate(delegate_);
  if (commentTableView_) commentTableView_->setCellActionDelegate(delegate_);
}

std::shared_ptr<TaviSysCommentTableView> TaviCommentControlView::currentList() const {
  return index_ == 0 ? commentReplyTableView_ : commentTableView_;
}

void TaviCommentControlView::fecthAllCommentCommentData() {
  auto list = currentList();
  if (list && list->commentModles().isEmpty()) list->loadAllData({}, {});
}

void TaviCommentControlView::refreshCommentData() {
  if (auto list = currentList()) list->refreshNewDataFromServer({});
}

void TaviCommentControlView::clikOnLeftButton() { slide(0, bounds().width()); }

void TaviCommentControlView::clikOnRightButton() {
  const double width = bounds().width();
  if (!commentTableView_) {
    const CGRect received = commentReplyTableView_->frame();
    commentTableView_ = TaviTableView::create<TaviSysCommentTableView>(
        CGRect(width, menuControlView_->frame().height() - kListPullArea, received.width(), received.height()));
    commentTableView_->setIsShowReplyButton(false);
    commentTableView_->setFetchRequest(CommunityListRequest::commentsSent(kPageCount));
    insertSubviewBelow(commentTableView_, menuBGView_.get());
    commentTableView_->loadAllData({}, {});
  }
  commentTableView_->setCellActionDelegate(delegate_);
  slide(-width, 0);
}

void TaviCommentControlView::slide(double receivedX, double sentX) {
  UIViewAnimation::animateWithDuration(
      kSlideSeconds, 0, UIViewAnimationOptions::CurveEaseIn,
      [received = commentReplyTableView_, sent = commentTableView_, receivedX, sentX] {
        received->setFrame(CGRect(receivedX, received->frame().y(), received->frame().width(),
                                  received->frame().height()));
        if (sent) sent->setFrame(CGRect(sentX, sent->frame().y(), sent->frame().width(), sent->frame().height()));
      });
}
