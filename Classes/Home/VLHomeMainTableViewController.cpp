/*
 * Runs the recommend page, a grouped table fed from one shared record. On load it shows the cached
 * reply if there is one, or a loading animation, and then asks the server; pulling down asks
 * again. Cached and fresh replies both go through showReply, which refills the record before
 * reloading the table, and the table's callbacks read rows, heights and headers from that record
 * when asked. Taps on article rows, tiles, headers and the banner end in openArticleRecord. A new
 * reply replaces the record's lists, so indexes and list pointers hold only until then.
 */
#include "VLHomeMainTableViewController.h"

#include "VLArticleOpener.h"
#include "VLHomeCommonTableViewCell.h"
#include "VLHomeFiveViewTableViewCell.h"
#include "VLHomeFooterView.h"
#include "VLHomeHeadView.h"
#include "VLHomeScrollerView.h"
#include "VLHomeThreeViewTableViewCell.h"

#include "Foundation/JSON.h"
#include "Foundation/JSONNulls.h"
#include "Foundation/PropertyList.h"
#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Kits/AnalyticsKit.h"
#include "Other/UIImageViewAddView.h"
#include "Other/VLDefineGifView.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerBase.h"
#include "Other/VLServerNumber.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <QDir>

namespace {

// Heights that read as "none" but keep the grouped table from using its default.
constexpr CGFloat kNoHeight = 0.000001;
constexpr CGFloat kFirstHeaderHeight = 0.1;

const VLHomeAllData& data() { return *VLHomeAllData::shareInstance(); }

}  // namespace

VLHomeMainTableViewController::VLHomeMainTableViewController() : UITableViewController(UITableViewStyle::Grouped) {}

// The order matters: the refresh control needs the table, and cacheRead needs filename_ and may
// call showReply at once, which uses both the table and the banner view.
void VLHomeMainTableViewController::viewDidLoad() {
  auto table = std::make_shared<UITableView>(UIScreen::mainScreen().bounds(), UITableViewStyle::Grouped);
  table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedSelf(this)));
  table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedSelf(this)));
  table->setBackgroundColor(Qt::white);
  table->setScrollsToTop(false);
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  table->setShowsVerticalScrollIndicator(false);
  setTableView(table);
  addTopView();
  addRefreshControl();
  filename_ = QDir(Sandbox::cachesDirectory()).filePath(QStringLiteral("%1.plist").arg(itemNumber_));
  cacheDictionary_ = QJsonObject();
  cacheRead();
}

void VLHomeMainTableViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  AnalyticsKit::beginLogPageView(QStringLiteral("点击主界面普通文章"));
  AnalyticsKit::beginLogPageView(QStringLiteral("点击滑图文章"));
}

// The names must match those begun in viewWillAppear, so that the two page logs are closed.
void VLHomeMainTableViewController::viewWillDisappear(bool animated) {
  AnalyticsKit::endLogPageView(QStringLiteral("点击主界面普通文章"));
  AnalyticsKit::endLogPageView(QStringLiteral("点击滑图文章"));
}

void VLHomeMainTableViewController::addTopView() {
  const CGFloat W = VLScreenClass::width();
  // Built here but not attached; showReply makes it the table's header once a reply has banners.
  scrollerView_ = std::make_shared<VLHomeScrollerView>(
      CGRect(0, 0, W, W * 9 / 16), std::static_pointer_cast<BnrCycleScrollViewDelegate>(sharedSelf(this)));
}

void VLHomeMainTableViewController::addRefreshControl() {
  // The table keeps this block and the page keeps the table, so a strong capture would keep the
  // page alive in a cycle.
  tableView()->setRefreshHeader(RefreshHeader::headerWithRefreshingBlock([weak = weakSelf(this)] {
    if (auto page = weak.lock()) page->loadRecommendData();
  }));
}

void VLHomeMainTableViewController::cacheRead() {
  // A missing or unreadable file, or one without a dictionary under the key, counts as no cache.
  const auto file = PropertyList::dictionaryWithContentsOfFile(filename_);
  const QJsonValue cached =
      file ? QJsonObject::fromVariantMap(*file).value(QString::number(itemNumber_)) : QJsonValue();
  if (cached.isObject()) {
    showReply(cached.toObject());
  } else {
    showGifView();
  }
  // Also runs when a cached reply was shown, so the cache fills the wait and the server's reply
  // then replaces it.
  loadRecommendData();
}

