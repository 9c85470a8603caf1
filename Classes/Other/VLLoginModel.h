#pragma once
// Fills the current session record in place from the server's login reply. The caller judges the reply first
// (a "userId" of -1 is a refused login); this only copies what the reply says.

#include <QJsonObject>
#include <memory>

class VLLoginModel {
public:
  static std::shared_ptr<VLLoginModel> loginSingleModelWithDictionary(const QJsonObject& reply);
  VLLoginModel() = default;
  void initWithDictionary(const QJsonObject& reply);
};
