// The image picker's camera: which source there is, a shot from the still-picture source through the capture
// page (its orientation kept), the crop page after it when editing is allowed, an unauthorised camera, and the
// plugin that stays closed until a camera is first asked about.
#include "CraftedFiles.h"
#include "ImagePickerDriver.h"
#include "ScreenDriver.h"

#include "Foundation/Settings.h"
#include "UIKit/CameraCaptureViewController.h"
#include "UIKit/CameraSource.h"
#include "UIKit/UIImagePickerController.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// 60 x 40 upright, a red band at the top, stored turned a quarter left with EXIF orientation 6 as a phone held
// upright stores its shots.
QByteArray shotOnItsSide() {
  QImage upright(60, 40, QImage::Format_RGB32);
  upright.fill(Qt::white);
  // The temporary painter is destroyed at the end of this statement, so painting is over before
  // the image is transformed.
  QPainter(&upright).fillRect(0, 0, 60, 8, Qt::red);
  // The stored picture is 40 x 60 with the band down its left edge; orientation 6 tells a reader
  // to turn it a quarter clockwise, back to 60 x 40.
  return CraftedFiles::jpegWithExifOrientation(upright.transformed(QTransform().rotate(270)), 6);
}

// Gives the tests a still picture as the camera and a presenter on screen. A test presents the
// picker, presses the shutter, and reads what was handed over from the shared outcome, which keeps
// counting if the picker is presented again.
class CameraCaptureScreen : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    QFile file(stillPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(shotOnItsSide());
    file.close();
    // A file path as the setting selects the still-picture source. It has to be in place before a
    // picker is given the camera as its source.
    Settings::setValue(QStringLiteral("cameraSource"), stillPath);
    screen.show(presenter);
  }

  std::shared_ptr<UIImagePickerController> present(bool allowsEditing) {
    auto picker = std::make_shared<UIImagePickerController>();
    picker->setSourceType(UIImagePickerControllerSourceType::Camera);
    picker->setAllowsEditing(allowsEditing);
    picker->setDelegate(outcome);
    presenter->presentViewController(picker, true);
    screen.runFor(ImagePickerDriver::kSettleTime);
    return picker;
  }
  // Null when no picker is up or another page is on top. The pointer doesn't own the page, so
  // fetch it again after the picker has closed or been presented anew.
  CameraCaptureViewController* capturePage() const {
    auto* picker = driver.picker();
    return picker ? dynamic_cast<CameraCaptureViewController*>(picker->topViewController().get()) : nullptr;
  }
  void pressShutter() {
    screen.tap(screen.findByAccessibilityLabel(QStringLiteral("拍照")));
    screen.runFor(ImagePickerDriver::kSettleTime);
  }

  QTemporaryDir folder;
  // Initialised from folder, as driver is from screen, so the order of these members matters.
  QString stillPath = folder.filePath(QStringLiteral("shot.jpg"));
  ScreenDriver screen;
  ImagePickerDriver driver{screen};
  std::shared_ptr<UIViewController> presenter = std::make_shared<UIViewController>();
  std::shared_ptr<ImagePickerOutcome> outcome = std::make_shared<ImagePickerOutcome>();
};

}  // namespace

TEST_F(CameraCaptureScreen, TheSettingChoosesTheCamera) {
  struct Case {
    QString source;
    CameraSource::Kind kind;
    bool available;
  };
  // The kind follows from the setting's text alone, while availability needs a readable picture: a
  // missing file and a folder both count as still pictures but are unavailable.
  for (const Case& c : {Case{QStringLiteral("none"), CameraSource::Kind::None, false},
                        Case{stillPath, CameraSource::Kind::StillPicture, true},
                        Case{folder.filePath(QStringLiteral("missing.jpg")), CameraSource::Kind::StillPicture, false},
                        Case{folder.path(), CameraSource::Kind::StillPicture, false}}) {
    SCOPED_TRACE(c.source.toStdString());
    Settings::setValue(QStringLiteral("cameraSource"), c.source);
    EXPECT_EQ(CameraSource::kind(), c.kind);
    EXPECT_EQ(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera), c.available);
    auto picker = std::make_shared<UIImagePickerController>();
    picker->setSourceType(UIImagePickerControllerSourceType::Camera);
    // Asking for an unavailable camera doesn't take: the picker reports another source type and
    // has no capture page.
    EXPECT_EQ(picker->sourceType() == UIImagePickerControllerSourceType::Camera, c.available);
    EXPECT_EQ(std::dynamic_pointer_cast<CameraCaptureViewController>(picker->topViewController()) != nullptr,
              c.available);
  }
}

