#include "Other/VLLoginSingle.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLThreeSortModel.h"

#include "Device/Keychain.h"
#include "Foundation/FileManager.h"
#include "Foundation/PropertyList.h"

#include <gtest/gtest.h>

namespace {

class VLSessionFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    VLLoginSingle::newinstanceWith(nullptr);
    VLThreeSortModel::newinstanceWith(nullptr);
  }
  static QByteArray bytes(const QString& path) { return FileManager::contentsAtPath(path).value_or(QByteArray()); }
};

}  // namespace

TEST_F(VLSessionFilesTest, LoginFilesKeepTheirSecretsInTheKeychain) {
  ASSERT_TRUE(VLSessionFiles::savePhoneLogin("13800001111", "pw-1"));
  ASSERT_TRUE(VLSessionFiles::saveThirdPartLogin("open-1", "token-1", "qq"));

  EXPECT_EQ(PropertyList::dictionaryWithContentsOfFile(VLSessionFiles::loginPath()),
            QVariantMap({{"name", "13800001111"}}));
  EXPECT_EQ(PropertyList::dictionaryWithContentsOfFile(VLSessionFiles::thirdPartPath()),
            QVariantMap({{"openid", "open-1"}, {"platform", "qq"}}));
  EXPECT_FALSE(bytes(VLSessionFiles::loginPath()).contains("pw-1"));
  EXPECT_FALSE(bytes(VLSessionFiles::thirdPartPath()).contains("token-1"));

  EXPECT_EQ(VLSessionFiles::phoneLogin()->password, QStringLiteral("pw-1"));
  const auto account = VLSessionFiles::thirdPartLogin();
  ASSERT_TRUE(account);
  EXPECT_EQ(account->token, QStringLiteral("token-1"));
  EXPECT_EQ(account->platform, QStringLiteral("qq"));

  VLSessionFiles::removePhoneLogin();
  VLSessionFiles::removeThirdPartLogin();
  EXPECT_FALSE(FileManager::fileExistsAtPath(VLSessionFiles::loginPath()));
  EXPECT_FALSE(FileManager::fileExistsAtPath(VLSessionFiles::thirdPartPath()));
  EXPECT_FALSE(Keychain::passwordForService("Vorla login.plist", "13800001111"));
  EXPECT_FALSE(Keychain::passwordForService("Vorla thirdPart.plist", "open-1"));
}

TEST_F(VLSessionFilesTest, FilesWithSecretsInsideAreReadOnceAndCleaned) {
  struct Case {
    QString path;
    QVariantMap legacy;
    QString secretKey;
  } const cases[] = {
      {VLSessionFiles::loginPath(), {{"name", "139"}, {"pass", "old-pw"}}, "pass"},
      {VLSessionFiles::thirdPartPath(), {{"openid", "o"}, {"token", "old-token"}, {"platform", "sina"}}, "token"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(PropertyList::writeToFile(c.legacy, c.path));
    const QString secret = c.legacy.value(c.secretKey).toString();
    const QString read = c.secretKey == "pass" ? VLSessionFiles::phoneLogin()->password
                                               : VLSessionFiles::thirdPartLogin()->token;
    EXPECT_EQ(read, secret);
    EXPECT_FALSE(PropertyList::dictionaryWithContentsOfFile(c.path)->contains(c.secretKey));
    const QString again = c.secretKey == "pass" ? VLSessionFiles::phoneLogin()->password
                                                : VLSessionFiles::thirdPartLogin()->token;
    EXPECT_EQ(again, secret);
  }
}

TEST_F(VLSessionFilesTest, MissingOrDamagedFilesReadAsNothing) {
  EXPECT_FALSE(VLSessionFiles::phoneLogin());
  EXPECT_FALSE(VLSessionFiles::thirdPartLogin());
  ASSERT_TRUE(FileManager::writeToFile("not a plist", VLSessionFiles::loginPath()));
  EXPECT_FALSE(VLSessionFiles::phoneLogin());
  VLSessionFiles::removePhoneLogin();
  EXPECT_FALSE(FileManager::fileExistsAtPath(VLSessionFiles::loginPath()));

  const auto current = VLLoginSingle::newinstance();
  EXPECT_FALSE(VLSessionFiles::hasLocalSession());
  EXPECT_FALSE(VLSessionFiles::restoreSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()));
  ASSERT_TRUE(FileManager::writeToFile("damaged", VLSessionFiles::localLoginSinglePath()));
  EXPECT_TRUE(VLSessionFiles::hasLocalSession());
  EXPECT_FALSE(VLSessionFiles::restoreSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()));
  EXPECT_EQ(VLLoginSingle::newinstance(), current);
}

TEST_F(VLSessionFilesTest, ArchivedSessionComesBackAsTheCurrentRecordAndNode) {
  VLLoginSingle::newinstance()->userCollect = "3,5,";
  VLThreeSortModel::shareInstance()->name = "心理学";
  ASSERT_TRUE(VLSessionFiles::archiveSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()));

  VLLoginSingle::newinstanceWith(nullptr);
  VLThreeSortModel::newinstanceWith(nullptr);
  ASSERT_TRUE(VLSessionFiles::restoreSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()));
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, QStringLiteral("3,5,"));
  EXPECT_EQ(VLThreeSortModel::shareInstance()->name, QStringLiteral("心理学"));
}
