#pragma once
// An answer the test server keeps back until the case lets it go, so that a case can act while a request is known
// to be unanswered, in place of a delay of real time. The server's thread waits inside the answer meanwhile and
// serves nothing else: a case lets go before it waits for another answer (at the latest after kLongestHold
// seconds, so that a case that never lets go does not hang the run). Later requests of the path are answered at
// once. Lasts until the server's overrides are cleared.

#include "DevServer.h"

#include <QSemaphore>
#include <QString>
#include <atomic>
#include <memory>

class HeldAnswer {
public:
  static constexpr int kLongestHold = 20;

  HeldAnswer(DevServer& server, const QString& method, const QString& path, const DevServerReply& reply);
  HeldAnswer(const HeldAnswer&) = delete;
  HeldAnswer& operator=(const HeldAnswer&) = delete;
  ~HeldAnswer() { release(); }

  // Whether a request has reached the server and waits.
  bool arrived() const { return gate_->arrived.load() > 0; }
  void release();

private:
  struct Gate {
    QSemaphore open;
    std::atomic<int> arrived{0};
    std::atomic<bool> released{false};
  };
  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};
