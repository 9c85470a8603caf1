#pragma once
// The kit's picture preview: the picture of one message fitted to the screen on black, zoomed by pinching (up
// to kMaximumZoom) or by a double tap (in, and out again); a "关闭" button closes it. Its opener titles it and
// presents it inside a navigation controller of its own, whose bar it makes dark with white items. Shows the
// original picture when the message carries a readable one, else its thumbnail.

#include "Kits/MessagingKitMessageModel.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UIScrollViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <memory>

class MessagingKitImagePreviewController : public UIViewController, public UIScrollViewDelegate {
public:
  static constexpr CGFloat kMaximumZoom = 3;
  static constexpr CGFloat kDoubleTapZoom = 2;

  MessagingKitImagePreviewController() = default;

  void setMessageModel(const MessagingKitMessageModel& model);
  const MessagingKitMessageModel& messageModel() const { return model_; }
  // The picture shown; null when the message carries none that reads.
  std::shared_ptr<UIImage> image() const { return image_; }
  std::shared_ptr<UIScrollView> zoomView() const { return scroll_; }
  void toggleZoom();

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) override;
  void scrollViewDidZoom(UIScrollView& scrollView) override;
  QString className() const override { return QStringLiteral("MessagingKitImagePreviewController"); }

private:
  void dressBar();
  void fitPicture();
  void centrePicture();

  MessagingKitMessageModel model_;
  std::shared_ptr<UIImage> image_;
  // The latest model set: a picture decoded for an earlier one is not shown.
  quint64 shownModel_ = 0;
  std::shared_ptr<UIScrollView> scroll_;
  std::shared_ptr<UIImageView> imageView_ = std::make_shared<UIImageView>();
};
