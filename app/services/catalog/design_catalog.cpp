#include "services/catalog/design_catalog.h"

#include "framework/assets/asset_paths.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "services/catalog/catalog_file.h"

#include <QCoro/QCoroTask>
#include <QFile>

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace vd {
namespace {

constexpr std::string_view kLoadTag = "Design catalog";

template <typename T>
using IdIndex = std::unordered_map<std::string, const T*>;

// The live sections with their indexes; replaced whole by an install, never changed.
struct CatalogSnapshot {
    CatalogSections sections;
    IdIndex<FontFamilyMeta> fonts;
    IdIndex<TypographyRecipe> typographyRecipes;
    IdIndex<PaletteRecipe> palettes;
    IdIndex<FontSetRecipe> fontSets;
    IdIndex<StyleComboRecipe> styleCombos;
};

struct CatalogState {
    std::shared_ptr<const CatalogSnapshot> live = std::make_shared<CatalogSnapshot>();
    std::shared_ptr<const CatalogSections> seed = std::make_shared<CatalogSections>();
    bool loading = false;
    bool loaded = false;
    std::vector<std::coroutine_handle<>> waiters;
    DesignCatalog::AssetReader reader;
};

CatalogState& state() {
    static CatalogState instance;
    return instance;
}

// Later records with the same id replace earlier ones; rows are unique within a file already.
template <typename T>
IdIndex<T> indexById(const std::vector<T>& records) {
    IdIndex<T> index;
    for (const T& record : records) index[record.id] = &record;
    return index;
}

template <typename T>
const T* lookUp(const IdIndex<T>& index, const std::string& id) {
    const auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

QByteArray readAssetFile(const QString& relativePath) {
    QFile file(assetPath(relativePath));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
    return file.readAll();
}

Task<QByteArray> startRead(const char* relativePath) {
    DesignCatalog::AssetReader reader = state().reader ? state().reader : readAssetFile;
    const QString path = QString::fromUtf8(relativePath);
    return WorkerPool::shared().run([reader = std::move(reader), path](QByteArray) { return reader(path); }, {});
}

// Awaits one started read and decodes it; an unreadable file gives an empty section.
template <typename T>
Task<std::vector<T>> section(Task<QByteArray>& reading, const char* path, std::string_view kind,
                             CatalogRowReader<T> reader) {
    QByteArray bytes;
    try {
        bytes = co_await reading;
    } catch (const std::exception& error) {
        logDebug(kLoadTag, std::string("assets/") + path + " could not be read: " + error.what());
        co_return std::vector<T>{};
    }
    CatalogFile<T> file = decodeCatalogFile<T>(std::string_view(bytes.constData(), bytes.size()), kind, reader);
    logDebug(kLoadTag, std::string(kind) + " has " + std::to_string(file.items.size()) + " row(s), " +
                       std::to_string(file.dropped) + " dropped");
    co_return std::move(file.items);
}

Task<void> load() {
    // All six reads run at once; each is decoded as it is awaited, in reading order.
    Task<QByteArray> fonts = startRead(kCatalogFontsAsset);
    Task<QByteArray> typography = startRead(kCatalogTypographyAsset);
    Task<QByteArray> palettes = startRead(kCatalogPalettesAsset);
    Task<QByteArray> textStyles = startRead(kCatalogTextStylesAsset);
    Task<QByteArray> fontSets = startRead(kCatalogFontSetsAsset);
    Task<QByteArray> styleCombos = startRead(kCatalogStyleCombosAsset);
    CatalogSections sections;
    sections.fonts = co_await section<FontFamilyMeta>(fonts, kCatalogFontsAsset, "fonts", FontFamilyMeta::fromJson);
    sections.typographyRecipes = co_await section<TypographyRecipe>(typography, kCatalogTypographyAsset,
                                                                    "typographyRecipes", TypographyRecipe::fromJson);
    sections.palettes =
        co_await section<PaletteRecipe>(palettes, kCatalogPalettesAsset, "palettes", PaletteRecipe::fromJson);
    sections.textStyles = co_await section<TextStylePreset>(textStyles, kCatalogTextStylesAsset, "textStyles",
                                                            TextStylePreset::fromJson);
    sections.fontSets =
        co_await section<FontSetRecipe>(fontSets, kCatalogFontSetsAsset, "fontSets", FontSetRecipe::fromJson);
    sections.styleCombos = co_await section<StyleComboRecipe>(styleCombos, kCatalogStyleCombosAsset, "styleCombos",
                                                              StyleComboRecipe::fromJson);
    DesignCatalog::install(std::move(sections));
}

void finishLoad() {
    state().loaded = true;
    for (const std::coroutine_handle<> waiter : std::exchange(state().waiters, {})) waiter.resume();
}

}  // namespace

// Named outside the anonymous namespace: a coroutine frame of an external function holds it.
struct DesignCatalogLoadedAwaiter {
    bool await_ready() const noexcept { return state().loaded; }
    void await_suspend(std::coroutine_handle<> handle) { state().waiters.push_back(handle); }
    void await_resume() const noexcept {}
};

Task<void> DesignCatalog::ensureLoaded() {
    if (state().loaded) co_return;
    if (state().loading) {
        co_await DesignCatalogLoadedAwaiter{};
        co_return;
    }
    state().loading = true;
    try {
        co_await load();
    } catch (const std::exception& error) {
        logDebug(kLoadTag, std::string("could not be installed: ") + error.what());
    }
    finishLoad();
}

bool DesignCatalog::isLoaded() {
    return state().loaded;
}

const std::vector<FontFamilyMeta>& DesignCatalog::fonts() {
    return state().live->sections.fonts;
}
const std::vector<TypographyRecipe>& DesignCatalog::typographyRecipes() {
    return state().live->sections.typographyRecipes;
}
const std::vector<PaletteRecipe>& DesignCatalog::palettes() {
    return state().live->sections.palettes;
}
const std::vector<TextStylePreset>& DesignCatalog::textStyles() {
    return state().live->sections.textStyles;
}
const std::vector<FontSetRecipe>& DesignCatalog::fontSets() {
    return state().live->sections.fontSets;
}
const std::vector<StyleComboRecipe>& DesignCatalog::styleCombos() {
    return state().live->sections.styleCombos;
}

const FontFamilyMeta* DesignCatalog::fontById(const std::string& id) {
    return lookUp(state().live->fonts, id);
}
const TypographyRecipe* DesignCatalog::typographyRecipeById(const std::string& id) {
    return lookUp(state().live->typographyRecipes, id);
}
const PaletteRecipe* DesignCatalog::paletteById(const std::string& id) {
    return lookUp(state().live->palettes, id);
}
const FontSetRecipe* DesignCatalog::fontSetById(const std::string& id) {
    return lookUp(state().live->fontSets, id);
}
const StyleComboRecipe* DesignCatalog::styleComboById(const std::string& id) {
    return lookUp(state().live->styleCombos, id);
}

const CatalogSections& DesignCatalog::bundledSeed() {
    return *state().seed;
}

void DesignCatalog::install(CatalogSections sections, bool asBundledSeed) {
    if (asBundledSeed) state().seed = std::make_shared<const CatalogSections>(sections);
    auto snapshot = std::make_shared<CatalogSnapshot>();
    snapshot->sections = std::move(sections);
    snapshot->fonts = indexById(snapshot->sections.fonts);
    snapshot->typographyRecipes = indexById(snapshot->sections.typographyRecipes);
    snapshot->palettes = indexById(snapshot->sections.palettes);
    snapshot->fontSets = indexById(snapshot->sections.fontSets);
    snapshot->styleCombos = indexById(snapshot->sections.styleCombos);
    state().live = std::move(snapshot);
}

void DesignCatalog::resetForTest(AssetReader reader) {
    CatalogState& catalog = state();
    catalog.live = std::make_shared<CatalogSnapshot>();
    catalog.seed = std::make_shared<CatalogSections>();
    catalog.loading = false;
    catalog.loaded = false;
    catalog.reader = std::move(reader);
}

void loadDesignCatalogForTest() {
    QCoro::waitFor(DesignCatalog::ensureLoaded());
}

}  // namespace vd
