#pragma once
// The image view of every portrait, topic picture and post picture of the community screens. It shows a picture
// the memory cache holds at once, without a download and without touching the placeholder; otherwise it shows the
// placeholder and starts the load itself, which reads a picture on disk off the main thread or downloads it.
// Pictures are decoded at the size the view covers. Progress, success and failure
// go to the loader delegate first, then to the blocks. The application may register another class for all
// community screens to make (imageViewWithFrame), and the default portraits come by gender.

#include "TaviImageViewDelegate.h"

#include "Foundation/TestResetKey.h"
#include "Network/ImageDownloader.h"
#include "UIKit/UIImageView.h"

#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class TaviImageView : public UIImageView {
public:
  using PercentBlock = std::function<void(TaviImageView& imageView, float fraction)>;
  using LoadedBlock = std::function<void(TaviImageView& imageView)>;
  using FailedBlock = std::function<void(TaviImageView& imageView, const NSError& error)>;
  using Maker = std::function<std::shared_ptr<TaviImageView>(const CGRect& frame)>;

  explicit TaviImageView(const CGRect& frame = {});

  // The registered class's name, else "TaviImageView"; community screens make their image views through
  // imageViewWithFrame, which uses the registered maker.
  static QString imageViewClassName();
  static void registTvImageView(const QString& className, Maker maker);
  static std::shared_ptr<TaviImageView> imageViewWithFrame(const CGRect& frame);
  // Forgets the registered class (between test cases).
  static void reset(TestResetKey);
  // Non-zero: the "male" portrait; zero: the "female" one.
  static std::shared_ptr<UIImage> placeHolderImageGender(qint64 gender);

  // Shows the middle of its picture, at the picture's own proportions, cut to the view's square: the thumbnails of
  // a post's pictures.
  void cropToSquare();

  // A null string only sets the placeholder.
  void setImageURL(const QString& urlString, const std::shared_ptr<UIImage>& placeHolderImage);

  // The URL alone: a picture in memory shows at once (reported as loaded), one on disk a moment later (loaded as
  // well), otherwise nothing until startLoading.
  void setURL(const QString& urlString);
  QUrl url() const { return url_; }
  // Whether the image cache holds the current URL's picture.
  bool isCached() const;
  // Starts the current URL's download; a running one is replaced.
  void startLoading();
  // The running download will not reach this view.
  void cancelLoading();
  bool isLoading() const { return token_.has_value(); }

  std::weak_ptr<TaviImageViewDelegate> imageLoaderDelegate() const { return imageLoaderDelegate_; }
  void setImageLoaderDelegate(std::weak_ptr<TaviImageViewDelegate> delegate);
  PercentBlock loadedImageSizePercentBlock() const { return loadedImageSizePercentBlock_; }
  void setLoadedImageSizePercentBlock(PercentBlock block) { loadedImageSizePercentBlock_ = std::move(block); }
  LoadedBlock loadedImageBlock() const { return loadedImageBlock_; }
  void setLoadedImageBlock(LoadedBlock block) { loadedImageBlock_ = std::move(block); }
  FailedBlock loadImageFailedBlock() const { return loadImageFailedBlock_; }
  void setLoadImageFailedBlock(FailedBlock block) { loadImageFailedBlock_ = std::move(block); }

  // UIView:
  QString className() const override { return QStringLiteral("TaviImageView"); }

private:
  std::shared_ptr<UIImage> memoryCachedImage() const;
  void loadedImageSizePercent(double fraction);
  void loadedImage();
  void failedToLoadImage(const NSError& error);

  QUrl url_;
  std::optional<ImageDownloader::Token> token_;
  std::weak_ptr<TaviImageViewDelegate> imageLoaderDelegate_;
  PercentBlock loadedImageSizePercentBlock_;
  LoadedBlock loadedImageBlock_;
  FailedBlock loadImageFailedBlock_;
};
