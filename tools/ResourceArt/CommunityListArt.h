#pragma once
// The pictures of the community's post lists, drawn at twice their point size into
// "TaviSDKResources.bundle/images/": the grey pull arrow "grayArrow1" (pointing down; the lists turn it) and the
// floating new-post button "new" with its pressed partner "new+".

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class CommunityListArt {
public:
  CommunityListArt() = delete;

  // Names without the "@2x.png" ending, relative to Resources/, with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
