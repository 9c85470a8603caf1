// The post detail's post and comment menus, their confirmations and the operations behind them.
#include "TaviLikeUserViewController.h"
#include "TaviFeedDetailViewController.h"

#include "TaviBundleImage.h"
#include "TaviCommunityText.h"
#include "TaviOperationNotifications.h"
#include "TaviShowToast.h"

#include "Device/Pasteboard.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunitySession.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIAlertAction.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UINavigationController.h"

namespace {

// Offers the menus for a post and for a comment and carries out what the user picks. A tap passes
// the login gate, builds a list of titles from the user's rights and opens one shared sheet. Its
// choice goes to the post or the comment handler, where copying runs at once while deleting and
// reporting first ask in an alert. Between the sheet and the alert's answer the pending operation
// lives in operationType_ and the sheet's selectedTitle(), so neither may change before
// alertViewClickedButtonAtIndex reads them. A finished deletion is announced by notification
// rather than by a direct call.
constexpr double kSheetHeight = 134;
constexpr double kSheetInset = 15;

// These texts serve both as fallback text for the menu entries and as the values that the image
// lookup and the handlers compare with, so changing one affects both uses.
const QString kSpam = QStringLiteral("举报");
const QString kDelete = QStringLiteral("删除");
const QString kCopy = QStringLiteral("复制");

QString currentUid() { return CommunitySession::sharedSession().uid(); }

// A missing user gives an empty uid, which equals currentUid() when the session has no uid either.
QString uidOf(const CommunityUserRef& user) { return user ? user->uid : QString(); }

}  // namespace

QString TaviFeedDetailViewController::entryTitle(const QString& key, const QString& text) {
  return taviCommunityText(key, text);
}

// Pairs images with titles by position. A title that equals none of the three constants adds no
// image, so a new menu entry needs a line here to keep both lists the same length.
QStringList TaviFeedDetailViewController::menuImagesFor(const QStringList& titles) const {
  QStringList images;
  for (const QString& title : titles) {
    if (title == kSpam) images << QStringLiteral("tv_spam");
    if (title == kDelete) images << QStringLiteral("tv_delete");
    if (title == kCopy) images << QStringLiteral("tv_copy");
  }
  return images;
}

// True for a user with the delete permission flag, or for the post's own author. With nobody
// logged in the answer is false, and so it is for an ordinary user while the post or its creator
// is not there yet.
bool TaviFeedDetailViewController::isPermission_delete_content() const {
  const CommunityUserRef me = CommunitySession::sharedSession().loggedInUser();
  if (me && me->hasDeletePermission) return true;
  return feed_ && feed_->creator && me && feed_->creator->uid == me->uid;
}

void TaviFeedDetailViewController::onClickHandlButton() {
  if (commentEditView_) commentEditView_->dismissAllEditView();
  // The titles are built inside the callback, so they reflect the session as it is after the gate.
  // The strong self keeps the screen alive until the gate answers.
  throughLoginGate(std::any(), [self = sharedSelf(this)](const NSError& error) {
    if (!error.isNull()) return;
    QStringList titles;
    // Authors cannot report their own post. Without a loaded post the entry is still offered, but
    // spamFeed then returns without doing anything.
    if (!self->feed_ || uidOf(self->feed_->creator) != currentUid()) titles << entryTitle(QStringLiteral("spam"), kSpam);
    if (self->isPermission_delete_content()) titles << entryTitle(QStringLiteral("delete"), kDelete);
    titles << entryTitle(QStringLiteral("copy"), kCopy);
    self->showActionTableViewWithImageNameList(self->menuImagesFor(titles), titles, kFeedMenu);
  });
}

void TaviFeedDetailViewController::customObjClickOnComment(UIView&, const CommunityCommentRef& comment,
                                                           const CommunityFeedRef&) {
  // The comment menu opens whatever the login gate reports; the kit refuses what needs a login.
  throughLoginGate(std::any(), [self = sharedSelf(this), comment](const NSError&) {
    if (self->commentEditView_) self->commentEditView_->dismissAllEditView();
    // A null comment leaves the author empty instead of failing.
    const QString author = comment ? uidOf(comment->creator) : QString();
    const CommunityUserRef me = CommunitySession::sharedSession().loggedInUser();
    QStringList titles;
    if (author != currentUid()) titles << entryTitle(QStringLiteral("spam"), kSpam);
    // The post's author may delete comments by others, and a comment's author may delete their
    // own. For a post by u1 with a comment by u2, and no special permission, u1 sees report and
    // delete, u2 sees delete, and u3 sees report.
    if (self->isPermission_delete_content() || (me && author == me->uid))
      titles << entryTitle(QStringLiteral("delete"), kDelete);
    self->showActionTableViewWithImageNameList(self->menuImagesFor(titles), titles, kCommentMenu);
  });
}

