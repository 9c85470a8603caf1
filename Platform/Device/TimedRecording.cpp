/*
 * Turns recording text into time-ordered lines, leaving out those it cannot place; fields after
 * the time stay as bytes, which number() can convert.
 */
#include "TimedRecording.h"

#include <QFile>
#include <cmath>

QList<TimedRecording::Line> TimedRecording::parse(const QByteArray& text) {
  QList<Line> lines;
  for (const QByteArray& raw : text.split('\n')) {
    const QByteArray trimmed = raw.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
    QList<QByteArray> fields = trimmed.split(',');
    const auto time = number(fields.takeFirst());
    // Compared with the last line kept: times 1, 3, 2, 3 give 1, 3, 3, as equal times are allowed.
    if (!time || *time < 0 || (!lines.isEmpty() && *time < lines.last().time)) continue;
    for (QByteArray& field : fields) field = field.trimmed();
    lines.append({*time, fields});
  }
  return lines;
}

std::optional<QList<TimedRecording::Line>> TimedRecording::read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return parse(file.readAll());
}

std::optional<double> TimedRecording::number(const QByteArray& field) {
  bool ok = false;
  const double value = field.trimmed().toDouble(&ok);
  return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}
