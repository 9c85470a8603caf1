#pragma once
// Which of the four tab roots is showing. Each root marks itself in the app-state record when it is about to
// appear; app-wide events meant for the visible tab, such as an article from a push ("ClickOneRemote"), go by
// these flags so that exactly one root acts on them.

#include <QString>

class UIViewController;

enum class VLTab { Main, Topic, VorlaAdd, MyView };

class VLVisibleTab {
public:
  static inline const QString clickOneRemoteNotification = QStringLiteral("ClickOneRemote");

  VLVisibleTab() = delete;

  // The tab's flag (isMain, isTopic, isVorlaAdd, isMyView) YES, the other three NO.
  static void markVisible(VLTab tab);
  static bool isVisible(VLTab tab);

  // "ClickOneRemote" as a tab root handles it: only while an article waits (TitleIsroot) and `tab` is the visible
  // one, clears TitleIsroot and pushes the article page on the root's navigation controller. True when it pushed.
  static bool openPushedArticle(VLTab tab, UIViewController& root);
  // Pushes a new article page for the article-to-open record, bottom bar hidden, animated. False, with nothing
  // changed, when there is no page or no navigation controller.
  static bool pushArticle(UIViewController& root);
};
