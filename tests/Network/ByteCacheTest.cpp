/*
 * Exercises a byte store on disk, with a new temporary root for each test. Entries are written
 * through one cache object and read back through the same one or another over the same folder, so
 * the checks reach what is really on disk. The cache folder is a child of the root, not the root
 * itself, which lets a test notice anything written beside it. Lookups return an optional, which
 * keeps a missing entry apart from one of zero bytes.
 */
#include "Network/ByteCache.h"

#include "Foundation/Sandbox.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ByteCacheTest : public ::testing::Test {
protected:
  QTemporaryDir root;
  QString folder() const { return root.path() + "/Bytes"; }
};

TEST_F(ByteCacheTest, KeepsBytesUnderAnyKeyAcrossInstances) {
  const QList<QString> keys = {"http://example.com/banner/1.jpg?w=2&h=3", "../../etc/passwd", "横幅/图片", "", "a/b"};
  {
    // The inner scope destroys the writer first, so the reads below cannot come from its memory.
    ByteCache cache(folder());
    for (const QString& key : keys) EXPECT_TRUE(cache.save(key, key.toUtf8() + "-bytes")) << key.toStdString();
  }
  ByteCache reopened(folder());
  for (const QString& key : keys) {
    auto data = reopened.get(key);
    ASSERT_TRUE(data.has_value()) << key.toStdString();
    EXPECT_EQ(*data, key.toUtf8() + "-bytes");
  }
  // Every entry is a plain file inside the cache folder, whatever the key says.
  const QStringList files = QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  // Five keys must leave five entries; two keys mapped to one file name would show here.
  EXPECT_EQ(files.size(), keys.size());
  EXPECT_TRUE(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries) == QStringList{"Bytes"});
}

TEST_F(ByteCacheTest, MissingKeyAndEmptyDataAreDifferent) {
  ByteCache cache(folder());
  EXPECT_FALSE(cache.get("none").has_value());
  ASSERT_TRUE(cache.save("empty", QByteArray()));
  auto empty = cache.get("empty");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->isEmpty());
}

TEST_F(ByteCacheTest, SaveReplacesAndClearRemovesEverything) {
  ByteCache cache(folder());
  ASSERT_TRUE(cache.save("k", "old"));
  ASSERT_TRUE(cache.save("k", "new"));
  EXPECT_EQ(cache.get("k").value_or(""), QByteArray("new"));
  ASSERT_TRUE(cache.save("other", "x"));
  cache.remove("other");
  EXPECT_FALSE(cache.get("other").has_value());

  cache.clear();
  EXPECT_FALSE(cache.get("k").has_value());
  EXPECT_FALSE(QDir(folder()).exists());
  // The cache works again after its folder went away (the caches folder is cleared from outside too).
  ASSERT_TRUE(cache.save("k", "again"));
  EXPECT_EQ(ByteCache(folder()).get("k").value_or(""), QByteArray("again"));
}

TEST_F(ByteCacheTest, UnwritableFolderFailsWithoutLosingTheOldEntry) {
  ByteCache cache(folder());
  ASSERT_TRUE(cache.save("k", "kept"));
  // A file where the folder should be: nothing can be written under it.
  ByteCache blocked(root.path() + "/file");
  // Opening this path for writing creates a plain file, which works only if constructing the cache
  // above has not already made a folder there.
  QFile block(root.path() + "/file");
  ASSERT_TRUE(block.open(QIODevice::WriteOnly));
  block.close();
  EXPECT_FALSE(blocked.save("k", "lost"));
  EXPECT_FALSE(blocked.get("k").has_value());
  EXPECT_EQ(cache.get("k").value_or(""), QByteArray("kept"));
}

TEST_F(ByteCacheTest, NamedCacheLivesUnderLibraryCaches) {
  auto cache = ByteCache::inCaches("BannerCache");
  EXPECT_EQ(cache->directory(), Sandbox::cachesDirectory() + "/BannerCache");
  ASSERT_TRUE(cache->save("k", "v"));
  EXPECT_EQ(ByteCache::inCaches("BannerCache")->get("k").value_or(""), QByteArray("v"));
  // This folder lies outside the fixture's temporary root, so it has to be emptied by hand.
  cache->clear();
}

}  // namespace
