/*
 * Runs SampleSignIn against a launched app and judges it by what a login leaves behind: the login
 * file, the kept token and the shared login state. Whether the run starts at the guide or the tab
 * root depends on the firstLaunch default, so that is written before launch().
 */
#include "Shell/ShellTestFixture.h"

#include "Tour/SampleSignIn.h"
#include "Tour/ScreenTour.h"

#include "Other/VLLoginSingle.h"
#include "Other/VLSessionFiles.h"

#include "Foundation/FileManager.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "Foundation/UserDefaults.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using SampleSignInTest = ShellTestFixture;

// The content server's sample phone account.
const QString kSamplePhone = QStringLiteral("13800138000");

}  // namespace

TEST_F(SampleSignInTest, SignsInOnAnEmptySandboxThroughTheGuideSoThatTheNextLaunchStartsLoggedIn) {
  launch();
  SampleSignIn signIn(kSamplePhone, QStringLiteral("vorla123"));
  ASSERT_TRUE(signIn.run()) << signIn.error().toStdString();
  EXPECT_TRUE(FileManager::fileExistsAtPath(VLSessionFiles::loginPath()));

  terminateProcess();
  // Clears what the first launch posted, so that the wait below can be met only by the second
  // launch logging in again.
  resetPosted();
  launch();
  ASSERT_TRUE(waitForPosted(QStringLiteral("USER_RELOGIN_SUCCEED")));
  EXPECT_TRUE(VLLoginSingle::newinstance()->isLogined);
  EXPECT_TRUE(ScreenTour::rootScreen()) << "the guide is behind the user";
}

TEST_F(SampleSignInTest, ARefusedLoginIsReportedAndLeavesNoLoginOnAnyLaunch) {
  for (const bool firstLaunch : {true, false}) {
    SCOPED_TRACE(firstLaunch ? "through the guide" : "from the tab root");
    // The stored value is inverted: false leads through the guide, true starts at the tab root.
    UserDefaults::standardUserDefaults().setBool(!firstLaunch, "firstLaunch");
    launch();
    SampleSignIn refused(kSamplePhone, QStringLiteral("wrong-password"));
    EXPECT_FALSE(refused.run());
    EXPECT_TRUE(refused.error().contains(kSamplePhone)) << refused.error().toStdString();
    EXPECT_FALSE(FileManager::fileExistsAtPath(VLSessionFiles::loginPath()));
    terminateProcess();
  }
}

TEST_F(SampleSignInTest, ALoginWhoseTokenCannotBeKeptIsNoLogin) {
  // A file stands where the keychain's folder would go: nothing can be kept.
  const QString blocker = Sandbox::libraryDirectory() + QStringLiteral("/blocker");
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // A folder cannot be created beneath a regular file, so storing the token fails even though the
  // password is the one that works above.
  Settings::setValue(QStringLiteral("keychainDirectory"), QString(blocker + QStringLiteral("/Keychain")));
  UserDefaults::standardUserDefaults().setBool(true, "firstLaunch");
  launch();
  SampleSignIn signIn(kSamplePhone, QStringLiteral("vorla123"));
  EXPECT_FALSE(signIn.run());
  EXPECT_FALSE(VLLoginSingle::newinstance()->isLogined);
  EXPECT_FALSE(FileManager::fileExistsAtPath(VLSessionFiles::loginPath()));
  // Checked along with the file and the login state, so no half-kept login passes.
  EXPECT_TRUE(VLSessionFiles::userToken().isEmpty());
}
