/*
 * Turns a date into its one-character Chinese day name and looks up that day's mark in a week
 * list. Names are matched as text, so both name tables must spell the days alike.
 */
#include "VLVorlaWeekDays.h"

#include "Foundation/RunLoop.h"

const QStringList& VLVorlaWeekDays::dayNames() {
  static const QStringList names{"一", "二", "三", "四", "五", "六", "日"};
  return names;
}

QString VLVorlaWeekDays::nameForWeekday(int gregorianWeekday) {
  static const QStringList sundayFirst{"日", "一", "二", "三", "四", "五", "六"};
  // A weekday outside 1 to 7 gives an empty string.
  return sundayFirst.value(gregorianWeekday - 1);
}

// Qt counts Monday as 1 and Sunday as 7, so Sunday becomes 7 % 7 + 1 = 1 and Monday 1 % 7 + 1 = 2.
int VLVorlaWeekDays::gregorianWeekday(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

QString VLVorlaWeekDays::todayName() {
  return nameForWeekday(gregorianWeekday(RunLoop::main().currentDate().toLocalTime().date()));
}

bool VLVorlaWeekDays::todayIsMarked(const QList<double>& weeksArray, const QString& today) {
  for (int i = 0; i < weeksArray.size() && i < dayNames().size(); ++i) {
    if (dayNames().at(i) == today && weeksArray.at(i) != 0) return true;
  }
  return false;
}
