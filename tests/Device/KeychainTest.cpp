#include "Device/Keychain.h"
#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

mode_t permissions(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

bool anyFileBelowContains(const QString& directory, const QByteArray& needle) {
  QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle)) return true;
  }
  return false;
}

}  // namespace

TEST(Keychain, ItemsByServiceAndAccount) {
  const QString service = QStringLiteral("Vorla");
  EXPECT_FALSE(Keychain::passwordForService(service, "13800000000"));

  ASSERT_TRUE(Keychain::setPassword("p@ss 密码", service, "13800000000"));
  ASSERT_TRUE(Keychain::setPassword("token-b", service, "wechat"));
  ASSERT_TRUE(Keychain::setPassword("other service", "Elsewhere", "13800000000"));
  EXPECT_EQ(Keychain::passwordForService(service, "13800000000"), QStringLiteral("p@ss 密码"));
  EXPECT_EQ(Keychain::passwordForService(service, "wechat"), QStringLiteral("token-b"));
  EXPECT_EQ(Keychain::passwordForService("Elsewhere", "13800000000"), QStringLiteral("other service"));

  ASSERT_TRUE(Keychain::setPassword("replaced", service, "13800000000"));
  EXPECT_EQ(Keychain::passwordForService(service, "13800000000"), QStringLiteral("replaced"));

  EXPECT_TRUE(Keychain::deletePasswordForService(service, "13800000000"));
  EXPECT_FALSE(Keychain::passwordForService(service, "13800000000"));
  EXPECT_FALSE(Keychain::deletePasswordForService(service, "13800000000"));
  EXPECT_EQ(Keychain::passwordForService(service, "wechat"), QStringLiteral("token-b"));

  const QByteArray binary("\0\x01\xff", 3);
  ASSERT_TRUE(Keychain::setData(binary, service, "data"));
  EXPECT_EQ(Keychain::dataForService(service, "data"), binary);
}

TEST(Keychain, OwnerOnlyFilesApartFromDocumentsAndNeverLogged) {
  SystemLog::Capture log;
  // Names with path syntax stay inside the keychain folder.
  const QString account = QStringLiteral("../../Documents/evil");
  ASSERT_TRUE(Keychain::setPassword("s3cret-token", "Vorla/qq", account));

  const QString item = Keychain::itemPath("Vorla/qq", account);
  EXPECT_EQ(QFileInfo(item).absolutePath(), QDir(Keychain::directory()).absolutePath());
  EXPECT_EQ(permissions(Keychain::directory()), mode_t(0700));
  EXPECT_EQ(permissions(item), mode_t(0600));
  EXPECT_FALSE(Keychain::directory().startsWith(Sandbox::documentsDirectory()));

  EXPECT_FALSE(anyFileBelowContains(Sandbox::documentsDirectory(), "s3cret-token"));
  EXPECT_EQ(QDir(Keychain::directory()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  for (const QString& line : log.lines()) EXPECT_FALSE(line.contains("s3cret-token"));

  // A directory opened up by someone else is closed again on the next write.
  ASSERT_EQ(::chmod(QFile::encodeName(Keychain::directory()).constData(), 0755), 0);
  ASSERT_TRUE(Keychain::setPassword("again", "Vorla", "x"));
  EXPECT_EQ(permissions(Keychain::directory()), mode_t(0700));
}

TEST(Keychain, ADamagedItemReadsAsNothing) {
  ASSERT_TRUE(Keychain::setPassword("secret", "Vorla", "a"));
  QFile file(Keychain::itemPath("Vorla", "a"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("garbage");
  file.close();
  EXPECT_FALSE(Keychain::passwordForService("Vorla", "a"));
}
