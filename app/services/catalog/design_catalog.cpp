/*
 * Loads the catalog's asset files once and serves their records from shared state. The first
 * ensureLoaded call sends the reading to a worker, decodes each file into its section and installs
 * the result; calls made meanwhile park their coroutine until finishLoad resumes them. An install
 * builds a complete snapshot of sections and id indexes and then swaps it in, so readers see
 * either the old catalog or the new one. The state has no lock, so the worker job is given its own
 * copy of the reader and does not touch the state.
 */
#include "services/catalog/design_catalog.h"

#include "framework/assets/asset_paths.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "services/catalog/catalog_file.h"

#include <QCoro/QCoroTask>
#include <QFile>

#include <array>
#include <coroutine>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vd {
namespace {

constexpr std::string_view kLoadTag = "Design catalog";

// load picks its results by position in this list, so a change of order here needs the same change
// there.
constexpr std::array kCatalogAssets{kCatalogFontsAsset,      kCatalogTypographyAsset, kCatalogPalettesAsset,
                                    kCatalogTextStylesAsset, kCatalogFontSetsAsset,   kCatalogStyleCombosAsset};

// Keys view the ids of the records they point to, which live as long as the index.
template <typename T>
using IdIndex = std::unordered_map<std::string_view, const T*>;

// The live sections with their indexes; replaced whole by an install, never changed.
struct CatalogSnapshot {
    // Owns the records that the index keys and pointers below refer to, so it must stay in the
    // same snapshot as they do.
    std::shared_ptr<const CatalogSections> sections;
    IdIndex<FontFamilyMeta> fonts;
    IdIndex<TypographyRecipe> typographyRecipes;
    IdIndex<PaletteRecipe> palettes;
    IdIndex<FontSetRecipe> fontSets;
    IdIndex<StyleComboRecipe> styleCombos;
};

// Gives the snapshot real, empty sections, because the accessors dereference them without a null
// check.
std::shared_ptr<const CatalogSnapshot> emptySnapshot() {
    auto snapshot = std::make_shared<CatalogSnapshot>();
    snapshot->sections = std::make_shared<const CatalogSections>();
    return snapshot;
}

struct CatalogState {
    std::shared_ptr<const CatalogSnapshot> live = emptySnapshot();
    // The records are immutable, so the seed shares the live sections it was installed with.
    std::shared_ptr<const CatalogSections> seed = std::make_shared<const CatalogSections>();
    // Stays set after the load ends; ensureLoaded tests loaded first, so that does no harm.
    bool loading = false;
    bool loaded = false;
    // Coroutines suspended in ensureLoaded while another call's load runs, in order of arrival.
    std::vector<std::coroutine_handle<>> waiters;
    // When empty, the files are read from the assets folder with readAssetFile.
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
    // The record must be bound by reference: the key views its id and the value is its address, so
    // a copy would leave both dangling after each pass.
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
    // The exception carries Qt's error text to readAll, which stores it for the log.
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
    return file.readAll();
}

// One file's bytes, or why they could not be read.
struct AssetRead {
    QByteArray bytes;
    std::optional<std::string> error;
};

std::vector<AssetRead> readAll(const DesignCatalog::AssetReader& read) {
    std::vector<AssetRead> reads;
    for (const char* path : kCatalogAssets) {
        // Each file has its own try, and each outcome adds exactly one entry. One missing file
        // therefore neither stops the others nor shifts the positions that load relies on.
        try {
            reads.push_back({read(QString::fromUtf8(path)), std::nullopt});
        } catch (const std::exception& error) {
            reads.push_back({{}, std::string(error.what())});
        }
    }
    return reads;
}

// The six files read in one job on the worker pool, so the UI thread never waits on the disk.
OffThreadAwaiter<std::vector<AssetRead>> readOnWorker() {
    // The reader is chosen and copied here, before the job is handed over, so a later resetForTest
    // cannot change it under the worker.
    DesignCatalog::AssetReader read = state().reader ? state().reader : readAssetFile;
    const Executor onWorker = workerPoolExecutor();
    return OffThreadAwaiter<std::vector<AssetRead>>(onWorker, [read = std::move(read)] { return readAll(read); });
}

// Decodes one file; an unreadable file gives an empty section.
template <typename T>
std::vector<T> section(const AssetRead& read, const char* path, std::string_view kind,
                       const CatalogRowReader<T>& reader) {
    if (read.error) {
        logDebug(kLoadTag, std::string("assets/") + path + " could not be read: " + *read.error);
        return {};
    }
    // The text is a view of the bytes, not a copy; they live in load's frame until all sections
    // are decoded.
    CatalogFile<T> file =
        decodeCatalogFile<T>(std::string_view(read.bytes.constData(), read.bytes.size()), kind, reader);
    logDebug(kLoadTag, std::string(kind) + " has " + std::to_string(file.items.size()) + " row(s), " +
                           std::to_string(file.dropped) + " dropped");
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return; without it the whole vector would be copied.
    return std::move(file.items);
}

Task<void> load() {
    const std::vector<AssetRead> reads = co_await readOnWorker();
    CatalogSections sections;
    sections.fonts = section<FontFamilyMeta>(reads[0], kCatalogFontsAsset, "fonts", FontFamilyMeta::fromJson);
    sections.typographyRecipes =
        section<TypographyRecipe>(reads[1], kCatalogTypographyAsset, "typographyRecipes", TypographyRecipe::fromJson);
    sections.palettes = section<PaletteRecipe>(reads[2], kCatalogPalettesAsset, "palettes", PaletteRecipe::fromJson);
    sections.textStyles =
        section<TextStylePreset>(reads[3], kCatalogTextStylesAsset, "textStyles", TextStylePreset::fromJson);
    sections.fontSets = section<FontSetRecipe>(reads[4], kCatalogFontSetsAsset, "fontSets", FontSetRecipe::fromJson);
    sections.styleCombos =
        section<StyleComboRecipe>(reads[5], kCatalogStyleCombosAsset, "styleCombos", StyleComboRecipe::fromJson);
    // Uses the default second argument, so the loaded sections become the bundled seed as well as
    // the live catalog.
    DesignCatalog::install(std::move(sections));
}

void finishLoad() {
    // Set before anyone is resumed, so that a waiter which checks isLoaded or calls ensureLoaded
    // again finds the load finished.
    state().loaded = true;
    // The list is taken out of the state before the loop. Resumed code runs inside resume and may
    // reach the state again, which must not alter the vector being walked.
    for (const std::coroutine_handle<> waiter : std::exchange(state().waiters, {})) waiter.resume();
}

}  // namespace

