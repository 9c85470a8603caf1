/*
 * Shows a list of banners in a horizontally paged collection view, which holds the list many times
 * over when looping, so an item number is turned into a banner by modulo slotCount(). A list of
 * addresses first becomes empty slots; images then come from the cache or from a background
 * download that reports back on the main loop. Each installed list raises generation_, and late
 * downloads and retries compare it before touching the slots. A timer turns the pages, stopping
 * during a drag, and layout starts a loop in its middle so that it can be swiped both ways.
 */
#include "BnrCycleScrollView.h"

#include "BnrCollectionViewCell.h"

#include "Foundation/Dispatch.h"
#include "Foundation/NSTimer.h"
#include "Foundation/WeakSelf.h"
#include "Network/ByteCache.h"
#include "Network/SynchronousRequest.h"
#include "Network/WebAddress.h"
#include "Other/VLListBound.h"
#include "Other/VLScreenClass.h"
#include "UIKit/PageDotsView.h"
#include "UIKit/UIButton.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIPageControl.h"
#include "UIKit/UIScreen.h"
#include "VLFontScale.h"
#include "VLPalette.h"

#include <QUrl>
#include <cmath>

namespace {

const QString kCellIdentifier = QStringLiteral("cycleCell");

// Overlay lists are the caller's to fill; a short one leaves the banner's text empty rather than failing.
QString entry(const QStringList& list, qint64 index) {
  return index >= 0 && index < list.size() ? list.at(index) : QString();
}

// Slots waiting for a download hold an image without pixels rather than a null pointer, so a width
// of zero counts as empty too.
bool isEmptyImage(const std::shared_ptr<UIImage>& image) { return !image || image->size().width() <= 0; }

}  // namespace

std::shared_ptr<BnrCycleScrollView> BnrCycleScrollView::cycleScrollViewWithFrame(
    const CGRect& frame, const QStringList& imageURLStringsGroup) {
  // The carousel must be owned by a shared_ptr before it gets a list, because installing one hands
  // out weak references to it.
  auto view = std::make_shared<BnrCycleScrollView>(frame);
  view->setImageURLStringsGroup(imageURLStringsGroup);
  return view;
}

std::shared_ptr<BnrCycleScrollView> BnrCycleScrollView::cycleScrollViewWithFrame(const CGRect& frame,
                                                                                 const ImageList& imagesGroup) {
  auto view = std::make_shared<BnrCycleScrollView>(frame);
  view->installImages(imagesGroup);
  return view;
}

// The collection view comes first: the page control is laid over it and reads its offset. The data
// source is not set here, since no shared_ptr owns the carousel yet; installImages does it.
BnrCycleScrollView::BnrCycleScrollView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(Qt::white);
  setupMainView();
  setupPageControl();
}

// If someone else still holds the collection view, it outlives the carousel and must not keep
// pointing at it.
BnrCycleScrollView::~BnrCycleScrollView() {
  mainView_->setDataSource({});
  mainView_->setDelegate({});
}

std::shared_ptr<ByteCache> BnrCycleScrollView::bannerCache() {
  return ByteCache::inCaches(QStringLiteral("BnrBanners"));
}

void BnrCycleScrollView::clearCache() { bannerCache()->clear(); }

void BnrCycleScrollView::setupMainView() {
  flowLayout_ = std::make_shared<UICollectionViewFlowLayout>();
  flowLayout_->setItemSize(frame().size());
  // With no spacing and items as wide as the view, page n starts at n times the width. The timer
  // and the page indicator both compute with that.
  flowLayout_->setMinimumLineSpacing(0);
  flowLayout_->setScrollDirection(UICollectionViewScrollDirection::Horizontal);

  mainView_ = std::make_shared<UICollectionView>(bounds(), flowLayout_);
  mainView_->setBackgroundColor(VLPalette::kClear);
  mainView_->setPagingEnabled(true);
  // In UIKit a tap on the status bar scrolls only when a single scroll view on screen accepts it,
  // so the banners leave it to the list around them.
  mainView_->setScrollsToTop(false);
  mainView_->setShowsHorizontalScrollIndicator(false);
  mainView_->setShowsVerticalScrollIndicator(false);
  mainView_->registerClass<BnrCollectionViewCell>(kCellIdentifier);
  addSubview(mainView_);
}

