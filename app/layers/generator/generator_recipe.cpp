#include "layers/generator/generator_recipe.h"

#include "framework/values/json_number.h"
#include "layers/generator/generator_catalog.h"
#include "core/json/layer_json_fields.h"
#include "core/json/layer_read_error.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vd {
namespace {

const Json& subMap(const Json& json, const char* key) {
    static const Json empty = Json::object();
    const auto it = json.find(key);
    return it != json.end() && it->is_object() ? *it : empty;
}

int64_t readSeed(const Json& json) {
    const Json* seed = layer_json::member(json, "seed");
    if (seed == nullptr) return 0;
    const std::optional<double> number = finiteNumber(*seed);
    if (!number) layer_json::typeError("generator recipe", "seed", "a number");
    if (seed->is_number_unsigned()) return static_cast<int64_t>(std::min<uint64_t>(seed->get<uint64_t>(), INT64_MAX));
    if (seed->is_number_integer()) return seed->get<int64_t>();
    return static_cast<int64_t>(std::clamp(std::trunc(*number), -9.2e18, 9.2e18));
}

void putUnlessEmpty(Json& json, const char* key, Json value) {
    if (!value.empty()) json[key] = std::move(value);
}

}  // namespace

GeneratorRecipe GeneratorRecipe::pixel(ParamValues params, int64_t seed) {
    GeneratorRecipe r;
    r._family = GeneratorFamily::pixel;
    r._token = params.schema().token();
    r._params = std::move(params);
    r._seed = seed;
    r.sign();
    return r;
}

GeneratorRecipe GeneratorRecipe::art(ParamValues art, std::optional<ParamValues> style, int64_t seed) {
    GeneratorRecipe r;
    r._family = GeneratorFamily::art;
    r._token = art.schema().token();
    r._params = std::move(art);
    r._style = std::move(style);
    r._seed = seed;
    r.sign();
    return r;
}

GeneratorRecipe GeneratorRecipe::code(std::string token, ParamValues symbol, CodeStyleSpec style) {
    GeneratorRecipe r;
    r._family = GeneratorFamily::code;
    r._token = std::move(token);
    r._params = std::move(symbol);
    r._codeStyle = std::move(style);
    r.sign();
    return r;
}

GeneratorRecipe GeneratorRecipe::chart(std::string kind, Json data, Json style) {
    GeneratorRecipe r;
    r._family = GeneratorFamily::chart;
    r._token = "chart";
    r._chartKind = std::move(kind);
    r._data = data.is_object() ? std::move(data) : Json::object();
    r._styleJson = style.is_object() ? std::move(style) : Json::object();
    r.sign();
    return r;
}

GeneratorRecipe GeneratorRecipe::fromJson(const Json& json) {
    GeneratorRecipe unsupported;
    unsupported._raw = json.is_object() ? json : Json::object();
    unsupported.sign();
    if (!json.is_object()) return unsupported;
    const int64_t seed = readSeed(json);
    const std::optional<std::string> token = layer_json::readOptionalString(json, "token");
    if (!token) return unsupported;
    const std::optional<std::string> family =
        layer_json::member(json, "family") != nullptr && json["family"].is_string()
            ? std::optional<std::string>(json["family"].get<std::string>())
            : std::nullopt;
    if (family == "pixel") {
        if (const ParamsSchemaPtr schema = GeneratorCatalog::pixelGenerator(*token))
            return pixel(schema->fromJson(subMap(json, "params")), seed);
    } else if (family == "art") {
        if (const ParamsSchemaPtr schema = GeneratorCatalog::cornerArt(*token)) {
            const ParamsSchemaPtr styleSchema = GeneratorCatalog::artStyle();
            // Without a style schema the style could not be written back: keep the recipe whole.
            if (styleSchema || !json.contains("style"))
                return art(schema->fromJson(subMap(json, "art")),
                           styleSchema ? std::optional<ParamValues>(styleSchema->fromJson(subMap(json, "style")))
                                       : std::nullopt,
                           seed);
        }
    } else if (family == "code") {
        if (const std::optional<ParamValues> defaults = GeneratorCatalog::codeSymbolDefaults(*token))
            return code(*token, defaults->schema().fromJson(subMap(json, "symbol")),
                        CodeStyleSpec::fromJson(subMap(json, "style")));
    } else if (family == "chart" && *token == "chart") {
        const Json* kind = layer_json::member(json, "kind");
        return chart(kind != nullptr && kind->is_string() ? kind->get<std::string>() : "bar", subMap(json, "data"),
                     subMap(json, "style"));
    }
    return unsupported;
}

Json GeneratorRecipe::toJson() const {
    Json json = Json::object();
    switch (_family) {
        case GeneratorFamily::unsupported:
            return _raw;
        case GeneratorFamily::pixel:
            json["family"] = "pixel";
            json["token"] = _token;
            if (_seed != 0) json["seed"] = _seed;
            putUnlessEmpty(json, "params", _params->toJson());
            return json;
        case GeneratorFamily::art:
            json["family"] = "art";
            json["token"] = _token;
            if (_seed != 0) json["seed"] = _seed;
            putUnlessEmpty(json, "art", _params->toJson());
            if (_style) putUnlessEmpty(json, "style", _style->toJson());
            return json;
        case GeneratorFamily::code:
            json["family"] = "code";
            json["token"] = _token;
            putUnlessEmpty(json, "symbol", _params->toJson());
            putUnlessEmpty(json, "style", _codeStyle->toJson());
            return json;
        case GeneratorFamily::chart:
            json["family"] = "chart";
            json["token"] = "chart";
            json["kind"] = _chartKind;
            json["data"] = _data;
            putUnlessEmpty(json, "style", _styleJson);
            return json;
    }
    return json;
}

void GeneratorRecipe::sign() {
    switch (_family) {
        case GeneratorFamily::unsupported:
            _signature = "unsupported|" + _raw.dump();
            break;
        case GeneratorFamily::pixel:
            _signature = "px|" + _params->signature() + "|seed=" + std::to_string(_seed);
            break;
        case GeneratorFamily::art:
            _signature = "art|" + _params->signature() + "|seed=" + std::to_string(_seed) + "|" +
                         (_style ? _style->signature() : std::string("artStyle"));
            break;
        case GeneratorFamily::code:
            _signature = "code|" + _params->signature() + "|" + _codeStyle->signature();
            break;
        case GeneratorFamily::chart:
            _signature = "chart|" + _chartKind + "|chartData|" + _data.dump() + "|chartStyle|" + _styleJson.dump();
            break;
    }
}

bool GeneratorRecipe::operator==(const GeneratorRecipe& other) const {
    return _family == other._family && _signature == other._signature;
}

size_t GeneratorRecipe::hash() const {
    return std::hash<std::string>{}(_signature);
}

}  // namespace vd
