#include "core/fonts/font_face_registration.h"

#include "core/fonts/font_generation.h"
#include "core/fonts/font_ink_extents.h"
#include "core/fonts/glyph_bearings.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace vd {

bool registerFontFace(const QString& family, const QByteArray& bytes) {
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0) return false;
    // The toolkit knows the face by the family inside the file; text asks by the given name.
    const QStringList inside = QFontDatabase::applicationFontFamilies(id);
    if (!inside.isEmpty() && !inside.contains(family, Qt::CaseInsensitive))
        QFont::insertSubstitution(family, inside.front());
    const std::string name = family.toStdString();
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    FontInkExtents::instance().registerFont(name, view);
    GlyphBearings::instance().registerFont(name, view);
    FontGeneration::raise();
    return true;
}

}  // namespace vd
