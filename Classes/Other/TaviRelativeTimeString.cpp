#include "TaviRelativeTimeString.h"

#include "Foundation/DateFormatter.h"

#include <map>
#include <memory>

namespace {

// An ICU formatter costs far more to make than to use, and a post list asks for one of these texts per post.
const DateFormatter& formatter(const QString& pattern) {
  thread_local std::map<QString, std::unique_ptr<DateFormatter>> made;
  std::unique_ptr<DateFormatter>& entry = made[pattern];
  if (!entry) entry = std::make_unique<DateFormatter>(pattern);
  return *entry;
}

}  // namespace

QString TaviRelativeTimeString(const QVariant& timeStamp) {
  if (timeStamp.typeId() != QMetaType::QString) return QString("");
  const QString text = timeStamp.toString();
  if (text.isEmpty()) return QString("");
  const DateFormatter& parser = formatter(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  const auto moment = parser.msecsSinceEpochFromString(text);
  if (!moment) return QString("");

  // Instants and the parser's zone, not local times: each local-time conversion reads the zone file's status.
  const qint64 now = DateFormatter::nowMSecsSinceEpoch();
  const double seconds = double(now - *moment) / 1000.0;
  const float minutes = float(seconds / 60.0);
  if (minutes < 1) {
    if (minutes <= 0) return QStringLiteral("0秒前");
    return QStringLiteral("%1秒前").arg(int(seconds));
  }
  if (minutes < 60) return QStringLiteral("%1分钟前").arg(int(minutes));
  const float hours = minutes / 60;
  if (hours < 24) return QStringLiteral("%1小时前 ").arg(int(hours));
  const float days = hours / 24;
  if (days < 2) return QStringLiteral("昨天");
  if (days < 3) return QStringLiteral("前天");
  const QDateTime shown = QDateTime::fromMSecsSinceEpoch(*moment, parser.timeZone());
  const bool thisYear = shown.date().year() == QDateTime::fromMSecsSinceEpoch(now, parser.timeZone()).date().year();
  return formatter(thisYear ? QStringLiteral("MM-dd HH:mm") : QStringLiteral("yyyy-MM-dd HH:mm")).stringFromDate(shown);
}
