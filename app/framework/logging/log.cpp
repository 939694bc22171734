/*
 * Joins tag and message into one line, which goes to the live LogCaptures and then to Qt.
 * logFailure takes another way, through ErrorSink, which comes back to logWarning unless its hook
 * handles the report.
 */
#include "framework/logging/log.h"

#include "framework/logging/error_sink.h"
#include "framework/logging/log_capture.h"

#include <QDebug>

namespace vd {

namespace {

enum class Level { Debug, Warning };

void emitLine(Level level, std::string_view tag, std::string_view message) {
    const std::string line = formatLogLine(tag, message);
    // Delivered before Qt sees the line and whatever the level, so captures hold debug lines too.
    LogCapture::deliver(line);
    const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    // noquote keeps QDebug from putting the text in quotes and escaping it.
    if (level == Level::Debug)
        qDebug().noquote() << text;
    else
        qWarning().noquote() << text;
}

}  // namespace

std::string formatLogLine(std::string_view tag, std::string_view message) {
    // The size is tested first because front() on an empty view is undefined. "[showcase]" gives
    // "[showcase] text", "Loader" gives "Loader: text".
    const bool bracketed = tag.size() >= 2 && tag.front() == '[' && tag.back() == ']';
    std::string line(tag);
    line += bracketed ? " " : ": ";
    line += message;
    return line;
}

void logDebug(std::string_view tag, std::string_view message) {
    emitLine(Level::Debug, tag, message);
}
void logDebug(std::string_view tag, const QString& message) {
    logDebug(tag, message.toStdString());
}
// A string literal could convert to both other message types; this overload settles the choice.
void logDebug(std::string_view tag, const char* message) {
    logDebug(tag, std::string_view(message));
}

void logWarning(std::string_view tag, std::string_view message) {
    emitLine(Level::Warning, tag, message);
}
void logWarning(std::string_view tag, const QString& message) {
    logWarning(tag, message.toStdString());
}
void logWarning(std::string_view tag, const char* message) {
    logWarning(tag, std::string_view(message));
}

std::string failureText(std::string_view fixedMessage, const std::exception& error) {
    std::string text(fixedMessage);
    text += ": ";
    text += error.what();
    return text;
}

std::string failureText(std::string_view fixedMessage, std::exception_ptr error) {
    try {
        // An empty pointer must not be rethrown; it falls through to "unknown error", as does
        // anything not derived from std::exception.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& known) {
        return failureText(fixedMessage, known);
    } catch (...) {
    }
    return std::string(fixedMessage) + ": unknown error";
}

void logFailure(std::string_view tag, std::string_view fixedMessage, const std::exception& error) {
    // current_exception is empty outside a catch block, so the report carries the exception itself
    // only when called from one.
    ErrorSink::report(
        ErrorReport{ErrorOrigin::Logged, std::string(tag), failureText(fixedMessage, error), std::current_exception()});
}

void logFailure(std::string_view tag, std::string_view fixedMessage, std::exception_ptr error) {
    ErrorSink::report(ErrorOrigin::Logged, std::string(tag), fixedMessage, error);
}

}  // namespace vd
