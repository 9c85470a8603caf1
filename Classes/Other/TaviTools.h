#pragma once
// Small tools of the community screens, also used by the category pages: a colour from a hex text, a length in
// user-visible characters and the error factory the community kit calls by this class's name.

#include "Foundation/NSError.h"
#include "UIKit/UIColor.h"

#include <QString>

class TaviTools {
public:
  TaviTools() = delete;

  static qint64 getStringLengthWithString(const QString& string);
  // "#4A90E2", "4a90e2" and the like; anything that is not six hex digits gives white.
  static UIColor colorWithHexString(const QString& hex);
  // The reason goes under the localized failure reason when it is not empty; otherwise no user info.
  static NSError errorWithDomain(const QString& domain, qint64 Type, const QString& reason);
};
