/*
 * Presents two setting rows and a logout button, all built once in viewDidLoad. The controller is
 * both data source and delegate of the table, and the row index alone decides a cell's title and
 * the screen it pushes, so the two row methods must agree on the order. Logging out sends the
 * request, announces it by notification and leaves the screen in one go, without waiting for an
 * answer.
 */
#include "TaviSettingViewController.h"

#include "TaviMessageSettingViewController.h"
#include "TaviProfileSettingController.h"

#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviLayerFont.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunitySession.h"
#include "Other/VLPalette.h"
#include "UIKit/UINavigationController.h"

namespace {

// Leaves 44 points for each of the two rows; a further row needs this raised and the logout button
// moved down with it.
constexpr double kSettingTableHeight = 88;
constexpr double kLogoutButtonInset = 20;
// Measured from the top of the view, which puts the button 30 points below the 88-point table.
constexpr double kLogoutButtonTop = 118;
constexpr double kLogoutButtonHeight = 44;
constexpr double kLogoutFontSize = 18;

}  // namespace

void TaviSettingViewController::viewDidLoad() {
  TaviViewController::viewDidLoad();
  setEdgesForExtendedLayout(UIRectEdge::None);
  view()->setBackgroundColor(Qt::white);
  setBackButtonWithImage(*this);
  setTitleViewWithTitle(*this, taviCommunityText(QStringLiteral("Setting"), QStringLiteral("设置")));
  buildTable();
  buildLogoutButton();
}

void TaviSettingViewController::buildTable() {
  settingTableView_ = std::make_shared<UITableView>(CGRect(0, 0, view()->bounds().width(), kSettingTableHeight),
                                                    UITableViewStyle::Plain);
  // The class has to be registered before the first row is asked for: cellForRowAtIndexPath
  // dequeues by index path and uses the cell without a null check.
  settingTableView_->registerClass<UITableViewCell>(kReuseIdentifier);
  settingTableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedSelf(this)));
  settingTableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedSelf(this)));
  settingTableView_->setSeparatorInset(UIEdgeInsets());
  // No separators under the two rows.
  settingTableView_->setTableFooterView(std::make_shared<UIView>());
  view()->addSubview(settingTableView_);
}

void TaviSettingViewController::buildLogoutButton() {
  // The inset counts on both sides, so a 320-point view gets a button 280 wide.
  logoutButton_->setFrame(
      CGRect(kLogoutButtonInset, kLogoutButtonTop, view()->bounds().width() - 2 * kLogoutButtonInset, kLogoutButtonHeight));
  logoutButton_->setTitle(taviCommunityText(QStringLiteral("logout"), QStringLiteral("退出登录")),
                          UIControlState::Normal);
  logoutButton_->setTitleColor(VLPalette::Community::kLink, UIControlState::Normal);
  logoutButton_->titleLabel()->setFont(taviLayerFont(kLogoutFontSize));
  logoutButton_->layer().setBorderWidth(1);
  logoutButton_->layer().setBorderColor(VLPalette::Community::kLink);
  logoutButton_->addTarget(
      [weak = weakSelf(this)](UIControl&) {
        // The button is a member of this controller, so its handler holds the controller weakly to
        // avoid a cycle.
        if (auto self = weak.lock()) self->userLogoutAction();
      },
      UIControlEvents::TouchUpInside);
  view()->addSubview(logoutButton_);
}

// Rows

qint64 TaviSettingViewController::numberOfRowsInSection(UITableView&, qint64) { return 2; }

std::shared_ptr<UITableViewCell> TaviSettingViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier, indexPath);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->textLabel()->setTextColor(VLPalette::Community::kLink);
  cell->textLabel()->setTextAlignment(NSTextAlignment::Center);
  // Row 0 is the profile and any other row the push settings, the same order
  // didSelectRowAtIndexPath follows.
  cell->textLabel()->setText(indexPath.row() == 0
                                 ? taviCommunityText(QStringLiteral("user_setting"), QStringLiteral("用户设置"))
                                 : taviCommunityText(QStringLiteral("message_setting"), QStringLiteral("推送设置")));
  return cell;
}

void TaviSettingViewController::willDisplayCell(UITableView&, UITableViewCell& cell, const NSIndexPath&) {
  // A cell carries a separator inset of its own besides the table's, so both are set to zero.
  cell.setSeparatorInset(UIEdgeInsets());
}

void TaviSettingViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  auto navigation = navigationController();
  // Both rows open by pushing, so outside a navigation controller a tap does nothing.
  if (!navigation) return;
  if (indexPath.row() == 0) {
    // The id is read from the session at the moment of the tap, so the profile opened is that of
    // the user signed in then.
    navigation->pushViewController(TaviProfileSettingController::initWithUid(CommunitySession::sharedSession().uid()),
                                   true);
  } else if (indexPath.row() == 1) {
    navigation->pushViewController(std::make_shared<TaviMessageSettingViewController>(), true);
  }
}

// Leaving

void TaviSettingViewController::userLogoutAction() {
  // The result of the request is ignored: observers are told and the screen closes even if the
  // service reports an error.
  CommunityActions::logout([](const NSError&) {});
  NotificationCenter::defaultCenter().postNotificationName(kLogoutSucceedNotification);
  auto navigation = navigationController();
  if (!navigation) return;
  // Popping to the root would change nothing when this screen is itself the root, so the whole
  // navigation controller is dismissed instead.
  if (navigation->viewControllers().size() < 2) {
    navigation->dismissViewControllerAnimated(true, [] {});
  } else {
    navigation->popToRootViewControllerAnimated(true);
  }
}

void TaviSettingViewController::onClickClose() { goBack(*this); }
