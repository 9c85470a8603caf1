#pragma once
// The image picker's camera page: the viewfinder on black over a bar with "取消" and the round shutter. The camera
// (CameraSource) opens when the page appears and closes when it goes; a camera the user has not authorised is not
// opened and the shutter stays disabled. A shot finishes the picker with the picture as taken (its orientation
// kept) as the original image or, when the picker allows editing, first shows the crop page. "取消" cancels the
// picker.

#include "CameraBackend.h"
#include "UIButton.h"
#include "UIImagePickerMediaInfo.h"
#include "UIImageView.h"
#include "UIViewController.h"

class CameraCaptureViewController : public UIViewController {
public:
  static constexpr double kButtonBarHeight = 100.0;
  static constexpr double kShutterDiameter = 66.0;

  CameraCaptureViewController() = default;

  std::shared_ptr<UIImageView> viewfinder() const { return viewfinder_; }
  std::shared_ptr<UIButton> shutterButton() const { return shutterButton_; }
  bool isCameraOpen() const { return capture_ != nullptr; }
  void takePicture();

  // UIViewController:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool prefersStatusBarHidden() const override { return true; }
  QString className() const override { return QStringLiteral("CameraCaptureViewController"); }

private:
  void openCamera();
  void pictureTaken(const QImage& stored, QImageIOHandler::Transformations upright);

  std::shared_ptr<UIImageView> viewfinder_;
  std::shared_ptr<UIButton> cancelButton_;
  std::shared_ptr<UIButton> shutterButton_;
  std::unique_ptr<CameraCapture> capture_;
  bool shotPending_ = false;
};
