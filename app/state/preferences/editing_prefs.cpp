/*
 * Builds, copies and hashes the editor's settings as plain values. Reading starts from the
 * struct's own defaults and replaces what the store can supply, so the defaults are written down
 * in one place, the header.
 */
#include "state/preferences/editing_prefs.h"

#include "framework/prefs/preference_store.h"
#include "framework/values/hash_combine.h"

#include <cmath>
#include <functional>
#include <string>

namespace vd {

EditingPrefs EditingPrefs::copyWith(std::optional<bool> autoSave, std::optional<std::int64_t> interval,
                                    std::optional<bool> snap, std::optional<double> threshold,
                                    std::optional<DocumentSize> size, std::optional<double> dpi,
                                    std::optional<DocumentUnit> unit, std::optional<std::int64_t> recentLimit,
                                    std::optional<bool> embedFonts) const {
    EditingPrefs next = *this;
    // These tests ask whether an argument was given, not what it holds: passing false turns
    // autosave off, and passing 0 for the interval stores 0.
    if (autoSave) next.autoSaveEnabled = *autoSave;
    if (interval) next.autoSaveIntervalSeconds = *interval;
    if (snap) next.snapEnabled = *snap;
    if (threshold) next.snapThresholdPx = *threshold;
    if (size) next.defaultDocumentSize = *size;
    if (dpi) next.defaultDocumentDpi = *dpi;
    if (unit) next.displayUnit = *unit;
    if (recentLimit) next.recentFilesLimit = *recentLimit;
    if (embedFonts) next.embedFontsOnSave = *embedFonts;
    return next;
}

// Covers the same fields as the defaulted operator==. A new field left out here would still let
// equal values hash alike, but values differing in that field alone would collide.
size_t EditingPrefs::hash() const {
    size_t seed = std::hash<bool>{}(autoSaveEnabled);
    seed = hashCombine(seed, std::hash<std::int64_t>{}(autoSaveIntervalSeconds));
    seed = hashCombine(seed, std::hash<bool>{}(snapEnabled));
    seed = hashCombine(seed, hashDouble(snapThresholdPx));
    seed = hashCombine(seed, hashDouble(defaultDocumentSize.width));
    seed = hashCombine(seed, hashDouble(defaultDocumentSize.height));
    seed = hashCombine(seed, hashDouble(defaultDocumentDpi));
    seed = hashCombine(seed, static_cast<size_t>(displayUnit));
    seed = hashCombine(seed, std::hash<std::int64_t>{}(recentFilesLimit));
    return hashCombine(seed, std::hash<bool>{}(embedFontsOnSave));
}

namespace {

// Non-finite numbers never enter a value; they read as not stored.
std::optional<double> finiteDouble(const PreferenceStore& store, std::string_view key) {
    const std::optional<double> value = store.getDouble(std::string(key));
    // NaN compares unequal to itself, so letting one in would make a settings value differ from
    // its own copy under operator==.
    return value && std::isfinite(*value) ? value : std::nullopt;
}

}  // namespace

EditingPrefs EditingPrefs::read(const PreferenceStore& store) {
    // The keys are string views and have no implicit conversion to std::string, hence the explicit
    // copy.
    const auto key = [](std::string_view name) { return std::string(name); };
    EditingPrefs prefs;
    // The fallback is the field's current value, still the default at this point: with no interval
    // stored, autoSaveIntervalSeconds stays 60.
    prefs.autoSaveEnabled = store.getBool(key(autoSaveEnabledKey)).value_or(prefs.autoSaveEnabled);
    prefs.autoSaveIntervalSeconds = store.getInt(key(autoSaveIntervalKey)).value_or(prefs.autoSaveIntervalSeconds);
    prefs.snapEnabled = store.getBool(key(snapEnabledKey)).value_or(prefs.snapEnabled);
    prefs.snapThresholdPx = finiteDouble(store, snapThresholdKey).value_or(prefs.snapThresholdPx);
    const std::optional<double> width = finiteDouble(store, defaultDocWidthKey);
    const std::optional<double> height = finiteDouble(store, defaultDocHeightKey);
    // A stored width of 800 without a usable height leaves the whole size at 1920 x 1080, not 800
    // x 1080.
    if (width && height) prefs.defaultDocumentSize = {*width, *height};
    prefs.defaultDocumentDpi = finiteDouble(store, defaultDocDpiKey).value_or(prefs.defaultDocumentDpi);
    // Two fallbacks meet here: no stored text skips the assignment, and an unknown unit name keeps
    // px.
    if (const std::optional<std::string> unit = store.getString(key(displayUnitKey)))
        prefs.displayUnit = documentUnitFromName(*unit).value_or(prefs.displayUnit);
    prefs.recentFilesLimit = store.getInt(key(recentLimitKey)).value_or(prefs.recentFilesLimit);
    prefs.embedFontsOnSave = store.getBool(key(embedFontsKey)).value_or(prefs.embedFontsOnSave);
    return prefs;
}

}  // namespace vd
