#pragma once
// The community's pictures, drawn at twice their point size: the "话题" tab root's title mark "topicTitle" and
// message icon "system_topic_message" (application images), and the community bundle's pictures under
// "TaviSDKResources.bundle/images/": the back arrow "Backx" with its pressed partner "Back+x", the default
// portraits "male" and "female", and the unread dot "tv_red".

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class CommunityArt {
public:
  CommunityArt() = delete;

  // Names without the "@2x.png" ending, relative to Resources/, with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
