#pragma once
// The conversation list's pop-up menu: the separator line between its rows ("line_x2", white fading out at both
// ends) and the icons of its five rows ("chat_icon", "addfriend_icon", "contact_icon", "public_account",
// "add_public_account"), white line drawings for the menu's blue or black fill, drawn at twice their point size.

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class ChatMenuArt {
public:
  ChatMenuArt() = delete;

  // Resource names (without "@2x.png") with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
