#pragma once
// The pictures of the community layer's post detail, drawn at twice their point size into
// "TaviSDKResources.bundle/images/": the "more" dots of the bar, the menu icons (report, delete, copy and the
// older sheet's "spam"), the bottom bar's forward and comment icons, the likers row's grey heart, portrait
// placeholder "fale" and "more" slot, the input bar's emoji and keyboard keys, and the male and female marks.

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class CommunityDetailArt {
public:
  CommunityDetailArt() = delete;

  // Names without the "@2x.png" ending, relative to Resources/, with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
