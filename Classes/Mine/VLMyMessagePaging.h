#pragma once
// The paging both message lists share: page 1 on a pull down (the rows are emptied first), the next page on a
// pull up; a reply whose "isLast" is non-zero is not read and leaves the rows and the page number as they are.
// The first page that arrives clears the list's unread flag and posts "CHANGE_MESSAGE"; the load-more footer
// joins the table then. Failures only stop the control that started the load. A pull down makes the pages still
// awaited stale, and a pull up asks for the next page only while no page is awaited.

#include "Foundation/WeakPtrFactory.h"
#include "Other/VLPageTurns.h"
#include "Other/VLRequestSender.h"
#include "UIKit/RefreshFooter.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>

class UITableView;
class UIViewController;
class VLCommonSingleValueModel;

class VLMyMessagePaging {
public:
  // Takes the rows of an accepted page: the first page replaces, a later one appends.
  using Accept = std::function<void(const QJsonObject& reply, bool firstPage)>;
  using UnreadFlag = bool VLCommonSingleValueModel::*;

  // `kind` is "reply" or "praise": pages come from "<long base>/user/message/<kind>/<user id>/<page>". `screen`
  // owns this paging; its answers are dropped once the screen is gone.
  VLMyMessagePaging(UIViewController* screen, QString kind, UnreadFlag flag, Accept accept);

  // Puts the pull-down control on the table and keeps the pull-up one for the first page.
  void attach(const std::shared_ptr<UITableView>& table);
  void loadFirstPage();
  void loadMore();
  qint64 pageNumber() const { return pageNumber_; }

private:
  QString address(qint64 page) const;
  void request(qint64 page, bool firstPage, VLPageTurns::Turn turn);
  void answered(const QJsonObject& reply, bool firstPage);
  void stop(bool firstPage);

  QString kind_;
  UnreadFlag flag_;
  Accept accept_;
  qint64 pageNumber_ = 1;
  VLPageTurns turns_;
  std::weak_ptr<UITableView> table_;
  std::shared_ptr<RefreshFooter> footer_;
  VLRequestSender requests_;
  WeakPtrFactory<VLMyMessagePaging> weakFactory_{this};
};
