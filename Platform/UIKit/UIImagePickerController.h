#pragma once
// The phone's image picker (UIImagePickerController), presented modally: a navigation stack whose first page is
// the album's grid of pictures (PhotoGridViewController). Choosing a picture finishes with it or, when
// `allowsEditing`, first shows the square crop page (PhotoCropViewController) where the user moves and zooms the
// picture under the square. The album is PhotoAlbum's folder. The camera source (CameraSource: a device, a still
// picture file or none) replaces the grid with the camera page (CameraCaptureViewController); asking for it when
// no camera exists keeps the library (with the phone's log line).

#include "UIImagePickerControllerDelegate.h"
#include "UINavigationController.h"

#include <QStringList>
#include <algorithm>
#include <memory>

enum class UIImagePickerControllerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

class UIImagePickerController : public UINavigationController {
public:
  // The phone's largest edited picture, in pixels a side.
  static constexpr int kEditedImageMaximumPixels = 640;

  UIImagePickerController();

  static bool isSourceTypeAvailable(UIImagePickerControllerSourceType sourceType);
  static QStringList availableMediaTypesForSourceType(UIImagePickerControllerSourceType sourceType);

  UIImagePickerControllerSourceType sourceType() const { return sourceType_; }
  void setSourceType(UIImagePickerControllerSourceType sourceType);
  // The album holds pictures only: without "public.image" the grid is empty.
  QStringList mediaTypes() const { return mediaTypes_; }
  void setMediaTypes(const QStringList& mediaTypes);
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }

  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows);
  int maximumNumberOfSelection() const { return maximumNumberOfSelection_; }
  void setMaximumNumberOfSelection(int maximum) { maximumNumberOfSelection_ = std::max(0, maximum); }
  // The ticked pictures' paths in tick order.
  const QStringList& selectedPaths() const { return selectedPaths_; }
  // Ticks or unticks; false when a tick was refused by the maximum.
  bool toggleSelectionAtPath(const QString& path);
  void finishSelection();

  std::weak_ptr<UIImagePickerControllerDelegate> delegate() const { return pickerDelegate_; }
  // Also the navigation delegate, as on the phone.
  void setDelegate(std::weak_ptr<UIImagePickerControllerDelegate> delegate);

  // The pages' actions: a picture chosen in the grid, an edit confirmed, cancel.
  void choosePictureAtPath(const QString& path);
  void finishWithInfo(const UIImagePickerMediaInfo& info);
  void cancel();

  QString className() const override { return QStringLiteral("UIImagePickerController"); }

private:
  UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceType::PhotoLibrary;
  QStringList mediaTypes_{kUTTypeImage};
  bool allowsEditing_ = false;
  bool allowsMultipleSelection_ = false;
  int maximumNumberOfSelection_ = 9;
  QStringList selectedPaths_;
  std::weak_ptr<UIImagePickerControllerDelegate> pickerDelegate_;
};
