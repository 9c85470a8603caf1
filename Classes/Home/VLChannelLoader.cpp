/*
 * Drives a channel's list through its states: cached page or loading animation, fresh first page,
 * further pages, and the empty state. Network and cache work goes to the feed, while the page's
 * callbacks parse, clear and redraw. The current parser object doubles as a token: each first-page
 * load makes a new one, and an answer whose parser is no longer current leaves the list alone.
 */
#include "VLChannelLoader.h"

#include "VLChannelFeed.h"
#include "VLNoSubscriptionImageView.h"

#include "Foundation/WeakSelf.h"
#include "Other/VLDefineGifView.h"
#include "UIKit/RefreshFooter.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"

std::shared_ptr<VLChannelLoader> VLChannelLoader::make(qint64 itemNumber, const std::shared_ptr<UIScrollView>& list,
                                                       const CGRect& emptyFrame, Page page) {
  auto loader = std::make_shared<VLChannelLoader>(itemNumber, list, emptyFrame, std::move(page));
  // The footer's block holds the loader weakly, since the loader owns the footer and a strong
  // pointer would keep both alive forever. The weak pointer needs an existing shared one, so the
  // footer is made here and not in the constructor; a loader built without make has none.
  std::weak_ptr<VLChannelLoader> weak = loader;
  loader->footer_ = RefreshFooter::footerWithRefreshingBlock([weak] {
    if (auto self = weak.lock()) self->loadMoreTypeData();
  });
  return loader;
}

VLChannelLoader::VLChannelLoader(qint64 itemNumber, const std::shared_ptr<UIScrollView>& list, const CGRect& emptyFrame,
                                 Page page)
    : itemNumber_(itemNumber),
      list_(list),
      page_(std::move(page)),
      feed_(std::make_shared<VLChannelFeed>(itemNumber)),
      noSubscriptionImageview_(std::make_shared<VLNoSubscriptionImageView>(emptyFrame, itemNumber)) {}

VLChannelLoader::~VLChannelLoader() = default;

qint64 VLChannelLoader::pageNumber() const { return feed_->pageNumber(); }
QString VLChannelLoader::filename() const { return feed_->filename(); }

void VLChannelLoader::updateFocus(bool& isFirstAddTable) {
  if (isFirstAddTable) {
    // The cache is tried once per fresh list and only with a subscription, then the flag is
    // cleared for the caller. The server is asked in either case, so a cached page is a stopgap
    // until the answer comes.
    if (feed_->hasSubscription()) cacheRead();
    isFirstAddTable = false;
  }
  loadFirstPage();
}

void VLChannelLoader::cacheRead() {
  columnAllData_ = std::make_shared<VLColumnAllData>();
  const auto cached = feed_->cacheRead();
  if (!cached) {
    // The animation stays until the first-page answer arrives, whatever its outcome.
    showGifView();
    return;
  }
  page_.take(*cached, *columnAllData_, true);
  page_.showBanner();
  if (auto list = list_.lock()) list->setRefreshFooter(footer_);
  showWhetherEnded();
  page_.didChange(false);
}

void VLChannelLoader::showWhetherEnded() {
  if (feed_->ended()) footer_->endRefreshingWithNoMoreData();
  else footer_->resetNoMoreData();
}

void VLChannelLoader::dropList(bool& isFirstAddTable) {
  // A new parser: the answers to requests made for the old list no longer match it.
  columnAllData_ = std::make_shared<VLColumnAllData>();
  // Restarting the feed makes it answer outstanding requests with no page and clears its ended
  // state, so the next list can load again.
  feed_->restart();
  page_.clear();
  page_.showBanner();
  if (auto list = list_.lock()) list->setRefreshFooter(nullptr);
  page_.didChange(false);
  endRefreshing();
  isFirstAddTable = true;
}

void VLChannelLoader::showGifView() {
  // Any earlier animation goes first, so that no second one is stacked on the list.
  removeGifView();
  auto list = list_.lock();
  if (!list) return;
  defineGifView_ = std::make_shared<VLDefineGifView>(UIScreen::mainScreen().bounds(), -100, QStringLiteral("loading"));
  list->addSubview(defineGifView_);
}

void VLChannelLoader::removeGifView() {
  if (!defineGifView_) return;
  defineGifView_->removeFromSuperview();
  defineGifView_.reset();
}

void VLChannelLoader::endRefreshing() {
  auto list = list_.lock();
  if (auto header = list ? list->refreshHeader() : nullptr) header->endRefreshing();
}

void VLChannelLoader::showEmptyState() {
  removeGifView();
  page_.clear();
  if (auto list = list_.lock()) {
    // Without the footer a pull-up cannot ask for pages of a group that has no subscription.
    // loadFirstPage turns bouncing back on once there is one.
    list->setRefreshFooter(nullptr);
    list->setBackgroundColor(Qt::white);
    list->addSubview(noSubscriptionImageview_);
    list->setBounces(false);
  }
  page_.didChange(false);
  endRefreshing();
}

void VLChannelLoader::loadFirstPage() {
  // Replaced before the subscription check: the empty state does not restart the feed, so the
  // parser mismatch is what keeps an earlier answer from refilling the emptied list.
  columnAllData_ = std::make_shared<VLColumnAllData>();
  if (!feed_->hasSubscription()) {
    showEmptyState();
    return;
  }
  noSubscriptionImageview_->removeFromSuperview();
  if (auto list = list_.lock()) list->setBounces(true);
  const auto weak = weakSelf(this);
  auto parser = columnAllData_;
  feed_->loadFirstPage([weak, parser](const std::optional<QJsonObject>& reply, bool) {
    auto self = weak.lock();
    if (!self) return;
    // A newer first page was asked for meanwhile: it owns the list now.
    if (reply && parser == self->columnAllData_) self->showFirstPage(*reply);
    // Also runs when no page came, so a failed load does not leave the animation or the pull-down
    // spinning.
    self->removeGifView();
    self->endRefreshing();
  });
}

void VLChannelLoader::showFirstPage(const QJsonObject& reply) {
  page_.take(reply, *columnAllData_, true);
  page_.showBanner();
  if (auto list = list_.lock()) {
    // Detached and attached again, so that it starts afresh.
    list->setRefreshFooter(nullptr);
    list->setRefreshFooter(footer_);
  }
  // Comes after the footer is attached again, so the end state is set on the restarted footer.
  showWhetherEnded();
  page_.didChange(true);
}

void VLChannelLoader::loadMoreTypeData() {
  const auto weak = weakSelf(this);
  auto parser = columnAllData_;
  feed_->loadMore([weak, parser](const std::optional<QJsonObject>& reply, bool) {
    auto self = weak.lock();
    if (!self) return;
    // The parser is null until a first load, and two nulls would compare equal, hence the separate
    // test. A reload during the request makes the two differ, so old rows are not appended to the
    // new list.
    if (reply && parser && parser == self->columnAllData_) {
      self->page_.take(*reply, *parser, false);
      self->page_.didChange(false);
    }
    // A full list, or a page that repeated the one before, shows its end as the footer's last word.
    if (self->feed_->ended()) self->footer_->endRefreshingWithNoMoreData();
    else self->footer_->endRefreshing();
  });
}