// Named outside the anonymous namespace: a coroutine frame of an external function holds it.
struct DesignCatalogLoadedAwaiter {
    bool await_ready() const noexcept { return state().loaded; }
    // Stores the handle without owning the coroutine; finishLoad is what resumes it.
    void await_suspend(std::coroutine_handle<> handle) { state().waiters.push_back(handle); }
    void await_resume() const noexcept {}
};

Task<void> DesignCatalog::ensureLoaded() {
    if (state().loaded) co_return;
    if (state().loading) {
        co_await DesignCatalogLoadedAwaiter{};
        co_return;
    }
    // Set before the first suspension, so a call that arrives while the files are being read waits
    // instead of starting a second load.
    state().loading = true;
    try {
        co_await load();
    } catch (const std::exception& error) {
        // The error is only logged and control goes on to finishLoad; otherwise the waiters would
        // stay suspended. The catalog then keeps what was live before.
        logDebug(kLoadTag, std::string("could not be installed: ") + error.what());
    }
    finishLoad();
}

// True means the load has ended, not that it found rows: after a failed load the sections can be
// empty.
bool DesignCatalog::isLoaded() {
    return state().loaded;
}

// The reference points into the live sections, as do the other accessors' results and the by-id
// pointers. Do not keep one across install or resetForTest, which may free the records.
const std::vector<FontFamilyMeta>& DesignCatalog::fonts() {
    return state().live->sections->fonts;
}
const std::vector<TypographyRecipe>& DesignCatalog::typographyRecipes() {
    return state().live->sections->typographyRecipes;
}
const std::vector<PaletteRecipe>& DesignCatalog::palettes() {
    return state().live->sections->palettes;
}
const std::vector<TextStylePreset>& DesignCatalog::textStyles() {
    return state().live->sections->textStyles;
}
const std::vector<FontSetRecipe>& DesignCatalog::fontSets() {
    return state().live->sections->fontSets;
}
const std::vector<StyleComboRecipe>& DesignCatalog::styleCombos() {
    return state().live->sections->styleCombos;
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
    auto shared = std::make_shared<const CatalogSections>(std::move(sections));
    // Seed and live catalog share one object here. With false, only the live catalog changes and
    // bundledSeed goes on returning the earlier sections.
    if (asBundledSeed) state().seed = shared;
    auto snapshot = std::make_shared<CatalogSnapshot>();
    snapshot->fonts = indexById(shared->fonts);
    snapshot->typographyRecipes = indexById(shared->typographyRecipes);
    snapshot->palettes = indexById(shared->palettes);
    snapshot->fontSets = indexById(shared->fontSets);
    snapshot->styleCombos = indexById(shared->styleCombos);
    // Comes after the indexing because the move empties the local pointer. The records themselves
    // stay where they are, so the indexes remain valid.
    snapshot->sections = std::move(shared);
    state().live = std::move(snapshot);
}

void DesignCatalog::resetForTest(AssetReader reader) {
    CatalogState& catalog = state();
    catalog.live = emptySnapshot();
    catalog.seed = std::make_shared<const CatalogSections>();
    // Both flags are cleared: with loading left set, the next ensureLoaded would wait for a load
    // that nobody runs.
    catalog.loading = false;
    catalog.loaded = false;
    catalog.reader = std::move(reader);
}

void loadDesignCatalogForTest() {
    // Runs an event loop until the task completes, so a plain synchronous test can call it.
    QCoro::waitFor(DesignCatalog::ensureLoaded());
}

}  // namespace vd
