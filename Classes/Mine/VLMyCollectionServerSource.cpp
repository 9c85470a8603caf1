/*
 * Keeps the shown list in step with paged replies. Each page request carries a turn from turns_,
 * and send passes the reply on only if the turn can still be taken; the show methods then replace
 * or extend rows_ and tell the listener. category_ decides the address and the list read from the
 * reply, so it is set before a request is built. Count requests stand outside the turns and touch
 * only the labels and the total. pageNumber_ moves on only after a page was used, so a next page
 * that failed is asked for again.
 */
#include "VLMyCollectionServerSource.h"

#include "Foundation/JSON.h"
#include "Foundation/SystemLog.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLListBound.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLMyCollectionDataModel.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLServerBase.h"

#include <QJsonArray>

VLMyCollectionServerSource::VLMyCollectionServerSource(UIViewController* screen, Listener listener)
    : VLMyCollectionSource(std::move(listener)), requests_(screen) {}

QString VLMyCollectionServerSource::listAddress(qint64 page) {
  return QStringLiteral("%1/user/getCollectList/%2/%3")
      .arg(VLServerBase::longBase())
      .arg(VLLoginSingle::newinstance()->userID)
      .arg(page);
}

QString VLMyCollectionServerSource::categoryAddress(qint64 secondType, qint64 page) {
  return QStringLiteral("%1/user/getSecondTypeCollectList/%2/%3/%4")
      .arg(VLServerBase::longBase())
      .arg(VLLoginSingle::newinstance()->userID)
      .arg(secondType)
      .arg(page);
}

// A reply that is not an object reads as an empty one, as it always has: each answer goes to both handlers. A
// page answered after another first page was asked for (another category, a refresh) changes nothing.

void VLMyCollectionServerSource::load() {
  pageNumber_ = 1;
  send(requests_.get(listAddress(pageNumber_)), turns_.first(),
       [this](const QJsonObject& reply) { showFirstPage(reply); });
}

void VLMyCollectionServerSource::loadCategory(qint64 secondType) {
  pageNumber_ = 1;
  send(requests_.post(categoryAddress(secondType, pageNumber_)), turns_.first(),
       [this](const QJsonObject& reply) { showCategoryFirstPage(reply); });
}

void VLMyCollectionServerSource::loadMore() {
  const auto turn = ended_ ? std::nullopt : turns_.more();
  // Without a turn no request goes out, yet the end is still reported, so that the footer which
  // asked stops refreshing.
  if (!turn) return listener_.pageLoadEnded();
  // Fixed when the page is asked for, so that the reply is read from the list that matches its
  // address.
  const bool category = category_.has_value();
  auto request = category ? requests_.post(categoryAddress(*category_, pageNumber_))
                          : requests_.get(listAddress(pageNumber_));
  send(std::move(request), *turn, [this, category](const QJsonObject& reply) { showNextPage(reply, category); });
}

void VLMyCollectionServerSource::send(VLRequest request, VLPageTurns::Turn turn,
                                      VLRequest::Answer show) {
  const auto answer = [this, turn, show](const QJsonObject& reply) {
    if (turns_.take(turn)) return show(reply);
    listener_.pageLoadEnded();
  };
  request.onAccepted(answer)
      .onRefused(answer)
      .onFailed([this, turn] {
        // The turn is taken though there is nothing to show: a page that still counted as awaited
        // would keep the next one from being asked for.
        turns_.take(turn);
        listener_.pageLoadEnded();
      })
      .send();
}

// The counts of every category, after a change that may have altered them.
void VLMyCollectionServerSource::loadCounts() {
  const auto answer = [this](const QJsonObject& reply) { showCounts(reply); };
  // The first page of the full list carries the counts; showCounts ignores its rows. No turn is
  // drawn, so pages under way are not made stale.
  requests_.get(listAddress(1)).onAccepted(answer).onRefused(answer).onFailed([] {}).send();
}

void VLMyCollectionServerSource::refresh() {
  if (!category_) return load();
  // The first page of a category updates neither the total nor the labels, so the counts are asked
  // for separately.
  loadCategory(*category_);
  loadCounts();
}

void VLMyCollectionServerSource::showCategory(qint64 row) {
  // secondTypes_ runs parallel to labels_, so the panel's row number finds the category id.
  category_ = secondTypes_.value(row).toLongLong();
  loadCategory(*category_);
}

bool VLMyCollectionServerSource::showAll() {
  category_.reset();
  load();
  return true;
}

void VLMyCollectionServerSource::readCounts(const QJsonObject& counts) {
  labels_.clear();
  secondTypes_.clear();
  // Each key is a category id and its value the count: key "12" with value 5 and the name "News"
  // gives the label "News(5)" and the id "12". An id without a name adds nothing; one with two
  // names adds two rows with the same id, so both lists stay equally long.
  for (auto it = counts.begin(); it != counts.end(); ++it) {
    const QStringList names = categoryNames(it.key().toLongLong());
    for (const QString& name : names) {
      labels_ << QStringLiteral("%1(%2)").arg(name, jsonDescription(it.value()));
      secondTypes_ << it.key();
    }
  }
}

