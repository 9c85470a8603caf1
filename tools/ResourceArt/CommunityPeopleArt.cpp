/*
 * Draws the people screens' platform buttons, level badges and share icon, and returns them with
 * their resource names. Buttons and badges each have one routine that takes the colour, so the
 * pictures in a group share the same geometry. The lettering and the badges' star are font glyphs
 * in the painter's default family, so their exact look depends on the fonts installed.
 */
#include "CommunityPeopleArt.h"

#include "ArtCanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

const QString kPeopleBundle = QStringLiteral("TaviSDKResources.bundle/images/");

// A 60-point disc of the platform's colour with its short name.
QImage platformButton(const QColor& disc, const QString& text) {
  return ArtCanvas::picture(60, 60, [disc, text](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(2, 2, 56, 56));
    // The pen was switched off for the disc and must be set again, because text is drawn with it.
    p.setPen(Qt::white);
    QFont font = p.font();
    // Titles of up to two characters get 18 pixels, which covers \"微博\", \"QQ\" and \"微信\"; longer
    // ones drop to 14 to stay inside the disc.
    font.setPixelSize(text.size() > 2 ? 14 : 18);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 60, 60), Qt::AlignCenter, text);
  });
}

// A shield of the level's metal with a star.
QImage levelBadge(const QColor& metal) {
  return ArtCanvas::picture(16, 16, [metal](QPainter& p) {
    QPainterPath shield;
    shield.moveTo(8, 1);
    shield.lineTo(15, 4);
    shield.lineTo(13, 12);
    shield.lineTo(8, 15);
    shield.lineTo(3, 12);
    shield.lineTo(1, 4);
    shield.closeSubpath();
    // darker(140) divides the colour's brightness by 1.4, so the edge follows the metal: a
    // strongest channel of 176 becomes about 126.
    p.setPen(QPen(metal.darker(140), 1));
    p.setBrush(metal);
    p.drawPath(shield);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(8);
    p.setFont(font);
    // The text box runs from y 1 to 15, the shield's own height, which centres the star on it.
    p.drawText(QRectF(0, 1, 16, 14), Qt::AlignCenter, QStringLiteral("★"));
  });
}

// The rounded square fills the canvas to its edges, and the corners outside the 12-point radius
// are left unpainted.
QImage shareIcon() {
  return ArtCanvas::picture(60, 60, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(74, 144, 226));
    p.drawRoundedRect(QRectF(0, 0, 60, 60), 12, 12);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 60, 60), Qt::AlignCenter, QStringLiteral("V"));
  });
}

}  // namespace

std::vector<std::pair<QString, QImage>> CommunityPeopleArt::all() {
  // The platforms' colours darkened just enough to read at 3:1 against white, and the white titles against them.
  return {
      {kPeopleBundle + "tv_login_sina", platformButton(QColor(230, 22, 45), QStringLiteral("微博"))},
      {kPeopleBundle + "tv_login_qq", platformButton(QColor(120, 120, 120), QStringLiteral("QQ"))},
      {kPeopleBundle + "tv_login_wechat", platformButton(QColor(120, 120, 120), QStringLiteral("微信"))},
      {kPeopleBundle + "tencentx", platformButton(QColor(15, 154, 206), QStringLiteral("QQ"))},
      {kPeopleBundle + "wechatx", platformButton(QColor(25, 166, 24), QStringLiteral("微信"))},
      {kPeopleBundle + "icon", shareIcon()},
      {kPeopleBundle + "qingtongx", levelBadge(QColor(176, 115, 70))},
      {kPeopleBundle + "baiyingx", levelBadge(QColor(170, 180, 190))},
      {kPeopleBundle + "huangjinx", levelBadge(QColor(230, 180, 40))},
      {kPeopleBundle + "huangguanx", levelBadge(QColor(150, 80, 200))},
  };
}
