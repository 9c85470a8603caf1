/*
 * Joins a channel screen to its loader and turns what the loader reports into calls on the
 * screen's own overrides. setUpChannel builds the banner, hooks the pull-down and gives the loader
 * its callbacks; a reply then reaches the list through takeReply, and the redraws go through
 * showBanner and pageDidChange. Until setUpChannel has run there is no loader, and the getters
 * that ask it answer 0, an empty string or null.
 */
#include "VLChannelPage.h"

#include "VLArticleOpener.h"
#include "VLChannelLoader.h"
#include "VLColumnScrollerView.h"

#include "Kits/AnalyticsKit.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UIViewController.h"

VLChannelPage::VLChannelPage() = default;
VLChannelPage::~VLChannelPage() = default;

qint64 VLChannelPage::pageNumber() const { return loader_ ? loader_->pageNumber() : 0; }
QString VLChannelPage::filename() const { return loader_ ? loader_->filename() : QString(); }
std::shared_ptr<VLNoSubscriptionImageView> VLChannelPage::noSubscriptionImageview() const {
  return loader_ ? loader_->noSubscriptionImageview() : nullptr;
}
std::shared_ptr<VLDefineGifView> VLChannelPage::defineGifView() const {
  return loader_ ? loader_->defineGifView() : nullptr;
}
std::shared_ptr<RefreshFooter> VLChannelPage::footer() const { return loader_ ? loader_->footer() : nullptr; }

void VLChannelPage::setUpChannel(const std::shared_ptr<VLChannelPage>& self, const std::shared_ptr<UIScrollView>& list,
                                 CGFloat emptyStateRise) {
  const CGRect screen = UIScreen::mainScreen().bounds();
  // A 16:9 banner across the screen: 320 points wide gives 320 * 9 / 16 = 180 high.
  scrollerView_ = std::make_shared<VLColumnScrollerView>(CGRect(0, 0, screen.width(), screen.width() * 9 / 16),
                                                         std::static_pointer_cast<BnrCycleScrollViewDelegate>(self));
  // The page owns the loader that takes these callbacks, so a strong capture would close a cycle
  // and keep the page alive for good. Once the page is gone, lock() gives null and a callback does
  // nothing.
  const std::weak_ptr<VLChannelPage> weak = self;
  list->setRefreshHeader(RefreshHeader::headerWithRefreshingBlock([weak] {
    if (auto page = weak.lock()) page->updateFocus();
  }));
  VLChannelLoader::Page page;
  page.take = [weak](const QJsonObject& reply, VLColumnAllData& parser, bool first) {
    if (auto page = weak.lock()) page->takeReply(reply, parser, first);
  };
  page.clear = [weak] {
    auto page = weak.lock();
    if (!page) return;
    // The banners go first, because clearList may redraw the carousel from this array.
    page->columnScrollerImageArray_.clear();
    page->clearList();
  };
  page.showBanner = [weak] {
    if (auto page = weak.lock()) page->showBanner();
  };
  page.didChange = [weak](bool freshPage) {
    if (auto page = weak.lock()) page->pageDidChange(freshPage);
  };
  // The empty state is 160 points wide and centred: on a 320-point screen it runs from x = 80 to
  // 240.
  loader_ = VLChannelLoader::make(itemNumber_, list,
                                  CGRect(screen.width() / 2 - 80, screen.height() / 2 - emptyStateRise, 160, 200),
                                  std::move(page));
}

void VLChannelPage::updateFocus() {
  // Asking for the view makes the screen load it, and the loading is what runs setUpChannel;
  // without this line loader_ could still be null below.
  channelScreen().view();
  loader_->updateFocus(isFirstAddTable_);
}

void VLChannelPage::dropList() {
  // A page whose screen was never loaded has shown nothing yet.
  if (loader_) loader_->dropList(isFirstAddTable_);
}

void VLChannelPage::loadMoreTypeData() {
  channelScreen().view();
  loader_->loadMoreTypeData();
}

void VLChannelPage::beginPageViews() {
  AnalyticsKit::beginLogPageView(QStringLiteral("点击主界面普通文章"));
  AnalyticsKit::beginLogPageView(QStringLiteral("点击滑图文章"));
}

void VLChannelPage::endPageViews() {
  AnalyticsKit::endLogPageView(QStringLiteral("点击主界面普通文章"));
  AnalyticsKit::endLogPageView(QStringLiteral("点击滑图文章"));
}

void VLChannelPage::cycleScrollView(BnrCycleScrollView&, qint64 didSelectItemAtIndex) {
  // The array can be empty or replaced while the carousel is still on screen, so an index outside
  // it is ignored before at() is reached.
  if (didSelectItemAtIndex < 0 || didSelectItemAtIndex >= columnScrollerImageArray_.size()) return;
  AnalyticsKit::event(QStringLiteral("clickSlideArticle"));
  VLArticleOpener::openArticle(channelScreen(), *columnScrollerImageArray_.at(didSelectItemAtIndex));
}
