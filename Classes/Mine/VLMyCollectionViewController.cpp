#include "VLMyCollectionViewController.h"

#include "VLFooterFile.h"
#include "VLMineNavigationItem.h"
#include "VLMyCollectBottomView.h"
#include "VLMyCollectionDeleteView.h"
#include "VLMyCollectionSecondTypeSelectView.h"
#include "VLMyFooterViewCell.h"

#include "Home/VLArticleOpener.h"
#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Kits/AnalyticsKit.h"
#include "Foundation/SQLiteStatement.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLMyCollectionDataModel.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerBase.h"
#include "Other/VLTwoSortModel.h"
#include "Other/VLWebviewInfoModel.h"
#include "UIKit/RefreshFooter.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UIViewAnimation.h"

#include <sqlite3.h>

namespace {

const QString kCollectPageView = QStringLiteral("点击侧滑的收藏的文章");
const QColor kCollectGrey = QColor::fromRgbF(0.4, 0.4, 0.4);

bool loggedIn() { return VLLoginSingle::newinstance()->isLogined; }

// One local collection from a row read by column position; a NULL text column ends the filling there.
std::shared_ptr<VLMyCollectionDataModel> collectionEntry(const SQLiteStatement& row) {
  auto entry = std::make_shared<VLMyCollectionDataModel>();
  entry->ID = qint32(row.integer(0));
  const auto stopsAt = [&row](int column) {
    if (!row.isNull(column)) return false;
    NSLog(QStringLiteral("exception:column %1 is NULL").arg(column));
    return true;
  };
  if (stopsAt(3)) return entry;
  entry->thirdTypeName = row.text(3);
  entry->pageId = row.integer(1);
  if (stopsAt(5)) return entry;
  entry->date = row.text(5);
  if (stopsAt(2)) return entry;
  entry->pageTitle = row.text(2);
  if (stopsAt(4)) return entry;
  entry->secondType = row.text(4);
  if (stopsAt(6)) return entry;
  entry->imageSrc = row.text(6);
  entry->imageData = row.blob(7);
  return entry;
}

qint64 secondTypeId(const VLMyCollectionDataModel& entry) {
  const QJsonValue& type = entry.secondType;
  return type.isString() ? type.toString().toLongLong() : jsonInteger(type);
}

// The user's second-level categories of this id, by name.
QStringList categoryNames(qint64 id) {
  QStringList names;
  const auto tree = VLLoginSingle::newinstance()->userAllTypeArray;
  if (!tree) return names;
  for (const auto& group : *tree) {
    for (const auto& node : group) {
      if (node && node->TypeTowID == id) names << node->name;
    }
  }
  return names;
}

}  // namespace

// The local table

QList<VLMyCollectionViewController::Entry> VLMyCollectionViewController::readCollection() {
  QList<Entry> rows;
  VLFooterFile file;
  if (!file.handle()) return rows;
  SQLiteStatement select(file.handle(), QStringLiteral("SELECT * FROM Collection order by ID DESC"));
  if (!select.isValid()) return rows;
  while (select.step() == SQLITE_ROW) rows.append(collectionEntry(select));
  return rows;
}

QList<VLMyCollectionViewController::Group> VLMyCollectionViewController::grouped(const QList<Entry>& rows) {
  QList<Group> groups;
  for (const Entry& row : rows) {
    const qint64 id = secondTypeId(*row);
    auto found = std::find_if(groups.begin(), groups.end(), [id](const Group& group) { return group.ID == id; });
    if (found == groups.end()) {
      groups.append(Group{id, {row}});
    } else {
      found->rows.append(row);
    }
  }
  return groups;
}

// Building

void VLMyCollectionViewController::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  addNavigationItem();
  addUnderCollectionView();
  addArticleTable();
  addBottomDeleteView();
  addRightSeleteView();
  if (loggedIn()) {
    auto weak = weakSelf(this);
    footer_ = RefreshFooter::footerWithRefreshingBlock([weak] {
      if (auto screen = weak.lock()) screen->loadMoreTypeData();
    });
  }
  auto tap = std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { slidePanel(false); });
  tap->setCancelsTouchesInView(false);
  tableView_->addGestureRecognizer(tap);
  subscriptions_.push_back(NotificationCenter::defaultCenter().addObserver(
      this, QStringLiteral("REFRESH_COLLECT"), nullptr, [this](const Notification&) { refreshFormCancelCollect(); }));
  subscriptions_.push_back(
      NotificationCenter::defaultCenter().addObserver(this, UIApplicationWillChangeStatusBarFrameNotification, nullptr,
                                                      [this](const Notification&) { DidChangeStatusBarFrame(); }));
  if (loggedIn()) {
    loginedcollect();
  } else {
    unloginedcollect();
  }
  DidChangeStatusBarFrame();
}

