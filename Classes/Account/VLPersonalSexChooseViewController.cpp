/*
 * Shows a two-row table for choosing a sex and writes the tapped row's value into the app-state
 * record. Row texts and stored values come from the same function, so the checked row is found by
 * comparing text. A tap updates the record first and then leaves the same way as the back button;
 * the record is the screen's only output.
 */
#include "VLPersonalSexChooseViewController.h"

#include "Foundation/WeakSelf.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLNavigationBarStyle.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"

namespace {


// Row 0 gives "男" and any other row "女", which fits the two rows reported below; a further row
// would need its own case here.
QString sexOfRow(qint64 row) { return row == 0 ? QStringLiteral("男") : QStringLiteral("女"); }

}  // namespace

void VLPersonalSexChooseViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  const auto weak = weakSelf(this);
  backButton_ = VLNavigationBarStyle::setUpItem(
      *navigationItem(), QStringLiteral("性别"), 19,
      [weak] {
        if (auto self = weak.lock()) self->popPersonal();
      },
      50);
  const CGRect screen = UIScreen::mainScreen().bounds();
  sexChooseTableview_ = std::make_shared<UITableView>(screen, UITableViewStyle::Grouped);
  sexChooseTableview_->setScrollsToTop(false);
  sexChooseTableview_->setTableHeaderView(std::make_shared<UIView>(CGRect(0, 0, 5, 15)));
  sexChooseTableview_->setDataSource(weak);
  sexChooseTableview_->setDelegate(weak);
  view()->addSubview(sexChooseTableview_);
}

void VLPersonalSexChooseViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  // Without a navigation controller the bar setup is skipped. Otherwise it runs on each
  // appearance, so a bar hidden by another screen comes back.
  if (auto navigation = navigationController()) {
    navigation->setNavigationBarHidden(false, animated);
    navigation->navigationBar()->setTintColor(Qt::white);
  }
}

qint64 VLPersonalSexChooseViewController::numberOfRowsInSection(UITableView&, qint64) { return 2; }

std::optional<CGFloat> VLPersonalSexChooseViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return 45;
}

std::shared_ptr<UITableViewCell> VLPersonalSexChooseViewController::cellForRowAtIndexPath(
    UITableView&, const NSIndexPath& indexPath) {
  auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, QStringLiteral("sexChoose"));
  const QString sex = sexOfRow(indexPath.row());
  cell->textLabel()->setText(sex);
  // A stored value that is empty or differs from both texts leaves both rows unchecked.
  const bool chosen = sex == VLCommonSingleValueModel::newinstance()->userSex;
  cell->setAccessoryType(chosen ? UITableViewCellAccessoryType::Checkmark : UITableViewCellAccessoryType::None);
  return cell;
}

void VLPersonalSexChooseViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  auto record = VLCommonSingleValueModel::newinstance();
  const QString sex = sexOfRow(indexPath.row());
  // The comparison must come before the assignment, or the flag would always end up false. With
  // "女" stored, tapping row 0 gives "男", sets the flag to true and then stores "男".
  record->sexchangeBool = sex != record->userSex;
  record->userSex = sex;
  popPersonal();
}

void VLPersonalSexChooseViewController::popPersonal() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
