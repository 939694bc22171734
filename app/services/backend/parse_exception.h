// The one failure type of a backend call: HTTP status (0 without a response), backend error
// code (-1 without one) and a message.
#pragma once

#include <stdexcept>
#include <string>

namespace vd {

class ParseException : public std::runtime_error {
  public:
    ParseException(int statusCode, int code, std::string message);

    int statusCode() const { return _statusCode; }
    int code() const { return _code; }
    const std::string& message() const { return _message; }

  private:
    int _statusCode;
    int _code;
    std::string _message;
};

}  // namespace vd
