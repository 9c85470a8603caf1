#pragma once
// A chat group: the messaging kit's group record with the contacts server's member count and limit, introduction,
// creator, creation time and whether the current user is a member. Keyed-archivable: the kit record's fields and
// "number" only, so the other added fields come back empty (and isJoin NO) from an archive.

#include "Foundation/NSCoding.h"
#include "Kits/MessagingGroupInfo.h"

#include <QString>

class ZelGroupInfo : public MessagingGroupInfo, public NSCoding {
public:
  QString number;
  QString maxNumber;
  QString introduce;
  QString creatorId;
  QString creatorTime;
  bool isJoin = false;

  // NSCoding:
  QString archiveClassName() const override { return QStringLiteral("ZelGroupInfo"); }
  void encodeWithCoder(KeyedArchiver& coder) const override;
  void initWithCoder(KeyedUnarchiver& coder) override;
};
