#pragma once
// The session's collected list: page ids in decimal, each followed by "," ("12,7,"). An article counts as
// collected when one whole entry equals its page id, so 112 never stands for 12.

#include <QString>

class VLCollectedList {
public:
  VLCollectedList() = delete;

  static bool contains(const QString& list, qint64 pageId);
  // The list with every entry equal to the page id left out, each remaining entry still followed by ",".
  static QString removing(const QString& list, qint64 pageId);
  static QString appending(const QString& list, qint64 pageId);
};
