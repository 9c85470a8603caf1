#pragma once
// One open device camera: a capture session whose video sink feeds the viewfinder and whose image capture takes
// the shot. Qt Multimedia signals its frames and shots on its own threads; they reach the client through this
// object's context, on the main thread.

#include "UIKit/CameraBackend.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QObject>
#include <QVideoSink>

class QtCameraCapture : public QObject, public CameraCapture {
public:
  QtCameraCapture(const QCameraDevice& device, Client client);
  ~QtCameraCapture() override;

  // CameraCapture:
  void capture() override;

private:
  Client client_;
  QCamera camera_;
  QImageCapture imageCapture_;
  QVideoSink sink_;
  QMediaCaptureSession session_;
};
