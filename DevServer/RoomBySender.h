#pragma once
// What one receiver holds of each sender, within the receiver's one bound: when the room is full, the sender
// holding the most gives way (its oldest goes), unless the sender who would add holds as much once it has added;
// then that sender gives way itself. So a flood takes its own sender's room, never another's. Not thread-safe:
// its owner's lock guards it.

#include <QString>
#include <map>
#include <optional>
#include <set>
#include <utility>

class RoomBySender {
public:
  void add(const QString& sender, qint64 room);
  void remove(const QString& sender, qint64 room);
  qint64 total() const { return total_; }
  qint64 of(const QString& sender) const;

  // Who gives way for `room` more from `sender` within `bound`: nothing when it fits.
  std::optional<QString> givesWay(const QString& sender, qint64 room, qint64 bound) const;

private:
  // A map, not a hash: most receivers hear from one sender or a few, and a hash's table is a kilobyte or more.
  std::map<QString, qint64> bySender_;
  std::set<std::pair<qint64, QString>> ordered_;  // (room, sender), the least first
  qint64 total_ = 0;
};
