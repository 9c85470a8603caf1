#pragma once
// What the member grid tells its settings screen: the add item chosen (with the grid's members), a member
// removed through its badge, and a member tapped outside delete mode.

#include "Kits/MessagingUserInfo.h"
#include "UIKit/NSIndexPath.h"

#include <QList>

class ZelConversationSettingTableViewHeader;

class ZelConversationSettingTableViewHeaderDelegate {
public:
  virtual ~ZelConversationSettingTableViewHeaderDelegate() = default;
  virtual void settingTableViewHeaderIndexPathOfSelectedItem(ZelConversationSettingTableViewHeader& header,
                                                             const NSIndexPath& indexPath,
                                                             const QList<MessagingUserInfo>& allTheSeletedUsers) {}
  // `user` is the member the badge removed (the grid no longer holds it).
  virtual void deleteTipButtonClicked(const NSIndexPath& indexPath, const MessagingUserInfo& user) {}
  virtual void didTipHeaderClicked(const QString& userId) {}
};
