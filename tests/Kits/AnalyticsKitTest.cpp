/*
 * Checks the analytics log and the device id, both kept in files inside the sandbox. Events and
 * page views are written as one JSON object a line; loggedRecords reads them back, and records
 * that cannot be written wait in memory. Page durations follow the run loop's clock, which the
 * cases move on with runFor. The device id has a file of its own: a valid stored id is reused, and
 * anything else is replaced by a new one.
 */
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Kits/AnalyticsDeviceId.h"
#include "Kits/AnalyticsKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AnalyticsKit, WritesStartEventsAndPageViewsAsJsonLines) {
  // The encryption flag and the version are set before the start call because the start record
  // carries both.
  AnalyticsKit::setEncryptEnabled(true);
  AnalyticsKit::setAppVersion("1.3");
  AnalyticsKit::startWithAppkey("5a36a7eca7790979c054e46f", AnalyticsReportPolicy::Batch, "App Store");
  AnalyticsKit::event("openVorla");
  AnalyticsKit::event("clickArticle", {{"pageId", 42}, {"title", "大学"}});
  AnalyticsKit::beginLogPageView("点击分享");
  RunLoop::main().runFor(2.5);
  AnalyticsKit::endLogPageView("点击分享");
  // This page was never begun, so its end writes nothing: six calls give five records.
  AnalyticsKit::endLogPageView("从未开始");

  const QList<QJsonObject> records = AnalyticsKit::loggedRecords();
  ASSERT_EQ(records.size(), 5);
  EXPECT_EQ(records[0].value("kind").toString(), "start");
  EXPECT_EQ(records[0].value("policy").toInt(), 1);
  EXPECT_EQ(records[0].value("channel").toString(), "App Store");
  EXPECT_EQ(records[0].value("appVersion").toString(), "1.3");
  EXPECT_TRUE(records[0].value("encrypted").toBool());
  EXPECT_EQ(records[1].value("id").toString(), "openVorla");
  // An event without attributes leaves the field out instead of writing an empty object.
  EXPECT_FALSE(records[1].contains("attributes"));
  EXPECT_EQ(records[2].value("attributes").toObject().value("title").toString(), "大学");
  EXPECT_EQ(records[2].value("attributes").toObject().value("pageId").toInt(), 42);
  EXPECT_EQ(records[3].value("kind").toString(), "pageBegin");
  EXPECT_EQ(records[4].value("kind").toString(), "pageEnd");
  EXPECT_EQ(records[4].value("page").toString(), "点击分享");
  // The 2.5 seconds that runFor covered between the page's begin and end.
  EXPECT_DOUBLE_EQ(records[4].value("duration").toDouble(), 2.5);
  // The first 16 characters end at the minute, so the check does not depend on seconds.
  EXPECT_EQ(records[1].value("time").toString().left(16), "2026-03-02T14:05");
  EXPECT_TRUE(AnalyticsKit::logFilePath().startsWith(Sandbox::cachesDirectory()));

  QFile file(AnalyticsKit::logFilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The app key passed at the start must not appear in the log as plain text.
  EXPECT_FALSE(file.readAll().contains("5a36a7eca7790979c054e46f"));
}

TEST(AnalyticsKit, NestedViewsOfOnePageEndInnermostFirst) {
  AnalyticsKit::beginLogPageView("page");
  RunLoop::main().runFor(1.0);
  AnalyticsKit::beginLogPageView("page");
  RunLoop::main().runFor(1.0);
  AnalyticsKit::endLogPageView("page");
  AnalyticsKit::endLogPageView("page");
  AnalyticsKit::endLogPageView("page");

  QList<double> durations;
  for (const QJsonObject& r : AnalyticsKit::loggedRecords())
    if (r.value("kind") == QLatin1String("pageEnd")) durations << r.value("duration").toDouble();
  // The views begin at 0 and 1 second and both end at 2. The first end closes the later view, 2 -
  // 1 = 1, and the second the earlier, 2 - 0 = 2. The third end finds nothing open and adds no
  // record.
  EXPECT_EQ(durations, (QList<double>{1.0, 2.0}));
}