void VLHomeMainTableViewController::showGifView() {
  if (defineGifView_) return;
  defineGifView_ = std::make_shared<VLDefineGifView>(UIScreen::mainScreen().bounds(), -100, QStringLiteral("loading"));
  tableView()->addSubview(defineGifView_);
}

void VLHomeMainTableViewController::removeGifView() {
  if (!defineGifView_) return;
  defineGifView_->removeFromSuperview();
  defineGifView_.reset();
}

void VLHomeMainTableViewController::endRefreshing() {
  if (auto header = tableView()->refreshHeader()) header->endRefreshing();
}

// Of the three outcomes only an accepted reply touches the record and the cache; after a refusal
// or failure the page keeps what it showed. Those two paths end the refreshing themselves, while
// the accepted one leaves it to showReply.
void VLHomeMainTableViewController::loadRecommendData() {
  requests_.get(QStringLiteral("%1/recommend/getRecommendPage").arg(VLServerBase::longBase()))
      .onAccepted([this](const QJsonObject& reply) {
        removeGifView();
        showReply(reply);
        writeCache(reply);
      })
      .onRefused([this](const QJsonObject&) {
        removeGifView();
        NSLog(QStringLiteral("error:%1").arg(QStringLiteral("the recommend page is not a dictionary")));
        endRefreshing();
      })
      .onFailed([this] {
        removeGifView();
        endRefreshing();
      })
      .send();
}

void VLHomeMainTableViewController::showReply(const QJsonObject& reply) {
  auto record = VLHomeAllData::shareInstance();
  // This comes first because the banner, the header test and the table's callbacks below read the
  // record it fills.
  record->setDataWithDictionary(reply);
  scrollerView_->buildScrollerViewImagesWith(record->homeTopData);
  // An empty banner list leaves the header as it was.
  if (!record->homeTopData.isEmpty()) tableView()->setTableHeaderView(scrollerView_);
  tableView()->reloadData();
  endRefreshing();
}

void VLHomeMainTableViewController::writeCache(const QJsonObject& reply) {
  // Property lists have no null, so null entries are dropped before writing. The key is the one
  // cacheRead looks up.
  cacheDictionary_.insert(QString::number(itemNumber_), JSONNulls::dropped(reply));
  PropertyList::writeToFile(QJsonValue(cacheDictionary_), filename_, true);
}

// Returns the one header kept for a break slot, making it at first use; the slot is the section
// minus 1, and one outside the range gives null. The local header is a reference into the array,
// so assigning it also stores it there.
std::shared_ptr<VLHomeHeadView> VLHomeMainTableViewController::sectionHead(qint64 slot) {
  if (slot < 0 || slot >= VLHomeAllData::kBreakSlots) return nullptr;
  if (sectionHeadArr_.empty()) sectionHeadArr_.resize(VLHomeAllData::kBreakSlots);
  auto& header = sectionHeadArr_[size_t(slot)];
  if (header) return header;
  const CGFloat W = VLScreenClass::width();
  header = std::make_shared<VLHomeHeadView>(CGRect(0, 0, W, W * 9 / 16 + 5));
  // Slots 2, 4 and 6 are sections 3, 5 and 7. The shading is added at creation and not at each
  // fill, where it would pile up on the kept header.
  if (slot == 2 || slot == 4 || slot == 6) setDimViewWithView(*header, QStringLiteral("夏洛克"));
  return header;
}

void VLHomeMainTableViewController::setDimViewWithView(VLHomeHeadView& view, const QString& andImageName) {
  ImageViewAddView::addDimImageViewWithImageName(andImageName, view.sharedView());
  view.bringSubviewToFront(view.sectionHeadLabel().get());
}

bool VLHomeMainTableViewController::isHaveImage(qint64 section) const {
  const auto& breaks = data().breakList;
  if (section < 1 || section > breaks.size() || !breaks.at(int(section - 1))) return false;
  const qint64 n = jsonInteger(breaks.at(int(section - 1))->breakNum);
  // A placeholder's unset breakNum reads as 0 and means no picture.
  if (n == 0) return false;
  // An article whose dictionary has no breakNum gets -1, which the first two slots accept. Later
  // slots need their own number: section 5 accepts 3 and nothing else.
  return section <= 2 ? n < 0 : n == section - 2;
}

