#pragma once
// The users row of the community search: a plain table turned by -90 degrees, so that its rows run from left to
// right, each a HorizontalTableViewCell for a user found, then a last "更多" tile; a row as wide as the screen
// shows four. It is its own data source and delegate. searchUsersWithKeyWord asks the kit for one page of 20
// users; whatever the outcome, the tiles show the answer: an error shows the kit's toast, no user the text
// "暂无相关用户". A tap on a tile calls didSelectedUser with its user, or with nothing for "更多".

#include "HorizontalTableViewCell.h"

#include "Kits/CommunityListRequest.h"
#include "UIKit/UITableView.h"

#include <QList>
#include <functional>

class TaviHorizontalTableView : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
  using SelectBlock = std::function<void(const CommunityUserRef& user)>;

  static inline const QString kCellIdentifier = QStringLiteral("cellId");
  static constexpr qint64 kPageSize = 20;

  // A set-up row; `frame` is the row's before it is turned (100 x the screen width on the search screen).
  static std::shared_ptr<TaviHorizontalTableView> initWithFrame(const CGRect& frame, UITableViewStyle style);
  TaviHorizontalTableView(const CGRect& frame, UITableViewStyle style);

  void searchUsersWithKeyWord(const QString& keyword);

  const QList<CommunityUserRef>& userList() const { return userList_; }
  std::shared_ptr<CommunityListRequest> userFetchRequest() const { return userFetchRequest_; }
  const SelectBlock& didSelectedUser() const { return didSelectedUser_; }
  void setDidSelectedUser(SelectBlock block) { didSelectedUser_ = std::move(block); }
  // The caption "相关用户" and the empty-result text.
  std::shared_ptr<UILabel> titlelabel() const { return titlelabel_; }
  std::shared_ptr<UILabel> nouserTip() const { return nouserTip_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviHorizontalTableView"); }

  using UITableView::cellForRowAtIndexPath;
  using UITableView::numberOfRowsInSection;
  // UITableViewDataSource: a tile per user and "更多", none without users.
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  void setUp();
  void makeTitleLabel();
  void makeNoUserTip();
  std::shared_ptr<HorizontalTableViewCell> makeTile();
  void showMoreTile(HorizontalTableViewCell& tile);
  void showAnswer(const QList<CommunityUserRef>& users, const NSError& error);
  // A tile's tap: its user, or nothing for the last tile.
  void didSelecteduser(UITableViewCell& cell);

  QList<CommunityUserRef> userList_;
  std::shared_ptr<CommunityListRequest> userFetchRequest_;
  SelectBlock didSelectedUser_;
  std::shared_ptr<UILabel> titlelabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> nouserTip_ = std::make_shared<UILabel>();
};
