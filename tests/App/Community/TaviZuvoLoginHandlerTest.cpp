// The community login screen and share handler, through the login glue the program makes: platform buttons,
// their refusals, the platform account that reaches the community service, and what a share sends and counts.

#include "Community/Feeds/TaviLoginManager.h"
#include "Community/Users/TaviLoginViewController.h"
#include "Community/Users/TaviZuvoLoginHandler.h"

#include "CommunityPeopleFixture.h"

#include "Kits/CommunityIdentityMap.h"
#include "Kits/ShareLoginBackend.h"
#include "Kits/ShareLoginKit.h"

#include <gtest/gtest.h>

namespace {

class TaviZuvoLoginHandlerTest : public CommunityPeopleFixture {
protected:
  // The glue's login screen over the stack's top screen, with the glue waiting for its outcome.
  std::shared_ptr<TaviLoginViewController> openLogin() {
    // The callback runs later, from the run loop, and stores its result in the fixture's fields. A
    // test must therefore wait on outcome_ before it reads loggedIn_.
    TaviLoginManager::performLogin(*navigation_->topViewController(), [this](const std::any& data, const NSError& error) {
      outcome_ = error;
      loggedIn_ = TaviLoginManager::firstUser(data);
    });
    screen_.runFor(1);
    auto shown = navigation_->presentedViewController();
    // The login screen may be recorded as presented by the navigation controller or by its top
    // screen, so both are asked.
    if (!shown) shown = navigation_->topViewController()->presentedViewController();
    auto presented = std::dynamic_pointer_cast<UINavigationController>(shown);
    // Null when nothing was presented or the presented stack does not have the login screen on
    // top, which is why callers assert the result.
    return presented ? std::dynamic_pointer_cast<TaviLoginViewController>(presented->topViewController()) : nullptr;
  }
  static CommunityFeedRef post(const QString& text, int pictures) {
    auto feed = std::make_shared<CommunityFeed>();
    // The id takes at most the first three characters of the text, so "转发一下" gives "f-转发一". Posts
    // whose texts begin alike would share an id.
    feed->feedId = QStringLiteral("f-") + text.left(3);
    feed->text = text;
    feed->shareLink = QStringLiteral("http://vorla.test/share/") + feed->feedId;
    // Only the first field of each image is filled, with thumb0, thumb1 and so on, so a test can
    // tell which picture was picked.
    for (int i = 0; i < pictures; ++i) feed->images.append({QStringLiteral("thumb%1").arg(i), {}, {}});
    return feed;
  }

  // Empty until the glue answers. After that a null error means success, so has_value() says
  // "answered" and isNull() says "worked".
  std::optional<NSError> outcome_;
  CommunityUserRef loggedIn_;
};

}  // namespace

TEST_F(TaviZuvoLoginHandlerTest, EachButtonTagSelectsItsPlatformAndType) {
  struct Case {
    int tag;
    const char* platform;
    int type;
  };
  // Tag 7 belongs to no platform and gives an empty name. An empty name maps to type 0, the same
  // as sina, so the type alone cannot tell an unknown platform from sina.
  for (const Case& c : {Case{11, "sina", 0}, Case{20, "qq", 1}, Case{15, "wxsession", 2}, Case{7, "", 0}}) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(TaviLoginViewController::platformNameForTag(c.tag), QString::fromLatin1(c.platform));
    EXPECT_EQ(TaviLoginViewController::platformTypeForName(QString::fromLatin1(c.platform)), c.type);
  }
  auto login = openLogin();
  ASSERT_TRUE(login);
  EXPECT_EQ(login->sinaLoginButton()->tag(), 11);
  EXPECT_EQ(login->qqLoginButton()->tag(), 20);
  EXPECT_EQ(login->wechatLoginButton()->tag(), 15);
}

TEST_F(TaviZuvoLoginHandlerTest, AnUnknownPlatformAndWeChatWithoutItsAppStopBeforeAnyLogin) {
  // The login is set up to succeed, so the missing account further down shows that the tap stopped
  // before the backend was asked.
  ShareLoginBackend::setLoginOutcome(QStringLiteral("wxsession"), ShareLoginResponseCode::Success,
                                     {QStringLiteral("wxsession"), QStringLiteral("微信同学"), QStringLiteral("wx1")});
  ShareLoginBackend::setWeChatInstalled(false);
  auto login = openLogin();
  ASSERT_TRUE(login);
  login->onClickLogin(*login->wechatLoginButton());
  screen_.runFor(0.5);
  EXPECT_EQ(toastText(), QStringLiteral("抱歉，您没有安装微信客户端"));
  EXPECT_FALSE(ShareLoginKit::accountForPlatform(QStringLiteral("wxsession")));
  auto unknown = UIButton::buttonWithType(UIButtonType::Custom);
  unknown->setTag(99);
  // The button is not on the screen. It is handed to the handler directly, because only its tag
  // decides the platform.
  login->onClickLogin(*unknown);
  screen_.runFor(0.5);
  EXPECT_EQ(toastText(), QStringLiteral("暂不支持该平台登录"));
  // Neither refusal ends the login: the glue has had no answer and the screen can still be used
  // for another try.
  EXPECT_FALSE(outcome_.has_value());
}

