#include "runner/services/fonts_channel.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"
#include "runner/services/css_weight.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

namespace vd {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

std::mutex& fontconfigMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<FcFontSet, FontSetDeleter> listFonts(FcPattern* pattern, std::initializer_list<const char*> objects) {
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> set(FcObjectSetCreate());
    for (const char* object : objects) FcObjectSetAdd(set.get(), object);
    return std::unique_ptr<FcFontSet, FontSetDeleter>(FcFontList(nullptr, pattern, set.get()));
}

std::optional<std::string> stringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(value));
}

}  // namespace

FontsChannel::FontsChannel(BinaryMessenger& messenger, std::vector<std::string> extraFontDirs) {
    {
        std::lock_guard lock(fontconfigMutex());
        FcInit();
        for (const std::string& dir : extraFontDirs)
            FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(dir.c_str()));
    }
    MethodChannel(messenger, channels::kFonts)
        .setMethodCallHandler(methodTable({
            {"getAvailableFontFamilies",
             [](const EncodableValue&, const MethodResult& result) { result.success(availableFontFamilies()); }},
            {"getFontFaceFiles",
             [](const EncodableValue& arguments, const MethodResult& result) {
                 const std::string* family = MethodArguments(arguments).getString("family");
                 if (!family) {
                     result.error("bad_args", "family is required");
                     return;
                 }
                 result.success(fontFaceFiles(*family));
             }},
        }));
}

EncodableList FontsChannel::availableFontFamilies() {
    std::vector<std::string> names;
    {
        std::lock_guard lock(fontconfigMutex());
        std::unique_ptr<FcPattern, PatternDeleter> all(FcPatternCreate());
        const auto fonts = listFonts(all.get(), {FC_FAMILY});
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            // A font may give several family names (localised ones); the first is its own.
            if (auto name = stringOf(fonts->fonts[i], FC_FAMILY)) names.push_back(std::move(*name));
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return EncodableList(names.begin(), names.end());
}

EncodableList FontsChannel::fontFaceFiles(const std::string& family) {
    EncodableList faces;
    std::lock_guard lock(fontconfigMutex());
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    const auto fonts =
        listFonts(pattern.get(), {FC_FAMILY, FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_SLANT, FC_VARIABLE});
    std::set<std::tuple<std::string, std::string, int, bool>> seen;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        // A variable font is listed once as a whole and once per named instance; the
        // instances carry the weights.
        FcBool variable = FcFalse;
        if (FcPatternGetBool(font, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) continue;
        // fontconfig matches family names without regard to case; the channel wants the exact name.
        bool named = false;
        FcChar8* name = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n)
            named = named || family == reinterpret_cast<const char*>(name);
        if (!named) continue;
        const auto path = stringOf(font, FC_FILE);
        const auto postScriptName = stringOf(font, FC_POSTSCRIPT_NAME);
        if (!path || !postScriptName) continue;
        double weight = FC_WEIGHT_REGULAR;
        FcPatternGetDouble(font, FC_WEIGHT, 0, &weight);
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        const int css = cssWeightFromOpenType(static_cast<int>(std::lround(FcWeightToOpenTypeDouble(weight))));
        const bool italic = slant != FC_SLANT_ROMAN;
        // The low 16 bits name the face inside a collection; the high ones a named instance.
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        if (!seen.emplace(*path, *postScriptName, css, italic).second) continue;
        faces.emplace_back(EncodableMap{
            {"path", *path},
            {"faceIndex", index & 0xFFFF},
            {"weight", css},
            {"italic", italic},
            {"postScriptName", *postScriptName},
        });
    }
    return faces;
}

}  // namespace vd
