#include "VLTopicMessage.h"

#include "TaviImageView.h"
#include "VLFeedDetailViewController.h"
#include "VLReceiveCommentCell.h"
#include "VLthumbUpCell.h"


#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityListRequest.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"

namespace {

constexpr double kBoxTabWidth = 40;
constexpr double kBoxTabGap = 20;
constexpr double kBoxBarHeight = 44;
// A zero header height would mean "the table's own"; this one shows nothing.
constexpr double kBoxNoHeaderHeight = 0.0000001;

QString boxSignText(const QJsonValue& sign) {
  if (sign.isUndefined() || sign.isNull()) return QStringLiteral("(null)");
  if (sign.isString()) return sign.toString();
  if (sign.isBool()) return sign.toBool() ? QStringLiteral("1") : QStringLiteral("0");
  return QString::number(sign.toDouble());
}

// The log line of a comments answer: how many came, and the error.
QString boxAnswerLog(qsizetype count, const NSError& error) {
  return QStringLiteral("服务器：%1,%2")
      .arg(count)
      .arg(error.isNull() ? QStringLiteral("(null)") : error.localizedDescription());
}

template <class Ref>
Ref boxItemAt(const QList<Ref>& list, qint64 index) {
  return index >= 0 && index < list.size() ? list.at(index) : nullptr;
}

}  // namespace

VLTopicMessage::VLTopicMessage(QJsonValue commentFlag, QJsonValue thumbUpFlag)
    : commentFlag_(std::move(commentFlag)), thumbUpFlag_(std::move(thumbUpFlag)) {
  NSLog(QStringLiteral("标志：%1,%2").arg(boxSignText(commentFlag_), boxSignText(thumbUpFlag_)));
}

bool VLTopicMessage::signIsSet(const QJsonValue& sign) {
  if (sign.isBool()) return sign.toBool();
  if (sign.isDouble()) return sign.toDouble() != 0;
  if (!sign.isString() || sign.toString().isEmpty()) return false;
  const QChar first = sign.toString().front();
  return (first >= u'1' && first <= u'9') || QStringLiteral("YyTt").contains(first);
}

// Building

void VLTopicMessage::viewDidLoad() {
  UIViewController::viewDidLoad();
  dataSource_.clear();
  thumbUpDataSource_.clear();
  view()->setBackgroundColor(Qt::white);
  createNavigation();
  const CGRect screen = UIScreen::mainScreen().bounds();
  commentTableView_ = makeTable(screen);
  commentTableView_->registerClass<VLReceiveCommentCell>(VLReceiveCommentCell::kReuseIdentifier);
  commentTableView_->setRefreshHeader(RefreshHeader::headerWithRefreshingBlock([weak = weakSelf(this)] {
    if (auto box = weak.lock()) box->loadData();
  }));
  view()->addSubview(commentTableView_);
  auto navigation = navigationController();
  const double barBottom = navigation ? navigation->navigationBar()->frame().bottom() : 0;
  thumbUpTableView_ = makeTable(CGRect(0, barBottom, screen.width(), screen.height() - barBottom));
  thumbUpTableView_->registerClass<VLthumbUpCell>(VLthumbUpCell::kReuseIdentifier);
  thumbUpTableView_->setRefreshHeader(RefreshHeader::headerWithRefreshingBlock([weak = weakSelf(this)] {
    if (auto box = weak.lock()) box->loadThumbUpData();
  }));
  for (const auto& table : {commentTableView_, thumbUpTableView_})
    table->refreshHeader()->setAutomaticallyChangeAlpha(true);
  loadData();
  loadThumbUpData();
  showLoadingOverlay();
}

std::shared_ptr<UITableView> VLTopicMessage::makeTable(const CGRect& frame) {
  auto table = std::make_shared<UITableView>(frame, UITableViewStyle::Grouped);
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedSelf(this)));
  table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedSelf(this)));
  return table;
}

