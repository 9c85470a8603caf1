/*
 * Connects the community's login and share requests to the share kit and the login screen. A share
 * runs from didSelectPlatform, which remembers the post and sends what shareContent builds, to
 * shareFinished, which counts a successful share against the remembered post. The content helpers
 * are static and depend on their arguments and the session's app key, not on a handler's state.
 */
#include "TaviZuvoLoginHandler.h"

#include "TaviLoginViewController.h"

#include "Community/Feeds/TaviBundleImage.h"
#include "Community/Feeds/TaviLoginManager.h"
#include "Community/Feeds/TaviNavigationController.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityPeople.h"
#include "Kits/CommunitySession.h"
#include "Kits/ShareLoginKit.h"
#include "UIKit/UIImage.h"

#include <mutex>

std::shared_ptr<TaviZuvoLoginHandler> TaviZuvoLoginHandler::shareInstance() {
  static std::once_flag once;
  static std::shared_ptr<TaviZuvoLoginHandler> instance;
  std::call_once(once, [] { instance = std::make_shared<TaviZuvoLoginHandler>(); });
  return instance;
}

void TaviZuvoLoginHandler::registerMaker() {
  // The maker builds a new handler at each call, with its own key and post, apart from the one
  // shareInstance returns.
  TaviLoginManager::setLoginHandlerMaker([] { return std::make_shared<TaviZuvoLoginHandler>(); });
}

void TaviZuvoLoginHandler::setAppKey(const QString& appKey) {
  // Kept here even when the kit already has another key, so appKey() and the kit's key can differ.
  appKey_ = appKey;
  // The application's own key, set before, stays: its shares go out under it.
  if (ShareLoginKit::appKey().isEmpty()) ShareLoginKit::setAppKey(appKey);
  ShareLoginKit::setFinishToast(false, kFinishToastPosition);
}

bool TaviZuvoLoginHandler::handleOpenURL(const QUrl& url) { return ShareLoginKit::handleOpenURL(url); }

void TaviZuvoLoginHandler::presentLoginViewController(UIViewController& controller, TaviLoginCompletion) {
  // The glue keeps the login's completion and hears the outcome from the login screen.
  auto navigation = std::make_shared<TaviNavigationController>(std::make_shared<TaviLoginViewController>());
  controller.presentViewController(navigation, true);
}

QString TaviZuvoLoginHandler::shareLink(const CommunityFeedRef& feed, const QString& platform) {
  // One arg call fills all three places in a single pass, so an escape such as %20 inside the link
  // isn't taken for a place marker. A null feed leaves the part before the question mark empty.
  return QStringLiteral("%1?ak=%2&platform=%3")
      .arg(feed ? feed->shareLink : QString(), CommunitySession::sharedSession().appKey(), platform);
}

QString TaviZuvoLoginHandler::sinaText(const QString& text, const QString& link) {
  // A text of 129 units goes out whole; one of 130 is cut to its first 127, or to 126 if the unit
  // at index 126 opens a surrogate pair.
  if (text.size() < kSinaTextLimit) return QStringLiteral("%1 %2").arg(text, link);
  // A cut between the halves of a surrogate pair would leave half a character.
  const qsizetype cut = text.at(kSinaCutLength - 1).isHighSurrogate() ? kSinaCutLength - 1 : kSinaCutLength;
  return QStringLiteral("%1\u2026\u2026 %2").arg(text.left(cut), link);
}

ShareContent TaviZuvoLoginHandler::shareContent(const QString& platform, const CommunityFeedRef& feed) {
  // Text and picture come from the forwarded post, but the link below is built from the feed
  // itself, so it leads to the forward. A null feed gives empty content.
  const CommunityFeedRef source = feed && feed->originFeed ? feed->originFeed : feed;
  ShareContent content;
  if (!source) return content;
  const QString link = shareLink(feed, platform);
  content.url = link;
  content.title = source->text;
  content.text = platform == QLatin1String("sina") ? sinaText(source->text, link) : source->text;
  // Only one of the two picture fields is set: the first image's thumbnail address, or the bundled
  // icon as PNG data.
  if (!source->images.isEmpty()) content.imageURL = source->images.first().thumbnail;
  else content.image = UIImagePNGRepresentation(taviBundleImage(QStringLiteral("icon")));
  return content;
}

void TaviZuvoLoginHandler::didSelectPlatform(const QString& platform, const CommunityFeedRef& feed,
                                             UIViewController& viewController) {
  // Stored before posting because shareFinished reads it when the kit answers.
  feed_ = feed;
  ShareLoginKit::postShare({platform}, shareContent(platform, feed), sharedSelf(&viewController),
                           [weak = weak_from_this()](const ShareLoginResponse& response) {
                             // The pending share doesn't keep the handler alive; if it has gone,
                             // the answer is dropped.
                             if (auto self = weak.lock()) self->shareFinished(response);
                           });
}

void TaviZuvoLoginHandler::shareFinished(const ShareLoginResponse& response) {
  // firstKey needs at least one entry, so an empty answer stops here along with a failed one.
  if (!response.succeeded() || response.data.isEmpty()) return;
  CommunityPeople::shareStatistics(response.data.firstKey(), feed_, {});
}
