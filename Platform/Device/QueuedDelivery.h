#pragma once
// Hands updates from a source on the main run loop to a caller's handler on the caller's operation queue (the
// main queue when none is given), as the motion services do. Once close() returns the handler has been
// dropped and no call of it is running or will run: close() waits for a call in progress on another thread, so
// a handler must not wait for the main thread (hopping to it asynchronously is fine). A handler may close its
// own delivery. Updates keep their order on a serial queue.

#include "Foundation/Dispatch.h"
#include "Foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <mutex>

template <class... Args>
class QueuedDelivery {
public:
  using Handler = std::function<void(Args...)>;

  QueuedDelivery(std::shared_ptr<OperationQueue> queue, Handler handler)
      : gate_(std::make_shared<Gate>()), queue_(std::move(queue)) {
    gate_->handler = std::move(handler);
  }
  ~QueuedDelivery() { close(); }
  QueuedDelivery(const QueuedDelivery&) = delete;
  QueuedDelivery& operator=(const QueuedDelivery&) = delete;

  void deliver(Args... args) {
    auto call = [gate = gate_, args...] {
      std::lock_guard lock(gate->mutex);
      // A copy: the handler may close the delivery, which drops the original.
      const Handler handler = gate->handler;
      if (handler) handler(args...);
    };
    if (queue_) {
      queue_->addOperationWithBlock(std::move(call));
    } else {
      RunLoop::main().post(std::move(call));
    }
  }

  void close() {
    std::lock_guard lock(gate_->mutex);
    gate_->handler = nullptr;
  }

private:
  struct Gate {
    std::recursive_mutex mutex;
    Handler handler;
  };
  std::shared_ptr<Gate> gate_;
  std::shared_ptr<OperationQueue> queue_;
};
