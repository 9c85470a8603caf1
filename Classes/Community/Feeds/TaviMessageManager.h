#pragma once
// The community layer's push glue, one per process. It owns the push message handler (made by the maker the
// shell registers before the first use; without one every forwarding call does nothing), keeps the community app
// key and forwards the device token, community pushes and the push-alias calls to the handler. handleUserInfo
// opens what a community push names, after the community login gate:
// - "TaviFeedDetailViewController" with "feed_id" (and "comment_id"): the post, presented inside a new
//   TaviNavigationController on the top-most presented screen;
// - "TaviRemoteNoticeViewController": the administrator notices (TaviRemoteNoticeRoute), presented inside a new
//   TaviNavigationController on the top-most presented screen;
//   both stacks wear the "话题" tab's dark bar, so that every screen pushed there reads as it does from "发现";
// - anything else, or a payload without "tvwsq": nothing.
// Payloads are outside input: an id opens only as a short string of the service's id form (isServiceId); a
// comment id that is not one is dropped. Every community push posts "kTaviRemoteNotificationReceivedNotification"
// with the payload, whether or not it is opened. Main thread only.

#include "Foundation/TestResetKey.h"
#include "Kits/CommunityMessageDelegate.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class UIViewController;

class TaviMessageManager {
public:
  using HandlerMaker = std::function<std::shared_ptr<CommunityMessageDelegate>()>;
  using AliasResponse = CommunityMessageDelegate::AliasResponse;

  static inline const QString kRemoteNotificationReceivedNotification =
      QStringLiteral("kTaviRemoteNotificationReceivedNotification");
  static inline const QString kCommunityPushKey = QStringLiteral("tvwsq");
  static inline const QString kOpenControllerKey = QStringLiteral("zuvo_comm_afteropen_controller");
  static inline const QString kFeedDetailName = QStringLiteral("TaviFeedDetailViewController");
  static inline const QString kRemoteNoticeName = QStringLiteral("TaviRemoteNoticeViewController");
  static inline const QString kFeedIdKey = QStringLiteral("feed_id");
  static inline const QString kCommentIdKey = QStringLiteral("comment_id");
  static constexpr int kMaxIdLength = 64;
  // The post detail's show type that scrolls to the pushed comment.
  static constexpr qint32 kCommentShowType = 1;

  static TaviMessageManager& shareInstance();
  // Registered before the first use of the manager, which makes the handler with it.
  static void setHandlerMaker(HandlerMaker maker);

  static void setMessageDelegate(std::shared_ptr<CommunityMessageDelegate> handler);
  static void setAppkey(const QString& appKey);
  static void startWithOptions(const QVariantMap& launchOptions);
  static void registerDeviceToken(const QByteArray& deviceToken);
  static void didReceiveRemoteNotification(const QVariantMap& payload);
  static void addAlias(const QString& alias, const QString& type, AliasResponse response);
  static void removeAlias(const QString& alias, const QString& type, AliasResponse response);
  static void handleUserInfo(const QVariantMap& payload);

  // Whether a payload value is an id of the service's form: a string of 1 to kMaxIdLength letters, digits, "_"
  // or "-" (so it can never change the path or query of a request).
  static bool isServiceId(const QVariant& value);
  // The screen a push opens on: the root of the application's window, or the last screen it presents.
  static std::shared_ptr<UIViewController> topMostPresentedController();

  std::shared_ptr<CommunityMessageDelegate> messageDelegate() const { return messageDelegate_; }
  QString appKey() const { return appKey_; }

  // Forgets the manager and the maker (between test cases).
  static void reset(TestResetKey);

private:
  TaviMessageManager();
  static void openFeedDetail(const QString& feedId, const QString& commentId,
                             const std::shared_ptr<UIViewController>& presenter);
  static void openRemoteNotices(const std::shared_ptr<UIViewController>& presenter);

  std::shared_ptr<CommunityMessageDelegate> messageDelegate_;
  QString appKey_;
};
