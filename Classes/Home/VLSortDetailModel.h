#pragma once
// Subscription state of a third-level category by its name, read from and written to the current session
// record. Subscribing and unsubscribing change the record in place; syncing with the server is the caller's.

#include <QString>

class VLSortDetailModel {
public:
  VLSortDetailModel() = delete;

  // True when a flat subscription list holds a subscribed node of that name.
  static bool whetherThreeTypeSubscription(const QString& name);
  // Subscribe or unsubscribe the first node of that name among the four channel groups; both answer the node's
  // group index (0 when the name is not found, and nothing changes then).
  static qint64 threeTypeSubcription(const QString& name);
  static qint64 threeTypeCancelSubcription(const QString& name);
};
