// The administrator notices in the picture tour (logged in): an administrator's notice pushed to this device
// while the application is active, whose "查看" presents the notices after the community login gate; and the
// notices reached by the user's road, the "话题" tab's "发现" and its "通知" button.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"
#include "ScreenTourCommunityPush.h"

#include "Foundation/RunLoop.h"
#include "Kits/CommunitySession.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UserInput.h"

#include <QJsonObject>

namespace {

constexpr int kRemoteNoticeTopicTab = 1;

QJsonObject administratorNoticePush() {
  return {{QStringLiteral("aps"),
           QJsonObject{{QStringLiteral("alert"), QStringLiteral("管理员通知：社区公约已更新，请大家文明发言。")}}},
          {QStringLiteral("tvwsq"), 1},
          {QStringLiteral("zuvo_comm_afteropen_controller"), QStringLiteral("TaviRemoteNoticeViewController")}};
}

// The notices' title over their rows (the sample notices' sender).
bool noticesShown() {
  return UserInput::findByText(QStringLiteral("管理员通知")) && UserInput::findByText(QStringLiteral("社团管理员"));
}

bool saveNotices(ScreenTour& tour, const QString& picture) {
  if (!ScreenTourCommunityPush::waitFor(noticesShown))
    return tour.fail(QStringLiteral("the administrator notices did not show"));
  tour.settle();
  return tour.save(picture);
}

bool noticePushWhileActive(ScreenTour& tour) {
  const QString uid = CommunitySession::sharedSession().uid();
  if (uid.isEmpty()) return tour.fail(QStringLiteral("no community user"));
  for (const auto& alert : UIAlertView::pendingAlerts()) alert->dismissWithClickedButtonIndex(0, false);
  tour.backToRoot();
  if (!ScreenTourCommunityPush::queue(uid, administratorNoticePush()))
    return tour.fail(QStringLiteral("the server took no push"));
  if (!ScreenTourCommunityPush::answerAlert(tour, QStringLiteral("推送消息"), QStringLiteral("remote-notice-push-alert"),
                                            QStringLiteral("忽略")))
    return false;
  if (!ScreenTourCommunityPush::answerAlert(tour, QStringLiteral("收到一条通知"),
                                            QStringLiteral("remote-notice-push-community-alert"), QStringLiteral("查看")))
    return false;
  const bool saved = saveNotices(tour, QStringLiteral("remote-notices-from-push"));
  tour.backToRoot();
  return saved;
}

bool noticesFromDiscover(ScreenTour& tour) {
  tour.backToRoot();
  if (!tour.selectTab(kRemoteNoticeTopicTab)) return tour.fail(QStringLiteral("no 话题 tab"));
  if (!ScreenTour::tapText(QStringLiteral("发现"))) return tour.fail(QStringLiteral("no 发现 on the 话题 tab"));
  tour.settle();
  if (!ScreenTour::tapText(QStringLiteral("通知"))) return tour.fail(QStringLiteral("no 通知 on the discover menu"));
  RunLoop::main().runFor(1);
  const bool saved = saveNotices(tour, QStringLiteral("remote-notices-from-discover"));
  tour.backToRoot();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

void addCommunityRemoteNoticeSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("administrator notices from a push"), noticePushWhileActive);
  tour.addStep(QStringLiteral("administrator notices from 发现"), noticesFromDiscover);
}

}  // namespace ScreenTourSteps
