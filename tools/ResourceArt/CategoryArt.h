#pragma once
// The pictures of every third-level category of the application's built-in category tree, drawn at twice their
// point size: "<name>" (the icon of the subscription pills and rows, 32 points square), "<name>60x60填充" and
// "<name>40x40" (the category page header's large and small discs, 83 and 63 points). Each first-level group has
// its tint; a picture carries the category's first character, or the first one that tells it from siblings
// sharing a prefix ("留学美国" shows "美"). The pictures are palette images: few colours, small files.

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class CategoryArt {
public:
  CategoryArt() = delete;

  // Resource names (without "@2x.png") with their pictures, three per category, in tree order.
  static std::vector<std::pair<QString, QImage>> all();
};
