/*
 * Wraps the default video input in a QtCameraCapture that the caller owns, or returns null when
 * there is none.
 */
#include "QtCameraBackend.h"

#include "QtCameraCapture.h"

#include <QMediaDevices>

bool QtCameraBackend::hasVideoInput() { return !QMediaDevices::videoInputs().isEmpty(); }

std::unique_ptr<CameraCapture> QtCameraBackend::openDefaultCamera(CameraCapture::Client client) {
  const QCameraDevice device = QMediaDevices::defaultVideoInput();
  if (device.isNull()) return nullptr;
  return std::make_unique<QtCameraCapture>(device, std::move(client));
}

// C linkage lets the function be looked up by its plain name. The static backend is not the
// caller's to delete.
extern "C" Q_DECL_EXPORT CameraBackend* vorlaCameraBackend() {
  static QtCameraBackend backend;
  return &backend;
}