TEST(AnalyticsKit, RecordsThatCannotBeWrittenWaitAndGoOutWithTheNext) {
  // A directory where the log file should be: the disk refuses the write.
  ASSERT_TRUE(QDir().mkpath(AnalyticsKit::logFilePath()));
  AnalyticsKit::event("first");
  AnalyticsKit::event("second");
  EXPECT_EQ(AnalyticsKit::pendingRecordCount(), 2);
  EXPECT_TRUE(AnalyticsKit::loggedRecords().isEmpty());

  // With the directory gone the path can be written again, but the waiting records go out only
  // with the next event.
  ASSERT_TRUE(QDir(AnalyticsKit::logFilePath()).removeRecursively());
  AnalyticsKit::event("third");
  EXPECT_EQ(AnalyticsKit::pendingRecordCount(), 0);
  QStringList ids;
  for (const QJsonObject& r : AnalyticsKit::loggedRecords()) ids << r.value("id").toString();
  // Waiting records are written ahead of the new one, so the log keeps the order of the events.
  EXPECT_EQ(ids, (QStringList{"first", "second", "third"}));
}

TEST(AnalyticsKit, SkipsTornAndForeignLinesWhenReading) {
  AnalyticsKit::event("kept");
  QFile file(AnalyticsKit::logFilePath());
  ASSERT_TRUE(file.open(QIODevice::Append));
  // A line cut off inside a string, a line that is not JSON, and valid JSON that is an array
  // rather than an object. The last line break matters: without it the next record would join the
  // array's line and be lost.
  file.write("{\"kind\":\"event\",\"id\":\"tor\nnot json\n[1,2]\n");
  file.close();
  AnalyticsKit::event("after");
  QStringList ids;
  for (const QJsonObject& r : AnalyticsKit::loggedRecords()) ids << r.value("id").toString();
  EXPECT_EQ(ids, (QStringList{"kept", "after"}));
}

TEST(AnalyticsDeviceId, StableInOneSandboxNewInAnother) {
  const QString id = AnalyticsDeviceId::deviceId();
  EXPECT_TRUE(QRegularExpression("^[0-9A-F]{40}$").match(id).hasMatch()) << id.toStdString();
  EXPECT_EQ(AnalyticsDeviceId::deviceId(), id);
  EXPECT_TRUE(AnalyticsDeviceId::filePath().startsWith(Sandbox::libraryDirectory()));
  QFile file(AnalyticsDeviceId::filePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file holds the id alone, with no line break after it.
  EXPECT_EQ(QString::fromLatin1(file.readAll()), id);
  file.close();

  const QString first = Sandbox::root();
  QTemporaryDir other;
  // The id belongs to the sandbox, not the machine: another root gives another id, and going back
  // finds the first one in its file.
  Sandbox::setRoot(other.path());
  const QString otherId = AnalyticsDeviceId::deviceId();
  EXPECT_NE(otherId, id);
  Sandbox::setRoot(first);
  EXPECT_EQ(AnalyticsDeviceId::deviceId(), id);
}

// A stored id is kept only when it is forty upper-case hex digits, as the kit writes them.
TEST(AnalyticsDeviceId, OnlyFortyUpperCaseHexDigitsAreKept) {
  // One digit short, so each ending below decides whether the value is valid.
  const QByteArray almost(39, 'A');
  // "AB" makes 41 digits. The endings 'a', 'G' and the line break give the right length but a
  // wrong character. The last ending is a full-width A, three bytes in UTF-8, which a check for
  // letters in general might accept.
  const std::pair<QByteArray, bool> cases[] = {
      {almost + '9', true},     {QByteArray(40, '0'), true}, {almost, false},          {almost + "AB", false},
      {almost + 'a', false},    {almost + 'G', false},       {almost + '\n', false},   {almost + "\xEF\xBC\xA1", false}};
  // QFile does not create missing directories, and the kit may not have written here yet.
  QDir().mkpath(QFileInfo(AnalyticsDeviceId::filePath()).absolutePath());
  // The file changes on each pass within one sandbox, so deviceId must look at it again and not
  // return an id it remembers.
  for (const auto& [stored, kept] : cases) {
    SCOPED_TRACE(stored.toStdString());
    QFile file(AnalyticsDeviceId::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(stored);
    file.close();
    const QString id = AnalyticsDeviceId::deviceId();
    EXPECT_EQ(id == QString::fromLatin1(stored), kept);
    // A refused value is replaced by a full-length id, never by a shortened or padded one.
    EXPECT_EQ(id.size(), 40);
  }
}

TEST(AnalyticsDeviceId, ACorruptFileGivesANewIdThatIsKept) {
  QDir().mkpath(QFileInfo(AnalyticsDeviceId::filePath()).absolutePath());
  QFile file(AnalyticsDeviceId::filePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("garbage\x01");
  file.close();
  const QString id = AnalyticsDeviceId::deviceId();
  EXPECT_EQ(id.size(), 40);
  // An id made anew on each call would pass the length check; the second call shows that the
  // replacement is kept.
  EXPECT_EQ(AnalyticsDeviceId::deviceId(), id);
}
