/*
 * Hashes an already open file in pieces of at most 1 MiB, so memory use does not grow with the
 * file.
 */
#include "services/vireldeck/vireldeck_file_digest.h"

#include "framework/io/outside_file.h"

#include <unistd.h>

#include <QCryptographicHash>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace vd {

std::string vireldeckFileSha1Hex(const OutsideFile& file) {
    constexpr std::size_t kPiece = 1 << 20;
    QCryptographicHash digest(QCryptographicHash::Sha1);
    std::string piece(kPiece, '\0');
    std::int64_t at = 0;
    while (at < file.size()) {
        // Bounded by size(), so bytes appended later stay out of the digest: 2,500,000 bytes are
        // asked for as 1,048,576, 1,048,576 and 402,848.
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(file.size() - at, kPiece));
        // A read may give fewer bytes than wanted; only got counts, and the next turn goes on from
        // there.
        const ssize_t got = ::pread(file.fd(), piece.data(), want, at);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "cannot read " + file.resolved().string());
        }
        if (got == 0) throw std::runtime_error(file.resolved().string() + " became shorter while it was read");
        digest.addData(QByteArrayView(piece.data(), got));
        at += got;
    }
    return digest.result().toHex().toStdString();
}

}  // namespace vd
