/*
 * Builds the JavaScript run in a loaded article and reads back what it reports. loadedPageScript
 * joins the parts into one script whose result is a JSON string, and loadedPage turns that into a
 * height and an image list. Later events arrive as navigations to the application's own schemes:
 * touches and new heights under myweb, tapped images under image-preview. reportedHeight picks the
 * heights out of these.
 */
#include "VLArticlePageScripts.h"

#include "Foundation/Bundle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

// These must match the prefixes written inside touchScript, heightWatchScript and clickHookScript.
QStringList VLArticlePageScripts::applicationSchemes() {
  return {QStringLiteral("myweb"), QStringLiteral("image-preview")};
}

QStringList VLArticlePageScripts::fontSizeNames() {
  return {QStringLiteral("小号字体"), QStringLiteral("中号字体"), QStringLiteral("大号字体")};
}

// The name's position picks the size, so both lists must keep the same order: "大号字体" is index 2
// and gives 1.1em. An unknown name gives no script.
std::optional<QString> VLArticlePageScripts::fontSizeScript(const QString& fontSizeStr) {
  static const QStringList sizes = {QStringLiteral("0.85em"), QStringLiteral("1.0em"), QStringLiteral("1.1em")};
  const qsizetype index = fontSizeNames().indexOf(fontSizeStr);
  if (index < 0) return std::nullopt;
  return QStringLiteral("document.getElementsByClassName(\"entry\")[0].style.fontSize = \"%1\";").arg(sizes[index]);
}

QString VLArticlePageScripts::hideDownloadScript() { return QStringLiteral("$(\"#download\").hide()"); }

QString VLArticlePageScripts::touchScript() {
  return QStringLiteral(
      "document.ontouchstart=function(event){x=event.targetTouches[0].clientX;y=event.targetTouches[0].clientY;"
      "document.location=\"myweb:touch:start:\"+x+\":\"+y;};"
      "document.ontouchmove=function(event){x=event.targetTouches[0].clientX;y=event.targetTouches[0].clientY;"
      "document.location=\"myweb:touch:move:\"+x+\":\"+y;};"
      "document.ontouchcancel=function(event){document.location=\"myweb:touch:cancel\";};"
      "document.ontouchend=function(event){document.location=\"myweb:touch:end\";};");
}

// Starts at index 2, as clickHookScript does, so the first two images are neither listed nor
// tappable. Each address is followed by '+', which imageList splits on.
QString VLArticlePageScripts::imageCollectorScript() {
  return QStringLiteral(
      "function getImages(){var objs = document.getElementsByTagName(\"img\");var imgScr = '';"
      "for(var i=2;i<objs.length;i++){imgScr = imgScr + objs[i].src + '+';};return imgScr;};");
}

QString VLArticlePageScripts::imageCollectorCall() { return QStringLiteral("getImages()"); }

// The handler reads this.src because img is one shared variable, which holds the last image by the
// time of a tap.
QString VLArticlePageScripts::clickHookScript() {
  return QStringLiteral(
      "function registerImageClickAction(){     var imgs=document.getElementsByTagName('img');     "
      "var length=imgs.length;     for(var i=2;i<length;i++){     img=imgs[i];     img.onclick=function(){     "
      "window.location.href='image-preview:'+this.src}     }     }");
}

QString VLArticlePageScripts::clickHookCall() { return QStringLiteral("registerImageClickAction();"); }

QString VLArticlePageScripts::bodyHeightScript() { return QStringLiteral("document.body.scrollHeight"); }

namespace {

const QString kHeightSignal = QStringLiteral("height:");

}  // namespace

// If the height is 900 at first and a late image makes it 1200, the page goes to
// myweb:height:1200; a further image that changes nothing is not reported. Images already complete
// need no listener.
QString VLArticlePageScripts::heightWatchScript() {
  return QStringLiteral(
             "(function(){var last=%1;function report(){var height=%1;if(height===last)return;last=height;"
             "document.location='myweb:%2'+height;}"
             "var images=document.getElementsByTagName('img');for(var i=0;i<images.length;i++){"
             "if(images[i].complete)continue;images[i].addEventListener('load',report);"
             "images[i].addEventListener('error',report);}})();")
      .arg(bodyHeightScript(), kHeightSignal);
}

std::optional<double> VLArticlePageScripts::reportedHeight(const QUrl& request) {
  const QString path = request.path();
  if (request.scheme().compare(u"myweb", Qt::CaseInsensitive) != 0 || !path.startsWith(kHeightSignal)) return {};
  bool number = false;
  const double height = path.mid(kHeightSignal.size()).toDouble(&number);
  if (!number || !std::isfinite(height) || height <= 0) return {};
  return height;
}

QStringList VLArticlePageScripts::bundleScripts() {
  QStringList scripts;
  for (const char* name : {"iosPageScript", "changeSrc"}) {
    if (auto data = Bundle::mainBundle().dataForResource(QLatin1String(name), QStringLiteral("js"))) {
      scripts.append(QString::fromUtf8(*data));
    }
  }
  return scripts;
}

QStringList VLArticlePageScripts::imageList(const QString& collected) {
  return collected.split(u'+', Qt::SkipEmptyParts);
}

namespace {

// A part of the loaded-page script; the line break ends a trailing comment of the part.
QString tryPart(const QString& part) { return QStringLiteral("try{%1\n}catch(e){}\n").arg(part); }

}  // namespace

// Each part has its own try, so one that throws leaves the others running and its default in
// vlLoaded. The outer braces confine the let, so the script can run again in the same page.
QString VLArticlePageScripts::loadedPageScript(const QString& fontSizeStr) {
  QString script = QStringLiteral("{let vlLoaded={height:0,images:''};\n");
  QStringList parts = bundleScripts();
  parts << hideDownloadScript() << touchScript();
  if (const auto font = fontSizeScript(fontSizeStr)) parts << *font;
  // Measured after the font part, so that the height is that of the chosen text size.
  parts << QStringLiteral("vlLoaded.height=%1;").arg(bodyHeightScript()) << heightWatchScript()
        << imageCollectorScript() + QStringLiteral("\nvlLoaded.images=String(%1);").arg(imageCollectorCall())
        << clickHookScript() + QStringLiteral("\n") + clickHookCall();
  for (const QString& part : parts) script += tryPart(part);
  return script + QStringLiteral("JSON.stringify(vlLoaded);}");
}

// An answer that is not a JSON object gives height 0 and no images.
VLArticlePageScripts::LoadedPage VLArticlePageScripts::loadedPage(const QString& answer) {
  const QJsonObject values = QJsonDocument::fromJson(answer.toUtf8()).object();
  return {values.value(QStringLiteral("height")).toDouble(),
          imageList(values.value(QStringLiteral("images")).toString())};
}
