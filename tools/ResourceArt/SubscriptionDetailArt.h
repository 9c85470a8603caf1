#pragma once
// The subscription detail page's follow-state icons, 20 x 20 points drawn at twice that size: "关注" (a ring with
// a plus: tap to follow) and "取消关注" (a filled disc with a tick: followed, tap to stop).

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class SubscriptionDetailArt {
public:
  SubscriptionDetailArt() = delete;

  // Resource names (without "@2x.png") with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
