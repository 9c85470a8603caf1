#include "VLZMyViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Other/VLVisibleTab.h"

VLZMyViewController::VLZMyViewController() {
  clickOneRemoteSubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, &VLZMyViewController::clickOneRemote, VLVisibleTab::clickOneRemoteNotification);
}

void VLZMyViewController::viewDidLoad() { view()->setBackgroundColor(QColor(Qt::white)); }

void VLZMyViewController::viewWillAppear(bool animated) { VLVisibleTab::markVisible(VLTab::MyView); }

void VLZMyViewController::clickOneRemote(const Notification&) { VLVisibleTab::openPushedArticle(VLTab::MyView, *this); }
