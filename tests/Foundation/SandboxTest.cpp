/*
 * Checks the directory tree the app writes into and the file operations that work on it. The
 * Sandbox cases resolve the standard directories from one root, which is set directly or comes
 * from a setting, and compare them with the NS-named lookups. The FileManager cases build small
 * trees inside those directories, then measure, read and remove them. Two Sandbox cases share a
 * path through a file-level string and so depend on running in order in one process.
 */
#include "Foundation/FileManager.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The root case A ran under, kept so that case B can prove it got another one; empty when A has
// not run in this process.
QString previousCaseRoot;

// The byte count is exact, so the sizes asserted later can be summed by hand. A failed ASSERT_TRUE
// returns from this helper only, and the calling test goes on.
void writeFile(const QString& path, qsizetype bytes) {
  QDir().mkpath(QFileInfo(path).path());
  ASSERT_TRUE(FileManager::writeToFile(QByteArray(bytes, 'x'), path));
}

}  // namespace

TEST(Sandbox, DirectoriesLieUnderOneRootAndExist) {
  const QDir root(Sandbox::root());
  const std::vector<std::pair<QString, QString>> layout = {
      {Sandbox::documentsDirectory(), "Documents"},   {Sandbox::libraryDirectory(), "Library"},
      {Sandbox::cachesDirectory(), "Library/Caches"}, {Sandbox::preferencesDirectory(), "Library/Preferences"},
      {Sandbox::temporaryDirectory(), "tmp"},
  };
  for (const auto& [path, relative] : layout) {
    EXPECT_EQ(path, root.filePath(relative));
    EXPECT_TRUE(QFileInfo(path).isDir()) << relative.toStdString();
  }
  EXPECT_EQ(NSSearchPathForDirectoriesInDomains(SearchPathDirectory::Document),
            QStringList{Sandbox::documentsDirectory()});
  EXPECT_EQ(NSHomeDirectory(), Sandbox::root());
}

// These two run in order in one process: the second must not see what the first left behind.
TEST(Sandbox, EachCaseStartsWithAFreshRootA) {
  EXPECT_TRUE(QDir(Sandbox::documentsDirectory()).isEmpty());
  EXPECT_TRUE(Sandbox::root().startsWith(QDir(QDir::tempPath()).absolutePath()));
  previousCaseRoot = Sandbox::root();
  writeFile(QDir(Sandbox::documentsDirectory()).filePath("login.plist"), 10);
}

TEST(Sandbox, EachCaseStartsWithAFreshRootB) {
  // With a filter or another order there is no earlier root to compare with.
  if (previousCaseRoot.isEmpty()) GTEST_SKIP() << "runs after EachCaseStartsWithAFreshRootA in the same process";
  EXPECT_NE(Sandbox::root(), previousCaseRoot);
  // The old root must be gone from the disk, not merely replaced as the current one.
  EXPECT_FALSE(QFileInfo::exists(previousCaseRoot));
  EXPECT_FALSE(FileManager::fileExistsAtPath(QDir(Sandbox::documentsDirectory()).filePath("login.plist")));
}

TEST(Sandbox, RootComesFromTheSettingWhenNoneIsSet) {
  QTemporaryDir configured;
  // An empty root takes away the one already set; otherwise it would hide the setting written
  // next.
  Sandbox::setRoot(QString());
  Settings::setValue("sandboxRoot", configured.path());
  EXPECT_EQ(Sandbox::root(), QDir(configured.path()).absolutePath());
  EXPECT_EQ(Sandbox::cachesDirectory(), QDir(configured.path()).absoluteFilePath("Library/Caches"));
  // The temporary directory started out empty, so asking for the caches directory must have
  // created it.
  EXPECT_TRUE(QFileInfo(Sandbox::cachesDirectory()).isDir());
}

TEST(FileManager, SizesRemovalAndExistence) {
  const QDir caches(Sandbox::cachesDirectory());
  writeFile(caches.filePath("a.plist"), 100);
  writeFile(caches.filePath("images/b.png"), 250);
  writeFile(caches.filePath("images/deeper/c"), 7);
  writeFile(caches.filePath(".hidden"), 3);

  // 100 + 250 + 7 + 3 = 360: the sum goes down through nested directories and counts the dot file.
  EXPECT_EQ(FileManager::sizeOfItemAtPath(caches.path()), 360);
  EXPECT_EQ(FileManager::sizeOfItemAtPath(caches.filePath("a.plist")), 100);
  EXPECT_EQ(FileManager::sizeOfItemAtPath(caches.filePath("missing")), 0);

  bool isDirectory = false;
  EXPECT_TRUE(FileManager::fileExistsAtPath(caches.filePath("images"), &isDirectory));
  EXPECT_TRUE(isDirectory);
  EXPECT_TRUE(FileManager::fileExistsAtPath(caches.filePath("a.plist"), &isDirectory));
  // The flag is still true from the check above, so false here shows that it is written for plain
  // files too.
  EXPECT_FALSE(isDirectory);
  EXPECT_FALSE(FileManager::fileExistsAtPath(QString()));

  EXPECT_TRUE(FileManager::removeItemAtPath(caches.filePath("images")));
  EXPECT_FALSE(FileManager::fileExistsAtPath(caches.filePath("images/b.png")));
  // Removing what is already gone reports failure.
  EXPECT_FALSE(FileManager::removeItemAtPath(caches.filePath("images")));

  // Empties the directory but keeps it. The dot file must go too, or the size below would be 3.
  EXPECT_TRUE(FileManager::removeContentsOfDirectory(caches.path()));
  EXPECT_TRUE(QFileInfo(caches.path()).isDir());
  EXPECT_EQ(FileManager::sizeOfItemAtPath(caches.path()), 0);
  EXPECT_FALSE(FileManager::removeContentsOfDirectory(caches.filePath("missing")));
}

TEST(FileManager, CreateDirectoryAndReadContents) {
  const QDir documents(Sandbox::documentsDirectory());
  // With false, the missing parent "x" makes the call fail. By default parents are created, and an
  // existing directory counts as success.
  EXPECT_FALSE(FileManager::createDirectory(documents.filePath("x/y"), false));
  EXPECT_TRUE(FileManager::createDirectory(documents.filePath("x/y")));
  EXPECT_TRUE(FileManager::createDirectory(documents.filePath("x/y")));
  ASSERT_TRUE(FileManager::writeToFile("abc", documents.filePath("x/y/z"), false));
  EXPECT_EQ(FileManager::contentsAtPath(documents.filePath("x/y/z")), QByteArray("abc"));
  // A directory has no contents to give and reads like a missing path.
  EXPECT_FALSE(FileManager::contentsAtPath(documents.filePath("x/y")));
  EXPECT_FALSE(FileManager::contentsAtPath(documents.filePath("nothing")));
}
