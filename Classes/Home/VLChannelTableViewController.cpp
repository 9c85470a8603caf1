#include "VLChannelTableViewController.h"

#include "VLArticleOpener.h"
#include "VLChannelFeed.h"
#include "VLColumnScrollerView.h"
#include "VLNoSubscriptionImageView.h"

#include "Foundation/JSON.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLDefineGifView.h"
#include "UIKit/RefreshFooter.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIScreen.h"

namespace {

constexpr CGFloat kChannelSectionHeader = 0.00001;
constexpr CGFloat kChannelSectionFooter = 0.000001;

}  // namespace

VLChannelTableViewController::VLChannelTableViewController() : UITableViewController(UITableViewStyle::Grouped) {}
VLChannelTableViewController::~VLChannelTableViewController() = default;

std::shared_ptr<VLChannelTableViewController> VLChannelTableViewController::channelSelf() {
  return std::static_pointer_cast<VLChannelTableViewController>(sharedController());
}

qint64 VLChannelTableViewController::pageNumber() const { return feed_ ? feed_->pageNumber() : 0; }
QString VLChannelTableViewController::filename() const { return feed_ ? feed_->filename() : QString(); }

void VLChannelTableViewController::viewDidLoad() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  auto table = std::make_shared<UITableView>(CGRect(0, 0, screen.width(), screen.height()), UITableViewStyle::Grouped);
  table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(channelSelf()));
  table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(channelSelf()));
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  table->setTableFooterView(std::make_shared<UIView>(CGRectZero));
  table->setScrollsToTop(false);
  table->setShowsVerticalScrollIndicator(false);
  table->setBackgroundColor(Qt::white);
  setTableView(table);
  addTopView();
  std::weak_ptr<VLChannelTableViewController> weak = channelSelf();
  table->setRefreshHeader(RefreshHeader::headerWithRefreshingBlock([weak] {
    if (auto page = weak.lock()) page->updateFocus();
  }));
  footer_ = RefreshFooter::footerWithRefreshingBlock([weak] {
    if (auto page = weak.lock()) page->loadMoreTypeData();
  });
  addNoSubscriptionImageView();
  feed_ = std::make_shared<VLChannelFeed>(itemNumber_);
}

void VLChannelTableViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  AnalyticsKit::beginLogPageView(QStringLiteral("点击主界面普通文章"));
  AnalyticsKit::beginLogPageView(QStringLiteral("点击滑图文章"));
}

void VLChannelTableViewController::viewWillDisappear(bool animated) {
  AnalyticsKit::endLogPageView(QStringLiteral("点击主界面普通文章"));
  AnalyticsKit::endLogPageView(QStringLiteral("点击滑图文章"));
}

void VLChannelTableViewController::addTopView() {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  scrollerView_ = std::make_shared<VLColumnScrollerView>(CGRect(0, 0, W, W * 9 / 16),
                                                         std::static_pointer_cast<BnrCycleScrollViewDelegate>(channelSelf()));
}

void VLChannelTableViewController::addNoSubscriptionImageView() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  noSubscriptionImageview_ = std::make_shared<VLNoSubscriptionImageView>(
      CGRect(screen.width() / 2 - 80, screen.height() / 2 - 200, 160, 200), itemNumber_);
}

void VLChannelTableViewController::updateFocus() {
  view();
  if (isFirstAddTable_) {
    if (feed_->hasSubscription()) cacheRead();
    isFirstAddTable_ = false;
  }
  loadFirstPage();
}

void VLChannelTableViewController::cacheRead() {
  columnAllData_ = std::make_shared<VLColumnAllData>();
  const auto cached = feed_->cacheRead();
  if (!cached) {
    showGifView();
    return;
  }
  VLColumnList list = VLColumnGroupList();
  columnAllData_->setDataWithDictionary(*cached, list, itemNumber_);
  columnTypeArray_ = std::get<VLColumnGroupList>(list);
  columnScrollerImageArray_ = columnAllData_->title;
  showBanner();
  tableView()->setRefreshFooter(footer_);
  listDidChange();
  tableView()->reloadData();
}

void VLChannelTableViewController::showGifView() {
  removeGifView();
  defineGifView_ = std::make_shared<VLDefineGifView>(UIScreen::mainScreen().bounds(), -100, QStringLiteral("loading"));
  tableView()->addSubview(defineGifView_);
}

void VLChannelTableViewController::removeGifView() {
  if (!defineGifView_) return;
  defineGifView_->removeFromSuperview();
  defineGifView_.reset();
}

