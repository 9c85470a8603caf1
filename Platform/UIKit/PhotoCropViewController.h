#pragma once
// The image picker's editing page: the chosen picture on black under a square as wide as the screen; the user
// drags and pinches the picture so that the part to keep fills the square (it always covers the square). "取消"
// goes back to the grid, "选取" finishes with the original picture and the square's part as the edited
// picture (at most 640 pixels a side, as the phone gives it) and the crop in the original's pixels.

#include "UIButton.h"
#include "UIImageView.h"
#include "UIImagePickerMediaInfo.h"
#include "UIScrollView.h"
#include "UIScrollViewDelegate.h"
#include "UIViewController.h"

class PhotoCropViewController : public UIViewController, public UIScrollViewDelegate {
public:
  static constexpr double kMaximumZoomFactor = 4.0;
  static constexpr double kButtonBarHeight = 60.0;

  explicit PhotoCropViewController(const UIImagePickerMediaInfo& info);

  // The part of the original under the square, in its pixels.
  CGRect cropRect() const;
  std::shared_ptr<UIScrollView> scrollView() const { return scrollView_; }
  CGRect squareFrame() const;

  // UIViewController:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool prefersStatusBarHidden() const override { return true; }
  QString className() const override { return QStringLiteral("PhotoCropViewController"); }

  // UIScrollViewDelegate:
  std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) override;

private:
  std::shared_ptr<UIButton> makeButton(const QString& title);
  void fitPicture();
  void choose();

  UIImagePickerMediaInfo info_;
  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<UIImageView> imageView_;
  std::shared_ptr<UIView> overlay_;
  std::shared_ptr<UIButton> cancelButton_;
  std::shared_ptr<UIButton> chooseButton_;
  CGSize fittedFor_;
};