void BnrCycleScrollView::becomeCollectionViewDataSource() {
  // Run at every install but effective once; a live data source means the carousel is already
  // connected.
  if (mainView_->dataSource().lock()) return;
  const auto weak = weakSelf(this);
  mainView_->setDataSource(weak);
  mainView_->setDelegate(weak);
}

// ---------------------------------------------------------------------------------------------------------------
// Image lists

void BnrCycleScrollView::setImageURLStringsGroup(const QStringList& urls) {
  // Set before installImages, because the reload there may ask for cells that look up their
  // address. The cut uses the same limit as installImages, which keeps address and slot indexes
  // equal.
  imageURLStringsGroup_ = urls.mid(0, VLListBound::kMaxBanners);
  ImageList slots;
  // One empty image for each address, so the page count is right before anything has been loaded.
  for (qsizetype i = 0; i < imageURLStringsGroup_.size(); ++i) slots.push_back(std::make_shared<UIImage>(QImage()));
  // A page is taken from the cache (or asked for) when a cell first shows it, the others on the loop's next turn:
  // a carousel built before the first frame decodes only the page on screen.
  installImages(std::move(slots), true);
  if (imageURLStringsGroup_.isEmpty()) return;
  // The generation is captured after the install, so a list set before this runs makes the task
  // stop. Pages already taken by a cell are skipped by loadPageOnce.
  RunLoop::main().post([self = weakSelf(this), generation = generation_] {
    auto carousel = self.lock();
    if (!carousel || generation != carousel->generation_) return;
    for (qint64 index = 0; index < carousel->slotCount(); ++index) carousel->loadPageOnce(index);
  });
}

void BnrCycleScrollView::setLocalizationImagesGroup(const ImageList& images) {
  localizationImagesGroup_ = images;
  installImages(images);
}

void BnrCycleScrollView::installImages(ImageList images, bool pagesToLoad) {
  becomeCollectionViewDataSource();
  if (qsizetype(images.size()) > VLListBound::kMaxBanners) images.resize(size_t(VLListBound::kMaxBanners));
  imagesGroup_ = std::move(images);
  pagesToLoad_.assign(imagesGroup_.size(), pagesToLoad);
  // Everything still under way for the previous list is now stale: its index would point into the
  // new list. The new list also starts with its full number of retries.
  ++generation_;
  retryCount_ = 0;
  // With 3 banners a loop has 3 × kLoopCopies items, and item 7 shows banner 7 % 3 = 1.
  totalItemsCount_ = infiniteLoop_ ? slotCount() * kLoopCopies : slotCount();
  // A single banner has nowhere to go, so dragging is switched off. Otherwise setAutoScroll
  // restarts the timer, and the new list shows its page for a full interval; an empty list also
  // comes this way, and automaticScroll returns early for it.
  if (slotCount() == 1) {
    mainView_->setScrollEnabled(false);
  } else {
    mainView_->setScrollEnabled(true);
    setAutoScroll(autoScroll_);
  }
  // The number of dots is given when the control is made, so a new list needs a new control.
  setupPageControl();
  mainView_->reloadData();
}

// ---------------------------------------------------------------------------------------------------------------
// Downloads

void BnrCycleScrollView::loadPageOnce(qint64 index) {
  if (index < 0 || index >= qint64(pagesToLoad_.size()) || !pagesToLoad_[size_t(index)]) return;
  // The pages of one address share its one look into the cache or download.
  const QString urlString = imageURLStringsGroup_.value(index);
  // The flags are cleared before the load starts, so cells shown again meanwhile do not start a
  // second one. For the addresses A, B, A, a request for page 0 clears pages 0 and 2 and leaves
  // page 1 to load.
  for (qint64 page = 0; page < qint64(pagesToLoad_.size()); ++page)
    if (imageURLStringsGroup_.value(page) == urlString) pagesToLoad_[size_t(page)] = false;
  loadImageAtIndex(index);
}

