#pragma once
// The pictures of the community search, drawn at twice their point size: the "话题" tab root's search icon
// "topicSearch", and in "TaviSDKResources.bundle/images/" the users row's last tile "all_more" and the framed
// field's frame "search_frame".

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class CommunitySearchArt {
public:
  CommunitySearchArt() = delete;

  // Names without the "@2x.png" ending, relative to Resources/, with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
