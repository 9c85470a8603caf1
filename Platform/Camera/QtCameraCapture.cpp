/*
 * Wires one camera into a capture session and passes its frames, shots and errors to whichever
 * client callbacks are set. The connections are made before the camera starts and are queued, so
 * the callbacks run from this object's event loop. capture() only requests a shot; the picture or
 * the failure arrives later.
 */
#include "QtCameraCapture.h"

#include <QVideoFrame>

QtCameraCapture::QtCameraCapture(const QCameraDevice& device, Client client)
    : client_(std::move(client)), camera_(device) {
  session_.setCamera(&camera_);
  session_.setImageCapture(&imageCapture_);
  session_.setVideoSink(&sink_);
  connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
    if (client_.frame) client_.frame(frame.toImage());
  }, Qt::QueuedConnection);
  // The shot is upright as Qt hands it over: the session has applied the sensor's rotation.
  connect(&imageCapture_, &QImageCapture::imageCaptured, this, [this](int, const QImage& picture) {
    if (client_.captured) client_.captured(picture, QImageIOHandler::TransformationNone);
  }, Qt::QueuedConnection);
  connect(&imageCapture_, &QImageCapture::errorOccurred, this, [this](int, QImageCapture::Error, const QString& error) {
    if (client_.failed) client_.failed(error);
  }, Qt::QueuedConnection);
  connect(&camera_, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& error) {
    if (client_.failed) client_.failed(error);
  }, Qt::QueuedConnection);
  camera_.start();
}

QtCameraCapture::~QtCameraCapture() { camera_.stop(); }

void QtCameraCapture::capture() {
  if (imageCapture_.isReadyForCapture()) {
    imageCapture_.capture();
  } else if (client_.failed) {
    // Queued like the other failures, so the client is not called back from inside its own
    // capture(). If this object is destroyed first, the call is dropped.
    QMetaObject::invokeMethod(this, [this] { client_.failed(QStringLiteral("camera not ready")); },
                              Qt::QueuedConnection);
  }
}
