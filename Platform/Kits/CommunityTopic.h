#pragma once
// A topic of the community service. One object per topic id in a process (the kit's identity map).

#include "Kits/CommunityImage.h"

#include <QList>
#include <QString>
#include <memory>

struct CommunityTopic {
  QString topicId;
  QString name;
  QString descriptor;
  QList<CommunityImage> imageList;
  int feedCount = 0;
  bool isFocused = false;
};

using CommunityTopicRef = std::shared_ptr<CommunityTopic>;
