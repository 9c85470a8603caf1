#include "CommunitySearchArt.h"

#include "ArtCanvas.h"

#include <QPainter>
#include <functional>

namespace {

const QString kSearchBundle = QStringLiteral("TaviSDKResources.bundle/images/");

// A white magnifier for the dark bar of the tab root.
QImage tabSearchIcon() {
  return ArtCanvas::picture(20, 20, [](QPainter& p) {
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2, 2, 12, 12));
    p.drawLine(QPointF(12.5, 12.5), QPointF(18, 18));
  });
}

// A grey disc with three white dots: the users row's way to the whole list.
QImage allMore() {
  return ArtCanvas::picture(40, 40, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xCC, 0xCC, 0xCC));
    p.drawEllipse(QRectF(0, 0, 40, 40));
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(12 + i * 8, 20), 2.5, 2.5);
  });
}

// A light rounded frame that the search field stretches over its bounds.
QImage searchFrame() {
  return ArtCanvas::picture(200, 30, [](QPainter& p) {
    p.setPen(QPen(QColor(0xD0, 0xD0, 0xD5), 1));
    p.setBrush(QColor(0xF4, 0xF4, 0xF6));
    p.drawRoundedRect(QRectF(0.5, 0.5, 199, 29), 6, 6);
  });
}

}  // namespace

std::vector<std::pair<QString, QImage>> CommunitySearchArt::all() {
  return {
      {QStringLiteral("topicSearch"), tabSearchIcon()},
      {kSearchBundle + "all_more", allMore()},
      {kSearchBundle + "search_frame", searchFrame()},
  };
}
