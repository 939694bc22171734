/*
 * Turns the bytes of a connection into requests as they arrive, in pieces of any size. feed()
 * appends to one buffer and advance() takes from its front: first the head, which parseHead()
 * checks and stores, then as many body bytes as Content-Length announced. Once a request is
 * complete the buffer holds only what follows it, and parsing pauses until take() hands the
 * request out and starts on those bytes. A failure is final: fail() records the status and text,
 * frees the buffer, and later bytes are ignored.
 */
#include "services/mcp/wire/http_request_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

namespace vd {

namespace {

// RFC 9110 token characters (methods and header names).
bool isTokenChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
        case '!':
        case '#':
        case '$':
        case '%':
        case '&':
        case '\'':
        case '*':
        case '+':
        case '-':
        case '.':
        case '^':
        case '_':
        case '`':
        case '|':
        case '~':
            return true;
        default:
            return false;
    }
}

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return isTokenChar(c); });
}

// Visible characters, blanks and bytes from 0x80 up: no control character inside a field value.
bool isFieldValue(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would compare as negative where char is signed and
        // be refused.
        const auto u = static_cast<unsigned char>(c);
        return u == '\t' || (u >= 0x20 && u != 0x7f);
    });
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<uint64_t> parseLength(std::string_view text) {
    // Eighteen digits at most: 999999999999999999 fits in 64 bits, so the sum below cannot
    // overflow. Signs, inner blanks and lists such as "5, 5" fail the digit test.
    if (text.empty() || text.size() > 18) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    return value;
}

// Fields a request carries at most once (RFC 9110 5.3): the checks read one value, and a second
// could be the one another reader of the same bytes takes.
bool isSingleField(std::string_view lowerName) {
    return lowerName == "host" || lowerName == "authorization";
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace

HttpRequestReader::State HttpRequestReader::fail(int status, std::string text) {
    _state = State::failed;
    _failureStatus = status;
    _failureText = std::move(text);
    // Views into the buffer die here. parseHead works on such a view, so it has to return at once
    // after calling fail().
    _buffer.clear();
    _buffer.shrink_to_fit();
    return _state;
}

// Returning false means one of two things: fail() was already called with a status of its own, or
// the head is malformed and advance() answers 400. The head comes without its closing blank line,
// so its last line has no line end and the searches below may find nothing.
bool HttpRequestReader::parseHead(std::string_view head) {
    size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);

    const size_t firstSpace = requestLine.find(' ');
    const size_t lastSpace = requestLine.rfind(' ');
    // Exactly two spaces are wanted. In "POST /mcp HTTP/1.1" they sit at 4 and 9, so the target is
    // the four characters from 5; a third space would end up inside the target and is refused
    // below.
    if (firstSpace == std::string_view::npos || lastSpace == firstSpace) return false;
    const std::string_view method = requestLine.substr(0, firstSpace);
    std::string_view target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(lastSpace + 1);
    if (!isToken(method) || target.empty() || target.find(' ') != std::string_view::npos) return false;
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        fail(505, "http version not supported");
        return false;
    }
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above
    // 0x7f.
    if (!std::all_of(target.begin(), target.end(), [](char c) { return c > 0x20 && c < 0x7f; })) return false;
    // Absolute form: keep the path of the URL.
    if (const size_t scheme = target.find("://"); scheme != std::string_view::npos && target.front() != '/') {
        const size_t slash = target.find('/', scheme + 3);
        target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
    }
    if (target.front() != '/' && target != "*") return false;
    _request.method = std::string(method);
    _request.path = std::string(target.substr(0, target.find_first_of("?#")));
    _request.version = std::string(version);

    std::optional<uint64_t> contentLength;
    while (!rest.empty()) {
        lineEnd = rest.find("\r\n");
        const std::string_view line = rest.substr(0, lineEnd);
        rest = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 2);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) return false;
        const std::string_view name = line.substr(0, colon);
        // A blank before the colon or a folded line is refused: they smuggle headers past proxies.
        if (!isToken(name)) return false;
        // Leading blanks go; trailing ones stay, so that a token check sees exactly what was sent.
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        if (!isFieldValue(value)) return false;
        // Tested before adding, so with the default limit the 64th header is kept and the 65th
        // refused.
        if (_request.headers.size() >= _limits.maxHeaderCount) {
            fail(431, "request header fields too large");
            return false;
        }
        std::string lowerName = lower(name);
        if (lowerName == "transfer-encoding") {
            fail(501, "transfer encoding not supported");
            return false;
        }
        // This looks among the headers already stored, so it must run before the current one is
        // added.
        if (isSingleField(lowerName) && _request.header(lowerName)) {
            fail(400, "more than one " + lowerName + " header");
            return false;
        }
        if (lowerName == "content-length") {
            const auto length = parseLength(trimBlanks(value));
            // A repeated Content-Length is accepted when the values agree, as 12 and 12; 12 and 13
            // fail as a bad request.
            if (!length || (contentLength && *contentLength != *length)) return false;
            contentLength = length;
        }
        _request.headers.emplace_back(std::move(lowerName), std::string(value));
    }
    // Compared in 64 bits before the value is narrowed to size_t, so a huge length cannot shrink
    // into the allowed range.
    if (contentLength && *contentLength > _limits.maxBodyBytes) {
        fail(413, "request body too large");
        return false;
    }
    _bodyLength = contentLength ? size_t(*contentLength) : 0;
    return true;
}

