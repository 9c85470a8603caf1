#include "TaviGridTableViewCellOne.h"

void TaviGridTableViewCellOne::setWithData(std::any data) { data_ = std::move(data); }
