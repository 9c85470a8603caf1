#pragma once
// The category tree as the content server reads it: the program's own rows (Shared/CategoryTreeRows.h), so that
// the ids and names the channels list are those the program files subscriptions under. Groups 0 ... 3 are the
// channel groups subject, ability, planning and interest; the news group (kNewsGroup) is none of them, and only
// `withId` finds its categories.

#include <QList>
#include <QString>
#include <optional>

class CategoryTree {
public:
  CategoryTree() = delete;

  static constexpr int kGroupCount = 4;
  static constexpr int kNewsGroup = kGroupCount;

  struct Category {
    int group = 0;
    qint64 secondType = 0;
    qint64 thirdType = 0;
    QString name;
  };

  // The third-level categories of a channel group in the tree's order; none for another group.
  static const QList<Category>& ofGroup(int group);
  // The sample categories of a channel group, by id in the places the rows mark them (LeafRow::samplePlace): what
  // its channel lists for a request that names no subscriptions, and what the sample accounts start subscribed
  // to. None for another group.
  static const QList<qint64>& sampleIds(int group);
  // A category of a channel group, by id or by name.
  static std::optional<Category> find(qint64 thirdType);
  static std::optional<Category> named(const QString& name);
  // A category of any group by id, the news group's too: what an article of its page names.
  static std::optional<Category> withId(qint64 thirdType);
};
