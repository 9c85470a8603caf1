#pragma once
// Views that scrolled out of a list wait here by reuse identifier until an element of the same kind comes into
// view. A waiting view is prepared for reuse before it is handed out again; when none waits, the factory
// registered for the identifier makes a new one. Tables keep one pool for cells and one for section headers and
// footers; collection views one for cells and supplementary views.

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

template <class View>
class ReusePool {
public:
  using Factory = std::function<std::shared_ptr<View>(const QString& identifier)>;
  using Prepare = std::function<void(View& view)>;

  explicit ReusePool(Prepare prepareForReuse) : prepareForReuse_(std::move(prepareForReuse)) {}
  ReusePool(const ReusePool&) = delete;
  ReusePool& operator=(const ReusePool&) = delete;

  void registerFactory(const QString& identifier, Factory factory) { factories_[identifier] = std::move(factory); }

  // A waiting view, a new one from the factory, or null when neither exists.
  std::shared_ptr<View> dequeue(const QString& identifier) {
    auto& queue = queues_[identifier];
    if (!queue.empty()) {
      auto view = std::move(queue.back());
      queue.pop_back();
      prepareForReuse_(*view);
      return view;
    }
    auto factory = factories_.find(identifier);
    return factory == factories_.end() ? nullptr : factory->second(identifier);
  }

  // Views without an identifier are not reused.
  void enqueue(const QString& identifier, std::shared_ptr<View> view) {
    if (identifier.isEmpty() || !view) return;
    queues_[identifier].push_back(std::move(view));
  }

private:
  Prepare prepareForReuse_;
  std::map<QString, Factory> factories_;
  std::map<QString, std::vector<std::shared_ptr<View>>> queues_;
};

// Takes out of `shown` (the views of the elements on screen) every element `keep` says no to, and hands its view
// to `recycle`, which usually gives it back to a pool.
template <class Key, class View, class Keep, class Recycle>
void recycleViewsNotKept(std::map<Key, std::shared_ptr<View>>& shown, Keep keep, Recycle recycle) {
  for (auto it = shown.begin(); it != shown.end();) {
    if (keep(it->first)) {
      ++it;
      continue;
    }
    const Key key = it->first;
    auto view = std::move(it->second);
    it = shown.erase(it);
    recycle(key, view);
  }
}
