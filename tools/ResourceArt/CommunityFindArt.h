#pragma once
// The pictures of the community's discover menu, drawn at twice their point size into
// "TaviSDKResources.bundle/images/": the "通知" button's bell "tv_notification" (11 x 11) and the nine entry icons
// "tv_friend", "tv_near", "tv_newcontent", "user_recommend", "topic_recommend", "tv_collection+", "tv_notice_f",
// "user_center" and "setting" (22 x 22 line drawings in the community's blue).

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class CommunityFindArt {
public:
  CommunityFindArt() = delete;

  // Names without the "@2x.png" ending, relative to Resources/, with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
