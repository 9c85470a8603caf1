#pragma once
// The article screen's tool-bar icons (comment, collect hollow and filled, share, font size, back) and the
// comment table's "no more comments" picture, drawn at twice their point size in the app's dark grey and accent.

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class ArticleIcons {
public:
  ArticleIcons() = delete;

  // Resource names (without "@2x.png") with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
