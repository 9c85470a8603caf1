#pragma once
// The text of a list answer of the community service ({"data": {"items": [...], ...}, ...}) with each "items"
// list of its "data" cut to its first `keep` entries before it is read: entries a list cannot keep are never
// turned into JSON values. Everything else stays as it came, so reading the cut text gives what reading the
// whole and dropping the entries past `keep` gives; the dropped entries are skipped, not checked. A text this
// cannot follow comes back unchanged, for the reader to judge.

#include <QByteArray>

class CommunityPageText {
public:
  CommunityPageText() = delete;

  static QByteArray cut(const QByteArray& text, qsizetype keep);
};
