/*
 * Runs one camera session inside an image picker. Appearing opens the camera, whose callbacks feed
 * frames to the viewfinder and the finished shot to pictureTaken; disappearing drops the capture.
 * The shutter goes through takePicture, which lets one shot be under way at a time, tracked by
 * shotPending_. The result leaves through the enclosing UIImagePickerController, found as the
 * navigation controller, so without one a shot is discarded.
 */
#include "CameraCaptureViewController.h"

#include "CameraSource.h"
#include "ImageContext.h"
#include "PhotoCropViewController.h"
#include "UIImagePickerController.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"

namespace {
// The phone's shutter: a white disc inside a white ring.
std::shared_ptr<UIImage> shutterImage(double diameter) {
  ImageContext context(CGSize(diameter, diameter));
  QPainter& painter = context.painter();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 4));
  // The 4-wide pen is centred on the path, so an inset of 2 keeps the ring inside the image. At
  // diameter 66 the ring covers 0 to 4 from the edge and the disc starts at 8, leaving a gap of 4.
  painter.drawEllipse(QRectF(2, 2, diameter - 4, diameter - 4));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(8, 8, diameter - 16, diameter - 16));
  return context.image();
}
}  // namespace

void CameraCaptureViewController::loadView() {
  UIViewController::loadView();
  view()->setBackgroundColor(Qt::black);
  viewfinder_ = std::make_shared<UIImageView>();
  viewfinder_->setContentMode(UIViewContentMode::ScaleAspectFit);
  view()->addSubview(viewfinder_);
  cancelButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  cancelButton_->setTitle(QStringLiteral("取消"), UIControlState::Normal);
  cancelButton_->setTitleColor(Qt::white, UIControlState::Normal);
  view()->addSubview(cancelButton_);
  shutterButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  shutterButton_->setImage(shutterImage(kShutterDiameter), UIControlState::Normal);
  shutterButton_->setAccessibilityLabel(QStringLiteral("拍照"));
  // Stays disabled until openCamera has a capture.
  shutterButton_->setEnabled(false);
  view()->addSubview(shutterButton_);
}

void CameraCaptureViewController::viewDidLoad() {
  // The controller owns the buttons and they own these handlers; a strong pointer here would form
  // a cycle.
  const auto weak = weakSelf(this);
  cancelButton_->addTarget(
      [weak](UIControl&) {
        auto self = weak.lock();
        if (auto picker = self ? std::dynamic_pointer_cast<UIImagePickerController>(self->navigationController())
                               : nullptr) {
          picker->cancel();
        }
      },
      UIControlEvents::TouchUpInside);
  shutterButton_->addTarget(
      [weak](UIControl&) {
        if (auto self = weak.lock()) self->takePicture();
      },
      UIControlEvents::TouchUpInside);
}

void CameraCaptureViewController::viewWillAppear(bool animated) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
  openCamera();
}

void CameraCaptureViewController::viewDidDisappear(bool) {
  capture_.reset();
  // A shot cut off by closing may never report back; left set, the flag would block every shot
  // after the page reappears.
  shotPending_ = false;
  shutterButton_->setEnabled(false);
}

void CameraCaptureViewController::openCamera() {
  // Appearing again without a disappearance in between keeps the running camera.
  if (capture_) return;
  const AVAuthorizationStatus status = CameraSource::authorizationStatus();
  // NotDetermined passes this test and opens the camera, as Authorized does.
  if (status == AVAuthorizationStatus::Denied || status == AVAuthorizationStatus::Restricted) return;
  const auto weak = weakSelf(this);
  CameraCapture::Client client;
  client.frame = [weak](const QImage& frame) {
    if (auto self = weak.lock()) self->viewfinder_->setImage(UIImage::imageWithQImage(frame));
  };
  client.captured = [weak](const QImage& stored, QImageIOHandler::Transformations upright) {
    if (auto self = weak.lock()) self->pictureTaken(stored, upright);
  };
  client.failed = [weak](const QString& error) {
    // Logged even when the controller is already gone.
    SystemLog::write(QStringLiteral("camera: ") + error);
    // Lets the user try again after a failed shot.
    if (auto self = weak.lock()) self->shotPending_ = false;
  };
  capture_ = CameraSource::open(std::move(client));
  shutterButton_->setEnabled(capture_ != nullptr);
}

void CameraCaptureViewController::takePicture() {
  // This method is public, so it checks for itself instead of relying on the disabled button.
  if (!capture_ || shotPending_) return;
  shotPending_ = true;
  capture_->capture();
}

void CameraCaptureViewController::pictureTaken(const QImage& stored, QImageIOHandler::Transformations upright) {
  // Cleared before the early returns, so a picture that can't be used still leaves the shutter
  // working.
  shotPending_ = false;
  auto picker = std::dynamic_pointer_cast<UIImagePickerController>(navigationController());
  if (!picker) return;
  UIImagePickerMediaInfo info;
  info.originalImage = UIImage::imageWithStoredPixels(stored, 1, UIImageOrientationFromTransformation(upright));
  if (!info.originalImage) return;
  if (picker->allowsEditing()) {
    picker->pushViewController(std::make_shared<PhotoCropViewController>(info), true);
  } else {
    picker->finishWithInfo(info);
  }
}

void CameraCaptureViewController::viewDidLayoutSubviews() {
  const CGRect bounds = view()->bounds();
  // With bounds 375 by 667 the bar starts at 567, and the shutter sits at x 154.5, y 584, centred
  // in the bar.
  const double bar = bounds.height() - kButtonBarHeight;
  viewfinder_->setFrame(CGRect(0, 0, bounds.width(), bar));
  cancelButton_->setFrame(CGRect(0, bar, 80, kButtonBarHeight));
  shutterButton_->setFrame(CGRect((bounds.width() - kShutterDiameter) / 2, bar + (kButtonBarHeight - kShutterDiameter) / 2,
                                  kShutterDiameter, kShutterDiameter));
}
