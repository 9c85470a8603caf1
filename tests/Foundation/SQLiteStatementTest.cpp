// A kept statement's bindings: each way of binding stores the value and the type a variant binding stores, an
// empty text or blob is empty and never NULL, and kept bytes are read when the statement runs.
#include "Foundation/SQLiteStatement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

class SQLiteStatementTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db_, "CREATE TABLE t (v)", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void TearDown() override { sqlite3_close(db_); }

  // The stored value's type and text, after binding it with `bind` and inserting.
  std::pair<int, QByteArray> stored(const std::function<bool(SQLiteStatement&)>& bind) {
    {
      SQLiteStatement insert(db_, QStringLiteral("INSERT INTO t (v) VALUES (?)"));
      EXPECT_TRUE(bind(insert));
      EXPECT_EQ(insert.step(), SQLITE_DONE);
    }
    SQLiteStatement read(db_, QStringLiteral("SELECT typeof(v), CAST(v AS BLOB) FROM t ORDER BY rowid DESC LIMIT 1"));
    EXPECT_EQ(read.step(), SQLITE_ROW);
    const QByteArray type = read.blob(0);
    const int code = type == "integer" ? SQLITE_INTEGER : type == "text" ? SQLITE_TEXT : type == "blob" ? SQLITE_BLOB : SQLITE_NULL;
    return {code, read.blob(1)};
  }

  sqlite3* db_ = nullptr;
};

TEST_F(SQLiteStatementTest, TypedBindingsStoreWhatVariantBindingsStore) {
  const QByteArray utf8 = QStringLiteral("第1条").toUtf8();
  struct Case {
    const char* name;
    QVariant variant;
    std::function<bool(SQLiteStatement&)> typed;
  };
  const std::vector<Case> cases = {
      {"integer", qint64(1) << 40, [](SQLiteStatement& s) { return s.bindInteger(1, qint64(1) << 40); }},
      {"text", QStringLiteral("第1条"), [](SQLiteStatement& s) { return s.bindText(1, u"第1条"); }},
      {"kept text", QStringLiteral("第1条"), [&](SQLiteStatement& s) { return s.bindKeptText(1, utf8); }},
      {"empty text", QString(""), [](SQLiteStatement& s) { return s.bindText(1, QString()); }},
      {"empty kept text", QString(""), [](SQLiteStatement& s) { return s.bindKeptText(1, QByteArray()); }},
      {"blob", QByteArray("{\"a\":1}"), [](SQLiteStatement& s) { return s.bindBlob(1, QByteArray("{\"a\":1}")); }},
      {"kept blob", QByteArray(utf8), [&](SQLiteStatement& s) { return s.bindKeptBlob(1, utf8); }},
      {"empty blob", QByteArray(""), [](SQLiteStatement& s) { return s.bindBlob(1, QByteArray()); }},
      {"empty kept blob", QByteArray(""), [](SQLiteStatement& s) { return s.bindKeptBlob(1, QByteArray()); }},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    const auto expected = stored([&](SQLiteStatement& s) { return s.bind(1, one.variant); });
    EXPECT_NE(expected.first, SQLITE_NULL);
    EXPECT_EQ(stored(one.typed), expected);
  }
}

}  // namespace
