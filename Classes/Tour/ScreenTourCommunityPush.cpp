/*
 * Each push goes out as one posted request, and the run loop turns until the answer lands or
 * ScreenTour::kAnswerLimit passes, so callers get a plain bool. The two queue methods differ only
 * in how they name the receiver. A push is queued first; answerAlert then polls the pending alerts
 * through waitFor.
 */
#include "ScreenTourCommunityPush.h"

#include "ScreenTour.h"

#include "Foundation/RunLoop.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLServerBase.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIControl.h"
#include "UIKit/UserInput.h"

#include <optional>

namespace {

std::shared_ptr<UIAlertView> visibleAlertTitled(const QString& title) {
  // A pending alert that is not on screen is passed over, so answerAlert keeps waiting until there
  // is something to picture.
  for (const auto& alert : UIAlertView::pendingAlerts())
    if (alert->title() == title && alert->isVisible()) return alert;
  return nullptr;
}

// The server's test route queues the request's payload for the channels it names.
bool postTestPush(const QJsonObject& request) {
  // Empty means no answer yet, which is what the wait below tests; a timeout leaves it empty and
  // counts as a refusal.
  std::optional<bool> taken;
  VLHTTPTool::postRequestWithUrlStr(
      VLServerBase::serverRoot() + QStringLiteral("/messaging/test/push"), request,
      [&taken](const QJsonValue&) { taken = true; }, [&taken](const NSError&) { taken = false; });
  RunLoop::main().runUntil([&] { return taken.has_value(); }, ScreenTour::kAnswerLimit);
  return taken.value_or(false);
}

}  // namespace

bool ScreenTourCommunityPush::waitFor(const std::function<bool()>& done) {
  RunLoop::main().beginExternalWork();  // frames from the hub are real input
  RunLoop::main().runUntil(done, ScreenTour::kAnswerLimit);
  RunLoop::main().endExternalWork();
  return done();
}

bool ScreenTourCommunityPush::queue(const QString& uid, const QJsonObject& payload) {
  return postTestPush(QJsonObject{{QStringLiteral("alias"), uid}, {QStringLiteral("payload"), payload}});
}

bool ScreenTourCommunityPush::queueForUser(qint64 userId, const QJsonObject& payload) {
  // The id travels as text, so one above 2^53 keeps its digits even where JSON numbers are read as
  // doubles.
  return postTestPush(
      QJsonObject{{QStringLiteral("userId"), QString::number(userId)}, {QStringLiteral("payload"), payload}});
}

bool ScreenTourCommunityPush::answerAlert(ScreenTour& tour, const QString& title, const QString& picture,
                                          const QString& button) {
  if (!waitFor([&] { return bool(visibleAlertTitled(title)); })) return tour.fail(QStringLiteral("no alert ") + title);
  tour.settle();
  // A failed save is only remembered, so the button is still tapped and the alert does not stay
  // up.
  const bool saved = tour.save(picture);
  auto* control = dynamic_cast<UIControl*>(UserInput::findByText(button));
  if (!control) return tour.fail(QStringLiteral("no button ") + button);
  control->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  tour.settle();
  return saved;
}
