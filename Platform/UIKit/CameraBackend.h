#pragma once
// The camera's face: what the camera plugin (Qt Multimedia) and the still-picture source both offer. A capture is
// one open camera: it hands the viewfinder its frames and, on `capture`, one picture as stored with the
// transformation that turns it upright. Every callback comes on the main thread, after the call that caused it
// returned. The plugin exports a single C function, named by kCameraBackendEntry, returning the process's backend.

#include <QImage>
#include <QImageIOHandler>
#include <QString>
#include <functional>
#include <memory>

class CameraCapture {
public:
  struct Client {
    std::function<void(const QImage& frame)> frame;
    std::function<void(const QImage& stored, QImageIOHandler::Transformations upright)> captured;
    std::function<void(const QString& error)> failed;
  };

  virtual ~CameraCapture() = default;
  virtual void capture() = 0;
};

class CameraBackend {
public:
  virtual ~CameraBackend() = default;
  virtual bool hasVideoInput() = 0;
  // The default camera, started; null when there is none.
  virtual std::unique_ptr<CameraCapture> openDefaultCamera(CameraCapture::Client client) = 0;
};

using CameraBackendEntry = CameraBackend* (*)();
inline constexpr char kCameraBackendEntry[] = "vorlaCameraBackend";
