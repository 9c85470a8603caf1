#pragma once
// The message icon of the community's bars (the "话题" tab root and the topic page): "system_topic_message" at
// (24, 36, 20, 20), taking taps, with the red dot "tv_red" (10 x 10) at its top-right corner, hidden when built.
// The dot shows while the configuration data's "msg_box" holds a "comment", or else a "like", number above 0.

#include "TaviImageView.h"

#include <QJsonObject>
#include <QJsonValue>
#include <functional>
#include <memory>

class VLUnreadMessageIcon {
public:
  struct Parts {
    std::shared_ptr<TaviImageView> icon;
    std::shared_ptr<TaviImageView> dot;
  };
  // The unread values as the service sent them and whether the dot shows.
  struct Signs {
    QJsonValue comment = QJsonValue(QJsonValue::Undefined);
    QJsonValue like = QJsonValue(QJsonValue::Undefined);
    bool unread = false;
  };

  VLUnreadMessageIcon() = delete;

  static Parts make(std::function<void()> tap);
  static Signs signsOf(const QJsonObject& configData);
};
