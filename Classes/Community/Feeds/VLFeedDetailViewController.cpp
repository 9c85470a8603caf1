/*
 * Shows one post with its comments below it and a bar for writing to either. viewDidLoad() builds
 * the screen, asks for the comments and starts listening for the keyboard and for finished likes
 * and comments. The post in feed_ and the rows in dataSource_ are fetched by separate requests,
 * each ending in a reload of the table. What the bar will send depends on isReply_ and
 * replyTarget_: replyTo() sets them, endReply() clears them, postComment() reads them, and
 * commentAnswered() restores them when a reply fails. Requests hold the screen until they answer,
 * while buttons and sheets hold it weakly.
 */
#include "VLFeedDetailViewController.h"

#include "TaviAddition.h"
#include "TaviOperationNotifications.h"
#include "TaviShowToast.h"
#include "VLFeedDetailViewCell.h"
#include "VLTopicFeedDetailHeadView.h"
#include "VLTopicFeedViewController.h"


#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunityError.h"
#include "Kits/CommunityListRequest.h"
#include "Kits/CommunitySession.h"
#include "Other/VLFontScale.h"
#include "Other/VLKeyboardAnimation.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "UIKit/Keyboard.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIAlertAction.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITextField.h"
#include "Foundation/OutsideText.h"

namespace {

// Plain section headers must not show; a zero height would mean "the table's own".
constexpr double kDetailNoHeaderHeight = 1e-9;

CGRect detailScreenBounds() { return UIScreen::mainScreen().bounds(); }

// The comment itself must not be null, only its creator may be; callers check before they come
// here.
QString detailReplyName(const CommunityCommentRef& comment) {
  return comment->creator && !comment->creator->customText.isEmpty() ? comment->creator->customText
                                                                     : QStringLiteral("匿名用户");
}

}  // namespace

// check only asks for the topic button; createNavigation() still leaves it out for a post without
// topics.
VLFeedDetailViewController::VLFeedDetailViewController(CommunityFeedRef feed, bool check)
    : feed_(std::move(feed)), check_(check) {}

// Building

void VLFeedDetailViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  view()->setBackgroundColor(Qt::white);
  dataSource_.clear();
  isReply_ = false;
  createNavigation();
  const CGRect screen = detailScreenBounds();
  // The table ends at the height where editCommentView() places the bar, so the bar does not cover
  // the last row.
  tableView_ = std::make_shared<UITableView>(CGRect(0, 0, screen.width(), screen.height() - kBarHeight),
                                             UITableViewStyle::Plain);
  tableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  tableView_->registerClass<VLFeedDetailViewCell>(VLFeedDetailViewCell::kReuseIdentifier);
  tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedSelf(this)));
  tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedSelf(this)));
  // Needs tableView_, since it hands the finished post view to the table.
  tableHeadView();
  // The table keeps the header and the screen keeps the table, so a strong pointer in this block
  // would close a circle and the screen would never be freed. A pull fetches both the post and its
  // comments.
  auto header = RefreshHeader::headerWithRefreshingBlock([weak = weakSelf(this)] {
    if (auto screen = weak.lock()) {
      screen->reloadFeedData();
      screen->loadData();
    }
  });
  header->setAutomaticallyChangeAlpha(true);
  tableView_->setRefreshHeader(header);
  view()->addSubview(tableView_);
  // Added after the table, so the bar lies above it when the keyboard lifts it over the rows.
  editCommentView();
  loadData();

  auto& center = NotificationCenter::defaultCenter();
  // One handler serves both notices: when the keyboard hides, the top of its end frame is the
  // screen's lower edge, and the bar goes back down with it.
  observers_.push_back(
      center.addObserver(this, &VLFeedDetailViewController::keyboardChange, UIKeyboardWillShowNotification));
  observers_.push_back(
      center.addObserver(this, &VLFeedDetailViewController::keyboardChange, UIKeyboardWillHideNotification));
  // The closure holds a bare this, so the observation must not outlast the screen; the tokens are
  // kept in observers_. These notices fetch only the post again, not the comments.
  for (const QString& name : {kTaviCommentOperationFinishNotification, kTaviLikeOperationFinishNotification})
    observers_.push_back(center.addObserverForName(name, nullptr, [this](const Notification&) { reloadFeedData(); }));
}

void VLFeedDetailViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
  // Pushed on the tab's dark bar and on the light bar of the community's screens presented on their own.
  tintBarItemsToBar(*this);
}

void VLFeedDetailViewController::createNavigation() {
  // The navigation item belongs to this screen, so its action holds the screen weakly; the same
  // goes for the topic button below.
  VLNavigationBarStyle::setUpItem(*navigationItem(), kTitle, VLFontScale::kLargeTitle, [weak = weakSelf(this)] {
    if (auto screen = weak.lock()) screen->popFeedDetail();
  });
  // A post without a topic has no topic page to open.
  if (!check_ || !feed_ || feed_->topics.isEmpty()) return;
  auto button = std::make_shared<UIButton>(CGRect(0, 0, 80, 25));
  button->setTitle(kCheckTopic, UIControlState::Normal);
  button->setTitleColor(Qt::white, UIControlState::Normal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  button->addTarget(
      [weak = weakSelf(this)](UIControl&) {
        if (auto screen = weak.lock()) screen->checkTopic();
      },
      UIControlEvents::TouchUpInside);
  navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(button));
}

void VLFeedDetailViewController::tableHeadView() {
  const double width = detailScreenBounds().width();
  // The height of 300 is provisional. setViewData() fills the view and returns the height it
  // needs, and 20 points are added as a gap above the first comment: a post needing 420 gets 440.
  // The view goes to the table last, because a table takes the header's height at the moment it is
  // set.
  feedDetailHeadView_ = std::make_shared<VLTopicFeedDetailHeadView>(CGRect(0, 0, width, 300));
  feedDetailHeadView_->setDelegate(std::static_pointer_cast<VLTopicFeedDetailHeadViewDelegate>(sharedSelf(this)));
  const double height = feedDetailHeadView_->setViewData(feed_);
  feedDetailHeadView_->setFrame(CGRect(0, 0, width, height + 20));
  tableView_->setTableHeaderView(feedDetailHeadView_);
}

void VLFeedDetailViewController::editCommentView() {
  const CGRect screen = detailScreenBounds();
  keyBoardView_ = std::make_shared<UIView>(CGRect(0, screen.height() - kBarHeight, screen.width(), kBarHeight));
  keyBoardView_->setBackgroundColor(VLPalette::kKeyboardBar);
  keyBoardView_->layer().setBorderWidth(1);
  keyBoardView_->layer().setBorderColor(VLPalette::kLightSeparator);
  keyBoardView_->setClipsToBounds(true);
  const double v = view()->frame().width();
  // The bar is split at 0.8 of the width with 10-point margins. In a view 375 wide the field runs
  // from 10 to 300 and the send button from 310 to 365.
  field_ = std::make_shared<UITextField>(CGRect(10, 10, 0.8 * v - 10, 30));
  field_->setBackgroundColor(Qt::white);
  field_->layer().setCornerRadius(5);
  field_->layer().setBorderWidth(1);
  field_->layer().setBorderColor(VLPalette::kLightSeparator);
  field_->setKeyboardType(UIKeyboardType::Default);
  field_->setReturnKeyType(UIReturnKeyType::Send);
  field_->setPlaceholder(kPlaceholder);
  field_->setTintColor(VLPalette::kAccent);
  // An empty view 5 points wide keeps the text off the field's rounded edge.
  field_->setLeftView(std::make_shared<UIView>(CGRect(0, 0, 5, 30)));
  field_->setLeftViewMode(UITextFieldViewMode::Always);
  field_->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(sharedSelf(this)));
  keyBoardView_->addSubview(field_);
  sendButton_ = std::make_shared<UIButton>(CGRect(0.8 * v + 10, 10, 0.2 * v - 20, 30));
  sendButton_->setBackgroundColor(VLPalette::kAccent);
  sendButton_->setTitle(kSend, UIControlState::Normal);
  sendButton_->setTitleColor(VLPalette::kText, UIControlState::Normal);
  sendButton_->addTarget(
      [weak = weakSelf(this)](UIControl&) {
        if (auto screen = weak.lock()) screen->postComment();
      },
      UIControlEvents::TouchUpInside);
  keyBoardView_->addSubview(sendButton_);
  view()->addSubview(keyBoardView_);
}

