/*
 * Shows a channel's article groups as a grouped table, one section for each group, under the
 * banner header. viewDidLoad builds the table and then sets up the channel on it. From then on the
 * loader's callbacks arrive here: takeReply fills the groups and the banners in one call,
 * showBanner puts the header up or takes it down, and pageDidChange reloads the rows.
 */
#include "VLChannelTableViewController.h"

#include "VLArticleOpener.h"
#include "VLChannelLoader.h"
#include "VLColumnScrollerView.h"

#include "Foundation/WeakSelf.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLPalette.h"
#include "Other/VLServerNumber.h"
#include "UIKit/UIScreen.h"

namespace {

// Tiny but not zero: a grouped UIKit table takes a height of 0 as a request for its default, which
// would leave gaps between the groups.
constexpr CGFloat kChannelSectionHeader = 0.00001;
constexpr CGFloat kChannelSectionFooter = 0.000001;

}  // namespace

VLChannelTableViewController::VLChannelTableViewController() : UITableViewController(UITableViewStyle::Grouped) {}
VLChannelTableViewController::~VLChannelTableViewController() = default;

void VLChannelTableViewController::viewDidLoad() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  auto table = std::make_shared<UITableView>(CGRect(0, 0, screen.width(), screen.height()), UITableViewStyle::Grouped);
  table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedSelf(this)));
  table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedSelf(this)));
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  table->setTableFooterView(std::make_shared<UIView>(CGRectZero));
  table->setScrollsToTop(false);
  table->setShowsVerticalScrollIndicator(false);
  table->setBackgroundColor(Qt::white);
  // The table must be the controller's own before setUpChannel, since the overrides its callbacks
  // reach work through tableView().
  setTableView(table);
  setUpChannel(sharedSelf(this), table, noSubscriptionRise());
}

void VLChannelTableViewController::takeReply(const QJsonObject& reply, VLColumnAllData& parser, bool first) {
  VLChannelLoader::takePage(reply, parser, first, itemNumber(), columnTypeArray_, columnScrollerImageArray_);
}

void VLChannelTableViewController::clearList() {
  columnTypeArray_.clear();
  // The loader's clear callback has emptied the banner array by now, so this leaves the carousel
  // without banners. The header view itself stays until showBanner takes it down.
  scrollerView_->buildScrollerViewImagesWith(columnScrollerImageArray_);
}

void VLChannelTableViewController::pageDidChange(bool freshPage) {
  // The table starts out white, and a cached page leaves it so; the first page from the server
  // brings the separator colour.
  if (freshPage) tableView()->setBackgroundColor(VLPalette::kSeparator);
  listDidChange();
  tableView()->reloadData();
}

void VLChannelTableViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  beginPageViews();
}

void VLChannelTableViewController::viewWillDisappear(bool animated) { endPageViews(); }

void VLChannelTableViewController::showBanner() {
  scrollerView_->buildScrollerViewImagesWith(columnScrollerImageArray_);
  if (!columnScrollerImageArray_.isEmpty()) {
    tableView()->setTableHeaderView(scrollerView_);
  } else if (tableView()->tableHeaderView() == scrollerView_) {
    // Only this page's own banner is taken down; another view set as the header stays.
    tableView()->setTableHeaderView(nullptr);
  }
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
  // Stepped after the opening, so an article loaded with 12 reads is opened with 12, and the model
  // in the list then holds 13 without a reload.
  model->readNumber = VLServerNumber::stepped(model->readNumber, 1);
}