TEST_F(TaviZuvoLoginHandlerTest, ARefusedPlatformLoginReachesTheGlueAsALoginError) {
  ShareLoginBackend::setLoginOutcome(QStringLiteral("sina"), ShareLoginResponseCode::Cancel);
  auto login = openLogin();
  ASSERT_TRUE(login);
  login->onClickLogin(*login->sinaLoginButton());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcome_.has_value(); }));
  EXPECT_EQ(outcome_->domain(), QStringLiteral("loginError"));
  EXPECT_EQ(outcome_->code(), int(ShareLoginResponseCode::Cancel));
}

TEST_F(TaviZuvoLoginHandlerTest, APlatformLoginSendsTheAccountWithItsTokenAndInformation) {
  // The session is ended first, so the user checked below has to come from this platform login.
  CommunitySession::sharedSession().logout();
  ShareLoginBackend::setLoginOutcome(
      QStringLiteral("sina"), ShareLoginResponseCode::Success,
      {QStringLiteral("sina"), QStringLiteral("微博同学"), QStringLiteral("wb77"), {}, QStringLiteral("sina-token")});
  ShareLoginBackend::setUserInfo(QStringLiteral("sina"), {{QStringLiteral("screen_name"), QStringLiteral("微博同学")},
                                                          {QStringLiteral("gender"), QStringLiteral("m")}});
  auto login = openLogin();
  ASSERT_TRUE(login);
  login->onClickLogin(*login->sinaLoginButton());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcome_.has_value(); }, 10));
  EXPECT_TRUE(outcome_->isNull()) << outcome_->localizedDescription().toStdString();
  ASSERT_TRUE(loggedIn_);
  // The platform's account id wb77 comes back inside the uid, which shows that the account reached
  // the community service. The gender text "m" arrives as 1.
  EXPECT_EQ(loggedIn_->uid, QStringLiteral("p0-wb77"));
  EXPECT_EQ(loggedIn_->name, QStringLiteral("微博同学"));
  EXPECT_EQ(loggedIn_->gender, 1);
}

TEST_F(TaviZuvoLoginHandlerTest, SinaTextIsCutAt127UnitsFrom130OnWithoutSplittingAPair) {
  const QString link = QStringLiteral("L");
  // One character outside the basic plane, held by QString as two units. A cut between them would
  // leave half a character.
  const QString pair = QString::fromUcs4(U"😀");
  struct Case {
    QString text;
    QString expected;
  };
  // Lengths are in QString units: 129 stays whole and 130 is cut to 127. The third text has 126 +
  // 2 + 10 = 138 units, and a cut at 127 would fall inside the pair, so it drops back to 126.
  const Case cases[] = {
      {QString(129, u'字'), QString(129, u'字') + QStringLiteral(" L")},
      {QString(130, u'字'), QString(127, u'字') + QStringLiteral("…… L")},
      {QString(126, u'字') + pair + QString(10, u'字'), QString(126, u'字') + QStringLiteral("…… L")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    EXPECT_EQ(TaviZuvoLoginHandler::sinaText(c.text, link), c.expected);
  }
}

TEST_F(TaviZuvoLoginHandlerTest, AForwardSharesItsOriginsTextAndPictureWithItsOwnLink) {
  const CommunityFeedRef forward = post(QStringLiteral("转发一下"), 0);
  // Origin and forward differ in text, pictures and link, so each check below can tell which of
  // the two posts a field came from.
  forward->originFeed = post(QStringLiteral("原帖的文字"), 2);
  const ShareContent content = TaviZuvoLoginHandler::shareContent(QStringLiteral("qq"), forward);
  EXPECT_EQ(content.title, QStringLiteral("原帖的文字"));
  EXPECT_EQ(content.text, QStringLiteral("原帖的文字"));
  EXPECT_EQ(content.imageURL, QStringLiteral("thumb0"));
  // A picture address and embedded picture data exclude each other here: the post with a picture
  // carries the address, the one without carries the icon's data.
  EXPECT_TRUE(content.image.isEmpty());
  EXPECT_EQ(content.url, forward->shareLink + QStringLiteral("?ak=") + CommunitySession::sharedSession().appKey() +
                             QStringLiteral("&platform=qq"));
  const ShareContent plain = TaviZuvoLoginHandler::shareContent(QStringLiteral("sina"), post(QStringLiteral("无图"), 0));
  EXPECT_TRUE(plain.imageURL.isEmpty());
  EXPECT_FALSE(plain.image.isEmpty()) << "the bundle icon";
}

TEST_F(TaviZuvoLoginHandlerTest, ADoneShareIsCountedForTheSharedPost) {
  const CommunityFeedRef feed = post(QStringLiteral("分享"), 0);
  // Replaces the id made from the text with the one whose share count is read from the service
  // below.
  feed->feedId = QStringLiteral("f2");
  ShareLoginBackend::setShareOutcome(QStringLiteral("sina"), ShareLoginResponseCode::Success);
  // The count is compared with its value before the share, so the test does not depend on where
  // the sample data starts.
  const int before = server().community()->shareCount(QStringLiteral("f2"));
  auto handler = std::dynamic_pointer_cast<TaviZuvoLoginHandler>(TaviLoginManager::getLoginHandler());
  ASSERT_TRUE(handler);
  handler->didSelectPlatform(QStringLiteral("sina"), feed, *navigation_->topViewController());
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return server().community()->shareCount(QStringLiteral("f2")) > before; }));
  EXPECT_EQ(handler->feed(), feed);
}
