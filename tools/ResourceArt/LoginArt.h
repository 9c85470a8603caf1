#pragma once
// The login screen's pictures: the full-screen background, the logo, the white phone and lock field icons, the
// white back arrow, the default avatar of the first profile, the sex symbols and the school list's chosen mark,
// drawn at twice their point size (the background at the size of a 375 x 667 screen).

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class LoginArt {
public:
  LoginArt() = delete;

  // File names with their pictures ("system_login_bg.jpg" and "<name>@2x.png").
  static std::vector<std::pair<QString, QImage>> all();
};
