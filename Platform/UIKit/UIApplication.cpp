/*
 * Runs the application's state machine and passes system events on to the delegate and to
 * notification observers. Life-cycle calls move state_ between Active, Inactive and Background,
 * telling the delegate first and the observers second; terminated_ blocks further moves until
 * launch or reset. Status bar changes go through changeStatusBarFrame, which posts the frames and
 * lays out the root view. Registration answers are queued on the main run loop and tagged with
 * generation_, so reset can make them void.
 */
#include "UIApplication.h"

#include "UIScreen.h"
#include "UIViewController.h"
#include "UIWindow.h"

#include <algorithm>

#include "Foundation/InstallationId.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"

UIApplication& UIApplication::sharedApplication() {
  static UIApplication application;
  return application;
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const { return UIWindow::keyWindow(); }

// Status bar

CGRect UIApplication::statusBarFrame() const {
  if (statusBarHidden_) return CGRectZero;
  const CGFloat width = UIScreen::mainScreen().bounds().width();
  return CGRect(0, 0, width, inCall_ ? kInCallStatusBarHeight : kStatusBarHeight);
}

void UIApplication::setStatusBarHidden(bool hidden, bool animated) {
  if (hidden == statusBarHidden_) return;
  changeStatusBarFrame([this, hidden] { statusBarHidden_ = hidden; });
}

void UIApplication::setInCall(bool inCall) {
  if (inCall == inCall_) return;
  changeStatusBarFrame([this, inCall] { inCall_ = inCall; });
}

void UIApplication::setStatusBarOrientation(UIInterfaceOrientation orientation) {
  if (orientation == statusBarOrientation_) return;
  auto& center = NotificationCenter::defaultCenter();
  // Observers of the first notification still read the old orientation from the application and
  // find the coming one in the user info; for the second it is the other way round.
  center.postNotificationName(UIApplicationWillChangeStatusBarOrientationNotification, this,
                              {{UIApplicationStatusBarOrientationUserInfoKey, int(orientation)}});
  const auto previous = statusBarOrientation_;
  statusBarOrientation_ = orientation;
  center.postNotificationName(UIApplicationDidChangeStatusBarOrientationNotification, this,
                              {{UIApplicationStatusBarOrientationUserInfoKey, int(previous)}});
}

// The change runs twice, first to measure the coming frame and then for good, so it must set
// values and not toggle them. It may touch only inCall_ and statusBarHidden_, the two fields put
// back in between. When a call starts, the will-change notification carries height 40 while
// statusBarFrame() still answers 20; the did-change one carries 20 while it answers 40.
void UIApplication::changeStatusBarFrame(const std::function<void()>& change) {
  const CGRect oldFrame = statusBarFrame();
  auto& center = NotificationCenter::defaultCenter();
  // The will-change notification carries the frame to come, the did-change one the frame that was.
  const bool wasInCall = inCall_;
  const bool wasHidden = statusBarHidden_;
  change();
  const CGRect newFrame = statusBarFrame();
  inCall_ = wasInCall;
  statusBarHidden_ = wasHidden;
  center.postNotificationName(UIApplicationWillChangeStatusBarFrameNotification, this,
                              {{UIApplicationStatusBarFrameUserInfoKey, newFrame}});
  change();
  layOutRootViewForStatusBar();
  center.postNotificationName(UIApplicationDidChangeStatusBarFrameNotification, this,
                              {{UIApplicationStatusBarFrameUserInfoKey, oldFrame}});
}

void UIApplication::layOutRootViewForStatusBar() {
  // The taller bar of a call pushes the whole screen down by the extra height.
  auto window = keyWindow();
  if (!window) return;
  auto root = window->rootViewController();
  // A view not yet loaded is left alone, since asking for it here could load it too early.
  if (!root || !root->isViewLoaded()) return;
  // In a window 480 high, a call puts the root view at y 20 with height 460; when the call ends or
  // the bar is hidden, extra is 0 and the view fills the window again.
  const CGFloat extra = (!statusBarHidden_ && inCall_) ? kInCallStatusBarHeight - kStatusBarHeight : 0;
  const CGRect bounds = window->bounds();
  root->view()->setFrame(CGRect(0, extra, bounds.width(), bounds.height() - extra));
}

// URLs

bool UIApplication::canOpenURL(const QUrl& url) const {
  if (!url.isValid() || url.scheme().isEmpty()) return false;
  const QString installed = Settings::stringValue(QStringLiteral("installedURLSchemes"),
                                                  QStringLiteral("http,https,tel,telprompt,sms,mailto,itms-apps"));
  for (const QString& scheme : installed.split(u',', Qt::SkipEmptyParts)) {
    // Blanks around a scheme and its letter case don't matter, so "http, TEL" in the setting
    // accepts tel: as well.
    if (scheme.trimmed().compare(url.scheme(), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool UIApplication::openURL(const QUrl& url) {
  openedURLs_.append(url);
  if (!canOpenURL(url)) return false;
  if (openURLHandler_) openURLHandler_(url);
  // True says that the scheme is handled, even when no handler is set to receive the URL.
  return true;
}

// Notification registration

void UIApplication::registerUserNotificationSettings(const UIUserNotificationSettings& settings) {
  notificationSettings_ = settings;
  const quint64 generation = generation_;
  dispatchAsyncMain([this, generation, settings] {
    // A reset between the request and this turn has raised generation_, say from 0 to 1, so the
    // old answer doesn't reach a delegate set afterwards.
    if (generation != generation_ || !delegate_) return;
    delegate_->didRegisterUserNotificationSettings(*this, settings);
  });
}

void UIApplication::registerForRemoteNotifications() {
  registeredForRemoteNotifications_ = true;
  const quint64 generation = generation_;
  dispatchAsyncMain([this, generation] {
    // Unregistering before this turn also cancels the answer. The token is read now, not at the
    // time of the request.
    if (generation != generation_ || !delegate_ || !registeredForRemoteNotifications_) return;
    delegate_->didRegisterForRemoteNotificationsWithDeviceToken(*this, deviceToken());
  });
}

void UIApplication::registerForRemoteNotificationTypes(int types) {
  remoteNotificationTypes_ = types;
  registerForRemoteNotifications();
}

void UIApplication::unregisterForRemoteNotifications() {
  registeredForRemoteNotifications_ = false;
  remoteNotificationTypes_ = 0;
}

QByteArray UIApplication::deviceToken() const {
  // 32 bytes from the setting "deviceToken" (hex), or made at random at the installation's first launch and kept
  // in its sandbox: two sandboxes on one machine are two phones.
  const QByteArray configured = QByteArray::fromHex(Settings::stringValue(QStringLiteral("deviceToken")).toLatin1());
  // Only a setting that decodes to exactly 32 bytes, which takes 64 hex digits, is used; any other
  // length falls through to the installation's own token.
  if (configured.size() == kDeviceTokenSize) return configured;
  return InstallationId::value(QStringLiteral("deviceToken"), kDeviceTokenSize);
}

// Life cycle

bool UIApplication::launch(const QVariantMap& launchOptions) {
  // becomeActive returns early when the state is Active, so a relaunch has to start from Inactive.
  state_ = UIApplicationState::Inactive;
  terminated_ = false;
  const bool result = delegate_ ? delegate_->didFinishLaunchingWithOptions(*this, launchOptions) : true;
  NotificationCenter::defaultCenter().postNotificationName(UIApplicationDidFinishLaunchingNotification, this,
                                                           launchOptions);
  // The application becomes active whatever the delegate answered; the result is only passed back
  // to the caller.
  becomeActive();
  return result;
}

void UIApplication::becomeActive() {
  if (state_ == UIApplicationState::Active || terminated_) return;
  // Set before the calls, so the delegate and observers already see Active. resignActive does the
  // reverse and changes the state last, so they still see Active while being told that it is about
  // to end.
  state_ = UIApplicationState::Active;
  if (delegate_) delegate_->applicationDidBecomeActive(*this);
  NotificationCenter::defaultCenter().postNotificationName(UIApplicationDidBecomeActiveNotification, this);
}

void UIApplication::resignActive() {
  if (state_ != UIApplicationState::Active) return;
  if (delegate_) delegate_->applicationWillResignActive(*this);
  NotificationCenter::defaultCenter().postNotificationName(UIApplicationWillResignActiveNotification, this);
  state_ = UIApplicationState::Inactive;
}

void UIApplication::enterBackground() {
  if (state_ == UIApplicationState::Background || terminated_) return;
  // An active application passes through Inactive first, so the delegate hears of resigning before
  // the background; for an inactive one this call does nothing.
  resignActive();
  state_ = UIApplicationState::Background;
  if (delegate_) delegate_->applicationDidEnterBackground(*this);
  NotificationCenter::defaultCenter().postNotificationName(UIApplicationDidEnterBackgroundNotification, this);
}

void UIApplication::enterForeground() {
  // Without this test, becomeActive below would also activate an application that is merely
  // inactive.
  if (state_ != UIApplicationState::Background || terminated_) return;
  leaveBackground();
  becomeActive();
}

// Ends in Inactive, not Active, so that tapLocalNotification can deliver a push between the two
// halves of coming to the foreground.
void UIApplication::leaveBackground() {
  if (state_ != UIApplicationState::Background || terminated_) return;
  if (delegate_) delegate_->applicationWillEnterForeground(*this);
  NotificationCenter::defaultCenter().postNotificationName(UIApplicationWillEnterForegroundNotification, this);
  state_ = UIApplicationState::Inactive;
}

void UIApplication::terminate() {
  if (terminated_) return;
  if (delegate_) delegate_->applicationWillTerminate(*this);
  NotificationCenter::defaultCenter().postNotificationName(UIApplicationWillTerminateNotification, this);
  // Set after the farewell calls. From here on the other life-cycle calls do nothing until launch
  // or reset clears the flag.
  terminated_ = true;
  state_ = UIApplicationState::Background;
}

void UIApplication::receiveMemoryWarning() {
  if (delegate_) delegate_->applicationDidReceiveMemoryWarning(*this);
  NotificationCenter::defaultCenter().postNotificationName(UIApplicationDidReceiveMemoryWarningNotification, this);
}

void UIApplication::receiveRemoteNotification(const QVariantMap& userInfo) {
  if (delegate_) delegate_->didReceiveRemoteNotification(*this, userInfo);
}

void UIApplication::receiveLocalNotification(const QVariantMap& userInfo) {
  if (delegate_) delegate_->didReceiveLocalNotification(*this, userInfo);
}

qint64 UIApplication::presentLocalNotificationNow(UILocalNotification notification) {
  notification.identifier = nextNotificationIdentifier_++;
  // Identifiers start at 1, so 0 can mean that nothing is replaced. The replacement gets a number
  // of its own: if 4 replaces 3, a later tap on 3 answers false.
  if (notification.replaces != 0)
    std::erase_if(presentedNotifications_,
                  [&](const UILocalNotification& shown) { return shown.identifier == notification.replaces; });
  presentedNotifications_.push_back(notification);
  if (localNotificationPresenter_) localNotificationPresenter_(notification);
  return notification.identifier;
}

bool UIApplication::tapLocalNotification(qint64 identifier) {
  const auto found = std::find_if(presentedNotifications_.begin(), presentedNotifications_.end(),
                                  [identifier](const UILocalNotification& n) { return n.identifier == identifier; });
  if (found == presentedNotifications_.end()) return false;
  // Copied because the erase invalidates found, and the delegate calls below may change the list
  // again. With the entry gone before they run, a second tap on the same identifier answers false.
  const UILocalNotification tapped = *found;
  presentedNotifications_.erase(found);
  leaveBackground();
  if (tapped.remote) {
    // The phone hands a tapped push over before the application is active again.
    receiveRemoteNotification(tapped.userInfo);
    becomeActive();
  } else {
    becomeActive();
    receiveLocalNotification(tapped.userInfo);
  }
  return true;
}

bool UIApplication::openURLFromApplication(const QUrl& url, const QString& sourceApplication,
                                           const QVariant& annotation) {
  return delegate_ ? delegate_->openURL(*this, url, sourceApplication, annotation) : false;
}

void UIApplication::performShortcutItem(const UIApplicationShortcutItem& item,
                                        std::function<void(bool)> completionHandler) {
  // An empty handler becomes one that does nothing, so the delegate can call it without a test.
  if (!completionHandler) completionHandler = [](bool) {};
  if (delegate_) delegate_->performActionForShortcutItem(*this, item, completionHandler);
}

void UIApplication::reset() {
  // Voids registration answers still waiting on the run loop. The fields below are set directly,
  // so neither the delegate nor observers are told of the return to the initial state.
  ++generation_;
  delegate_.reset();
  state_ = UIApplicationState::Inactive;
  terminated_ = false;
  badgeNumber_ = 0;
  // The identifier counter runs on through a reset, so a number given out earlier can't match a
  // notification presented later.
  presentedNotifications_.clear();
  localNotificationPresenter_ = nullptr;
  statusBarHidden_ = false;
  statusBarStyle_ = UIStatusBarStyle::Default;
  inCall_ = false;
  statusBarOrientation_ = UIInterfaceOrientation::Portrait;
  networkActivityIndicatorVisible_ = false;
  idleTimerDisabled_ = false;
  openedURLs_.clear();
  openURLHandler_ = nullptr;
  notificationSettings_ = {};
  remoteNotificationTypes_ = 0;
  registeredForRemoteNotifications_ = false;
  shortcutItems_.clear();
}
