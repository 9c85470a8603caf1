#pragma once
// The system log: short lines, to stderr in the program; tests capture them. Never give it a secret.

#include <QString>
#include <QStringList>
#include <functional>

namespace SystemLog {

void write(const QString& line);
// Replaces where lines go (tests); an empty sink restores stderr.
void setSink(std::function<void(const QString&)> sink);
// Collects lines while alive.
class Capture {
public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  const QStringList& lines() const { return lines_; }
  bool contains(const QString& text) const;

private:
  QStringList lines_;
};

// Logs "CRASH: %@" and "Stack Trace: %@" for an exception nobody caught, then lets the process end.
void installUncaughtExceptionHandler();
// What the handler logs, for a given reason and stack; exposed so that its lines can be checked.
void logUncaughtException(const QString& reason, const QString& stackTrace);

}  // namespace SystemLog

// The phone's NSLog with printf-style arguments already applied by the caller (QString::arg).
inline void NSLog(const QString& line) { SystemLog::write(line); }
