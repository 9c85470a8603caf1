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
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::TimeZone* icuTimeZone(const QTimeZone& zone) {
  if (!zone.isValid()) return icu::TimeZone::createDefault();
  icu::TimeZone* icuZone = icu::TimeZone::createTimeZone(toIcu(QString::fromUtf8(zone.id())));
  // An id ICU does not know becomes "Etc/Unknown": fall back to a fixed offset of the same size.
  if (*icuZone == icu::TimeZone::getUnknown()) {
    delete icuZone;
    const int offset = zone.offsetFromUtc(QDateTime::currentDateTimeUtc());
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
  format->setLenient(false);
  format_ = U_SUCCESS(status) ? std::move(format) : nullptr;
}

QString DateFormatter::stringFromDate(const QDateTime& date) const {
  if (!format_ || !date.isValid()) return QString();
  icu::UnicodeString out;
  format_->format(UDate(date.toMSecsSinceEpoch()), out);
  return fromIcu(out);
}

QDateTime DateFormatter::dateFromString(const QString& text) const {
  if (!format_) return QDateTime();
  const icu::UnicodeString input = toIcu(text);
  icu::ParsePosition position(0);
  const UDate parsed = format_->parse(input, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return QDateTime();
  if (timeZone_ == QTimeZone::systemTimeZone()) return QDateTime::fromMSecsSinceEpoch(qint64(parsed));
  return QDateTime::fromMSecsSinceEpoch(qint64(parsed), timeZone_);
}

QDateTime DateFormatter::now() { return RunLoop::main().currentDate(); }
