/*
 * Plays the life of the program's process inside one test process. SetUp brings the in-memory
 * state to that of a new process and points the program at the local server; launch() then starts
 * a delegate, and terminateProcess() or killProcess() ends it, both through endProcess(). That
 * step resets the state again but leaves the files, so the next launch() of a case is a later
 * start of the same installation.
 */
#include "ShellTestFixture.h"
#include "KitResets.h"
#include "TestResets.h"

#include "Shell/VLShellHooks.h"

#include "Chat/ZelContactsSession.h"
#include "Chat/ZelHttpTool.h"

#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLWhetherReachableModel.h"

#include "Device/SystemSound.h"
#include "Foundation/KeyedArchiver.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Foundation/UserDefaults.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIWindow.h"

namespace {

// A new process: nothing in memory survives, the files do.
void resetProcessState() {
  KitResets::resetAll();
  // The chat's contacts session and look-ups: a new process has signed in nowhere yet.
  ZelHttpTool::shareInstance().reset(TestResets::key());
  ZelContactsSession::shared().reset(TestResets::key());
  VLLoginSingle::newinstanceWith(nullptr);
  VLThreeSortModel::newinstanceWith(nullptr);
  VLAllTypeInfoModel::resetinstance();
  VLShellHooks::reset(TestResets::key());
  // Nor is its network watched yet.
  VLWhetherReachableModel::setReachabilityQuestion({});
  VLSessionFiles::forgetUserTokenInMemory(TestResets::key());
  SystemSound::clear();
  UserDefaults::resetStandardUserDefaults(TestResets::key());
  ShellTestFixture::setUpCommonState();
}

}  // namespace

void ShellTestFixture::setUpCommonState() {
  // The app-state record lives for the process; its fields start as a new process has them.
  auto state = VLCommonSingleValueModel::newinstance();
  state->isOnlyImageInWiFi = false;
  state->fontSizeStr.clear();
  state->TitleIsroot = false;
  state->isFirstUsing = false;
  state->remainUserName.clear();
  state->uuid.clear();
  state->isMain = state->isTopic = state->isMyView = state->isVorlaAdd = false;
}

void ShellTestFixture::SetUp() {
  // The reset comes first, so that neither the log capture nor the notification counts take in
  // what it causes.
  resetProcessState();
  Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
  log_ = std::make_unique<SystemLog::Capture>();
  observePosted();
}

void ShellTestFixture::TearDown() {
  delegate_.reset();
  UIApplication::sharedApplication().reset();
  log_.reset();
}

// The empty name subscribes to notifications of every name, and each is counted under its own.
void ShellTestFixture::observePosted() {
  postedSubscription_ = NotificationCenter::defaultCenter().addObserverForName(
      QString(), nullptr, [this](const Notification& n) { ++posted_[n.name]; });
}

std::shared_ptr<AppDelegate> ShellTestFixture::launch(const QVariantMap& launchOptions) {
  delegate_ = std::make_shared<AppDelegate>();
  auto& application = UIApplication::sharedApplication();
  application.setDelegate(delegate_);
  application.launch(launchOptions);
  return delegate_;
}

// The application's termination runs while the delegate is still there, so what it saves is on
// disk before the memory is reset.
void ShellTestFixture::terminateProcess() {
  UIApplication::sharedApplication().terminate();
  endProcess();
}

// The run loop is emptied first, because endProcess() runs it for 0.1 s and would otherwise carry
// out work that a kill must lose.
void ShellTestFixture::killProcess() {
  RunLoop::main().reset();
  endProcess();
}

void ShellTestFixture::endProcess() {
  delegate_.reset();
  UIApplication::sharedApplication().reset();
  UIAlertView::resetAll(TestResets::key());
  UIWindow::resetAll();
  // This removes the fixture's own observer too, which is why observePosted() is called again at
  // the end. The counts in posted_ are not cleared here: they go on across launches until
  // resetPosted().
  NotificationCenter::defaultCenter().removeAllObservers();
  RunLoop::main().runFor(0.1);
  resetProcessState();
  observePosted();
}

// The count is the total since the last resetPosted(), so notifications that came before the call
// satisfy it at once.
bool ShellTestFixture::waitForPosted(const QString& name, int count) {
  return RunLoop::main().runUntil([&] { return posted(name) >= count; }, 10.0);
}

QString ShellTestFixture::documents(const QString& fileName) { return VLSessionFiles::documentsPath(fileName); }

// A failed ASSERT leaves only this function: the node is then not written, but the calling case
// runs on.
void ShellTestFixture::writeLocalArchives(bool record, bool node) {
  if (record) {
    auto local = std::make_shared<VLLoginSingle>();
    local->userID = -1;
    local->userCollect = QStringLiteral("7,9,");
    local->userAllTypeArray = VLAllTypeInfoModel().allTypeArray;
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(local, VLSessionFiles::localLoginSinglePath()));
  }
  if (node) {
    auto shared = std::make_shared<VLThreeSortModel>();
    shared->name = QStringLiteral("心理学");
    shared->TypeThreeID = 42;
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(shared, VLSessionFiles::localThirdTypePath()));
  }
}
