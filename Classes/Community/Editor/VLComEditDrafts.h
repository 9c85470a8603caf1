#pragma once
// What a failed post of the application's editor leaves behind, per topic, in memory: its text and pictures,
// which the next application editor opened for that topic takes back. They belong to the community user who
// wrote them: a community logout (the application's logout notification) or another user's session empties
// them. Apart from the community editor's draft slot, which never sees them.

#include "Foundation/TestResetKey.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class UIImage;

class VLComEditDrafts {
public:
  struct Draft {
    QString text;
    QList<std::shared_ptr<UIImage>> images;
  };

  VLComEditDrafts() = delete;

  // Keeps the draft of the topic for the session's community user (replacing an older one).
  static void keep(const QString& topicId, const Draft& draft);
  // Hands the topic's draft back and forgets it; nothing when there is none for the session's user.
  static std::optional<Draft> take(const QString& topicId);
  static void clear();
  static void reset(TestResetKey) { clear(); }
};
