#pragma once
// What the tour's push pictures share: waiting with the messaging hub's frames taken as real input, asking the
// server to push a payload to this device's community alias or to a user, and answering an alert as a user does.

#include <QJsonObject>
#include <QString>
#include <functional>

class ScreenTour;

class ScreenTourCommunityPush {
public:
  ScreenTourCommunityPush() = delete;

  // Runs the clock until `done` holds or the tour's answer limit passes; answers `done()`.
  static bool waitFor(const std::function<bool()>& done);
  // True once the server took the push for the channels bound to `uid`.
  static bool queue(const QString& uid, const QJsonObject& payload);
  // True once the server took the push for the channels of the user `userId`.
  static bool queueForUser(qint64 userId, const QJsonObject& payload);
  // Waits for the alert titled `title`, saves it as `picture` and taps `button`; false (with the tour told why)
  // when it does not come or has no such button.
  static bool answerAlert(ScreenTour& tour, const QString& title, const QString& picture, const QString& button);
};
