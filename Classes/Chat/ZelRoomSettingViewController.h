#pragma once
// The settings of a chat room: the pin row alone (the default rows less the notification and clear-history rows).

#include "ZelSettingBaseViewController.h"

class ZelRoomSettingViewController : public ZelSettingBaseViewController {
public:
  static constexpr std::size_t kLeftOutRows = 2;

  QString className() const override { return QStringLiteral("ZelRoomSettingViewController"); }
  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
};
