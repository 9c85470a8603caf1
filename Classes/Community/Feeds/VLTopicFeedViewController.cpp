#include "VLTopicFeedViewController.h"

#include "TaviAddition.h"
#include "TaviImageView.h"
#include "TaviOperationNotifications.h"
#include "VLFeedDetailViewController.h"
#include "VLHotCommentViewController.h"
#include "VLTopicFeedPages.h"
#include "VLTopicFeedRanking.h"
#include "VLTopicFeedTableViewCell.h"
#include "VLTopicMessage.h"
#include "VLUnreadMessageIcon.h"


#include "Foundation/Bundle.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityActions.h"
#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UIViewAnimation.h"

namespace {

constexpr double kPageSideInset = 20;
constexpr double kPageNameMaxHeight = 40;
constexpr double kPageDescriptionMaxHeight = 80;
constexpr double kPageEditButtonSide = 70;
constexpr double kPageEditButtonInset = 90;
// The bottom counts as reached this close to it.
constexpr double kPageEndSlack = 2;

CGRect pageScreenBounds() { return UIScreen::mainScreen().bounds(); }

double pageFittedHeight(const QString& text, double fontSize, double width, double maxHeight) {
  NSTextAttributes attributes;
  attributes.font = UIFont::systemFontOfSize(fontSize);
  return VLLabelSizeHeight::sizeWithTitle(text, width, maxHeight, attributes).height();
}

QString pageDescriptionOf(const CommunityTopic& topic) {
  if (!topic.descriptor.isEmpty()) return topic.descriptor;
  return NSLocalizedStringWithDefaultValue(QStringLiteral("Topic_No_Desc"), QStringLiteral("TvCommunityStrings"),
                                           QStringLiteral("该话题没有描述"));
}

}  // namespace

VLTopicFeedViewController::VLTopicFeedViewController(CommunityTopicRef topic) : topic_(std::move(topic)) {}

// Building

void VLTopicFeedViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  dataSource_.clear();
  dataByCommentCount_.clear();
  createNavigation();
  createTableView();
  createEditButton();
  loadData();
  auto& center = NotificationCenter::defaultCenter();
  for (const QString& name : {kNotificationPostFeedResultNotification, kTaviCommentOperationFinishNotification,
                              kTaviLikeOperationFinishNotification})
    observers_.push_back(center.addObserverForName(name, nullptr, [this](const Notification&) { loadData(); }));
}

void VLTopicFeedViewController::createNavigation() {
  auto icon = VLUnreadMessageIcon::make([weak = weakSelf(this)] {
    if (auto page = weak.lock()) page->pushIntoTopicMessage();
  });
  unreadSign_ = icon.dot;
  navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(icon.icon));
  setTitleViewWithTitle(*this, QStringLiteral("话题"));
  auto back = VLNavigationBarStyle::backButton([weak = weakSelf(this)] {
    if (auto page = weak.lock()) page->popTopicFeed();
  });
  navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back));
}

void VLTopicFeedViewController::createTableView() {
  tableView_ = std::make_shared<UITableView>(pageScreenBounds(), UITableViewStyle::Grouped);
  tableView_->setBackgroundColor(VLPalette::kPaleBackground);
  tableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  tableView_->setScrollsToTop(true);
  tableView_->registerClass<VLTopicFeedTableViewCell>(kReuseIdentifier);
  tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedSelf(this)));
  tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedSelf(this)));
  tableView_->setTableHeaderView(tableHeadView());
  auto header = RefreshHeader::headerWithRefreshingBlock([weak = weakSelf(this)] {
    if (auto page = weak.lock()) page->loadData();
  });
  header->setAutomaticallyChangeAlpha(true);
  tableView_->setRefreshHeader(header);
  view()->addSubview(tableView_);
}

