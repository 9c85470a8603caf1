/*
 * Keeps the handled ids twice, in a deque for age and a set for lookup, and both change together.
 * The constructor fills them from the file, and remembering a new id trims the oldest and rewrites
 * the whole file, one decimal id to a line.
 */
#include "Kits/PushHandledIds.h"

#include "Foundation/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A decimal id and its line end.
constexpr qint64 kMaxLineBytes = 20;

}  // namespace

QString PushHandledIds::defaultPath() {
  return Sandbox::libraryDirectory() + QStringLiteral("/PushKit/handledPushIds");
}

PushHandledIds::PushHandledIds(QString path) : path_(std::move(path)) { load(); }

void PushHandledIds::remember(qint64 pushId) {
  // Zero and negative ids are not kept, as load() would drop them too.
  if (pushId <= 0 || ids_.contains(pushId)) return;
  order_.push_back(pushId);
  ids_.insert(pushId);
  while (order_.size() > size_t(kLimit)) {
    ids_.remove(order_.front());
    order_.pop_front();
  }
  save();
}

void PushHandledIds::load() {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return;
  // The file is outside input: no more is read than twice what the bound ever writes.
  const QByteArray text = file.read(kLimit * kMaxLineBytes * 2);
  // The piece after the last line end is empty, does not parse and is skipped.
  for (const QByteArray& line : text.split('\n')) {
    bool numeric = false;
    const qint64 id = line.trimmed().toLongLong(&numeric);
    if (!numeric || id <= 0 || ids_.contains(id)) continue;
    order_.push_back(id);
    ids_.insert(id);
  }
  while (order_.size() > size_t(kLimit)) {
    ids_.remove(order_.front());
    order_.pop_front();
  }
}

void PushHandledIds::save() const {
  QByteArray text;
  text.reserve(qsizetype(order_.size()) * kMaxLineBytes);
  for (const qint64 id : order_) text += QByteArray::number(id) + '\n';
  QDir().mkpath(QFileInfo(path_).absolutePath());
  QSaveFile file(path_);
  // Without the commit, QSaveFile leaves the previous file in place.
  if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size()) file.commit();
}
