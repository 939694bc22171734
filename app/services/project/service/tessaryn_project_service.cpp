/*
 * Turns open documents into .tessaryn archives and archives back into documents. Saving first
 * plans the fonts, then gathers layer assets, side entries and the manifest into one
 * ProjectArchive, which is encoded or written last. Loading builds the pages on a worker and
 * collects what is meant for the stores in ArchiveStoreChanges instead of applying it. The stores,
 * the fonts and the watermark logo cache are updated after that wait, so a file that fails to
 * decode changes none of them. Structural damage stops a load with an exception, while unreadable
 * side entries are logged and skipped.
 */
#include "services/project/service/tessaryn_project_service.h"

#include "core/utils/id_generator.h"
#include "core/utils/number_text.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "framework/values/json_number.h"
#include "layers/document/layer_tree.h"
#include "layers/image/image_layer.h"
#include "layers/migration/legacy_text_box_migration.h"
#include "layers/remint/layer_id_remint.h"
#include "layers/text/text_layer.h"
#include "engine/patterns/named_user_patterns.h"
#include "engine/watermark/document_watermark_settings.h"
#include "engine/watermark/watermark_logo_cache.h"
#include "engine/project_archive/archive_asset_dedupe.h"
#include "engine/project_archive/archive_format_error.h"
#include "engine/project_archive/archive_side_entries.h"
#include "engine/project_archive/project_archive.h"
#include "engine/project_archive/project_archive_encoder.h"
#include "engine/project_archive/project_archive_reader.h"
#include "engine/project_archive/project_archive_saver.h"
#include "engine/project_archive/project_manifest.h"
#include "services/project/layer_codec.h"
#include "services/project/service/archive_fonts.h"
#include "services/project/service/stored_template_meta.h"
#include "services/project/service/studio_meta_reconcile.h"
#include "services/studio/document_studio_localization.h"
#include "services/studio_localize/locale_swap.h"

#include <QCoro/QCoroFuture>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <set>