std::shared_ptr<UIView> VLTopicFeedViewController::tableHeadView() {
  const double width = pageScreenBounds().width();
  auto header = std::make_shared<UIView>(CGRect(0, 0, width, 310));
  header->setBackgroundColor(VLPalette::kPaleBackground);
  auto picture = TaviImageView::imageViewWithFrame(CGRect(0, 0, width, width * 9 / 16));
  picture->setContentMode(UIViewContentMode::ScaleToFill);
  const QString url = topic_ && !topic_->imageList.isEmpty() ? topic_->imageList.last().original : QString();
  picture->setImageURL(url, UIImage::imageNamed(QStringLiteral("zhuozi")));
  header->addSubview(picture);

  const double textWidth = width - 2 * kPageSideInset;
  const QString name = topic_ ? topic_->name : QString();
  auto nameLabel = std::make_shared<UILabel>(
      CGRect(kPageSideInset, picture->frame().bottom() + 15, textWidth,
             pageFittedHeight(name, VLFontScale::kSmallTitle, textWidth, kPageNameMaxHeight)));
  nameLabel->setNumberOfLines(1);
  nameLabel->setTextColor(VLPalette::kText);
  nameLabel->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallTitle));
  nameLabel->setTextAlignment(NSTextAlignment::Center);
  nameLabel->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
  nameLabel->setText(name);
  header->addSubview(nameLabel);

  const QString description = topic_ ? pageDescriptionOf(*topic_) : QString();
  auto descriptionLabel = std::make_shared<UILabel>(
      CGRect(kPageSideInset, nameLabel->frame().bottom() + 5, textWidth,
             pageFittedHeight(description, VLFontScale::kBody, textWidth, kPageDescriptionMaxHeight)));
  descriptionLabel->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  descriptionLabel->setTextColor(VLPalette::kTertiaryText);
  descriptionLabel->setNumberOfLines(3);
  descriptionLabel->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
  descriptionLabel->setText(description);
  header->addSubview(descriptionLabel);
  header->setFrame(CGRect(0, 0, width, descriptionLabel->frame().bottom() + 15));
  return header;
}

void VLTopicFeedViewController::createEditButton() {
  const CGRect screen = pageScreenBounds();
  editButton_ =
      std::make_shared<UIButton>(CGRect(screen.width() - kPageEditButtonInset, screen.height() - kPageEditButtonInset,
                                        kPageEditButtonSide, kPageEditButtonSide));
  editButton_->setBackgroundImage(UIImage::imageNamed(QStringLiteral("publish")), UIControlState::Normal);
  editButton_->addTarget(
      [weak = weakSelf(this)](UIControl&) {
        if (auto page = weak.lock()) page->editNewFeed();
      },
      UIControlEvents::TouchUpInside);
  view()->addSubview(editButton_);
}

void VLTopicFeedViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  loadUnreadMessage();
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
}

// Requests

void VLTopicFeedViewController::loadUnreadMessage() {
  auto self = sharedSelf(this);
  CommunityActions::fetchConfigData([self](const QJsonObject& data, const NSError& error) {
    if (!error.isNull()) return;
    const VLUnreadMessageIcon::Signs signs = VLUnreadMessageIcon::signsOf(data);
    self->commentSign_ = signs.comment;
    self->thumbUpSign_ = signs.like;
    self->unreadSign_->setHidden(!signs.unread);
  });
}

void VLTopicFeedViewController::loadData() {
  if (!topic_) return;
  auto self = sharedSelf(this);
  VLTopicFeedPages::load(
      topic_->topicId, VLTopicFeedPages::kAllPostsCount,
      [self](const QList<CommunityFeedRef>& posts) { self->showPosts(posts); },
      [self](const QList<CommunityFeedRef>& posts) { self->appendPosts(posts); },
      [self] { self->endRefreshing(); });
}

void VLTopicFeedViewController::endRefreshing() {
  if (auto header = tableView_->refreshHeader()) header->endRefreshing();
}

void VLTopicFeedViewController::showPosts(const QList<CommunityFeedRef>& posts) {
  dataSource_ = posts;
  rank();
  endRefreshing();
  tableView_->reloadData();
}

void VLTopicFeedViewController::appendPosts(const QList<CommunityFeedRef>& posts) {
  if (posts.isEmpty()) return;
  dataSource_.append(posts);
  rank();
  tableView_->reloadData();
}

void VLTopicFeedViewController::rank() {
  hotCommentData_ = VLTopicFeedRanking::mostLiked(dataSource_, VLTopicFeedRanking::kHotCount);
  dataByCommentCount_ = VLTopicFeedRanking::mostLiked(dataSource_, VLTopicFeedRanking::kTopCount);
}

// Rows

qint64 VLTopicFeedViewController::numberOfRowsInSection(UITableView&, qint64 section) {
  return section == 0 ? dataByCommentCount_.size() : dataSource_.size();
}

CommunityFeedRef VLTopicFeedViewController::feedAt(const NSIndexPath& indexPath) const {
  const QList<CommunityFeedRef>& list = indexPath.section() == 0 ? dataByCommentCount_ : dataSource_;
  return indexPath.row() >= 0 && indexPath.row() < list.size() ? list.at(indexPath.row()) : nullptr;
}

