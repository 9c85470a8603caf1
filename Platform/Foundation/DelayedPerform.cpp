/*
 * Keeps a list of pending run loop tasks for each target, so that they can be cancelled by target
 * and selector. An entry leaves the list when its task starts or is cancelled, and a target
 * without entries leaves the map. Targets serve only as keys and are not dereferenced.
 */
#include "DelayedPerform.h"

#include <map>
#include <vector>

namespace {

struct Request {
  QString selector;
  RunLoop::TaskId id;
};

std::map<const void*, std::vector<Request>>& requests() {
  static std::map<const void*, std::vector<Request>> pending;
  return pending;
}

void forget(const void* target, RunLoop::TaskId id) {
  auto found = requests().find(target);
  if (found == requests().end()) return;
  std::erase_if(found->second, [id](const Request& r) { return r.id == id; });
  if (found->second.empty()) requests().erase(found);
}

}  // namespace

namespace DelayedPerform {

void performAfterDelay(const void* target, const QString& selector, double delay, RunLoop::Task task) {
  // The task needs its own id, which is known only once schedule() has returned, so both share a
  // box filled afterwards.
  auto id = std::make_shared<RunLoop::TaskId>(0);
  *id = RunLoop::main().schedule(delay, TimerModes::Default, [target, id, task = std::move(task)] {
    // Done before the task runs, so the task no longer counts as pending and may request itself
    // again.
    forget(target, *id);
    task();
  });
  requests()[target].push_back({selector, *id});
}

void cancelPreviousPerformRequests(const void* target, const QString& selector) {
  auto found = requests().find(target);
  if (found == requests().end()) return;
  auto& list = found->second;
  for (auto it = list.begin(); it != list.end();) {
    if (selector.isEmpty() || it->selector == selector) {
      RunLoop::main().cancel(it->id);
      it = list.erase(it);
    } else {
      ++it;
    }
  }
  if (list.empty()) requests().erase(found);
}

int pendingCount(const void* target) {
  auto found = requests().find(target);
  return found == requests().end() ? 0 : int(found->second.size());
}

}  // namespace DelayedPerform
