#pragma once
// What a new post is made of before the service has it: the text, the topics it goes into and its pictures
// (at most nine). `uid` is the composer's idea of the author; the service takes the author from the session, so
// a post made before the composer knew its user still goes out as the logged-in user.

#include "Kits/CommunityTopic.h"

#include <QList>
#include <QString>
#include <memory>

class UIImage;

struct CommunityFeedEntity {
  static constexpr int kMaxImages = 9;

  QString uid;
  QString text;
  QList<CommunityTopicRef> topics;
  QList<std::shared_ptr<UIImage>> images;
};
