#include "TaviHomeFeedViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Kits/CommunityKit.h"
#include "Other/VLVisibleTab.h"

TaviHomeFeedViewController::TaviHomeFeedViewController() {
  clickOneRemoteSubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, &TaviHomeFeedViewController::clickOneRemote, VLVisibleTab::clickOneRemoteNotification);
}

void TaviHomeFeedViewController::registerFeedsEntryPoint() {
  CommunityKit::setFeedsViewControllerFactory([] { return std::make_shared<TaviHomeFeedViewController>(); });
}

void TaviHomeFeedViewController::viewDidLoad() { view()->setBackgroundColor(QColor(Qt::white)); }

void TaviHomeFeedViewController::viewWillAppear(bool animated) { VLVisibleTab::markVisible(VLTab::Topic); }

void TaviHomeFeedViewController::clickOneRemote(const Notification&) {
  VLVisibleTab::openPushedArticle(VLTab::Topic, *this);
}
