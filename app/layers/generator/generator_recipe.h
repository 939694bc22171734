// What a generator layer shows: a pixel generator, a corner-art decoration, a code symbol or a
// chart, with its JSON form and its signature (the key of baked rasters). A recipe this program
// cannot read is kept whole as an unsupported one and written back unchanged.
#pragma once

#include "framework/values/json.h"
#include "layers/generator/code_style_spec.h"
#include "layers/generator/params_schema.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace vd {

enum class GeneratorFamily : uint8_t { pixel, art, code, chart, unsupported };

class GeneratorRecipe {
  public:
    static GeneratorRecipe pixel(ParamValues params, int64_t seed);
    // The art style is optional only while no style schema is registered.
    static GeneratorRecipe art(ParamValues art, std::optional<ParamValues> style, int64_t seed);
    static GeneratorRecipe code(std::string token, ParamValues symbol, CodeStyleSpec style);
    // Chart data and style are kept in their JSON forms until their readers are installed.
    static GeneratorRecipe chart(std::string kind, Json data, Json style);

    // A seed that is not a number, or a token that is not a string, is a LayerTypeError; a
    // family or token without a schema gives an unsupported recipe holding `json`.
    static GeneratorRecipe fromJson(const Json& json);

    GeneratorFamily family() const { return _family; }
    bool isSupported() const { return _family != GeneratorFamily::unsupported; }
    const std::string& token() const { return _token; }
    int64_t seed() const { return _seed; }
    const std::optional<ParamValues>& params() const { return _params; }  // pixel params, art, code symbol
    const std::optional<ParamValues>& style() const { return _style; }    // art style
    const std::optional<CodeStyleSpec>& codeStyle() const { return _codeStyle; }
    const std::string& chartKind() const { return _chartKind; }
    const Json& chartData() const { return _data; }
    const Json& chartStyle() const { return _styleJson; }
    // Computed once, when the recipe is made.
    const std::string& signature() const { return _signature; }

    Json toJson() const;

    // Recipes compare by their signatures (unsupported ones by their JSON).
    bool operator==(const GeneratorRecipe& other) const;
    size_t hash() const;

  private:
    GeneratorRecipe() = default;
    void sign();

    GeneratorFamily _family = GeneratorFamily::unsupported;
    std::string _token;
    int64_t _seed = 0;
    std::optional<ParamValues> _params;
    std::optional<ParamValues> _style;
    std::string _chartKind;
    Json _data;  // chart data
    std::optional<CodeStyleSpec> _codeStyle;
    Json _styleJson;  // chart style
    Json _raw;        // an unsupported recipe as read
    std::string _signature;
};

}  // namespace vd