void VLMyCollectionViewController::addNavigationItem() {
  VLMineNavigationItem::install(*this, QStringLiteral("收藏"), QStringLiteral("返回"), [this] { popMyCollection(); });
  auto refresh = std::make_shared<UIButton>(CGRect(0, 0, 20, 20));
  auto icon = std::make_shared<UIImageView>(CGRect(0, 0, 20, 20));
  icon->setContentMode(UIViewContentMode::ScaleAspectFit);
  icon->setImage(UIImage::imageNamed(QStringLiteral("刷新")));
  refresh->addSubview(icon);
  refresh->addTarget(
      this, [this](UIControl&) { refreshCollect(); }, UIControlEvents::TouchUpInside);
  navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(refresh));
}

void VLMyCollectionViewController::addUnderCollectionView() {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  underView_ = std::make_shared<VLMyCollectBottomView>(CGRect(0, 0, W, 50));
  underView_->setBackgroundColor(Qt::white);
  underView_->setDelegate(std::static_pointer_cast<VLMyCollentBottomViewDelegate>(self()));
  view()->addSubview(underView_);
  sepratorView_ = std::make_shared<UIView>(CGRect(0, underView_->frame().bottom(), W, 5));
  sepratorView_->setBackgroundColor(QColor(235, 235, 235));
  view()->addSubview(sepratorView_);
}

void VLMyCollectionViewController::addArticleTable() {
  const CGFloat top = sepratorView_->frame().bottom();
  tableView_ = std::make_shared<UITableView>(CGRect(0, top, view()->bounds().width(), view()->bounds().height() - top),
                                             UITableViewStyle::Plain);
  tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self()));
  tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self()));
  tableView_->setScrollsToTop(false);
  tableView_->setBounces(false);
  tableView_->setRowHeight(85);
  tableView_->setTableFooterView(std::make_shared<UIView>());
  tableView_->setAllowsSelectionDuringEditing(true);
  view()->addSubview(tableView_);
}

void VLMyCollectionViewController::addBottomDeleteView() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  deleteView_ = std::make_shared<VLMyCollectionDeleteView>(
      CGRect(0, screen.height(), screen.width(), VLMyCollectionDeleteView::kHeight));
  deleteView_->setBackgroundColor(QColor(240, 240, 240));
  deleteView_->setDelegate(std::static_pointer_cast<VLMyCollectionDeleteViewDelegate>(self()));
  view()->addSubview(deleteView_);
}

void VLMyCollectionViewController::addRightSeleteView() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  const CGFloat P = screen.width() / 3 + 0.03 * screen.width();
  selectView_ =
      std::make_shared<VLMyCollectionSecondTypeSelectView>(CGRect(screen.width(), 0, P, view()->bounds().height()));
  selectView_->setBackgroundColor(Qt::white);
  selectView_->setDelegate(std::static_pointer_cast<VLMyCollectionSecondTypeSelectViewDelegate>(self()));
  selectTableView_ = std::make_shared<UITableView>(CGRect(0, 63, P, selectView_->bounds().height() - 63));
  selectTableView_->setBackgroundColor(Qt::white);
  selectTableView_->setTableFooterView(std::make_shared<UIView>());
  selectTableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self()));
  selectTableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self()));
  selectTableView_->setTag(kCategoryTableTag);
  selectTableView_->setScrollsToTop(false);
  selectTableView_->setRowHeight(40);
  selectView_->addSubview(selectTableView_);
  view()->addSubview(selectView_);
}

// Appearance and layout

void VLMyCollectionViewController::viewWillAppear(bool) {
  AnalyticsKit::beginLogPageView(kCollectPageView);
  VLMineNavigationItem::showBar(*this);
}

void VLMyCollectionViewController::viewDidAppear(bool) { tableView_->setScrollsToTop(true); }

void VLMyCollectionViewController::viewWillDisappear(bool) { AnalyticsKit::endLogPageView(kCollectPageView); }

