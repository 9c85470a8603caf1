/*
 * Turns the state that the editor and its pickers fill in into a post or a forward, and follows it
 * to its answer. A new post fills feedEntity_, waits for a yes/no question if the account may
 * announce, and returns through finishPost, which sets or clears the session's draft and may ask a
 * second question. clickedButtonAtIndex resumes a waiting post through selectedFeedTypeBlock_ or
 * ends it through pendingResponse_. A forward uses neither the questions nor the draft.
 */
#include "TaviEditViewModel.h"

#include "TaviForwardChain.h"

#include "Community/Feeds/TaviCommunityText.h"

#include "Kits/CommunityError.h"
#include "Kits/CommunityPosting.h"
#include "Kits/CommunitySession.h"
#include "UIKit/UIAlertView.h"

namespace {

constexpr int kAnnouncementAccountType = 1;

// The same object or the same uid counts as the same user. Two null references match by the
// pointer comparison, and uid is read only when both are set.
bool containsUser(const QList<CommunityUserRef>& users, const CommunityUserRef& user) {
  return std::any_of(users.cbegin(), users.cend(), [&](const CommunityUserRef& held) {
    return held == user || (held && user && held->uid == user->uid);
  });
}

// Without a location the place carries just its name, and the coordinates keep their defaults.
CommunityLocation placeOf(const QString& description, const std::optional<CLLocation>& location) {
  CommunityLocation place;
  place.name = description;
  if (location) {
    place.latitude = location->coordinate().latitude;
    place.longitude = location->coordinate().longitude;
  }
  return place;
}

std::shared_ptr<UIAlertView> question(const QString& key, const QString& message, qint64 tag,
                                      const std::shared_ptr<TaviEditViewModel>& delegate) {
  auto alert = std::make_shared<UIAlertView>(QString(), taviCommunityText(key, message), delegate,
                                             taviCommunityText(QStringLiteral("NO"), QStringLiteral("否")),
                                             QStringList{taviCommunityText(QStringLiteral("YES"), QStringLiteral("是"))});
  alert->setTag(tag);
  return alert;
}

}  // namespace

Subscription TaviEditViewModel::addObserver(const QString& keyPath, Observer observer) {
  if (keyPath == kEditContentKey) return editContentObservers_.add(std::move(observer));
  if (keyPath == kLocationDescriptionKey) return locationDescriptionObservers_.add(std::move(observer));
  return Subscription();
}

void TaviEditViewModel::setEditContent(const QString& text) {
  editContent_ = text;
  editContentObservers_.notify(editContent_);
}

// Observers hear an unset description as an empty text, so one that must tell the two apart has to
// read locationDescription().
void TaviEditViewModel::setLocationDescription(const std::optional<QString>& description) {
  locationDescription_ = description;
  locationDescriptionObservers_.notify(description.value_or(QString()));
}

void TaviEditViewModel::editContentAppendKvoString(const QString& text) {
  QString content = editContent_;
  const qsizetype at = seletedRange_.location;
  if (at < 0 || content.size() < at) content.append(text);
  else content.insert(at, text);
  // Worked out from the old content: "abcd" with the cursor at 2 and "xy" gives "abxycd" and
  // cursor 4; with the cursor at 9 it gives "abcdxy" and cursor 6. The range's length is ignored,
  // so selected text is not replaced.
  const qsizetype cursor = (at < 0 || editContent_.size() < at ? editContent_.size() : at) + text.size();
  // Set before the observers are told, so that one reading the cursor finds it behind the inserted
  // text.
  seletedRange_ = NSMakeRange(cursor, 0);
  setEditContent(content);
}

bool TaviEditViewModel::isPermission_bulletin() const {
  const CommunitySession& session = CommunitySession::sharedSession();
  return session.accountType() == kAnnouncementAccountType && session.mayPostAnnouncements();
}

void TaviEditViewModel::postEditContentWithImages(const QList<std::shared_ptr<UIImage>>& images, Response response) {
  postImages_ = images;
  feedEntity_ = std::make_shared<CommunityFeedEntity>();
  if (!editContent_.isEmpty()) feedEntity_->text = editContent_;
  // The description decides whether a place is sent: coordinates without a description are left
  // out.
  if (locationDescription_) {
    feedEntity_->locationDescription = locationDescription_;
    feedEntity_->location = placeOf(*locationDescription_, location_);
  }
  feedEntity_->topics = topics_;
  feedEntity_->relatedUsers = followers_;
  if (!images.isEmpty()) feedEntity_->images = images;
  if (!isPermission_bulletin()) return postEntity(std::move(response));
  // Copied before the block below moves the response away; the answer that sends nothing needs its
  // own copy.
  pendingResponse_ = response;
  // The model stores this block, so it captures the model weakly to avoid a cycle. Each run copies
  // the response, which lets the same block send again after a refusal.
  selectedFeedTypeBlock_ = [weak = weak_from_this(), response = std::move(response)](int type) {
    auto self = weak.lock();
    if (!self) return;
    self->feedEntity_->type = type;
    self->postEntity(response);
  };
  showFeedTypeNotice();
}

