#pragma once
// The pictures of the community's people screens, drawn at twice their point size into
// "TaviSDKResources.bundle/images/": the login screen's three platform buttons ("tv_login_sina", "tv_login_qq",
// "tv_login_wechat") and the QQ and WeChat pictures that replace two of them ("tencentx", "wechatx"); the share
// icon "icon"; the four level badges ("qingtongx", "baiyingx", "huangjinx", "huangguanx"); the user centre's "more"
// button "tv_diandiandian"; the users list's gender icons "♂.png" and "♀.png" (files "♂@2x.png", "♀@2x.png").

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class CommunityPeopleArt {
public:
  CommunityPeopleArt() = delete;

  // Names without the "@2x.png" ending, relative to Resources/, with their pictures.
  static std::vector<std::pair<QString, QImage>> all();
};
