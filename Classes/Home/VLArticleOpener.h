#pragma once
// The one road from the home screens to the article screen: fill the article-to-open record, then push the
// screen the article page registered with the screen factory, bottom bar hidden.

class UIViewController;
class VLColumnModel;
class VLHomeArticleModel;

class VLArticleOpener {
public:
  VLArticleOpener() = delete;

  // Pushes a new article screen for what the record holds now; false when none could be pushed.
  static bool pushArticleScreen(UIViewController& from, bool animated);
  // Fills the record from the summary, then pushes (animated).
  static bool openArticle(UIViewController& from, const VLHomeArticleModel& article);
  static bool openArticle(UIViewController& from, const VLColumnModel& article);
};