void VLMyCollectionViewController::viewDidDisappear(bool) { tableView_->setScrollsToTop(false); }

void VLMyCollectionViewController::popMyCollection() { VLMineNavigationItem::pop(*this); }

void VLMyCollectionViewController::DidChangeStatusBarFrame() {
  if (!tableView_) return;
  const CGRect area = view()->bounds();
  const CGFloat s = sepratorView_->frame().bottom();
  CGFloat k = 0;
  if (VLCommonSingleValueModel::newinstance()->isFinishLaunching) k += 20;
  if (UIApplication::sharedApplication().statusBarFrame().height() == UIApplication::kInCallStatusBarHeight) k += 20;
  const CGFloat bar = VLMyCollectionDeleteView::kHeight;
  if (isDelete_) {
    deleteView_->setFrame(CGRect(0, area.height() - bar - k, area.width(), bar));
    tableView_->setFrame(CGRect(0, s, area.width(), area.height() - s - bar - k));
  } else {
    deleteView_->setFrame(CGRect(0, area.height(), area.width(), bar));
    tableView_->setFrame(CGRect(0, s, area.width(), area.height() - s - k));
  }
}

// Lists

void VLMyCollectionViewController::showCount() {
  selectView_->btnLabel()->setText(QStringLiteral("全 部  %1").arg(allcount_));
}

void VLMyCollectionViewController::resizeCategoryTable() {
  CGRect frame = selectTableView_->frame();
  frame.setHeight(selectTableView_->rowHeight() * selectViewSecondTypeDataArray_.size());
  selectTableView_->setFrame(frame);
}

QStringList VLMyCollectionViewController::useSecondListReturnSelectData(const QJsonObject& counts) {
  QStringList labels;
  QStringList ids;
  for (auto it = counts.begin(); it != counts.end(); ++it) {
    const QStringList names = categoryNames(it.key().toLongLong());
    for (const QString& name : names) {
      labels << QStringLiteral("%1(%2)").arg(name, jsonDescription(it.value()));
      ids << it.key();
    }
  }
  secondArray_ = ids;
  return labels;
}

void VLMyCollectionViewController::showServerPage(const QJsonObject& reply) {
  allDataModel_ = VLMyCollectionAllDataModel();
  allDataModel_.setDataWithDictionary(reply);
  dataSourceArray_ = allDataModel_.collectArray;
  allcount_ = allDataModel_.allcount;
  showCount();
  selectViewSecondTypeDataArray_ = useSecondListReturnSelectData(jsonObject(jsonArray(reply, u"secondTypeList").at(0)));
  resizeCategoryTable();
  pageNumber_ += 1;
  tableView_->setRefreshFooter(footer_);
  setCellNoChecked();
  tableView_->reloadData();
  selectTableView_->reloadData();
}

void VLMyCollectionViewController::loginedcollect() {
  pageNumber_ = 1;
  auto weak = weakSelf(this);
  VLHTTPTool::getRequestWithUrlStr(
      QStringLiteral("%1/user/getCollectList/%2/%3")
          .arg(VLServerBase::longBase())
          .arg(VLLoginSingle::newinstance()->userID)
          .arg(pageNumber_),
      std::nullopt,
      [weak](const QJsonValue& reply) {
        if (auto screen = weak.lock()) screen->showServerPage(jsonObject(reply));
      },
      [](const NSError&) {});
}

void VLMyCollectionViewController::loginedcollectWithSecondType(qint64 secondType) {
  pageNumber_ = 1;
  auto weak = weakSelf(this);
  const auto stop = [weak] {
    if (auto screen = weak.lock(); screen && screen->footer_) screen->footer_->endRefreshing();
  };
  VLHTTPTool::postRequestWithUrlStr(
      QStringLiteral("%1/user/getSecondTypeCollectList/%2/%3/%4")
          .arg(VLServerBase::longBase())
          .arg(VLLoginSingle::newinstance()->userID)
          .arg(secondType)
          .arg(pageNumber_),
      std::nullopt,
      [weak, stop](const QJsonValue& reply) {
        if (auto screen = weak.lock()) {
          screen->allDataModel_.setDataWithDictionary(jsonObject(reply));
          screen->dataSourceArray_ = screen->allDataModel_.secondTypeArray;
          screen->pageNumber_ += 1;
          screen->setCellNoChecked();
          screen->tableView_->reloadData();
        }
        stop();
      },
      [stop](const NSError&) { stop(); });
}

