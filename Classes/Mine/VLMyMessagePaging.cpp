/*
 * Loads a message list page by page and ends the pull control that started each load. Both kinds
 * of load go through one request, whose reply is read only while its turn is current; the rows
 * then go to the owner's callback, the table is reloaded and the page number moves on. The table
 * must be attached before the first load, since it is held weakly and gets its footer from here.
 */
#include "VLMyMessagePaging.h"

#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLServerBase.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UITableView.h"

VLMyMessagePaging::VLMyMessagePaging(UIViewController* screen, QString kind, UnreadFlag flag, Accept accept)
    : kind_(std::move(kind)), flag_(flag), accept_(std::move(accept)), requests_(screen) {}

QString VLMyMessagePaging::address(qint64 page) const {
  // For kind "reply", user 7 and page 2 the path ends in "/user/message/reply/7/2".
  return QStringLiteral("%1/user/message/%2/%3/%4")
      .arg(VLServerBase::longBase(), kind_)
      .arg(VLLoginSingle::newinstance()->userID)
      .arg(page);
}

void VLMyMessagePaging::attach(const std::shared_ptr<UITableView>& table) {
  table_ = table;
  // The table keeps this block and can outlive the paging, hence the weak pointer.
  table->setRefreshHeader(RefreshHeader::headerWithRefreshingBlock([weak = weakFactory_.weakPtr()] {
    if (weak) weak->loadFirstPage();
  }));
  footer_ = RefreshFooter::footerWithRefreshingBlock([weak = weakFactory_.weakPtr()] {
    if (weak) weak->loadMore();
  });
}

void VLMyMessagePaging::loadFirstPage() {
  pageNumber_ = 1;
  // An empty reply marked as the first page makes the callback drop its rows; the reload follows
  // at once so that the table does not ask for rows that are gone.
  accept_(QJsonObject(), true);
  if (auto table = table_.lock()) table->reloadData();
  request(1, true, turns_.first());
}

void VLMyMessagePaging::loadMore() {
  // No turn means a page is still awaited; the footer has to be ended here, as no answer will come
  // to do it.
  const auto turn = turns_.more();
  if (!turn) return stop(false);
  request(pageNumber_, false, *turn);
}

// A reply that is not an object reads as an empty page, as any other reply without "isLast". A pull up replaced
// by a pull down only ends its footer; a pull down replaced by another leaves the header to that one.
void VLMyMessagePaging::request(qint64 page, bool firstPage, VLPageTurns::Turn turn) {
  const auto answer = [this, firstPage, turn](const QJsonObject& reply) {
    if (turns_.take(turn)) return answered(reply, firstPage);
    if (!firstPage) stop(false);
  };
  requests_.get(address(page))
      .onAccepted(answer)
      .onRefused(answer)
      .onFailed([this, firstPage, turn] {
        // The turn is given back on failure too, or later pull ups would go on waiting for this
        // page.
        turns_.take(turn);
        stop(firstPage);
      })
      .send();
}

void VLMyMessagePaging::answered(const QJsonObject& reply, bool firstPage) {
  // The page number stays, so the next pull up asks for the same page again.
  if (jsonInteger(reply, u"isLast") != 0) return stop(firstPage);
  accept_(reply, firstPage);
  auto table = table_.lock();
  if (firstPage) {
    if (table) table->setRefreshFooter(footer_);
    auto state = VLCommonSingleValueModel::newinstance();
    // The member pointer picks this list's own flag, and the notice goes out just when the flag
    // was really set.
    if ((*state).*flag_) {
      (*state).*flag_ = false;
      NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("CHANGE_MESSAGE"));
    }
  }
  if (table) table->reloadData();
  // Holds the page to ask for next, not the one shown: 2 after page 1, 3 after page 2.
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
