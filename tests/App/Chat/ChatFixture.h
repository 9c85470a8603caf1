#pragma once
// The chat against the in-process content server: the server root set, the messaging kit connected as a sample
// user (so the chat cache opens that user's file) and the contacts session signed in as the program does it.

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "ContactsStore.h"
#include "DevServerFixture.h"
#include "KitResets.h"

#include "Chat/DBHelper.h"
#include "Chat/ZeDataBaseManager.h"
#include "Chat/ZelContactsSession.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Kits/MessagingKit.h"
#include "Other/VLRoutes.h"
#include "UIKit/UIViewController.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

class ChatFixture : public DevServerFixture {
public:
  static constexpr qint64 kDemoUser = AccountRoutes::kSampleUserId;
  static constexpr qint64 kSecondUser = AccountRoutes::kSecondUserId;

  // Waits in real time: the hub's frames and the server's replies are outside input.
  static bool waitFor(const std::function<bool()>& predicate, double seconds = 10.0) {
    RunLoop::main().beginExternalWork();
    const bool met = RunLoop::main().runUntil(predicate, seconds);
    RunLoop::main().endExternalWork();
    return met;
  }

  static void connectKit(qint64 userId = kDemoUser) {
    auto& kit = MessagingKit::sharedKit();
    bool connected = false;
    kit.connectWithToken(server().accounts()->issueToken(userId), [&](const QString&) { connected = true; }, {}, {});
    ASSERT_TRUE(waitFor([&] { return connected; }));
  }

  static void signIn(qint64 userId = kDemoUser) {
    connectKit(userId);
    ZelContactsSession::shared().messagingConnected(QString::number(userId), server().accounts()->issueToken(userId));
    ASSERT_TRUE(waitFor([&] { return ZelContactsSession::shared().signedInUserId() == QString::number(userId); }));
  }

  static ZeDataBaseManager& cache() { return ZeDataBaseManager::shareInstance(); }

  // The chat screen comes with the messaging kit's conversation screen; until then a case stands a plain screen in
  // for it and keeps what the chat route was asked with.
  static std::shared_ptr<std::vector<VLChatRoute>> recordChatRoutes() {
    auto asked = std::make_shared<std::vector<VLChatRoute>>();
    VLRoutes::setMaker<VLChatRoute>([asked](const VLChatRoute& route) {
      asked->push_back(route);
      return std::make_shared<UIViewController>();
    });
    return asked;
  }
  static void expectChat(const VLChatRoute& route, const QString& targetId, const QString& name) {
    EXPECT_EQ(route.conversationType, 1);
    EXPECT_EQ(route.targetId, targetId);
    EXPECT_EQ(route.userName, name);
    EXPECT_EQ(route.title, name);
  }

protected:
  void SetUp() override {
    KitResets::resetAll();
    server().contacts()->reset();
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
  }
  void TearDown() override { KitResets::resetAll(); }
};
