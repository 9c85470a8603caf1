/*
 * Checks how login details and the session survive on disk. Phone and third-party logins are split
 * between a property list and the keychain, while the current VLLoginSingle record and the shared
 * VLThreeSortModel node are archived as a pair and put back by restoreSession(). Reads report
 * missing or damaged data as absent instead of failing, and unreadable files are moved to a
 * ".corrupt" path. The record and the node are process-wide, so the tests clear them before a
 * restore whose values they check.
 */
#include "Other/VLLoginSingle.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLTwoSortModel.h"

#include "Device/Keychain.h"
#include "Foundation/FileManager.h"
#include "Foundation/PlistHandle.h"
#include "Foundation/PropertyList.h"
#include "Foundation/SystemLog.h"

#include "CraftedFiles.h"

#include <gtest/gtest.h>

namespace {

class VLSessionFilesTest : public ::testing::Test {
protected:
  // Drops the record and node left by an earlier test. Later calls to newinstance() and
  // shareInstance() still return usable objects, which the tests fill in directly.
  void SetUp() override {
    VLLoginSingle::newinstanceWith(nullptr);
    VLThreeSortModel::newinstanceWith(nullptr);
  }
  // A missing file reads as empty bytes, so callers that care about the difference test for
  // existence as well.
  static QByteArray bytes(const QString& path) { return FileManager::contentsAtPath(path).value_or(QByteArray()); }
};

}  // namespace

TEST_F(VLSessionFilesTest, LoginFilesKeepTheirSecretsInTheKeychain) {
  ASSERT_TRUE(VLSessionFiles::savePhoneLogin("13800001111", "pw-1"));
  ASSERT_TRUE(VLSessionFiles::saveThirdPartLogin("open-1", "token-1", "qq"));

  // The whole dictionary is compared, so an extra key fails the test just as a missing one does.
  EXPECT_EQ(PropertyList::dictionaryWithContentsOfFile(VLSessionFiles::loginPath()),
            QVariantMap({{"name", "13800001111"}}));
  EXPECT_EQ(PropertyList::dictionaryWithContentsOfFile(VLSessionFiles::thirdPartPath()),
            QVariantMap({{"openid", "open-1"}, {"platform", "qq"}}));
  // Searching the raw bytes finds a secret under whatever key it might have been stored.
  EXPECT_FALSE(bytes(VLSessionFiles::loginPath()).contains("pw-1"));
  EXPECT_FALSE(bytes(VLSessionFiles::thirdPartPath()).contains("token-1"));

  // The reader joins the two halves again: the name comes from the file, the password from the
  // keychain.
  EXPECT_EQ(VLSessionFiles::phoneLogin()->password, QStringLiteral("pw-1"));
  const auto account = VLSessionFiles::thirdPartLogin();
  ASSERT_TRUE(account);
  EXPECT_EQ(account->token, QStringLiteral("token-1"));
  EXPECT_EQ(account->platform, QStringLiteral("qq"));

  VLSessionFiles::removePhoneLogin();
  VLSessionFiles::removeThirdPartLogin();
  EXPECT_FALSE(FileManager::fileExistsAtPath(VLSessionFiles::loginPath()));
  EXPECT_FALSE(FileManager::fileExistsAtPath(VLSessionFiles::thirdPartPath()));
  // Keychain entries are found by a service named after the file and by the account, which is the
  // phone number or the openid. Removing a login has to delete this entry too, or the secret would
  // outlive its file.
  EXPECT_FALSE(Keychain::passwordForService("Vorla login.plist", "13800001111"));
  EXPECT_FALSE(Keychain::passwordForService("Vorla thirdPart.plist", "open-1"));
}

