#pragma once
// A camera that always sees one still picture, read from a file: its viewfinder shows the picture and every shot
// is the picture as stored with its EXIF orientation. Tests and the picture tour take pictures with it on a
// machine without a camera. A file that does not read fails the capture.

#include "CameraBackend.h"

#include "Foundation/WeakPtrFactory.h"

class StillPictureCapture : public CameraCapture {
public:
  StillPictureCapture(const QString& path, Client client);

  // CameraCapture:
  void capture() override;

private:
  void deliverFrame();

  QString path_;
  Client client_;
  WeakPtrFactory<StillPictureCapture> weakFactory_{this};
};