void VLTopicMessage::showLoadingOverlay() {
  loadingOverlay_ = ProgressHUD::showHUDAddedTo(view(), true);
  loadingOverlay_->setLabelText(kLoadingText);
  loadingOverlay_->setDimBackground(true);
  loadingOverlay_->setRemoveFromSuperViewOnHide(true);
  const CGRect screen = UIScreen::mainScreen().bounds();
  loadingOverlay_->setCenter(CGPoint(screen.width() / 2, screen.height() / 2));
}

void VLTopicMessage::createNavigation() {
  auto back = VLNavigationBarStyle::backButton([weak = weakSelf(this)] {
    if (auto box = weak.lock()) box->popTopicMessage();
  });
  navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back));
  auto title = std::make_shared<UIView>(CGRect(0, 0, 100, kBoxBarHeight));
  commentButton_ = tabButton(QStringLiteral("评论"), kCommentsTag, 0, commentUnreadSign_);
  thumbUpButton_ =
      tabButton(QStringLiteral("点赞"), kLikesTag, commentButton_->frame().right() + kBoxTabGap, thumbUpUnreadSign_);
  commentUnreadSign_->setHidden(!signIsSet(commentFlag_));
  thumbUpUnreadSign_->setHidden(!signIsSet(thumbUpFlag_));
  underlineView_ = std::make_shared<UIView>(CGRect(0, 42, kBoxTabWidth, 2));
  underlineView_->setBackgroundColor(VLPalette::kAccent);
  for (const auto& part :
       std::initializer_list<std::shared_ptr<UIView>>{commentButton_, underlineView_, thumbUpButton_})
    title->addSubview(part);
  navigationItem()->setTitleView(title);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
}

std::shared_ptr<UIButton> VLTopicMessage::tabButton(const QString& title, qint64 tag, double left,
                                                    std::shared_ptr<TaviImageView>& dot) {
  auto button = std::make_shared<UIButton>(CGRect(left, 0, kBoxTabWidth, kBoxBarHeight));
  button->setTitle(title, UIControlState::Normal);
  button->setTitleColor(Qt::white, UIControlState::Normal);
  button->setTag(tag);
  button->addTarget(
      [weak = weakSelf(this), tag](UIControl&) {
        if (auto box = weak.lock()) box->changeSelect(tag);
      },
      UIControlEvents::TouchUpInside);
  dot = std::make_shared<TaviImageView>(CGRect(kBoxTabWidth - 10, 10, 10, 10));
  dot->setImage(UIImage::imageNamed(QStringLiteral("TaviSDKResources.bundle/images/tv_red")));
  button->addSubview(dot);
  return button;
}

void VLTopicMessage::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
}

void VLTopicMessage::popTopicMessage() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Tabs

void VLTopicMessage::changeSelect(qint64 tag) {
  const bool comments = tag == kCommentsTag;
  const CGRect line = underlineView_->frame();
  underlineView_->setFrame(CGRect(comments ? 0 : kBoxTabWidth + kBoxTabGap, line.top(), line.width(), line.height()));
  const auto subviews = view()->subviews();
  for (const auto& subview : subviews) subview->removeFromSuperview();
  loadingOverlay_.reset();
  view()->addSubview(comments ? commentTableView_ : thumbUpTableView_);
  if (comments) {
    loadData();
  } else {
    loadThumbUpData();
  }
}

// Requests

void VLTopicMessage::loadData() {
  auto self = sharedSelf(this);
  auto request = CommunityListRequest::commentsReceived(kAllItemsCount);
  request->fetchFirstPage([self, request](const CommunityList& list, bool hasNextPage, const NSError& error) {
    self->showComments(communityRecordsOf<CommunityCommentRef>(list), error);
    if (!hasNextPage) return;
    request->fetchNextPage([self](const CommunityList& page, bool, const NSError&) {
      const auto more = communityRecordsOf<CommunityCommentRef>(page);
      if (more.isEmpty()) return;
      self->dataSource_.append(more);
      self->commentTableView_->reloadData();
    });
  });
}

