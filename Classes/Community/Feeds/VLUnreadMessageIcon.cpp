#include "VLUnreadMessageIcon.h"

#include "Foundation/JSON.h"
#include "UIKit/UITapGestureRecognizer.h"

VLUnreadMessageIcon::Parts VLUnreadMessageIcon::make(std::function<void()> tap) {
  auto icon = std::make_shared<TaviImageView>(CGRect(24, 36, 20, 20));
  icon->setImage(UIImage::imageNamed(QStringLiteral("system_topic_message")));
  icon->setUserInteractionEnabled(true);
  icon->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([tap = std::move(tap)](UIGestureRecognizer&) { tap(); }));
  auto dot = std::make_shared<TaviImageView>(CGRect(icon->frame().width() - 10, 0, 10, 10));
  dot->setImage(UIImage::imageNamed(QStringLiteral("TaviSDKResources.bundle/images/tv_red")));
  dot->setHidden(true);
  icon->addSubview(dot);
  return {icon, dot};
}

VLUnreadMessageIcon::Signs VLUnreadMessageIcon::signsOf(const QJsonObject& configData) {
  const QJsonObject box = configData.value(QStringLiteral("msg_box")).toObject();
  Signs signs;
  signs.comment = box.value(QStringLiteral("comment"));
  signs.like = box.value(QStringLiteral("like"));
  signs.unread = jsonInteger(signs.comment) > 0 || jsonInteger(signs.like) > 0;
  return signs;
}
