#pragma once
// Lays a named image over a whole view (the dim layer of the home cells' pictures).

#include <QString>
#include <memory>

class UIImageView;
class UIView;

namespace ImageViewAddView {

// `imageView` covers `view` (aspect fill, clipped, taking touches) and becomes its top subview.
void addImageViewWithImageName(const std::shared_ptr<UIImageView>& imageView, const QString& name,
                               const std::shared_ptr<UIView>& toView);
std::shared_ptr<UIImageView> addDimImageViewWithImageName(const QString& name, const std::shared_ptr<UIView>& toView);

}  // namespace ImageViewAddView