void VLMyCollectionServerSource::showFirstPage(const QJsonObject& reply) {
  allDataModel_ = VLMyCollectionAllDataModel();
  allDataModel_.setDataWithDictionary(reply);
  rows_ = allDataModel_.collectArray;
  allcount_ = allDataModel_.allcount;
  readCounts(jsonObject(jsonArray(reply, u"secondTypeList").at(0)));
  // rows_ has to be set by now, because startPaging judges from its size whether the list is full.
  startPaging(reply, false);
  listener_.categoriesChanged();
  listener_.pagingStarted();
  listener_.rowsReplaced();
}

void VLMyCollectionServerSource::showCategoryFirstPage(const QJsonObject& reply) {
  allDataModel_.setDataWithDictionary(reply);
  // allcount_ stays as it is: it counts every collection, not those of this category.
  rows_ = allDataModel_.secondTypeArray;
  startPaging(reply, true);
  listener_.rowsReplaced();
  listener_.pageLoadEnded();
}

void VLMyCollectionServerSource::startPaging(const QJsonObject& reply, bool category) {
  pageNumber_ += 1;
  // Kept so that showNextPage can compare the page that follows with this one.
  lastPage_ = pageRows(reply, category);
  ended_ = VLListBound::full(rows_.size());
}

QByteArray VLMyCollectionServerSource::pageRows(const QJsonObject& reply, bool category) {
  return JSON::serialize(jsonArray(reply, category ? u"secondCollectList" : u"collectList"));
}

void VLMyCollectionServerSource::showNextPage(const QJsonObject& reply, bool category) {
  if (jsonInteger(reply, u"isLast") == 0) {
    // The page before once more: the server's paging does not move, so it ends here.
    const QByteArray page = pageRows(reply, category);
    // If page 3 arrives with the same rows as page 2, ended_ becomes true, nothing is appended and
    // loadMore sends no further request.
    ended_ = page == lastPage_;
    lastPage_ = page;
    if (!ended_) appendPage(reply, category);
  }
  listener_.pageLoadEnded();
}

void VLMyCollectionServerSource::appendPage(const QJsonObject& reply, bool category) {
  if (category) allDataModel_ = VLMyCollectionAllDataModel();
  allDataModel_.setDataWithDictionary(reply);
  const auto& page = category ? allDataModel_.secondTypeArray : allDataModel_.collectArray;
  // Cuts the page at the bound: with room for 5 more rows, a page of 20 adds its first 5, and the
  // check below then ends the paging.
  const QList<Entry> rows = page.mid(0, VLListBound::kMaxRows - rows_.size());
  rows_.append(rows);
  pageNumber_ += 1;
  ended_ = VLListBound::full(rows_.size());
  // Reports the rows really added, not the size of the page, because the screen lengthens its
  // marks by this number.
  listener_.rowsAppended(rows.size());
}

void VLMyCollectionServerSource::showCounts(const QJsonObject& reply) {
  // A separate model, so that the rows in this reply leave allDataModel_ and the shown list alone.
  VLMyCollectionAllDataModel counted;
  counted.setDataWithDictionary(reply);
  allcount_ = counted.allcount;
  readCounts(jsonObject(jsonArray(reply, u"secondTypeList").at(0)));
  listener_.categoriesChanged();
}

void VLMyCollectionServerSource::uncollected(std::optional<qint64> openedRow, qint64 uncollectedPageId) {
  // The row opened from here goes when it is the article that was un-collected.
  if (openedRow && *openedRow < rows_.size() && jsonInteger(rows_[*openedRow]->pageId) == uncollectedPageId) {
    // The row leaves rows_ before the listener hears of it, because the screen redraws from rows_
    // at once.
    rows_.removeAt(*openedRow);
    listener_.rowRemoved(*openedRow);
  }
  loadCounts();
}

void VLMyCollectionServerSource::forget(const QList<Entry>& removed) {
  const auto parameters = VLPostParametersModel::setLoginDeleteCollectParameters(removed);
  if (!parameters) return;
  // The ids are copied into the answer's handler, which needs them even when this source no longer
  // exists.
  QList<qint64> pages;
  for (const Entry& entry : removed) pages << jsonInteger(entry->pageId);
  // Sent outside the request sender: an accepted delete must leave the session's list even when the screen has
  // gone before the answer.
  VLHTTPTool::postRequestWithUrlStr(
      VLServerBase::longBase() + QStringLiteral("/user/delCollect"), *parameters,
      [weak = weakFactory_.weakPtr(), pages](const QJsonValue& reply) {
        // With any other result the session's list and the counts stay as they are.
        if (jsonInteger(jsonObject(reply), u"delResult") != 1) return;
        auto session = VLLoginSingle::newinstance();
        for (qint64 page : pages)
          session->userCollect = VLPostParametersModel::removingCollectedPage(session->userCollect, page);
        if (weak) weak->loadCounts();
      },
      [](const NSError&) { NSLog(QStringLiteral("获取服务器响应出错！")); });
}
