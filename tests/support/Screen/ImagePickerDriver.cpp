/*
 * Finds the picker by walking the key window's chain of presented controllers, and works out the
 * current page from the picker's top controller. Nothing is cached, so each step checks the screen
 * as it is and returns false when its page, picture or button is not there. Gestures are built
 * from the crop square's place in the window and played through the ScreenDriver.
 * ImagePickerOutcome is the receiving end: it stores a result or counts a cancel, then dismisses
 * the picker.
 */
#include "ImagePickerDriver.h"

#include "UIKit/PhotoCropViewController.h"
#include "UIKit/PhotoGridCell.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UINavigationBar.h"

#include <algorithm>

namespace {

// Visible grid cells in reading order: rows top to bottom, each left to right.
std::vector<PhotoGridCell*> gridCells(const ScreenDriver& screen) {
  auto cells = screen.findAll<PhotoGridCell>([](const PhotoGridCell& cell) { return ScreenDriver::isVisible(cell); });
  std::sort(cells.begin(), cells.end(), [](PhotoGridCell* a, PhotoGridCell* b) {
    // Origins are compared in window coordinates, so cells with different parents still sort
    // correctly. Cells count as one row only when their y values are exactly equal.
    const CGPoint pa = a->convertPointToView(CGPoint(), nullptr), pb = b->convertPointToView(CGPoint(), nullptr);
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  return cells;
}

}  // namespace

UIImagePickerController* ImagePickerDriver::picker() const {
  auto window = UIWindow::keyWindow();
  if (!window) return nullptr;
  // The picker may be the root itself or presented at any depth above it; the one nearest the root
  // is returned.
  for (auto controller = window->rootViewController(); controller; controller = controller->presentedViewController()) {
    if (auto* found = dynamic_cast<UIImagePickerController*>(controller.get())) return found;
  }
  return nullptr;
}

PhotoCropViewController* ImagePickerDriver::cropPage() const {
  auto* owner = picker();
  return owner ? dynamic_cast<PhotoCropViewController*>(owner->topViewController().get()) : nullptr;
}

QStringList ImagePickerDriver::pictureNames() const {
  QStringList names;
  for (auto* cell : gridCells(screen_)) {
    names.append(cell->accessibilityLabel());
  }
  return names;
}

bool ImagePickerDriver::choosePicture(int index) {
  const auto cells = gridCells(screen_);
  // The index counts visible cells only, so after scrolling the same index can mean another
  // picture.
  if (index < 0 || size_t(index) >= cells.size()) return false;
  screen_.tap(cells[size_t(index)]);
  screen_.runFor(kSettleTime);
  return true;
}

bool ImagePickerDriver::dragPicture(const CGPoint& points) {
  auto* page = cropPage();
  if (!page) return false;
  const CGRect square = page->view()->convertRectToView(page->squareFrame(), nullptr);
  const CGPoint from = square.center();
  // A slow drag that ends at rest, so the picture does not glide on.
  screen_.drag(from, from + points, 20, 1.0);
  screen_.runFor(0.2);
  // A second touch rests where the drag ended and lifts without moving, which leaves the gesture
  // no speed at its end.
  auto touch = screen_.touchDown(from + points);
  screen_.runFor(0.3);
  screen_.touchUp(touch);
  screen_.runFor(kSettleTime);
  return true;
}

bool ImagePickerDriver::pinchPicture(double factor) {
  auto* page = cropPage();
  // A factor of zero would bring the fingers together, and a negative one would make them cross.
  if (!page || factor <= 0) return false;
  const CGRect square = page->view()->convertRectToView(page->squareFrame(), nullptr);
  const CGPoint centre = square.center();
  // The fingers start a third of the square's width apart: for a width of 300, each is 50 from the
  // centre.
  const double start = square.width() / 6;
  auto first = screen_.touchDown(centre - CGPoint(start, 0));
  auto second = screen_.touchDown(centre + CGPoint(start, 0));
  constexpr int kSteps = 10;
  for (int step = 1; step <= kSteps; ++step) {
    // Grows evenly from start to start * factor, so the final spread divided by the first is the
    // factor. With start 50 and factor 2, step 5 gives 75 and step 10 gives 100.
    const double half = start * (1.0 + (factor - 1.0) * step / kSteps);
    screen_.runFor(0.03);
    screen_.touchMove(first, centre - CGPoint(half, 0));
    screen_.touchMove(second, centre + CGPoint(half, 0));
  }
  screen_.runFor(0.3);
  screen_.touchUp(first);
  screen_.touchUp(second);
  screen_.runFor(kSettleTime);
  return true;
}

bool ImagePickerDriver::pressChoose() {
  // Checked first so that the same text on some other page is not tapped.
  if (!cropPage()) return false;
  auto* button = screen_.findByText(QStringLiteral("选取"));
  if (!button) return false;
  screen_.tap(button);
  screen_.runFor(kSettleTime);
  return true;
}

bool ImagePickerDriver::pressCancel() {
  // Any page of the picker will do, as both the grid and the crop page have a button with this
  // text.
  if (!picker()) return false;
  auto* button = screen_.findByText(QStringLiteral("取消"));
  if (!button) return false;
  screen_.tap(button);
  screen_.runFor(kSettleTime);
  return true;
}

void ImagePickerOutcome::imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                           const UIImagePickerMediaInfo& info) {
  // Recorded as a copy, so the info stays readable after the picker has gone.
  picked.push_back(info);
  picker.dismissViewControllerAnimated(true);
}

void ImagePickerOutcome::imagePickerControllerDidCancel(UIImagePickerController& picker) {
  ++cancels;
  picker.dismissViewControllerAnimated(true);
}
