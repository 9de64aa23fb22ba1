#include "Error.h"

namespace dao {

Error::Error(int number, QString description, QString file)
    : number_(number), description_(std::move(description)), file_(std::move(file)),
      what_(QStringLiteral("%1: %2").arg(number_).arg(description_).toUtf8()) {}

}  // namespace dao
