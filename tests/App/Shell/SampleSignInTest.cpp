/*
 * Drives the sample sign-in against successive launches of one sandbox: on the guide, with a wrong
 * password, with the right one, and then a launch that must log in by itself. The order matters,
 * since each launch starts from what the one before left on disk.
 */
#include "ShellTestFixture.h"

#include "Shell/SampleSignIn.h"

#include "Other/VLLoginSingle.h"
#include "Other/VLSessionFiles.h"

#include "Foundation/FileManager.h"

#include <gtest/gtest.h>

namespace {

using SampleSignInTest = ShellTestFixture;

// The content server's sample phone account.
const QString kSamplePhone = QStringLiteral("13800138000");

}  // namespace

TEST_F(SampleSignInTest, SignsInThroughTheLoginScreenSoThatTheNextLaunchStartsLoggedIn) {
  launch();
  SampleSignIn onTheGuide(kSamplePhone, QStringLiteral("vorla123"));
  EXPECT_FALSE(onTheGuide.run()) << "the first launch shows the guide, not the login road";
  EXPECT_FALSE(onTheGuide.error().isEmpty());

  terminateProcess();
  launch();
  SampleSignIn refused(kSamplePhone, QStringLiteral("wrong-password"));
  EXPECT_FALSE(refused.run());
  EXPECT_TRUE(refused.error().contains(kSamplePhone)) << refused.error().toStdString();
  EXPECT_FALSE(FileManager::fileExistsAtPath(VLSessionFiles::loginPath()));

  terminateProcess();
  launch();
  SampleSignIn signIn(kSamplePhone, QStringLiteral("vorla123"));
  ASSERT_TRUE(signIn.run()) << signIn.error().toStdString();
  EXPECT_TRUE(FileManager::fileExistsAtPath(VLSessionFiles::loginPath()));

  terminateProcess();
  // Clears the posts of the earlier launches, so the login waited for below belongs to this
  // launch, which starts from the stored login alone.
  resetPosted();
  launch();
  ASSERT_TRUE(waitForPosted(QStringLiteral("USER_RELOGIN_SUCCEED")));
  EXPECT_TRUE(VLLoginSingle::newinstance()->isLogined);
}
