#pragma once
// The text of a community list's cursor: the key of the entry a page ended with (a post's id, a like's serial, a
// received like's time, post and serial ...), so that the next page goes on after that entry however many entries
// were added or removed before it meanwhile. Clients send it back as they got it. Its parts are percent-encoded
// and joined with commas.

#include <QString>
#include <QStringList>
#include <optional>

class PageCursor {
public:
  PageCursor() = delete;

  static QString of(const QStringList& parts);
  // The parts of a cursor; none for a cursor of another number of parts.
  static std::optional<QStringList> parts(const QString& cursor, qsizetype count);
  // A cursor of one whole number; none for any other.
  static std::optional<qint64> number(const QString& cursor);
};
