#pragma once
// The collections of a user who is not logged in: the rows of Documents/"Footer.sqlite" table "Collection",
// newest first, grouped by second-level category on the phone. A group whose category the user's tree does not
// hold is not listed, so groups and labels stay paired. Deleting takes the rows from the table in one opened file
// and reads the list again once.

#include "VLMyCollectionSource.h"

class VLMyCollectionLocalSource : public VLMyCollectionSource {
public:
  // The local rows of one second-level category, in list order.
  struct Group {
    qint64 ID = 0;
    QList<Entry> rows;
  };

  using VLMyCollectionSource::VLMyCollectionSource;

  // The rows of the table, newest first.
  static QList<Entry> readCollection();
  // The groups, in order of first appearance.
  static QList<Group> grouped(const QList<Entry>& rows);

  const QList<Group>& groups() const { return groups_; }

  void load() override;
  void loadMore() override {}
  void refresh() override { load(); }
  void showCategory(qint64 row) override;
  bool showAll() override;
  QString categoryTitle(qint64 row) const override;
  void uncollected(std::optional<qint64>, qint64) override { load(); }
  void forget(const QList<Entry>& removed) override;

private:
  void replaceRows(const QList<Entry>& rows);
  // Deletes each row's page from the table and the session's collected list; false when the file does not open.
  static bool deleteFromTable(const QList<Entry>& removed);

  QList<Entry> all_;
  QList<Group> groups_;
};
