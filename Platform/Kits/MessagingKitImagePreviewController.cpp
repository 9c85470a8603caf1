/*
 * Decodes one message's picture in the background and shows it in a zoomable scroll view.
 * setMessageModel() may run before or after the view loads: a result that arrives early waits in
 * image_ until viewDidLoad() calls fitPicture(), and a later one is fitted at once. fitPicture()
 * sets the unzoomed size, and centrePicture() places the result again after each zoom step.
 */
#include "Kits/MessagingKitImagePreviewController.h"

#include "Foundation/WeakSelf.h"
#include "Kits/MessagingKitPicture.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITapGestureRecognizer.h"

#include <algorithm>

// The original, else the thumbnail, decoded off the main thread: the page stays black until one is in.
void MessagingKitImagePreviewController::setMessageModel(const MessagingKitMessageModel& model) {
  model_ = model;
  image_.reset();
  const auto& content = model.message.content;
  // Each call takes a new number, and a result is dropped when its number is no longer the latest.
  // This keeps a slow decode for an earlier message from replacing the current picture.
  const quint64 shown = ++shownModel_;
  const auto weak = weakSelf(this);
  const auto show = [weak, shown](const QImage& picture) {
    auto self = weak.lock();
    if (!self || self->shownModel_ != shown) return;
    self->image_ = picture.isNull() ? nullptr : UIImage::imageWithQImage(picture);
    // scroll_ is null until loadView(), so fitting has to wait for the view.
    if (self->isViewLoaded()) self->fitPicture();
  };
  MessagingKitPicture::decode(
      content.value(u"original").toString(), MessagingKitPicture::kMaximumOriginalSide,
      [show, thumbnail = content.value(u"thumbnail").toString()](const QImage& original) {
        // The thumbnail is decoded only once the original has failed to read; if both fail, show()
        // receives a null picture and image_ stays null.
        if (!original.isNull()) return show(MessagingKitPicture::scaledDown(original));
        MessagingKitPicture::decode(thumbnail, MessagingKitPicture::kMaximumThumbnailSide, show);
      });
  // Removes the previous message's picture at once instead of leaving it up during the decode.
  if (isViewLoaded()) fitPicture();
}

void MessagingKitImagePreviewController::loadView() {
  UIViewController::loadView();
  view()->setBackgroundColor(Qt::black);
  scroll_ = std::make_shared<UIScrollView>(view()->bounds());
  scroll_->setMaximumZoomScale(kMaximumZoom);
  scroll_->setMinimumZoomScale(1);
  scroll_->addSubview(imageView_);
  imageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  view()->addSubview(scroll_);
  // The picture is centred on the whole screen, under the bar; its zoom keeps the scroll view's insets at zero.
  setAutomaticallyAdjustsScrollViewInsets(false);
}

void MessagingKitImagePreviewController::viewDidLoad() {
  scroll_->setDelegate(std::weak_ptr<UIScrollViewDelegate>(sharedSelf(this)));
  // The recognizer belongs to the scroll view, which this controller owns, so a strong capture
  // would form a cycle and keep the controller alive.
  auto doubleTap = std::make_shared<UITapGestureRecognizer>([weak = weakSelf(this)](UIGestureRecognizer&) {
    if (auto self = weak.lock()) self->toggleZoom();
  });
  doubleTap->setNumberOfTapsRequired(2);
  scroll_->addGestureRecognizer(doubleTap);
  navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(
      QStringLiteral("关闭"), UIBarButtonItemStyle::Plain, [weak = weakSelf(this)](UIBarButtonItem&) {
        if (auto self = weak.lock()) self->dismissViewControllerAnimated(true);
      }));
  dressBar();
  fitPicture();
}

void MessagingKitImagePreviewController::dressBar() {
  auto navigation = navigationController();
  // Without a navigation controller there is no bar to style. The only call comes from
  // viewDidLoad(), so the controller must already be inside one when its view loads.
  if (!navigation) return;
  // A dark bar over the black page: the application's white bar titles read on it, as "关闭" does.
  navigation->navigationBar()->setBarStyle(UIBarStyle::Black);
  navigation->navigationBar()->setTintColor(Qt::white);
}

void MessagingKitImagePreviewController::viewDidLayoutSubviews() {
  // fitPicture() resets the zoom, so a layout pass that leaves the size unchanged must not reach
  // it, or the user's zoom would be lost.
  if (scroll_->frame() == view()->bounds()) return;
  scroll_->setFrame(view()->bounds());
  fitPicture();
}

void MessagingKitImagePreviewController::fitPicture() {
  // The sizes below are for scale 1, so the zoom is reset before the frame and content size are
  // set.
  scroll_->setZoomScale(1);
  imageView_->setImage(image_);
  const CGSize area = view()->bounds().size();
  CGSize fitted = area;
  if (image_ && image_->size().width() > 0 && image_->size().height() > 0) {
    // The smaller ratio keeps the whole picture visible: 750 by 1000 in an area of 375 by 667
    // gives min(0.5, 0.667) = 0.5, hence 375 by 500. Small pictures are enlarged the same way.
    const double scale = std::min(area.width() / image_->size().width(), area.height() / image_->size().height());
    fitted = CGSizeMake(image_->size().width() * scale, image_->size().height() * scale);
  }
  imageView_->setFrame(CGRectMake(0, 0, fitted.width(), fitted.height()));
  scroll_->setContentSize(fitted);
  centrePicture();
}

void MessagingKitImagePreviewController::centrePicture() {
  const CGSize area = scroll_->bounds().size();
  const CGRect frame = imageView_->frame();
  // On an axis where the picture is smaller than the area it is centred in the area; otherwise it
  // starts at the content origin, so all of it can be scrolled to. A height of 500 in 667 gets its
  // centre at 333.5, and zoomed to 1000 at 500.
  imageView_->setCenter(CGPointMake(std::max(area.width(), frame.width()) / 2,
                                    std::max(area.height(), frame.height()) / 2));
}

void MessagingKitImagePreviewController::toggleZoom() {
  // Any zoom above 1, pinched or tapped, goes back to 1. The view must be loaded, as scroll_ is
  // used unchecked.
  scroll_->setZoomScale(scroll_->zoomScale() > 1 ? 1 : kDoubleTapZoom, true);
}

std::shared_ptr<UIView> MessagingKitImagePreviewController::viewForZoomingInScrollView(UIScrollView&) {
  return imageView_;
}

void MessagingKitImagePreviewController::scrollViewDidZoom(UIScrollView&) { centrePicture(); }
