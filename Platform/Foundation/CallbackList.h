#pragma once
// A list of callbacks told in the order they were added, each registration held by the Subscription that add()
// returns. Callbacks may add or drop registrations while being told: one dropped meanwhile is not told, one added
// meanwhile waits for the next notify. A subscription that outlives its list does nothing. Main thread only (a
// debug check).

#include "DebugCheck.h"
#include "Subscription.h"
#include "WeakPtrFactory.h"

#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>
#include <vector>

template <class... Args>
class CallbackList {
public:
  using Callback = std::function<void(Args...)>;

  CallbackList() = default;
  CallbackList(const CallbackList&) = delete;
  CallbackList& operator=(const CallbackList&) = delete;

  [[nodiscard]] Subscription add(Callback callback) {
    VL_DCHECK_MAIN_THREAD();
    const quint64 id = nextId_++;
    callbacks_.emplace(id, std::make_shared<Callback>(std::move(callback)));
    return Subscription([list = weakFactory_.weakPtr(), id] {
      if (list) list->callbacks_.erase(id);
    });
  }

  void notify(Args... args) {
    VL_DCHECK_MAIN_THREAD();
    std::vector<std::pair<quint64, std::shared_ptr<Callback>>> snapshot(callbacks_.begin(), callbacks_.end());
    auto alive = weakFactory_.weakPtr();
    for (const auto& [id, callback] : snapshot) {
      if (!alive) return;
      if (callbacks_.count(id)) (*callback)(args...);
    }
  }

  bool empty() const { return callbacks_.empty(); }
  size_t size() const { return callbacks_.size(); }

private:
  std::map<quint64, std::shared_ptr<Callback>> callbacks_;
  quint64 nextId_ = 1;
  WeakPtrFactory<CallbackList> weakFactory_{this};
};
