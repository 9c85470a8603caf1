/*
 * Runs a two-page message screen in which the paging scroll view's offset decides what looks
 * selected. Tapping a tab merely scrolls; pageMoved then moves the slider, recolours the tabs and,
 * if the page now in view has a dot, clears it and reloads that list. The unread flags live in a
 * shared model, and notifications make this page bring its dots in line with them. The offset is
 * observed between appearing and disappearing, while the notification subscriptions are made once
 * in viewDidLoad and kept in a member.
 */
#include "VLMessageViewController.h"

#include "VLMineNavigationItem.h"
#include "VLMyMessageReplyViewController.h"
#include "VLMyMessageThumbupViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLPalette.h"
#include "UIKit/CALayer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UITableView.h"

namespace {

const QColor kTabGrey = VLPalette::kSecondaryText;

// Placed in the tab's own coordinates, right of its centre: a tab 200 wide gets its dot at x 130
// to 138. The radius of 4 is half the side of 8, which makes it a circle.
std::shared_ptr<UIView> unreadDot(const UIButton& tab) {
  auto dot = std::make_shared<UIView>(CGRect(tab.bounds().width() / 2 + 30, 12, 8, 8));
  dot->setBackgroundColor(VLPalette::kAlert);
  dot->layer().setCornerRadius(4);
  return dot;
}

}  // namespace

void VLMessageViewController::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  VLMineNavigationItem::install(*this, QStringLiteral("消息"), QStringLiteral("返回.png"), [this] { popMessage(); });
  // The order counts: addPages takes its width and top from barView_, and the handlers registered
  // by observe use the views built by both.
  addTabs();
  addPages();
  observe();
}

void VLMessageViewController::addTabs() {
  const CGFloat W = view()->bounds().width();
  barView_ = std::make_shared<UIView>(CGRect(0, 0, W, kBarHeight));
  barView_->setBackgroundColor(Qt::white);
  const QStringList titles{QStringLiteral("回复"), QStringLiteral("点赞")};
  for (int n = 0; n < 2; ++n) {
    auto tab = std::make_shared<UIButton>(CGRect(n * W / 2, 0, W / 2, kBarHeight));
    tab->setTitle(titles[n], UIControlState::Normal);
    tab->setTitleColor(kTabGrey, UIControlState::Normal);
    tab->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    tab->addTarget(
        this, [this](UIControl& sender) { changeView(static_cast<UIButton&>(sender)); }, UIControlEvents::TouchDown);
    barView_->addSubview(tab);
    barSubviews_.push_back(tab);
  }
  // Index 0 is the reply tab and 1 the praise tab, the same order as the pages, so pageMoved can
  // use a page number as a tab index.
  respondBtn_ = barSubviews_[0];
  thumbupBtn_ = barSubviews_[1];
  ReplyMessage_ = unreadDot(*respondBtn_);
  ThumpMessage_ = unreadDot(*thumbupBtn_);
  auto state = VLCommonSingleValueModel::newinstance();
  if (state->hasRely) respondBtn_->addSubview(ReplyMessage_);
  if (state->hasPraise) thumbupBtn_->addSubview(ThumpMessage_);
  sliderView_ = std::make_shared<UIView>(CGRect(40, kBarHeight - 5, (W - 160) / 2, 5));
  sliderView_->setBackgroundColor(VLPalette::kAccent);
  barView_->addSubview(sliderView_);
  view()->addSubview(barView_);
}

void VLMessageViewController::addPages() {
  const CGFloat W = barView_->bounds().width();
  const CGFloat top = barView_->frame().bottom();
  const CGSize page(W, view()->bounds().height() - top);
  tabScroll_ = std::make_shared<UIScrollView>(CGRect(0, top, page.width(), page.height()));
  tabScroll_->setBackgroundColor(Qt::white);
  tabScroll_->setPagingEnabled(true);
  tabScroll_->setBounces(false);
  tabScroll_->setShowsHorizontalScrollIndicator(false);
  // In UIKit a status bar tap scrolls to the top when just one scroll view on screen accepts it,
  // so the pager declines and pageMoved gives that role to the visible list.
  tabScroll_->setScrollsToTop(false);
  tabScroll_->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(sharedSelf(this)));
  tabScroll_->setContentSize(CGSize(2 * page.width(), page.height()));
  view()->addSubview(tabScroll_);
  messageTable_ = std::make_shared<VLMyMessageReplyViewController>(UITableViewStyle::Grouped);
  thumbUpTable_ = std::make_shared<VLMyMessageThumbupViewController>(UITableViewStyle::Grouped);
  const std::pair<std::shared_ptr<UITableViewController>, CGFloat> lists[] = {{messageTable_, 0},
                                                                              {thumbUpTable_, page.width()}};
  for (const auto& [list, x] : lists) {
    addChildViewController(list);
    list->tableView()->setFrame(CGRect(x, 0, page.width(), page.height()));
    tabScroll_->addSubview(list->tableView());
    list->didMoveToParentViewController(this);
  }
}

