#pragma once
// The chat against the in-process content server: the server root set, the messaging kit connected as a sample
// user (so the chat cache opens that user's file) and the contacts session signed in as the program does it.

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "ContactsStore.h"
#include "DevServerFixture.h"
#include "KitResets.h"
#include "MessagingRoundTrip.h"
#include "TestEnvironment.h"

#include "Chat/DBHelper.h"
#include "Chat/ZelChatViewController.h"
#include "Chat/ZeDataBaseManager.h"
#include "Chat/ZelContactsSession.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Kits/MessagingKit.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIViewController.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

class ChatFixture : public DevServerFixture {
public:
  static constexpr qint64 kDemoUser = AccountRoutes::kSampleUserId;
  static constexpr qint64 kSecondUser = AccountRoutes::kSecondUserId;

  // Waits in real time: the hub's frames and the server's replies are outside input.
  static bool waitFor(const std::function<bool()>& predicate, double seconds = 10.0) {
    return TestEnvironment::waitInRealTime(predicate, seconds);
  }

  // Returns once the kit also holds the history the hub sends after the connect: the connect is answered before
  // it, and a case that counts or taps rows must not race the seeded messages still arriving. A request sent now
  // is answered after that history, on the same connection.
  static void connectKit(qint64 userId = kDemoUser) {
    auto& kit = MessagingKit::sharedKit();
    auto connected = std::make_shared<bool>(false);
    kit.connectWithToken(server().accounts()->issueToken(userId), [connected](const QString&) { *connected = true; },
                         {}, {});
    ASSERT_TRUE(waitFor([&] { return *connected; }));
    ASSERT_TRUE(MessagingRoundTrip::completes(kit)) << "the hub never answered after its history";
  }

  static void signIn(qint64 userId = kDemoUser) {
    connectKit(userId);
    ZelContactsSession::shared().messagingConnected(QString::number(userId), server().accounts()->issueToken(userId));
    ASSERT_TRUE(waitFor([&] { return ZelContactsSession::shared().signedInUserId() == QString::number(userId); }));
  }

  static ZeDataBaseManager& cache() { return ZeDataBaseManager::shareInstance(); }

  // The chat screen on top of the opener's navigation controller, if one is.
  static std::shared_ptr<ZelChatViewController> openedChat(const UIViewController& opener) {
    auto navigation = opener.navigationController();
    return navigation ? std::dynamic_pointer_cast<ZelChatViewController>(navigation->topViewController()) : nullptr;
  }
  static void expectPrivateChat(const ZelChatViewController& chat, const QString& targetId, const QString& name) {
    EXPECT_EQ(chat.conversationType(), 1);
    EXPECT_EQ(chat.targetId(), targetId);
    EXPECT_EQ(chat.userName(), name);
    EXPECT_EQ(chat.title(), name);
  }

protected:
  void SetUp() override {
    KitResets::resetAll();
    server().contacts()->reset();
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
  }
  void TearDown() override { KitResets::resetAll(); }
};
