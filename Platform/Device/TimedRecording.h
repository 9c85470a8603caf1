#pragma once
// A recording of timed samples in a plain text file: one sample a line, "time,field,field...", the time in
// seconds from the start of the recording. Blank lines and lines starting with '#' are comments. A line whose
// time is not a number, or goes back before the line above it, is skipped, so a damaged recording still plays
// what it holds in order.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class TimedRecording {
public:
  struct Line {
    double time = 0.0;
    QList<QByteArray> fields;  // trimmed, after the time
  };

  static QList<Line> parse(const QByteArray& text);
  // nullopt when the file cannot be read.
  static std::optional<QList<Line>> read(const QString& path);
  static std::optional<double> number(const QByteArray& field);
};
