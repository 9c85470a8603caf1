/*
 * Turns the camera setting into an open capture. The setting is read anew at each question, while
 * the authorisation status and the plugin's backend live in one process-wide state. The backend is
 * resolved on first need, by isCameraAvailable, which open also goes through.
 */
#include "CameraSource.h"

#include "Foundation/PluginLoader.h"
#include "StillPictureCapture.h"

#include "Foundation/DebugCheck.h"
#include "Foundation/Settings.h"

#include <QFileInfo>

namespace {

const QString kCameraSourceKey = QStringLiteral("cameraSource");
const QString kDevice = QStringLiteral("device");
const QString kNone = QStringLiteral("none");

struct CameraState {
  AVAuthorizationStatus authorization = AVAuthorizationStatus::Authorized;
  bool triedPlugin = false;
  CameraBackend* backend = nullptr;
};

CameraState& state() {
  static CameraState camera;
  return camera;
}

CameraBackend* backend() {
  VL_DCHECK_MAIN_THREAD();
  CameraState& camera = state();
  if (!camera.triedPlugin) {
    // Set before resolving, so a failed load is remembered and not tried again; later calls answer
    // null at once.
    camera.triedPlugin = true;
    auto entry = reinterpret_cast<CameraBackendEntry>(
        PluginLoader::resolveEntry(QStringLiteral(VORLA_CAMERA_PLUGIN_NAME), QStringLiteral(VORLA_CAMERA_PLUGIN_BUILT),
                                   kCameraBackendEntry, "camera"));
    camera.backend = entry ? entry() : nullptr;
  }
  return camera.backend;
}

}  // namespace

CameraSource::Kind CameraSource::kind() {
  const QString source = Settings::stringValue(kCameraSourceKey, kDevice);
  // An empty setting counts as the device, not as an empty picture path.
  if (source == kDevice || source.isEmpty()) return Kind::Device;
  if (source == kNone) return Kind::None;
  return Kind::StillPicture;
}

QString CameraSource::stillPicturePath() {
  return kind() == Kind::StillPicture ? Settings::stringValue(kCameraSourceKey) : QString();
}

bool CameraSource::isCameraAvailable() {
  switch (kind()) {
    case Kind::None: return false;
    // A directory or a missing file means no camera.
    case Kind::StillPicture: return QFileInfo(stillPicturePath()).isFile();
    case Kind::Device: {
      CameraBackend* camera = backend();
      return camera && camera->hasVideoInput();
    }
  }
  return false;
}

std::unique_ptr<CameraCapture> CameraSource::open(CameraCapture::Client client) {
  // For the device kind this also proves backend() non-null, which the last line relies on. The
  // authorisation status isn't consulted here; CameraCaptureViewController checks it before
  // calling.
  if (!isCameraAvailable()) return nullptr;
  if (kind() == Kind::StillPicture) return std::make_unique<StillPictureCapture>(stillPicturePath(), std::move(client));
  return backend()->openDefaultCamera(std::move(client));
}

AVAuthorizationStatus CameraSource::authorizationStatus() { return state().authorization; }

void CameraSource::setAuthorizationStatus(AVAuthorizationStatus status) { state().authorization = status; }

// The plugin state is left alone, so a loaded backend stays in use.
void CameraSource::reset(TestResetKey) { state().authorization = AVAuthorizationStatus::Authorized; }

// Reads the state directly, since going through backend() would itself load the plugin.
bool CameraSource::isPluginLoaded() { return state().backend != nullptr; }
