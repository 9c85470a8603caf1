#pragma once
// A text of the community layer's string table "TvCommunityStrings": the table's entry for the key, else the
// Chinese default given at the call site (no table ships, so the defaults are what users see).

#include "Foundation/Bundle.h"

#include <QString>

inline QString taviCommunityText(const QString& key, const QString& defaultText) {
  return NSLocalizedStringWithDefaultValue(key, QStringLiteral("TvCommunityStrings"), defaultText);
}
