/*
 * Encodes text into a module matrix with libqrencode, behind a bounded memo. encodeQr looks the
 * text up first; on a miss it encodes, drops the oldest entry if the memo is full and stores the
 * result, failures included. The result map and the insertion queue hold the same keys, so
 * whatever changes one must change the other.
 */
#include "engine/generators/code/qr_matrix.h"

#include "framework/logging/log.h"

#include <qrencode.h>

#include <cerrno>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>

namespace vd {
namespace {

struct Memo {
    std::unordered_map<std::string, QrEncodeResult> results;
    std::deque<std::string> order;
};

// The UI thread is the only user.
Memo& memo() {
    static Memo instance;
    return instance;
}

// A text over the capacity is remembered by its length and hash: it may be megabytes.
std::string memoKey(const std::string& data, QrEcc ecc) {
    // The mark after the level keeps the two forms apart: "hi" at level m becomes "1:hi", while an
    // oversized text starts with "1#". Two oversized texts that share a key also share the same
    // answer, tooLong.
    if (data.size() <= qrCapacityBytes(ecc)) return std::to_string(int(ecc)) + ":" + data;
    return std::to_string(int(ecc)) + "#" + std::to_string(data.size()) + "#" +
           std::to_string(std::hash<std::string>{}(data));
}

QRecLevel levelOf(QrEcc ecc) {
    switch (ecc) {
        case QrEcc::l: return QR_ECLEVEL_L;
        case QrEcc::m: return QR_ECLEVEL_M;
        case QrEcc::q: return QR_ECLEVEL_Q;
        case QrEcc::h: return QR_ECLEVEL_H;
    }
    return QR_ECLEVEL_M;
}

QrEncodeResult encode(const std::string& data, QrEcc ecc) {
    // This limit also keeps the size well within the int that the encoder takes below.
    if (data.size() > qrCapacityBytes(ecc)) {
        logWarning("qr", "A QR code's text of " + std::to_string(data.size()) + " bytes is longer than the " +
                             std::to_string(qrCapacityBytes(ecc)) + " its level holds; it is not drawn");
        return QrEncodeFailure::tooLong;
    }
    // The encoder returns null for every failure and gives the reason in errno. A stale ERANGE
    // from an earlier call would otherwise be reported as tooLong.
    errno = 0;
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char*>(data.data()), 0, levelOf(ecc)),
        &QRcode_free);
    if (!code) return errno == ERANGE ? QrEncodeFailure::tooLong : QrEncodeFailure::malformed;
    QrMatrix matrix;
    matrix.size = code->width;
    const size_t count = size_t(code->width) * size_t(code->width);
    matrix.modules.resize(count);
    // Bit 0 of each byte is the module's colour; the other bits describe its function.
    for (size_t i = 0; i < count; ++i) matrix.modules[i] = (code->data[i] & 1) != 0;
    return matrix;
}

}  // namespace

bool QrMatrix::isInFinder(int row, int column) const {
    // First row or column of the far finders: 14 for a size of 21, covering 14 to 20.
    const int far = size - 7;
    const auto inside = [&](int r0, int c0) { return row >= r0 && row < r0 + 7 && column >= c0 && column < c0 + 7; };
    return inside(0, 0) || inside(0, far) || inside(far, 0);
}

size_t qrCapacityBytes(QrEcc ecc) {
    switch (ecc) {
        case QrEcc::l:
            return 2953;
        case QrEcc::m:
            return 2331;
        case QrEcc::q:
            return 1663;
        case QrEcc::h:
            return 1273;
    }
    return 2331;
}

QrEncodeResult encodeQr(const std::string& data, QrEcc ecc) {
    if (data.empty()) return QrEncodeFailure::empty;
    Memo& m = memo();
    std::string key = memoKey(data, ecc);
    if (const auto found = m.results.find(key); found != m.results.end()) return found->second;
    QrEncodeResult result = encode(data, ecc);
    // The lookup has missed, so the key is in neither container and the queue never gets
    // duplicates. Evicting before inserting keeps the count within the capacity.
    if (m.order.size() >= kQrMemoCapacity) {
        m.results.erase(m.order.front());
        m.order.pop_front();
    }
    // The queue must copy the key before the next line moves from it.
    m.order.push_back(key);
    m.results.emplace(std::move(key), result);
    return result;
}

bool qrMemoHolds(const std::string& data, QrEcc ecc) { return memo().results.contains(memoKey(data, ecc)); }

void clearQrMemoForTesting() {
    memo().results.clear();
    memo().order.clear();
}

}  // namespace vd
