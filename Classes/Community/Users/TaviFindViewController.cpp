#include "TaviFindViewController.h"

#include "TaviFavouratesViewController.h"
#include "TaviFindTableViewCell.h"
#include "TaviMessageSettingViewController.h"
#include "TaviNoticeSystemViewController.h"
#include "TaviRemoteNoticeViewController.h"
#include "TaviSettingViewController.h"
#include "TaviTopicsTableViewController.h"
#include "TaviUserCenterViewController.h"
#include "TaviUsersTableViewController.h"

#include "Community/Feeds/TaviAction.h"
#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviBundleImage.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviLayerFont.h"
#include "Community/Feeds/TaviNearbyFeedViewController.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityListRequest.h"
#include "Kits/CommunitySession.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIDevice.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"

namespace {

struct FindEntry {
  QString icon;
  QString textKey;
  QString text;
  void (TaviFindViewController::*action)();
};

struct FindSection {
  QString titleKey;
  QString title;
  double headerHeight;
  QList<FindEntry> entries;
};

const QList<FindSection>& findSections() {
  using F = TaviFindViewController;
  static const QList<FindSection> sections = {
      {QStringLiteral("recommend"),
       QStringLiteral("推荐"),
       50,
       {{QStringLiteral("tv_friend"), QStringLiteral("tv_friend"), QStringLiteral("好友圈"), &F::tranToCircleFriends},
        {QStringLiteral("tv_near"), QStringLiteral("tv_near"), QStringLiteral("附近推荐"), &F::tranToNearby},
        {QStringLiteral("tv_newcontent"), QStringLiteral("tv_newcontent"), QStringLiteral("实时内容"),
         &F::tranToRealTimeFeeds},
        {QStringLiteral("user_recommend"), QStringLiteral("user_recommend"), QStringLiteral("用户推荐"),
         &F::tranToUsersRecommend},
        {QStringLiteral("topic_recommend"), QStringLiteral("topic_recommend"), QStringLiteral("话题推荐"),
         &F::tranToTopicsRecommend}}},
      {QStringLiteral("Mine"),
       QStringLiteral("我的"),
       70,
       {{QStringLiteral("tv_collection+"), QStringLiteral("tv_collection"), QStringLiteral("我的收藏"),
         &F::tranToUsersFavourites},
        {QStringLiteral("tv_notice_f"), QStringLiteral("tv_news_notice"), QStringLiteral("我的消息"),
         &F::tranToUsersNewaNotice}}},
      {QStringLiteral("Other"),
       QStringLiteral("其它"),
       70,
       {{QStringLiteral("user_center"), QStringLiteral("user_center"), QStringLiteral("个人中心"), &F::tranToUserCenter},
        {QStringLiteral("setting"), QStringLiteral("setting"), QStringLiteral("设置"), &F::tranToSetting}}},
  };
  return sections;
}

const FindEntry* entryAt(const NSIndexPath& indexPath) {
  const auto& sections = findSections();
  if (indexPath.section() < 0 || indexPath.section() >= sections.size()) return nullptr;
  const auto& entries = sections.at(indexPath.section()).entries;
  if (indexPath.row() < 0 || indexPath.row() >= entries.size()) return nullptr;
  return &entries.at(indexPath.row());
}

bool isUserMessageEntry(const FindEntry& entry) { return entry.action == &TaviFindViewController::tranToUsersNewaNotice; }

// The unread dot: 7 x 7, red and round, hidden until told.
std::shared_ptr<UIView> creatNoticeViewWithOriginX(double x) {
  constexpr double kSide = 7;
  auto dot = std::make_shared<UIView>(CGRect(x, 0, kSide, kSide));
  dot->setBackgroundColor(VLPalette::kAlert);
  dot->layer().setCornerRadius(kSide / 2);
  dot->setClipsToBounds(true);
  dot->setHidden(true);
  return dot;
}

// The notice button's frame on a bar `barHeight` high over a view `viewWidth` wide.
constexpr double kNoticeButtonRightInset = 65;
constexpr double kNoticeButtonWidth = 50;
constexpr double kNoticeButtonHeight = 23;
constexpr double kNoticeButtonDotX = 47;
constexpr double kEntryDotX = 110;
constexpr double kEntryDotBelowLabelTop = 11;
constexpr double kFindHeaderHairline = 0.5;

}  // namespace

// Building

void TaviFindViewController::viewDidLoad() {
  TaviViewController::viewDidLoad();
  setEdgesForExtendedLayout(UIRectEdge::None);
  setBackButtonWithImage(*this);
  setTitleViewWithTitle(*this, taviCommunityText(QStringLiteral("find"), QStringLiteral("发现")));
  tableView_ = std::make_shared<UITableView>(view()->bounds(), UITableViewStyle::Plain);
  tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedSelf(this)));
  tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedSelf(this)));
  tableView_->setSeparatorInset(UIEdgeInsets());
  view()->addSubview(tableView_);
  tableView_->registerClass<TaviFindTableViewCell>(kReuseIdentifier);
  tableView_->setRowHeight(kRowHeight);
}

