#pragma once
// The community's login and share handler over the share-and-login kit. The login glue makes it at launch (its
// maker is registered with the shell's routes) and hands it the community app key, opened URLs and login
// requests; the share panel hands it a chosen platform and post. A share goes out with the post's text, title
// and first picture (a forward's come from the post it forwards) and the post's own link carrying the app key and
// the platform; Sina Weibo gets the text and the link, the text cut to 127 UTF-16 units and "……" from 130 units
// on (never between the halves of a surrogate pair). A share the kit reports as done is counted by the service.

#include "Community/Feeds/TaviLoginDelegate.h"
#include "Kits/ShareContent.h"
#include "Kits/ShareLoginResponse.h"

class TaviZuvoLoginHandler : public TaviLoginDelegate, public std::enable_shared_from_this<TaviZuvoLoginHandler> {
public:
  static constexpr int kFinishToastPosition = 1000002;
  static constexpr int kSinaTextLimit = 130;
  static constexpr int kSinaCutLength = 127;

  // One handler made on first use; the login glue keeps the one it made itself.
  static std::shared_ptr<TaviZuvoLoginHandler> shareInstance();
  // Registers this handler's maker with the login glue.
  static void registerMaker();

  // The community app key the login glue handed over.
  QString appKey() const { return appKey_; }
  CommunityFeedRef feed() const { return feed_; }
  void setFeed(const CommunityFeedRef& feed) { feed_ = feed; }

  // The share link of `feed` for `platform`, and what Sina Weibo gets of a text and a link.
  static QString shareLink(const CommunityFeedRef& feed, const QString& platform);
  static QString sinaText(const QString& text, const QString& link);
  // What goes to the platform when `feed` is shared there.
  static ShareContent shareContent(const QString& platform, const CommunityFeedRef& feed);
  void shareFinished(const ShareLoginResponse& response);

  // TaviLoginDelegate:
  bool answers(TaviLoginOperation operation) const override { return true; }
  void setAppKey(const QString& appKey) override;
  bool handleOpenURL(const QUrl& url) override;
  void presentLoginViewController(UIViewController& controller, TaviLoginCompletion finishResponse) override;
  void didSelectPlatform(const QString& platform, const CommunityFeedRef& feed,
                         UIViewController& viewController) override;

private:
  QString appKey_;
  CommunityFeedRef feed_;
};
