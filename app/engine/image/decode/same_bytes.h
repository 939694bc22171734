// Whether two encoded pictures are the same content; shared data compares at once.
#pragma once

#include <QByteArray>

namespace vd {

bool sameBytes(const QByteArray& a, const QByteArray& b);

}  // namespace vd
