// A desktop's logout or shutdown, and a terminal, end the program with a signal: it ends as when its window is
// closed, through the application's termination, and exits normally.
#include "Other/VLLoginSingle.h"

#include "Foundation/KeyedArchiver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

#ifdef VORLA_PROGRAM

namespace {

constexpr int kBoundMs = 60000;

// Reads the program's output until a line starts with `start`; false when the program ended or fell silent first.
bool waitForLine(QProcess& program, const QByteArray& start) {
  for (;;) {
    while (program.canReadLine()) {
      if (program.readLine().startsWith(start)) return true;
    }
    if (!program.waitForReadyRead(kBoundMs)) return false;
  }
}

// A logged-out session an earlier run left, written long ago: only a termination writes it again.
bool writeOldLocalSession(const QString& path) {
  auto record = std::make_shared<VLLoginSingle>();
  record->userID = -1;
  record->userCollect = QStringLiteral("7,");
  if (!QDir().mkpath(QFileInfo(path).path()) || !KeyedArchiver::archiveRootObject(record, path)) return false;
  QFile file(path);
  return file.open(QIODevice::ReadWrite) &&
         file.setFileTime(QDateTime::currentDateTimeUtc().addYears(-1), QFileDevice::FileModificationTime);
}

}  // namespace

TEST(ProgramSignals, ATerminateSignalEndsTheProgramThroughItsTermination) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    QTemporaryDir sandbox;
    const QString archive = QDir(sandbox.path()).filePath(QStringLiteral("Documents/LocalLoginSingle.data"));
    ASSERT_TRUE(writeOldLocalSession(archive));
    const QDateTime written = QFileInfo(archive).lastModified();

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    // A test run in the background may ignore the terminal's signals, and the program keeps an ignored one ignored.
    program.setChildProcessModifier([] {
      ::signal(SIGINT, SIG_DFL);
      ::signal(SIGHUP, SIG_DFL);
    });
    program.start(QStringLiteral(VORLA_PROGRAM), {QStringLiteral("--demo"), QStringLiteral("--sandbox"), sandbox.path()});
    ASSERT_TRUE(waitForLine(program, "demo content served at")) << program.readAllStandardError().toStdString();

    ::kill(pid_t(program.processId()), signal);
    ASSERT_TRUE(program.waitForFinished(kBoundMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFileInfo(archive).lastModified() > written) << "the termination archived the session";
  }
}

#endif
