#include "services/fonts/sources/font_family_key.h"

#include <QString>

namespace vd {

std::string fontFamilyKey(const std::string& family) {
    return QString::fromStdString(family).toLower().toStdString();
}

}  // namespace vd
