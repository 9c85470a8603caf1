#include "VLChannelTableViewController.h"

#include "VLArticleOpener.h"
#include "VLChannelLoader.h"
#include "VLColumnScrollerView.h"
#include "VLNoSubscriptionImageView.h"

#include "Foundation/JSON.h"
#include "Kits/AnalyticsKit.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIScreen.h"
#include "Other/VLServerNumber.h"

namespace {

constexpr CGFloat kChannelSectionHeader = 0.00001;
constexpr CGFloat kChannelSectionFooter = 0.000001;

}  // namespace

VLChannelTableViewController::VLChannelTableViewController() : UITableViewController(UITableViewStyle::Grouped) {}
VLChannelTableViewController::~VLChannelTableViewController() = default;

std::shared_ptr<VLChannelTableViewController> VLChannelTableViewController::channelSelf() {
  return std::static_pointer_cast<VLChannelTableViewController>(sharedController());
}

qint64 VLChannelTableViewController::pageNumber() const { return loader_ ? loader_->pageNumber() : 0; }
QString VLChannelTableViewController::filename() const { return loader_ ? loader_->filename() : QString(); }
std::shared_ptr<VLNoSubscriptionImageView> VLChannelTableViewController::noSubscriptionImageview() const {
  return loader_ ? loader_->noSubscriptionImageview() : nullptr;
}
std::shared_ptr<VLDefineGifView> VLChannelTableViewController::defineGifView() const {
  return loader_ ? loader_->defineGifView() : nullptr;
}
std::shared_ptr<RefreshFooter> VLChannelTableViewController::footer() const {
  return loader_ ? loader_->footer() : nullptr;
}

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
  makeLoader();
}

void VLChannelTableViewController::makeLoader() {
  std::weak_ptr<VLChannelTableViewController> weak = channelSelf();
  VLChannelLoader::Page page;
  page.take = [weak](const QJsonObject& reply, VLColumnAllData& parser, bool first) {
    if (auto self = weak.lock())
      VLChannelLoader::takePage(reply, parser, first, self->itemNumber_, self->columnTypeArray_,
                                self->columnScrollerImageArray_);
  };
  page.clear = [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->columnTypeArray_.clear();
    self->columnScrollerImageArray_.clear();
    self->scrollerView_->buildScrollerViewImagesWith(self->columnScrollerImageArray_);
  };
  page.showBanner = [weak] {
    if (auto self = weak.lock()) self->showBanner();
  };
  page.didChange = [weak](bool freshPage) {
    auto self = weak.lock();
    if (!self) return;
    if (freshPage) self->tableView()->setBackgroundColor(QColor(230, 230, 230));
    self->listDidChange();
    self->tableView()->reloadData();
  };
  const CGRect screen = UIScreen::mainScreen().bounds();
  loader_ = VLChannelLoader::make(itemNumber_, tableView(),
                                  CGRect(screen.width() / 2 - 80, screen.height() / 2 - noSubscriptionRise(), 160, 200),
                                  std::move(page));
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
  scrollerView_ = std::make_shared<VLColumnScrollerView>(
      CGRect(0, 0, W, W * 9 / 16), std::static_pointer_cast<BnrCycleScrollViewDelegate>(channelSelf()));
}

void VLChannelTableViewController::updateFocus() {
  view();
  loader_->updateFocus(isFirstAddTable_);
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
  view();
  loader_->loadMoreTypeData();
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
  model->readNumber = VLServerNumber::stepped(model->readNumber, 1);
}

void VLChannelTableViewController::cycleScrollView(BnrCycleScrollView&, qint64 didSelectItemAtIndex) {
  if (didSelectItemAtIndex < 0 || didSelectItemAtIndex >= columnScrollerImageArray_.size()) return;
  AnalyticsKit::event(QStringLiteral("clickSlideArticle"));
  VLArticleOpener::openArticle(*this, *columnScrollerImageArray_.at(didSelectItemAtIndex));
}
