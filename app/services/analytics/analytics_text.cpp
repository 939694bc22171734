/*
 * Builds the identifiers and cleaned-up texts that analytics entries carry: time-ordered session
 * ids, person references and error descriptions with home folders masked. The functions keep no
 * state between calls apart from compiled patterns.
 */
#include "services/analytics/analytics_text.h"

#include "services/backend/parse_exception.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>

#include <array>
#include <future>
#include <new>
#include <system_error>

namespace vd {

std::string analyticsUuidV7(std::chrono::system_clock::time_point time) {
    const auto ms =
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
    std::array<uint8_t, 16> bytes{};
    // Fills all 16 bytes as four 32-bit words; the time and the marker bits then overwrite their
    // places, so this must come first.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
    // The most significant byte goes first, which makes ids sort by time as text: ms
    // 0x0192ABCDEF01 begins "0192abcd-ef01".
    for (int i = 0; i < 6; ++i) bytes[i] = static_cast<uint8_t>(ms >> (8 * (5 - i)));
    // Only the high four bits are replaced here and the top two bits below: a random 0xC5 becomes
    // 0x75 as byte 6 or 0x85 as byte 8.
    bytes[6] = static_cast<uint8_t>(0x70 | (bytes[6] & 0x0F));
    bytes[8] = static_cast<uint8_t>(0x80 | (bytes[8] & 0x3F));
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

std::optional<std::string> analyticsUserRef(const std::string& email) {
    if (email.empty()) return std::nullopt;
    const QString lower = QString::fromStdString(email).toLower();
    QByteArray bytes;
    bytes.reserve(lower.size());
    for (const QChar c : lower) bytes.append(static_cast<char>(c.unicode() & 0xFF));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

std::optional<std::string> analyticsPersonId(const std::string& email, const std::string& userId) {
    // The account id takes precedence over the hashed e-mail; with both empty there is no id at
    // all.
    if (!userId.empty()) return userId;
    return analyticsUserRef(email);
}

// Masking runs before the cut, so maxLength applies to the masked text: "/home/u1/a.txt" becomes
// "/home/~/a.txt". A negative maxLength disables the cut.
std::string scrubAnalyticsText(const std::string& text, int maxLength) {
    static const QRegularExpression macHome(R"(/Users/[^/\s]+)");
    static const QRegularExpression linuxHome(R"(/home/[^/\s]+)");
    static const QRegularExpression windowsHome(R"([A-Za-z]:\\Users\\[^\\\s]+)");
    QString scrubbed = QString::fromStdString(text);
    scrubbed.replace(macHome, "/Users/~");
    scrubbed.replace(linuxHome, "/home/~");
    scrubbed.replace(windowsHome, R"(C:\Users\~)");
    if (maxLength >= 0 && scrubbed.size() > maxLength) {
        // Lengths count UTF-16 units: with maxLength 5 and a pair at indexes 4 and 5, the cut
        // moves back to 4.
        qsizetype cut = maxLength;
        // Never leave half of a surrogate pair behind.
        if (cut > 0 && scrubbed.at(cut - 1).isHighSurrogate()) --cut;
        scrubbed.truncate(cut);
    }
    return scrubbed.toStdString();
}

// The first matching cast wins, so derived types must precede their bases: out_of_range after
// logic_error would be reported as "LogicError". Types not listed fall back to their nearest
// listed base, or to "Exception".
std::string analyticsErrorName(const std::exception& error) {
    if (dynamic_cast<const ParseException*>(&error)) return "ParseException";
    if (dynamic_cast<const std::future_error*>(&error)) return "FutureError";
    if (dynamic_cast<const std::system_error*>(&error)) return "SystemError";
    if (dynamic_cast<const std::invalid_argument*>(&error)) return "InvalidArgument";
    if (dynamic_cast<const std::out_of_range*>(&error)) return "OutOfRange";
    if (dynamic_cast<const std::length_error*>(&error)) return "LengthError";
    if (dynamic_cast<const std::domain_error*>(&error)) return "DomainError";
    if (dynamic_cast<const std::logic_error*>(&error)) return "LogicError";
    if (dynamic_cast<const std::range_error*>(&error)) return "RangeError";
    if (dynamic_cast<const std::overflow_error*>(&error)) return "OverflowError";
    if (dynamic_cast<const std::underflow_error*>(&error)) return "UnderflowError";
    if (dynamic_cast<const std::runtime_error*>(&error)) return "RuntimeError";
    if (dynamic_cast<const std::bad_alloc*>(&error)) return "BadAlloc";
    return "Exception";
}

ScrubbedError scrubbedError(std::string errorType, const std::string& message, const std::string& stackTrace) {
    // The type name passes through unscrubbed, so it must not hold user data.
    return {std::move(errorType), scrubAnalyticsText(message, 500),
            stackTrace.empty() ? std::string() : scrubAnalyticsText(stackTrace, 4000)};
}

}  // namespace vd