namespace vd {
namespace {

// A default-constructed service refers to the first three, and fonts() falls back to g_noFonts, so
// they sit at namespace scope to outlive the calls that use them.
EmptyUserLutSource g_noLuts;
EmptyUserPatternStore g_noPatterns;
EmptyCmykProfileStore g_noProfiles;
NoArchiveFontServices g_noFonts;

// Refusals about the pages array and the canvas size go through here; the value readers below
// throw std::invalid_argument instead, so a load can fail with either type.
[[noreturn]] void refuse(const std::string& what) {
    throw TessarynFormatException("Invalid .tessaryn file: " + what);
}

// ---- writing ----------------------------------------------------------------------------

std::vector<std::string> userLutIds(const std::vector<std::vector<LayerPtr>>& trees) {
    // An id is repeated when several image layers use the same LUT: the list follows the layer
    // walk and is not reduced, unlike the set used for patterns.
    std::vector<std::string> ids;
    for (const auto& tree : trees)
        for (const LayerWalkRecord& record : walkLayers(tree))
            if (const auto* image = dynamic_cast<const ImageLayer*>(record.layer.get()))
                if (const auto& id = image->fields().adjustments.lutId) ids.push_back(*id);
    return ids;
}

// The same patterns the documents' owner keeps in the store while they are open.
std::vector<std::string> userPatternReferences(const std::vector<std::vector<LayerPtr>>& trees) {
    // The set names each pattern once and in sorted order, so the result does not depend on how
    // the layers are stacked or spread over pages.
    std::set<std::string> named;
    for (const auto& tree : trees) addUserPatternsNamedBy(tree, named);
    return {named.begin(), named.end()};
}

// The page's own keys, from background fill to layers, in the manifest's order.
Json pageBody(const EditorDocumentState& document, const Json& layers, const std::vector<Json>& channels,
              bool includeMetadata) {
    Json body = Json::object();
    body["backgroundFill"] = document.backgroundFill.toJson();
    body["isBackgroundTransparent"] = document.isBackgroundTransparent;
    body["safeZonePadding"] = jsonDouble(document.safeZonePadding);
    // Guides, like the channels, work path, slices and localization below, get a key only when
    // there is something to write; on reading, an absent key leaves the new document's own default
    // in place.
    if (!document.guides.empty()) {
        Json guides = Json::array();
        for (const Guide& guide : document.guides) guides.push_back(guide.toJson());
        body["guides"] = std::move(guides);
    }
    if (!channels.empty()) body["alphaChannels"] = channels;
    // The work path, slices and localization depend on includeMetadata, and the reader puts the
    // same three behind acceptMetadata. A new key of this kind needs both conditions.
    if (includeMetadata && document.workPath) body["workPath"] = document.workPath->toJson();
    if (includeMetadata && !document.exportSlices.empty()) {
        Json slices = Json::array();
        for (const ExportSlice& slice : document.exportSlices) slices.push_back(slice.toJson());
        body["slices"] = std::move(slices);
    }
    // The cast skips a localization of any other type, and one that is not localized is left out
    // as well, so neither leaves a key behind.
    if (const auto* localization = dynamic_cast<const DocumentStudioLocalization*>(document.localization.get());
        includeMetadata && localization && localization->value().isLocalized())
        body["localization"] = localization->value().toJson();
    body["layers"] = layers;
    return body;
}

// Default values are left out: RGB, the standard light, empty metadata and a missing profile write
// no key. The reader relies on this, as its DocumentFrame starts from RGB and no profile.
Json documentKeys(const EditorDocumentState& document, bool includeMetadata) {
    Json keys = Json::object();
    if (includeMetadata)
        if (Json metadata = document.metadata.toManifestJson(); !metadata.empty()) keys["metadata"] = metadata;
    if (!document.globalLight.isStandard()) keys["globalLight"] = document.globalLight.toJson();
    if (document.colorMode != DocumentColorMode::rgb) keys["colorMode"] = documentColorModeName(document.colorMode);
    if (document.cmykProfile) keys["cmykProfile"] = document.cmykProfile->toJson();
    return keys;
}

ArchiveCanvasSize canvasOf(const EditorDocumentState& document) {
    return {document.canvasSize.width(), document.canvasSize.height()};
}

// Without options.pages the document itself is the one page. Otherwise the pages supply the page
// contents, in the order of options.pages, and document supplies only shared values such as name
// and dpi. The pointers lead into the two arguments, which must outlive the result.
std::vector<const EditorDocumentState*> pageDocumentsOf(const EditorDocumentState& document,
                                                        const ArchiveSaveOptions& options) {
    std::vector<const EditorDocumentState*> pageDocuments;
    if (options.pages.empty())
        pageDocuments.push_back(&document);
    else
        for (const ArchivePage& page : options.pages) pageDocuments.push_back(&page.document);
    return pageDocuments;
}

// The fonts one save records and embeds.
struct ArchiveFontPlan {
    Json dependencies = Json::array();
    std::vector<EmbeddedFontFace> faces{};
};

// ---- reading ----------------------------------------------------------------------------

const Json* memberOf(const Json& map, const char* key) {
    // A JSON null counts as absent, so "dpi": null reads like a missing key, and a value that is
    // no object has no members at all. The pointer leads into map and is valid only while map
    // stays unchanged.
    const auto found = map.find(key);
    return found == map.end() || found->is_null() ? nullptr : &*found;
}

std::optional<std::string> optionalString(const Json& map, const char* key, const std::string& what) {
    const Json* value = memberOf(map, key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) throw std::invalid_argument(what + ": \"" + key + "\" is not a string");
    return value->get<std::string>();
}

// Absent gives nullopt, but a present value of the wrong type throws: a wrong "studio" or
// "template" stops the load instead of being dropped. The object is returned as a copy that the
// caller may change.
std::optional<Json> optionalObject(const Json& map, const char* key) {
    const Json* value = memberOf(map, key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_object()) throw std::invalid_argument(std::string("manifest: \"") + key + "\" is not an object");
    return *value;
}

double requiredNumber(const Json& map, const char* key) {
    const Json* value = memberOf(map, key);
    const std::optional<double> number = value != nullptr ? finiteNumber(*value) : std::nullopt;
    if (!number) throw std::invalid_argument(std::string("manifest: \"") + key + "\" is not a number");
    return *number;
}

// The two sides count only as a pair. A page with canvasWidth 800 and canvasHeight 0 yields
// nullopt and takes the manifest's shared canvas, not 800 by the shared height.
std::optional<QSizeF> ownCanvasSize(const Json& page) {
    const Json* width = memberOf(page, "canvasWidth");
    const Json* height = memberOf(page, "canvasHeight");
    const std::optional<double> w = width != nullptr ? finiteNumber(*width) : std::nullopt;
    const std::optional<double> h = height != nullptr ? finiteNumber(*height) : std::nullopt;
    if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
    return QSizeF(*w, *h);
}

// A canvas the program can never draw is refused: the design at its own size and the icon drawn
// 1024 pixels wide (the Showcase's home screen, the app icon) must both fit the largest picture the
// canvas makes, 65,536 pixels a side and 2^28 in all.
void checkDrawableCanvas(QSizeF canvas) {
    constexpr double kMaxSide = 65536;
    constexpr double kMaxPixels = 268435456;
    constexpr double kIconWidth = 1024;
    const std::string size = wireNumberText(canvas.width()) + " x " + wireNumberText(canvas.height());
    // The negated comparison also refuses NaN, which a plain "<= 0" would let through. It has to
    // come before the icon check, which divides by the width.
    if (!(canvas.width() > 0) || !(canvas.height() > 0)) refuse("the canvas must have a positive size, not " + size);
    const auto fits = [&](double width, double height) {
        return width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
    };
    // Both drawings matter. A 100 x 7000 canvas has only 700,000 pixels, but 1024 wide it would be
    // 71,680 high and is refused. A 65,536 x 65,536 canvas keeps to the side limit, yet its 2^32
    // pixels exceed 2^28.
    if (!fits(canvas.width(), canvas.height()) || !fits(kIconWidth, kIconWidth * canvas.height() / canvas.width()))
        refuse("a canvas of " + size +
               " is too large to draw (at most 65536 pixels a side and 268435456 in all, also when drawn 1024 "
               "pixels wide)");
}

int holdMsOf(const Json& page) {
    const Json* value = memberOf(page, "holdMs");
    const std::optional<double> ms = value != nullptr ? finiteNumber(*value) : std::nullopt;
    if (!ms) return ArchivePage::kDefaultHoldMs;
    // Out-of-range times are pulled to the nearest limit rather than refused: 120 becomes 500,
    // 45000 becomes 20000 and 1500.6 becomes 1501. Clamping happens in double, before the cast, so
    // a huge number cannot overflow the int.
    return static_cast<int>(std::clamp(std::round(*ms), 500.0, 20000.0));
}

// Saving and loading both get the entry name here. Changing the pattern would leave the logos in
// existing files unfound.
std::string watermarkLogoEntry(const std::string& logoAssetId) {
    return "assets/watermark_" + logoAssetId + ".png";
}

// The counter separates ids made within the same microsecond, and being atomic it does so between
// worker threads decoding at the same time.
std::string generatedPageId() {
    static std::atomic<int> counter{0};
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return std::to_string(micros) + "_" + std::to_string(counter++);
}

// The shared values every page's document takes from the manifest's top level.
struct DocumentFrame {
    std::string name;
    QSizeF canvas;
    double dpi = 96;
    DocumentMetadata metadata;
    GlobalLight globalLight;
    DocumentColorMode colorMode = DocumentColorMode::rgb;
    std::optional<CmykProfileRef> cmykProfile;
};

// Reads side entries by name; a failed read is logged under tag and skipped.
void readSideEntries(ProjectArchiveReader& reader, const std::function<bool(const std::string&)>& wanted,
                     const std::string& tag, std::map<std::string, std::string>& into) {
    for (const ArchiveEntryInfo& entry : reader.entries()) {
        if (entry.isDirectory || !wanted(entry.name)) continue;
        // The try sits inside the loop, so one unreadable entry costs only itself and the
        // remaining ones are still read. An entry that yields no bytes adds no key to into.
        try {
            if (std::optional<std::string> bytes = reader.materialize(entry.name)) into[entry.name] = std::move(*bytes);
        } catch (const std::exception& error) {
            logWarning(tag, "skipped " + entry.name + ": " + error.what());
        }
    }
}

}  // namespace

TessarynProjectService::TessarynProjectService()
    : TessarynProjectService(Stores{g_noLuts, g_noPatterns, g_noProfiles}) {}

// The measurer is kept as a plain pointer and handed to the worker during a load, so it must stay
// alive until that load has finished.
TessarynProjectService::TessarynProjectService(Stores stores, const TextBoxMeasurer* textMeasurer)
    : _stores(stores), _textMeasurer(textMeasurer) {}

// No page or one page gives 4. Several pages give 5 when all canvases equal the first and 6 as
// soon as one differs: 800 x 600, 800 x 600 and 400 x 300 give 6.
int TessarynProjectService::formatVersionFor(const std::vector<ArchivePage>& pages) {
    if (pages.size() <= 1) return 4;
    for (const ArchivePage& page : pages)
        if (page.document.canvasSize != pages.front().document.canvasSize) return 6;
    return 5;
}

namespace {

// Every entry of one save, in the archive's order, ready to encode.
ProjectArchive buildArchive(const EditorDocumentState& document, const ArchiveSaveOptions& options,
                            const TessarynProjectService::Stores& stores, const ArchiveFontPlan& fonts) {
    const bool multiPage = TessarynProjectService::formatVersionFor(options.pages) != 4;
    const std::vector<const EditorDocumentState*> pageDocuments = pageDocumentsOf(document, options);

    ProjectArchive archive;
    ArchiveAssetDedupe dedupe;
    std::set<std::string> handled;
    std::deque<std::string> kept;  // admitted payloads are compared by reference later
    // Layers sharing one buffer (one entry read for all of them) give it once, neither copied nor compared again.
    std::map<std::pair<const char*, qsizetype>, std::string> firstNameOfBuffer;
    // Both lists run parallel to pageDocuments: index i means the same page in trees, in
    // layerLists and, when it is filled, in options.pages.
    std::vector<std::vector<LayerPtr>> trees;
    std::vector<Json> layerLists;
    for (const EditorDocumentState* page : pageDocuments) {
        trees.push_back(withoutPreviewLayers(page->layers));
        Json list = Json::array();
        // Each layer is written once, its map and its tree's entries together.
        for (const LayerPtr& layer : trees.back()) {
            LayerJson written = layerToJson(*layer);
            list.push_back(std::move(written.json));
            for (const auto& [name, bytes] : written.assets) {
                // The first layer to bring an entry name decides its bytes and later ones are
                // skipped, so within one save a name has to stand for a single content, across
                // pages too.
                if (!handled.insert(name).second) continue;
                const auto [first, isNew] = firstNameOfBuffer.try_emplace({bytes.constData(), bytes.size()}, name);
                if (!isNew) {
                    dedupe.admitSameAs(name, first->second);
                    continue;
                }
                // A deque leaves references to its earlier strings valid when it grows at the end;
                // a vector would move them and break the references that dedupe holds.
                kept.push_back(bytes.toStdString());
                if (dedupe.admit(name, kept.back())) archive.add(name, kept.back());
            }
        }
        layerLists.push_back(std::move(list));
    }
    // Rewriting waits until every page has been through, because an alias can arise on the last
    // page as well as on the first. Without aliases the lists stay as they are.
    if (dedupe.hasAliases())
        for (Json& list : layerLists) list = dedupe.rewrite(list);

    const Json userLuts = embedUserLuts(archive, userLutIds(trees), stores.luts);
    embedUserPatterns(archive, userPatternReferences(trees), stores.patterns);
    const WatermarkSettings watermark = watermarkSettingsOf(document.watermark);
    // A logo whose bytes the cache does not return is left out of the archive without failing the
    // save.
    if (watermark.logoAssetId)
        if (std::optional<QByteArray> logo = WatermarkLogoCache::instance().storedBytes(*watermark.logoAssetId))
            archive.add(watermarkLogoEntry(*watermark.logoAssetId), logo->toStdString());
    // Every recorded profile id is passed on here, whereas loading restores only ids that begin
    // with "user:".
    if (document.cmykProfile) embedCmykProfile(archive, document.cmykProfile->id, stores.profiles);
    if (options.includeMetadata && document.metadata.exifBlob)
        embedExif(archive, document.metadata.exifBlob->toStdString());
    // Like the LUTs above, the faces must be added before the manifest is put together, because
    // the JSON returned here becomes one of its trailing keys.
    const Json embeddedFonts = embedFontFaces(archive, fonts.faces);

    std::vector<ManifestPage> pages;
    for (size_t i = 0; i < pageDocuments.size(); ++i) {
        const EditorDocumentState& pageDocument = *pageDocuments[i];
        const ArchivePage* page = options.pages.empty() ? nullptr : &options.pages[i];
        // multiPage is true only with two or more options.pages, so page is set whenever its id is
        // read. A lone page uses "doc", even when it came through options.pages.
        const std::string scope = multiPage ? page->id : "doc";
        AlphaChannelArchive channels = alphaChannelsToArchive(scope, pageDocument.alphaChannels);
        for (const auto& [name, bytes] : channels.assets) archive.add(name, bytes.toStdString());
        ManifestPage manifestPage;
        manifestPage.canvas = canvasOf(pageDocument);
        manifestPage.body = pageBody(pageDocument, layerLists[i], channels.json, options.includeMetadata);
        // A document saved without options.pages has no id, name, lock or hold time of its own, so
        // the manifest page keeps its defaults for them.
        if (page != nullptr) {
            manifestPage.id = page->id;
            manifestPage.name = page->name;
            manifestPage.lock = PageLockCodec::token(page->lock);
            manifestPage.hidden = page->hidden;
            manifestPage.transition = page->transition.toJson();
            manifestPage.holdMs = page->holdMs;
        }
        pages.push_back(std::move(manifestPage));
    }

    ManifestDocument manifestDocument;
    manifestDocument.name = document.name;
    manifestDocument.canvas = canvasOf(document);
    manifestDocument.dpi = document.dpi;
    manifestDocument.documentKeys = documentKeys(document, options.includeMetadata);
    // The frame count is matched to the canvas on saving as well as on loading, so a count that
    // went stale while editing is corrected before it is written.
    manifestDocument.studio = reconcileStudioMeta(document.canvasSize, options.studioMeta);
    manifestDocument.appIcon = options.appIconMeta;
    if (!userLuts.empty()) manifestDocument.trailingKeys["userLuts"] = userLuts;
    if (!watermark.isDefault()) manifestDocument.trailingKeys["watermark"] = watermark.toJson();
    if (document.templateMeta) manifestDocument.trailingKeys["template"] = document.templateMeta->toJson();
    if (!fonts.dependencies.empty()) manifestDocument.trailingKeys["fontDeps"] = fonts.dependencies;
    if (!embeddedFonts.empty()) manifestDocument.trailingKeys["embeddedFonts"] = embeddedFonts;
    // The manifest can be encoded only now: it holds the rewritten layer lists, the channel JSON
    // and the results of embedding LUTs and fonts, all produced by the steps above.
    archive.add("manifest.json", encodeProjectManifest(buildProjectManifest(manifestDocument, pages, multiPage)));

    // PNG data is already compressed, so it is stored as it is. An empty preview or an empty chat
    // gets no entry at all.
    if (options.previewPng && !options.previewPng->empty())
        archive.add("preview.png", *options.previewPng, ArchiveCompression::stored);
    if (options.designChat && !options.designChat->empty()) archive.add("ai_chat.json", *options.designChat);
    for (const auto& [name, bytes] : options.brandArchive) archive.add(name, bytes);
    // Only entries below "ai_results/" are stored without compression; for others, such as
    // ai_results.json, the choice is made by content.
    for (const auto& [name, bytes] : options.aiResults)
        archive.add(name, bytes,
                    name.starts_with("ai_results/") ? ArchiveCompression::stored : ArchiveCompression::byContent);
    return archive;
}

}  // namespace

// The font services are the one optional store, and this fallback spares the callers a null check.
ArchiveFontServices& TessarynProjectService::fonts() const {
    return _stores.fonts != nullptr ? *_stores.fonts : g_noFonts;
}

namespace {

// The arguments are references held across a suspension, so the caller must keep them alive until
// the task ends. saveToBytes and save do so by owning document and options in their own coroutine
// frames.
Task<ArchiveFontPlan> planFonts(ArchiveFontServices& fonts, const EditorDocumentState& document,
                                const ArchiveSaveOptions& options) {
    std::vector<LayerPtr> layers;
    for (const EditorDocumentState* page : pageDocumentsOf(document, options)) {
        // Preview layers are dropped here just as in buildArchive; otherwise a font used only by a
        // preview would be recorded for a layer the file does not contain.
        for (const LayerPtr& layer : withoutPreviewLayers(page->layers)) layers.push_back(layer);
        // A font that only another locale's text uses is recorded and embedded as well.
        for (std::shared_ptr<const TextLayer>& text : otherLocaleLayers(*page)) layers.push_back(std::move(text));
    }
    const std::optional<std::string> watermarkFamily = watermarkSettingsOf(document.watermark).fontFamily;
    ArchiveFontPlan plan;
    plan.dependencies = fonts.collectDependencies(layers, watermarkFamily);
    // A failed embedding does not stop the save. The faces are cleared, but the dependencies,
    // collected before the try, are still recorded, so the file keeps naming its fonts. An error
    // from collectDependencies is not caught here and does end the save.
    std::string failure;
    try {
        Task<std::vector<EmbeddedFontFace>> embedding = fonts.facesToEmbed(layers, watermarkFamily, plan.dependencies);
        plan.faces = co_await std::move(embedding);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty()) {
        logWarning("[fonts]", "Font embed failed, saving without fonts: " + failure);
        plan.faces.clear();
    }
    co_return plan;
}

}  // namespace

Task<std::string> TessarynProjectService::saveToBytes(EditorDocumentState document, ArchiveSaveOptions options) const {
    Task<ArchiveFontPlan> planning = planFonts(fonts(), document, options);
    const ArchiveFontPlan plan = co_await std::move(planning);
    // The font plan has to be complete first, since buildArchive never suspends and takes the
    // faces as plain data. Its entries are then moved out to the encoder, and archive is not used
    // again.
    ProjectArchive archive = buildArchive(document, options, _stores, plan);
    QFuture<std::string> encoding = encodeProjectArchive(archive.takeEntries());
    co_return co_await encoding;
}

Task<std::filesystem::path> TessarynProjectService::save(EditorDocumentState document, std::filesystem::path path,
                                                         ArchiveSaveOptions options) const {
    // Saving to a path includes metadata whatever the caller set. saveToBytes follows the caller's
    // option, so it is the way to get an archive without EXIF, work path, slices and localization.
    options.includeMetadata = true;
    Task<ArchiveFontPlan> planning = planFonts(fonts(), document, options);
    const ArchiveFontPlan plan = co_await std::move(planning);
    ProjectArchive archive = buildArchive(document, options, _stores, plan);
    QFuture<std::filesystem::path> saving = saveProjectArchive(archive.takeEntries(), std::move(path));
    co_return co_await saving;
}

Task<ArchiveLoadResult> TessarynProjectService::loadFromBytes(std::string bytes, ArchiveLoadOptions options) const {
    // The archive is opened here, before the worker takes over the decoding, so an error from
    // opening reaches the caller through this task too.
    Task<ArchiveLoadResult> loading = loadFromArchive(openProjectArchive(std::move(bytes)), std::move(options));
    co_return co_await std::move(loading);
}

namespace {

// What reading an archive leaves for the process's stores; they change on the thread that loads,
// once every page is built.
struct ArchiveStoreChanges {
    std::vector<EmbeddedUserLut> luts;
    std::vector<EmbeddedPattern> patterns;
    std::optional<std::pair<std::string, std::string>> watermarkLogo;  // asset id, bytes
    std::optional<std::string> cmykProfileId;
    std::vector<EmbeddedFontFace> stagedFonts;
};

// The two halves have different receivers: result goes back to the caller, while changes is used
// up by loadFromArchive and never leaves it.
struct DecodedArchive {
    ArchiveLoadResult result;
    ArchiveStoreChanges changes;
};

// The manifest read and every page built, touching no process-wide store: runs on a worker.
DecodedArchive decodeArchive(OpenedProjectArchive& opened, const ArchiveLoadOptions& options,
                             const TextBoxMeasurer* textMeasurer) {
    ProjectArchiveReader& reader = *opened.reader;
    Json& manifest = opened.manifest;

    DecodedArchive decoded;
    ArchiveStoreChanges& changes = decoded.changes;
    changes.luts = readUserLuts(reader, manifest, decoded.result.leftOut);
    changes.patterns = readUserPatterns(reader);

    DocumentFrame frame;
    if (const Json* mode = memberOf(manifest, "colorMode")) frame.colorMode = documentColorModeFromJson(*mode);
    if (const Json* profile = memberOf(manifest, "cmykProfile")) frame.cmykProfile = CmykProfileRef::fromJson(*profile);
    if (options.acceptEmbeddedFonts)
        changes.stagedFonts = stageEmbeddedFonts(memberOf(manifest, "embeddedFonts"), reader, decoded.result.leftOut);

    // The layer lists, page by page, checked before anything is built.
    const Json* pagesJson = memberOf(manifest, "pages");
    // Entry i holds the layers of page i, or the single top-level list when there is no "pages"
    // key. These are copies, and the pages are built from them rather than from the lists still in
    // the manifest.
    Json lists = Json::array();
    if (pagesJson != nullptr) {
        if (!pagesJson->is_array()) refuse("\"pages\" is not an array");
        // At least one page is required, because the result takes its document from the front of
        // the page list at the end.
        if (pagesJson->empty()) refuse("\"pages\" must not be empty");
        for (size_t i = 0; i < pagesJson->size(); ++i) {
            const Json& page = (*pagesJson)[i];
            if (!page.is_object()) refuse("page " + std::to_string(i) + " is not an object");
            const Json* layers = memberOf(page, "layers");
            if (layers == nullptr || !layers->is_array())
                refuse("page " + std::to_string(i) + " is missing \"layers\"");
            lists.push_back(*layers);
        }
    } else {
        const Json* layers = memberOf(manifest, "layers");
        if (layers == nullptr || !layers->is_array()) throw std::invalid_argument("manifest: \"layers\" is not a list");
        lists.push_back(*layers);
    }
    std::optional<Json> studio = optionalObject(manifest, "studio");
    std::optional<Json> templateMeta = optionalObject(manifest, "template");
    // All pages, the studio section and the template go through one call, so a single map of new
    // ids covers them. It must run before the template is read and before any layer is built, and
    // the localization later needs the same map.
    const RemintMap newIds = remintLayerIds(lists, studio ? &*studio : nullptr, templateMeta ? &*templateMeta : nullptr);
    const DocumentTemplateMetaPtr documentTemplate = templateMeta ? readTemplateMeta(*templateMeta) : nullptr;

    // A missing name falls back to the caller's fallbackName and then to "Untitled", but a name
    // that is not a string throws.
    frame.name = optionalString(manifest, "name", "manifest").value_or(options.fallbackName.value_or("Untitled"));
    frame.canvas = QSizeF(requiredNumber(manifest, "canvasWidth"), requiredNumber(manifest, "canvasHeight"));
    // An unusable dpi is ignored rather than refused: with 0, 20000 or a text value the frame
    // keeps its 96.
    if (const Json* dpi = memberOf(manifest, "dpi"))
        if (const std::optional<double> value = finiteNumber(*dpi); value && *value >= 1 && *value <= 10000)
            frame.dpi = *value;
    if (options.acceptMetadata) {
        std::optional<QByteArray> exif;
        if (std::optional<std::string> block = reader.materialize("metadata/exif.bin"))
            exif = QByteArray::fromStdString(*block);
        // The EXIF entry counts even when the manifest has no "metadata" key, which is why an
        // empty object is passed along with it.
        const Json* metadata = memberOf(manifest, "metadata");
        frame.metadata = DocumentMetadata::fromManifestJson(metadata ? *metadata : Json::object(), std::move(exif));
    }
    if (const Json* light = memberOf(manifest, "globalLight")) frame.globalLight = GlobalLight::fromJson(*light);
    std::optional<WatermarkSettings> watermark;
    if (std::optional<Json> stored = optionalObject(manifest, "watermark"))
        watermark = WatermarkSettings::fromJson(*stored);

    ArchiveLoadResult& result = decoded.result;
    // One context serves all pages, and its skippedLayers is copied into the result only after the
    // last page is built.
    LayerReadContext context;
    if (watermark && watermark->logoAssetId) {
        const std::string entry = watermarkLogoEntry(*watermark->logoAssetId);
        if (std::optional<QByteArray> logo = reader.loadAsset(entry))
            changes.watermarkLogo.emplace(*watermark->logoAssetId, logo->toStdString());
    }
    const AssetLoader loadAsset = [&reader](const std::string& name) { return reader.loadAsset(name); };
    const AlphaChannel::AssetReader readChannel = loadAsset;
    // Builds one page's document from that page's own keys plus the shared frame, watermark and
    // template. A manifest without "pages" carries the page keys at its top level, so the manifest
    // itself can be passed as page.
    const auto documentFor = [&](const Json& page, const Json& layerList, QSizeF canvas) {
        // Checking the canvas first means that an undrawable page fails before any of its layers
        // are read.
        checkDrawableCanvas(canvas);
        EditorDocumentState document;
        document.name = frame.name;
        document.canvasSize = canvas;
        document.dpi = frame.dpi;
        std::vector<LayerPtr> layers = readLayerList(layerList, loadAsset, context);
        if (textMeasurer != nullptr) {
            auto grown =
                growLegacyTextBoxes(std::make_shared<const std::vector<LayerPtr>>(std::move(layers)), *textMeasurer);
            layers = *grown;
        }
        document.layers = std::move(layers);
        // The pointer is used without a check, so a caller must first have found "backgroundFill"
        // to be an object. Both branches below test it before they call.
        document.backgroundFill = FillStyle::fromJson(*memberOf(page, "backgroundFill"));
        if (const Json* transparent = memberOf(page, "isBackgroundTransparent")) {
            if (!transparent->is_boolean())
                throw std::invalid_argument("manifest: \"isBackgroundTransparent\" is not a boolean");
            document.isBackgroundTransparent = transparent->get<bool>();
        }
        if (const Json* padding = memberOf(page, "safeZonePadding")) {
            const std::optional<double> value = finiteNumber(*padding);
            if (!value) throw std::invalid_argument("manifest: \"safeZonePadding\" is not a number");
            document.safeZonePadding = *value;
        }
        if (const Json* guides = memberOf(page, "guides")) document.guides = guidesFromJson(*guides);
        if (const Json* channels = memberOf(page, "alphaChannels"))
            document.alphaChannels = alphaChannelsFromJson(*channels, readChannel);
        if (options.acceptMetadata) {
            if (const Json* slices = memberOf(page, "slices")) document.exportSlices = exportSlicesFromJson(*slices);
            if (const Json* path = memberOf(page, "workPath")) document.workPath = WorkPath::fromJson(*path);
            if (const Json* localization = memberOf(page, "localization"))
                document.localization = readDocumentLocalization(*localization, newIds);
        }
        document.metadata = frame.metadata;
        document.globalLight = frame.globalLight;
        document.colorMode = frame.colorMode;
        document.cmykProfile = frame.cmykProfile;
        // Each page gets its own copy of the watermark settings, whereas the template object is
        // one value shared by all pages.
        if (watermark) document.watermark = std::make_shared<DocumentWatermarkSettings>(*watermark);
        document.templateMeta = documentTemplate;
        return document;
    };

    if (pagesJson == nullptr) {
        if (!memberOf(manifest, "backgroundFill") || !manifest["backgroundFill"].is_object())
            throw std::invalid_argument("manifest: \"backgroundFill\" is not an object");
        // A file without "pages" becomes a single page with a fresh id. Its lock is read from
        // "pageLock", not "lock", and hidden, transition and hold time keep their defaults.
        ArchivePage page;
        page.id = IdGenerator::generate();
        page.name = "Page 1";
        page.document = documentFor(manifest, lists[0], frame.canvas);
        if (const Json* lock = memberOf(manifest, "pageLock")) page.lock = pageLockFromToken(*lock);
        result.pages.push_back(std::move(page));
    } else {
        for (size_t i = 0; i < pagesJson->size(); ++i) {
            const Json& json = (*pagesJson)[i];
            const Json* fill = memberOf(json, "backgroundFill");
            if (fill == nullptr || !fill->is_object())
                refuse("page " + std::to_string(i) + " is missing \"backgroundFill\"");
            ArchivePage page;
            page.id = optionalString(json, "id", "page").value_or(generatedPageId());
            // Unnamed pages are numbered from 1 by position, so the page at index 1 becomes "Page
            // 2" even when the first one has a name.
            page.name = optionalString(json, "name", "page").value_or("Page " + std::to_string(i + 1));
            page.document = documentFor(json, lists[i], ownCanvasSize(json).value_or(frame.canvas));
            if (const Json* lock = memberOf(json, "lock")) page.lock = pageLockFromToken(*lock);
            const Json* hidden = memberOf(json, "hidden");
            // A "hidden" that is not a boolean leaves the page visible instead of stopping the
            // load.
            page.hidden = hidden != nullptr && hidden->is_boolean() && hidden->get<bool>();
            if (const Json* transition = memberOf(json, "transition"))
                page.transition = PageTransition::fromJson(*transition);
            page.holdMs = holdMsOf(json);
            result.pages.push_back(std::move(page));
        }
    }
    // The result's document is a copy of the first page's, and the studio frame count below is
    // checked against that page's canvas.
    result.document = result.pages.front().document;
    result.skippedLayers = context.skippedLayers;

    // Only the id is noted here. The profile itself is read from the archive later, when the
    // stores are updated; other ids remain plain references in the document.
    if (frame.cmykProfile && frame.cmykProfile->id.starts_with("user:")) changes.cmykProfileId = frame.cmykProfile->id;

    // The map is only there because readSideEntries fills one. When the chat is missing or
    // unreadable, find fails and designChat stays unset.
    std::map<std::string, std::string> chat;
    readSideEntries(
        reader, [](const std::string& name) { return name == "ai_chat.json"; }, "[design-chat]", chat);
    if (const auto found = chat.find("ai_chat.json"); found != chat.end()) result.designChat = found->second;
    readSideEntries(
        reader, [](const std::string& name) { return name == "brand.json" || name.starts_with("brand/options/"); },
        "[brand]", result.brandArchive);
    readSideEntries(
        reader,
        [](const std::string& name) {
            return name == "ai_results.json" || name == "ai_results.unreadable.json" || name.starts_with("ai_results/");
        },
        "[ai-results]", result.aiResults);
    result.studio = reconcileStudioMeta(result.document.canvasSize, studio);
    result.appIcon = optionalObject(manifest, "appIcon");
    return decoded;
}

}  // namespace

Task<ArchiveLoadResult> TessarynProjectService::loadFromArchive(OpenedProjectArchive opened,
                                                                ArchiveLoadOptions options) const {
    // A large manifest takes seconds to read and build: on a worker, never the UI thread.
    auto archive = std::make_shared<OpenedProjectArchive>(std::move(opened));
    // The lambda and this coroutine share the archive. The worker uses it first, and the code here
    // touches its reader and what remains of its manifest only after the await.
    OffThreadAwaiter<DecodedArchive> decoding(
        workerPoolExecutor(),
        [archive, options, measurer = _textMeasurer] {
            // A large manifest takes a while to free too: it goes here, on the worker, but for
            // what is read from it on the loading thread afterwards.
            const auto keepOnlyLaterMembers = [&archive] {
                Json later = Json::object();
                // The pointer leads into the manifest that is about to be replaced, so the value
                // must be copied into later before the assignment destroys it.
                if (const Json* dependencies = memberOf(archive->manifest, "fontDeps"))
                    later["fontDeps"] = *dependencies;
                archive->manifest = std::move(later);
            };
            try {
                DecodedArchive decoded = decodeArchive(*archive, options, measurer);
                // Trimming has to follow decodeArchive, which works with pointers into the
                // manifest until it returns.
                keepOnlyLaterMembers();
                return decoded;
            } catch (...) {
                // A failed decode trims the manifest too, so it is freed on the worker on either
                // path before the exception travels on to the waiting load.
                keepOnlyLaterMembers();
                throw;
            }
        });
    DecodedArchive decoded = co_await decoding;
    ArchiveLoadResult result = std::move(decoded.result);
    ArchiveStoreChanges changes = std::move(decoded.changes);

    // The process-wide stores change only once every page is built, on this thread.
    if (changes.watermarkLogo)
        WatermarkLogoCache::instance().putBytes(changes.watermarkLogo->first,
                                                QByteArray::fromStdString(changes.watermarkLogo->second));
    restoreUserPatterns(changes.patterns, _stores.patterns);
    for (const EmbeddedUserLut& lut : changes.luts) _stores.luts.restoreFromBytes(lut.id, lut.name, lut.bytes);
    // The profile is read through the archive's reader, so the archive must live on after the
    // worker is done with it.
    if (changes.cmykProfileId) restoreCmykProfile(*archive->reader, *changes.cmykProfileId, _stores.profiles);
    // The font services are called on this side of the wait, which is why "fontDeps" is the one
    // key that survives the trimming.
    if (const Json* dependencies = memberOf(archive->manifest, "fontDeps"))
        result.fontDeps = fonts().parseDependencies(*dependencies);
    if (!changes.stagedFonts.empty()) {
        Task<std::function<bool(const std::string&)>> testing = localFontFamilyTest(changes.stagedFonts, fonts());
        std::function<bool(const std::string&)> isLocal = co_await std::move(testing);
        // The order of the two waits is fixed: registerFaces needs the finished test, and
        // stagedFonts may be moved away only once localFontFamilyTest has read it.
        Task<void> registering = fonts().registerFaces(std::move(changes.stagedFonts), std::move(isLocal));
        co_await std::move(registering);
    }
    co_return result;
}

}  // namespace vd
