#pragma once
// The chat background a user picked for a conversation, kept across launches: one PNG per messaging user and
// conversation under the sandbox's Library. The file name is a digest of the user, type and target id, so no id
// can reach outside the folder. A missing or unreadable file is no background.

#include "UIKit/UIImage.h"

#include <QString>
#include <memory>

class ZelChatBackgroundStore {
public:
  ZelChatBackgroundStore() = delete;

  static bool save(const std::shared_ptr<UIImage>& image, const QString& userId, int conversationType,
                   const QString& targetId);
  static std::shared_ptr<UIImage> load(const QString& userId, int conversationType, const QString& targetId);

private:
  static QString pathFor(const QString& userId, int conversationType, const QString& targetId);
};
