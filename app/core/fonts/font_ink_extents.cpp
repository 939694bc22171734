/*
 * Answers how far a font family's ink reaches from two sources: a compile-time table and measures
 * parsed from registered font files. A lookup tries the registered map first, so a registration
 * hides the built-in row of that name instead of merging with it. Registering folds further files
 * of a family into one stored measure, and only a real change bumps the revision and raises the
 * font generation. The map and the revision have no lock.
 */
#include "core/fonts/font_ink_extents.h"

#include "core/fonts/font_file_metrics.h"
#include "core/fonts/font_generation.h"

#include <QString>

#include <array>

namespace vd {
namespace {

// The array size below must equal its row count: one row too many fails to compile, while a
// missing one leaves a zeroed row with an empty name, which a lookup of the empty family would
// match. The numbers fill FontInkTop by position, so swapping two of its double fields would
// silently change their meaning.
struct BundledInkTop {
    std::string_view family;
    FontInkTop top;
};

// The families the product knows, measured from their font files.
constexpr std::array<BundledInkTop, 44> kBundledInkTops{{
    {"PhosphorRegular", {0.9375, 0.0, 0.9375, false, 0.0, 0.0}},
    {"PhosphorFill", {0.9375, 0.0, 0.9375, false, 0.0, 0.0}},
    {"TessarynFont", {0.0, 0.0, 0.819, false, 0.0, 0.0}},
    {"CalSans", {0.944, 1.059, 1.073, true, 0.192, 0.72}},
    {"Geist", {0.8, 1.076, 1.076, true, 0.036, 0.71}},
    {"InstrumentSerif", {0.83, 0.986, 0.986, false, 0.165, 0.72}},
    {"ArchivoBlack", {0.756, 0.957, 0.957, false, 0.056, 0.688}},
    {"DMMono", {0.8111, 0.971, 0.971, false, 0.086, 0.7}},
    {"PlayfairDisplay", {0.858, 1.166, 1.166, true, 0.132, 0.708}},
    {"NotoSerifDisplay", {0.781, 1.078, 1.08, true, 0.158, 0.714}},
    {"NotoSerifDisplayCondensed", {0.772, 1.055, 1.055, true, 0.1011, 0.714}},
    {"Prata", {0.907, 1.201, 1.201, true, 0.09, 0.8}},
    {"Montserrat", {0.842, 1.1101, 1.1101, true, 0.181, 0.7}},
    {"Unbounded", {0.849, 1.262, 1.262, true, 0.264, 0.75}},
    {"BigShouldersDisplay", {0.92, 1.2331, 1.2331, true, 0.096, 0.8}},
    {"Inter Tight", {0.962, 1.129, 1.129, true, 0.3848, 0.7275}},
    {"Raleway", {0.815, 1.151, 1.151, true, 0.135, 0.71}},
    {"Josefin Sans", {0.8041, 1.242, 1.242, true, 0.106, 0.736}},
    {"AbrilFatface", {0.795, 1.058, 1.058, false, 0.181, 0.7}},
    {"Shrikhand", {0.8111, 0.966, 1.026, false, 0.206, 0.666}},
    {"YesevaOne", {0.82, 1.079, 1.079, true, 0.13, 0.7}},
    {"GreatVibes", {0.861, 1.1101, 1.153, true, 0.585, 0.807}},
    {"PermanentMarker", {0.9083, 1.1094, 1.1094, false, 0.3506, 0.7402}},
    {"Baloo2", {0.732, 1.064, 1.064, true, 0.118, 0.616}},
    {"Fraunces", {0.885, 1.115, 1.115, true, 0.229, 0.7}},
    {"CormorantGaramond", {0.739, 1.101, 1.101, true, 0.154, 0.625}},
    {"Lora", {0.837, 1.178, 1.178, true, 0.126, 0.7}},
    {"BeVietnamPro", {0.96, 1.2391, 1.2391, true, 0.081, 0.74}},
    {"PlusJakartaSans", {0.845, 1.268, 1.268, true, 0.167, 0.745}},
    {"SpaceGrotesk", {0.816, 1.134, 1.134, true, 0.125, 0.7}},
    {"BricolageGrotesque", {0.783, 1.152, 1.152, true, 0.128, 0.66}},
    {"Manrope", {0.975, 1.175, 1.175, true, 0.0595, 0.72}},
    {"Poppins", {0.947, 0.998, 1.091, false, 0.059, 0.698}},
    {"Outfit", {0.8071, 1.015, 1.015, false, 0.13, 0.706}},
    {"Alfa Slab One", {0.94, 1.238, 1.238, true, 0.109, 0.778}},
    {"Anton", {0.9737, 1.4034, 1.4034, true, 0.1475, 0.8594}},
    {"Dancing Script", {0.733, 1.096, 1.096, true, 0.261, 0.721}},
    {"Fredoka", {0.773, 0.986, 0.986, false, 0.116, 0.69}},
    {"Righteous", {0.8311, 0.9849, 0.9849, false, 0.148, 0.7002}},
    {"Bebas Neue", {0.862, 0.912, 0.912, false, 0.043, 0.7}},
    {"Oswald", {0.908, 1.314, 1.314, true, 0.103, 0.81}},
    {"Caveat", {0.773, 0.974, 0.974, false, 0.308, 0.723}},
    {"Sora", {0.827, 1.192, 1.192, false, 0.096, 0.73}},
    {"LibreBaskerville", {0.88, 1.213, 1.213, false, 0.191, 0.77}},
}};

// Goes through QString so that letters outside ASCII fold too. Storing and finding must both use
// it, or a registered family is missed.
std::string lowered(std::string_view family) {
    return QString::fromUtf8(family.data(), qsizetype(family.size())).toLower().toStdString();
}

}  // namespace

FontInkExtents& FontInkExtents::instance() {
    static FontInkExtents extents;
    return extents;
}

std::optional<FontInkTop> FontInkExtents::of(std::string_view family) const {
    if (const auto found = _registered.find(lowered(family)); found != _registered.end()) return found->second;
    // Built-in names compare byte for byte: "Geist" finds its row, "geist" does not unless a font
    // was registered under it.
    for (const BundledInkTop& row : kBundledInkTops)
        if (row.family == family) return row.top;
    return std::nullopt;
}

void FontInkExtents::registerFont(std::string_view family, std::string_view bytes) {
    std::optional<FontInkTop> top = parseFontInkTop(bytes);
    if (!top) return;
    const std::string key = lowered(family);
    if (const auto old = _registered.find(key); old != _registered.end()) {
        // Faces of one family share a single entry that covers them all: tops of 1.0 and 1.1 store
        // 1.1, and one face without full accents clears the flag for the family.
        top = old->second.maxWith(*top);
        // Registering the same file again ends here, so texts are not laid out again for nothing.
        if (*top == old->second) return;
    }
    // The measure and the revision are in place before the generation rises, so whatever reacts to
    // the new generation reads the new values.
    _registered[key] = *top;
    ++_revision;
    FontGeneration::raise();
}

}  // namespace vd
