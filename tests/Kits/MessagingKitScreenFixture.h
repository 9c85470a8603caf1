#pragma once
// The kit's own screens on a headless screen, with the shared kit connected to the in-process hub: A (1105)
// uses the screens, B (1106) is a second client that talks to A. Pictures land in the album folder of the
// sandbox. `rawSend` posts a message of any kind and content as B, the way another application could.

#include "MessagingKitFixture.h"
#include "ScreenDriver.h"

#include "Kits/MessagingKitConversationViewController.h"
#include "UIKit/UINavigationController.h"

#include <QJsonDocument>
#include <QWebSocket>
#include <memory>
#include <type_traits>

class MessagingKitScreenFixture : public MessagingKitFixture {
protected:
  void SetUp() override {
    MessagingKitFixture::SetUp();
    ASSERT_TRUE(connected(kit(), kUserA));
    other_ = otherClient("b");
    ASSERT_TRUE(connected(*other_, kUserB));
  }

  static MessagingKit& kit() { return MessagingKit::sharedKit(); }
  MessagingKit& b() { return *other_; }

  // B sends texts to A and waits until A has them all.
  void bSends(const QStringList& texts) {
    const qsizetype before = kit().getLatestMessages(1, "1106", 1000).size();
    for (const QString& text : texts) b().sendTextMessage(1, "1105", text, {}, {});
    ASSERT_TRUE(waitFor([&] { return kit().getLatestMessages(1, "1106", 1000).size() == before + texts.size(); }));
  }

  // Sends one message as B over a bare socket and waits until A stored it.
  void rawSend(const QString& objectName, const QJsonObject& content) {
    QWebSocket socket;
    bool authed = false;
    bool answered = false;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& text) {
      const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
      if (frame.value(u"re").toInt() == 1) authed = true;
      if (frame.value(u"re").toInt() == 2) answered = true;
    });
    QObject::connect(&socket, &QWebSocket::connected, [&] {
      socket.sendTextMessage(QJsonDocument(QJsonObject{{"op", "auth"}, {"id", 1}, {"token", token(kUserB)}}).toJson());
    });
    socket.open(QUrl(server().messagingUrl()));
    ASSERT_TRUE(waitFor([&] { return authed; }));
    const qsizetype before = kit().getLatestMessages(1, "1106", 1000).size();
    socket.sendTextMessage(QJsonDocument(QJsonObject{{"op", "send"},
                                                     {"id", 2},
                                                     {"type", 1},
                                                     {"targetId", "1105"},
                                                     {"objectName", objectName},
                                                     {"content", content}})
                               .toJson());
    ASSERT_TRUE(waitFor([&] { return answered && kit().getLatestMessages(1, "1106", 1000).size() > before; }));
  }

  // A conversation screen with B, pushed on a navigation controller that the screen shows.
  template <class Screen = MessagingKitConversationViewController>
  std::shared_ptr<Screen> openChat(const std::type_identity_t<std::function<void(Screen&)>>& configure = {}) {
    auto chat = std::make_shared<Screen>();
    chat->setConversationType(1);
    chat->setTargetId(QStringLiteral("1106"));
    chat->setUserName(QStringLiteral("小B"));
    chat->setTitle(QStringLiteral("小B"));
    if (configure) configure(*chat);
    navigation_ = std::make_shared<UINavigationController>(chat);
    screen_.show(navigation_);
    screen_.runFor(0.5);
    return chat;
  }

  ScreenDriver& screen() { return screen_; }
  std::shared_ptr<UINavigationController> navigation() const { return navigation_; }

private:
  std::unique_ptr<MessagingKit> other_;
  ScreenDriver screen_;
  std::shared_ptr<UINavigationController> navigation_;
};