void VLMyCollectionViewController::loadMoreTypeData() {
  if (!loggedIn()) return;
  const qint64 user = VLLoginSingle::newinstance()->userID;
  const bool category = selectedIndex_.has_value();
  auto weak = weakSelf(this);
  const auto stop = [weak] {
    if (auto screen = weak.lock(); screen && screen->footer_) screen->footer_->endRefreshing();
  };
  const auto answer = [weak, stop, category](const QJsonValue& value) {
    auto screen = weak.lock();
    const QJsonObject reply = jsonObject(value);
    if (screen && jsonInteger(reply, u"isLast") == 0) {
      if (category) screen->allDataModel_ = VLMyCollectionAllDataModel();
      screen->allDataModel_.setDataWithDictionary(reply);
      const auto& rows = category ? screen->allDataModel_.secondTypeArray : screen->allDataModel_.collectArray;
      screen->dataSourceArray_.append(rows);
      screen->marks_.append(rows.size());
      screen->pageNumber_ += 1;
      screen->tableView_->reloadData();
    }
    stop();
  };
  if (category) {
    VLHTTPTool::postRequestWithUrlStr(QStringLiteral("%1/user/getSecondTypeCollectList/%2/%3/%4")
                                          .arg(VLServerBase::longBase())
                                          .arg(user)
                                          .arg(secondtype_)
                                          .arg(pageNumber_),
                                      std::nullopt, answer, [stop](const NSError&) { stop(); });
  } else {
    VLHTTPTool::getRequestWithUrlStr(
        QStringLiteral("%1/user/getCollectList/%2/%3").arg(VLServerBase::longBase()).arg(user).arg(pageNumber_),
        std::nullopt, answer, [stop](const NSError&) { stop(); });
  }
}

void VLMyCollectionViewController::cancelCollection() {
  auto weak = weakSelf(this);
  VLHTTPTool::getRequestWithUrlStr(
      QStringLiteral("%1/user/getCollectList/%2/1")
          .arg(VLServerBase::longBase())
          .arg(VLLoginSingle::newinstance()->userID),
      std::nullopt,
      [weak](const QJsonValue& value) {
        auto screen = weak.lock();
        if (!screen) return;
        const QJsonObject reply = jsonObject(value);
        VLMyCollectionAllDataModel counted;
        counted.setDataWithDictionary(reply);
        screen->allcount_ = counted.allcount;
        screen->showCount();
        screen->selectViewSecondTypeDataArray_ =
            screen->useSecondListReturnSelectData(jsonObject(jsonArray(reply, u"secondTypeList").at(0)));
        screen->resizeCategoryTable();
        screen->selectTableView_->reloadData();
      },
      [](const NSError&) {});
}

void VLMyCollectionViewController::unloginedcollect() {
  dataSourceArray_ = readCollection();
  allDataArray_ = dataSourceArray_;
  typeStructArray_.clear();
  selectViewSecondTypeDataArray_.clear();
  for (const Group& group : grouped(allDataArray_)) {
    const QStringList names = categoryNames(group.ID);
    // A group whose category the tree does not hold is not listed, so groups and labels stay paired.
    if (names.isEmpty()) continue;
    typeStructArray_.append(group);
    selectViewSecondTypeDataArray_.append(names.front());
  }
  allcount_ = qint32(allDataArray_.size());
  showCount();
  resizeCategoryTable();
  setCellNoChecked();
  tableView_->reloadData();
  selectTableView_->reloadData();
}

void VLMyCollectionViewController::refreshCollect() {
  if (!loggedIn()) return unloginedcollect();
  if (selectedIndex_) {
    loginedcollectWithSecondType(secondtype_);
    cancelCollection();
    return;
  }
  loginedcollect();
}

void VLMyCollectionViewController::refreshFormCancelCollect() {
  if (!loggedIn()) return unloginedcollect();
  // The article page reports an un-collect of the article it shows; the row opened from here goes when it is
  // that article.
  const qint64 shown = VLWebviewInfoModel::newinstance()->pageId;
  if (cancelPath_ && *cancelPath_ < dataSourceArray_.size() &&
      jsonInteger(dataSourceArray_[*cancelPath_]->pageId) == shown) {
    dataSourceArray_.removeAt(*cancelPath_);
    marks_.removeRow(*cancelPath_);
    tableView_->reloadData();
  }
  cancelPath_.reset();
  cancelCollection();
}