// The pointer leads into the shared record and is valid until the next reply replaces the lists,
// so use it at once and do not store it.
const VLHomeArticleList* VLHomeMainTableViewController::subjectList(qint64 section) const {
  const qint64 index = section - kFirstSubjectSection;
  if (index < 0 || index >= data().subJectList.size()) return nullptr;
  return &data().subJectList.at(int(index));
}

qint64 VLHomeMainTableViewController::numberOfRowsInSection(UITableView&, qint64 section) {
  if (section == 0) return data().chosenList.size() / 3;
  if (section == 1) return data().confirmList.size() / 5;
  const auto* list = subjectList(section);
  // The footer section has no rows, even if the reply brings enough subjects to reach its index.
  return section < kFooterSection && list ? list->size() : 0;
}

std::optional<CGFloat> VLHomeMainTableViewController::heightForRowAtIndexPath(UITableView&,
                                                                              const NSIndexPath& indexPath) {
  const CGFloat W = VLScreenClass::width();
  switch (indexPath.section()) {
    // For W 375 this is 375 * 0.58 / 1.8, about 120.8, doubled, plus 2: about 243.7. A count other
    // than 3 gives height 0, matching cellForRowAtIndexPath, which then leaves the cell unfilled.
    case 0: return data().chosenList.size() == 3 ? W * 0.58 / 1.8 * 2 + 2 : 0;
    case 1: return data().confirmList.size() == 5 ? VLHomeFiveViewTableViewCell::cellHeight(W) : 0;
    default:
      return indexPath.row() == 0 ? VLHomeCommonTableViewCell::streamerHeight(W)
                                  : VLHomeCommonTableViewCell::kArticleHeight;
  }
}

std::optional<CGFloat> VLHomeMainTableViewController::heightForHeaderInSection(UITableView&, qint64 section) {
  if (section == 0) return kFirstHeaderHeight;
  if (!isHaveImage(section)) return kNoHeight;
  const double g = data().scaleNum.value(int(section - 1), VLHomeAllData::kBannerMarker);
  const CGFloat W = VLScreenClass::width();
  const CGFloat d = section == 1 ? 10 : 5;
  // For W 375 a banner in section 3 gives about 210.9 + 5 = 215.9, and a ratio of 5 in section 1
  // gives 75 + 10 = 85.
  return (g < VLHomeAllData::kBannerMarker ? W / g : W * 9 / 16) + d;
}

std::optional<CGFloat> VLHomeMainTableViewController::heightForFooterInSection(UITableView&, qint64 section) {
  return section == kFooterSection ? VLHomeFooterView::kHeight : kNoHeight;
}

std::shared_ptr<UIView> VLHomeMainTableViewController::viewForHeaderInSection(UITableView&, qint64 section) {
  if (section == 0 || !isHaveImage(section)) return nullptr;
  // Made and filled when the table shows the section: a header further down waits for the scroll that shows it.
  auto header = sectionHead(section - 1);
  const auto& breaks = data().breakList;
  // isHaveImage has already checked that this entry exists and is not null. The header is passed
  // as the last argument too because it is also the view that takes the tag and the recognizer.
  header->setSectionImageWith(*breaks.at(int(section - 1)), section, breaks, *header);
  if (data().scaleNum.value(int(section - 1), VLHomeAllData::kBannerMarker) == VLHomeAllData::kBannerMarker)
    header->setDelegate(std::static_pointer_cast<VLHomeHeadViewDelegate>(sharedSelf(this)));
  return header;
}

std::shared_ptr<UIView> VLHomeMainTableViewController::viewForFooterInSection(UITableView& tableView, qint64 section) {
  if (section != kFooterSection) return nullptr;
  return std::make_shared<VLHomeFooterView>(tableView.bounds(), kFooterText);
}

