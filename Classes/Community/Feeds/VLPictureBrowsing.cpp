/*
 * Opens a photo browser on a group of picture views and saves the picture of its current page.
 * open wraps the views as photos in their given order, and saveShownPicture later looks up the
 * browser's index in that same array.
 */
#include "VLPictureBrowsing.h"

#include "Other/VLToast.h"
#include "UIKit/UIImage.h"

std::shared_ptr<GalPhotoBroswer> VLPictureBrowsing::open(const QList<std::shared_ptr<TaviImageView>>& views,
                                                         const UIView* tapped,
                                                         std::weak_ptr<GalPhotoBroswerDelegate> delegate) {
  qint64 index = -1;
  std::vector<GalPhotoBroswer::Photo> photos;
  for (const auto& view : views) {
    // Taken before the view is added, the size is the view's own position: the third view gets 2.
    if (view.get() == tapped) index = qint64(photos.size());
    photos.emplace_back(std::static_pointer_cast<UIImageView>(view));
  }
  if (index < 0) return nullptr;
  auto browser = GalPhotoBroswer::initWithImageArray(std::move(photos), index, 1);
  browser->setDelegate(std::move(delegate));
  browser->show();
  return browser;
}

void VLPictureBrowsing::saveShownPicture(const std::shared_ptr<GalPhotoBroswer>& browser) {
  if (!browser) return;
  const auto& photos = browser->imageArray();
  const qint64 index = browser->index();
  std::shared_ptr<UIImage> image;
  // An index outside the array, or a photo that holds something other than a view, leaves the
  // image null and is reported as not saved.
  if (index >= 0 && index < qint64(photos.size()))
    if (const auto* view = std::get_if<std::shared_ptr<UIImageView>>(&photos[size_t(index)])) image = (*view)->image();
  std::shared_ptr<UIView> over = browser;
  if (!image) {
    VLToast::show(over, kNotSaved);
    return;
  }
  // The answer comes later; the weak pointer lets the browser close meanwhile, and then no message
  // is shown.
  UIImageWriteToSavedPhotosAlbum(image, [weak = std::weak_ptr<UIView>(over)](const QString& error) {
    if (auto shown = weak.lock()) VLToast::show(shown, error.isEmpty() ? kSaved : kNotSaved);
  });
}
