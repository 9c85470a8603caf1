#pragma once
// The headless picture tour of the program. After launch it waits for the first answers, saves the launch screen,
// enters the root screen (from the guide on a first launch) and saves each of the four tabs; then it takes the
// steps that the subsystems add (see ScreenTourSteps.h), and ends the application the way the phone ends it
// (resign active, background, terminate), so that the session archives are written.
//
// Contract: a step that cannot be taken against the server at hand is logged and skipped, never fatal; the whole
// tour keeps one overall deadline on real time, past which the remaining steps are skipped. `run` fails only when
// the folder cannot be made or the launch screen itself cannot be pictured. Pictures are encoded on worker threads;
// every file is complete when `run` returns.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class ScreenTourPictureWriter;
class rootViewController;
class UINavigationController;
class UIView;
class UIViewController;

class ScreenTour {
public:
  // A step answers false when it cannot be taken; it says why through `fail`.
  using Step = std::function<bool(ScreenTour& tour)>;

  // Seconds to wait for outstanding requests before a picture, and for animations to end.
  static constexpr double kAnswerLimit = 20.0;
  static constexpr double kSettleTime = 0.6;
  static constexpr int kSettlePasses = 4;
  // Real seconds for the whole tour, so that the program ends within two minutes whatever the server does.
  static constexpr double kDeadline = 100.0;

  // What a tour pictures: everything, or only the launch and the four tabs (tests of the tour itself).
  enum class Coverage { Everything, LaunchAndTabs };

  // Adds the launch and tab steps, then, for Everything, every subsystem's steps.
  // Tests on a busy machine give the whole tour more time; the program keeps kDeadline.
  explicit ScreenTour(const QString& directory, double deadlineSeconds = kDeadline,
                      Coverage coverage = Coverage::Everything);
  ~ScreenTour();
  ScreenTour(const ScreenTour&) = delete;
  ScreenTour& operator=(const ScreenTour&) = delete;

  void addStep(const QString& name, Step step);

  // The application is launched. True when the folder exists and the launch screen was saved; then the
  // application has ended.
  bool run();
  QStringList files() const { return files_; }
  // Names of the steps skipped, each with its reason.
  QStringList skipped() const { return skipped_; }
  QString error() const { return error_; }
  // What ScreenLegibility found on the saved screens, each finding naming its screen.
  QStringList illegibleControls() const { return illegible_; }

  // For steps: saves the screen as "<nn>-<name>.png" (nn counts the pictures) and checks that its controls can
  // be read; false for a blank screen or a file that cannot be made.
  bool save(const QString& name);
  // Records why the running step cannot go on; returns false for `return tour.fail(...)`.
  bool fail(const QString& reason);
  // Waits for outstanding answers (bounded by the deadline) and lets animations end.
  void settle();
  // The navigation controller of the selected tab, after entering the root screen; nullptr without one.
  std::shared_ptr<UINavigationController> visibleNavigationController();
  // Pushes a screen on the selected tab's navigation controller (without animation) and settles.
  bool push(const std::shared_ptr<UIViewController>& screen);
  // Pops the selected tab back to its root and dismisses what is presented over the root screen.
  void backToRoot();
  // Selects a tab of the root screen and settles.
  bool selectTab(int index);

  // The class name of the screen on top of the key window, "" when there is none.
  static QString topScreenName();
  // The root tab screen when the window shows it (directly or presented over the guide).
  static std::shared_ptr<rootViewController> rootScreen();
  // Resign active, enter the background, terminate.
  static void endApplication();
  // A finger put on the centre of the view, held for `seconds` of the clock and lifted, as a user touches; false
  // when the view is not in the key window's hierarchy.
  static bool touchView(const std::shared_ptr<UIView>& view, double seconds);
  // Taps the visible view that shows `text`, as a user does; false when none shows it.
  static bool tapText(const QString& text);

private:
  struct NamedStep {
    QString name;
    Step step;
  };

  double secondsLeft() const;
  bool enterRootScreen();
  void addShellSteps();
  // Waits for the pictures being written; false when the launch picture could not be written.
  bool finishPictures();

  QString directory_;
  std::vector<NamedStep> steps_;
  QStringList files_;
  QStringList skipped_;
  QStringList illegible_;
  QString error_;
  QString failure_;
  QElapsedTimer clock_;
  double deadline_ = kDeadline;
  std::unique_ptr<ScreenTourPictureWriter> pictures_;
};