TEST_F(VLSessionFilesTest, FilesWithSecretsInsideAreReadOnceAndCleaned) {
  // One file in the older layout, with its secret inside, and the key that secret sits under. The
  // key also tells the loop which reader to call.
  struct Case {
    QString path;
    QVariantMap legacy;
    QString secretKey;
  } const cases[] = {
      {VLSessionFiles::loginPath(), {{"name", "139"}, {"pass", "old-pw"}}, "pass"},
      {VLSessionFiles::thirdPartPath(), {{"openid", "o"}, {"token", "old-token"}, {"platform", "sina"}}, "token"},
  };
  for (const auto& c : cases) {
    // Writes the dictionary directly, since the save functions would already leave the secret out.
    ASSERT_TRUE(PropertyList::writeToFile(c.legacy, c.path));
    const QString secret = c.legacy.value(c.secretKey).toString();
    const QString read =
        c.secretKey == "pass" ? VLSessionFiles::phoneLogin()->password : VLSessionFiles::thirdPartLogin()->token;
    EXPECT_EQ(read, secret);
    // The first read has a side effect: it rewrites the file without the secret. The other keys
    // may stay.
    EXPECT_FALSE(PropertyList::dictionaryWithContentsOfFile(c.path)->contains(c.secretKey));
    // The file no longer holds the secret, so this read succeeds only if the first one stored it
    // elsewhere before cleaning the file.
    const QString again =
        c.secretKey == "pass" ? VLSessionFiles::phoneLogin()->password : VLSessionFiles::thirdPartLogin()->token;
    EXPECT_EQ(again, secret);
  }
}

TEST_F(VLSessionFilesTest, MissingOrDamagedFilesReadAsNothing) {
  EXPECT_FALSE(VLSessionFiles::phoneLogin());
  EXPECT_FALSE(VLSessionFiles::thirdPartLogin());
  // A file that exists but does not parse gives the same empty result as no file at all.
  ASSERT_TRUE(FileManager::writeToFile("not a plist", VLSessionFiles::loginPath()));
  EXPECT_FALSE(VLSessionFiles::phoneLogin());
  VLSessionFiles::removePhoneLogin();
  EXPECT_FALSE(FileManager::fileExistsAtPath(VLSessionFiles::loginPath()));

  // Kept to compare by pointer at the end: a failed restore must leave this very object current,
  // not an equal or empty replacement.
  const auto current = VLLoginSingle::newinstance();
  EXPECT_FALSE(VLSessionFiles::hasLocalSession());
  EXPECT_FALSE(
      VLSessionFiles::restoreSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()));
  ASSERT_TRUE(FileManager::writeToFile("damaged", VLSessionFiles::localLoginSinglePath()));
  // hasLocalSession() reports that a file is present, not that it can be decoded, so a caller
  // still has to look at the result of restoreSession().
  EXPECT_TRUE(VLSessionFiles::hasLocalSession());
  EXPECT_FALSE(
      VLSessionFiles::restoreSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()));
  EXPECT_EQ(VLLoginSingle::newinstance(), current);
}

TEST_F(VLSessionFilesTest, ArchivedSessionComesBackAsTheCurrentRecordAndNode) {
  VLLoginSingle::newinstance()->userCollect = "3,5,";
  VLThreeSortModel::shareInstance()->name = "心理学";
  ASSERT_TRUE(
      VLSessionFiles::archiveSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()));

  // With both objects cleared, the values checked below can only come from the archive.
  VLLoginSingle::newinstanceWith(nullptr);
  VLThreeSortModel::newinstanceWith(nullptr);
  ASSERT_TRUE(
      VLSessionFiles::restoreSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()));
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, QStringLiteral("3,5,"));
  EXPECT_EQ(VLThreeSortModel::shareInstance()->name, QStringLiteral("心理学"));
}

