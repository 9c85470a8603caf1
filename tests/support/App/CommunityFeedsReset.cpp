// Every case starts with the community toasts at their default place and no image-view class registered.
#include "Community/Feeds/TaviImageView.h"
#include "Community/Feeds/TaviiToastSettings.h"

#include "TestEnvironment.h"
#include "TestResets.h"

namespace {

const bool communityFeedsResetRegistered = [] {
  TestEnvironment::registerPerTestReset([] {
    TaviiToastSettings::reset(TestResets::key());
    TaviImageView::reset(TestResets::key());
  });
  return true;
}();

}  // namespace