// Puts a downloaded image into each slot with that address. The collection is reloaded only if
// page 0 is among them; the other pages pick up their image when a cell is next configured for
// them.
void BnrCycleScrollView::showImage(const QString& urlString, const std::shared_ptr<UIImage>& image) {
  bool first = false;
  for (qint64 page = 0; page < slotCount(); ++page) {
    if (imageURLStringsGroup_.value(page) != urlString) continue;
    imagesGroup_[size_t(page)] = image;
    first = first || page == 0;
  }
  if (first) mainView_->reloadData();
}

std::shared_ptr<UIImage> BnrCycleScrollView::cachedImage(const QString& urlString) const {
  auto cache = bannerCache();
  const auto data = cache->get(urlString);
  if (!data) return nullptr;
  if (auto image = UIImage::imageWithData(*data)) return image;
  // Unreadable bytes would hide the banner for good: fetch it again.
  cache->remove(urlString);
  return nullptr;
}

void BnrCycleScrollView::loadImageAtIndex(qint64 index) {
  // The index must be valid in both lists, as the address comes from one and the image goes into
  // the other.
  if (index < 0 || index >= imageURLStringsGroup_.size() || index >= slotCount()) return;
  const QString urlString = imageURLStringsGroup_.at(index);
  // A cache hit fills the slots without a reload, because configureCell reads its slot right after
  // this call.
  if (auto image = cachedImage(urlString)) {
    for (qint64 page = 0; page < slotCount(); ++page)
      if (imageURLStringsGroup_.at(page) == urlString) imagesGroup_[size_t(page)] = image;
    return;
  }
  auto cache = bannerCache();
  const QUrl url(urlString);
  // Nothing to ask for (no address, or one that is not the network's): the banner keeps its placeholder and
  // spends no retries.
  if (!WebAddress::isFetchable(url)) return;

  const quint64 generation = generation_;
  // The worker gets copies of all it needs and only a weak reference, which is locked on the main
  // loop. The carousel is thus not used, nor its last reference dropped, on the background thread.
  Dispatch::globalAsync([url, urlString, cache, generation, index, self = weakSelf(this)] {
    const auto result = SynchronousRequest::sendSynchronousRequest(url);
    const int status = result.response.statusCode();
    // Only a 2xx status counts as an answer. A 404 or a failed connection leads to a retry,
    // whereas a 200 whose bytes are no image does neither: it is not saved, not shown and not
    // asked for again.
    const bool answered = result.succeeded() && status >= 200 && status < 300;
    std::shared_ptr<UIImage> image = answered ? UIImage::imageWithData(result.data) : nullptr;
    // Saved only after decoding, so unreadable bytes stay out of the cache. This happens even if
    // the carousel has gone or changed its list, and a later one profits from it.
    if (image) cache->save(urlString, result.data);
    RunLoop::main().post([self, generation, index, answered, image] {
      auto carousel = self.lock();
      if (!carousel) return;
      if (!answered) carousel->imageDidFail(generation, index);
      else if (image) carousel->imageDidLoad(generation, index, image);
    });
  });
}

void BnrCycleScrollView::imageDidLoad(quint64 generation, qint64 index, const std::shared_ptr<UIImage>& image) {
  // An equal generation means the index still refers to the address it was started for.
  if (generation != generation_ || index >= slotCount()) return;
  showImage(imageURLStringsGroup_.at(index), image);
}

