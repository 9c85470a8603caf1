#pragma once
// The phone's date formatter: format patterns in the Unicode (ICU) syntax the phone uses, where "hh" is the
// 12-hour clock (01-12) and "HH" the 24-hour clock, rendered by ICU's SimpleDateFormat on the Gregorian
// calendar, in the device's time zone and locale unless told otherwise. Qt's own patterns differ ("hh" is
// the 24-hour clock without "AP"), so none of Qt's date formatting is used here.

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <memory>
#include <optional>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

class DateFormatter {
public:
  DateFormatter();
  explicit DateFormatter(const QString& dateFormat);
  DateFormatter(const DateFormatter&) = delete;
  DateFormatter& operator=(const DateFormatter&) = delete;
  ~DateFormatter();

  QString dateFormat() const { return dateFormat_; }
  void setDateFormat(const QString& dateFormat);
  // ICU locale id; "zh_CN" by default, the device's locale.
  QString localeIdentifier() const { return localeIdentifier_; }
  void setLocaleIdentifier(const QString& localeIdentifier);
  QTimeZone timeZone() const { return timeZone_; }
  void setTimeZone(const QTimeZone& timeZone);

  QString stringFromDate(const QDateTime& date) const;
  // Strict: the whole text must match the pattern. An invalid QDateTime when it does not (the phone's nil).
  QDateTime dateFromString(const QString& text) const;
  // The same parse as an instant, without the local-time conversions of a QDateTime (each asks the C library for
  // the zone again, which reads the zone file's status).
  std::optional<qint64> msecsSinceEpochFromString(const QString& text) const;

  // "Now" as the application sees it: the main run loop's date, virtual in tests.
  static QDateTime now();
  // The same instant in milliseconds since the epoch; on the real clock without a local-time conversion.
  static qint64 nowMSecsSinceEpoch();
  QString stringFromNow() const { return stringFromDate(now()); }

private:
  void rebuild();

  QString dateFormat_;
  QString localeIdentifier_ = QStringLiteral("zh_CN");
  QTimeZone timeZone_ = QTimeZone::systemTimeZone();
  std::unique_ptr<icu::SimpleDateFormat> format_;
};