void VLMessageViewController::observe() {
  auto& center = NotificationCenter::defaultCenter();
  const std::pair<const char*, void (VLMessageViewController::*)()> names[] = {
      {"MESSAGE_NO_ENABLE", &VLMessageViewController::noEnable},
      {"MESSAGE_ENABLE", &VLMessageViewController::enable},
      {"HAVE_NEWMESSAGE", &VLMessageViewController::haveNewMessage},
      {"CHANGE_MESSAGE", &VLMessageViewController::ChangeMessage}};
  for (const auto& [name, action] : names) {
    // The copy of action lets the callback outlive the local array it comes from.
    notifications_.push_back(center.addObserver(this, QString::fromLatin1(name), nullptr,
                                                [this, action = action](const Notification&) { (this->*action)(); }));
  }
}

void VLMessageViewController::viewWillAppear(bool) {
  VLMineNavigationItem::showBar(*this);
  offsetSubscription_ =
      tabScroll_->addContentOffsetObserver([this](const CGPoint&, const CGPoint& offset) { pageMoved(offset); });
  // Run once by hand so that the page in view is coloured and its dot cleared without waiting for
  // a scroll.
  pageMoved(tabScroll_->contentOffset());
}

void VLMessageViewController::viewWillDisappear(bool) {
  offsetSubscription_.reset();
  hasMessage();
}

void VLMessageViewController::pageMoved(const CGPoint& offset) {
  if (offset.x() > 0) {
    CGRect slider = sliderView_->frame();
    // Half the page offset, since a tab is half a page wide: at width 400 the second page puts the
    // slider at 400 / 2 + 40 = 240, inside the tab from 200 to 400.
    slider.moveLeft(offset.x() / 2 + 40);
    sliderView_->setFrame(slider);
  }
  const CGFloat width = tabScroll_->bounds().width();
  // Rounds to the nearer page: at width 400 an offset of 199 gives 0 and 200 gives 1. The clamp
  // keeps the index within the two tabs.
  const int index = std::clamp(int(offset.x() / width + 0.5), 0, 1);
  // Grey goes first, because the old and the current tab can be the same one and must then end up
  // in the accent colour.
  if (oldButton_) oldButton_->setTitleColor(kTabGrey, UIControlState::Normal);
  UIButton* current = barSubviews_[index].get();
  oldButton_ = current;
  current->setTitleColor(VLPalette::kAccentText, UIControlState::Normal);
  auto state = VLCommonSingleValueModel::newinstance();
  // An attached dot is the sign of unread content, so a list reloads once per dot although this
  // runs on every reported offset change.
  if (index == 0 && ReplyMessage_->superview()) {
    ReplyMessage_->removeFromSuperview();
    messageTable_->myMessageReplyInit();
    state->hasRely = false;
  } else if (index == 1 && ThumpMessage_->superview()) {
    ThumpMessage_->removeFromSuperview();
    thumbUpTable_->myMessageThumbupInit();
    state->hasPraise = false;
  }
  messageTable_->tableView()->setScrollsToTop(index == 0);
  thumbUpTable_->tableView()->setScrollsToTop(index == 1);
}

void VLMessageViewController::changeView(const UIButton& tab) {
  for (size_t i = 0; i < barSubviews_.size(); ++i) {
    if (barSubviews_[i].get() == &tab) tabScroll_->setContentOffset(CGPoint(i * tabScroll_->bounds().width(), 0), true);
  }
}

void VLMessageViewController::enable() {
  barView_->setUserInteractionEnabled(true);
  tabScroll_->setScrollEnabled(true);
}

void VLMessageViewController::noEnable() {
  barView_->setUserInteractionEnabled(false);
  tabScroll_->setScrollEnabled(false);
}

void VLMessageViewController::haveNewMessage() {
  auto state = VLCommonSingleValueModel::newinstance();
  if (state->hasRely && !ReplyMessage_->superview()) respondBtn_->addSubview(ReplyMessage_);
  if (state->hasPraise && !ThumpMessage_->superview()) thumbupBtn_->addSubview(ThumpMessage_);
}

void VLMessageViewController::ChangeMessage() {
  auto state = VLCommonSingleValueModel::newinstance();
  if (!state->hasRely) ReplyMessage_->removeFromSuperview();
  if (!state->hasPraise) ThumpMessage_->removeFromSuperview();
}

void VLMessageViewController::hasMessage() {
  auto state = VLCommonSingleValueModel::newinstance();
  if (state->hasRely || state->hasPraise) return;
  state->hasMessage = false;
  // This page observes the same name, so its own ChangeMessage is among the receivers and takes
  // off dots whose flags are clear.
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("CHANGE_MESSAGE"));
}

void VLMessageViewController::popMessage() { VLMineNavigationItem::pop(*this); }
