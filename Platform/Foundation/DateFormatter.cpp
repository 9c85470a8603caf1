/*
 * Formats and parses dates with an ICU formatter built from the pattern, the locale and the time
 * zone. Each setter builds it anew, and a failed build leaves it null, after which formatting
 * gives an empty string and parsing gives nothing. Both parsing calls share one path, which first
 * tries a quick reader for the server's pattern and turns to ICU when that declines.
 */
#include "DateFormatter.h"

#include "RunLoop.h"

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>

namespace {

icu::UnicodeString toIcu(const QString& text) {
  return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString& text) {
  // ICU's buffer need not end in a zero, so the length has to be passed along.
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The caller owns the result; rebuild() hands it to the calendar, which deletes it. An invalid
// zone stands for ICU's default one.
icu::TimeZone* icuTimeZone(const QTimeZone& zone) {
  if (!zone.isValid()) return icu::TimeZone::createDefault();
  icu::TimeZone* icuZone = icu::TimeZone::createTimeZone(toIcu(QString::fromUtf8(zone.id())));
  // An id ICU does not know becomes "Etc/Unknown": fall back to a fixed offset of the same size.
  if (*icuZone == icu::TimeZone::getUnknown()) {
    delete icuZone;
    const int offset = zone.offsetFromUtc(QDateTime::currentDateTimeUtc());
    // Qt gives seconds and ICU wants milliseconds: UTC+8 is 28800 and becomes 28800000. The offset
    // is the one valid now, without daylight saving rules.
    return new icu::SimpleTimeZone(offset * 1000, toIcu(QString::fromUtf8(zone.id())));
  }
  return icuZone;
}

}  // namespace

DateFormatter::DateFormatter() { rebuild(); }

DateFormatter::DateFormatter(const QString& dateFormat) : dateFormat_(dateFormat) { rebuild(); }

DateFormatter::~DateFormatter() = default;

void DateFormatter::setDateFormat(const QString& dateFormat) {
  dateFormat_ = dateFormat;
  rebuild();
}

void DateFormatter::setLocaleIdentifier(const QString& localeIdentifier) {
  localeIdentifier_ = localeIdentifier;
  rebuild();
}

void DateFormatter::setTimeZone(const QTimeZone& timeZone) {
  timeZone_ = timeZone;
  rebuild();
}

void DateFormatter::rebuild() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale(localeIdentifier_.toLatin1().constData());
  auto format = std::make_unique<icu::SimpleDateFormat>(toIcu(dateFormat_), locale, status);
  if (U_FAILURE(status)) {
    format_.reset();
    return;
  }
  // The phone formats on the Gregorian calendar whatever the locale's default calendar is.
  format->adoptCalendar(new icu::GregorianCalendar(icuTimeZone(timeZone_), locale, status));
  // Has to follow adoptCalendar, because ICU keeps the leniency of the date fields in the
  // calendar; set earlier, it would be lost with the replaced one. Strict parsing refuses a date
  // such as February 30 instead of rolling it over into March.
  format->setLenient(false);
  // The status is looked at again because creating the calendar may have failed after the pattern
  // was accepted.
  format_ = U_SUCCESS(status) ? std::move(format) : nullptr;
}

QString DateFormatter::stringFromDate(const QDateTime& date) const {
  if (!format_ || !date.isValid()) return QString();
  icu::UnicodeString out;
  format_->format(UDate(date.toMSecsSinceEpoch()), out);
  return fromIcu(out);
}

QDateTime DateFormatter::dateFromString(const QString& text) const {
  const auto parsed = msecsSinceEpochFromString(text);
  if (!parsed) return QDateTime();
  // Both branches give the same instant; they differ only in whether the result is in local time
  // or carries the zone explicitly.
  if (timeZone_ == QTimeZone::systemTimeZone()) return QDateTime::fromMSecsSinceEpoch(*parsed);
  return QDateTime::fromMSecsSinceEpoch(*parsed, timeZone_);
}

// The server's "yyyy-MM-dd HH:mm:ss" read without ICU, for a valid date and time away from any change of the zone's
// offset (no gap, no fold): the instant ICU's strict parse gives for it. Anything else is left to ICU.
static std::optional<qint64> serverDateTime(const QString& text, const QTimeZone& zone) {
  // A '0' stands for any digit, and every other character must match exactly.
  static const QString shape = QStringLiteral("0000-00-00 00:00:00");
  if (text.size() != shape.size() || !zone.isValid()) return std::nullopt;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // isDigit also accepts the digits of other scripts; the upper bound leaves just 0 to 9.
    if (shape[i] == u'0' ? !text[i].isDigit() || text[i].unicode() > u'9' : text[i] != shape[i]) return std::nullopt;
  }
  const auto number = [&text](qsizetype from, qsizetype length) { return text.mid(from, length).toInt(); };
  const QDate date(number(0, 4), number(5, 2), number(8, 2));
  const QTime time(number(11, 2), number(14, 2), number(17, 2));
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  const qint64 instant = QDateTime(date, time, zone).toMSecsSinceEpoch();
  // Compares the zone's offset one day (86400000 ms) before and after. If clocks go forward that
  // night, the offsets differ, say 3600 and 7200 seconds, and ICU decides about times that are
  // skipped or occur twice.
  const QDateTime before = QDateTime::fromMSecsSinceEpoch(instant - 86400000, zone);
  const QDateTime after = QDateTime::fromMSecsSinceEpoch(instant + 86400000, zone);
  if (before.offsetFromUtc() != after.offsetFromUtc()) return std::nullopt;
  return instant;
}

std::optional<qint64> DateFormatter::msecsSinceEpochFromString(const QString& text) const {
  if (!format_) return std::nullopt;
  if (dateFormat_ == QLatin1String("yyyy-MM-dd HH:mm:ss")) {
    // An empty answer here does not mean bad text, only that ICU has to judge it.
    if (const auto instant = serverDateTime(text, timeZone_)) return instant;
  }
  const icu::UnicodeString input = toIcu(text);
  icu::ParsePosition position(0);
  const UDate parsed = format_->parse(input, position);
  // ICU is content with a matching beginning, so the end position is checked too: "2024-01-05
  // 08:30:00x" stops one character early and is refused.
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
  return qint64(parsed);
}

QDateTime DateFormatter::now() { return RunLoop::main().currentDate(); }

qint64 DateFormatter::nowMSecsSinceEpoch() {
  const RunLoop& loop = RunLoop::main();
  return loop.isVirtual() ? loop.currentDate().toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}
