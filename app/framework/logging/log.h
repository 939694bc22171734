// Debug lines tagged by component: a bracketed tag ("[showcase] ...") or a component name
// followed by a colon ("LocalizationService: ..."), all sent to Qt's message handler.
#pragma once

#include <QString>

#include <exception>
#include <string>
#include <string_view>

namespace vd {

// "[tag] message" when tag is bracketed, else "Component: message".
std::string formatLogLine(std::string_view tag, std::string_view message);

void logDebug(std::string_view tag, std::string_view message);
void logDebug(std::string_view tag, const QString& message);
void logDebug(std::string_view tag, const char* message);

void logWarning(std::string_view tag, std::string_view message);
void logWarning(std::string_view tag, const QString& message);
void logWarning(std::string_view tag, const char* message);

// "fixed message: exception text", for failures caught where the app must go on.
std::string failureText(std::string_view fixedMessage, const std::exception& error);
std::string failureText(std::string_view fixedMessage, std::exception_ptr error);

// Reports failureText(...) under tag to the ErrorSink, which logs it as a warning.
void logFailure(std::string_view tag, std::string_view fixedMessage, const std::exception& error);
void logFailure(std::string_view tag, std::string_view fixedMessage, std::exception_ptr error);

}  // namespace vd
