/*
 * Copies one praise from the server's JSON into a plain record; the maker allocates it and
 * initWithDictionary assigns all its fields, leaving the comment still escaped.
 */
#include "VLMyMessagePraiseModel.h"

#include "Foundation/JSON.h"

std::shared_ptr<VLMyMessagePraiseModel> VLMyMessagePraiseModel::messagePraiseModelWithDictionary(
    const QJsonObject& dictionary) {
  auto model = std::make_shared<VLMyMessagePraiseModel>();
  model->initWithDictionary(dictionary);
  return model;
}

void VLMyMessagePraiseModel::initWithDictionary(const QJsonObject& dictionary) {
  praiserName = jsonString(dictionary, u"praiserName");
  praiserPhoto = jsonString(dictionary, u"praiserPhoto");
  comment = jsonString(dictionary, u"comment");
  date = jsonString(dictionary, u"date");
}
