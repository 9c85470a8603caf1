#pragma once
// What community rows report when tapped; the first argument is always the reporting row. Every operation is
// optional: a row reports only to a delegate that answers the operation (answers), so a delegate overrides the
// operations it handles and says so there.

#include "Kits/CommunityComment.h"
#include "Kits/CommunityFeed.h"

#include <functional>
#include <memory>

class UIImageView;
class UIView;
class UIViewController;

enum class TaviClickAction {
  ClickOnUser,
  ClickOnTopic,
  ClickOnFeedText,
  ClickOnURL,
  ClickOnOriginFeedText,
  ClickOnLocationText,
  ClickOnLikeFeed,
  ClickOnSpam,
  ClickOnDeleted,
  ClickOnCopy,
  ClickOnShare,
  ClickOnFavouratesFeed,
  ClickOnForward,
  ClickOnComment,
  ClickOnImageView,
  ClikeOnMoreButton,
  ClickOnFollowTopic,
  ClickOnFollowUser,
  ClickOnLikeComment,
};

class TaviClickActionDelegate {
public:
  // Presents the tapped picture's viewer from the given screen.
  using PresentBlock = std::function<void(UIViewController& controller)>;

  virtual ~TaviClickActionDelegate() = default;

  // Whether the delegate handles the operation; nothing is reported otherwise.
  virtual bool answers(TaviClickAction action) const { return false; }

  virtual void customObjClickOnUser(UIView& customObj, const CommunityUserRef& user) {}
  virtual void customObjClickOnTopic(UIView& customObj, const CommunityTopicRef& topic) {}
  virtual void customObjClickOnFeedText(UIView& customObj, const CommunityFeedRef& feed) {}
  virtual void customObjClickOnURL(UIView& customObj, const QString& url) {}
  virtual void customObjClickOnOriginFeedText(UIView& customObj, const CommunityFeedRef& originFeed) {}
  virtual void customObjClickOnLocationText(UIView& customObj, const CommunityFeedRef& feed) {}
  virtual void customObjClickOnLikeFeed(UIView& customObj, const CommunityFeedRef& feed) {}
  virtual void customObjClickOnSpam(UIView& customObj, const CommunityFeedRef& feed) {}
  virtual void customObjClickOnDeleted(UIView& customObj, const CommunityFeedRef& feed) {}
  virtual void customObjClickOnCopy(UIView& customObj, const CommunityFeedRef& feed) {}
  virtual void customObjClickOnShare(UIView& customObj, const CommunityFeedRef& feed) {}
  virtual void customObjClickOnFavouratesFeed(UIView& customObj, const CommunityFeedRef& feed) {}
  virtual void customObjClickOnForward(UIView& customObj, const CommunityFeedRef& feed) {}
  virtual void customObjClickOnComment(UIView& customObj, const CommunityCommentRef& comment,
                                       const CommunityFeedRef& feed) {}
  virtual void customObjClickOnImageView(UIView& customObj, UIImageView& imageView, PresentBlock complitionBlock) {}
  virtual void customObjClikeOnMoreButton(UIView& customObj, const CommunityFeedRef& feed) {}
  virtual void customObjClickOnFollowTopic(UIView& customObj, const CommunityTopicRef& topic) {}
  virtual void customObjClickOnFollowUser(UIView& customObj, const CommunityUserRef& user) {}
  virtual void customObjClickOnLikeComment(UIView& customObj, const CommunityCommentRef& comment) {}
};
