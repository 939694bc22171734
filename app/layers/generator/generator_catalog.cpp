#include "layers/generator/generator_catalog.h"

#include "framework/threads/mutex.h"

#include <map>

namespace vd {
namespace {

struct Catalog {
    Mutex mutex;
    std::map<std::string, ParamsSchemaPtr> pixel GUARDED_BY(mutex);
    std::map<std::string, ParamsSchemaPtr> art GUARDED_BY(mutex);
    ParamsSchemaPtr artStyle GUARDED_BY(mutex);
    std::map<std::string, ParamValues> codeSymbols GUARDED_BY(mutex);
    GeneratorCatalog::CodeSpanFunction codeSpan GUARDED_BY(mutex);
};

Catalog& catalog() {
    static Catalog instance;
    return instance;
}

ParamsSchemaPtr find(const std::map<std::string, ParamsSchemaPtr>& table, const std::string& token) {
    const auto it = table.find(token);
    return it == table.end() ? nullptr : it->second;
}

}  // namespace

void GeneratorCatalog::registerPixelGenerator(ParamsSchemaPtr schema) {
    Catalog& c = catalog();
    MutexLock lock(c.mutex);
    c.pixel[schema->token()] = std::move(schema);
}

void GeneratorCatalog::registerCornerArt(ParamsSchemaPtr schema) {
    Catalog& c = catalog();
    MutexLock lock(c.mutex);
    c.art[schema->token()] = std::move(schema);
}

void GeneratorCatalog::setArtStyleSchema(ParamsSchemaPtr schema) {
    Catalog& c = catalog();
    MutexLock lock(c.mutex);
    c.artStyle = std::move(schema);
}

void GeneratorCatalog::registerCodeSymbol(const std::string& token, ParamValues defaults) {
    Catalog& c = catalog();
    MutexLock lock(c.mutex);
    c.codeSymbols.insert_or_assign(token, std::move(defaults));
}

ParamsSchemaPtr GeneratorCatalog::pixelGenerator(const std::string& token) {
    Catalog& c = catalog();
    MutexLock lock(c.mutex);
    return find(c.pixel, token);
}

ParamsSchemaPtr GeneratorCatalog::cornerArt(const std::string& token) {
    Catalog& c = catalog();
    MutexLock lock(c.mutex);
    return find(c.art, token);
}

ParamsSchemaPtr GeneratorCatalog::artStyle() {
    Catalog& c = catalog();
    MutexLock lock(c.mutex);
    return c.artStyle;
}

std::optional<ParamValues> GeneratorCatalog::codeSymbolDefaults(const std::string& token) {
    Catalog& c = catalog();
    MutexLock lock(c.mutex);
    const auto it = c.codeSymbols.find(token);
    if (it == c.codeSymbols.end()) return std::nullopt;
    return it->second;
}

void GeneratorCatalog::clearForTesting() {
    Catalog& c = catalog();
    MutexLock lock(c.mutex);
    c.pixel.clear();
    c.art.clear();
    c.artStyle.reset();
    c.codeSymbols.clear();
    c.codeSpan = nullptr;
}

void GeneratorCatalog::setCodeSpan(CodeSpanFunction span) {
    Catalog& c = catalog();
    MutexLock lock(c.mutex);
    c.codeSpan = std::move(span);
}

GeneratorCatalog::CodeSpan GeneratorCatalog::codeSpan(const std::string& token, const ParamValues& symbol) {
    CodeSpanFunction span;
    {
        Catalog& c = catalog();
        MutexLock lock(c.mutex);
        span = c.codeSpan;
    }
    return span ? span(token, symbol) : CodeSpan{};
}

}  // namespace vd