void TaviFindViewController::viewDidLayoutSubviews() {
  TaviViewController::viewDidLayoutSubviews();
  if (tableView_) tableView_->setFrame(view()->bounds());
}

// Appearance

void TaviFindViewController::viewWillAppear(bool animated) {
  TaviViewController::viewWillAppear(animated);
  layNoticeButton();
  refreshNoticeItemViews();
  unreadRefreshSubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, kUnreadRefreshNotification, nullptr, [this](const Notification&) { refreshNoticeItemViews(); });
}

void TaviFindViewController::viewWillDisappear(bool animated) {
  TaviViewController::viewWillDisappear(animated);
  if (rightButton_) rightButton_->removeFromSuperview();
  unreadRefreshSubscription_.reset();
}

void TaviFindViewController::layNoticeButton() {
  auto navigation = navigationController();
  if (!navigation) return;
  auto bar = navigation->navigationBar();
  rightButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  rightButton_->setFrame(CGRect(view()->bounds().width() - kNoticeButtonRightInset,
                                bar->frame().height() * 0.5 - 12.5, kNoticeButtonWidth, kNoticeButtonHeight));
  rightButton_->addTarget(
      [weak = weakSelf(this)](UIControl&) {
        if (auto self = weak.lock()) self->noticeVc();
      },
      UIControlEvents::TouchUpInside);
  auto icon = std::make_shared<UIImageView>(CGRect(0, 6, 11, 11));
  icon->setImage(taviBundleImage(QStringLiteral("tv_notification")));
  rightButton_->addSubview(icon);
  auto label = std::make_shared<UILabel>(CGRect(15, 1.5, 30, 20));
  label->setBackgroundColor(Qt::transparent);
  label->setFont(taviLayerFont(VLFontScale::kCallout));
  label->setTextColor(Qt::white);
  label->setText(QStringLiteral("通知"));
  rightButton_->addSubview(label);
  systemNotificationView_ = creatNoticeViewWithOriginX(kNoticeButtonDotX);
  rightButton_->addSubview(systemNotificationView_);
  bar->addSubview(rightButton_);
}

void TaviFindViewController::refreshNoticeItemViews() {
  const CommunityUnreadRecord& unread = CommunitySession::sharedSession().unreadRecord();
  if (systemNotificationView_) systemNotificationView_->setHidden(unread.notices < 1);
  if (tableView_) tableView_->reloadData();
}

// Rows

qint64 TaviFindViewController::numberOfSectionsInTableView(UITableView&) { return findSections().size(); }

qint64 TaviFindViewController::numberOfRowsInSection(UITableView&, qint64 section) {
  return section >= 0 && section < findSections().size() ? findSections().at(section).entries.size() : 0;
}

std::shared_ptr<UITableViewCell> TaviFindViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                               const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<TaviFindTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier, indexPath));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  const FindEntry* entry = entryAt(indexPath);
  if (!entry) return cell;
  cell->titleImageView()->setImage(taviBundleImage(entry->icon));
  cell->titleNameLabel()->setText(taviCommunityText(entry->textKey, entry->text));
  if (isUserMessageEntry(*entry)) placeUserMessageDot(*cell, *cell->titleNameLabel());
  return cell;
}

void TaviFindViewController::placeUserMessageDot(UITableViewCell& cell, const UIView& nameLabel) {
  if (!CommunitySession::sharedSession().unreadRecord().hasMessages()) {
    if (userMessageView_) userMessageView_->setHidden(true);
    return;
  }
  if (!userMessageView_) {
    userMessageView_ = creatNoticeViewWithOriginX(kEntryDotX);
    userMessageView_->setCenter(
        CGPoint(userMessageView_->center().x(), nameLabel.frame().y() + kEntryDotBelowLabelTop));
  }
  if (userMessageView_->superview() != cell.contentView().get()) {
    userMessageView_->removeFromSuperview();
    cell.contentView()->addSubview(userMessageView_);
  }
  userMessageView_->setHidden(false);
}

void TaviFindViewController::willDisplayCell(UITableView&, UITableViewCell& cell, const NSIndexPath&) {
  cell.setSeparatorInset(UIEdgeInsets());
}

// Headers

std::optional<CGFloat> TaviFindViewController::heightForHeaderInSection(UITableView&, qint64 section) {
  if (section < 0 || section >= findSections().size()) return 0;
  return findSections().at(section).headerHeight;
}

std::shared_ptr<UIView> TaviFindViewController::viewForHeaderInSection(UITableView&, qint64 section) {
  if (section < 0 || section >= findSections().size()) return nullptr;
  const FindSection& found = findSections().at(section);
  return headViewWithTitle(taviCommunityText(found.titleKey, found.title), found.headerHeight);
}

