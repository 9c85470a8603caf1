#pragma once
// The day names of the check-in week ("一" ... "日", Monday first, as the week list is ordered) and today's
// name, found from the Gregorian weekday (1 = Sunday ... 7 = Saturday) of the run loop's current date.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class VLVorlaWeekDays {
public:
  VLVorlaWeekDays() = delete;

  static const QStringList& dayNames();
  static QString nameForWeekday(int gregorianWeekday);
  static int gregorianWeekday(const QDate& date);
  static QString todayName();
  // Whether the week list has a non-zero mark on today's day; a short list simply has no mark there.
  static bool todayIsMarked(const QList<double>& weeksArray, const QString& today);
};