void TaviFeedDetailViewController::showActionTableViewWithImageNameList(const QStringList& imageNames,
                                                                        const QStringList& titles, qint32 type) {
  // Kept for the alert's answer, which arrives after the sheet's callback has ended and has no
  // other way to tell a post from a comment.
  operationType_ = type;
  const CGSize size = view()->bounds().size();
  // The sheet is made on first use and reused afterwards. It starts just below the visible area: a
  // view of 375 by 667 gives x 15, y 667, width 345 and height 134.
  if (!actionTableView_)
    actionTableView_ = TaviActionStyleTableView::make(
        CGRect(kSheetInset, size.height(), size.width() - 2 * kSheetInset, kSheetHeight));
  // Set again on each opening because the callback captures this opening's type. The screen owns
  // the sheet and the sheet holds the callback, so a strong self here would form a cycle.
  actionTableView_->setDidSelectedAtIndexPath([weak = weakSelf(this), type](const QString& title,
                                                                              const NSIndexPath& indexPath) {
    auto self = weak.lock();
    if (!self) return;
    if (type == kFeedMenu) self->handleFeedActionWithTitle(title, indexPath.row());
    if (type == kCommentMenu) self->handleCommentActionWithTitle(title, indexPath.row());
  });
  actionTableView_->setImageNameList(imageNames, titles);
  actionTableView_->setFeed(feed_);
  actionTableView_->showActionSheet();
}

// Goes by the sheet's selected title and ignores both arguments: row numbers shift with the user's
// rights, so the same row can mean different operations.
void TaviFeedDetailViewController::handleFeedActionWithTitle(const QString&, qint64) {
  const QString chosen = actionTableView_->selectedTitle();
  if (chosen == kCopy) {
    // Copying changes nothing on the service and needs no confirmation.
    if (feed_) customObjClickOnCopy(*view(), feed_);
  } else if (chosen == kDelete) {
    showSureActionMessage(entryTitle(QStringLiteral("sure to deleted comment"), QStringLiteral("确定要删除这条消息？")));
  } else if (chosen == kSpam) {
    showSureActionMessage(entryTitle(QStringLiteral("sure to spam comment"), QStringLiteral("确定要举报这条消息？")));
  }
}

void TaviFeedDetailViewController::handleCommentActionWithTitle(const QString&, qint64) {
  const QString chosen = actionTableView_->selectedTitle();
  if (chosen == kDelete) {
    showSureActionMessage(entryTitle(QStringLiteral("sure to deleted comment"), QStringLiteral("确定要删除这条评论？")));
  } else if (chosen == kSpam) {
    showSureActionMessage(entryTitle(QStringLiteral("sure to spam comment"), QStringLiteral("确定要举报这条评论？")));
  }
}

// Only asks the question. The operation is not passed in, as the "yes" action finds it again
// through operationType_ and the sheet's selection.
void TaviFeedDetailViewController::showSureActionMessage(const QString& message) {
  auto alert = UIAlertController::alertControllerWithTitle(QString(), message, UIAlertControllerStyle::Alert);
  alert->addAction(UIAlertAction::actionWithTitle(entryTitle(QStringLiteral("cancel"), QStringLiteral("取消")),
                                                  UIAlertActionStyle::Cancel, {}));
  alert->addAction(UIAlertAction::actionWithTitle(
      entryTitle(QStringLiteral("YES"), QStringLiteral("是")), UIAlertActionStyle::Default,
      [weak = weakSelf(this)](UIAlertAction&) {
        // Index 1 stands for "yes". The cancel action has an empty handler and never gets here.
        if (auto self = weak.lock()) self->alertViewClickedButtonAtIndex(1);
      }));
  presentViewController(alert, true);
}

