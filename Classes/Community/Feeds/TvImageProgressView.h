#pragma once
// The picture of one page of the full-screen viewer: while the large picture downloads it shows the small one as
// an 80 x 80 thumbnail above a percentage ring; once loaded it fills the screen's width, centred vertically, and
// lets its scroll view zoom to 5; a failure hides the ring, locks the zoom at 1 and shows the failure toast. A
// picture already cached shows at once, with neither thumbnail nor ring. Made with make(); main thread only.

#include "TaviImageView.h"
#include "TaviProgressView.h"

class TvImageProgressView : public TaviImageView, public TaviImageViewDelegate {
public:
  static constexpr double kThumbnailSide = 80;
  static constexpr double kCentreShift = 40;
  static constexpr double kMaximumZoom = 5.0;
  // How much finer than the screen a page's picture is decoded.
  static constexpr double kDecodedZoom = 2.0;

  // The view, its own loader delegate.
  static std::shared_ptr<TvImageProgressView> make(const CGRect& frame);
  explicit TvImageProgressView(const CGRect& frame);

  // Whether the thumbnail and ring are wanted: the picture is not cached and nothing shows yet.
  bool ifNeedShowThumImage() const;
  // Shows the small picture while the large one loads; the thumbnail view is made once and reused.
  void setThumImageViewUrl(const QString& urlString);
  void startImageLoad();
  void cancelImageLoad();
  // Fits the loaded picture to the screen's width, unless its scroll view is zoomed in.
  void resetSizeWithURLImage(TaviImageView& imageView);

  // How long the loader keeps the pictures; the shared image cache keeps every picture 604800 s (seven days).
  double cacheSecondes() const { return cacheSecondes_; }
  void setCacheSecondes(double seconds) { cacheSecondes_ = seconds; }
  std::shared_ptr<TaviImageView> thumImageView() const { return thumImageView_; }
  std::shared_ptr<TaviProgressView> progressView() const { return progressView_; }

  // TaviImageViewDelegate:
  void taviImageViewLoadedImageSizePercent(float fraction, TaviImageView& imageView) override;
  void taviImageViewLoadedImage(TaviImageView& imageView) override;
  void taviImageViewFailedToLoadImage(TaviImageView& imageView, const NSError& error) override;
  // UIImageView: the screen's pixels twice over, whatever the view's size, so that a page zoomed in stays sharp.
  QSize pixelSizeShown() const override;
  // UIView:
  QString className() const override { return QStringLiteral("TvImageProgressView"); }

private:
  void centreThumbnailAndRing();
  // The scroll view the picture zooms in, if it is in one.
  class UIScrollView* enclosingScrollView() const;

  std::shared_ptr<TaviImageView> thumImageView_;
  double cacheSecondes_ = 604800;
  std::shared_ptr<TaviProgressView> progressView_ = std::make_shared<TaviProgressView>(Qt::white);
};
