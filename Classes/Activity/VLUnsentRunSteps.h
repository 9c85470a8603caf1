#pragma once
// Steps of run check-ins that did not reach the server, kept per user and activity in the settings until that
// user's next check-in of the activity takes them along. They outlive the run screen and the process, and one
// user's steps never go out under another's id.

#include <QtGlobal>

class VLUnsentRunSteps {
public:
  VLUnsentRunSteps() = delete;

  static qint64 count(qint64 userId, qint64 activityId);
  // Adds `steps` to what the user already has waiting.
  static void keep(qint64 userId, qint64 activityId, qint64 steps);
  // What the user has waiting, forgotten from now on.
  static qint64 take(qint64 userId, qint64 activityId);
};