// The bar's centre rides on the keyboard's top, in this view's coordinates.
void VLFeedDetailViewController::keyboardChange(const Notification& notification) {
  const CGRect end = notification.userInfo.value(UIKeyboardFrameEndUserInfoKey).toRectF();
  // With a null view the point is taken as the window's, so the result also holds when this view
  // does not start at the window's top.
  const double top = view()->convertPointFromView(end.topLeft(), nullptr).y();
  auto bar = keyBoardView_;
  // The centre is set half a bar above the keyboard, so the bar's lower edge meets it: with the
  // top at 400 and a bar 50 high the centre is at 375. The closure keeps the bar itself and does
  // not need the screen.
  VLKeyboardAnimation::animateLikeKeyboard(
      notification, [bar, top] { bar->setCenter(CGPoint(bar->center().x(), top - bar->frame().height() / 2)); });
}

void VLFeedDetailViewController::checkTopic() {
  // Tested again at the tap, since reloadFeedData() may have replaced the post after the button
  // was made, and first() must not be called on an empty list.
  if (!feed_ || feed_->topics.isEmpty()) return;
  if (auto navigation = navigationController())
    navigation->pushViewController(VLTopicFeedViewController::initWithTopic(feed_->topics.first()), true);
}

void VLFeedDetailViewController::popFeedDetail() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Requests

void VLFeedDetailViewController::loadData() {
  if (!feed_) return;
  auto self = sharedSelf(this);
  auto request =
      CommunityListRequest::feedComments(feed_->feedId, CommunityListRequest::CommentOrder::Oldest, kAllCommentsCount);
  // The request is captured by its own answer because the next page has to be asked of the same
  // object.
  request->fetchFirstPage([self, request](const CommunityList& list, bool hasNextPage, const NSError&) {
    const auto comments = communityRecordsOf<CommunityCommentRef>(list);
    // An empty answer, whether from a failure or from a post without comments, leaves the present
    // rows alone. removeComment() therefore has to take its row out itself.
    if (!comments.isEmpty()) self->dataSource_ = comments;
    // The next page is appended to the rows set just above, so it is asked for only once they are
    // in place. The first page shows meanwhile.
    if (hasNextPage) {
      request->fetchNextPage([self](const CommunityList& page, bool, const NSError&) {
        const auto more = communityRecordsOf<CommunityCommentRef>(page);
        if (more.isEmpty()) return;
        self->dataSource_.append(more);
        self->tableView_->reloadData();
      });
    }
    // Reached after a failure as well, or a pulled header would go on spinning.
    if (auto header = self->tableView_->refreshHeader()) header->endRefreshing();
    self->tableView_->reloadData();
  });
}

void VLFeedDetailViewController::refreshCommentLike() {
  if (!feed_) return;
  auto self = sharedSelf(this);
  // Asks for as many comments as are on screen, to bring their like marks and counts up to date.
  CommunityListRequest::feedComments(feed_->feedId, CommunityListRequest::CommentOrder::Default, dataSource_.size())
      ->fetchFirstPage([self](const CommunityList& list, bool, const NSError&) {
        const auto comments = communityRecordsOf<CommunityCommentRef>(list);
        if (!comments.isEmpty()) self->dataSource_ = comments;
        self->tableView_->reloadData();
      });
}

void VLFeedDetailViewController::reloadFeedData() {
  if (!feed_) return;
  auto self = sharedSelf(this);
  CommunityListRequest::oneFeed(feed_->feedId)->fetchFirstPage([self](const CommunityList& list, bool, const NSError&) {
    const auto posts = communityRecordsOf<CommunityFeedRef>(list);
    // An answer without a post keeps the old record, so feed_ does not become null through a
    // failed fetch.
    if (!posts.isEmpty()) self->feed_ = posts.first();
    self->tableView_->reloadData();
  });
}

// Rows

qint64 VLFeedDetailViewController::numberOfRowsInSection(UITableView&, qint64 section) {
  // Section 0 has no rows. In the comments' section the row number is the index into dataSource_,
  // with no offset.
  return section == 0 ? 0 : dataSource_.size();
}