std::shared_ptr<UITableViewCell> VLTopicFeedViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<VLTopicFeedTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier));
  if (!cell) cell = std::make_shared<VLTopicFeedTableViewCell>(UITableViewCellStyle::Default, kReuseIdentifier);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setDelegate(std::static_pointer_cast<VLTopicFeedTableViewCellDelegate>(sharedSelf(this)));
  VLTopicFeedRanking::setBadge(*cell, indexPath.section() == 0 ? int(indexPath.row()) + 1 : 0);
  cell->setCellWith(feedAt(indexPath), indexPath);
  return cell;
}

std::optional<CGFloat> VLTopicFeedViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath) {
  return cellForRowAtIndexPath(tableView, indexPath)->frame().height();
}

std::shared_ptr<UIView> VLTopicFeedViewController::viewForHeaderInSection(UITableView&, qint64 section) {
  if (section != 1) return nullptr;
  const double width = pageScreenBounds().width();
  auto bar = std::make_shared<UIView>(CGRect(0, 0, width, kHotBarHeight));
  bar->setBackgroundColor(VLPalette::kPaleBackground);
  bar->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak = weakSelf(this)](UIGestureRecognizer&) {
    if (auto page = weak.lock()) page->showMoreComment();
  }));
  auto icon = std::make_shared<UIImageView>(CGRect(22, 0, 19, 16));
  icon->setImage(UIImage::imageNamed(QStringLiteral("topic hot")));
  bar->addSubview(icon);
  auto label = std::make_shared<UILabel>(CGRect(icon->frame().right() + 9, icon->frame().top(), 150, 16));
  label->setText(kHotBarText);
  label->setTextColor(VLPalette::kText);
  label->setCenter(CGPoint(label->center().x(), kHotBarHeight / 2));
  icon->setCenter(CGPoint(icon->center().x(), kHotBarHeight / 2));
  bar->addSubview(label);
  return bar;
}

std::optional<CGFloat> VLTopicFeedViewController::heightForHeaderInSection(UITableView&, qint64 section) {
  if (section == 0) return 0;
  return dataSource_.isEmpty() ? 0 : kHotBarHeight;
}

// Actions

void VLTopicFeedViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  makeComment(indexPath);
}

void VLTopicFeedViewController::makeComment(const NSIndexPath& indexPath) {
  const CommunityFeedRef feed = feedAt(indexPath);
  if (!feed) return;
  if (auto navigation = navigationController())
    navigation->pushViewController(VLFeedDetailViewController::initWithFeed(feed, false), true);
}

void VLTopicFeedViewController::thumbUp(const NSIndexPath& indexPath, bool isFeedLike) {
  const CommunityFeedRef feed = feedAt(indexPath);
  if (!feed) return;
  auto self = sharedSelf(this);
  CommunityActions::likeFeed(feed, isFeedLike, [self](const CommunityFeedRef&, const NSError& error) {
    if (error.isNull()) self->loadData();
  });
}

void VLTopicFeedViewController::showMoreComment() {
  if (!topic_) return;
  if (auto navigation = navigationController())
    navigation->pushViewController(
        VLHotCommentViewController::initWithData(hotCommentData_.value_or(QList<CommunityFeedRef>()), topic_->topicId),
        true);
}

void VLTopicFeedViewController::pushIntoTopicMessage() {
  auto box = VLTopicMessage::initCommentSign(commentSign_, thumbUpSign_);
  box->setHidesBottomBarWhenPushed(true);
  if (auto navigation = navigationController()) navigation->pushViewController(box, true);
}

void VLTopicFeedViewController::editNewFeed() {
  auto editor = VLRoutes::make(VLComEditRoute{topic_});
  if (editor) presentViewController(std::make_shared<UINavigationController>(editor), true);
}

void VLTopicFeedViewController::popTopicFeed() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// The publish button steps aside at the end of the list.

void VLTopicFeedViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  if (dataSource_.isEmpty()) return;
  const double end = scrollView.contentSize().height() - scrollView.frame().height() - kPageEndSlack;
  fadeEditButton(scrollView.contentOffset().y() > end ? 0 : 1);
}

void VLTopicFeedViewController::fadeEditButton(double alpha) {
  auto button = editButton_;
  UIViewAnimation::animateWithDuration(kFadeSeconds, [button, alpha] { button->setAlpha(alpha); });
}
