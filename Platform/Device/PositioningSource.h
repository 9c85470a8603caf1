#pragma once
// Fixes from the machine's positioning service, through the device-sensors plugin (Qt Positioning) where a
// positioning plugin is installed; createDefault answers nullptr when there is none.

#include "LocationSource.h"

#include <memory>

class PositionFeed;

class PositioningSource : public LocationSource {
public:
  static std::shared_ptr<PositioningSource> createDefault();
  explicit PositioningSource(std::unique_ptr<PositionFeed> feed);
  ~PositioningSource() override;

  // LocationSource:
  void start(FixHandler onFix, FailureHandler onFailure) override;
  void stop() override;
  void setDesiredAccuracy(double accuracy) override;

private:
  std::unique_ptr<PositionFeed> feed_;
};
