#pragma once
// The scripts an article page runs in its document, and how their answers are read: the font sizes of the
// "设置字体" sheet, the hider of the page's download banner, the touch reporter, the image collector and the
// click hook that sends tapped pictures to "image-preview:", the height watch of pictures that load late, and the
// bundle scripts "iosPageScript" (fits the
// page to the phone) and "changeSrc" (loads pictures marked for lazy loading).

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class VLArticlePageScripts {
public:
  VLArticlePageScripts() = delete;

  // The application's URL schemes the page scripts navigate to; the engine must know them before it starts.
  static QStringList applicationSchemes();

  // "小号字体", "中号字体", "大号字体": the sheet's buttons 0, 1, 2.
  static QStringList fontSizeNames();
  // The script that gives the class "entry" the size named; nothing for any other name.
  static std::optional<QString> fontSizeScript(const QString& fontSizeStr);

  static QString hideDownloadScript();
  static QString touchScript();
  static QString imageCollectorScript();
  static QString imageCollectorCall();
  static QString clickHookScript();
  static QString clickHookCall();
  static QString bodyHeightScript();
  // Watches the pictures still loading when the page has measured itself (the lazy ones among them): whenever one
  // ends and the body's height has changed, the page navigates to "myweb:height:" and the new height.
  static QString heightWatchScript();
  // The height such a navigation reports; none for any other address.
  static std::optional<double> reportedHeight(const QUrl& request);

  // The bundle scripts, in the order they run; a missing one is left out.
  static QStringList bundleScripts();

  // The collector's answer ("a+b+") as the picture list: every address, the last one included.
  static QStringList imageList(const QString& collected);

  // Everything a page runs once its article has loaded, as one script: the bundle scripts, the banner hider,
  // the touch reporter, the font size named (if any), the body height and its watch, the image collector and the
  // click hook, in that order. Each part runs in the document's global scope in a try block of its own, so that a part that
  // throws (a page without jQuery) does not stop the others. One script is one answer to wait for: the engine
  // starts drawing the page's picture as soon as the first answer is awaited, and a later script would wait
  // for that drawing.
  static QString loadedPageScript(const QString& fontSizeStr);
  struct LoadedPage {
    double height = 0;  // document.body.scrollHeight; 0 when the page did not answer
    QStringList images;
  };
  static LoadedPage loadedPage(const QString& answer);
};
