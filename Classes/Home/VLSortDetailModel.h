#pragma once
// Subscription state of a third-level category by its name, read from and written to the current session
// record. Subscribing and unsubscribing change the record in place; syncing with the server is the caller's.

#include <QString>
#include <optional>

class VLSortDetailModel {
public:
  VLSortDetailModel() = delete;

  // True when a flat subscription list holds a subscribed node of that name.
  static bool whetherThreeTypeSubscription(const QString& name);
  // Subscribe or unsubscribe the first node of that name among the four channel groups; both answer the node's
  // group index, or nothing when the name is not found (nothing changes then; group 0 is the subject group).
  static std::optional<qint64> threeTypeSubcription(const QString& name);
  static std::optional<qint64> threeTypeCancelSubcription(const QString& name);
};
