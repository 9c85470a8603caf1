#pragma once
// The chat's pictures: the person detail's menu button ("config"), the placeholder portraits of the picker and
// the detail ("icon_person") and of the address book ("contact"), and the picker's selection marks ("select",
// "unselect"), and the chat screen's settings buttons ("删除小灰", and "发现" in a private chat), drawn at twice
// their point size.

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class ChatArt {
public:
  ChatArt() = delete;

  // Resource names (without "@2x.png") with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
