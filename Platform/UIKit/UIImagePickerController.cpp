/*
 * Lets the user pick pictures from a navigation stack whose root is the photo grid or the camera
 * screen, as the source type decides. A chosen path enters at choosePictureAtPath: with multiple
 * selection it only toggles a tick, otherwise the file is read and goes to the crop screen or
 * straight to finishWithInfo. Ticked paths are read together in finishSelection. Each ending goes
 * to the delegate if it is still alive, and otherwise dismisses the picker.
 */
#include "UIImagePickerController.h"

#include "CameraCaptureViewController.h"
#include "CameraSource.h"
#include "PhotoCropViewController.h"
#include "PhotoGridViewController.h"

#include "Foundation/SystemLog.h"

#include <QFile>
#include <QImageReader>
#include <optional>

// The default answers close the picker. An override takes that duty over, because finishWithInfo,
// finishSelection and cancel dismiss by themselves only when there is no delegate.
void UIImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMediaWithInfo(
    UIImagePickerController& picker, const UIImagePickerMediaInfo&) {
  picker.dismissViewControllerAnimated(true);
}

void UIImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMultipleMedia(
    UIImagePickerController& picker, const QList<UIImagePickerMediaInfo>&) {
  picker.dismissViewControllerAnimated(true);
}

void UIImagePickerControllerDelegate::imagePickerControllerDidCancel(UIImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
}

// The stack has a root from the start, which setMediaTypes and setAllowsMultipleSelection rely on
// when they take the front controller.
UIImagePickerController::UIImagePickerController()
    : UINavigationController(std::make_shared<PhotoGridViewController>()) {}

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType sourceType) {
  return sourceType != UIImagePickerControllerSourceType::Camera || CameraSource::isCameraAvailable();
}

QStringList UIImagePickerController::availableMediaTypesForSourceType(UIImagePickerControllerSourceType sourceType) {
  return isSourceTypeAvailable(sourceType) ? QStringList{kUTTypeImage} : QStringList{};
}

void UIImagePickerController::setSourceType(UIImagePickerControllerSourceType sourceType) {
  // A refused source is logged and leaves the current source and screens as they were.
  if (!isSourceTypeAvailable(sourceType)) {
    SystemLog::write(QStringLiteral("Source type %1 not available").arg(int(sourceType)));
    return;
  }
  // Setting the same source again must not replace the root, which would drop the screens on the
  // stack.
  if (sourceType == sourceType_) return;
  sourceType_ = sourceType;
  if (sourceType == UIImagePickerControllerSourceType::Camera) {
    setViewControllers({std::make_shared<CameraCaptureViewController>()});
  } else {
    setViewControllers({std::make_shared<PhotoGridViewController>()});
  }
}

void UIImagePickerController::setMediaTypes(const QStringList& mediaTypes) {
  mediaTypes_ = mediaTypes;
  // With the camera as root the cast gives null, and the types are just stored.
  if (auto grid = std::dynamic_pointer_cast<PhotoGridViewController>(viewControllers().front())) grid->reload();
}

void UIImagePickerController::setDelegate(std::weak_ptr<UIImagePickerControllerDelegate> delegate) {
  // Copied before the move below empties the parameter. The same object also serves as the
  // navigation delegate.
  pickerDelegate_ = delegate;
  UINavigationController::setDelegate(std::move(delegate));
}

namespace {

// Removed or damaged since the grid listed it: nothing, and a log line.
std::optional<UIImagePickerMediaInfo> readPicture(const QString& path) {
  QFile file(path);
  // Album pictures are at scale 1 whatever their names say.
  auto image = file.open(QIODevice::ReadOnly) ? UIImage::imageWithData(file.readAll()) : nullptr;
  // A file that cannot be opened, is empty or does not decode ends up here alike.
  if (!image) {
    SystemLog::write(QStringLiteral("picture %1 cannot be read: %2").arg(path, QImageReader(path).errorString()));
    return std::nullopt;
  }
  UIImagePickerMediaInfo info;
  info.originalImage = image;
  info.referenceURL = path;
  return info;
}

}  // namespace

// Each call clears the ticks, even when the value does not change.
void UIImagePickerController::setAllowsMultipleSelection(bool allows) {
  allowsMultipleSelection_ = allows;
  selectedPaths_.clear();
  if (auto grid = std::dynamic_pointer_cast<PhotoGridViewController>(viewControllers().front())) grid->reload();
}

// Returns whether the selection changed. Removal comes first so that a ticked picture can be
// unticked at the limit: with a maximum of 3 and three ticked, a fourth is refused, but choosing
// one of the three leaves two.
bool UIImagePickerController::toggleSelectionAtPath(const QString& path) {
  if (selectedPaths_.removeOne(path)) return true;
  if (selectedPaths_.size() >= maximumNumberOfSelection_) return false;
  selectedPaths_.append(path);
  return true;
}

// Pictures are delivered in the order they were ticked. Unreadable ones are left out, so five
// ticks with one damaged file deliver four, and the list can be empty.
void UIImagePickerController::finishSelection() {
  QList<UIImagePickerMediaInfo> infos;
  for (const QString& path : selectedPaths_)
    if (auto info = readPicture(path)) infos.append(*info);
  if (auto delegate = pickerDelegate_.lock()) {
    delegate->imagePickerControllerDidFinishPickingMultipleMedia(*this, infos);
  } else {
    dismissViewControllerAnimated(true);
  }
}

void UIImagePickerController::choosePictureAtPath(const QString& path) {
  if (allowsMultipleSelection_) {
    // The grid shows the new order of every tick.
    if (toggleSelectionAtPath(path) && !viewControllers().empty()) {
      if (auto grid = std::dynamic_pointer_cast<PhotoGridViewController>(viewControllers().front())) grid->reload();
    }
    return;
  }
  // The grid stays for another choice when the picture cannot be read.
  const auto read = readPicture(path);
  if (!read) return;
  const UIImagePickerMediaInfo& info = *read;
  // With editing on, nothing is reported yet; the crop screen receives the picture first.
  if (allowsEditing_) {
    pushViewController(std::make_shared<PhotoCropViewController>(info), true);
  } else {
    finishWithInfo(info);
  }
}

void UIImagePickerController::finishWithInfo(const UIImagePickerMediaInfo& info) {
  // The locked pointer keeps the delegate alive for the length of the call.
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
