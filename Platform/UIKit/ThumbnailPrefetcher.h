#pragma once
// Runs loads of pictures ahead of need on one worker thread of its own. A request lists its paths nearest first
// and goes before what earlier requests left queued; the queue keeps at most kQueueLimit paths and drops the
// stalest, so a fast scroll never keeps the worker busy with rows already gone. A load must be safe off the main
// thread. While it has work it counts as the main run loop's external work. `cancel` forgets the queue and waits
// for the load in hand; so does destruction. Any thread.

#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <deque>
#include <functional>
#include <mutex>

class ThumbnailPrefetcher {
public:
  using Load = std::function<void(const QString& path)>;
  static constexpr qsizetype kQueueLimit = 200;

  ThumbnailPrefetcher();
  ~ThumbnailPrefetcher();
  ThumbnailPrefetcher(const ThumbnailPrefetcher&) = delete;
  ThumbnailPrefetcher& operator=(const ThumbnailPrefetcher&) = delete;

  void request(const QStringList& paths, const Load& load);
  void cancel();

private:
  struct Job {
    QString path;
    Load load;
  };

  void work();
  void forgetQueue();

  std::mutex mutex_;
  std::deque<Job> queue_;
  bool working_ = false;
  QThreadPool pool_;
};
