/*
 * Turns the kit's callback calls into plain return values, so that a test reads as a sequence of
 * steps. Each helper starts a call, runs the main run loop until the callback has filled a local
 * optional, and returns its content. The callbacks write to locals by reference, so a helper must
 * not return before the answer is in.
 */
#pragma once
// The community kit against the in-process content server: the server root set, helpers that log a sample
// member in with a token the account set issued, and that wait for one answer on the virtual clock.

#include "AccountStore.h"
#include "CommunitySample.h"
#include "CommunityStore.h"
#include "DevServerFixture.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunityListRequest.h"
#include "Kits/CommunitySession.h"

class CommunityKitFixture : public DevServerFixture {
protected:
  static constexpr qint64 kSampleUser = 1001;
  static constexpr qint64 kSecondUser = 1101;

  void SetUp() override {
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
    // Set before and put back after each test, as tests change the page size on the server's
    // store.
    server().community()->setPageSize(CommunityStore::kDefaultPageSize);
  }
  void TearDown() override { server().community()->setPageSize(CommunityStore::kDefaultPageSize); }

  static CommunityAccount appAccount(qint64 userId) {
    CommunityAccount account;
    account.usid = QString::number(userId);
    account.name = QStringLiteral("小薇");
    account.token = server().accounts()->issueToken(userId);
    return account;
  }

  // If no answer comes, the expectation fails but a null error is returned, which reads as success
  // to the caller.
  static NSError login(const CommunityAccount& account) {
    std::optional<NSError> answer;
    CommunityActions::login(account, [&](const QList<CommunityUserRef>&, const NSError& error) { answer = error; });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }));
    return answer.value_or(NSError());
  }
  // A failed assertion here leaves only this helper; the calling test goes on, marked as failed.
  static void loginAs(qint64 userId) { ASSERT_TRUE(login(appAccount(userId)).isNull()); }

  struct PageAnswer {
    CommunityList list;
    bool hasNext = false;
    NSError error;
  };
  static PageAnswer firstPage(const std::shared_ptr<CommunityListRequest>& request) {
    return wait([&](auto done) { request->fetchFirstPage(done); });
  }
  static PageAnswer nextPage(const std::shared_ptr<CommunityListRequest>& request) {
    return wait([&](auto done) { request->fetchNextPage(done); });
  }

  // Gives null when the list is empty, so callers assert on the result before they use it.
  static CommunityFeedRef feedWithId(const QString& feedId) {
    const PageAnswer answer = firstPage(CommunityListRequest::oneFeed(feedId));
    const auto feeds = communityRecordsOf<CommunityFeedRef>(answer.list);
    return feeds.isEmpty() ? nullptr : feeds.first();
  }

  // Works for callbacks of different shapes by taking the last argument as the error: with (user,
  // error) that is index 1, with (error) alone index 0. Any other results are dropped, so a test
  // that needs them wraps the callback.
  template <typename Call>
  static NSError actionError(Call call) {
    std::optional<NSError> answer;
    call([&](auto&&... args) { answer = std::get<sizeof...(args) - 1>(std::forward_as_tuple(args...)); });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }));
    return answer.value_or(NSError());
  }

private:
  template <typename Start>
  static PageAnswer wait(Start start) {
    std::optional<PageAnswer> answer;
    start([&](const CommunityList& list, bool hasNext, const NSError& error) { answer = {list, hasNext, error}; });
    // Checked before the loop runs: a list request must not answer from inside the call that
    // started it.
    EXPECT_FALSE(answer) << "answered inside the call";
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }));
    return answer.value_or(PageAnswer{});
  }
};