TEST_F(VLSessionFilesTest, CraftedFilesAreSetAsideAndTheOthersStillRead) {
  // Each crafted file beside a good file of the other kind: the crafted one reads as absent and is kept aside
  // under ".corrupt", the good one is read as usual.
  ASSERT_TRUE(VLSessionFiles::savePhoneLogin("13800001111", "pw"));
  ASSERT_TRUE(VLSessionFiles::saveThirdPartLogin("open-1", "token-1", "wechat"));
  VLLoginSingle::newinstance()->userCollect = "3,";
  VLThreeSortModel::shareInstance()->name = "心理学";
  const QString record = VLSessionFiles::localLoginSinglePath(), node = VLSessionFiles::localThirdTypePath();
  ASSERT_TRUE(VLSessionFiles::archiveSession(record, node));
  // Snapshots of the good archives. They are written back as bytes because the loop replaces the
  // record and node in memory, so archiving again could save the wrong state.
  const QByteArray goodRecord = bytes(record), goodNode = bytes(node);

  struct Case {
    const char* name;
    QString path;
    QByteArray crafted;
  };
  // Small files that grow when decoded. Deep nesting would exhaust the stack of a recursive
  // reader; 30 levels of 2 references give 2^30 = 1,073,741,824 values, and 2000 entries referring
  // to 2000 others give 4,000,000. The readers have to give up on them before expanding them.
  const std::vector<Case> cases = {
      {"login nested 30,000 deep", VLSessionFiles::loginPath(), CraftedFiles::deepXml(30000)},
      {"account login nested 30,000 deep", VLSessionFiles::thirdPartPath(), CraftedFiles::deepBinary(30000)},
      {"login of 2^30 values", VLSessionFiles::loginPath(), CraftedFiles::expandingBinary(30, 2)},
      {"record of four million values", record, CraftedFiles::crossReferencingArchive(2000)},
      {"node of four million values", node, CraftedFiles::crossReferencingArchive(2000)},
  };
  SystemLog::Capture log;
  for (const Case& c : cases) {
    VLLoginSingle::newinstanceWith(nullptr);
    VLThreeSortModel::newinstanceWith(nullptr);
    ASSERT_TRUE(FileManager::writeToFile(c.crafted, c.path)) << c.name;
    const bool isLogin = c.path == VLSessionFiles::loginPath(), isAccount = c.path == VLSessionFiles::thirdPartPath();
    // The expected value flips with the case: the login that was replaced reads as absent while
    // the other one is still found.
    EXPECT_EQ(VLSessionFiles::phoneLogin().has_value(), !isLogin) << c.name;
    EXPECT_EQ(VLSessionFiles::thirdPartLogin().has_value(), !isAccount) << c.name;
    // One readable file of the two is enough for success, so this holds even when the record or
    // the node is the crafted one. The next two checks tell which half came back.
    EXPECT_TRUE(VLSessionFiles::restoreSession(record, node)) << c.name;
    EXPECT_EQ(VLLoginSingle::newinstance()->userCollect == "3,", c.path != record) << c.name;
    EXPECT_EQ(VLThreeSortModel::shareInstance()->name == "心理学", c.path != node) << c.name;

    EXPECT_FALSE(FileManager::fileExistsAtPath(c.path)) << c.name;
    // The damaged file is moved with its bytes unchanged. The login path occurs in two cases, so
    // the later file also has to replace the copy set aside earlier.
    EXPECT_EQ(bytes(VLSessionFiles::corruptPath(c.path)), c.crafted) << c.name;
    EXPECT_TRUE(log.contains(VLSessionFiles::corruptPath(c.path))) << c.name;
    // Put the good file back for the next case.
    const bool restored = isLogin     ? VLSessionFiles::savePhoneLogin("13800001111", "pw")
                          : isAccount ? VLSessionFiles::saveThirdPartLogin("open-1", "token-1", "wechat")
                                      : FileManager::writeToFile(c.path == record ? goodRecord : goodNode, c.path);
    ASSERT_TRUE(restored) << c.name;
  }
}

