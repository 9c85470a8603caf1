#pragma once
// The community login handler: it presents the community login screen, takes the app key and opened URLs and
// shares posts. Every operation is optional: the manager calls only those the handler answers.

#include "Foundation/NSError.h"
#include "Kits/CommunityFeed.h"
#include "Other/TaviLoginCompletion.h"

#include <QUrl>
#include <any>
#include <functional>

class UIViewController;

enum class TaviLoginOperation { SetAppKey, HandleOpenURL, PresentLogin, DidSelectPlatform };

class TaviLoginDelegate {
public:
  virtual ~TaviLoginDelegate() = default;

  virtual bool answers(TaviLoginOperation operation) const { return false; }

  virtual void setAppKey(const QString& appKey) {}
  virtual bool handleOpenURL(const QUrl& url) { return false; }
  virtual void presentLoginViewController(UIViewController& controller, TaviLoginCompletion finishResponse) {}
  virtual void didSelectPlatform(const QString& platform, const CommunityFeedRef& feed,
                                 UIViewController& viewController) {}
};
