#pragma once
// The home screens' pictures, drawn at twice their point size: the category badges of the recommend mosaic, the
// dim overlays that keep white titles readable over article pictures, the read-count eye, the back arrow of the
// dark navigation bars, the "Vorla" title mark and the category page's quotation marks.

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class HomeArt {
public:
  HomeArt() = delete;

  // Resource names (without "@2x.png") with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