void VLChannelTableViewController::endRefreshing() {
  if (auto header = tableView()->refreshHeader()) header->endRefreshing();
}

void VLChannelTableViewController::showEmptyState() {
  removeGifView();
  columnTypeArray_.clear();
  columnScrollerImageArray_.clear();
  scrollerView_->buildScrollerViewImagesWith(columnScrollerImageArray_);
  tableView()->setRefreshFooter(nullptr);
  tableView()->setBackgroundColor(Qt::white);
  tableView()->addSubview(noSubscriptionImageview_);
  tableView()->setBounces(false);
  listDidChange();
  tableView()->reloadData();
  endRefreshing();
}

void VLChannelTableViewController::loadFirstPage() {
  columnAllData_ = std::make_shared<VLColumnAllData>();
  if (!feed_->hasSubscription()) {
    showEmptyState();
    return;
  }
  noSubscriptionImageview_->removeFromSuperview();
  tableView()->setBounces(true);
  std::weak_ptr<VLChannelTableViewController> weak = channelSelf();
  auto parser = columnAllData_;
  feed_->loadFirstPage([weak, parser](const std::optional<QJsonObject>& reply, bool) {
    auto page = weak.lock();
    if (!page) return;
    // A newer first page was asked for meanwhile: it owns the list now.
    if (reply && parser == page->columnAllData_) page->showFirstPage(*reply);
    page->removeGifView();
    page->endRefreshing();
  });
}

void VLChannelTableViewController::showFirstPage(const QJsonObject& reply) {
  VLColumnList list = VLColumnGroupList();
  columnAllData_->setDataWithDictionary(reply, list, itemNumber_);
  columnTypeArray_ = std::get<VLColumnGroupList>(list);
  columnScrollerImageArray_ = columnAllData_->title;
  showBanner();
  tableView()->setRefreshFooter(nullptr);
  tableView()->setRefreshFooter(footer_);
  tableView()->setBackgroundColor(QColor(230, 230, 230));
  listDidChange();
  tableView()->reloadData();
}

void VLChannelTableViewController::showBanner() {
  scrollerView_->buildScrollerViewImagesWith(columnScrollerImageArray_);
  if (!columnScrollerImageArray_.isEmpty()) {
    tableView()->setTableHeaderView(scrollerView_);
  } else if (tableView()->tableHeaderView() == scrollerView_) {
    tableView()->setTableHeaderView(nullptr);
  }
}

void VLChannelTableViewController::loadMoreTypeData() {
  std::weak_ptr<VLChannelTableViewController> weak = channelSelf();
  auto parser = columnAllData_;
  feed_->loadMore([weak, parser](const std::optional<QJsonObject>& reply, bool) {
    auto page = weak.lock();
    if (!page) return;
    if (reply && parser && parser == page->columnAllData_) {
      VLColumnList list = page->columnTypeArray_;
      parser->setDataWithDictionary(*reply, list, page->itemNumber_);
      page->columnTypeArray_ = std::get<VLColumnGroupList>(list);
      page->listDidChange();
      page->tableView()->reloadData();
    }
    if (page->footer_) page->footer_->endRefreshing();
  });
}

std::optional<CGFloat> VLChannelTableViewController::heightForHeaderInSection(UITableView&, qint64) {
  return kChannelSectionHeader;
}

std::optional<CGFloat> VLChannelTableViewController::heightForFooterInSection(UITableView&, qint64) {
  return kChannelSectionFooter;
}

std::shared_ptr<VLJudgeTwoSortIdModel> VLChannelTableViewController::groupAt(qint64 section) const {
  return section >= 0 && section < columnTypeArray_.size() ? columnTypeArray_.at(section) : nullptr;
}

void VLChannelTableViewController::openColumnArticle(const std::shared_ptr<VLColumnModel>& model) {
  if (!model) return;
  AnalyticsKit::event(QStringLiteral("clickArticle"));
  VLArticleOpener::openArticle(*this, *model);
  model->readNumber = jsonInteger(model->readNumber) + 1;
}

void VLChannelTableViewController::cycleScrollView(BnrCycleScrollView&, qint64 didSelectItemAtIndex) {
  if (didSelectItemAtIndex < 0 || didSelectItemAtIndex >= columnScrollerImageArray_.size()) return;
  AnalyticsKit::event(QStringLiteral("clickSlideArticle"));
  VLArticleOpener::openArticle(*this, *columnScrollerImageArray_.at(didSelectItemAtIndex));
}