void BnrCycleScrollView::imageDidFail(quint64 generation, qint64 index) {
  if (generation != generation_) return;
  dispatchAfter(kRetryDelay, [self = weakSelf(this), generation, index] {
    auto carousel = self.lock();
    // The list may have been replaced during the delay, so the generation is compared again. The
    // retry count is shared by all banners of the list, not kept for each one.
    if (!carousel || generation != carousel->generation_ || carousel->retryCount_ >= kRetryBudget) return;
    ++carousel->retryCount_;
    // Calls the loader directly, since loadPageOnce has already cleared this page's flag and would
    // do nothing.
    carousel->loadImageAtIndex(index);
  });
}

// ---------------------------------------------------------------------------------------------------------------
// Auto-scroll

void BnrCycleScrollView::setAutoScrollTimeInterval(double seconds) {
  autoScrollTimeInterval_ = seconds;
  // Passing the unchanged setting rebuilds a running timer with the new interval; with auto-scroll
  // off, the value is merely kept for later.
  setAutoScroll(autoScroll_);
}

void BnrCycleScrollView::setAutoScroll(bool autoScroll) {
  autoScroll_ = autoScroll;
  // The old timer goes first, so that turning auto-scroll on twice does not leave two timers
  // running.
  invalidateTimer();
  if (autoScroll_) setupTimer();
}

void BnrCycleScrollView::setupTimer() {
  // Common modes: the banners keep moving while the user scrolls the list under them.
  auto timer = NSTimer::scheduledTimer(
      autoScrollTimeInterval_, true,
      [self = weakSelf(this)](NSTimer&) {
        // The timer holds the carousel weakly; otherwise a repeating timer would keep it alive.
        if (auto carousel = self.lock()) carousel->automaticScroll();
      },
      TimerModes::Common);
  // didMoveToWindow pauses only the timer that exists at that moment, so one made while the
  // carousel is off the window has to start paused.
  timer->setPaused(leftTheWindow_);
  pausedTimer_ = timer;
  // Held: replacing it, or the carousel's end, invalidates the timer.
  timer_ = Subscription([timer] { timer->invalidate(); });
}

void BnrCycleScrollView::invalidateTimer() { timer_.reset(); }

void BnrCycleScrollView::didMoveToWindow() {
  UIView::didMoveToWindow();
  // No window means the carousel was taken off screen with its hierarchy. The timer is paused, not
  // dropped, and resumes when a window is back.
  leftTheWindow_ = !window();
  if (auto timer = pausedTimer_.lock()) timer->setPaused(leftTheWindow_);
}

void BnrCycleScrollView::automaticScroll() {
  // Nobody would see the turn, and its frames would only repaint what shows.
  if (window() && !isOnScreen()) return;
  const double itemWidth = flowLayout_->itemSize().width();
  // Guards the division below, and an empty list, which has no item to scroll to.
  if (totalItemsCount_ == 0 || itemWidth <= 0) return;
  // The division is cut to a whole page: at a width of 320, offsets of 640 and 700 both count as
  // page 2 and lead to page 3.
  qint64 target = qint64(mainView_->contentOffset().x() / itemWidth) + 1;
  // Past the last item a loop jumps back to its middle: with 300 items of 3 banners, target 300
  // becomes 150, which is banner 0 again. Without a loop it returns to item 0. The jump is not
  // animated, so no long run backwards is seen, and the animated call below then finds the target
  // in place.
  if (target >= totalItemsCount_) {
    target = infiniteLoop_ ? qint64(totalItemsCount_ * 0.5) : 0;
    mainView_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(target, 0), UICollectionViewScrollPosition::Left,
                                       false);
  }
  mainView_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(target, 0), UICollectionViewScrollPosition::Left,
                                     true);
}

// Only the timer stops; autoScroll_ stays set, which tells scrollViewDidEndDragging to start a new
// one. The next turn thus comes a full interval after the finger is lifted.
void BnrCycleScrollView::scrollViewWillBeginDragging(UIScrollView&) {
  if (autoScroll_) invalidateTimer();
}

void BnrCycleScrollView::scrollViewDidEndDragging(UIScrollView&, bool) {
  if (autoScroll_) setupTimer();
}

