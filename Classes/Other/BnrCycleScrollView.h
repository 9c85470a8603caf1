#pragma once
// The auto-scrolling, endlessly looping banner strip at the top of the home channels and the activities hub.
// It pages horizontally through banner images (downloaded from URLs or given directly), advances by itself on a
// timer that keeps running while other views scroll, shows a page indicator, reports taps to its delegate and can
// lay a category overlay (title and category button) or an activity overlay (title and participant count) over
// every banner. Downloaded bytes are kept in a disk cache so that a relaunch shows banners without downloading.
// It turns only for someone to see: taken out of the window (its tab left, a screen pushed over it) its timer
// waits, and in the window out of sight (a page of the home pager beside the one shown) a turn is skipped.

#include "BnrCycleScrollViewDelegate.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UICollectionViewDataSource.h"
#include "UIKit/UICollectionViewDelegate.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIView.h"
#include "VLFontScale.h"
#include "VLPalette.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class BnrCollectionViewCell;
class ByteCache;
class NSTimer;
class UICollectionView;
class UICollectionViewFlowLayout;
class UIControl;
class UIImage;

class BnrCycleScrollView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegate {
public:
  using ImageList = std::vector<std::shared_ptr<UIImage>>;

  // Items per banner with infinite loop: paging seems endless without wrapping the content offset.
  static constexpr qint64 kLoopCopies = 100;
  // Retries of failed downloads each carousel may spend, and their delay.
  static constexpr int kRetryBudget = 11;
  static constexpr double kRetryDelay = 2.0;

  static std::shared_ptr<BnrCycleScrollView> cycleScrollViewWithFrame(const CGRect& frame,
                                                                      const QStringList& imageURLStringsGroup);
  static std::shared_ptr<BnrCycleScrollView> cycleScrollViewWithFrame(const CGRect& frame,
                                                                      const ImageList& imagesGroup);
  explicit BnrCycleScrollView(const CGRect& frame = {});
  ~BnrCycleScrollView() override;

  // The banner image cache shared by every carousel; clearCache empties it.
  static std::shared_ptr<ByteCache> bannerCache();
  static void clearCache();

  // Image lists: setting one (re)loads the carousel, so set the overlay lists first. The carousel shows the first
  // VLListBound::kMaxBanners of a list. A URL's page is taken from the cache, or downloaded, when a cell first shows
  // it; the other pages on the run loop's next turn. Pages of one address are looked up and downloaded once.
  const QStringList& imageURLStringsGroup() const { return imageURLStringsGroup_; }
  void setImageURLStringsGroup(const QStringList& urls);
  const ImageList& localizationImagesGroup() const { return localizationImagesGroup_; }
  void setLocalizationImagesGroup(const ImageList& images);

  const QStringList& titlesGroup() const { return titlesGroup_; }
  void setTitlesGroup(const QStringList& titles) { titlesGroup_ = titles; }

  double autoScrollTimeInterval() const { return autoScrollTimeInterval_; }
  // Restarts the timer with the new period when auto-scroll is on.
  void setAutoScrollTimeInterval(double seconds);
  bool infiniteLoop() const { return infiniteLoop_; }
  // Takes effect with the next image list.
  void setInfiniteLoop(bool infiniteLoop) { infiniteLoop_ = infiniteLoop; }
  bool autoScroll() const { return autoScroll_; }
  // Stops any running timer and starts a new one when on.
  void setAutoScroll(bool autoScroll);

  std::weak_ptr<BnrCycleScrollViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<BnrCycleScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Page indicator.
  bool showPageControl() const { return showPageControl_; }
  void setShowPageControl(bool show);
  // 0 the platform page control, 1 the dots view, any other value none.
  int pageControlStyle() const { return pageControlStyle_; }
  void setPageControlStyle(int style);
  // 0 right-aligned, 1 centred.
  int pageControlAliment() const { return pageControlAliment_; }
  void setPageControlAliment(int aliment) { pageControlAliment_ = aliment; }
  CGSize pageControlDotSize() const { return pageControlDotSize_; }
  void setPageControlDotSize(const CGSize& size);
  QColor dotColor() const { return dotColor_; }
  void setDotColor(const QColor& color);

  std::shared_ptr<UIImage> placeholderImage() const { return placeholderImage_; }
  void setPlaceholderImage(std::shared_ptr<UIImage> image) { placeholderImage_ = std::move(image); }

  // Title strip style, copied into each cell the first time it is configured.
  QColor titleLabelTextColor() const { return titleLabelTextColor_; }
  void setTitleLabelTextColor(const QColor& color) { titleLabelTextColor_ = color; }
  UIFont titleLabelTextFont() const { return titleLabelTextFont_; }
  void setTitleLabelTextFont(const UIFont& font) { titleLabelTextFont_ = font; }
  QColor titleLabelBackgroundColor() const { return titleLabelBackgroundColor_; }
  void setTitleLabelBackgroundColor(const QColor& color) { titleLabelBackgroundColor_ = color; }
  double titleLabelHeight() const { return titleLabelHeight_; }
  void setTitleLabelHeight(double height) { titleLabelHeight_ = height; }

