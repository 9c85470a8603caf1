#pragma once
// The community's people screens on a navigation stack in a test window, against the sample content, logged in
// as the sample user.

#include "CommunityPostFixture.h"

class CommunityPeopleFixture : public CommunityPostFixture {
protected:
  static QString sampleUid() { return QStringLiteral("u%1").arg(kSampleUser); }
  static CommunityUserRef userWithUid(const QString& uid) {
    auto user = std::make_shared<CommunityUser>();
    user->uid = uid;
    user->name = QStringLiteral("用户") + uid;
    return user;
  }
};