void BnrCycleScrollView::willMoveToSuperview(UIView* newSuperview) {
  // A null superview means removal, and the timer would otherwise go on firing for a view nobody
  // shows.
  if (!newSuperview) invalidateTimer();
}

// ---------------------------------------------------------------------------------------------------------------
// Page indicator

void BnrCycleScrollView::setShowPageControl(bool show) {
  // Kept as well as applied, because setupPageControl makes a new control that has to be hidden or
  // shown alike.
  showPageControl_ = show;
  if (auto control = pageControl_.lock()) control->setHidden(!show);
}

void BnrCycleScrollView::setPageControlStyle(int style) {
  pageControlStyle_ = style;
  setupPageControl();
}

void BnrCycleScrollView::setPageControlDotSize(const CGSize& size) {
  pageControlDotSize_ = size;
  // Only PageDotsView takes the size directly; for the platform control the stored size is used in
  // layoutPageControl.
  if (auto dots = std::dynamic_pointer_cast<PageDotsView>(pageControl_.lock())) dots->setDotSize(size);
}

void BnrCycleScrollView::setDotColor(const QColor& color) {
  dotColor_ = color;
  auto control = pageControl_.lock();
  if (auto dots = std::dynamic_pointer_cast<PageDotsView>(control)) dots->setDotColor(color);
  // An invalid colour means none was chosen, and the platform control then keeps its tint.
  if (auto platform = std::dynamic_pointer_cast<UIPageControl>(control); platform && color.isValid())
    platform->setCurrentPageIndicatorTintColor(color);
}

void BnrCycleScrollView::setupPageControl() {
  // The old control is removed before a new one is made, since a change of style also changes the
  // class. pageControl_ is weak: the view hierarchy owns the control.
  if (auto old = pageControl_.lock()) old->removeFromSuperview();
  pageControl_.reset();
  std::shared_ptr<UIControl> control;
  if (pageControlStyle_ == 0) {
    auto platform = std::make_shared<UIPageControl>();
    platform->setNumberOfPages(slotCount());
    if (dotColor_.isValid()) platform->setCurrentPageIndicatorTintColor(dotColor_);
    control = platform;
  } else if (pageControlStyle_ == 1) {
    auto dots = std::make_shared<PageDotsView>();
    dots->setNumberOfPages(slotCount());
    dots->setDotColor(dotColor_);
    control = dots;
  }
  // Any style but 0 and 1 shows no indicator, which is why the other methods accept a missing
  // control.
  if (!control) return;
  control->setHidden(!showPageControl_);
  addSubview(control);
  pageControl_ = control;
  // A new control starts at its own first page, so it is brought to the page now showing.
  updateCurrentPage();
}

void BnrCycleScrollView::layoutPageControl() {
  auto control = pageControl_.lock();
  if (!control) return;
  CGSize size;
  if (auto dots = std::dynamic_pointer_cast<PageDotsView>(control)) {
    dots->sizeToFit();
    size = dots->sizeForNumberOfPages(slotCount());
  } else {
    // Three banners with dots 10 wide give 3 × 10 × 1.2 = 36 points.
    size = CGSize(slotCount() * pageControlDotSize_.width() * 1.2, pageControlDotSize_.height());
  }
  const CGRect area = mainView_->frame();
  // Alignment 1 centres the control; other values put it 10 points from the right edge. At a width
  // of 320 and a control of 36, x is 142 or 274.
  const double x =
      pageControlAliment_ == 1 ? (bounds().width() - size.width()) * 0.5 : area.width() - size.width() - 10;
  const double y = area.height() - size.height() - 10;
  control->setFrame(CGRect(x, y, size.width(), size.height()));
  control->setHidden(!showPageControl_);
}

void BnrCycleScrollView::updateCurrentPage() {
  auto control = pageControl_.lock();
  const double width = mainView_->bounds().width();
  if (!control || slotCount() == 0 || width <= 0) return;
  // Adding half a width switches the dot when the next page is more than half in view. With 3
  // banners at a width of 320, offset 790 gives page 2, while 800 gives 960 / 320 = 3, which wraps
  // to 0.
  const qint64 page = qint64((mainView_->contentOffset().x() + width * 0.5) / width) % slotCount();
  if (auto dots = std::dynamic_pointer_cast<PageDotsView>(control)) dots->setCurrentPage(page);
  if (auto platform = std::dynamic_pointer_cast<UIPageControl>(control)) platform->setCurrentPage(page);
}

