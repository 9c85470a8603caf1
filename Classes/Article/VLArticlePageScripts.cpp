#include "VLArticlePageScripts.h"

#include "Foundation/Bundle.h"

QStringList VLArticlePageScripts::applicationSchemes() {
  return {QStringLiteral("myweb"), QStringLiteral("image-preview")};
}

QStringList VLArticlePageScripts::fontSizeNames() {
  return {QStringLiteral("小号字体"), QStringLiteral("中号字体"), QStringLiteral("大号字体")};
}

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

QString VLArticlePageScripts::imageCollectorScript() {
  return QStringLiteral(
      "function getImages(){var objs = document.getElementsByTagName(\"img\");var imgScr = '';"
      "for(var i=2;i<objs.length;i++){imgScr = imgScr + objs[i].src + '+';};return imgScr;};");
}

QString VLArticlePageScripts::imageCollectorCall() { return QStringLiteral("getImages()"); }

QString VLArticlePageScripts::clickHookScript() {
  return QStringLiteral(
      "function registerImageClickAction(){     var imgs=document.getElementsByTagName('img');     "
      "var length=imgs.length;     for(var i=2;i<length;i++){     img=imgs[i];     img.onclick=function(){     "
      "window.location.href='image-preview:'+this.src}     }     }");
}

QString VLArticlePageScripts::clickHookCall() { return QStringLiteral("registerImageClickAction();"); }

QString VLArticlePageScripts::bodyHeightScript() { return QStringLiteral("document.body.scrollHeight"); }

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
