// Which recipes this program can read: the schemas of the pixel generators, corner arts and
// code symbols, registered by the generator subsystems at start-up. A recipe whose family or
// token has no schema here reads as unsupported and is kept as it was written.
#pragma once

#include "layers/generator/generator_raster_size.h"
#include "layers/generator/params_schema.h"

#include <functional>

#include <optional>
#include <string>

namespace vd {

class GeneratorCatalog {
  public:
    // A later registration of the same token replaces the earlier one.
    static void registerPixelGenerator(ParamsSchemaPtr schema);
    static void registerCornerArt(ParamsSchemaPtr schema);
    static void setArtStyleSchema(ParamsSchemaPtr schema);
    // `token` names the symbol in recipes ("qr", "barcode"); `defaults` its default value.
    static void registerCodeSymbol(const std::string& token, ParamValues defaults);

    static ParamsSchemaPtr pixelGenerator(const std::string& token);
    static ParamsSchemaPtr cornerArt(const std::string& token);
    static ParamsSchemaPtr artStyle();
    static std::optional<ParamValues> codeSymbolDefaults(const std::string& token);

    // How many modules a code symbol spans, and along which axis, so that its layer bakes
    // enough pixels per module; installed by the code generators. Without one, or for a symbol
    // that cannot be drawn, the count is none.
    struct CodeSpan {
        std::optional<int64_t> modules;
        CodeSpanAxis axis = CodeSpanAxis::square;
    };
    using CodeSpanFunction = std::function<CodeSpan(const std::string& token, const ParamValues& symbol)>;
    static void setCodeSpan(CodeSpanFunction span);
    static CodeSpan codeSpan(const std::string& token, const ParamValues& symbol);

    // For tests.
    static void clearForTesting();
};

}  // namespace vd
