#pragma once
// What happens when a subscription screen goes away. A logged-in user's four flat subscription lists go to the
// server ("/subscri/changeUserFocus/<userId>", key "updateFocusStr") every time; the groups the screen changed
// are kept as pending for that user until a report is accepted, and only then are their channel pages told to
// reload ("FOCUS_UPDATE_<group + 1>", with isChangeInterest raised for them). A report that fails keeps the
// groups pending (the lists themselves are in the session record), shows a toast and goes out again with the next
// screen's leaving. A logged-out user's changes are local: the pages are told at once and nothing is sent.
// Pending groups outlive the screens, which are made anew per visit. Main thread only.

#include "Foundation/TestResetKey.h"

#include <QJsonObject>
#include <QString>
#include <array>

class VLLoginSingle;

class VLSubscriptionSync {
public:
  static constexpr int kGroupCount = 4;
  // Slot g for group g: 0 subject, 1 ability, 2 planning, 3 interest.
  using Groups = std::array<bool, kGroupCount>;

  static inline const QString kFailureText = QStringLiteral("订阅同步失败,请检查网络设置");

  VLSubscriptionSync() = delete;

  // The leaving of a subscription screen whose pages changed `changed`.
  static void screenDidLeave(const Groups& changed);
  // Groups of a user still waiting for an accepted report.
  static Groups pendingGroups(qint64 userId);
  // "updateFocusStr": the ids of each group's flat list in the user's order; a group the record lacks is empty.
  static QJsonObject reportParameters(const VLLoginSingle& record);

  // Forgets every pending group.
  static void reset(TestResetKey);

private:
  static void send(qint64 userId);
  // Tells the channel pages of the changed groups to reload.
  static void notify(const Groups& changed);
};
