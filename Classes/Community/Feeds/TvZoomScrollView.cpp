/*
 * Builds one page around a picture view, keeps that picture centred while it is zoomed, and saves
 * it on a long press. make() sets the page as its own delegate, and both zooming and centring run
 * through the delegate methods, so a page built by the bare constructor has neither.
 * setImageView() comes before setCacheSecondes() and startDownload(), which do nothing without a
 * picture. The long press opens a sheet whose answer arrives in clickedButtonAtIndex() and ends in
 * a toast.
 */
#include "TvZoomScrollView.h"

#include "TaviShowToast.h"

#include "Foundation/Bundle.h"
#include "Foundation/WeakSelf.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILongPressGestureRecognizer.h"

namespace {

QString sheetText(const QString& key, const QString& value) {
  return NSLocalizedStringWithDefaultValue(key, QStringLiteral("TvCommunityStrings"), value);
}

}  // namespace

std::shared_ptr<TvZoomScrollView> TvZoomScrollView::make(const CGRect& frame) {
  auto page = std::make_shared<TvZoomScrollView>(frame);
  page->setDelegate(page);
  return page;
}

TvZoomScrollView::TvZoomScrollView(const CGRect& frame) : UIScrollView(frame) {
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
  setBackgroundColor(Qt::transparent);
  // The recogniser lives and dies with the page.
  addGestureRecognizer(
      std::make_shared<UILongPressGestureRecognizer>([this](UIGestureRecognizer& press) { saveImageToAssest(press); }));
}

void TvZoomScrollView::setImageView(const std::shared_ptr<TvImageProgressView>& imageView) {
  // Passing the same view again leaves it where it is; another one takes the old picture off the
  // page first, so the two never stack.
  if (imageView_ && imageView_ != imageView) imageView_->removeFromSuperview();
  imageView_ = imageView;
  if (!imageView_) return;
  imageView_->setCenter(CGPoint(frame().width() / 2, frame().height() / 2));
  imageView_->setBackgroundColor(Qt::transparent);
  setMinimumZoomScale(1.0);
  // With both limits at 1 a picture still to be downloaded cannot be pinched.
  setMaximumZoomScale(imageView_->isCached() ? TvImageProgressView::kMaximumZoom : 1.0);
  addSubview(imageView_);
}

void TvZoomScrollView::setCacheSecondes(double seconds) {
  if (imageView_) imageView_->setCacheSecondes(seconds);
}

void TvZoomScrollView::startDownload() {
  if (imageView_) imageView_->startImageLoad();
}

std::shared_ptr<UIView> TvZoomScrollView::viewForZoomingInScrollView(UIScrollView&) { return imageView_; }

void TvZoomScrollView::scrollViewDidZoom(UIScrollView&) {
  if (!imageView_) return;
  const CGSize content = contentSize();
  // Half the spare room on each axis, or 0 once the content is larger. In a page 320 wide, content
  // 200 wide gives an inset of 60 and a centre at 100 + 60 = 160, the page's middle.
  const double insetX = bounds().width() > content.width() ? (bounds().width() - content.width()) / 2 : 0;
  const double insetY = bounds().height() > content.height() ? (bounds().height() - content.height()) / 2 : 0;
  imageView_->setCenter(CGPoint(content.width() / 2 + insetX, content.height() / 2 + insetY));
}

void TvZoomScrollView::saveImageToAssest(UIGestureRecognizer& recognizer) {
  // One press reports several states; only its beginning may open the sheet.
  if (recognizer.state() != UIGestureRecognizerState::Began) return;
  if (saveSheet_ && saveSheet_->isVisible()) return;
  saveSheet_ = std::make_shared<UIActionSheet>(QString(), weakSelf(this), sheetText(QStringLiteral("Cancel"), QStringLiteral("取消")),
                                               sheetText(QStringLiteral("Save image to album"), QStringLiteral("保存图片到相册")));
  saveSheet_->showInView(superview() ? superview() : this);
}

void TvZoomScrollView::clickedButtonAtIndex(UIActionSheet&, qint64 buttonIndex) {
  // Read when the button is pressed, so a picture that arrived while the sheet was open can still
  // be saved.
  const auto picture = imageView_ ? imageView_->image() : nullptr;
  if (buttonIndex != kSaveButtonIndex || !picture) return;
  UIImageWriteToSavedPhotosAlbum(picture, &TvZoomScrollView::imageDidFinishSaving);
}

void TvZoomScrollView::imageDidFinishSaving(const QString& error) {
  TaviShowToast::saveIamgeResultNotice(error.isEmpty() ? NSError() : NSError(QStringLiteral("TaviSaveImage"), 1, {{NSLocalizedDescriptionKey, error}}));
}
