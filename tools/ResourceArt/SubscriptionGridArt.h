#pragma once
// The my-subscriptions grid's pictures: the empty state's "你还没有订阅呐" (an empty tray with a small face,
// 160 x 180 points at twice that size) and the column type slide view's five button backgrounds ("热点.jpg",
// "学科.jpg", "能力.jpg", "规划.jpg", "兴趣.jpg": pale squares with a light sign of the channel, so that the
// buttons' blue titles stay readable over them).

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class SubscriptionGridArt {
public:
  SubscriptionGridArt() = delete;

  // File names with their pictures ("<name>@2x.png" and the five ".jpg" names as they stand).
  static std::vector<std::pair<QString, QImage>> all();
};