std::shared_ptr<UIView> TaviFindViewController::headViewWithTitle(const QString& title, double viewHeight) const {
  const double width = tableView_->bounds().width();
  auto header = std::make_shared<UIView>(CGRect(0, 0, width, viewHeight));
  header->setBackgroundColor(Qt::white);
  auto label = std::make_shared<UILabel>(CGRect(13, viewHeight - 35, 50, 30));
  label->setBackgroundColor(Qt::transparent);
  label->setText(title);
  label->setTextColor(VLPalette::kSecondaryText);
  header->addSubview(label);
  auto bottomLine = std::make_shared<UIView>(CGRect(0, viewHeight - kFindHeaderHairline, width, kFindHeaderHairline));
  bottomLine->setBackgroundColor(VLPalette::Community::kHairline);
  header->addSubview(bottomLine);
  if (UIDevice::currentDevice().systemVersionNumber() < 8) {
    auto topLine = std::make_shared<UIView>(CGRect(0, 0, width, kFindHeaderHairline));
    topLine->setBackgroundColor(VLPalette::Community::kHairline);
    header->addSubview(topLine);
  }
  return header;
}

// Entries

void TaviFindViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (const FindEntry* entry = entryAt(indexPath)) (this->*(entry->action))();
}

void TaviFindViewController::pushScreen(const std::shared_ptr<UIViewController>& screen) {
  if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void TaviFindViewController::tranToNearby() {
  auto nearby = std::make_shared<TaviNearbyFeedViewController>();
  nearby->setTitle(taviCommunityText(QStringLiteral("nearby_recommend"), QStringLiteral("附近推荐")));
  pushScreen(nearby);
}

void TaviFindViewController::tranToUsersRecommend() {
  auto users = std::make_shared<TaviUsersTableViewController>();
  users->setFetchRequest(CommunityListRequest::recommendedUsers(kPageCount));
  users->setTitle(taviCommunityText(QStringLiteral("user_recommend"), QStringLiteral("用户推荐")));
  pushScreen(users);
}

void TaviFindViewController::tranToTopicsRecommend() {
  auto topics = std::make_shared<TaviTopicsTableViewController>();
  topics->setTitle(taviCommunityText(QStringLiteral("user_topic_recommend"), QStringLiteral("推荐话题")));
  topics->setFetchRequest(CommunityListRequest::recommendedTopics(kPageCount));
  pushScreen(topics);
}

void TaviFindViewController::tranToUserCenter() {
  auto& session = CommunitySession::sharedSession();
  if (session.isLoggedIn()) {
    pushScreen(TaviUserCenterViewController::initWithUser(session.loggedInUser()));
    return;
  }
  // Without a community user the page would be nobody's: sign in first.
  TaviAction::action()->performActionAfterLogin(
      std::any(), sharedSelf(this), [weak = weakSelf(this)](const std::any&, const NSError& error) {
        auto self = weak.lock();
        const auto user = CommunitySession::sharedSession().loggedInUser();
        if (self && error.isNull() && user) self->pushScreen(TaviUserCenterViewController::initWithUser(user));
      });
}

void TaviFindViewController::tranToSetting() { pushScreen(std::make_shared<TaviSettingViewController>()); }

void TaviFindViewController::tranToCircleFriends() {
  auto friends = std::make_shared<TaviFeedTableViewController>();
  friends->setFetchFeedsController(CommunityListRequest::friendsFeeds(kPageCount));
  friends->setTitle(taviCommunityText(QStringLiteral("circle_friends"), QStringLiteral("好友圈")));
  pushScreen(friends);
}

void TaviFindViewController::tranToRealTimeFeeds() {
  auto newest = std::make_shared<TaviFeedTableViewController>();
  newest->setIsShowLocalData(false);
  newest->setFetchFeedsController(CommunityListRequest::newestFeeds(kPageCount));
  newest->setTitle(taviCommunityText(QStringLiteral("tv_newcontent"), QStringLiteral("实时内容")));
  pushScreen(newest);
}

void TaviFindViewController::tranToUsersFavourites() {
  auto favourites = std::make_shared<TaviFavouratesViewController>();
  favourites->setFetchFeedsController(CommunityListRequest::favouriteFeeds());
  favourites->setTitle(taviCommunityText(QStringLiteral("user_collection"), QStringLiteral("我的收藏")));
  pushScreen(favourites);
}

void TaviFindViewController::tranToUsersNewaNotice() {
  if (userMessageView_) userMessageView_->setHidden(true);
  auto notices = std::make_shared<TaviNoticeSystemViewController>();
  notices->setFetchFeedsController(CommunityListRequest::mentionFeeds(kPageCount));
  pushScreen(notices);
}

void TaviFindViewController::noticeVc() {
  if (systemNotificationView_) systemNotificationView_->setHidden(true);
  pushScreen(std::make_shared<TaviRemoteNoticeViewController>());
}
