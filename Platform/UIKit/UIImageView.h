#pragma once
// Shows an image placed by the view's contentMode (stretched, fitted, filled, or pinned to a side without
// scaling), or a highlighted image, or plays a list of images as an animation on the run loop's clock. Remote
// images load through the image downloader with a placeholder in the meantime and fade in when they arrive.

#include "UIImage.h"
#include "UIView.h"

#include "Foundation/RunLoop.h"

#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class UIImageView : public UIView {
public:
  using Completion = std::function<void(const std::shared_ptr<UIImage>& image, const CGSize& size)>;

  explicit UIImageView(const CGRect& frame = {});
  // Sized to the image, as the phone's initWithImage:.
  explicit UIImageView(const std::shared_ptr<UIImage>& image);

  std::shared_ptr<UIImage> image() const { return image_; }
  void setImage(const std::shared_ptr<UIImage>& image);
  std::shared_ptr<UIImage> highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(const std::shared_ptr<UIImage>& image);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);

  // Frames shown in turn over animationDuration (a 30th of a second per frame when 0), repeated
  // animationRepeatCount times (0: for ever).
  const std::vector<std::shared_ptr<UIImage>>& animationImages() const { return animationImages_; }
  void setAnimationImages(const std::vector<std::shared_ptr<UIImage>>& images);
  double animationDuration() const { return animationDuration_; }
  void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
  qint64 animationRepeatCount() const { return animationRepeatCount_; }
  void setAnimationRepeatCount(qint64 count) { animationRepeatCount_ = count; }
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }

  // Shows `placeholder`, then the downloaded picture (fading in over 0.25 s unless it came from the memory
  // cache). `completion` gets the image (nullptr on failure) and its size in points. A later call replaces
  // an earlier one that has not finished.
  void setImageWithURL(const QUrl& url, const std::shared_ptr<UIImage>& placeholder = nullptr,
                       Completion completion = {});
  void cancelImageLoad();
  QUrl imageURL() const { return imageURL_; }
  // The device pixels the view covers, the screen's while it has no size yet: the size a downloaded picture is
  // decoded at.
  virtual QSize pixelSizeShown() const;

  // Where `imageSize` goes in `bounds` for `mode`.
  static CGRect imageRectForContentMode(UIViewContentMode mode, const CGSize& imageSize, const CGRect& bounds);
  // The image drawn now (an animation frame, the highlighted image or the image).
  std::shared_ptr<UIImage> displayedImage() const;
  // 0...1 while a downloaded image fades in.
  double imageOpacity() const { return imageOpacity_; }
  // Whether the view holds its picture at the device size it is drawn at: made at the second draw of the same
  // picture at the same size, so a view drawn once (a launch's frame, a still screen) holds none.
  bool keepsDeviceSizedCopy() const { return !scaled_.isNull(); }

  // UIView:
  CGSize sizeThatFits(const CGSize& size) const override;
  CGSize intrinsicContentSize() const override;
  void drawRect(QPainter& painter, const CGRect& rect) override;
  bool drawsContent() const override { return true; }
  QString className() const override { return QStringLiteral("UIImageView"); }
  void didMoveToWindow() override;

private:
  void showFrame();
  void scheduleNextFrame();
  void fadeIn(double startTime);

  std::shared_ptr<UIImage> image_;
  std::shared_ptr<UIImage> highlightedImage_;
  bool highlighted_ = false;
  std::vector<std::shared_ptr<UIImage>> animationImages_;
  double animationDuration_ = 0;
  qint64 animationRepeatCount_ = 0;
  bool animating_ = false;
  size_t frameIndex_ = 0;
  qint64 framesShown_ = 0;
  Subscription frameTask_;
  QUrl imageURL_;
  Subscription imageLoad_;
  double imageOpacity_ = 1.0;
  Subscription fadeTask_;
  // The picture at the size it covers on the device, made once per picture and size.
  static QImage deviceSizedImage(const QImage& source, const QSize& size);
  // The pixels the device-sized copy of `source` would put at `at` (device pixels), drawn without keeping one.
  static void drawAtDeviceSize(QPainter& painter, const QPoint& at, const QImage& source, const QSize& size);
  // Whether this picture at this size was drawn once already, and remembers it as drawn.
  bool drawnBefore(const std::shared_ptr<UIImage>& image, const QSize& size);

  // The displayed image at the device size it was last drawn at.
  std::weak_ptr<UIImage> scaledSource_;
  QImage scaled_;
  // The picture and device size last drawn without a copy.
  std::weak_ptr<UIImage> drawnSource_;
  QSize drawnSize_;
};
