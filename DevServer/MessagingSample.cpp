#include "MessagingSample.h"

#include "AccountRoutes.h"
#include "MessagingDirectory.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

constexpr qint64 kHourMs = 3600 * 1000;
// A second friend request, from the sample member met at the club fair.
constexpr qint64 kClubFairRequester = 1124;

QString id(qint64 userId) { return QString::number(userId); }

// The sample photo (a sun over a hill) at `scale` times its 120 x 90 thumbnail.
QString landscape(int scale) {
  QImage image(120 * scale, 90 * scale, QImage::Format_RGB32);
  image.fill(QColor(96, 160, 220));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  painter.setBrush(QColor(250, 220, 90));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(90, 24), 12, 12);
  painter.setBrush(QColor(60, 130, 80));
  painter.drawPolygon(QPolygonF({QPointF(0, 90), QPointF(45, 35), QPointF(90, 90)}));
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 80);
  return QString::fromLatin1(bytes.toBase64());
}

struct Writer {
  QList<QJsonObject> messages;
  qint64 time = 0;

  void add(int type, qint64 sender, const QString& target, const QString& objectName, const QJsonObject& content,
           qint64 minutesLater) {
    time += minutesLater * 60 * 1000;
    messages.append({{QStringLiteral("type"), type},
                     {QStringLiteral("targetId"), target},
                     {QStringLiteral("senderUserId"), id(sender)},
                     {QStringLiteral("objectName"), objectName},
                     {QStringLiteral("content"), content},
                     {QStringLiteral("sentTime"), time}});
  }
  void text(int type, qint64 sender, const QString& target, const QString& text, qint64 minutesLater = 3) {
    add(type, sender, target, QStringLiteral("VL:Text"), {{QStringLiteral("text"), text}}, minutesLater);
  }
};

}  // namespace

QList<QJsonObject> MessagingSample::fill(MessagingDirectory& directory, qint64 nowMs) {
  const qint64 me = AccountRoutes::kSampleUserId;
  const qint64 second = AccountRoutes::kSecondUserId;
  directory.addGroup(QStringLiteral("1"), QStringLiteral("晨跑小分队"), {id(me), id(second), id(1102), id(1103)});
  directory.addGroup(QStringLiteral("2"), QStringLiteral("考研互助群"), {id(1104), id(1105), id(1106)});
  directory.addGroup(QStringLiteral("3"), QStringLiteral("吉他社"), {id(me), id(second), id(1105)});
  // A fresh directory has room for its samples.
  const auto discussion =
      *directory.createDiscussion(id(me), QStringLiteral("周末出游讨论组"), {id(second), id(1102), id(1103)});
  // A student's discussion with the invitation closed: the demo user is a member who may not invite. The platform
  // user in it is no friend of the demo user yet: a tap on that member offers the friend request.
  const auto closed = *directory.createDiscussion(
      id(1102), QStringLiteral("图书馆占座小组"),
      {id(me), id(1103), id(1104), id(AccountRoutes::kPlatformUserId)});
  directory.setInviteStatus(id(1102), closed.id, 1);

  Writer w{{}, nowMs - 2 * 24 * kHourMs};
  w.text(1, second, id(me), QStringLiteral("在吗？明天的课你去不去"), 0);
  w.text(1, me, id(second), QStringLiteral("去的，八点教三见"));
  // The preview shows the original; the thumbnail is for the bubble.
  w.add(1, second, id(me), QStringLiteral("VL:Picture"),
        {{QStringLiteral("thumbnail"), landscape(1)}, {QStringLiteral("original"), landscape(8)}}, 5);
  w.text(1, me, id(second), QStringLiteral("风景不错！"), 2);
  w.text(1, 1102, id(me), QStringLiteral("学姐好，请问图书馆几点开门？"), 40);
  w.text(1, me, id(1102), QStringLiteral("早上七点半，周末八点"), 6);
  w.text(2, me, discussion.id, QStringLiteral("大家周末想去哪儿？"), 30);
  {
    // Older than every message of the first discussion yet delivered after its first one, so that the first
    // discussion is always the newest while the history arrives.
    const qint64 resume = w.time;
    w.time = nowMs - 3 * 24 * kHourMs;
    w.text(2, 1102, closed.id, QStringLiteral("明早七点图书馆三楼，先到的帮忙占座"), 0);
    w.time = resume;
  }
  w.text(2, 1102, discussion.id, QStringLiteral("去爬香山吧"), 4);
  w.text(3, 1103, QStringLiteral("1"), QStringLiteral("明早六点半操场集合"), 60);
  w.time = nowMs - 24 * kHourMs;
  w.add(1, second, id(me), QStringLiteral("VL:LocationStart"), {}, 0);
  w.add(1, second, id(me), QStringLiteral("VL:Sticker"), {{QStringLiteral("name"), QStringLiteral("haha")}}, 1);
  w.text(1, second, id(me), QStringLiteral("我在东门，你到了吗"), 2);
  w.text(2, 1103, discussion.id, QStringLiteral("好呀，我带相机"), 120);
  w.text(1, 1102, id(me), QStringLiteral("谢谢学姐！"), 30);
  w.text(3, second, QStringLiteral("1"), QStringLiteral("收到"), 10);
  w.add(6, 1104, id(me), QStringLiteral("VL:ContactNtf"),
        {{QStringLiteral("operation"), QStringLiteral("Request")},
         {QStringLiteral("sourceUserId"), id(1104)},
         {QStringLiteral("targetUserId"), id(me)},
         {QStringLiteral("message"), QStringLiteral("我是图书馆常客，加个好友吧")}},
        60);
  w.add(6, kClubFairRequester, id(me), QStringLiteral("VL:ContactNtf"),
        {{QStringLiteral("operation"), QStringLiteral("Request")},
         {QStringLiteral("sourceUserId"), id(kClubFairRequester)},
         {QStringLiteral("targetUserId"), id(me)},
         {QStringLiteral("message"), QStringLiteral("社团招新时见过，加个好友吧")}},
        20);
  return w.messages;
}
