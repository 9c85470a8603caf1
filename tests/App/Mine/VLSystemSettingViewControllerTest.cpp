/*
 * Opens the settings screen from the tab, acts on it through its own methods and checks what it
 * leaves behind: stored defaults, the shared state, the caches folder and an opened URL. The tests
 * push the screen with open() and, where storing matters, pop it with leave() before they read the
 * defaults. VLCommonSingleValueModel is one object shared by the tests and the screen, so SetUp
 * puts known values into it. The tests write real files below the sandbox's caches directory.
 */
#include "MineFixture.h"
#include "VLSystemSettingViewControllerTestAPI.h"

#include "Article/VLArticlePageScripts.h"
#include "Foundation/FileManager.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/UserDefaults.h"
#include "Mine/VLSystemSettingViewController.h"
#include "Mine/VLZMyViewController.h"
#include "Other/VLCommonSingleValueModel.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class VLSystemSettingViewControllerTest : public MineFixture {
protected:
  // Overwrites the shared state after the base setup, so a font size chosen by an earlier test
  // cannot become the starting value of the next one.
  void SetUp() override {
    MineFixture::SetUp();
    auto state = VLCommonSingleValueModel::newinstance();
    state->fontSizeStr = QStringLiteral("中号字体");
    state->isOnlyImageInWiFi = true;
  }

  // Runs the loop for a second to finish the push, then waits up to 5 s for the cache work,
  // because the size label is read right after this returns. On a wrong top screen the test is
  // marked failed and null comes back, which the callers do not check.
  std::shared_ptr<VLSystemSettingViewController> open() {
    tab_->systemSetting();
    driver_.runFor(1);
    auto settings = std::dynamic_pointer_cast<VLSystemSettingViewController>(top());
    EXPECT_TRUE(settings);
    if (settings) RunLoop::main().runUntil([&] { return !settings->cacheWorkRunning(); }, 5);
    return settings;
  }

  void leave() {
    navigation_->popViewControllerAnimated(false);
    driver_.runFor(1);
  }

  // Creates the parent folders first, so nested paths such as images/b/c.jpg work. A failed
  // ASSERT_TRUE leaves just this helper: the calling test is marked as failed but goes on.
  static void writeFile(const QString& relativePath, qint64 bytes) {
    const QString path = QDir(Sandbox::cachesDirectory()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(FileManager::writeToFile(QByteArray(bytes, 'x'), path));
  }
};

}  // namespace

TEST_F(VLSystemSettingViewControllerTest, TheChosenFontSizeIsStoredWhenTheScreenGoesAwayAndReachesTheArticlePage) {
  struct Case {
    qint64 button;  // 3: cancel
    const char* stored;
  };
  // The rows run in this order on one shared state. The cancel row expects the large size left by
  // the row before it, so moving it changes what it must expect.
  const Case cases[] = {{2, "大号字体"}, {3, "大号字体"}, {0, "小号字体"}};
  for (const auto& c : cases) {
    auto settings = open();
    settings->showFontSheet();
    driver_.runFor(0.5);
    if (c.button == 2) driver_.saveScreenshot(QStringLiteral("mine-settings-font-sheet.png"));
    VLSystemSettingViewControllerTestAPI::fontSheet(*settings)->buttonTapped(c.button);
    driver_.runFor(0.5);
    EXPECT_EQ(VLSystemSettingViewControllerTestAPI::fontLabel(*settings)->text(), QString::fromUtf8(c.stored));
    leave();
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("fontSizeStr")),
              QString::fromUtf8(c.stored));
    const QString state = VLCommonSingleValueModel::newinstance()->fontSizeStr;
    EXPECT_EQ(state, QString::fromUtf8(c.stored));
    EXPECT_EQ(VLArticlePageScripts::fontSizeScript(state),
              VLArticlePageScripts::fontSizeScript(QString::fromUtf8(c.stored)));
  }
  // The last row stored 小号字体, so the script built from the shared state now carries that size.
  EXPECT_TRUE(
      VLArticlePageScripts::fontSizeScript(VLCommonSingleValueModel::newinstance()->fontSizeStr)->contains("0.85em"));
}

TEST_F(VLSystemSettingViewControllerTest, LeavingUntouchedWritesBothSettingsUnchanged) {
  // With the key gone, the true read below has to be written again after this point; an old value
  // cannot satisfy the check.
  UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("isOnlyImageInWiFi"));
  open();
  leave();
  auto& defaults = UserDefaults::standardUserDefaults();
  EXPECT_TRUE(defaults.boolForKey(QStringLiteral("isOnlyImageInWiFi")));
  EXPECT_EQ(defaults.stringForKey(QStringLiteral("fontSizeStr")), QStringLiteral("中号字体"));
}

