// The camera in the picture tour, logged in, with the still-picture camera source (a picture the project draws):
// the application's post editor's "选择图片" alert offering "拍照", the camera page, the crop page after the shot
// and the editor with the picture taken in its strip.

#include "ScreenTour.h"
#include "ScreenTourEditorSupport.h"
#include "ScreenTourSteps.h"

#include "Community/Editor/VLComEditTableViewController.h"
#include "UIKit/CameraCaptureViewController.h"
#include "UIKit/PhotoCropViewController.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UIControl.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UserInput.h"

namespace {

UIAlertAction* actionTitled(UIAlertController& alert, const QString& title, qint64* index) {
  for (qint64 i = 0; i < qint64(alert.actions().size()); ++i) {
    if (alert.actions()[size_t(i)]->title() == title) {
      *index = i;
      return alert.actions()[size_t(i)].get();
    }
  }
  return nullptr;
}

bool cameraShot(ScreenTour& tour) {
  auto editor = ScreenTourEditorSupport::openEditor(tour);
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  editor->showImagePicker();
  tour.settle();
  auto alert = std::dynamic_pointer_cast<UIAlertController>(ScreenTourEditorSupport::shownOver(*editor));
  qint64 cameraIndex = -1;
  if (!alert || !actionTitled(*alert, QStringLiteral("拍照"), &cameraIndex)) {
    return tour.fail(QStringLiteral("no \"拍照\" in the source choice"));
  }
  if (!tour.save(QStringLiteral("community-editor-source-camera"))) return false;
  alert->actionTapped(cameraIndex);
  // The alert goes first, then the camera comes up: two animations, one after the other.
  tour.settle();
  tour.settle();
  auto picker = std::dynamic_pointer_cast<UIImagePickerController>(ScreenTourEditorSupport::shownOver(*editor));
  auto page = picker ? std::dynamic_pointer_cast<CameraCaptureViewController>(picker->topViewController()) : nullptr;
  if (!page) return tour.fail(QStringLiteral("the camera did not open"));
  if (!tour.save(QStringLiteral("camera-capture"))) return false;
  page->takePicture();
  tour.settle();
  if (!std::dynamic_pointer_cast<PhotoCropViewController>(picker->topViewController())) {
    return tour.fail(QStringLiteral("no crop page after the shot"));
  }
  if (!tour.save(QStringLiteral("camera-crop"))) return false;
  auto* choose = dynamic_cast<UIControl*>(UserInput::findByText(QStringLiteral("选取")));
  if (!choose) return tour.fail(QStringLiteral("no \"选取\" on the crop page"));
  choose->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  tour.settle();
  return tour.save(QStringLiteral("community-editor-camera-shot"));
}

bool cameraSteps(ScreenTour& tour) {
  const bool done = ScreenTourEditorSupport::useStillCamera(tour, 7) && cameraShot(tour);
  ScreenTourEditorSupport::stopStillCamera();
  tour.backToRoot();
  return done;
}

}  // namespace

namespace ScreenTourSteps {

void addCameraSteps(ScreenTour& tour) { tour.addStep(QStringLiteral("community-editor-camera"), cameraSteps); }

}  // namespace ScreenTourSteps