void TaviFeedDetailViewController::alertViewClickedButtonAtIndex(qint64 buttonIndex) {
  // Any index but 1 counts as a refusal. Without a sheet there is no selection to act on.
  if (buttonIndex != 1 || !actionTableView_) return;
  const QString chosen = actionTableView_->selectedTitle();
  // Menu type and title are tested together because delete and report occur in both menus. At most
  // one of the four lines applies.
  if (operationType_ == kFeedMenu && chosen == kDelete) deletedFeed(feed_);
  if (operationType_ == kFeedMenu && chosen == kSpam) spamFeed(feed_);
  if (operationType_ == kCommentMenu && chosen == kDelete) deleteComment();
  if (operationType_ == kCommentMenu && chosen == kSpam) spamComment();
}

void TaviFeedDetailViewController::deletedFeed(const CommunityFeedRef& feed) {
  if (!feed) return;
  // A post already marked as deleted needs no request, but the notification still goes out so that
  // listeners, this screen among them, can react.
  if (feed->isDeleted()) {
    NotificationCenter::defaultCenter().postNotificationName(kTaviFeedDeletedFinishNotification, feed_.get());
    return;
  }
  showNetworkActivity(true);
  CommunityActions::deleteFeed(feed, [self = sharedSelf(this), feed](const NSError& error) {
    // Comes before the error test so that the indicator also goes off after a failure.
    showNetworkActivity(false);
    if (!error.isNull()) {
      TaviShowToast::showFetchResultTipWithError(error);
      return;
    }
    // The screen leaves through its answer to this notification, once.
    NotificationCenter::defaultCenter().postNotificationName(kTaviFeedDeletedFinishNotification, feed.get());
  });
}

// The callback captures nothing from the screen, so the toast does not depend on the screen still
// being there. It receives the error in either case and so covers success and failure.
void TaviFeedDetailViewController::spamFeed(const CommunityFeedRef& feed) {
  if (!feed) return;
  showNetworkActivity(true);
  CommunityActions::spamFeed(feed, [](const NSError& error) {
    showNetworkActivity(false);
    TaviShowToast::spamSuccess(error);
  });
}

// Needs both the selected comment and the post. After a failure the list stays as it was; after a
// success listeners are told first, then the comments are fetched again.
void TaviFeedDetailViewController::deleteComment() {
  if (!selectedComment_ || !feed_) return;
  CommunityActions::deleteComment(selectedComment_, feed_,
                                  [self = sharedSelf(this)](const CommunityCommentRef&, const NSError& error) {
                                    if (!error.isNull()) return;
                                    NotificationCenter::defaultCenter().postNotificationName(
                                        kTaviCommentOperationFinishNotification, self->feed_.get());
                                    self->refreshFeedsComments(self->feedId_, {});
                                  });
}

void TaviFeedDetailViewController::spamComment() {
  if (!selectedComment_) return;
  CommunityActions::spamComment(selectedComment_, [](const CommunityCommentRef&, const NSError& error) {
    TaviShowToast::spamComment(error);
  });
}

void TaviFeedDetailViewController::customObjClickOnCopy(UIView&, const CommunityFeedRef& feed) {
  if (!feed) return;
  // For a forwarded post the origin's text follows directly, with no separator: "Hi" and "there"
  // are copied as "Hithere".
  QString text = feed->text;
  if (feed->originFeed) text += feed->originFeed->text;
  UIPasteboard::generalPasteboard().setString(text);
}

// Puts a 20 by 20 mark in the sheet's top left corner.
void TaviFeedDetailViewController::willPresentActionSheet(UIActionSheet& actionSheet) {
  auto mark = std::make_shared<UIImageView>(CGRect(0, 0, 20, 20));
  mark->setImage(taviBundleImage(QStringLiteral("spam")));
  actionSheet.addSubview(mark);
}

void TaviFeedDetailViewController::customObjClikeOnMoreButton(UIView&, const CommunityFeedRef&) { openLikersList(); }

// Hands over the likers already held by the row together with the like request, so the new screen
// has entries to start from. It relies on viewDidLoad having made likeListView_, and does nothing
// outside a navigation stack.
void TaviFeedDetailViewController::openLikersList() {
  auto navigation = navigationController();
  if (!navigation) return;
  CommunityList likes;
  for (const CommunityLikeRef& like : likeListView_->likeList()) likes.append(like);
  navigation->pushViewController(TaviLikeUserViewController::likersOfFeed(feed_, fetchLikeRequest_, likes), true);
}
