#pragma once
// One page of the full-screen viewer: a scroll view, its own delegate, that zooms its picture between 1 and 5
// (only once the large picture has loaded), keeps it centred while zoomed out, and on a long press offers
// "保存图片到相册" with "取消" (one sheet at a time); saving writes the shown picture into the photo album and
// toasts the result. Made with make(); main thread only.

#include "TvImageProgressView.h"

#include "UIKit/UIActionSheetDelegate.h"
#include "UIKit/UIScrollView.h"

class UIActionSheet;
class UIGestureRecognizer;

class TvZoomScrollView : public UIScrollView, public UIScrollViewDelegate, public UIActionSheetDelegate {
public:
  static constexpr qint64 kSaveButtonIndex = 0;

  static std::shared_ptr<TvZoomScrollView> make(const CGRect& frame);
  explicit TvZoomScrollView(const CGRect& frame);

  std::shared_ptr<TvImageProgressView> imageView() const { return imageView_; }
  // Centres the picture in the page; zoom up to 5 only when its picture is cached already.
  void setImageView(const std::shared_ptr<TvImageProgressView>& imageView);
  void setCacheSecondes(double seconds);
  void startDownload();
  std::shared_ptr<UIActionSheet> saveSheet() const { return saveSheet_; }
  // Where a save ends: shows "保存图片成功" or "保存图片失败".
  static void imageDidFinishSaving(const QString& error);

  // UIScrollViewDelegate:
  std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) override;
  void scrollViewDidZoom(UIScrollView& scrollView) override;
  // UIActionSheetDelegate:
  void clickedButtonAtIndex(UIActionSheet& actionSheet, qint64 buttonIndex) override;
  // UIView:
  QString className() const override { return QStringLiteral("TvZoomScrollView"); }

private:
  void saveImageToAssest(UIGestureRecognizer& recognizer);

  std::shared_ptr<TvImageProgressView> imageView_;
  std::shared_ptr<UIActionSheet> saveSheet_;
};
