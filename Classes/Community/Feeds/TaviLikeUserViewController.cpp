/*
 * Drives a table whose rows come from likeUserList_, a list of users derived from the like
 * records, with one extra row on top. The raw records stay in the base class's data array, and
 * answers from store or server update both lists together. Because authorless likes are dropped,
 * the two lists can differ in length, so row lookups go through likeUserList_ and use row - 1.
 * Cells are shared between the two kinds of row and restyled each time they are shown.
 */
#include "TaviLikeUserViewController.h"

#include "TaviAction.h"
#include "TaviAddition.h"
#include "TaviBundleImage.h"
#include "TaviCommunityText.h"
#include "TaviLikeUserTableViewCell.h"

#include "Foundation/WeakSelf.h"
#include "Kits/CommunityLike.h"
#include "Other/TaviCommunityRoutes.h"
#include "Other/TaviTools.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"

namespace {

constexpr CGSize kLikeIconSize(16, 15);

}  // namespace

std::shared_ptr<TaviLikeUserViewController> TaviLikeUserViewController::likersOfFeed(
    const CommunityFeedRef& feed, std::shared_ptr<CommunityListRequest> request, const CommunityList& likes) {
  auto screen = std::make_shared<TaviLikeUserViewController>();
  screen->setFetchRequest(std::move(request));
  screen->setFeed(feed);
  screen->setLikeUserList(authorsOf(likes));
  return screen;
}

QList<CommunityUserRef> TaviLikeUserViewController::authorsOf(const CommunityList& likes) {
  QList<CommunityUserRef> authors;
  // The order of the records is kept, but positions shift after a skipped one: likes by A, nobody
  // and B give A at 0 and B at 1.
  for (const CommunityLikeRef& like : communityRecordsOf<CommunityLikeRef>(likes))
    if (like && like->creator) authors.append(like->creator);
  return authors;
}

void TaviLikeUserViewController::viewDidLoad() {
  TaviTableViewController::viewDidLoad();
  setBackButtonWithImage(*this);
  setTitleViewWithTitle(*this, taviCommunityText(QStringLiteral("Like_User_List"), QStringLiteral("点赞狂们")));
}

std::shared_ptr<UITableViewCell> TaviLikeUserViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<TaviLikeUserTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(TaviTableView::kCellIdentifier));
  if (!cell) cell = std::make_shared<TaviLikeUserTableViewCell>();
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->portrait()->setClipsToBounds(true);
  if (indexPath.row() == 0) {
    // A dequeued cell may have served as either kind of row, so both show functions set
    // background, frame, corner radius, image, text and text colour. A property set in just one of
    // them would leak into the other kind when scrolling.
    showSummary(*cell);
  } else if (indexPath.row() - 1 < likeUserList_.size()) {
    // Row 1 reads index 0. With 3 likers the last valid row is 3; a row beyond the list keeps
    // whatever the cell held.
    showLiker(*cell, likeUserList_.at(indexPath.row() - 1));
  }
  return cell;
}

void TaviLikeUserViewController::showSummary(TaviLikeUserTableViewCell& cell) const {
  const double h = cell.frame().height();
  cell.contentView()->setBackgroundColor(VLPalette::Community::kFollowed);
  auto portrait = cell.portrait();
  portrait->layer().setCornerRadius(0);
  // The icon is smaller than a portrait, so it gets its own frame: in a row of height 44 it sits
  // at y 14.5.
  portrait->setFrame(CGRect(20, h / 2 - kLikeIconSize.height() / 2, kLikeIconSize.width(), kLikeIconSize.height()));
  portrait->setImage(taviBundleImage(QStringLiteral("tv_like")));
  // This is the post's own counter, which can exceed the number of rows when likes are unloaded or
  // have no author.
  cell.nameLabel()->setText(QString::number(feed_ ? feed_->likesCount : 0));
  cell.nameLabel()->setTextColor(Qt::black);
}

void TaviLikeUserViewController::showLiker(TaviLikeUserTableViewCell& cell, const CommunityUserRef& user) const {
  const double h = cell.frame().height();
  const double side = TaviLikeUserTableViewCell::kPortraitSide;
  cell.contentView()->setBackgroundColor(Qt::white);
  cell.nameLabel()->setText(user ? user->name : QString());
  cell.nameLabel()->setTextColor(VLPalette::Community::kLink);
  auto portrait = cell.portrait();
  portrait->setFrame(CGRect(15, h / 2 - side / 2, side, side));
  // Half the side makes the square portrait a circle, which needs the clipping switched on in
  // cellForRowAtIndexPath.
  portrait->layer().setCornerRadius(side / 2);
  portrait->setImageURL(user ? user->iconUrlStrWithType(0) : QString(),
                        TaviImageView::placeHolderImageGender(user ? user->gender : 0));
}

void TaviLikeUserViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  // The summary row and rows past the list do nothing.
  if (indexPath.row() < 1 || indexPath.row() - 1 >= likeUserList_.size()) return;
  const CommunityUserRef user = likeUserList_.at(indexPath.row() - 1);
  auto self = sharedSelf(this);
  // The block holds the screen and the user strongly, so both survive until the login step
  // answers, even if the list is replaced meanwhile. An error leaves the user on this screen.
  TaviAction::action()->performActionAfterLogin(user, self, [self, user](const std::any&, const NSError& error) {
    if (error.isNull()) VLRoutes::push(*self, TaviUserCenterRoute{user});
  });
}

void TaviLikeUserViewController::handleCoreDataDataWithData(const CommunityList& data, const NSError&,
                                                            FinishBlock dataHandleFinish) {
  replaceWith(data, dataHandleFinish);
}

void TaviLikeUserViewController::handleServerDataWithData(const CommunityList& data, const NSError&,
                                                          FinishBlock dataHandleFinish) {
  replaceWith(data, dataHandleFinish);
}

void TaviLikeUserViewController::handleLoadMoreDataWithData(const CommunityList& data, const NSError&, FinishBlock) {
  // Emptiness alone decides here; the rows already shown stay.
  if (data.isEmpty()) return stopIndicator();
  CommunityList all = dataArray();
  all.append(data);
  setDataArray(all);
  likeUserList_.append(authorsOf(data));
  tableView()->reloadData();
}

void TaviLikeUserViewController::replaceWith(const CommunityList& data, const FinishBlock& dataHandleFinish) {
  if (data.isEmpty()) return stopIndicator();
  // Users and records are swapped before finish runs, so whatever it triggers sees the new rows.
  likeUserList_ = authorsOf(data);
  setDataArray(data);
  finish(dataHandleFinish);
}

void TaviLikeUserViewController::stopIndicator() {
  // There may be no table yet when an answer arrives.
  if (tableView()) tableView()->indicatorView()->stopAnimating();
}
