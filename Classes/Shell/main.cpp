// The program: starts the application with its delegate, in a desktop window or headless for the picture tour.

#include "Article/VLArticlePageScripts.h"
#include "Shell/AppDelegate.h"
#include "Shell/LaunchOptions.h"
#include "Tour/SampleSignIn.h"
#include "Tour/ScreenTour.h"
#include "Shell/VLAppRoutes.h"

#include "DemoServer.h"
#include "Foundation/PluginLoader.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "Foundation/TerminationSignals.h"
#include "UIKit/FontDatabaseLoader.h"
#include "UIKit/FrameBitmap.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIWebView.h"
#include "UIKit/UIWindow.h"
#include "UIKit/WindowHost.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

void say(FILE* stream, const QString& text) {
  std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
  std::fflush(stream);
}

QStringList rawArguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return arguments;
}

// The content server of `--demo`: a module opened for it alone (DemoServer.h). Null, with the reason said, when it
// cannot start. The picture tour scripts it (pushes); a window's server answers only the program's own requests.
std::unique_ptr<DemoServer> startDemoServer(bool scripting) {
  auto entry = reinterpret_cast<DemoServerEntry>(
      PluginLoader::resolveEntry(QStringLiteral(VORLA_DEMO_SERVER_PLUGIN_NAME),
                                 QStringLiteral(VORLA_DEMO_SERVER_PLUGIN_BUILT), kDemoServerEntry, "demo server"));
  if (!entry) {
    say(stderr, QStringLiteral("vorla: the demo server could not be opened"));
    return nullptr;
  }
  std::unique_ptr<DemoServer> server(entry(scripting));
  if (!server) say(stderr, QStringLiteral("vorla: the demo server found no free port"));
  return server;
}

// Headless: launch, render one frame, name the screen shown and the time since main began (loading the
// program's libraries comes before it).
int firstFrame(const QElapsedTimer& sinceMain) {
  for (const auto& window : UIWindow::windows()) window->layoutIfNeeded();
  const QImage frame = Renderer::renderScreen();
  say(stdout, QStringLiteral("first frame %1x%2 after %3 ms in main: %4")
                  .arg(frame.width())
                  .arg(frame.height())
                  .arg(sinceMain.elapsed())
                  .arg(ScreenTour::topScreenName()));
  ScreenTour::endApplication();
  return frame.isNull() ? 1 : 0;
}

int tour(const QString& directory) {
  // The tour moves the clock itself, as the tests do: animations and timers take no real time, while the
  // answers of the content server and the web engine still arrive in real time before the clock goes on.
  RunLoop::main().useVirtualClock();
  ScreenTour tour(directory);
  if (!tour.run()) {
    say(stderr, QStringLiteral("vorla: picture tour failed: %1").arg(tour.error()));
    ScreenTour::endApplication();
    return 1;
  }
  say(stdout, QStringLiteral("pictures in %1:").arg(directory));
  for (const QString& file : tour.files()) say(stdout, QStringLiteral("  %1").arg(file));
  for (const QString& step : tour.skipped()) say(stdout, QStringLiteral("skipped %1").arg(step));
  return 0;
}

// Headless: the password comes on standard input, so that it shows in no process list.
int signIn(const QString& phone) {
  std::string password;
  std::getline(std::cin, password);
  SampleSignIn signIn(phone, QString::fromStdString(password));
  if (!signIn.run()) {
    say(stderr, QStringLiteral("vorla: sign-in failed: %1").arg(signIn.error()));
    return 1;
  }
  say(stdout, QStringLiteral("signed in as %1").arg(phone));
  return 0;
}

// The application object, its delegate and the windows are process-wide; they let go of their screens here,
// while the notification centre and the run loop they deregister from still exist.
int shutDown(int code) {
  FrameBitmap::releaseKept();
  UIApplication::sharedApplication().reset();
  UIWindow::resetAll();
  RunLoop::main().reset();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  const LaunchOptions options = LaunchOptions::parse(rawArguments(argc, argv));
  if (options.helpRequested()) {
    say(stdout, LaunchOptions::usage());
    return 0;
  }
  if (!options.isValid()) {
    say(stderr, QStringLiteral("vorla: %1\n%2").arg(options.error(), LaunchOptions::usage()));
    return 2;
  }
  if (options.headless() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The web engine refuses to start as root with its sandbox on.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The article page's scripts navigate to these; the engine learns them only before the application exists.
  UIWebView::registerApplicationSchemes(VLArticlePageScripts::applicationSchemes());
  QGuiApplication app(argc, argv);
  const FontDatabaseLoader fonts;
  QGuiApplication::setApplicationName(QStringLiteral("Vorla"));

  // A window's program ends on a desktop's logout or shutdown as on the window's closing. Caught from before
  // anything is served, so that none is lost; acted on once the window's loop runs.
  std::optional<TerminationSignals> terminationSignals;
  if (!options.headless()) terminationSignals.emplace();

  if (!options.sandboxRoot().isEmpty()) Sandbox::setRoot(options.sandboxRoot());
  std::unique_ptr<DemoServer> demoServer;
  if (options.demo()) {
    demoServer = startDemoServer(!options.shotsDirectory().isEmpty());
    if (!demoServer) return 1;
    Settings::setValue(QStringLiteral("serverRoot"), demoServer->rootUrl());
    say(stdout, QStringLiteral("demo content served at %1").arg(demoServer->rootUrl()));
  } else if (!options.serverRoot().isEmpty()) {
    Settings::setValue(QStringLiteral("serverRoot"), options.serverRoot());
  }

  VLAppRoutes::registerAll();
  auto& application = UIApplication::sharedApplication();
  application.setDelegate(std::make_shared<AppDelegate>());
  application.launch();

  if (options.firstFrameOnly()) return shutDown(firstFrame(sinceMain));
  if (!options.shotsDirectory().isEmpty()) return shutDown(tour(options.shotsDirectory()));
  if (!options.signInPhone().isEmpty()) return shutDown(signIn(options.signInPhone()));

  int code = 0;
  {
    WindowHost host;
    QObject::connect(&app, &QGuiApplication::aboutToQuit, [] { ScreenTour::endApplication(); });
    host.start();
    terminationSignals->endThrough([] { RunLoop::main().exit(0); });
    code = RunLoop::main().exec();
  }
  return shutDown(code);
}
