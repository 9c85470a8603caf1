#pragma once
// Where the collection screen's rows come from: the rows shown, the labels of the category panel and the count
// of every collection. A source changes its lists and tells the screen what changed through its Listener; the
// screen draws. Positions are rows of the shown list.

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class VLMyCollectionDataModel;

class VLMyCollectionSource {
public:
  using Entry = std::shared_ptr<VLMyCollectionDataModel>;
  struct Listener {
    std::function<void()> rowsReplaced;               // every shown row is new
    std::function<void(qsizetype count)> rowsAppended;  // this many rows joined at the end
    std::function<void(qsizetype row)> rowRemoved;
    std::function<void()> categoriesChanged;          // the count and the panel's labels
    std::function<void()> pagingStarted;              // a first page came: more may follow
    std::function<void()> pageLoadEnded;              // a page load is over, whatever came
  };

  explicit VLMyCollectionSource(Listener listener) : listener_(std::move(listener)) {}
  virtual ~VLMyCollectionSource() = default;
  VLMyCollectionSource(const VLMyCollectionSource&) = delete;
  VLMyCollectionSource& operator=(const VLMyCollectionSource&) = delete;

  const QList<Entry>& rows() const { return rows_; }
  const QStringList& categoryLabels() const { return labels_; }
  qint32 allcount() const { return allcount_; }

  // Every collection, from the start.
  virtual void load() = 0;
  virtual void loadMore() = 0;
  virtual void refresh() = 0;
  virtual void showCategory(qint64 row) = 0;
  // Every collection again; false when there is none to show and the panel keeps its choice.
  virtual bool showAll() = 0;
  virtual QString categoryTitle(qint64 row) const = 0;
  // An article was un-collected on its page; it may be the one opened from `openedRow`.
  virtual void uncollected(std::optional<qint64> openedRow, qint64 uncollectedPageId) = 0;
  // Takes the rows at these ascending positions off the shown list, in order.
  QList<Entry> takeRows(const QList<qsizetype>& positions);
  // Forgets taken rows where they are kept.
  virtual void forget(const QList<Entry>& removed) = 0;

protected:
  // The user's second-level categories of this id, by name.
  static QStringList categoryNames(qint64 id);

  QList<Entry> rows_;
  QStringList labels_;
  qint32 allcount_ = 0;
  Listener listener_;
};
