/*
 * Builds the requests for the session user's profile, new posts and forwards, and turns the
 * answers into shared records. A post is checked first, then its body is built with the pictures
 * shrunk and encoded, and the service sends it. The records of an answer pass through the identity
 * map into the list the caller gets; with an error that list is empty. The stored user needs no
 * request, but is still delivered through the main run loop, so callers meet the same timing
 * everywhere.
 */
#include "Kits/CommunityPosting.h"

#include "Foundation/RunLoop.h"
#include "Foundation/JSON.h"
#include "Kits/CommunityError.h"
#include "Kits/CommunityIdentityMap.h"
#include "Kits/CommunityService.h"
#include "Kits/CommunitySession.h"
#include "UIKit/UIImage.h"

#include <QBuffer>
#include <QJsonArray>
#include <algorithm>

namespace {

constexpr int kJpegQuality = 85;

// An entry for which the identity map gives no user is skipped, so the list may be shorter than
// the array but holds no null.
QList<CommunityUserRef> usersOf(const QJsonValue& data) {
  QList<CommunityUserRef> users;
  for (const QJsonValue& json : jsonArray(jsonObject(data), u"users"))
    if (auto user = CommunityIdentityMap::user(json)) users.append(user);
  return users;
}

QList<CommunityFeedRef> feedsOf(const QJsonValue& data) {
  QList<CommunityFeedRef> feeds;
  for (const QJsonValue& json : jsonArray(jsonObject(data), u"feeds"))
    if (auto feed = CommunityIdentityMap::feed(json)) feeds.append(feed);
  return feeds;
}

NSError postRefusal(const CommunityFeedEntity& entity) {
  if (!CommunitySession::sharedSession().isLoggedIn()) return CommunityError::make(CommunityErrorCode::NotLoggedIn);
  // Exactly kMaxImages entries still pass. Null entries count here, although postBody leaves them
  // out.
  if (entity.images.size() > CommunityFeedEntity::kMaxImages)
    return CommunityError::make(CommunityErrorCode::BadRequest);
  return {};
}

QJsonArray relatedUids(const CommunityFeedEntity& entity) {
  QJsonArray uids;
  for (const auto& user : entity.relatedUsers)
    if (user) uids.append(user->uid);
  return uids;
}

// The point is an array with the longitude first: longitude 120.5 and latitude 30.2 give [120.5,
// 30.2].
QJsonObject locationJson(const QString& name, const CommunityLocation& location) {
  return {{QStringLiteral("name"), name},
          {QStringLiteral("address"), location.address},
          {QStringLiteral("geo_point"), QJsonArray{location.longitude, location.latitude}}};
}

// Each picture is scaled and encoded during this call, on the caller's thread, and the whole body
// stays in memory. Base64 adds a third to the size: 300 kB of JPEG become 400 kB of text.
QJsonObject postBody(const CommunityFeedEntity& entity) {
  QJsonArray topicIds;
  for (const auto& topic : entity.topics)
    if (topic) topicIds.append(topic->topicId);
  QJsonArray images;
  for (const auto& image : entity.images)
    if (image) images.append(QString::fromLatin1(CommunityPosting::imageData(*image).toBase64()));
  QJsonObject body{{QStringLiteral("content"), entity.text},
                   {QStringLiteral("topic_ids"), topicIds},
                   {QStringLiteral("images"), images},
                   {QStringLiteral("related_uids"), relatedUids(entity)}};
  // The place goes out only when both its name and its coordinate are set; one alone is dropped.
  if (entity.locationDescription && entity.location)
    body.insert(QStringLiteral("location"), locationJson(*entity.locationDescription, *entity.location));
  if (entity.type) body.insert(QStringLiteral("type"), *entity.type);
  return body;
}

}  // namespace

QByteArray CommunityPosting::imageData(const UIImage& image) {
  QImage picture = image.qImage();
  // Only larger pictures are scaled, and the longer side decides: 2560 x 1920 becomes 1280 x 960,
  // while 800 x 600 keeps its size.
  if (std::max(picture.width(), picture.height()) > kMaxImageSide)
    picture = picture.scaled(kMaxImageSide, kMaxImageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // JPEG has no alpha channel, so the picture is brought to an opaque format before it is saved.
  picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", kJpegQuality);
  return bytes;
}

void CommunityPosting::fetchStoredSessionUser(UsersCompletion completion) {
  const CommunityUserRef user = CommunitySession::sharedSession().loggedInUser();
  // The list is made now, so a logout before the run loop delivers it does not change the answer.
  const QList<CommunityUserRef> users = user ? QList<CommunityUserRef>{user} : QList<CommunityUserRef>{};
  RunLoop::main().post([users, completion = std::move(completion)] {
    if (completion) completion(users, {});
  });
}

void CommunityPosting::fetchSessionUser(UsersCompletion completion) {
  CommunityService::get(QStringLiteral("/me/profile"), {},
                        [completion = std::move(completion)](const QJsonValue& data, const NSError& error) {
                          if (completion) completion(error.isNull() ? usersOf(data) : QList<CommunityUserRef>{}, error);
                        });
}

void CommunityPosting::postFeed(const CommunityFeedEntity& entity, FeedsCompletion completion) {
  auto answer = [completion = std::move(completion)](const QJsonValue& data, const NSError& error) {
    if (completion) completion(error.isNull() ? feedsOf(data) : QList<CommunityFeedRef>{}, error);
  };
  // The check comes before postBody, so a refused post costs no picture encoding.
  const NSError error = postRefusal(entity);
  if (!error.isNull()) return CommunityService::refuse(error, std::move(answer));
  CommunityService::post(QStringLiteral("/feed/create"), postBody(entity), std::move(answer));
}

void CommunityPosting::forwardFeed(const CommunityFeedRef& feed, const CommunityFeedEntity& entity,
                                   FeedsCompletion completion) {
  auto answer = [completion = std::move(completion)](const QJsonValue& data, const NSError& error) {
    if (completion) completion(error.isNull() ? feedsOf(data) : QList<CommunityFeedRef>{}, error);
  };
  // Only the login is checked: the picture limit of postRefusal has no bearing on a forward, which
  // sends no pictures.
  if (!CommunitySession::sharedSession().isLoggedIn())
    return CommunityService::refuse(CommunityError::make(CommunityErrorCode::NotLoggedIn), std::move(answer));
  CommunityService::post(QStringLiteral("/feed/forward"),
                         {{QStringLiteral("feed_id"), feed ? feed->feedId : QString()},
                          {QStringLiteral("content"), entity.text},
                          {QStringLiteral("related_uids"), relatedUids(entity)}},
                         std::move(answer));
}
