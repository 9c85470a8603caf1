/*
 * Checks DateFormatter in both directions: dates written by a pattern, and text read back under
 * the same pattern. The cases cover the 12-hour clock, the run loop's notion of now, strict
 * parsing and time zones. The last test compares two ways of reading one format, where agreement
 * matters and not a fixed expected value.
 */
#include "Foundation/DateFormatter.h"
#include "Foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

// Built without a zone, so Qt takes it as local time.
const QDateTime afternoon(QDate(2026, 3, 2), QTime(14, 5, 0));

TEST(DateFormatter, PatternsUseThePhonesClockLetters) {
  struct Case {
    QDateTime date;
    const char* pattern;
    const char* expected;
  };
  // Lowercase hh is the 12-hour clock even without an AM/PM mark, where Qt's own patterns would
  // print 14. So 14:05 gives 02:05, half past midnight gives 12:30 and noon gives 12:00.
  const Case cases[] = {
      {afternoon, "hh:mm  MM-dd", "02:05  03-02"},
      {afternoon, "hh:mm MM-dd", "02:05 03-02"},
      {afternoon, "yyyy-MM-dd HH:mm:ss", "2026-03-02 14:05:00"},
      {afternoon, "MM-dd HH:mm", "03-02 14:05"},
      {QDateTime(QDate(2026, 3, 2), QTime(0, 30)), "hh:mm", "12:30"},
      {QDateTime(QDate(2026, 3, 2), QTime(12, 0)), "hh:mm", "12:00"},
      {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "yyyy-MM-dd HH:mm:ss", "2026-12-31 23:59:59"},
  };
  for (const Case& c : cases) {
    const DateFormatter formatter(QString::fromLatin1(c.pattern));
    EXPECT_EQ(formatter.stringFromDate(c.date), QString::fromLatin1(c.expected)) << c.pattern;
  }
}

TEST(DateFormatter, FormatsTheRunLoopsNow) {
  const DateFormatter formatter("hh:mm  MM-dd");
  EXPECT_EQ(formatter.stringFromNow(), "02:05  03-02");
  // Moves the clock that stringFromNow reads on by one hour, from 02:05 to 03:05.
  RunLoop::main().runFor(3600.0);
  EXPECT_EQ(formatter.stringFromNow(), "03:05  03-02");
}

TEST(DateFormatter, ParsesOnlyTextThatMatchesTheWholePattern) {
  const DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
  EXPECT_EQ(formatter.dateFromString("2026-03-02 14:05:00"), afternoon);
  // Month 13 and 30 February are refused, not rolled over into a later date, and text left after a
  // full match is refused as well.
  for (const char* bad :
       {"", "2026-03-02", "2026-03-02 14:05:00 extra", "2026-13-02 14:05:00", "2026-02-30 10:00:00", "yesterday"}) {
    EXPECT_FALSE(formatter.dateFromString(QString::fromLatin1(bad)).isValid()) << bad;
  }
}

TEST(DateFormatter, FollowsTheGivenTimeZone) {
  DateFormatter formatter("yyyy-MM-dd HH:mm");
  formatter.setTimeZone(QTimeZone("Asia/Shanghai"));
  const QDateTime utcNoon(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);
  // Shanghai is 8 hours ahead of UTC, so 12:00 becomes 20:00. The way back compares instants, so
  // the two dates may carry different zones.
  EXPECT_EQ(formatter.stringFromDate(utcNoon), "2026-03-02 20:00");
  EXPECT_EQ(formatter.dateFromString("2026-03-02 20:00"), utcNoon);
}

// The server's pattern is read without ICU where that gives the same instant; a quoted space keeps the same pattern
// on ICU's own parse, so the two must agree on every text, in zones with and without changes of offset.
TEST(DateFormatter, ServerDatesReadTheSameWithAndWithoutIcu) {
  // Besides malformed text, the list has full-width digits, an hour of 24 and two local times that
  // are special in New York: 02:30 on 8 March 2026 is skipped by the clock change, and 01:30 on 1
  // November 2026 happens twice.
  const char* texts[] = {"2026-03-02 13:05:00",
                         "1999-12-31 23:59:59",
                         "2026-02-30 10:00:00",
                         "2026-03-02 24:00:00",
                         "2026-3-2 13:05:00",
                         "2026-03-02T13:05:00",
                         "２０２６-03-02 13:05:00",
                         "2026-03-08 02:30:00",
                         "2026-11-01 01:30:00",
                         "2026-03-02 13:05:00 ",
                         ""};
  for (const char* zone : {"UTC", "Asia/Shanghai", "America/New_York"}) {
    DateFormatter server(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    DateFormatter icu(QStringLiteral("yyyy-MM-dd' 'HH:mm:ss"));
    server.setTimeZone(QTimeZone(zone));
    icu.setTimeZone(QTimeZone(zone));
    for (const char* text : texts) {
      EXPECT_EQ(server.msecsSinceEpochFromString(QString::fromUtf8(text)),
                icu.msecsSinceEpochFromString(QString::fromUtf8(text)))
          << zone << " " << text;
    }
  }
}

}  // namespace
