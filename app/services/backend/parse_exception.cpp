/*
 * Builds the exception text, such as "ParseException(404/101): not found", and keeps its parts for
 * the accessors.
 */
#include "services/backend/parse_exception.h"

#include <utility>

namespace vd {

// The base class is initialized first, so message is read there before it is moved into _message.
ParseException::ParseException(int statusCode, int code, std::string message)
    : std::runtime_error("ParseException(" + std::to_string(statusCode) + "/" + std::to_string(code) + "): " + message),
      _statusCode(statusCode),
      _code(code),
      _message(std::move(message)) {}

}  // namespace vd
