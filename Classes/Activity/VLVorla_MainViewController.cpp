#include "VLVorla_MainViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Other/VLVisibleTab.h"

VLVorla_MainViewController::VLVorla_MainViewController() {
  clickOneRemoteSubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, &VLVorla_MainViewController::clickOneRemote, VLVisibleTab::clickOneRemoteNotification);
}

void VLVorla_MainViewController::viewDidLoad() { view()->setBackgroundColor(QColor(Qt::white)); }

void VLVorla_MainViewController::viewWillAppear(bool animated) { VLVisibleTab::markVisible(VLTab::VorlaAdd); }

void VLVorla_MainViewController::clickOneRemote(const Notification&) {
  VLVisibleTab::openPushedArticle(VLTab::VorlaAdd, *this);
}
