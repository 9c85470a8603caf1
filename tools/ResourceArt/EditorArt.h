#pragma once
// The post editor's own pictures, drawn at twice their point size: the thumbnails' delete badge
// "Imkit.bundle/delete_member_tip" (20 x 20) and the emoji keyboard's backspace key
// "TaviSDKResources.bundle/images/tv_emoji_delete" (33 x 30, inside its insets). Its add tile "图片" and back
// arrow "返回" are the application's pictures of those names.

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class EditorArt {
public:
  EditorArt() = delete;

  // Names without the "@2x.png" ending, relative to Resources/, with their pictures; `folders` lists the
  // folders they need.
  static std::vector<std::pair<QString, QImage>> all();
  static std::vector<QString> folders();
};
