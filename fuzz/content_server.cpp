// The local content server's request handling, in process: any method, path, query and body must get an answer
// from the routes (a status, never a crash, a hang or runaway memory). An input is a first line
// "METHOD PATH[?QUERY]" and the body after it. One server answers every input, so the state that earlier
// requests left (comments, collections, check-ins) is part of what the routes meet.
#include "DevServer.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

DevServerRequest requestFrom(const QByteArray& input) {
  const qsizetype lineEnd = input.indexOf('\n');
  const QByteArray line = lineEnd < 0 ? input : input.left(lineEnd);
  DevServerRequest request;
  request.body = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);
  const qsizetype space = line.indexOf(' ');
  request.method = space < 0 ? QStringLiteral("GET") : QString::fromUtf8(line.left(space));
  const QString target = QString::fromUtf8(space < 0 ? line : line.mid(space + 1));
  const qsizetype question = target.indexOf(u'?');
  request.path = question < 0 ? target : target.left(question);
  request.query = question < 0 ? QString() : target.mid(question + 1);
  return request;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The sample pictures are drawn with fonts; no display is needed for that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto server = std::make_unique<DevServer>();
  const DevServerReply reply =
      server->answer(requestFrom(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
  (void)reply;
  // The request log is for tests; here it would only grow.
  server->clearRequests();
  return 0;
}