HttpRequestReader::State HttpRequestReader::advance() {
    if (!_headDone) {
        // Empty lines before a request are allowed and skipped.
        size_t skip = 0;
        while (skip + 1 < _buffer.size() && _buffer[skip] == '\r' && _buffer[skip + 1] == '\n') skip += 2;
        // Skipped line ends leave the buffer before the head is measured, so they do not count
        // towards its cap.
        if (skip) _buffer.erase(0, skip);
        const size_t end = _buffer.find("\r\n\r\n");
        if (end == std::string::npos) {
            // Still without an end, a head of exactly the cap may wait for more bytes; one byte
            // over fails.
            if (_buffer.size() > _limits.maxHeadBytes) return fail(431, "request header fields too large");
            return _state = State::incomplete;
        }
        // A head that arrives whole in one piece never met the check above, so its length, with
        // the four closing bytes, is tested here.
        if (end + 4 > _limits.maxHeadBytes) return fail(431, "request header fields too large");
        if (!parseHead(std::string_view(_buffer).substr(0, end))) {
            if (_state == State::failed) return _state;
            return fail(400, "bad request");
        }
        // parseHead has copied what it needs into _request, so its bytes can go. The flag keeps
        // later calls from parsing the head again while the body trickles in.
        _buffer.erase(0, end + 4);
        _headDone = true;
    }
    // With no Content-Length the length is 0, so the request completes as soon as its head is
    // read.
    if (_buffer.size() < _bodyLength) return _state = State::incomplete;
    _request.body = _buffer.substr(0, _bodyLength);
    _buffer.erase(0, _bodyLength);
    return _state = State::complete;
}

HttpRequestReader::State HttpRequestReader::feed(std::string_view bytes) {
    if (_state == State::failed) return _state;
    _buffer.append(bytes);
    if (_state == State::complete) {
        // Pipelined bytes wait for take(), within the same bounds as one request.
        if (_buffer.size() > _limits.maxHeadBytes + _limits.maxBodyBytes)
            return fail(431, "request header fields too large");
        return _state;
    }
    return advance();
}

HttpRequest HttpRequestReader::take() {
    HttpRequest out = std::move(_request);
    _request = HttpRequest();
    // The head state has to be reset before advance() runs below, or the next request's head would
    // be taken for body bytes.
    _headDone = false;
    _bodyLength = 0;
    // A kept-alive connection holds no more than what follows the request.
    _buffer.shrink_to_fit();
    if (_state == State::complete) {
        _state = State::incomplete;
        // The bytes left over may already hold another whole request, or a bad one, so state() has
        // to be looked at after take() without waiting for a further feed().
        if (!_buffer.empty()) advance();
    }
    return out;
}

}  // namespace vd
