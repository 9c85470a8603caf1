/*
 * Turns the argument list into a LaunchOptions value, or into one carrying an error text. The
 * options are declared in a QCommandLineParser, then their values are checked one after another,
 * and the first error stops the checks that follow. Nothing is printed and the program is not
 * ended here, so the caller has to ask isValid() and helpRequested() and act on them.
 */
#include "LaunchOptions.h"

#include <QCommandLineParser>
#include <QDir>
#include <QUrl>

namespace {

// The options are members with initializers, so they are complete when the constructor body hands
// them to the parser, and parse() can later ask for them by member instead of by repeated name.
struct Parser {
  QCommandLineParser parser;
  QCommandLineOption sandbox{QStringLiteral("sandbox"), QStringLiteral("Sandbox root."), QStringLiteral("DIR")};
  QCommandLineOption serverRoot{QStringLiteral("server-root"), QStringLiteral("Content server root."),
                                QStringLiteral("URL")};
  QCommandLineOption demo{QStringLiteral("demo"), QStringLiteral("Serve the sample content in process.")};
  QCommandLineOption shots{QStringLiteral("shots"), QStringLiteral("Save a picture tour into DIR and end."),
                           QStringLiteral("DIR")};
  QCommandLineOption firstFrame{QStringLiteral("first-frame"),
                                QStringLiteral("Render the first frame, report the screen and end.")};
  QCommandLineOption signIn{QStringLiteral("sign-in"),
                             QStringLiteral("Log PHONE in (password on standard input), wait for the kits, end."),
                             QStringLiteral("PHONE")};
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};

  Parser() {
    parser.setApplicationDescription(QStringLiteral("Vorla"));
    // By default Qt reads -demo as the bundled short options d, e, m and o. With this mode it
    // means the same as --demo, and -h still works.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({sandbox, serverRoot, demo, shots, firstFrame, signIn, help});
  }
};

// A directory option: not empty, made absolute so that later changes of the working directory do not move it.
QString directoryValue(const QString& value, const QString& name, QString& error) {
  // Checked first because QDir takes an empty path for the current directory, so an empty value
  // would otherwise pass as the working directory.
  if (value.trimmed().isEmpty()) {
    error = QStringLiteral("--%1 needs a directory").arg(name);
    return {};
  }
  // With /home/u as working directory, "shots/../out" becomes /home/u/out.
  return QDir::cleanPath(QDir(value).absolutePath());
}

bool isServerRoot(const QString& value) {
  const QUrl url(value, QUrl::StrictMode);
  return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
         !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

}  // namespace

LaunchOptions LaunchOptions::parse(const QStringList& arguments) {
  LaunchOptions options;
  Parser p;
  // The parser skips the first entry as the program name and expects it to be there, so an empty
  // list is replaced by one holding just a name.
  if (!p.parser.parse(arguments.isEmpty() ? QStringList{QStringLiteral("vorla")} : arguments)) {
    options.error_ = p.parser.errorText();
    return options;
  }
  // No option takes loose words, so "vorla demo" without the dashes is refused instead of being
  // ignored.
  if (!p.parser.positionalArguments().isEmpty()) {
    options.error_ = QStringLiteral("unexpected argument: %1").arg(p.parser.positionalArguments().first());
    return options;
  }
  options.help_ = p.parser.isSet(p.help);
  options.demo_ = p.parser.isSet(p.demo);
  options.firstFrame_ = p.parser.isSet(p.firstFrame);
  if (p.parser.isSet(p.sandbox)) {
    options.sandboxRoot_ = directoryValue(p.parser.value(p.sandbox), QStringLiteral("sandbox"), options.error_);
  }
  // directoryValue() writes into the same error_, so the isValid() guard here and below keeps the
  // first error from being replaced by a later one.
  if (options.isValid() && p.parser.isSet(p.shots)) {
    options.shotsDirectory_ = directoryValue(p.parser.value(p.shots), QStringLiteral("shots"), options.error_);
  }
  if (options.isValid() && p.parser.isSet(p.serverRoot)) {
    QString root = p.parser.value(p.serverRoot).trimmed();
    while (root.endsWith(QLatin1Char('/'))) root.chop(1);
    if (!isServerRoot(root)) {
      options.error_ = QStringLiteral("--server-root needs an http or https URL, not \"%1\"").arg(root);
    } else if (options.demo_) {
      options.error_ = QStringLiteral("--demo serves its own content: leave out --server-root");
    } else {
      options.serverRoot_ = root;
    }
  }
  if (options.isValid() && p.parser.isSet(p.signIn)) {
    options.signInPhone_ = p.parser.value(p.signIn).trimmed();
    if (options.signInPhone_.isEmpty()) options.error_ = QStringLiteral("--sign-in needs a phone number");
  }
  // Each of the three adds 0 or 1, so --first-frame together with --shots out gives 2 and is
  // refused, while 0 means a normal run with a window.
  const int endings = int(options.firstFrame_) + int(!options.shotsDirectory_.isEmpty()) +
                      int(!options.signInPhone_.isEmpty());
  if (options.isValid() && endings > 1) {
    options.error_ = QStringLiteral("--first-frame, --shots and --sign-in each end the program: choose one");
  }
  return options;
}

// This text is written by hand, apart from the descriptions in Parser, so a new or changed option
// has to be entered in both.
QString LaunchOptions::usage() {
  return QStringLiteral(
      "Usage: vorla [--sandbox DIR] [--server-root URL | --demo] [--shots DIR | --first-frame | --sign-in PHONE]\n"
      "  --sandbox DIR      sandbox root (default: the setting sandboxRoot, a per-user data folder)\n"
      "  --server-root URL  content server root (default: the setting serverRoot)\n"
      "  --demo             serve the sample content in process and use it as server root\n"
      "  --shots DIR        headless: save a PNG of each screen of a short tour into DIR, then end\n"
      "  --first-frame      headless: render the first frame, print the screen shown, then end\n"
      "  --sign-in PHONE    headless: log PHONE in with the password read from standard input, wait for the\n"
      "                     kits the login connects, then end (later launches start logged in)\n");
}
