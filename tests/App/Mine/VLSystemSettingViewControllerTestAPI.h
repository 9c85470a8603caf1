#pragma once
// Reaches the settings screen's value labels and its font sheet, which only tests look at.

#include "Mine/VLSystemSettingViewController.h"

#include <memory>

class VLSystemSettingViewControllerTestAPI {
public:
  static std::shared_ptr<UILabel> accountLabel(const VLSystemSettingViewController& settings) {
    return settings.accountLabel();
  }
  static std::shared_ptr<UILabel> fontLabel(const VLSystemSettingViewController& settings) {
    return settings.fontLabel();
  }
  static std::shared_ptr<UILabel> cacheLabel(const VLSystemSettingViewController& settings) {
    return settings.cacheLabel();
  }
  static std::shared_ptr<UIActionSheet> fontSheet(const VLSystemSettingViewController& settings) {
    return settings.fontSheet();
  }
};
