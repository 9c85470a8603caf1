#pragma once
// The pictures of the community's notice lists and share panel, drawn at twice their point size into
// "TaviSDKResources.bundle/images/": the reply button "tv_replyme" (16 x 16) and the share panel's platform
// tiles "tv_sina_logo", "tv_friend_logo", "tv_wechat_logo", "tv_qzone_logo" and "tv_qq_logo" (40 x 40 discs).

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class CommunityNoticeArt {
public:
  CommunityNoticeArt() = delete;

  // Names without the "@2x.png" ending, relative to Resources/, with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
