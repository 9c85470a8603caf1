#pragma once
// The pictures of the comments and of the block under an article: the praise thumb (grey and yellow), the weak-
// article thumb down (grey and yellow), the anonymous avatar, the grey back arrow over pictures and the feedback
// pencil (grey and yellow), drawn at twice their point size. The share row reuses the share sheet's icons.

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
