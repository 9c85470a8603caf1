#include "VLMainViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLScreenFactory.h"
#include "Other/VLVisibleTab.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIImage.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"

VLMainViewController::VLMainViewController() {
  auto& center = NotificationCenter::defaultCenter();
  center.addObserver(this, &VLMainViewController::localRelogin, QStringLiteral("LOCAL_RELOGIN"));
  center.addObserver(this, &VLMainViewController::userReloginSucceed, QStringLiteral("USER_RELOGIN_SUCCEED"));
  center.addObserver(this, &VLMainViewController::notReachable, QStringLiteral("NotReachable"));
  center.addObserver(this, &VLMainViewController::clickOneRemote, VLVisibleTab::clickOneRemoteNotification);
  center.addObserver(this, &VLMainViewController::presentLogin, QStringLiteral("chongxindenglu"));
}

VLMainViewController::~VLMainViewController() { NotificationCenter::defaultCenter().removeObserver(this); }

void VLMainViewController::viewDidLoad() {
  view()->setBackgroundColor(QColor(Qt::white));
  addSubscribeButton();
  // At a cold launch the push arrived before any tab root existed: this page opens the article. The flag is
  // left for the visible root's "ClickOneRemote" handling.
  if (VLCommonSingleValueModel::newinstance()->TitleIsroot) VLVisibleTab::pushArticle(*this);
}

void VLMainViewController::viewWillAppear(bool animated) { VLVisibleTab::markVisible(VLTab::Main); }

bool VLMainViewController::takePageRefresh(int page, bool reachable, bool loggedIn) {
  if (page < 0 || page >= kPageCount) return false;
  PageFlags& flags = !reachable ? lostNetwork_ : loggedIn ? loggedInStale_ : loggedOutStale_;
  const bool refresh = flags[size_t(page)];
  flags[size_t(page)] = false;
  return refresh;
}

void VLMainViewController::localRelogin(const Notification&) { loggedOutStale_.fill(true); }

void VLMainViewController::userReloginSucceed(const Notification&) { loggedInStale_.fill(true); }

void VLMainViewController::notReachable(const Notification&) { lostNetwork_.fill(true); }

void VLMainViewController::clickOneRemote(const Notification&) { VLVisibleTab::openPushedArticle(VLTab::Main, *this); }

void VLMainViewController::presentLogin(const Notification&) {
  auto login = VLScreenFactory::loginScreen();
  if (!login) return;
  login->setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
  presentViewController(login, true);
}

void VLMainViewController::addSubscribeButton() {
  auto button = std::make_shared<UIBarButtonItem>(
      UIImage::imageNamed(QStringLiteral("subscribe")), UIBarButtonItemStyle::Plain, [this](UIBarButtonItem&) { subscribe(); });
  navigationItem()->setRightBarButtonItem(button);
}

void VLMainViewController::subscribe() {
  auto record = VLCommonSingleValueModel::newinstance();
  if (record->whetherRegisterSuccess) {
    AnalyticsKit::event(QStringLiteral("firstSubscribe"));
    record->whetherRegisterSuccess = false;
  } else {
    AnalyticsKit::event(QStringLiteral("subscribe"));
  }
  auto navigation = navigationController();
  auto subscription = VLScreenFactory::subscriptionScreen(0);
  if (!navigation || !subscription) return;
  subscription->setHidesBottomBarWhenPushed(true);
  navigation->pushViewController(subscription, true);
}
