#pragma once
// The camera plugin's backend over Qt Multimedia: a camera exists when QMediaDevices lists a video input, and
// the default one is opened for each capture page. A device camera needs GStreamer's good plugins at run time.

#include "UIKit/CameraBackend.h"

class QtCameraBackend : public CameraBackend {
public:
  // CameraBackend:
  bool hasVideoInput() override;
  std::unique_ptr<CameraCapture> openDefaultCamera(CameraCapture::Client client) override;
};
