#pragma once
// The pictures of the topic page, the hot posts list and the post detail, drawn at twice their point size: the
// rank badges "topic top1" to "topic top15" (19 x 16), the publish button "publish" (70 x 70), the topic
// picture's placeholder "zhuozi" (16:9) and the comment divider's icon "评论" (20 x 20).

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class TopicFeedArt {
public:
  TopicFeedArt() = delete;

  // Names without the "@2x.png" ending, relative to Resources/, with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
