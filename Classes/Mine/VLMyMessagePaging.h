#pragma once
// The paging both message lists share: page 1 on a pull down (the rows are emptied first), the next page on a
// pull up; a reply whose "isLast" is non-zero is not read and leaves the rows and the page number as they are.
// The first page that arrives clears the list's unread flag and posts "CHANGE_MESSAGE"; the load-more footer
// joins the table then. Failures only stop the control that started the load.

#include "UIKit/RefreshFooter.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>

class UITableView;
class VLCommonSingleValueModel;

class VLMyMessagePaging {
public:
  // Takes the rows of an accepted page: the first page replaces, a later one appends.
  using Accept = std::function<void(const QJsonObject& reply, bool firstPage)>;
  using UnreadFlag = bool VLCommonSingleValueModel::*;

  // `kind` is "reply" or "praise": pages come from "<long base>/user/message/<kind>/<user id>/<page>".
  VLMyMessagePaging(QString kind, UnreadFlag flag, Accept accept);

  // Puts the pull-down control on the table and keeps the pull-up one for the first page.
  void attach(const std::shared_ptr<UITableView>& table);
  void loadFirstPage();
  void loadMore();
  qint64 pageNumber() const { return pageNumber_; }

private:
  QString address(qint64 page) const;
  void answered(const QJsonObject& reply, bool firstPage);
  void stop(bool firstPage);

  QString kind_;
  UnreadFlag flag_;
  Accept accept_;
  qint64 pageNumber_ = 1;
  std::weak_ptr<UITableView> table_;
  std::shared_ptr<RefreshFooter> footer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
