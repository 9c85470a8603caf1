#pragma once
// Hears the image picker's outcome. As on the phone, the delegate is also the picker's navigation delegate (to
// restyle the bar of each page the picker shows), and a delegate that does not answer lets the picker dismiss
// itself, animated.

#include "UIImagePickerMediaInfo.h"
#include "UINavigationControllerDelegate.h"

#include <QList>

class UIImagePickerController;

class UIImagePickerControllerDelegate : public UINavigationControllerDelegate {
public:
  virtual void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                  const UIImagePickerMediaInfo& info);
  // The multi-picture picker's pictures, in tick order.
  virtual void imagePickerControllerDidFinishPickingMultipleMedia(UIImagePickerController& picker,
                                                                  const QList<UIImagePickerMediaInfo>& infos);
  virtual void imagePickerControllerDidCancel(UIImagePickerController& picker);
};