void BnrCycleScrollView::scrollViewDidScroll(UIScrollView&) { updateCurrentPage(); }

// ---------------------------------------------------------------------------------------------------------------
// Layout

void BnrCycleScrollView::setFrame(const CGRect& frame) {
  UIView::setFrame(frame);
  // The item size has to follow the frame, or pages would no longer match the width that paging
  // moves by.
  flowLayout_->setItemSize(frame.size());
}

void BnrCycleScrollView::layoutSubviews() {
  UIView::layoutSubviews();
  flowLayout_->setItemSize(frame().size());
  mainView_->setFrame(bounds());
  // An offset of zero is taken as not yet placed, so a loop is moved to its middle, leaving pages
  // to swipe to on both sides. This comes after the item size and frame are set, because the
  // target's position depends on them.
  if (mainView_->contentOffset().x() == 0 && totalItemsCount_ > 0) {
    const qint64 target = infiniteLoop_ ? qint64(totalItemsCount_ * 0.5) : 0;
    mainView_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(target, 0), UICollectionViewScrollPosition::Left,
                                       false);
  }
  // Last, because it places the control by the collection view's new frame.
  layoutPageControl();
}

// ---------------------------------------------------------------------------------------------------------------
// Cells

qint64 BnrCycleScrollView::numberOfItemsInSection(UICollectionView&, qint64) { return totalItemsCount_; }

std::shared_ptr<UICollectionViewCell> BnrCycleScrollView::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                 const NSIndexPath& indexPath) {
  auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath);
  auto bannerCell = std::dynamic_pointer_cast<BnrCollectionViewCell>(cell);
  // slotCount() is tested first, as a modulo by zero is undefined.
  if (bannerCell && slotCount() > 0) configureCell(*bannerCell, indexPath.item() % slotCount());
  return cell;
}

void BnrCycleScrollView::configureCell(BnrCollectionViewCell& cell, qint64 index) {
  // Before the slot is read, so that an image found in the cache appears in this very cell.
  loadPageOnce(index);
  const auto& image = imagesGroup_[size_t(index)];
  // Without a placeholder the empty image itself is set, which clears the picture a reused cell
  // still shows.
  cell.imageView()->setImage(isEmptyImage(image) && placeholderImage_ ? placeholderImage_ : image);
  // A title list shorter than the banners gives the remaining ones an empty title, which hides
  // their strip.
  if (!titlesGroup_.isEmpty()) cell.setTitle(entry(titlesGroup_, index));
  if (!cell.hasConfigured()) {
    cell.setTitleLabelBackgroundColor(titleLabelBackgroundColor_);
    cell.setTitleLabelHeight(titleLabelHeight_);
    cell.setTitleLabelTextColor(titleLabelTextColor_);
    cell.setTitleLabelTextFont(titleLabelTextFont_);
    cell.setHasConfigured(true);
  }
  // A home carousel has overlays only in its activity mode. Outside home the category overlay is
  // applied, and if the activity mode is on too, it runs second and overwrites the shared label
  // and dim image.
  if (isHomeScroller_ && !isVorlaAddScroller_) return;

  UILabel measure;
  measure.setNumberOfLines(0);
  measure.setText(entry(defineNewTitleArray_, index));
  // Measured in the default font of a plain label, not in the overlay's. The limit of 25 in the
  // overlay methods, which parts short titles from tall ones, belongs to this font and this width.
  const double titleHeight = measure.sizeThatFits(CGSize(0.7 * VLScreenClass::width(), 60)).height();
  if (!isHomeScroller_) applyCategoryOverlay(cell, index, titleHeight);
  if (isVorlaAddScroller_) applyActivityOverlay(cell, index, titleHeight);
}

