/*
 * Lays out one page per picture side by side in a paging scroll view and keeps the current index,
 * the pager's offset and the position label in step. The factory stores the list, start index and
 * photo type first, because the lazily made views read them while being built. When a drag or its
 * deceleration ends, the pager's offset sets the index and label; layout goes the other way and
 * puts the pager back at the index. A single tap on a page returns through the page delegate and
 * closes the viewer.
 */
#include "GalPhotoBroswer.h"

#include "GalImageVIew.h"
#include "VLPalette.h"

#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "Other/VLScreenClass.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UIViewAnimation.h"
#include "UIKit/UIWindow.h"

#include <algorithm>

namespace {



}  // namespace

std::shared_ptr<GalPhotoBroswer> GalPhotoBroswer::initWithImageArray(std::vector<Photo> imageArray, qint64 currentIndex,
                                                                     qint64 photoType) {
  auto browser = std::make_shared<GalPhotoBroswer>(PassKey{});
  browser->imageArray_ = std::move(imageArray);
  // A start page outside the list would show an empty pager and a position beyond the count.
  browser->index_ = std::clamp<qint64>(currentIndex, 0, std::max<qint64>(0, browser->count() - 1));
  browser->photoType_ = photoType;
  // The pager goes in first so that the label and button lie above it. Building the subviews here
  // rather than in the constructor matters because sharedSelf needs an object that a shared_ptr
  // already owns.
  browser->addSubview(browser->scrollView());
  browser->addSubview(browser->numberLabel());
  browser->addSubview(browser->saveImageButton());
  browser->addPages();
  return browser;
}

GalPhotoBroswer::GalPhotoBroswer(PassKey) {}

std::shared_ptr<UIScrollView> GalPhotoBroswer::scrollView() {
  if (scrollView_) return scrollView_;
  const CGSize screen = VLScreenClass::size();
  scrollView_ = std::make_shared<UIScrollView>(CGRect(CGPointZero, screen));
  scrollView_->setBackgroundColor(Qt::black);
  scrollView_->setDelegate(sharedSelf(this));
  // The width is fixed from the list as it stands on this first call: three pictures on a
  // 375-point screen give 1125, and index 2 starts at offset 750.
  scrollView_->setContentSize(CGSize(screen.width() * double(count()), screen.height()));
  scrollView_->setContentOffset(CGPoint(double(index_) * screen.width(), 0));
  scrollView_->setScrollEnabled(true);
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  return scrollView_;
}

std::shared_ptr<UILabel> GalPhotoBroswer::numberLabel() {
  if (numberLabel_) return numberLabel_;
  numberLabel_ = std::make_shared<UILabel>(CGRect(20, VLScreenClass::size().height() - 40, 40, 25));
  numberLabel_->setTextAlignment(NSTextAlignment::Center);
  numberLabel_->setBackgroundColor(VLPalette::kShade);
  numberLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  numberLabel_->setTextColor(Qt::white);
  numberLabel_->setText(numberText());
  return numberLabel_;
}

std::shared_ptr<UIButton> GalPhotoBroswer::saveImageButton() {
  if (saveImageButton_) return saveImageButton_;
  saveImageButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  // Takes its top from the label, making the label if need be, so the two stay on one line.
  saveImageButton_->setFrame(CGRect(VLScreenClass::size().width() - 50, numberLabel()->frame().top(), 40, 25));
  saveImageButton_->setTitle(QStringLiteral("保存"), UIControlState::Normal);
  saveImageButton_->setTitleColor(Qt::white, UIControlState::Normal);
  saveImageButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  saveImageButton_->setBackgroundColor(VLPalette::kShade);
  saveImageButton_->addTarget(
      this, [this](UIControl&) { saveImage(); }, UIControlEvents::TouchUpInside);
  return saveImageButton_;
}

void GalPhotoBroswer::addPages() {
  for (qint64 i = 0; i < count(); ++i) scrollView()->addSubview(makePage(imageArray_[size_t(i)], i));
}

