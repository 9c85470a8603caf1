#pragma once
// Works the image picker on screen as a user would, through the window's real touch path: lists and taps the
// grid's pictures, drags and pinches the picture under the crop square, presses "选取" and "取消". Each step
// lets the clock run past the page transitions.

#include "ScreenDriver.h"

#include "UIKit/UIImagePickerControllerDelegate.h"

#include <QStringList>

class PhotoCropViewController;
class UIImagePickerController;

// A picker's delegate that records what it was handed and dismisses the picker as an owner does.
struct ImagePickerOutcome : UIImagePickerControllerDelegate {
  std::vector<UIImagePickerMediaInfo> picked;
  int cancels = 0;
  void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                          const UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(UIImagePickerController& picker) override;
};

class ImagePickerDriver {
public:
  static constexpr double kSettleTime = 1.0;

  explicit ImagePickerDriver(ScreenDriver& screen) : screen_(screen) {}

  // The picker presented on the key window, or null.
  UIImagePickerController* picker() const;
  // The crop page when it is the picker's top page, or null.
  PhotoCropViewController* cropPage() const;
  // File names of the grid's visible pictures, in grid order.
  QStringList pictureNames() const;

  // False when no picture of that index is on screen.
  bool choosePicture(int index);
  // Crop page only: drags the picture by `points`; zooms it by `factor` with two fingers about the square's centre.
  bool dragPicture(const CGPoint& points);
  bool pinchPicture(double factor);
  bool pressChoose();
  // On the grid the bar's cancel, on the crop page the button back to the grid.
  bool pressCancel();

private:
  ScreenDriver& screen_;
};