// Category panel

void VLMyCollectionViewController::setHeaderAccent(bool accent) {
  selectView_->btnLabel()->setTextColor(accent ? kAccent : kCollectGrey);
}

void VLMyCollectionViewController::slidePanel(bool open) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  auto panel = selectView_;
  CGRect frame = panel->frame();
  frame.moveLeft(open ? W - frame.width() : W);
  UIViewAnimation::animateWithDuration(kSlideSeconds, [panel, frame] { panel->setFrame(frame); });
  panel->setOpen(open);
}

void VLMyCollectionViewController::beginSelect() { slidePanel(!selectView_->isOpen()); }

void VLMyCollectionViewController::chooseCategory(qint64 row) {
  if (row < 0 || row >= selectViewSecondTypeDataArray_.size()) return;
  setHeaderAccent(false);
  selectedIndex_ = row;
  if (loggedIn()) {
    secondtype_ = secondArray_.value(row).toLongLong();
    loginedcollectWithSecondType(secondtype_);
  } else {
    dataSourceArray_ = typeStructArray_.value(row).rows;
    setCellNoChecked();
    tableView_->reloadData();
  }
  selectTableView_->reloadData();
}

void VLMyCollectionViewController::showAll() {
  if (loggedIn()) {
    setHeaderAccent(true);
    loginedcollect();
  } else {
    dataSourceArray_ = allDataArray_;
    setCellNoChecked();
    tableView_->reloadData();
    if (dataSourceArray_.isEmpty()) return;
    setHeaderAccent(true);
  }
  selectedIndex_.reset();
  selectTableView_->reloadData();
}

// Tables

qint64 VLMyCollectionViewController::numberOfRowsInSection(UITableView& table, qint64) {
  return table.tag() == kCategoryTableTag ? selectViewSecondTypeDataArray_.size() : dataSourceArray_.size();
}

std::optional<CGFloat> VLMyCollectionViewController::heightForRowAtIndexPath(UITableView& table, const NSIndexPath&) {
  return table.tag() == kCategoryTableTag ? 40 : 85;
}

std::shared_ptr<UITableViewCell> VLMyCollectionViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                     const NSIndexPath& indexPath) {
  const qint64 row = indexPath.row();
  if (table.tag() == kCategoryTableTag) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, QStringLiteral("selectCell"));
    const QString label = selectViewSecondTypeDataArray_.value(row);
    cell->textLabel()->setText(
        loggedIn() ? label : QStringLiteral("%1(%2)").arg(label).arg(typeStructArray_.value(row).rows.size()));
    cell->textLabel()->setTextColor(selectedIndex_ == row ? kAccent : kCollectGrey);
    if (VLScreenClass::isNarrow()) cell->textLabel()->setFont(UIFont::systemFontOfSize(15));
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<VLMyFooterViewCell>(
      table.dequeueReusableCellWithIdentifier(VLMyFooterViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<VLMyFooterViewCell>();
  cell->setUsualCellWithModel(*dataSourceArray_[row]);
  cell->setBackgroundColor(QColor(254, 254, 254));
  cell->setAccessoryType(UITableViewCellAccessoryType::None);
  cell->setChecked(marks_.isMarked(row));
  cell->setSelectionStyle(table.isEditing() ? UITableViewCellSelectionStyle::None
                                            : UITableViewCellSelectionStyle::Gray);
  return cell;
}

void VLMyCollectionViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) {
  table.deselectRowAtIndexPath(indexPath, false);
  if (table.tag() == kCategoryTableTag) return chooseCategory(indexPath.row());
  if (indexPath.row() < 0 || indexPath.row() >= dataSourceArray_.size()) return;
  if (table.isEditing()) return markRow(indexPath.row());
  openArticle(indexPath.row());
}

void VLMyCollectionViewController::openArticle(qint64 row) {
  AnalyticsKit::event(QStringLiteral("clickSideSlideCollectArticle"));
  VLWebviewInfoModel::newinstance()->setWebviewInfoMyCollectionDataModel(*dataSourceArray_[row]);
  CancelCollect(row);
  VLArticleOpener::pushArticleScreen(*this, true);
  tableView_->reloadData();
}

// Edit mode