  // Overlay modes: false gives every banner the category overlay; the activity overlay comes on its own flag.
  bool isHomeScroller() const { return isHomeScroller_; }
  void setIsHomeScroller(bool isHomeScroller) { isHomeScroller_ = isHomeScroller; }
  bool isVorlaAddScroller() const { return isVorlaAddScroller_; }
  void setIsVorlaAddScroller(bool isVorlaAddScroller) { isVorlaAddScroller_ = isVorlaAddScroller; }
  // One entry per banner: overlay titles, and category names or participant counts.
  const QStringList& defineNewTitleArray() const { return defineNewTitleArray_; }
  void setDefineNewTitleArray(const QStringList& titles) { defineNewTitleArray_ = titles; }
  const QStringList& defineNewTypeButtonArray() const { return defineNewTypeButtonArray_; }
  void setDefineNewTypeButtonArray(const QStringList& texts) { defineNewTypeButtonArray_ = texts; }

  // As the view's, and the pages take the new size.
  void setFrame(const CGRect& frame);

  // UIView:
  void layoutSubviews() override;
  void willMoveToSuperview(UIView* newSuperview) override;
  void didMoveToWindow() override;
  QString className() const override { return QStringLiteral("BnrCycleScrollView"); }

  // UICollectionViewDataSource:
  qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) override;
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;
  // UICollectionViewDelegate:
  void didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

private:
  friend class BnrCycleScrollViewTestAPI;

  void setupMainView();
  // `pagesToLoad`: every page still has to be taken from the cache or downloaded (loadPageOnce).
  void installImages(ImageList images, bool pagesToLoad = false);
  // The collection view asks for cells only once an image list is installed, when the carousel is owned.
  void becomeCollectionViewDataSource();
  std::shared_ptr<UIImage> cachedImage(const QString& urlString) const;
  void setupTimer();
  void invalidateTimer();
  void automaticScroll();
  void setupPageControl();
  void layoutPageControl();
  void updateCurrentPage();
  qint64 slotCount() const { return qint64(imagesGroup_.size()); }
  // Downloads belong to one image list; a later list drops what arrives for an earlier one.
  void loadImageAtIndex(qint64 index);
  // The first call for a page of a URL list loads it; later calls do nothing.
  void loadPageOnce(qint64 index);
  void imageDidLoad(quint64 generation, qint64 index, const std::shared_ptr<UIImage>& image);
  // Every page of `urlString` shows `image`; the collection view reloads when the first page is among them.
  void showImage(const QString& urlString, const std::shared_ptr<UIImage>& image);
  void imageDidFail(quint64 generation, qint64 index);
  void configureCell(BnrCollectionViewCell& cell, qint64 index);
  void applyCategoryOverlay(BnrCollectionViewCell& cell, qint64 index, double titleHeight);
  void applyActivityOverlay(BnrCollectionViewCell& cell, qint64 index, double titleHeight);

  QStringList imageURLStringsGroup_;
  ImageList localizationImagesGroup_;
  QStringList titlesGroup_;
  double autoScrollTimeInterval_ = 2.0;
  bool infiniteLoop_ = true;
  bool autoScroll_ = true;
  std::weak_ptr<BnrCycleScrollViewDelegate> delegate_;
  bool showPageControl_ = true;
  int pageControlStyle_ = 1;
  int pageControlAliment_ = 1;
  CGSize pageControlDotSize_{10, 10};
  QColor dotColor_;
  std::shared_ptr<UIImage> placeholderImage_;
  QColor titleLabelTextColor_ = Qt::white;
  UIFont titleLabelTextFont_ = UIFont::systemFontOfSize(VLFontScale::kBody);
  QColor titleLabelBackgroundColor_ = VLPalette::kDimmed;
  double titleLabelHeight_ = 30;
  bool isHomeScroller_ = false;
  bool isVorlaAddScroller_ = false;
  QStringList defineNewTitleArray_;
  QStringList defineNewTypeButtonArray_;

  std::shared_ptr<UICollectionView> mainView_;
  std::shared_ptr<UICollectionViewFlowLayout> flowLayout_;
  ImageList imagesGroup_;
  std::vector<bool> pagesToLoad_;
  // Ending it (a new timer, or the carousel's end) invalidates the timer, which pausedTimer_ reaches.
  Subscription timer_;
  std::weak_ptr<NSTimer> pausedTimer_;
  // Shown in a window once and out of it now: the timer waits until the carousel is back.
  bool leftTheWindow_ = false;
  qint64 totalItemsCount_ = 0;
  std::weak_ptr<UIControl> pageControl_;
  quint64 generation_ = 0;
  int retryCount_ = 0;
};
