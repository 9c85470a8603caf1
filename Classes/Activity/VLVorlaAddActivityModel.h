#pragma once
// One user's standing in one activity as the server reports it on the check-in page and after each check-in:
// streak, points, donation, the week's marks and the activity's own figures. The server computes all of them;
// the screens only show them. An absent or null number reads as 0.
//
// The week list takes the marks Monday first and stops at the first one the reply lacks, so it holds seven
// marks, fewer, or none: readers must not assume seven.

#include <QJsonObject>
#include <QList>
#include <QString>

class VLVorlaAddActivityModel {
public:
  static VLVorlaAddActivityModel fromReply(const QJsonObject& reply);

  // A number as the screens write it: "12" for a whole number, "12.5" otherwise.
  static QString numberText(double number);

  double days = 0;
  double coin = 0;
  double money = 0;
  double currStepNumber = 0;
  double mileCount = 0;
  double stepsCount = 0;
  double calorie = 0;
  double topRecord = 0;
  double numPerGroup = 0;
  double progress = 0;
  double currMileNumber = 0;
  double moneyCount = 0;
  double todayCount = 0;
  // MON ... SUN, as far as the reply has them.
  QList<double> weeksArray;
};
