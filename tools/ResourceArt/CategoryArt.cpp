#include "CategoryArt.h"

#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLTwoSortModel.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <limits>

namespace {

constexpr double kCategoryScale = 2;
constexpr double kIconSide = 32, kLargeDiscSide = 83, kSmallDiscSide = 63;
constexpr int kPaletteSize = 32;

// One tint per first-level group: subjects, abilities, planning, interests, news.
QColor groupTint(qint64 firstLevelId) {
  switch (firstLevelId) {
    case 1: return {89, 184, 195};
    case 2: return {118, 178, 104};
    case 3: return {121, 129, 205};
    case 4: return {234, 152, 84};
    default: return {219, 104, 110};
  }
}

QImage categoryPicture(double side, const std::function<void(QPainter&)>& paint) {
  QImage image(qRound(side * kCategoryScale), qRound(side * kCategoryScale), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(kCategoryScale, kCategoryScale);
  paint(painter);
  return image;
}

qsizetype sharedPrefix(const QString& a, const QString& b) {
  qsizetype n = 0;
  while (n < a.size() && n < b.size() && a.at(n) == b.at(n)) ++n;
  return n;
}

bool isLatin(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// What a picture shows: a prefix the name shares with a sibling ("留学", "24h") says nothing, so it is skipped;
// a short Latin name is shown whole, a longer one by its capital, a mixed one by its first Chinese character.
QString markOf(const QString& name, const QStringList& siblings) {
  qsizetype shared = 0;
  for (const QString& other : siblings) {
    if (other != name) shared = std::max(shared, sharedPrefix(name, other));
  }
  const QString rest = shared >= 2 && shared < name.size() ? name.mid(shared) : name;
  if (isLatin(rest)) return rest.size() <= 3 ? rest : rest.left(1).toUpper();
  const auto chinese = std::find_if(rest.begin(), rest.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
  return chinese != rest.end() ? QString(*chinese) : rest.left(1);
}

// The mark centred in `box`, bold, `pixels` high at most and narrowed to `maxWidth`.
void drawMark(QPainter& p, const QRectF& box, const QString& mark, const QColor& colour, double pixels,
              double maxWidth) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setBold(true);
  font.setPixelSize(qRound(pixels));
  const double width = QFontMetricsF(font).horizontalAdvance(mark);
  if (width > maxWidth) font.setPixelSize(qRound(pixels * maxWidth / width));
  p.setFont(font);
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, mark);
}

// The pills' and rows' icon: the mark in white on a tinted disc.
QImage categoryIcon(const QString& mark, const QColor& tint) {
  return categoryPicture(kIconSide, [&](QPainter& p) {
    const double s = kIconSide;
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
    drawMark(p, QRectF(0, 0, s, s), mark, Qt::white, s * 0.52, s * 0.7);
  });
}

// The header's current category: a tinted disc in a broad white rim, so it stands out on any band colour.
QImage largeDisc(const QString& mark, const QColor& tint) {
  return categoryPicture(kLargeDiscSide, [&](QPainter& p) {
    const double s = kLargeDiscSide;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(s * 0.03, s * 0.03, s * 0.94, s * 0.94));
    p.setBrush(tint);
    p.drawEllipse(QRectF(s * 0.11, s * 0.11, s * 0.78, s * 0.78));
    drawMark(p, QRectF(0, 0, s, s), mark, Qt::white, s * 0.4, s * 0.6);
  });
}

// The header's neighbouring categories: a white disc with a tinted ring and the mark in the tint.
QImage smallDisc(const QString& mark, const QColor& tint) {
  return categoryPicture(kSmallDiscSide, [&](QPainter& p) {
    const double s = kSmallDiscSide;
    p.setPen(QPen(tint, s * 0.06));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    drawMark(p, QRectF(0, 0, s, s), mark, tint, s * 0.42, s * 0.62);
  });
}

int colourDistance(QRgb a, QRgb b) {
  const int da = qAlpha(a) - qAlpha(b), dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
  return 2 * da * da + dr * dr + dg * dg + db * db;
}

// The picture as a palette image of its most used colours; the rare anti-aliasing shades beyond the palette take
// the nearest entry, a difference no eye finds at this size.
QImage paletted(const QImage& picture) {
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  QHash<QRgb, int> counts;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) ++counts[qAlpha(line[x]) == 0 ? 0u : line[x]];
  }
  QList<QRgb> colours = counts.keys();
  // Ties broken by the colour itself: the hash's order changes from run to run, the pictures must not.
  std::sort(colours.begin(), colours.end(),
            [&](QRgb a, QRgb b) { return counts[a] != counts[b] ? counts[a] > counts[b] : a < b; });
  if (colours.size() > kPaletteSize) colours.resize(kPaletteSize);
  QHash<QRgb, int> index;
  QImage out(argb.size(), QImage::Format_Indexed8);
  out.setColorTable(colours);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    uchar* target = out.scanLine(y);
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb colour = qAlpha(line[x]) == 0 ? 0u : line[x];
      auto found = index.find(colour);
      if (found == index.end()) {
        int best = 0, bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < colours.size(); ++i) {
          const int distance = colourDistance(colour, colours.at(i));
          if (distance < bestDistance) best = i, bestDistance = distance;
        }
        found = index.insert(colour, best);
      }
      target[x] = uchar(*found);
    }
  }
  return out;
}

}  // namespace

std::vector<std::pair<QString, QImage>> CategoryArt::all() {
  std::vector<std::pair<QString, QImage>> pictures;
  QSet<QString> drawn;
  for (const VLSortGroup& group : VLAllTypeInfoModel::newinstance()->allTypeArray) {
    for (const auto& two : group) {
      QStringList siblings;
      for (const auto& three : two->subArray) siblings.append(three->name);
      for (const auto& three : two->subArray) {
        // A name met twice in the tree is one picture set.
        if (drawn.contains(three->name)) continue;
        drawn.insert(three->name);
        const QString mark = markOf(three->name, siblings);
        const QColor tint = groupTint(three->TypeOneID);
        pictures.emplace_back(three->name, paletted(categoryIcon(mark, tint)));
        pictures.emplace_back(three->name + QStringLiteral("60x60填充"), paletted(largeDisc(mark, tint)));
        pictures.emplace_back(three->name + QStringLiteral("40x40"), paletted(smallDisc(mark, tint)));
      }
    }
  }
  return pictures;
}
