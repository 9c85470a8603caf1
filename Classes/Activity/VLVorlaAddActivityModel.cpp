/*
 * Reads a check-in reply into the model's numbers and week marks, and formats such numbers for
 * display.
 */
#include "VLVorlaAddActivityModel.h"

#include "Foundation/JSON.h"

VLVorlaAddActivityModel VLVorlaAddActivityModel::fromReply(const QJsonObject& reply) {
  VLVorlaAddActivityModel model;
  // Pairs each reply key with its member. A new number needs an entry here as well as a
  // declaration, or it stays 0.
  const std::pair<const char*, double VLVorlaAddActivityModel::*> numbers[] = {
      {"days", &VLVorlaAddActivityModel::days},
      {"coin", &VLVorlaAddActivityModel::coin},
      {"money", &VLVorlaAddActivityModel::money},
      {"currStepNumber", &VLVorlaAddActivityModel::currStepNumber},
      {"mileCount", &VLVorlaAddActivityModel::mileCount},
      {"stepsCount", &VLVorlaAddActivityModel::stepsCount},
      {"calorie", &VLVorlaAddActivityModel::calorie},
      {"topRecord", &VLVorlaAddActivityModel::topRecord},
      {"numPerGroup", &VLVorlaAddActivityModel::numPerGroup},
      {"progress", &VLVorlaAddActivityModel::progress},
      {"currMileNumber", &VLVorlaAddActivityModel::currMileNumber},
      {"moneyCount", &VLVorlaAddActivityModel::moneyCount},
      {"todayCount", &VLVorlaAddActivityModel::todayCount},
  };
  for (const auto& [key, member] : numbers) model.*member = jsonDouble(reply, QString::fromLatin1(key));
  // Stopping at the first gap keeps index and weekday aligned: with MON, TUE and THU present the
  // list holds two marks, whereas skipping WED would put Thursday at Wednesday's index.
  for (const char* day : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}) {
    const QJsonValue mark = reply.value(QString::fromLatin1(day));
    if (!jsonHasValue(mark)) break;
    model.weeksArray.append(jsonDouble(mark));
  }
  return model;
}

// Twelve significant digits hide rounding noise, so 0.1 + 0.2 gives "0.3"; from 1e12 upwards the
// text turns to exponent form.
QString VLVorlaAddActivityModel::numberText(double number) { return QString::number(number, 'g', 12); }
