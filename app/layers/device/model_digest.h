// The name-giving digest of a model file: the first 20 hex digits of its SHA-1, worked out once
// per byte buffer and process. The memo holds its buffers weakly, so it never keeps a model alive.
#pragma once

#include <QByteArray>

#include <memory>
#include <string>

namespace vd {

using SharedBytes = std::shared_ptr<const QByteArray>;

// Lower-case; the same for equal bytes.
std::string modelDigest(const SharedBytes& bytes);

}  // namespace vd