TEST_F(VLSystemSettingViewControllerTest, TheAccountRowFollowsTheLogin) {
  auto settings = open();
  EXPECT_EQ(VLSystemSettingViewControllerTestAPI::accountLabel(*settings)->text(), QStringLiteral("您还未登录"));
  settings->account();
  driver_.runFor(1);
  EXPECT_EQ(presented()->className(), QStringLiteral("VL_RegisterAndLoginViewController"));
  // The login screen lies over the navigation stack and has to go before leave() can pop the
  // settings screen below it.
  navigation_->dismissViewControllerAnimated(false);
  driver_.runFor(1);
  logIn(42, QStringLiteral("小薇"), QStringLiteral("13800138000"));
  settings->getLogin();
  leave();
  // The row is read on a newly opened screen, so the phone number must come from the session and
  // not from a label of the previous one.
  settings = open();
  EXPECT_EQ(VLSystemSettingViewControllerTestAPI::accountLabel(*settings)->text(), QStringLiteral("13800138000"));
  driver_.saveScreenshot(QStringLiteral("mine-settings.png"));
}

TEST_F(VLSystemSettingViewControllerTest, TheCacheSizeIsMeasuredInMegabytes) {
  EXPECT_EQ(VLSystemSettingViewController::cacheSizeText(0), QStringLiteral("0.00MB"));
  // 5242 / 1048576 is 0.004999, which rounds down to 0.00; one byte more would give 0.01.
  EXPECT_EQ(VLSystemSettingViewController::cacheSizeText(5242), QStringLiteral("0.00MB"));
  EXPECT_EQ(VLSystemSettingViewController::cacheSizeText(1048576), QStringLiteral("1.00MB"));
  // Two files of half a megabyte add up to 1048576 bytes. One lies two folders deep, so the total
  // is right only if subfolders are counted.
  writeFile(QStringLiteral("a.plist"), 524288);
  writeFile(QStringLiteral("images/b/c.jpg"), 524288);
  auto settings = open();
  EXPECT_EQ(VLSystemSettingViewControllerTestAPI::cacheLabel(*settings)->text(), QStringLiteral("1.00MB"));
}

TEST_F(VLSystemSettingViewControllerTest, ClearingEmptiesTheCachesFolderAndKeepsIt) {
  writeFile(QStringLiteral("Vorla +.plist"), 2000000);
  writeFile(QStringLiteral("images/d/e.jpg"), 100);
  auto settings = open();
  // 2000000 + 100 bytes divided by 1048576 is 1.907, shown as 1.91.
  EXPECT_EQ(VLSystemSettingViewControllerTestAPI::cacheLabel(*settings)->text(), QStringLiteral("1.91MB"));
  settings->cleaning();
  // Checked before the loop turns: the progress text must be up as soon as cleaning() returns.
  EXPECT_TRUE(toasts(*settings->view()).contains(QStringLiteral("正在清理...")));
  RunLoop::main().runUntil([&] { return toasts(*settings->view()).contains(QStringLiteral("清除缓存成功")); }, 5);
  EXPECT_EQ(VLSystemSettingViewControllerTestAPI::cacheLabel(*settings)->text(), QStringLiteral("0.00MB"));
  driver_.runFor(0.5);
  EXPECT_EQ(toasts(*settings->view()), QStringList{QStringLiteral("清除缓存成功")}) << "the progress overlay is gone";
  EXPECT_TRUE(QDir(Sandbox::cachesDirectory()).exists());
  // Hidden entries are included in the filter, since a leftover dot file would otherwise pass as
  // an empty folder.
  EXPECT_TRUE(QDir(Sandbox::cachesDirectory()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(VLSystemSettingViewControllerTest, AFailedClearingIsReportedAndNothingElseIsTouched) {
  // A Caches "folder" that is a file cannot be emptied; the file stays as it is.
  const QString caches = Sandbox::cachesDirectory();
  // The folder has to go first, because a file cannot be written at a path that a directory
  // occupies.
  QDir(caches).removeRecursively();
  ASSERT_TRUE(FileManager::writeToFile("not a folder", caches));
  auto settings = open();
  settings->cleaning();
  // Waits for the work to end rather than for a text, so either outcome gets here; the short run
  // after it lets the report appear.
  RunLoop::main().runUntil([&] { return !settings->cacheWorkRunning(); }, 5);
  driver_.runFor(0.1);
  EXPECT_TRUE(toasts(*settings->view()).contains(QStringLiteral("清除缓存失败")));
  EXPECT_FALSE(toasts(*settings->view()).contains(QStringLiteral("清除缓存成功")));
  EXPECT_EQ(FileManager::contentsAtPath(caches), QByteArray("not a folder"));
  // QDir takes an empty path as the working directory and resolves a relative one against it, so
  // both must be refused before anything is deleted.
  EXPECT_FALSE(VLSystemSettingViewController::clearCacheFolder(QString()));
  EXPECT_FALSE(VLSystemSettingViewController::clearCacheFolder(QStringLiteral("relative/Caches")));
}

TEST_F(VLSystemSettingViewControllerTest, TheReviewPageOpensOverHttps) {
  QList<QUrl> opened;
  UIApplication::sharedApplication().setOpenURLHandler([&opened](const QUrl& url) { opened.append(url); });
  auto settings = open();
  settings->skipToAppStore();
  // The handler holds a reference to the local list. It is removed before the ASSERT below, which
  // could otherwise leave the test with the handler still set.
  UIApplication::sharedApplication().setOpenURLHandler({});
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.front().scheme(), QStringLiteral("https"));
  EXPECT_TRUE(opened.front().path().endsWith(QStringLiteral("/viewContentsUserReviews")));
}
