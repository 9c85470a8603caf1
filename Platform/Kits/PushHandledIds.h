#pragma once
// The ids of the pushes the push kit has handed to the application, so that a push the hub sends again (its
// acknowledgement lost with a connection) is not shown twice. Bounded to the latest kLimit ids, more than the hub
// holds for one device, and kept in a file of the sandbox so that it survives a restart of the program. A file
// that cannot be read counts as empty; one that cannot be written leaves the ids in memory only.

#include <QSet>
#include <QString>
#include <deque>

class PushHandledIds {
public:
  static constexpr int kLimit = 512;

  // The file under the sandbox's Library.
  static QString defaultPath();

  explicit PushHandledIds(QString path);
  PushHandledIds(const PushHandledIds&) = delete;
  PushHandledIds& operator=(const PushHandledIds&) = delete;

  bool contains(qint64 pushId) const { return ids_.contains(pushId); }
  // Remembers the id, forgetting the oldest beyond the bound, and writes the file.
  void remember(qint64 pushId);

private:
  void load();
  void save() const;

  QString path_;
  std::deque<qint64> order_;  // the oldest first
  QSet<qint64> ids_;
};