void VLTopicMessage::showComments(const QList<CommunityCommentRef>& comments, const NSError& error) {
  NSLog(boxAnswerLog(comments.size(), error));
  if (!comments.isEmpty()) dataSource_ = comments;
  commentUnreadSign_->setHidden(true);
  if (loadingOverlay_) loadingOverlay_->hide(true);
  loadingOverlay_.reset();
  commentTableView_->refreshHeader()->endRefreshing();
  commentTableView_->reloadData();
}

void VLTopicMessage::loadThumbUpData() {
  auto self = sharedSelf(this);
  auto request = CommunityListRequest::likesReceived(kAllItemsCount);
  request->fetchFirstPage([self, request](const CommunityList& list, bool hasNextPage, const NSError&) {
    self->showLikes(communityRecordsOf<CommunityLikeRef>(list));
    if (!hasNextPage) return;
    request->fetchNextPage([self](const CommunityList& page, bool, const NSError&) {
      const auto more = communityRecordsOf<CommunityLikeRef>(page);
      if (more.isEmpty()) return;
      self->thumbUpDataSource_.append(more);
      self->thumbUpTableView_->reloadData();
    });
  });
}

void VLTopicMessage::showLikes(const QList<CommunityLikeRef>& likes) {
  if (!likes.isEmpty()) thumbUpDataSource_ = likes;
  thumbUpUnreadSign_->setHidden(true);
  thumbUpTableView_->refreshHeader()->endRefreshing();
  thumbUpTableView_->reloadData();
}

// Rows

qint64 VLTopicMessage::numberOfSectionsInTableView(UITableView& tableView) {
  return &tableView == commentTableView_.get() ? dataSource_.size() : thumbUpDataSource_.size();
}

std::shared_ptr<UITableViewCell> VLTopicMessage::cellForRowAtIndexPath(UITableView& tableView,
                                                                       const NSIndexPath& indexPath) {
  const qint64 section = indexPath.section();
  if (&tableView == commentTableView_.get()) {
    auto cell = std::dynamic_pointer_cast<VLReceiveCommentCell>(
        tableView.dequeueReusableCellWithIdentifier(VLReceiveCommentCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<VLReceiveCommentCell>();
    cell->setDelegate(std::static_pointer_cast<VLReceiveCommentCellDelegate>(sharedSelf(this)));
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setTag(section);
    cell->setReceiveCommentCell(boxItemAt(dataSource_, section));
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<VLthumbUpCell>(
      tableView.dequeueReusableCellWithIdentifier(VLthumbUpCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<VLthumbUpCell>();
  cell->setDelegate(std::static_pointer_cast<VLthumbUpCellDelegate>(sharedSelf(this)));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setTag(section);
  cell->setThumbUpCell(boxItemAt(thumbUpDataSource_, section));
  return cell;
}

std::optional<CGFloat> VLTopicMessage::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  return cellForRowAtIndexPath(tableView, indexPath)->frame().height();
}

std::optional<CGFloat> VLTopicMessage::heightForHeaderInSection(UITableView&, qint64) { return kBoxNoHeaderHeight; }

// Opening a post: the item is read at the tap, from the tapped row's own list.

void VLTopicMessage::howToHandleCell(qint64 tag) {
  if (auto comment = boxItemAt(dataSource_, tag)) openPost(comment->feed);
}

void VLTopicMessage::clickThumbUp(qint64 tag) {
  if (auto like = boxItemAt(thumbUpDataSource_, tag)) openPost(like->feed);
}

void VLTopicMessage::openPost(const CommunityFeedRef& feed) {
  if (!feed) return;
  if (auto navigation = navigationController())
    navigation->pushViewController(VLFeedDetailViewController::initWithFeed(feed, true), true);
}
