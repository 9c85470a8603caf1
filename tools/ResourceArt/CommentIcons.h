#pragma once
// The pictures of the comments and of the block under an article: the praise thumb (grey and yellow), the weak-
// article thumb down (grey and yellow) and the feedback pencil (grey and yellow), drawn at twice their point size.
// The share row reuses the share sheet's icons; the anonymous avatar and the grey back arrow are drawn with the
// "我" tab's pictures.

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class CommentIcons {
public:
  CommentIcons() = delete;

  // Resource names (without "@2x.png") with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
