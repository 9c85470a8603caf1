/*
 * Records which subscription groups a user has changed and settles them against the server's
 * answers. For a logged-in user screenDidLeave stamps the changed groups and calls send, which
 * copies the stamps, posts the lists and, on success, compares that copy with the current stamps
 * before notify runs. All of this shares one process-wide SyncState keyed by user id, so an answer
 * that arrives after a change of login still settles the right user.
 */
#include "VLSubscriptionSync.h"

#include "Foundation/NSError.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLServerBase.h"
#include "Other/VLToast.h"
#include "Other/VLWhetherLoginModel.h"
#include "UIKit/UIWindow.h"

#include <QHash>

namespace {

// Each change of a group gets a new stamp, so that an accepted report clears only what it carried: a group
// changed again while the report was on its way stays pending.
using SyncStamps = std::array<quint64, VLSubscriptionSync::kGroupCount>;

struct SyncState {
  QHash<qint64, SyncStamps> pending;
  // Incremented before use, so no stamp is ever 0 and a 0 in a slot can stand for "not pending".
  quint64 lastStamp = 0;
};

SyncState& syncState() {
  static SyncState state;
  return state;
}

}  // namespace

void VLSubscriptionSync::screenDidLeave(const Groups& changed) {
  if (!VLWhetherLoginModel::userWhetherLogin()) {
    notify(changed);
    return;
  }
  const qint64 userId = VLLoginSingle::newinstance()->userID;
  SyncStamps& stamps = syncState().pending[userId];
  for (int g = 0; g < kGroupCount; ++g)
    if (changed[size_t(g)]) stamps[size_t(g)] = ++syncState().lastStamp;
  send(userId);
}

VLSubscriptionSync::Groups VLSubscriptionSync::pendingGroups(qint64 userId) {
  // A lookup by value returns zeros for an unknown user without adding an entry, unlike
  // operator[].
  const SyncStamps stamps = syncState().pending.value(userId, SyncStamps{});
  Groups groups{};
  for (int g = 0; g < kGroupCount; ++g) groups[size_t(g)] = stamps[size_t(g)] != 0;
  return groups;
}

QJsonObject VLSubscriptionSync::reportParameters(const VLLoginSingle& record) {
  // The position in the list identifies the group, so extra lists are cut off and absent ones are
  // padded with empty lists at the end.
  QList<VLPostParametersModel::NodeList> groups = record.userInterestNoStructArray.mid(0, kGroupCount);
  while (groups.size() < kGroupCount) groups.append(VLPostParametersModel::NodeList{});
  return VLPostParametersModel::setUserSubscriptionChangeParameters(groups, record.userID);
}

void VLSubscriptionSync::reset(TestResetKey) { syncState() = SyncState{}; }

void VLSubscriptionSync::send(qint64 userId) {
  const SyncStamps carried = syncState().pending.value(userId);
  const QString url = QStringLiteral("%1/subscri/changeUserFocus/%2").arg(VLServerBase::longBase()).arg(userId);
  // Sent outside any screen's request sender: the report is the session's, and its answer settles the pending
  // changes whichever screen is open by then.
  VLHTTPTool::postRequestWithUrlStr(
      url, reportParameters(*VLLoginSingle::newinstance()),
      [userId, carried](const QJsonValue&) {
        // Looked up afresh, since the hash may have changed since sending; if an earlier answer
        // removed the entry, this creates a zeroed one that is removed again below.
        SyncStamps& stamps = syncState().pending[userId];
        Groups accepted{};
        for (int g = 0; g < kGroupCount; ++g) {
          accepted[size_t(g)] = carried[size_t(g)] != 0;
          // Say group 0 was sent with stamp 5. If it still holds 5 it is cleared; if another
          // change made it 6 meanwhile, it stays pending, yet its page is still told about the
          // accepted report.
          if (stamps[size_t(g)] == carried[size_t(g)]) stamps[size_t(g)] = 0;
        }
        if (stamps == SyncStamps{}) syncState().pending.remove(userId);
        notify(accepted);
      },
      [](const NSError& error) {
        NSLog(QStringLiteral("fail:%1").arg(error.localizedDescription()));
        VLToast::show(UIWindow::keyWindow(), kFailureText);
      });
}

void VLSubscriptionSync::notify(const Groups& changed) {
  auto state = VLCommonSingleValueModel::newinstance();
  for (int g = 0; g < kGroupCount; ++g) {
    // One flag serves all four groups, so it is rewritten on each pass and must be set before that
    // group's notification goes out.
    state->isChangeInterest = changed[size_t(g)];
    if (changed[size_t(g)])
      NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("FOCUS_UPDATE_%1").arg(g + 1));
  }
}
