/*
 * Fits a picture view to a host view's current bounds and adds it as a subview, using either the
 * caller's own view or one made here and returned.
 */
#include "UIImageViewAddView.h"

#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"

namespace ImageViewAddView {

void addImageViewWithImageName(const std::shared_ptr<UIImageView>& imageView, const QString& name,
                               const std::shared_ptr<UIView>& toView) {
  // A subview is placed in the host's own coordinates, hence the origin 0, 0. The size is read
  // once, at this call.
  imageView->setFrame(CGRect(0, 0, toView->bounds().width(), toView->bounds().height()));
  imageView->setImage(UIImage::imageNamed(name));
  imageView->setUserInteractionEnabled(true);
  imageView->setContentMode(UIViewContentMode::ScaleAspectFill);
  imageView->setClipsToBounds(true);
  toView->addSubview(imageView);
}

std::shared_ptr<UIImageView> addDimImageViewWithImageName(const QString& name, const std::shared_ptr<UIView>& toView) {
  auto imageView = std::make_shared<UIImageView>();
  addImageViewWithImageName(imageView, name, toView);
  return imageView;
}

}  // namespace ImageViewAddView
