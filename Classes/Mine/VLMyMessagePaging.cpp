#include "VLMyMessagePaging.h"

#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLServerBase.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UITableView.h"

VLMyMessagePaging::VLMyMessagePaging(QString kind, UnreadFlag flag, Accept accept)
    : kind_(std::move(kind)), flag_(flag), accept_(std::move(accept)) {}

QString VLMyMessagePaging::address(qint64 page) const {
  return QStringLiteral("%1/user/message/%2/%3/%4")
      .arg(VLServerBase::longBase(), kind_)
      .arg(VLLoginSingle::newinstance()->userID)
      .arg(page);
}

void VLMyMessagePaging::attach(const std::shared_ptr<UITableView>& table) {
  table_ = table;
  std::weak_ptr<bool> alive = alive_;
  table->setRefreshHeader(RefreshHeader::headerWithRefreshingBlock([this, alive] {
    if (alive.lock()) loadFirstPage();
  }));
  footer_ = RefreshFooter::footerWithRefreshingBlock([this, alive] {
    if (alive.lock()) loadMore();
  });
}

void VLMyMessagePaging::loadFirstPage() {
  pageNumber_ = 1;
  accept_(QJsonObject(), true);
  if (auto table = table_.lock()) table->reloadData();
  std::weak_ptr<bool> alive = alive_;
  VLHTTPTool::getRequestWithUrlStr(
      address(1), std::nullopt,
      [this, alive](const QJsonValue& reply) {
        if (alive.lock()) answered(jsonObject(reply), true);
      },
      [this, alive](const NSError&) {
        if (alive.lock()) stop(true);
      });
}

void VLMyMessagePaging::loadMore() {
  std::weak_ptr<bool> alive = alive_;
  VLHTTPTool::getRequestWithUrlStr(
      address(pageNumber_), std::nullopt,
      [this, alive](const QJsonValue& reply) {
        if (alive.lock()) answered(jsonObject(reply), false);
      },
      [this, alive](const NSError&) {
        if (alive.lock()) stop(false);
      });
}

void VLMyMessagePaging::answered(const QJsonObject& reply, bool firstPage) {
  if (jsonInteger(reply, u"isLast") != 0) return stop(firstPage);
  accept_(reply, firstPage);
  auto table = table_.lock();
  if (firstPage) {
    if (table) table->setRefreshFooter(footer_);
    auto state = VLCommonSingleValueModel::newinstance();
    if ((*state).*flag_) {
      (*state).*flag_ = false;
      NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("CHANGE_MESSAGE"));
    }
  }
  if (table) table->reloadData();
  pageNumber_ = firstPage ? 2 : pageNumber_ + 1;
  stop(firstPage);
}

void VLMyMessagePaging::stop(bool firstPage) {
  auto table = table_.lock();
  if (!table) return;
  if (firstPage) {
    if (auto header = table->refreshHeader()) header->endRefreshing();
  } else if (footer_) {
    footer_->endRefreshing();
  }
}