// Rows report the index they were filled with, and the list may have become shorter since. Such an
// index gives null, which the tap handlers check before going on.
CommunityCommentRef VLFeedDetailViewController::commentAt(qint64 index) const {
  return index >= 0 && index < dataSource_.size() ? dataSource_.at(index) : nullptr;
}

std::shared_ptr<UITableViewCell> VLFeedDetailViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                   const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<VLFeedDetailViewCell>(
      tableView.dequeueReusableCellWithIdentifier(VLFeedDetailViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<VLFeedDetailViewCell>();
  cell->setDelegate(std::static_pointer_cast<VLFeedDetailViewCellDelegate>(sharedSelf(this)));
  // The row number goes in as the tag and comes back through the delegate methods, where
  // commentAt() turns it into a comment again.
  cell->setCellWithComment(commentAt(indexPath.row()), indexPath.row());
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  return cell;
}

std::optional<CGFloat> VLFeedDetailViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath) {
  // Fills a whole row just to measure it, so the height comes from the same layout that is shown,
  // and a change to setCellWithComment() carries over by itself.
  return cellForRowAtIndexPath(tableView, indexPath)->frame().height();
}

std::optional<CGFloat> VLFeedDetailViewController::heightForHeaderInSection(UITableView&, qint64) {
  return kDetailNoHeaderHeight;
}

// Likes

void VLFeedDetailViewController::like() {
  if (!feed_) return;
  auto self = sharedSelf(this);
  // Kept apart from feed_, which a reload may replace before the answer comes; the icon is then
  // drawn from the record the like was sent for.
  const CommunityFeedRef feed = feed_;
  CommunityActions::likeFeed(feed, !feed->liked, [self, feed](const CommunityFeedRef&, const NSError& error) {
    if (!error.isNull()) return;
    self->feedDetailHeadView_->likeImageView()->setImage(
        UIImage::imageNamed(feed->liked ? QStringLiteral("已点赞") : QStringLiteral("点赞")));
    self->reloadFeedData();
    // This screen observes the notice too, so its post is fetched through that path as well.
    NotificationCenter::defaultCenter().postNotificationName(kTaviLikeOperationFinishNotification);
  });
}

void VLFeedDetailViewController::clickOnLikeView(qint64 index, VLFeedDetailViewCell&) {
  const CommunityCommentRef comment = commentAt(index);
  if (!comment) return;
  auto self = sharedSelf(this);
  CommunityActions::likeComment(comment, !comment->liked, [self](const CommunityCommentRef&, const NSError& error) {
    if (error.isNull()) {
      self->reloadFeedData();
      self->refreshCommentLike();
    } else if (CommunityError::is(error, CommunityErrorCode::AlreadyLiked)) {
      // The service already has this like, so the row on screen is out of date; only the comments
      // are fetched again.
      self->refreshCommentLike();
    }
  });
}

// Deleting

void VLFeedDetailViewController::deleteComment(qint64 index) {
  const CommunityCommentRef comment = commentAt(index);
  if (!comment || !comment->creator) return;
  const QString uid = CommunitySession::sharedSession().uid();
  // Only the writer may delete. The empty uid is ruled out first, or someone not signed in would
  // match a creator whose uid is empty as well.
  if (uid.isEmpty() || comment->creator->uid != uid) return;
  showDeleteSheet(comment);
}

void VLFeedDetailViewController::showDeleteSheet(const CommunityCommentRef& comment) {
  auto sheet = UIAlertController::alertControllerWithTitle(QString(), QString(), UIAlertControllerStyle::ActionSheet);
  // Holds the comment and not its index, because the rows may be reloaded while the sheet is open
  // and the index could then mean another comment.
  sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("删除"), UIAlertActionStyle::Default,
                                                  [weak = weakSelf(this), comment](UIAlertAction&) {
                                                    if (auto screen = weak.lock()) screen->removeComment(comment);
                                                  }));
  sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel, {}));
  presentViewController(sheet, true);
}

void VLFeedDetailViewController::removeComment(const CommunityCommentRef& comment) {
  auto self = sharedSelf(this);
  CommunityActions::deleteComment(comment, feed_, [self, comment](const CommunityCommentRef&, const NSError& error) {
    if (!error.isNull()) return;
    // Taken out by hand before the reload: after the last comment is deleted loadData() gets an
    // empty list and keeps the rows it finds, so the deleted one would stay.
    self->dataSource_.removeAll(comment);
    self->tableView_->reloadData();
    self->loadData();
  });
}