TEST_F(CameraCaptureScreen, AShotHandsOverThePictureAsTakenWithItsOrientation) {
  present(false);
  auto* page = capturePage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->isCameraOpen());
  ASSERT_TRUE(page->viewfinder()->image()) << "the viewfinder shows what the camera sees";
  EXPECT_EQ(page->viewfinder()->image()->size(), CGSize(60, 40));
  EXPECT_FALSE(screen.saveScreenshot(QStringLiteral("camera-capture.png")).isEmpty());

  pressShutter();
  ASSERT_EQ(outcome->picked.size(), 1u);
  const auto original = outcome->picked[0].originalImage;
  ASSERT_TRUE(original);
  EXPECT_EQ(original->imageOrientation(), UIImageOrientation::Right);
  EXPECT_EQ(original->size(), CGSize(60, 40));
  // The point (30, 2) lies in the band, rows 0 to 7, once the picture is upright; unturned it
  // would be white. White is high in red too, so the low green is what proves the band. JPEG is
  // lossy, hence limits, not exact colours.
  EXPECT_GT(original->qImage().pixelColor(30, 2).red(), 200);
  EXPECT_LT(original->qImage().pixelColor(30, 2).green(), 80) << "the red band is on top";
  EXPECT_EQ(outcome->picked[0].editedImage, nullptr);
  EXPECT_EQ(driver.picker(), nullptr);
}

TEST_F(CameraCaptureScreen, EditingShowsTheCropPageAfterTheShot) {
  present(true);
  pressShutter();
  ASSERT_NE(driver.cropPage(), nullptr);
  // With editing on, the shot alone hands nothing over; the choose button does.
  EXPECT_TRUE(outcome->picked.empty());
  ASSERT_TRUE(driver.pressChoose());
  ASSERT_EQ(outcome->picked.size(), 1u);
  EXPECT_EQ(outcome->picked[0].originalImage->size(), CGSize(60, 40));
  ASSERT_TRUE(outcome->picked[0].editedImage);
  // The crop is a square on the shorter side: 60 x 40 gives 40 x 40.
  EXPECT_EQ(outcome->picked[0].editedImage->size(), CGSize(40, 40));
}

TEST_F(CameraCaptureScreen, AnUnauthorisedCameraStaysClosedAndCancelCloses) {
  for (auto status : {AVAuthorizationStatus::Denied, AVAuthorizationStatus::Restricted}) {
    // Set before presenting, so that the capture page finds the camera barred when it opens.
    CameraSource::setAuthorizationStatus(status);
    present(false);
    auto* page = capturePage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isCameraOpen());
    EXPECT_FALSE(page->shutterButton()->isEnabled());
    pressShutter();
    EXPECT_TRUE(outcome->picked.empty());
    ASSERT_TRUE(driver.pressCancel());
    EXPECT_EQ(driver.picker(), nullptr);
  }
  // One cancel for each of the two statuses, as both rounds share the outcome.
  EXPECT_EQ(outcome->cancels, 2);
}

namespace {

bool multimediaMapped() {
  // Linux lists the libraries mapped into the process here. If the file can't be opened the answer
  // is false.
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

// In a process of its own: Qt Multimedia is mapped only once a device camera is asked about.
void askAboutTheDeviceCamera() {
  Settings::setValue(QStringLiteral("cameraSource"), QStringLiteral("device"));
  // The exit code names the step that failed: 2 for mapped or loaded at the start, 3 for mapped by
  // making a picker, 4 for not both mapped and loaded after the question.
  if (multimediaMapped() || CameraSource::isPluginLoaded()) std::_Exit(2);
  auto picker = std::make_shared<UIImagePickerController>();
  if (multimediaMapped()) std::_Exit(3);
  UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera);
  std::_Exit(multimediaMapped() && CameraSource::isPluginLoaded() ? 0 : 4);
}

}  // namespace

// googletest runs suites whose names end in DeathTest first, before other tests here can ask about
// a camera.
TEST(CameraPluginDeathTest, QtMultimediaIsMappedOnlyWhenADeviceCameraIsAskedAbout) {
  EXPECT_EXIT(askAboutTheDeviceCamera(), ::testing::ExitedWithCode(0), "");
}
