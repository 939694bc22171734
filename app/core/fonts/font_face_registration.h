// The one way font bytes become usable by text: the toolkit's font loader takes them under the
// family name text asks for, the ink registries read them, and the font generation moves so
// layouts made before are made again. The installed and embedded font registries call it.
#pragma once

#include <QByteArray>
#include <QString>

namespace vd {

// False when the toolkit cannot load the bytes; the ink registries then learn nothing either.
bool registerFontFace(const QString& family, const QByteArray& bytes);

}  // namespace vd
