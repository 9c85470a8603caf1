#pragma once
// The album picker's count alerts ("Selected_Max_Pics", "Selected_Min_Pics"): title, message and button from the
// community string table "TvCommunityStrings", the Chinese defaults where it has no entry, "%d" filled with the
// count.

#include <QString>

class TvPickerAlert {
public:
  TvPickerAlert() = delete;

  static QString communityText(const QString& key, const QString& fallback);
  static void showCount(const QString& messageKey, const QString& fallback, quint64 count);
};
