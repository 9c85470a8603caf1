/*
 * Runs a user search and shows its answer as a sideways strip: a vertical table turned a quarter
 * to the left, with its tiles and labels turned back upright. setUp reads the frame before the
 * turn and makeTile after it, so height means length in the first and breadth in the second. A
 * search ends in showAnswer, which stores the users and reloads; the row count then adds the
 * closing tile, and both drawing and taps take the index just past userList_ for that tile.
 */
#include "TaviHorizontalTableView.h"

#include "TaviPeopleStyle.h"

#include "Community/Feeds/TaviBundleImage.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviShowToast.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLPalette.h"
#include "UIKit/UITapGestureRecognizer.h"

#include <QtMath>

namespace {

constexpr double kUsersRowTileShare = 0.25;     // of the row's length, per tile
constexpr double kUsersRowPictureShare = 0.4;  // of the row's breadth, for a tile's picture
constexpr double kUsersRowCaptionFontSize = 12;
constexpr double kUsersRowTipFontSize = 17;
// In the table's own coordinates, where y runs to the right on screen and x runs upwards. In a row
// 100 broad the caption's centre is thus 35 from the left edge and 10 below the top.
const CGPoint kUsersRowCaptionCentre(90, 35);
const CGSize kUsersRowCaptionSize(60, 12);
const CGSize kUsersRowTipSize(300, 40);

CGAffineTransform usersRowQuarterTurn(double sign) { return CGAffineTransformMakeRotation(sign * M_PI_2); }

}  // namespace

std::shared_ptr<TaviHorizontalTableView> TaviHorizontalTableView::initWithFrame(const CGRect& frame,
                                                                                UITableViewStyle style) {
  auto row = std::make_shared<TaviHorizontalTableView>(frame, style);
  // setUp needs the shared pointer to exist already, because it hands the row to itself as
  // delegate and data source; the constructor could not do this.
  row->setUp();
  return row;
}

TaviHorizontalTableView::TaviHorizontalTableView(const CGRect& frame, UITableViewStyle style)
    : UITableView(frame, style) {}

void TaviHorizontalTableView::setUp() {
  auto self = sharedSelf(this);
  setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
  setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
  // Must precede the turn, while the frame's height is still the strip's length: 320 gives tiles
  // 80 wide.
  setRowHeight(frame().height() * kUsersRowTileShare);
  setTransform(usersRowQuarterTurn(-1));
  setShowsHorizontalScrollIndicator(true);
  setShowsVerticalScrollIndicator(false);
  // UIKit answers a status-bar tap only if a single scroll view on screen accepts it, so this
  // strip stays out.
  setScrollsToTop(false);
  setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  makeTitleLabel();
  makeNoUserTip();
}

void TaviHorizontalTableView::makeTitleLabel() {
  // Frame first, transform later: once a view is turned, its frame is the turned bounding box and
  // no longer sets the text's width and height directly.
  titlelabel_->setFrame(CGRect(CGPoint(), kUsersRowCaptionSize));
  titlelabel_->setCenter(kUsersRowCaptionCentre);
  titlelabel_->setBackgroundColor(UIColor::clearColor());
  titlelabel_->setTextColor(VLPalette::kSecondaryText);
  titlelabel_->setFont(TaviPeopleStyle::font(kUsersRowCaptionFontSize));
  titlelabel_->setText(QStringLiteral("相关用户"));
  titlelabel_->setTransform(usersRowQuarterTurn(1));
  titlelabel_->setHidden(true);
  addSubview(titlelabel_);
}

void TaviHorizontalTableView::makeNoUserTip() {
  nouserTip_->setFrame(CGRect(CGPoint(), kUsersRowTipSize));
  nouserTip_->setBackgroundColor(UIColor::clearColor());
  nouserTip_->setTextAlignment(NSTextAlignment::Center);
  nouserTip_->setText(taviCommunityText(QStringLiteral("no_related_user"), QStringLiteral("暂无相关用户")));
  nouserTip_->setFont(TaviPeopleStyle::font(kUsersRowTipFontSize));
  nouserTip_->setTextColor(VLPalette::kSecondaryText);
  nouserTip_->setTransform(usersRowQuarterTurn(1));
  // The bounds ignore the table's own turn, so this is the strip's middle either way, and turning
  // a label about its centre does not move it.
  nouserTip_->setCenter(CGPoint(bounds().width() / 2, bounds().height() / 2));
  nouserTip_->setHidden(true);
  addSubview(nouserTip_);
}

