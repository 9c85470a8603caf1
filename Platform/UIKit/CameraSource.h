#pragma once
// Where the image picker's camera takes its pictures, chosen by the setting "cameraSource": "device" (the
// default) the machine's cameras through the camera plugin, opened at the first question about a camera; "none"
// no camera; anything else the path of a still picture file that every shot takes (StillPictureCapture). A
// camera exists when the plugin finds a video input, or when the still picture file exists. The camera
// authorisation status is class-level and settable, as the location manager's is (authorised by default).
// Main thread only.

#include "CameraBackend.h"

#include "Foundation/TestResetKey.h"

enum class AVAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class CameraSource {
public:
  enum class Kind { Device, StillPicture, None };

  CameraSource() = delete;

  static Kind kind();
  // The still picture's path; empty unless the kind is StillPicture.
  static QString stillPicturePath();
  static bool isCameraAvailable();
  // A started camera of the configured kind; null when there is none.
  static std::unique_ptr<CameraCapture> open(CameraCapture::Client client);

  static AVAuthorizationStatus authorizationStatus();
  static void setAuthorizationStatus(AVAuthorizationStatus status);
  static void reset(TestResetKey);
  // Whether the camera plugin has been opened (a launch leaves it closed).
  static bool isPluginLoaded();
};
