/*
 * Shows the picture at a URL and reports how its load went. setImageURL and setURL drop a running
 * load, then try the memory cache; after a miss setImageURL starts a load, while setURL does so
 * only for a picture on disk. The downloader's callbacks come back through a weak reference and go
 * on to the delegate and the blocks. Separately, one registration shared by the whole process
 * decides what imageViewWithFrame makes.
 */
#include "TaviImageView.h"

#include "TaviBundleImage.h"

#include "Foundation/WeakSelf.h"

namespace {

struct Registration {
  QString className;
  TaviImageView::Maker maker;
};

// Built on first use, so it is ready even for a registration made during static initialization
// elsewhere.
Registration& registration() {
  static Registration registered;
  return registered;
}

}  // namespace

TaviImageView::TaviImageView(const CGRect& frame) : UIImageView(frame) {}

QString TaviImageView::imageViewClassName() {
  const Registration& registered = registration();
  // A name registered with an empty maker is ignored, since imageViewWithFrame makes the plain
  // class then.
  return registered.maker ? registered.className : QStringLiteral("TaviImageView");
}

void TaviImageView::registTvImageView(const QString& className, Maker maker) {
  registration() = Registration{className, std::move(maker)};
}

void TaviImageView::reset(TestResetKey) { registration() = Registration(); }

std::shared_ptr<TaviImageView> TaviImageView::imageViewWithFrame(const CGRect& frame) {
  const Registration& registered = registration();
  auto made = registered.maker ? registered.maker(frame) : nullptr;
  // A maker that returns null also ends in the plain view, so callers always get one.
  return made ? made : std::make_shared<TaviImageView>(frame);
}

std::shared_ptr<UIImage> TaviImageView::placeHolderImageGender(qint64 gender) {
  return taviBundleImage(gender != 0 ? QStringLiteral("male") : QStringLiteral("female"));
}

void TaviImageView::cropToSquare() {
  // Aspect fill overflows the bounds, hence the clipping: a 200 by 100 picture in a 50-point
  // square is drawn 100 by 50 and loses 25 points at each side.
  setContentMode(UIViewContentMode::ScaleAspectFill);
  setClipsToBounds(true);
}

void TaviImageView::setImageLoaderDelegate(std::weak_ptr<TaviImageViewDelegate> delegate) {
  imageLoaderDelegate_ = std::move(delegate);
}

std::shared_ptr<UIImage> TaviImageView::memoryCachedImage() const {
  if (url_.isEmpty()) return nullptr;
  const QImage image = ImageDownloader::shared().imageFromMemoryCache(url_, pixelSizeShown());
  return image.isNull() ? nullptr : std::make_shared<UIImage>(image);
}

bool TaviImageView::isCached() const {
  if (url_.isEmpty()) return false;
  // The disk check takes no size, so this can be true while memoryCachedImage gives null.
  return !ImageDownloader::shared().imageFromMemoryCache(url_, pixelSizeShown()).isNull() ||
         ImageDownloader::shared().diskImageExists(url_);
}

void TaviImageView::setImageURL(const QString& urlString, const std::shared_ptr<UIImage>& placeHolderImage) {
  // Otherwise a late picture of the previous URL could replace what is set here.
  cancelLoading();
  if (urlString.isNull()) {
    url_ = QUrl();
    setImage(placeHolderImage);
    return;
  }
  url_ = QUrl(urlString);
  if (auto cached = memoryCachedImage()) {
    setImage(cached);
    // Runs before setImageURL returns, so the delegate and blocks must already be set to hear of a
    // memory hit.
    loadedImage();
    return;
  }
  setImage(placeHolderImage);
  startLoading();
}

void TaviImageView::setURL(const QString& urlString) {
  cancelLoading();
  url_ = QUrl(urlString);
  // A miss gives null, which clears the previous URL's picture.
  setImage(memoryCachedImage());
  if (image()) {
    loadedImage();
    return;
  }
  // A file on disk is decoded off the main thread and shows a moment later, without a download.
  if (ImageDownloader::shared().diskImageExists(url_)) startLoading();
}

void TaviImageView::startLoading() {
  cancelLoading();
  if (url_.isEmpty()) return;
  auto weak = weakSelf(this);
  token_ = ImageDownloader::shared().loadImage(
      url_,
      [weak](const QImage& image, const NSError& error, bool) {
        auto self = weak.lock();
        if (!self) return;
        self->token_.reset();
        // On failure the picture already shown, such as the placeholder, stays.
        if (image.isNull()) return self->failedToLoadImage(error);
        self->setImage(std::make_shared<UIImage>(image));
        self->loadedImage();
      },
      [weak](double fraction) {
        if (auto self = weak.lock()) self->loadedImageSizePercent(fraction);
      },
      pixelSizeShown());
}

void TaviImageView::cancelLoading() {
  if (token_) ImageDownloader::shared().cancel(*token_);
  token_.reset();
}

void TaviImageView::loadedImageSizePercent(double fraction) {
  if (auto delegate = imageLoaderDelegate_.lock())
    delegate->taviImageViewLoadedImageSizePercent(float(fraction), *this);
  if (loadedImageSizePercentBlock_) loadedImageSizePercentBlock_(*this, float(fraction));
}

void TaviImageView::loadedImage() {
  if (auto delegate = imageLoaderDelegate_.lock()) delegate->taviImageViewLoadedImage(*this);
  if (loadedImageBlock_) loadedImageBlock_(*this);
}

void TaviImageView::failedToLoadImage(const NSError& error) {
  if (auto delegate = imageLoaderDelegate_.lock()) delegate->taviImageViewFailedToLoadImage(*this, error);
  if (loadImageFailedBlock_) loadImageFailedBlock_(*this, error);
}
