#include "UIImagePickerController.h"

#include "PhotoCropViewController.h"
#include "PhotoGridViewController.h"

#include "Foundation/SystemLog.h"

#include <QImageReader>

void UIImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMediaWithInfo(
    UIImagePickerController& picker, const UIImagePickerMediaInfo&) {
  picker.dismissViewControllerAnimated(true);
}

void UIImagePickerControllerDelegate::imagePickerControllerDidCancel(UIImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
}

UIImagePickerController::UIImagePickerController()
    : UINavigationController(std::make_shared<PhotoGridViewController>()) {}

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType sourceType) {
  return sourceType != UIImagePickerControllerSourceType::Camera;
}

QStringList UIImagePickerController::availableMediaTypesForSourceType(UIImagePickerControllerSourceType sourceType) {
  return isSourceTypeAvailable(sourceType) ? QStringList{kUTTypeImage} : QStringList{};
}

void UIImagePickerController::setSourceType(UIImagePickerControllerSourceType sourceType) {
  if (!isSourceTypeAvailable(sourceType)) {
    SystemLog::write(QStringLiteral("Source type %1 not available").arg(int(sourceType)));
    return;
  }
  sourceType_ = sourceType;
}

void UIImagePickerController::setMediaTypes(const QStringList& mediaTypes) {
  mediaTypes_ = mediaTypes;
  if (auto grid = std::dynamic_pointer_cast<PhotoGridViewController>(viewControllers().front())) grid->reload();
}

void UIImagePickerController::setDelegate(std::weak_ptr<UIImagePickerControllerDelegate> delegate) {
  pickerDelegate_ = delegate;
  UINavigationController::setDelegate(std::move(delegate));
}

void UIImagePickerController::choosePictureAtPath(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  if (image.isNull()) {
    // Removed or damaged since the grid listed it: the grid stays for another choice.
    SystemLog::write(QStringLiteral("picture %1 cannot be read: %2").arg(path, reader.errorString()));
    return;
  }
  UIImagePickerMediaInfo info;
  info.originalImage = UIImage::imageWithQImage(image);
  info.referenceURL = path;
  if (allowsEditing_) {
    pushViewController(std::make_shared<PhotoCropViewController>(info), true);
  } else {
    finishWithInfo(info);
  }
}

void UIImagePickerController::finishWithInfo(const UIImagePickerMediaInfo& info) {
  if (auto delegate = pickerDelegate_.lock()) {
    delegate->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
  } else {
    dismissViewControllerAnimated(true);
  }
}

void UIImagePickerController::cancel() {
  if (auto delegate = pickerDelegate_.lock()) {
    delegate->imagePickerControllerDidCancel(*this);
  } else {
    dismissViewControllerAnimated(true);
  }
}
