#pragma once
// A content server in process and a student who registers a new number on it, through the routes the screens use:
// the registration, the login, the first profile and the personal page's save.

#include "AccountRoutes.h"
#include "DevServer.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

// One server for a suite's cases, which keeps their accounts apart by their numbers.
class NewStudentFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite() { server_ = std::make_unique<DevServer>(); }
  static void TearDownTestSuite() { server_->reset(); }
  static QString nextPhone() {
    static int registered = 0;
    return QStringLiteral("137%1").arg(registered++, 8, 10, QLatin1Char('0'));
  }
  static inline const QString kLong = DevServer::longBasePath();
  static inline const QString kShort = DevServer::shortBasePath();
  static inline const QString kPassword = QStringLiteral("secret12");

  struct Student {
    QString phone;
    qint64 userId = -1;
    QByteArray token;
  };

  QJsonObject answer(const QString& method, const QString& path, const QJsonObject& body, const QByteArray& token) {
    DevServerRequest request;
    request.method = method;
    request.path = path;
    if (method == u"POST") request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    if (!token.isEmpty()) request.headers.append({AccountRoutes::kUserTokenField, token});
    return QJsonDocument::fromJson(server_->answer(std::move(request)).body).object();
  }
  QJsonObject post(const QString& path, const QJsonObject& body, const QByteArray& token = {}) {
    return answer(QStringLiteral("POST"), path, body, token);
  }
  QJsonObject get(const QString& path, const QByteArray& token = {}) {
    return answer(QStringLiteral("GET"), path, {}, token);
  }

  // The registration screen's request: the number and password in the path, the school in the body.
  qint64 registerNumber(const QString& phone, const QString& school = QStringLiteral("复旦大学")) {
    const QJsonObject body{{"inviteCode", ""}, {"school", school}, {"uuid", "device-1"}};
    return post(kShort + QStringLiteral("/user/registerSchoolNeeded/%1/%2").arg(phone, kPassword), body)
        .value("userId")
        .toInteger(-1);
  }
  QJsonObject logIn(Student& student) {
    const QJsonObject reply = post(kLong + "/user/login", {{"telnumber", student.phone}, {"password", kPassword}});
    student.token = reply.value("token").toString().toLatin1();
    return reply;
  }
  Student registerAndLogIn(const QString& phone, const QString& school = QStringLiteral("复旦大学")) {
    Student student{phone, registerNumber(phone, school)};
    logIn(student);
    return student;
  }
  // The body the first profile and the personal page send; "school" is empty from the first profile.
  int updateInfo(const Student& student, const QString& name, const QString& sex, const QString& school,
                 const QString& photo = {}, const QString& schoolYear = QStringLiteral("2012")) {
    const QJsonObject body{{"userId", student.userId}, {"userName", name},   {"userPhoto", photo},
                           {"userSex", sex},           {"school", school},   {"schoolYear", schoolYear}};
    return post(kLong + "/user/updateInfo", body, student.token).value("updateResult").toInt();
  }

  static QString pngBase64(const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
  }

  static inline std::unique_ptr<DevServer> server_;
};
