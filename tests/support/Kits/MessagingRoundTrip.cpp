#include "MessagingRoundTrip.h"

#include "TestEnvironment.h"

#include "Kits/MessagingKit.h"

#include <memory>
#include <optional>

bool MessagingRoundTrip::completes(MessagingKit& kit, double seconds) {
  // Shared with the answer, which may come after a wait that gave up.
  auto outcome = std::make_shared<std::optional<bool>>();
  kit.getBlacklistStatus(
      kit.currentUserId(), [outcome](int) { *outcome = true; }, [outcome](int) { *outcome = false; });
  return TestEnvironment::waitInRealTime([&] { return outcome->has_value(); }, seconds) && **outcome;
}
