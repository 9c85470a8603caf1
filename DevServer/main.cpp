// The content server for the demo: serves the sample content on the loopback address until killed.
//   DevServer [--port N] [--scripting]

#include "DevServer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>
#include <malloc.h>

int main(int argc, char** argv) {
  // Bodies, answers and pictures of a megabyte come and go: each is mapped and given back whole, where the
  // allocator would otherwise keep in its heap what a burst of them once took (200 MB after one client's burst).
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
  // Images are drawn with fonts; no display is needed for that.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Local content server with sample content."));
  parser.addHelpOption();
  QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0 picks a free one)."),
                                QStringLiteral("N"), QStringLiteral("0"));
  parser.addOption(portOption);
  QCommandLineOption scriptingOption(
      QStringLiteral("scripting"),
      QStringLiteral("Answer the scripting routes (/community/test/..., /messaging/test/...): forced codes, pushes."));
  parser.addOption(scriptingOption);
  parser.process(app);

  bool valid = false;
  const uint port = parser.value(portOption).toUInt(&valid);
  if (!valid || port > 65535) {
    std::fprintf(stderr, "DevServer: invalid port \"%s\"\n", qPrintable(parser.value(portOption)));
    return 2;
  }
  DevServer server(parser.isSet(scriptingOption) ? DevServer::Scripting::On : DevServer::Scripting::Off);
  if (!server.start(quint16(port))) {
    std::fprintf(stderr, "DevServer: cannot listen on port %u\n", port);
    return 1;
  }
  std::printf("%s\n", qPrintable(server.rootUrl()));
  std::printf("base %s\n", qPrintable(server.baseUrl()));
  std::fflush(stdout);
  return app.exec();
}