void VLMyCollectionViewController::beginDelete() {
  const bool on = !isDelete_;
  UIViewAnimation::animateWithDuration(kSlideSeconds, [this, on] {
    if (on) {
      deleteView_->showAllMarked(false);
      underView_->deleteLabel()->setTextColor(kAccent);
      underView_->deleteImageView()->setImage(UIImage::imageNamed(QStringLiteral("delete_yellow")));
      isDelete_ = true;
      DidChangeStatusBarFrame();
      tableView_->setEditing(true, true);
      return;
    }
    tableView_->setEditing(false, true);
    underView_->deleteLabel()->setTextColor(QColor::fromRgbF(0.5, 0.5, 0.5));
    underView_->deleteImageView()->setImage(UIImage::imageNamed(QStringLiteral("delete_gray")));
    isDelete_ = false;
    DidChangeStatusBarFrame();
    setCellNoChecked();
    tableView_->reloadData();
  });
}

void VLMyCollectionViewController::setAllDeleteOrCancelAllDelete() { deleteView_->showAllMarked(marks_.allMarked()); }

void VLMyCollectionViewController::showMark(qint64 row) {
  auto cell = std::dynamic_pointer_cast<VLMyFooterViewCell>(tableView_->cellForRowAtIndexPath(NSIndexPath(0, row)));
  if (cell) cell->setChecked(marks_.isMarked(row));
}

void VLMyCollectionViewController::markRow(qint64 row) {
  marks_.toggle(row);
  setAllDeleteOrCancelAllDelete();
  showMark(row);
}

void VLMyCollectionViewController::allDelelte() {
  marks_.setAll(deleteView_->selectsAll());
  for (qint64 row = 0; row < dataSourceArray_.size(); ++row) showMark(row);
  setAllDeleteOrCancelAllDelete();
}

void VLMyCollectionViewController::deleteCollect() {
  const QList<qsizetype> marked = marks_.markedRows();
  QList<Entry> removed;
  std::vector<NSIndexPath> paths;
  for (qsizetype row : marked) {
    removed.append(dataSourceArray_[row]);
    paths.push_back(NSIndexPath(0, row));
  }
  for (auto it = marked.rbegin(); it != marked.rend(); ++it) dataSourceArray_.removeAt(*it);
  if (!paths.empty()) tableView_->deleteRowsAtIndexPaths(paths, UITableViewRowAnimation::Fade);
  if (loggedIn()) {
    deleteArray_ = removed;
    loginedDelete();
  } else {
    deleteIDArray_ = removed;
    unloginedDelete();
  }
  setCellNoChecked();
  deleteView_->showAllMarked(false);
}

void VLMyCollectionViewController::loginedDelete() {
  const auto parameters = VLPostParametersModel::setLoginDeleteCollectParameters(deleteArray_);
  if (!parameters) return;
  QList<qint64> pages;
  for (const Entry& entry : deleteArray_) pages << jsonInteger(entry->pageId);
  auto weak = weakSelf(this);
  VLHTTPTool::postRequestWithUrlStr(
      VLServerBase::longBase() + QStringLiteral("/user/delCollect"), *parameters,
      [weak, pages](const QJsonValue& reply) {
        if (jsonInteger(jsonObject(reply), u"delResult") != 1) return;
        auto session = VLLoginSingle::newinstance();
        for (qint64 page : pages)
          session->userCollect = VLPostParametersModel::removingCollectedPage(session->userCollect, page);
        if (auto screen = weak.lock()) screen->cancelCollection();
      },
      [](const NSError&) { NSLog(QStringLiteral("获取服务器响应出错！")); });
}

void VLMyCollectionViewController::unloginedDelete() {
  if (deleteIDArray_.isEmpty()) return;
  {
    // One opened file for every row: the handle is never used after it is closed.
    VLFooterFile file;
    if (!file.handle()) return;
    auto session = VLLoginSingle::newinstance();
    for (const Entry& entry : deleteIDArray_) {
      SQLiteStatement statement(file.handle(), QStringLiteral("delete from Collection   where pageid=?"));
      if (!statement.isValid()) {
        NSLog(QStringLiteral("插入SQL语句有问题"));
        continue;
      }
      const qint64 page = jsonInteger(entry->pageId);
      statement.bind(1, QVariant::fromValue<qint64>(page));
      if (statement.step() != SQLITE_DONE) continue;
      NSLog(QStringLiteral("done!!!!"));
      session->userCollect = VLPostParametersModel::removingCollectedPage(session->userCollect, page);
    }
  }
  unloginedcollect();
}
