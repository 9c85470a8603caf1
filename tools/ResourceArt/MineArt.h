#pragma once
// The "我" tab's pictures: the title mark, the application icon, the default avatar with its shadow, the row
// icons "my_<section>_<row>", the grey back arrow of the about pages, the tick of the cache toast and the add
// tile of the feedback form, the check marks and the bin of the saved-article lists, drawn at twice their
// point size.

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class MineArt {
public:
  MineArt() = delete;

  // Names without the "@2x.png" ending, with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
