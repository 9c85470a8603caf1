#pragma once
// The community screens against the in-process content server: the server root set, and a community login of a
// sample member as the application's login screen makes it (a type-15 account with the member's token).

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CommunitySample.h"
#include "CommunityStore.h"
#include "DevServerFixture.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunitySession.h"

#include <gtest/gtest.h>

class CommunityScreenFixture : public DevServerFixture {
public:
  static constexpr qint64 kSampleUser = AccountRoutes::kSampleUserId;

  static void communityLogin(qint64 userId = kSampleUser) {
    CommunityAccount account;
    account.usid = QString::number(userId);
    account.name = QStringLiteral("小薇");
    account.token = server().accounts()->issueToken(userId);
    std::optional<NSError> answer;
    CommunityActions::login(account, [&](const QList<CommunityUserRef>&, const NSError& error) { answer = error; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->isNull()) << answer->localizedDescription().toStdString();
    ASSERT_FALSE(CommunitySession::sharedSession().uid().isEmpty());
  }

protected:
  void SetUp() override { Settings::setValue(QStringLiteral("serverRoot"), rootUrl()); }
  void TearDown() override { server().community()->clearForcedCodes(); }
};
