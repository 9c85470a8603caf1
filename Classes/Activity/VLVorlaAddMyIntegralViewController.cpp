/*
 * Runs the page as its table's data source and delegate, with allData_ as the one list behind row
 * counts, cells and taps. viewDidLoad builds the table and its header view and then sends the
 * request; an accepted reply is parsed and passed to showData, which refreshes both. A tap hands
 * the router this page as delegate, and launchSucceed starts the same request again. Between that
 * call and the reply the list is empty while old rows may still be on screen, so code that indexes
 * it checks the range first.
 */
#include "VLVorlaAddMyIntegralViewController.h"

#include "VLActivityPage.h"
#include "VLActivityStatusBar.h"
#include "VLVorlaAddActivityRouter.h"
#include "VLVorlaAddMyIntegralTableViewCell.h"
#include "VLVorlaAddMyIntegralView.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPalette.h"
#include "Other/VLServerBase.h"
#include "Other/VLFontScale.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"

namespace {


}  // namespace

void VLVorlaAddMyIntegralViewController::viewDidLoad() {
  view()->setBackgroundColor(VLPalette::kPaleBackground);
  addNavigationItem();
  const CGRect screen = UIScreen::mainScreen().bounds();
  tableView_ = VLActivityPage::addTable(*this, screen, UITableViewStyle::Grouped);
  tableView_->setBackgroundColor(VLPalette::kPaleBackground);
  tableView_->setTableFooterView(std::make_shared<UIView>());
  myIntegralView_ =
      std::make_shared<VLVorlaAddMyIntegralView>(CGRect(0, 0, screen.width(), screen.height() * 0.2 + 70));
  tableView_->setTableHeaderView(myIntegralView_);
  // Comes last because showData uses both the table and the header view.
  loadNewData();
}

void VLVorlaAddMyIntegralViewController::viewWillAppear(bool) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
}

void VLVorlaAddMyIntegralViewController::addNavigationItem() {
  VLActivityPage::addBackAndTitle(*this, QStringLiteral("我的活动"), [this] {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
  });
}

void VLVorlaAddMyIntegralViewController::loadNewData() {
  requests_
      .get(QStringLiteral("%1/activity/myActivity/%2")
               .arg(VLServerBase::shortBase())
               .arg(VLLoginSingle::newinstance()->userID))
      .onAccepted([this](const QJsonObject& reply) { showData(VLVorlaAddMyActivityAllData::fromReply(reply)); })
      .onRefused([](const QJsonObject&) {
        NSLog(QStringLiteral("error:%1").arg(QStringLiteral("my activities are not a dictionary")));
      })
      .onFailed([] {})
      .send();
}

void VLVorlaAddMyIntegralViewController::showData(const VLVorlaAddMyActivityAllData& data) {
  // The list is replaced before reloadData, since the table's callbacks read row counts and
  // contents from it.
  allData_ = data.activities;
  myIntegralView_->setActivityViewData(float(data.moneyCount), data.coin);
  tableView_->reloadData();
}

void VLVorlaAddMyIntegralViewController::launchSucceed() {
  // Empties the list without reloading the table, so rows already on screen stay until the reply.
  // A cell asked for in the meantime gets the placeholder from setCellData.
  allData_.clear();
  loadNewData();
}

qint64 VLVorlaAddMyIntegralViewController::numberOfRowsInSection(UITableView&, qint64) { return allData_.size(); }

std::shared_ptr<UITableViewCell> VLVorlaAddMyIntegralViewController::cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  const QString identifier = QStringLiteral("integralCell");
  // The cast yields null both when no cell is waiting for reuse and when the one found has another
  // type; either way a new cell is made.
  auto cell = std::dynamic_pointer_cast<VLVorlaAddMyIntegralTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(identifier));
  if (!cell) cell = std::make_shared<VLVorlaAddMyIntegralTableViewCell>(UITableViewCellStyle::Default, identifier);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setCellData(allData_, indexPath);
  return cell;
}

std::optional<CGFloat> VLVorlaAddMyIntegralViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return VLVorlaAddMyIntegralTableViewCell::kRowHeight;
}

std::optional<CGFloat> VLVorlaAddMyIntegralViewController::heightForFooterInSection(UITableView&, qint64) {
  // In UIKit a grouped table takes a height of 0 as a request for its default footer, so a tiny
  // positive value is used to make the footer vanish.
  return 0.0000001;
}

std::shared_ptr<UIView> VLVorlaAddMyIntegralViewController::viewForHeaderInSection(UITableView&, qint64) {
  // With no activities the caption is left out, though heightForHeaderInSection still answers 20.
  if (allData_.isEmpty()) return nullptr;
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  auto header = std::make_shared<UIView>(CGRect(0, 0, W, 20));
  auto label = std::make_shared<UILabel>(CGRect(20, 0, W - 40, 20));
  label->setText(QStringLiteral("我的线上活动"));
  label->setTextColor(VLPalette::kTertiaryText);
  label->setFont(UIFont::systemFontOfSize(VLFontScale::kFootnote));
  header->addSubview(label);
  return header;
}

void VLVorlaAddMyIntegralViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  // A row still visible after launchSucceed has cleared the list can be tapped; without this check
  // at() would be called out of range.
  if (indexPath.row() < 0 || indexPath.row() >= allData_.size()) return;
  const auto& row = allData_.at(int(indexPath.row()));
  VLVorlaAddActivityRouter::routeJoined(*this, row.activityId, row.activityName,
                                        std::static_pointer_cast<VLVorlaLaunchSucceedDelegate>(sharedSelf(this)));
}