void BnrCycleScrollView::applyCategoryOverlay(BnrCollectionViewCell& cell, qint64 index, double titleHeight) {
  const double W = VLScreenClass::width();
  const double bannerBottom = W * 9 / 16;
  auto label = cell.scrollerViewLabel();
  // Tall and short titles end at the same height, so what follows stays in place. For W = 320 the
  // banner ends at 180: a tall title runs from 95 to 145, a short one from 115 to 145, and the
  // button below from 150 to 170.
  label->setFrame(titleHeight > 25 ? CGRect(0.06 * W, bannerBottom - 85, 0.88 * W, 50)
                                   : CGRect(0.06 * W, bannerBottom - 65, 0.88 * W, 30));
  label->setTextColor(Qt::white);
  label->setFont(UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), VLFontScale::kExtraLargeTitle));
  label->setNumberOfLines(2);
  label->setText(entry(defineNewTitleArray_, index));
  cell.scrollerViewDimImageView()->setImage(UIImage::imageNamed(QStringLiteral("16比9阴影")));

  auto button = cell.scrollerViewTypeButton();
  const CGRect below = label->frame();
  button->setFrame(CGRect(below.left(), below.bottom() + 5, 60, 20));
  button->setTitle(entry(defineNewTypeButtonArray_, index), UIControlState::Normal);
  button->setTitleColor(VLPalette::kText, UIControlState::Normal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  button->titleLabel()->setTextAlignment(NSTextAlignment::Center);
  button->setBackgroundColor(Qt::white);
  button->layer().setBorderColor(Qt::white);
  button->layer().setBorderWidth(1);
  button->layer().setCornerRadius(5);
}

void BnrCycleScrollView::applyActivityOverlay(BnrCollectionViewCell& cell, qint64 index, double titleHeight) {
  const double W = VLScreenClass::width();
  // Activity banners are half as high as wide, not 16:9: 160 instead of 180 for W = 320. The title
  // then ends at 125, and the participants line runs from 130 to 150.
  const double bannerBottom = W * 0.5;
  auto label = cell.scrollerViewLabel();
  label->setFrame(titleHeight > 25 ? CGRect(0.06 * W, bannerBottom - 85, 0.88 * W, 50)
                                   : CGRect(0.06 * W, bannerBottom - 65, 0.88 * W, 30));
  label->setTextColor(Qt::white);
  label->setFont(UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), VLFontScale::kLargeTitle));
  label->setNumberOfLines(2);
  label->setText(entry(defineNewTitleArray_, index));

  auto dim = cell.scrollerViewDimImageView();
  // Only the height changes; the cell made this view for 16:9, and it would reach below the
  // shorter banner.
  CGRect dimFrame = dim->frame();
  dimFrame.setHeight(W * 0.5);
  dim->setFrame(dimFrame);
  dim->setImage(UIImage::imageNamed(QStringLiteral("16比9阴影")));

  auto participants = cell.participantsLabel();
  const CGRect below = label->frame();
  participants->setFrame(CGRect(below.left(), below.bottom() + 5, below.width(), 20));
  participants->setTextAlignment(NSTextAlignment::Left);
  participants->setTextColor(Qt::white);
  participants->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  // In this mode the type list carries the number of participants: "25" reads "已参与25人". A missing
  // entry leaves the number out but keeps the words.
  participants->setText(QStringLiteral("已参与%1人").arg(entry(defineNewTypeButtonArray_, index)));
}

// ---------------------------------------------------------------------------------------------------------------
// Taps

void BnrCycleScrollView::didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath) {
  // The delegate is held weakly, so a tap after its owner has gone is ignored.
  auto delegate = delegate_.lock();
  if (!delegate || slotCount() == 0) return;
  // The delegate is given the banner's index, not the item number, which in a loop runs far beyond
  // the list.
  delegate->cycleScrollView(*this, indexPath.item() % slotCount());
}
