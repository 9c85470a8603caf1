#pragma once
// The article page's comments, rows 1 and on of its table: the first comments the other-info reply gave, the
// later pages asked for as the last row shows, praise and its taking back, posting from the input bar (with the
// first page asked again for a comment whose id the post's answer lacked), the reply screen opened from a row and
// what it hands back. A page that cannot be had (no network, no answer, an answer past the reply bound) says so in
// the footer ("请检查网络设置", `promote`). Owned by its page; answers that come back once the page has gone are
// dropped.

#include "VLWebViewCommentCellDelegate.h"

#include "Other/VLPageTurns.h"
#include "Other/VLRequestSender.h"
#include "UIKit/NSIndexPath.h"
#include "UIKit/UIGeometry.h"

#include <QJsonArray>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class UITableView;
class UITableViewCell;
class VLCommentModel;
class VLInfoTableViewController;

class VLArticleCommentPager : public VLWebViewCommentCellDelegate {
public:
  // `posted` runs after a comment of this page was stored, before the table reloads.
  VLArticleCommentPager(VLInfoTableViewController& page, std::function<void()> posted);

  const std::vector<std::shared_ptr<VLCommentModel>>& commentArray() const { return commentArray_; }
  void setCommentArray(std::vector<std::shared_ptr<VLCommentModel>> comments) { commentArray_ = std::move(comments); }
  qint64 pageNumber() const { return pageNumber_; }
  std::optional<NSIndexPath> discussSelectedIndex() const { return discussSelectedIndex_; }
  void setDiscussSelectedIndex(const NSIndexPath& indexPath) { discussSelectedIndex_ = indexPath; }

  std::shared_ptr<UITableViewCell> commentCell(UITableView& tableView, const NSIndexPath& indexPath);
  CGFloat commentHeight(const NSIndexPath& indexPath) const;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath);
  void willDisplayRow(const NSIndexPath& indexPath);

  void loadMoreComment();
  void promote();
  void publishComment();
  void commentRequest();
  void refreshReplyCount(qint32 count);
  // VLWebViewCommentCellDelegate: praise or take the praise back.
  void thumUpDiscuss(VLThumpButton& sender) override;

private:
  std::shared_ptr<VLArticleCommentPager> shared();
  // A page of comments for `take`: appended, or (the first page asked again) merged in at the top.
  void requestCommentPage(qint64 page, std::function<void(const QJsonArray&)> take, std::function<void()> failed);
  void takeCommentPage(const QJsonArray& list);
  void takeCommentsPostedMeanwhile(const std::vector<std::shared_ptr<VLCommentModel>>& page);
  QSet<QString> shownCommentIds() const;
  // A comment posted here lacks its id until the first page is fetched again.
  static bool hasCommentId(const VLCommentModel& comment);
  void showCommentEnd();
  void praiseAnswered(const std::shared_ptr<VLCommentModel>& comment, bool praise);
  void commentStored(const QString& escaped, const QJsonObject& reply);
  void openReplies(const NSIndexPath& indexPath);

  VLInfoTableViewController& page_;
  std::function<void()> posted_;
  std::vector<std::shared_ptr<VLCommentModel>> commentArray_;
  qint64 pageNumber_ = 2;
  VLPageTurns turns_;
  std::optional<NSIndexPath> discussSelectedIndex_;
  VLRequestSender requests_;
};
