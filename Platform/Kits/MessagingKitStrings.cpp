/*
 * Looks up the kit's texts and turns message times into wording that depends on the day. Both time
 * functions classify the day through dayOf(), so a change to its rule reaches rows and separators
 * alike. The current moment is passed in rather than read here.
 */
#include "Kits/MessagingKitStrings.h"

#include "Foundation/Bundle.h"

namespace {

enum class Day { Today, Yesterday, Earlier };

// Compares local calendar dates, not elapsed time: a message from 23:59 is already yesterday's at
// 00:01. A date in the future counts as Earlier and so shows in full.
Day dayOf(const QDateTime& time, const QDateTime& now) {
  const QDate date = time.toLocalTime().date();
  const QDate today = now.toLocalTime().date();
  if (date == today) return Day::Today;
  // The day of the moment 86,400 seconds ago, as the list has always counted "yesterday".
  if (date == now.toLocalTime().addSecs(-86400).date()) return Day::Yesterday;
  return Day::Earlier;
}

}  // namespace

QString MessagingKitStrings::text(const QString& key, const QString& fallback) {
  return Bundle::mainBundle().localizedString(key, fallback, QStringLiteral("ImkitKit"));
}

QString MessagingKitStrings::timeText(qint64 sentTime, const QDateTime& now) {
  const QDateTime time = QDateTime::fromMSecsSinceEpoch(sentTime).toLocalTime();
  switch (dayOf(time, now)) {
    case Day::Today:
      return time.toString(QStringLiteral("HH:mm"));
    case Day::Yesterday:
      return text(QStringLiteral("Yesterday"), QStringLiteral("昨天"));
    case Day::Earlier:
      break;
  }
  return time.toString(QStringLiteral("yyyy-MM-dd"));
}

QString MessagingKitStrings::separatorText(qint64 sentTime, const QDateTime& now) {
  const QDateTime time = QDateTime::fromMSecsSinceEpoch(sentTime).toLocalTime();
  const QString clock = time.toString(QStringLiteral("HH:mm"));
  switch (dayOf(time, now)) {
    case Day::Today:
      return clock;
    case Day::Yesterday:
      return text(QStringLiteral("Yesterday"), QStringLiteral("昨天")) + u' ' + clock;
    case Day::Earlier:
      break;
  }
  return time.toString(QStringLiteral("yyyy-MM-dd ")) + clock;
}
