#pragma once
// The pictures of the community's post rows and rich text, drawn at twice their point size into
// "TaviSDKResources.bundle/images/": the emoji "[smile]", "[cry]" and "[hei]", the like icon "tv_like" and its
// liked partner "tv_like+", the forwarded-post box "origin_image_bg" (stretched from its top-left corner), the
// picture placeholder "image-placeholder", and the row marks "tv_top" (置顶) and "tv_public" (公开).

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class CommunityFeedArt {
public:
  CommunityFeedArt() = delete;

  // Names without the "@2x.png" ending, relative to Resources/, with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
