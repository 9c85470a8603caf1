/*
 * Feeds accelerometer samples and errors from a sensor or a recording to a caller's handler. A
 * process-wide factory picks the source, each manager asks it once, and the source's callbacks go
 * through the current delivery to the caller's queue. A delivery exists exactly while updates are
 * active, so starting, stopping and interval changes all test it.
 */
#include "CMMotionManager.h"

#include "AccelerometerReplaySource.h"
#include "SensorAccelerometerSource.h"

#include "Foundation/Bundle.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"

#include <algorithm>

namespace {

CMMotionManager::SourceFactory& accelerometerSourceFactory() {
  static CMMotionManager::SourceFactory f = CMMotionManager::defaultSource;
  return f;
}

}  // namespace

// A kind other than "sensor" or "replay" gives no source, and an unset one counts as "sensor".
std::shared_ptr<AccelerometerSource> CMMotionManager::defaultSource() {
  const QString kind = Settings::stringValue(QStringLiteral("accelerometerSource"), QStringLiteral("sensor"));
  if (kind == QLatin1String("sensor")) return SensorAccelerometerSource::createDefault();
  if (kind != QLatin1String("replay")) return nullptr;
  const QString path = Settings::stringValue(
      QStringLiteral("accelerometerRecording"),
      Bundle::mainBundle().pathForResource(QStringLiteral("Recordings/accelerometer-walking"), QStringLiteral("csv")));
  auto source = AccelerometerReplaySource::fromFile(path);
  if (!source) SystemLog::write(QStringLiteral("accelerometer recording %1 holds no samples").arg(path));
  return source;
}

void CMMotionManager::setSourceFactory(SourceFactory f) { accelerometerSourceFactory() = std::move(f); }

void CMMotionManager::useDefaultSource() { accelerometerSourceFactory() = defaultSource; }

CMMotionManager::CMMotionManager() = default;

CMMotionManager::~CMMotionManager() { stopAccelerometerUpdates(); }

// The flag is set even when the factory yields nothing, so a failed attempt is not repeated, and a
// factory set later does not reach a manager that has already asked.
bool CMMotionManager::ensureSource() {
  if (!sourceMade_) {
    sourceMade_ = true;
    source_ = accelerometerSourceFactory() ? accelerometerSourceFactory()() : nullptr;
  }
  return source_ != nullptr;
}

bool CMMotionManager::isAccelerometerAvailable() { return ensureSource(); }

// An interval of 0.001 runs at 0.01, while 0.2 stays 0.2; the getter still returns the value as it
// was set.
double CMMotionManager::effectiveInterval() const { return std::max(updateInterval_, kFastestUpdateInterval); }

void CMMotionManager::setAccelerometerUpdateInterval(double interval) {
  updateInterval_ = interval;
  // An idle manager only stores the value, and the next start passes it on.
  if (isAccelerometerActive()) source_->setUpdateInterval(effectiveInterval());
}

void CMMotionManager::startAccelerometerUpdatesToQueue(std::shared_ptr<OperationQueue> queue,
                                                       CMAccelerometerHandler handler) {
  if (!ensureSource()) return;
  const bool running = isAccelerometerActive();
  // The old delivery is closed before its replacement exists, so the two handlers do not overlap.
  if (running) delivery_->close();
  delivery_ = std::make_unique<QueuedDelivery<std::optional<CMAccelerometerData>, NSError>>(std::move(queue),
                                                                                            std::move(handler));
  if (running) return;
  source_->start(
      effectiveInterval(),
      [weak = weakFactory_.weakPtr()](const CMAccelerometerData& data) {
        if (!weak || !weak->delivery_) return;
        // Stored before delivery, so a handler that polls the manager finds this sample or a newer
        // one. Errors and stopping leave the last sample in place.
        weak->latest_ = data;
        weak->delivery_->deliver(data, NSError());
      },
      [weak = weakFactory_.weakPtr()](const NSError& error) {
        if (weak && weak->delivery_) weak->delivery_->deliver(std::nullopt, error);
      });
}

void CMMotionManager::stopAccelerometerUpdates() {
  if (!delivery_) return;
  // The source stops first, so that it feeds nothing into a delivery being closed.
  source_->stop();
  delivery_->close();
  delivery_.reset();
}
