#pragma once
// Whether the content server itself answers: a short GET sent synchronously on the calling thread, used at
// start-up and when the network comes back. Any non-empty body counts; the status and errors are not looked at.

#include <QString>

class ServerProbe {
public:
  static constexpr double kTimeoutInterval = 5.0;

  // Blocks the caller for up to the time-out.
  static bool answers(const QString& url);

private:
  ServerProbe() = delete;
};