// Searching

void TaviHorizontalTableView::searchUsersWithKeyWord(const QString& keyword) {
  userFetchRequest_ = CommunityListRequest::searchUsers(keyword, kPageSize);
  // The weak capture lets the row go away during a search; a late answer is then dropped.
  userFetchRequest_->fetchFirstPage([weak = weakSelf(this)](const CommunityList& list, bool, const NSError& error) {
    if (auto self = weak.lock()) self->showAnswer(communityRecordsOf<CommunityUserRef>(list), error);
  });
}

void TaviHorizontalTableView::showAnswer(const QList<CommunityUserRef>& users, const NSError& error) {
  userList_ = users;
  if (!error.isNull()) {
    // A failed search may also have no users, so the tip is hidden here to keep a failure from
    // reading as an empty result.
    nouserTip_->setHidden(true);
    TaviShowToast::showFetchResultTipWithError(error);
  } else {
    nouserTip_->setHidden(!users.isEmpty());
  }
  reloadData();
}

// Tiles

qint64 TaviHorizontalTableView::numberOfRowsInSection(UITableView&, qint64) {
  // The caption is switched here because reloadData asks for the count, so it follows the list
  // without a call of its own.
  titlelabel_->setHidden(userList_.isEmpty());
  return userList_.isEmpty() ? 0 : userList_.size() + 1;
}

std::shared_ptr<UITableViewCell> TaviHorizontalTableView::cellForRowAtIndexPath(UITableView&,
                                                                                const NSIndexPath& indexPath) {
  auto tile = std::dynamic_pointer_cast<HorizontalTableViewCell>(dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!tile) tile = makeTile();
  if (indexPath.row() < userList_.size())
    tile->setUser(userList_.at(indexPath.row()));
  else
    showMoreTile(*tile);
  return tile;
}

std::shared_ptr<HorizontalTableViewCell> TaviHorizontalTableView::makeTile() {
  auto tile = std::make_shared<HorizontalTableViewCell>(UITableViewCellStyle::Default, kCellIdentifier);
  tile->setTransform(usersRowQuarterTurn(1));
  tile->setSelectionStyle(UITableViewCellSelectionStyle::None);
  tile->textLabel()->setTextAlignment(NSTextAlignment::Center);
  // The row is turned by now: its frame's height is its breadth.
  const double side = kUsersRowPictureShare * frame().height();
  // For a breadth of 100 and tiles 80 wide, side is 40 and half 20: the picture is centred at (40,
  // 40), and the name starts at 62, 2 below its lower edge.
  const double half = side / 2;
  auto picture = tile->userImageView();
  picture->setFrame(CGRect(0, half, side, side));
  picture->setCenter(CGPoint(rowHeight() / 2, 2 * half));
  picture->layer().setCornerRadius(side / 2);
  picture->layer().setMasksToBounds(true);
  tile->titleLabel()->setFrame(CGRect(0, side + half + 2, rowHeight(), half));
  // A plain pointer, since the tile holds the recogniser and a shared one would keep the tile
  // alive through itself.
  UITableViewCell* tapped = tile.get();
  tile->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([weak = weakSelf(this), tapped](UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->didSelecteduser(*tapped);
      }));
  return tile;
}

void TaviHorizontalTableView::showMoreTile(HorizontalTableViewCell& tile) {
  // Clears the user of a reused tile first; the picture and text set afterwards then replace
  // whatever that left.
  tile.setUser(nullptr);
  tile.userImageView()->setImageURL(QString(), taviBundleImage(QStringLiteral("all_more")));
  tile.titleLabel()->setText(taviCommunityText(QStringLiteral("more"), QStringLiteral("更多")));
}

void TaviHorizontalTableView::didSelecteduser(UITableViewCell& cell) {
  if (!didSelectedUser_) return;
  // The position is looked up at the tap, because a reused tile changes rows. With 3 users, row 3
  // reports nullptr.
  const std::optional<NSIndexPath> indexPath = indexPathForCell(&cell);
  if (!indexPath) return;
  didSelectedUser_(indexPath->row() < userList_.size() ? userList_.at(indexPath->row()) : nullptr);
}
