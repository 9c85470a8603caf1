/*
 * Sends each line to one process-wide sink, or to stderr when none is set. Capture is such a sink
 * for as long as it lives, and the terminate handler logs through the same path before aborting.
 */
#include "SystemLog.h"

#include <QDebug>
#include <cstdio>
#include <exception>
#include <execinfo.h>

namespace SystemLog {

namespace {
std::function<void(const QString&)>& sink() {
  static std::function<void(const QString&)> current;
  return current;
}

QString currentStackTrace() {
  void* frames[64];
  const int count = backtrace(frames, 64);
  char** symbols = backtrace_symbols(frames, count);
  QStringList lines;
  // backtrace_symbols gives null when it fails; the trace is then empty.
  for (int i = 0; i < count && symbols; ++i) lines << QString::fromLocal8Bit(symbols[i]);
  // The strings lie inside the one block, so they are not freed singly.
  free(symbols);
  return lines.join('\n');
}
}  // namespace

void write(const QString& line) {
  if (sink()) {
    sink()(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

void setSink(std::function<void(const QString&)> newSink) { sink() = std::move(newSink); }

Capture::Capture() {
  setSink([this](const QString& line) { lines_ << line; });
}

// Goes back to stderr, not to an earlier sink, so captures do not nest.
Capture::~Capture() { setSink(nullptr); }

bool Capture::contains(const QString& text) const {
  for (const auto& l : lines_) {
    if (l.contains(text)) return true;
  }
  return false;
}

void logUncaughtException(const QString& reason, const QString& stackTrace) {
  write(QStringLiteral("CRASH: %1").arg(reason));
  write(QStringLiteral("Stack Trace: %1").arg(stackTrace));
}

void installUncaughtExceptionHandler() {
  std::set_terminate([] {
    QString reason = QStringLiteral("unknown");
    // Null when terminate was called with no exception in flight; the reason then stays "unknown".
    if (auto current = std::current_exception()) {
      try {
        std::rethrow_exception(current);
      } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
      } catch (...) {}
    }
    logUncaughtException(reason, currentStackTrace());
    // A terminate handler must not return.
    std::abort();
  });
}

}  // namespace SystemLog
