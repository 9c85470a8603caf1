/*
 * Lets a picture be moved and zoomed beneath a fixed square, then turns the scroll view's state
 * into a crop. Layout derives the insets from squareFrame() and fitPicture() the zoom limits and
 * first position; cropRect() runs that geometry backwards, so all three depend on the same square.
 * choose() hands the result to the picker that hosts the page as its navigation controller.
 */
#include "PhotoCropViewController.h"

#include "Foundation/WeakSelf.h"
#include "PhotoCropOverlayView.h"
#include "UIImagePickerController.h"
#include "UINavigationController.h"

#include <algorithm>

PhotoCropViewController::PhotoCropViewController(const UIImagePickerMediaInfo& info) : info_(info) {
  // The crop square sets the scroll view's insets itself.
  setAutomaticallyAdjustsScrollViewInsets(false);
}

void PhotoCropViewController::loadView() {
  UIViewController::loadView();
  view()->setBackgroundColor(Qt::black);
  scrollView_ = std::make_shared<UIScrollView>();
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setClipsToBounds(false);
  imageView_ = std::make_shared<UIImageView>(info_.originalImage);
  scrollView_->addSubview(imageView_);
  view()->addSubview(scrollView_);
  auto overlay = std::make_shared<PhotoCropOverlayView>();
  overlay_ = overlay;
  // Added after the scroll view so that it dims the picture, and before the buttons so that it
  // does not dim them.
  view()->addSubview(overlay_);
  cancelButton_ = makeButton(QStringLiteral("取消"));
  chooseButton_ = makeButton(QStringLiteral("选取"));
}

std::shared_ptr<UIButton> PhotoCropViewController::makeButton(const QString& title) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setTitle(title, UIControlState::Normal);
  button->setTitleColor(Qt::white, UIControlState::Normal);
  view()->addSubview(button);
  return button;
}

void PhotoCropViewController::viewDidLoad() {
  const auto weak = weakSelf(this);
  // The page owns the scroll view, so the link back is weak; a strong one would keep both alive
  // for good.
  scrollView_->setDelegate(std::weak_ptr<UIScrollViewDelegate>(sharedSelf(this)));
  cancelButton_->addTarget(
      [weak](UIControl&) {
        if (auto self = weak.lock()) {
          if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
        }
      },
      UIControlEvents::TouchUpInside);
  chooseButton_->addTarget(
      [weak](UIControl&) {
        if (auto self = weak.lock()) std::static_pointer_cast<PhotoCropViewController>(self)->choose();
      },
      UIControlEvents::TouchUpInside);
}

void PhotoCropViewController::viewWillAppear(bool animated) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
}

void PhotoCropViewController::viewWillDisappear(bool animated) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

// Centres the square in the space above the button bar. A 320 x 568 view leaves 508 above the bar:
// the side is 320 and the top (508 - 320) / 2 = 94. A view no taller than the bar gives a side of
// zero or less, which fitPicture() turns away as empty.
CGRect PhotoCropViewController::squareFrame() const {
  const CGRect bounds = viewIfLoaded() ? viewIfLoaded()->bounds() : CGRect();
  const double side = std::min(bounds.width(), bounds.height() - kButtonBarHeight);
  const double top = std::max(0.0, (bounds.height() - kButtonBarHeight - side) / 2);
  return CGRect((bounds.width() - side) / 2, top, side, side);
}

void PhotoCropViewController::viewDidLayoutSubviews() {
  const CGRect bounds = view()->bounds();
  const CGRect square = squareFrame();
  scrollView_->setFrame(bounds);
  // The insets are the margins around the square, so the picture's edges can be scrolled as far as
  // the square's edges. For 320 x 568 they are 94 above and 568 - 414 = 154 below.
  scrollView_->setContentInset(UIEdgeInsetsMake(square.top(), square.left(), bounds.height() - square.bottom(),
                                                bounds.width() - square.right()));
  static_cast<PhotoCropOverlayView&>(*overlay_).setSquare(square);
  overlay_->setFrame(bounds);
  const double bar = bounds.height() - kButtonBarHeight;
  cancelButton_->setFrame(CGRect(0, bar, 80, kButtonBarHeight));
  chooseButton_->setFrame(CGRect(bounds.width() - 80, bar, 80, kButtonBarHeight));
  // Fits again only for a new size; otherwise any later layout pass would throw away the user's
  // zoom and position.
  if (fittedFor_ != bounds.size()) {
    fittedFor_ = bounds.size();
    fitPicture();
  }
}

void PhotoCropViewController::fitPicture() {
  const CGRect square = squareFrame();
  const CGSize picture = info_.originalImage->size();
  if (square.isEmpty() || picture.isEmpty()) return;
  // The smallest zoom still covers the square; the picture starts centred under it.
  const double cover = std::max(square.width() / picture.width(), square.height() / picture.height());
  scrollView_->setMinimumZoomScale(cover);
  // A 4000 x 3000 picture under a side of 320 covers at max(0.08, 0.107) = 0.107; four times that
  // is below 1, so the limit becomes 1. A 100 x 200 picture covers at 3.2 and may grow to 12.8.
  scrollView_->setMaximumZoomScale(std::max(cover * kMaximumZoomFactor, 1.0));
  scrollView_->setZoomScale(cover);
  const CGSize content = scrollView_->contentSize();
  // The content size must be read after the zoom is set. Subtracting the square's origin puts the
  // picture's middle under the square's middle, not the view's.
  scrollView_->setContentOffset(CGPoint((content.width() - square.width()) / 2 - square.left(),
                                        (content.height() - square.height()) / 2 - square.top()));
}

// Offset plus the square's corner is a point of the zoomed content; dividing by the zoom gives
// picture points. The intersection trims what lies past the picture's edge, and the aligned
// rectangle rounds outwards to whole pixels.
CGRect PhotoCropViewController::cropRect() const {
  const CGRect square = squareFrame();
  const double zoom = scrollView_->zoomScale();
  const CGPoint offset = scrollView_->contentOffset();
  const CGRect crop((offset.x() + square.left()) / zoom, (offset.y() + square.top()) / zoom, square.width() / zoom,
                    square.height() / zoom);
  const CGSize picture = info_.originalImage->size();
  const double scale = info_.originalImage->scale();
  const CGRect inPicture = crop.intersected(CGRect(CGPoint(), picture));
  return CGRect(inPicture.topLeft() * scale, inPicture.size() * scale).toAlignedRect();
}

void PhotoCropViewController::choose() {
  UIImagePickerMediaInfo info = info_;
  info.cropRect = cropRect();
  const double scale = info.originalImage->scale();
  // cropRect() is in pixels while the cropping call takes points, hence the division by the scale.
  auto edited =
      info.originalImage->imageCroppedToRect(CGRect(info.cropRect.topLeft() / scale, info.cropRect.size() / scale));
  const int limit = UIImagePickerController::kEditedImageMaximumPixels;
  // Compares real pixels, not points; a smaller crop keeps its own size.
  if (edited && edited->qImage().width() > limit) edited = edited->imageRedrawnAtSize(CGSizeMake(limit, limit), 1.0);
  info.editedImage = edited;
  if (auto picker = std::dynamic_pointer_cast<UIImagePickerController>(navigationController())) {
    picker->finishWithInfo(info);
  }
}

std::shared_ptr<UIView> PhotoCropViewController::viewForZoomingInScrollView(UIScrollView&) { return imageView_; }
