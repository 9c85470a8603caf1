// The messaging kit in the picture tour, logged in: another device connects as the same account, the program
// shows the forced-offline alert, and the kit connects again.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Other/VLSessionFiles.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Kits/MessagingKit.h"
#include "UIKit/UIAlertView.h"

namespace {

// Frames from the hub are real input: the clock follows real time while the tour waits for them.
bool waitForHub(const std::function<bool()>& predicate) {
  RunLoop::main().beginExternalWork();
  const bool met = RunLoop::main().runUntil(predicate, ScreenTour::kAnswerLimit);
  RunLoop::main().endExternalWork();
  return met;
}

bool connectedAs(MessagingKit& kit) { return kit.connectionStatus() == MessagingConnectionStatus::Connected; }

bool loggedInElsewhere(ScreenTour& tour) {
  auto& kit = MessagingKit::sharedKit();
  if (!waitForHub([&] { return connectedAs(kit); })) return tour.fail(QStringLiteral("messaging is not connected"));
  tour.backToRoot();
  MessagingKit otherDevice(Sandbox::temporaryDirectory() + QStringLiteral("/tour-other-device"));
  otherDevice.connectWithToken(VLSessionFiles::userToken(), {}, {}, {});
  if (!waitForHub([] { return !UIAlertView::pendingAlerts().empty(); }))
    return tour.fail(QStringLiteral("no forced-offline alert"));
  tour.settle();
  if (!tour.save(QStringLiteral("messaging-forced-offline"))) return false;
  UIAlertView::pendingAlerts().front()->buttonTapped(0);
  otherDevice.disconnect();
  kit.connectWithToken(VLSessionFiles::userToken(), {}, {}, {});
  if (!waitForHub([&] { return connectedAs(kit); })) return tour.fail(QStringLiteral("no reconnection"));
  tour.settle();
  return true;
}

}  // namespace

namespace ScreenTourSteps {

void addMessagingSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("messaging-logged-in-elsewhere"), loggedInElsewhere);
}

}  // namespace ScreenTourSteps