void TaviEditViewModel::postEntity(Response response) {
  const CommunityFeedEntityRef entity = feedEntity_;
  CommunityPosting::postFeed(*entity, [self = shared_from_this(), response = std::move(response)](
                                          const QList<CommunityFeedRef>& result, const NSError& error) {
    self->finishPost(result, error, response);
  });
}

void TaviEditViewModel::finishPost(const QList<CommunityFeedRef>& result, const NSError& error,
                                   const Response& response) {
  // Runs before the refusal check, so a refused announcement is already the draft while the second
  // question is open.
  CommunitySession::sharedSession().setDraftFeed(error.isNull() ? nullptr : feedEntity_);
  // The domain is compared along with the code because another domain may use the same number. A
  // refusal of a post that is not type 1 goes to the response as a plain error.
  const bool refusedAnnouncement = error.code() == static_cast<qint64>(CommunityErrorCode::NoPermission) &&
                                   error.domain() == CommunityErrorDomain && feedEntity_->type == 1;
  if (refusedAnnouncement && selectedFeedTypeBlock_) return showResetFeedTypeNotice();
  // Both are cleared before the response runs; clearing them afterwards would wipe what a new post
  // started from the response had just stored.
  selectedFeedTypeBlock_ = {};
  pendingResponse_ = {};
  if (response) response(result, error);
}

// Mentions the chosen users first, then the creators in the forward chain, each once: users A, B,
// A and creators B, C give A, B, C.
void TaviEditViewModel::postForwardFeed(const CommunityFeedRef& feed, Response response) {
  QList<CommunityUserRef> mentioned;
  for (const CommunityUserRef& user : followers_)
    if (!containsUser(mentioned, user)) mentioned.append(user);
  const TaviForwardChain chain(feed);
  for (const CommunityFeedRef& forward : chain.forwards())
    if (forward->creator && !containsUser(mentioned, forward->creator)) mentioned.append(forward->creator);
  feedEntity_ = std::make_shared<CommunityFeedEntity>();
  feedEntity_->relatedUsers = mentioned;
  feedEntity_->text = editContent_;
  CommunityPosting::forwardFeed(feed, *feedEntity_,
                                [self = shared_from_this(), response = std::move(response)](
                                    const QList<CommunityFeedRef>& result, const NSError& error) {
                                  if (response) response(result, error);
                                });
}

void TaviEditViewModel::showFeedTypeNotice() {
  // The model owns itself from here until clickedButtonAtIndex moves this reference out.
  answering_ = shared_from_this();
  question(QStringLiteral("public feed"), QStringLiteral("是否需要将本条内容标记为公告？"), kFeedTypeNoticeTag,
           answering_)
      ->show();
}

void TaviEditViewModel::showResetFeedTypeNotice() {
  answering_ = shared_from_this();
  question(QStringLiteral("no privilege creat feed"), QStringLiteral("你没有发公告的权限，是否标记为非公告重新发送？"),
           kResetFeedTypeNoticeTag, answering_)
      ->show();
}

void TaviEditViewModel::clickedButtonAtIndex(UIAlertView& alertView, qint64 buttonIndex) {
  // Ends the self-ownership, yet keeps the model alive to the end of this method, even if this was
  // the last reference.
  const std::shared_ptr<TaviEditViewModel> keep = std::move(answering_);
  // Run from a copy, because finishPost clears the member and would otherwise destroy the block if
  // that happened during the call.
  const SelectedFeedTypeBlock block = selectedFeedTypeBlock_;
  if (alertView.tag() == kFeedTypeNoticeTag) {
    // The button index doubles as the feed type: "YES" is 1, the type finishPost treats as an
    // announcement.
    if (block) block(static_cast<int>(buttonIndex));
    return;
  }
  if (alertView.tag() != kResetFeedTypeNoticeTag) return;
  if (buttonIndex == 1 && block) return block(CommunityFeedEntity::kOrdinaryType);
  // "否": the post stays the draft; the response hears of no result and no error, so nothing more is shown.
  selectedFeedTypeBlock_ = {};
  const Response response = std::move(pendingResponse_);
  if (response) response({}, {});
}
