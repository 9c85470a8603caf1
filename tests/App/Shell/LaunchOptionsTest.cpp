/*
 * Feeds argument lists to the launch option parser and checks both the values read and the
 * refusals. Accepted lists are checked for normalised values and for the modes they switch on;
 * refused lists must give an invalid result that carries an error text.
 */
#include "Shell/LaunchOptions.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The parser expects the program's name as the first argument, as in a real command line, so the
// cases can leave it out.
LaunchOptions parse(QStringList arguments) {
  arguments.prepend(QStringLiteral("vorla"));
  return LaunchOptions::parse(arguments);
}

}  // namespace

TEST(LaunchOptionsTest, ReadsEveryOption) {
  const LaunchOptions none = parse({});
  ASSERT_TRUE(none.isValid());
  EXPECT_TRUE(none.sandboxRoot().isEmpty());
  EXPECT_TRUE(none.serverRoot().isEmpty());
  EXPECT_FALSE(none.demo());
  EXPECT_FALSE(none.headless());
  EXPECT_FALSE(none.helpRequested());

  // Paths come back absolute and cleaned: the "box/.." pair drops out, and "pictures" is resolved
  // against the current directory.
  const LaunchOptions all = parse({"--sandbox", "/data/box/../vorla", "--demo", "--shots", "pictures"});
  ASSERT_TRUE(all.isValid()) << all.error().toStdString();
  EXPECT_EQ(all.sandboxRoot(), QStringLiteral("/data/vorla"));
  EXPECT_TRUE(all.demo());
  EXPECT_EQ(all.shotsDirectory(), QDir::cleanPath(QDir::current().absoluteFilePath("pictures")));
  EXPECT_TRUE(all.headless());
  EXPECT_FALSE(all.firstFrameOnly());

  // The value may also follow an equals sign, and the root loses its trailing slash. Asking for
  // the first frame alone makes the run headless.
  const LaunchOptions server = parse({"--server-root=http://10.0.0.2:8686/", "--first-frame"});
  ASSERT_TRUE(server.isValid()) << server.error().toStdString();
  EXPECT_EQ(server.serverRoot(), QStringLiteral("http://10.0.0.2:8686"));
  EXPECT_TRUE(server.firstFrameOnly());
  EXPECT_TRUE(server.headless());

  const LaunchOptions signIn = parse({"--sign-in", " 13800138000 "});
  ASSERT_TRUE(signIn.isValid()) << signIn.error().toStdString();
  EXPECT_EQ(signIn.signInPhone(), QStringLiteral("13800138000"));
  EXPECT_TRUE(signIn.headless());
  EXPECT_FALSE(signIn.firstFrameOnly());

  EXPECT_TRUE(parse({"--help"}).helpRequested());
  EXPECT_FALSE(LaunchOptions::usage().isEmpty());
}

TEST(LaunchOptionsTest, RefusesWhatCannotBeMeant) {
  // The refusals cover missing or blank values, server roots without an http scheme or a host or
  // with a query, a server root beside the demo, pairs of the modes shots, first frame and
  // sign-in, and unknown or stray arguments.
  const QList<QStringList> cases = {
      {"--sandbox"},
      {"--sandbox", ""},
      {"--shots", " "},
      {"--server-root", "ftp://example.com"},
      {"--server-root", "example.com"},
      {"--server-root", "http://"},
      {"--server-root", "http://example.com/?a=1"},
      {"--server-root", "http://example.com", "--demo"},
      {"--shots", "out", "--first-frame"},
      {"--sign-in", " "},
      {"--sign-in", "13800138000", "--first-frame"},
      {"--sign-in", "13800138000", "--shots", "out"},
      {"--colour"},
      {"extra"},
  };
  for (const QStringList& arguments : cases) {
    const LaunchOptions options = parse(arguments);
    EXPECT_FALSE(options.isValid()) << arguments.join(' ').toStdString();
    EXPECT_FALSE(options.error().isEmpty()) << arguments.join(' ').toStdString();
  }
}
