#pragma once
// What the image picker hands its delegate for a chosen picture, under the phone's info keys: the media type
// ("public.image"), the original picture, the edited (square-cropped) one when editing is allowed, the crop in
// the original's pixels, and where the picture lives. A later multi-picture picker hands a list of these.

#include "UIGeometry.h"
#include "UIImage.h"

#include <QString>
#include <memory>

inline const QString kUTTypeImage = QStringLiteral("public.image");
inline const QString UIImagePickerControllerMediaType = QStringLiteral("UIImagePickerControllerMediaType");
inline const QString UIImagePickerControllerOriginalImage = QStringLiteral("UIImagePickerControllerOriginalImage");
inline const QString UIImagePickerControllerEditedImage = QStringLiteral("UIImagePickerControllerEditedImage");
inline const QString UIImagePickerControllerCropRect = QStringLiteral("UIImagePickerControllerCropRect");
inline const QString UIImagePickerControllerReferenceURL = QStringLiteral("UIImagePickerControllerReferenceURL");

struct UIImagePickerMediaInfo {
  QString mediaType = kUTTypeImage;
  std::shared_ptr<UIImage> originalImage;
  std::shared_ptr<UIImage> editedImage;  // null unless editing was allowed
  CGRect cropRect;
  QString referenceURL;  // the picture's file path

  // The picture stored under an image key, as the phone's info dictionary answers; null for other keys.
  std::shared_ptr<UIImage> imageForKey(const QString& key) const {
    if (key == UIImagePickerControllerOriginalImage) return originalImage;
    if (key == UIImagePickerControllerEditedImage) return editedImage;
    return nullptr;
  }
};