// Replying and commenting

void VLFeedDetailViewController::reply(qint64 index, VLFeedDetailViewCell&) {
  const CommunityCommentRef comment = commentAt(index);
  if (!comment) return;
  field_->becomeFirstResponder();
  // A reply starts with an empty field, so a draft meant for the post or for another comment is
  // not sent to this one.
  field_->setText(QString());
  replyTo(comment);
}

void VLFeedDetailViewController::replyTo(const CommunityCommentRef& comment) {
  // The flag, the target and the placeholder change together here and in endReply(), so the field
  // names the person the text will go to.
  isReply_ = true;
  replyTarget_ = comment;
  field_->setPlaceholder(kReplyPlaceholder.arg(OutsideText::isolated(detailReplyName(comment))));
}

void VLFeedDetailViewController::endReply() {
  isReply_ = false;
  replyTarget_.reset();
  field_->setPlaceholder(kPlaceholder);
}

void VLFeedDetailViewController::comment() {
  // Drops a reply that was begun, so that the text typed next goes to the post.
  endReply();
  field_->setText(QString());
  field_->becomeFirstResponder();
}

void VLFeedDetailViewController::scrollViewWillBeginDragging(UIScrollView&) {
  // Dragging the list gives up the draft and the reply, but only while the field is being edited;
  // otherwise every scroll would reset the bar.
  if (!field_->isFirstResponder()) return;
  endReply();
  field_->setText(QString());
  field_->resignFirstResponder();
}

bool VLFeedDetailViewController::textFieldShouldReturn(UITextField&) {
  postComment();
  return true;
}

void VLFeedDetailViewController::postComment() {
  if (field_->isFirstResponder()) field_->resignFirstResponder();
  const QString text = field_->text();
  // Copied before endReply() below clears the target, so the request and its answer still know
  // whom the text was for.
  const CommunityCommentRef target = isReply_ ? replyTarget_ : nullptr;
  if (text.isEmpty()) {
    showEmptyAlert();
  } else {
    // Cleared before sending, so that a text put back by commentAnswered() is not wiped
    // afterwards.
    field_->setText(QString());
    send(text, target);
  }
  // Ends the reply after an empty text too. The answer to send() has to come after this call,
  // since endReply() would otherwise undo the target commentAnswered() had just restored.
  endReply();
}

void VLFeedDetailViewController::showEmptyAlert() {
  auto alert = UIAlertController::alertControllerWithTitle(QStringLiteral("提示"), QStringLiteral("评论不能为空"),
                                                           UIAlertControllerStyle::Alert);
  alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("OK"), UIAlertActionStyle::Default, {}));
  presentViewController(alert, true);
}

// A reply names its comment, so the service refuses one to a deleted comment (20014).
void VLFeedDetailViewController::send(const QString& text, const CommunityCommentRef& target) {
  if (!feed_) return;
  auto self = sharedSelf(this);
  // Replies and plain comments share one answer, which carries the text and the target so that a
  // failure can put both back.
  auto answered = [self, text, target](const CommunityCommentRef&, const NSError& error) {
    self->commentAnswered(text, target, error);
  };
  if (target) {
    CommunityActions::replyComment(target, text, answered);
  } else {
    CommunityActions::commentFeed(feed_, text, nullptr, answered);
  }
}

void VLFeedDetailViewController::commentAnswered(const QString& text, const CommunityCommentRef& target,
                                                 const NSError& error) {
  if (error.isNull()) {
    // The rows have to be fetched here, because the notice posted next makes this screen reload
    // only the post.
    loadData();
    NotificationCenter::defaultCenter().postNotificationName(kTaviCommentOperationFinishNotification, feed_.get());
    return;
  }
  TaviShowToast::showFetchResultTipWithError(error);
  // The text is not lost: it comes back with its target, or as a comment on the post once the target is gone.
  field_->setText(text);
  if (target && !CommunityError::is(error, CommunityErrorCode::CommentDeleted)) {
    replyTo(target);
  } else {
    endReply();
  }
}