std::shared_ptr<UITableViewCell> VLHomeMainTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                      const NSIndexPath& indexPath) {
  if (indexPath.section() == 0) {
    auto cell = std::dynamic_pointer_cast<VLHomeThreeViewTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(QStringLiteral("oneCell")));
    if (!cell)
      cell = std::make_shared<VLHomeThreeViewTableViewCell>(UITableViewCellStyle::Default, QStringLiteral("oneCell"));
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setDelegate(std::static_pointer_cast<RecommendThreeDelegate>(sharedSelf(this)));
    if (data().chosenList.size() == 3) cell->setAcrticleViewWithArray(data().chosenList);
    return cell;
  }
  if (indexPath.section() == 1) {
    auto cell = std::dynamic_pointer_cast<VLHomeFiveViewTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(QStringLiteral("fiveCell")));
    if (!cell)
      cell = std::make_shared<VLHomeFiveViewTableViewCell>(UITableViewCellStyle::Default, QStringLiteral("fiveCell"));
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setDelegate(std::static_pointer_cast<RecommendFiveDelegate>(sharedSelf(this)));
    if (data().confirmList.size() == 5) cell->setFiveViewWithArray(data().confirmList);
    return cell;
  }
  return subjectCell(tableView, indexPath);
}

std::shared_ptr<UITableViewCell> VLHomeMainTableViewController::subjectCell(UITableView& tableView,
                                                                            const NSIndexPath& indexPath) {
  // A cell's kind is fixed when it is made, so the two kinds need separate identifiers; with a
  // shared one an article row could reuse a streamer cell and show a bare picture.
  const QString identifier = indexPath.row() == 0 ? QStringLiteral("OneCommonCell") : QStringLiteral("commonCell");
  auto cell =
      std::dynamic_pointer_cast<VLHomeCommonTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
  if (!cell) cell = std::make_shared<VLHomeCommonTableViewCell>(UITableViewCellStyle::Default, identifier, indexPath);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  const auto* list = subjectList(indexPath.section());
  if (list && indexPath.row() < list->size() && list->at(int(indexPath.row()))) {
    cell->setCommonCellWithModel(*list->at(int(indexPath.row())));
  }
  // Row 0 gets no highlight, as didSelectRowAtIndexPath ignores it.
  if (indexPath.row() > 0) cell->setSelectionStyle(UITableViewCellSelectionStyle::Gray);
  return cell;
}

void VLHomeMainTableViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  const auto* list = subjectList(indexPath.section());
  // The streamer row and the tile blocks act only through their tiles.
  if (!list || indexPath.section() >= kFooterSection || indexPath.row() == 0 || indexPath.row() >= list->size()) return;
  // This copies the shared pointer, so the article outlives a reply that replaces the list
  // meanwhile.
  const auto model = list->at(int(indexPath.row()));
  if (!model) return;
  openArticle(model);
  // Raised after opening, in the shared record: the opener is handed the old count, and the row
  // shows the new one when it is next filled.
  model->readNumber = VLServerNumber::stepped(model->readNumber, 1);
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void VLHomeMainTableViewController::cycleScrollView(BnrCycleScrollView&, qint64 didSelectItemAtIndex) {
  const auto& banners = data().homeTopData;
  if (didSelectItemAtIndex < 0 || didSelectItemAtIndex >= banners.size()) return;
  AnalyticsKit::event(QStringLiteral("clickSlideArticle"));
  // Goes past openArticle, which would also count a clickArticle event.
  openArticleRecord(banners.at(int(didSelectItemAtIndex)));
}

void VLHomeMainTableViewController::artViewTapActionWithartModel(const std::shared_ptr<VLHomeArticleModel>& model) {
  openArticle(model);
}

void VLHomeMainTableViewController::fiveViewTapActionWithartModel(const std::shared_ptr<VLHomeArticleModel>& model) {
  openArticle(model);
}

void VLHomeMainTableViewController::headViewTapActionWithartModel(const std::shared_ptr<VLHomeArticleModel>& model) {
  openArticle(model);
}

void VLHomeMainTableViewController::openArticle(const std::shared_ptr<VLHomeArticleModel>& model) {
  // A tile tagged for a null entry passes null here; returning first keeps that tap out of the
  // click count.
  if (!model) return;
  AnalyticsKit::event(QStringLiteral("clickArticle"));
  openArticleRecord(model);
}

void VLHomeMainTableViewController::openArticleRecord(const std::shared_ptr<VLHomeArticleModel>& model) {
  if (model) VLArticleOpener::openArticle(*this, *model);
}