TEST_F(VLSessionFilesTest, TheSharedNodeRestoredAloneKeepsItsParent) {
  auto parent = std::make_shared<VLTwoSortModel>();
  parent->name = "理学";
  auto shared = VLThreeSortModel::shareInstance();
  shared->name = "心理学";
  shared->parentFind_2Delegate = parent;
  // Parent and node now refer to each other, so archiving has to follow a cycle without looping.
  parent->subArray.append(shared);
  ASSERT_TRUE(
      VLSessionFiles::archiveSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()));
  // Gives up the test's own references, so nothing here keeps the old objects alive.
  parent.reset();
  shared.reset();

  ASSERT_TRUE(
      VLSessionFiles::restoreSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()));
  // A weak pointer lets the test see the parent without prolonging its life. Only the node is
  // asked for, yet its parent has to stay alive with it.
  std::weak_ptr<VLTwoSortModel> restoredParent = VLThreeSortModel::shareInstance()->parentFind_2Delegate;
  ASSERT_FALSE(restoredParent.expired());
  EXPECT_EQ(restoredParent.lock()->name, QStringLiteral("理学"));
  // Compares pointers: the parent's list must hold the shared node itself, not a second decoded
  // copy.
  EXPECT_EQ(restoredParent.lock()->subArray.at(0), VLThreeSortModel::shareInstance());
  // Replacing the shared node lets its parent go.
  VLThreeSortModel::newinstanceWith(nullptr);
  EXPECT_TRUE(restoredParent.expired());
}

namespace {

// A session record that names its class and a first field, then a list that contains itself: its decoding starts,
// then fails.
QByteArray halfReadableRecord() {
  // The handle owns the root. Nodes put into a dictionary or array belong to that container, so
  // the whole tree is freed with the root.
  PlistHandle archive(plist_new_dict());
  // A uid is an index into this array, so the order of the appends fixes the references: 0 is
  // "$null", 1 the record, 2 its class, 3 the user name, 4 the list and 5 the list's class.
  // Inserting an entry means renumbering the uids after it.
  plist_t objects = plist_new_array();
  plist_array_append_item(objects, plist_new_string("$null"));
  plist_t record = plist_new_dict();
  plist_dict_set_item(record, "$class", plist_new_uid(2));
  plist_dict_set_item(record, "userName", plist_new_uid(3));
  plist_dict_set_item(record, "userFocusId", plist_new_uid(4));
  plist_array_append_item(objects, record);
  plist_t recordClass = plist_new_dict();
  plist_dict_set_item(recordClass, "$classname", plist_new_string("VLLoginSingle"));
  plist_array_append_item(objects, recordClass);
  plist_array_append_item(objects, plist_new_string("半个记录"));
  plist_t loop = plist_new_dict();
  plist_t loopItems = plist_new_array();
  // Index 4 is the list being built, so following its only item leads straight back to it.
  plist_array_append_item(loopItems, plist_new_uid(4));
  plist_dict_set_item(loop, "NS.objects", loopItems);
  plist_dict_set_item(loop, "$class", plist_new_uid(5));
  plist_array_append_item(objects, loop);
  plist_t listClass = plist_new_dict();
  plist_dict_set_item(listClass, "$classname", plist_new_string("NSArray"));
  plist_array_append_item(objects, listClass);
  plist_dict_set_item(archive.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
  plist_dict_set_item(archive.get(), "$version", plist_new_uint(100000));
  plist_t top = plist_new_dict();
  // Decoding starts at index 1, the record.
  plist_dict_set_item(top, "root", plist_new_uid(1));
  plist_dict_set_item(archive.get(), "$top", top);
  plist_dict_set_item(archive.get(), "$objects", objects);
  return PlistHandle::toBinary(archive.get());
}

}  // namespace

TEST_F(VLSessionFilesTest, ARecordThatFailsHalfWayLeavesTheCurrentRecordAsItWas) {
  auto current = VLLoginSingle::newinstance();
  // Differs from the name in the crafted record. If decoding wrote into the live object before
  // reaching the loop, the last name check would see the other text.
  current->userName = QStringLiteral("本地用户");
  ASSERT_TRUE(FileManager::writeToFile(halfReadableRecord(), VLSessionFiles::localLoginSinglePath()));
  EXPECT_FALSE(
      VLSessionFiles::restoreSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()));
  // The pointer shows the record was not replaced, and the name shows it was not partly
  // overwritten.
  EXPECT_EQ(VLLoginSingle::newinstance(), current);
  EXPECT_EQ(VLLoginSingle::newinstance()->userName, QStringLiteral("本地用户"));
  EXPECT_TRUE(FileManager::fileExistsAtPath(VLSessionFiles::corruptPath(VLSessionFiles::localLoginSinglePath())));
}
