#pragma once
// Who uses the application across launches: at launch the stored phone or third-party login runs again
// automatically (the local user's session comes back when it is refused or impossible, and the auto-login alert
// shows), or the local session is restored, or a first run starts one; a login that succeeds is archived and
// announced ("USER_RELOGIN_SUCCEED"); at termination the session of the moment is archived, except the blank
// start-up record of a launch that never brought the local session back, and so is the local user's at each
// change the user makes to it (VLSessionFiles::sessionChangedNotification). Owned by the application delegate,
// whose public session calls hand on to it; answers that come back once the delegate has gone are dropped.

#include "Foundation/Subscription.h"
#include "Kits/SocialAccount.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class AppDelegate;
class UIViewController;
class VLAllTypeInfoModel;
class VLCommonSingleValueModel;
class VLLoginSingle;

class VLSessionRestore {
public:
  explicit VLSessionRestore(AppDelegate& delegate) : delegate_(delegate) {}

  // The start-up record made before any archive was read, and the app-state record.
  void begin(const std::shared_ptr<VLLoginSingle>& record, std::shared_ptr<VLCommonSingleValueModel> state);
  std::shared_ptr<VLLoginSingle> launchRecord() const { return launchRecord_.lock(); }
  // The launch decision: automatic login, the local session, or a first run. `serverAnswers` probes the server;
  // it is asked only when a stored login needs it, so a launch with nobody logged in sends nothing before its
  // first frame.
  void restoreOrLogIn(const std::function<bool()>& serverAnswers, const std::shared_ptr<VLLoginSingle>& record,
                      const std::shared_ptr<VLAllTypeInfoModel>& tree);
  // Whether the launch's automatic login at the server has not answered yet.
  bool automaticLoginPending() const { return automaticLoginPending_; }
  // Archives the session of the moment as the process ends.
  void archiveAtTermination();

  void setLoginData(const QJsonObject& reply, const QString& userTel);
  // True when either archive was restored (one that does not decode is set aside).
  static bool setLocalData(const QString& loginSinglePath, const QString& threeModelPath);
  std::optional<SocialAccount> loginWithType(int type, const std::shared_ptr<UIViewController>& vc);
  void thirdPart(const QString& platform, const QString& openId, const QString& token);

private:
  std::weak_ptr<VLSessionRestore> weakRestore();
  void decide(const std::function<bool()>& serverAnswers, const std::shared_ptr<VLLoginSingle>& record,
              const std::shared_ptr<VLAllTypeInfoModel>& tree);
  // The automatic login answered: the work that waited for its token goes on.
  void automaticLoginAnswered();
  // A stored login that failed: none of its secrets stays, so that a logged-out sandbox has none to read.
  void forgetStoredLogin();
  void autoPhoneLogin(const QString& name, const QString& password, const std::shared_ptr<VLLoginSingle>& record);
  void autoAccountLogin(const QString& openid);
  // A refused or impossible automatic login: the local session comes back when it was archived.
  void restoreLocalSessionAfterFailedLogin();
  void showAutoLoginFailure();
  // The local user's session, unless it is the blank start-up record (see launchRecord_).
  void archiveLocalSession();
  // A change the user made: a logged-out session is archived on the loop's next turn, once for a burst of changes.
  void sessionChanged();
  void firstRunSession(const std::shared_ptr<VLLoginSingle>& record, const std::shared_ptr<VLAllTypeInfoModel>& tree);
  // A login reply names a user: a positive "userId".
  static bool isLoggedInReply(const QJsonValue& reply);

  AppDelegate& delegate_;
  std::shared_ptr<VLCommonSingleValueModel> state_;
  // While the start-up record is still the current one and the local session was never loaded in this process,
  // termination must not write it over the local user's archives.
  std::weak_ptr<VLLoginSingle> launchRecord_;
  bool localSessionLoaded_ = false;
  bool automaticLoginPending_ = false;
  Subscription sessionChanges_;
  Subscription pendingArchive_;
};