// The photo type decides which alternative of the variant is read: 0 takes the URL string,
// anything else the image view. The tag is the position in the list and also places the page.
std::shared_ptr<GalImageVIew> GalPhotoBroswer::makePage(const Photo& photo, qint64 tag) {
  const CGSize screen = VLScreenClass::size();
  auto page = std::make_shared<GalImageVIew>(CGRect(double(tag) * screen.width(), 0, screen.width(), screen.height()));
  page->setDelegate(sharedSelf(this));
  if (photoType_ != 0) {
    // An item of the wrong kind (or a null view) leaves its page black.
    if (auto* view = std::get_if<std::shared_ptr<UIImageView>>(&photo); view && *view) page->setImage((*view)->image());
  } else if (auto* url = std::get_if<QString>(&photo); url && !url->isEmpty()) {
    // Held weakly so that a picture arriving late does not keep a page of a closed viewer alive.
    std::weak_ptr<GalImageVIew> weakPage = page;
    // A picture taller than the page needs another layout pass once it has arrived.
    page->setImageWithURL(QUrl(*url), nullptr, [weakPage](const std::shared_ptr<UIImage>& image, const CGSize&) {
      if (auto alive = weakPage.lock(); alive && image) alive->setNeedsLayout();
    });
  }
  page->setContentMode(UIViewContentMode::ScaleAspectFit);
  page->setTag(tag);
  return page;
}

// Picks the photo pages out of the pager's subviews, skipping views of other types. It reads the
// field directly, so asking for the pages never creates the pager.
std::vector<GalImageVIew*> GalPhotoBroswer::pages() const {
  std::vector<GalImageVIew*> found;
  if (!scrollView_) return found;
  for (const auto& subview : scrollView_->subviews()) {
    if (auto* page = dynamic_cast<GalImageVIew*>(subview.get())) found.push_back(page);
  }
  return found;
}

void GalPhotoBroswer::layoutSubviews() {
  const CGSize screen = VLScreenClass::size();
  const auto pager = scrollView();
  // Resetting the bounds moves the origin, which is the scroll offset, back to zero; the offset
  // must therefore be restored from the index afterwards.
  pager->setBounds(CGRect(CGPointZero, screen));
  pager->setCenter(bounds().center());
  pager->setContentOffset(CGPoint(double(index_) * screen.width(), 0));
  const auto all = pages();
  for (size_t k = 0; k < all.size(); ++k) {
    all[k]->setFrame(CGRect(double(k) * screen.width(), 0, screen.width(), screen.height()));
  }
}

QString GalPhotoBroswer::numberText() const { return QStringLiteral("%1/%2").arg(index_ + 1).arg(count()); }

void GalPhotoBroswer::followPaging(const UIScrollView& scrollView) {
  const double width = VLScreenClass::size().width();
  // Guards the division below against a screen without width.
  if (width <= 0) return;
  // Offset 750 on a 375-point screen gives page 2, shown as 3 in the label. The clamp keeps the
  // index inside the list, and at 0 for an empty one.
  const qint64 page = qint64(scrollView.contentOffset().x() / width);
  index_ = std::clamp<qint64>(page, 0, std::max<qint64>(0, count() - 1));
  for (auto* each : pages()) each->resetView();
  // Must come after the index is set, since the text is made from it.
  numberLabel()->setText(numberText());
}

void GalPhotoBroswer::scrollViewDidEndDecelerating(UIScrollView& scrollView) { followPaging(scrollView); }

void GalPhotoBroswer::scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) {
  // A drag released exactly on a page does not decelerate; the position must follow it all the same.
  if (!willDecelerate) followPaging(scrollView);
}

void GalPhotoBroswer::show() {
  const auto window = UIWindow::keyWindow();
  if (!window) return;
  // The frame is set before the transform, because a view's frame is not meaningful while its
  // transform is not the identity.
  setFrame(CGRect(CGPointZero, VLScreenClass::size()));
  window->addSubview(sharedView());
  setTransform(CGAffineTransformMakeScale(0, 0));
  UIViewAnimation::animateWithDuration(kShowDuration, [this] { setTransform(CGAffineTransformIdentity); });
}

void GalPhotoBroswer::dismiss() {
  setTransform(CGAffineTransformIdentity);
  // The completion block holds this reference, so the viewer outlives the shrinking even if its
  // opener lets go of it; removal from the window waits until the animation ends.
  auto keepAlive = sharedView();
  UIViewAnimation::animateWithDuration(
      kDismissDuration, [this] { setTransform(CGAffineTransformMakeScale(1e-10, 1e-8)); },
      [keepAlive](bool) { keepAlive->removeFromSuperview(); });
}

void GalPhotoBroswer::saveImage() {
  // The delegate is held weakly, so once it is gone the button does nothing.
  if (auto delegate = delegate_.lock()) delegate->saveImage();
}

void GalPhotoBroswer::galImageVIewSingleClick(GalImageVIew&) { dismiss(); }
