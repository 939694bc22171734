/*
 * Builds a batch of looks in two stages: assignSlots decides which family opens each position,
 * then fillSlot drafts that family, has the draft guarded and moves to another family on refusal.
 * The generator in buildIconLooks only decides the slots. Each draft gets its own generator seeded
 * from the batch seed, family and attempt, so its draws don't depend on the other slots.
 * LookBatch::used runs through all slots and keeps the families distinct. A slot that nothing can
 * fill is dropped, so the batch may come out shorter than asked.
 */
#include "services/templates/appicon_looks.h"

#include "engine/generators/noise/seeded_random.h"
#include "services/templates/appicon_guard.h"
#include "services/templates/appicon_palette_math.h"
#include "services/templates/appicon_style_families.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>

namespace vd {
namespace {

using Tone = IconCandidateTone;
using FamilyTest = std::function<bool(const IconStyleFamily&)>;

// The family is the first choice. Tone and predicate also bind a substitute, so a swapped light
// slot stays light and a swapped gradient slot stays a gradient; a pinned slot is a preferred
// family and gets more tries.
struct LookSlot {
    const IconStyleFamily* family = nullptr;
    std::optional<Tone> tone{};
    FamilyTest predicate{};
    bool pinned = false;
};

// Holds references, so palette and options must outlive it. The used set names the families
// currently held by slots, including slots not filled yet.
struct LookBatch {
    const BrandPalette& palette;
    int64_t seed;
    const IconLookOptions& options;
    std::set<IconStyleFamilyId> used{};
};

// Drawn from by index, so the order is part of what a seed means: moving an entry changes the
// decor of existing seeds.
constexpr std::array<IconDecorKind, 10> kForcedDecorKinds{
    IconDecorKind::arcs,    IconDecorKind::rays,    IconDecorKind::rings,    IconDecorKind::orbs, IconDecorKind::waves,
    IconDecorKind::swoosh,  IconDecorKind::ripples, IconDecorKind::glowSpot, IconDecorKind::dots, IconDecorKind::speckles};

// An either-tone family fits a light or a dark slot because its builder can be forced to that
// tone.
bool toneFits(const IconStyleFamily& family, std::optional<Tone> tone) {
    return !tone || family.tone == *tone || family.tone == Tone::either;
}

// Slots are filled by priority until n is reached: the preferred families, or without any the
// flat, light, dark, gradient and dimensional ones, then the rest shuffled. With n = 3 and no
// preference the result is flat, one light and one dark.
std::vector<LookSlot> assignSlots(SeededRandom& random, size_t n, const std::vector<const IconStyleFamily*>& preferred) {
    const auto& families = iconStyleFamilies();
    std::vector<bool> taken(families.size(), false);
    std::vector<LookSlot> lookSlots;
    auto take = [&](const FamilyTest& test) -> const IconStyleFamily* {
        std::vector<size_t> open;
        for (size_t i = 0; i < families.size(); ++i) {
            if (!taken[i] && test(families[i])) open.push_back(i);
        }
        if (open.empty()) return nullptr;
        const size_t pick = open[random.nextInt(open.size())];
        taken[pick] = true;
        return &families[pick];
    };
    for (const IconStyleFamily* family : preferred) {
        if (lookSlots.size() >= n) break;
        lookSlots.push_back(LookSlot{family, std::nullopt, {}, true});
        // Indexing by id works only while the roster lists its families in enum order.
        taken[size_t(family->id)] = true;
    }
    if (preferred.empty()) {
        // Needs no size check, since the caller clamps n to at least 1.
        if (auto* f = take([](const IconStyleFamily& f) { return f.id == IconStyleFamilyId::flat; })) lookSlots.push_back({f});
        for (Tone tone : {Tone::light, Tone::dark}) {
            if (lookSlots.size() >= n) break;
            if (auto* f = take([tone](const IconStyleFamily& f) { return f.tone == tone || f.tone == Tone::either; })) {
                lookSlots.push_back({f, tone});
            }
        }
        const std::vector<FamilyTest> flags{[](const IconStyleFamily& f) { return f.gradientGround; },
                                            [](const IconStyleFamily& f) { return f.dimensional; }};
        for (const FamilyTest& flag : flags) {
            if (lookSlots.size() >= n) break;
            // The test stays in the slot so that fillSlot can hold a replacement family to it.
            if (auto* f = take(flag)) lookSlots.push_back({f, std::nullopt, flag});
        }
    }
    std::vector<const IconStyleFamily*> rest;
    for (size_t i = 0; i < families.size(); ++i) {
        if (!taken[i]) rest.push_back(&families[i]);
    }
    // Fisher-Yates from the back: with four left it swaps at 3, 2 and 1. With none left the first
    // test fails, so the wrapped j is never used.
    for (size_t j = rest.size(); j-- > 1;) std::swap(rest[j], rest[random.nextInt(j + 1)]);
    for (const IconStyleFamily* family : rest) {
        if (lookSlots.size() >= n) break;
        lookSlots.push_back({family});
    }
    return lookSlots;
}

IconCandidateDraft forceDecor(IconCandidateDraft draft, const BrandPalette& palette, SeededRandom& random,
                              IconDecorKind kind) {
    if (draft.decor) {
        draft.decor->kind = kind;
        return draft;
    }
    const uint32_t color = palette_math::pickOf(random, std::vector{palette.accent, palette.secondary});
    const double opacity = 0.22;
    draft.decor = IconDecor{kind, color, opacity, static_cast<int64_t>(random.nextInt(1u << 20))};
    return draft;
}

// One try of one family. The result is fixed by batch, family, tone and attempt, and is empty when
// the guard refuses.
std::optional<IconCandidate> draftAndGuard(const LookBatch& batch, const IconStyleFamily& family,
                                           std::optional<Tone> tone, int attempt) {
    const uint32_t h = derivedLookSeed(batch.seed, family.id, attempt);
    SeededRandom random(h);
    // Only an either-tone family is told which tone to take; the others have theirs built in.
    const std::optional<Tone> force = family.tone == Tone::either ? tone : std::nullopt;
    IconCandidateDraft draft = family.build(batch.palette, random, force);
    // Tint and treatment go before the guard runs, so it judges the draft as it will be used.
    if (batch.options.preserveArtwork) {
        draft.foregroundTint.reset();
        draft.glyphTreatment.reset();
    }
    // The forced decor draws after the build from the same generator, so the rest of the draft
    // matches what the family drew by itself.
    if (batch.options.decorPolicy == IconDecorPolicy::always && !draft.decor) {
        draft = forceDecor(draft, batch.palette, random, kForcedDecorKinds[random.nextInt(kForcedDecorKinds.size())]);
    } else if (batch.options.decorPolicy == IconDecorPolicy::omit) {
        draft.decor.reset();
    }
    const GuardResult guarded = guardCandidate(draft, family);
    if (!guarded.draft) return std::nullopt;
    char hex[16];
    // At least two digits are printed, so taking the first two is valid for small seeds as well: 5
    // gives "05", 0x1a2b3c4d gives "1a".
    std::snprintf(hex, sizeof hex, "%02x", h);
    const std::string id = std::string(iconStyleFamilyName(family.id)) + "_" + std::string(hex, 2);
    // Built from the draft the guard hands back, not from the one passed in.
    return IconCandidate::fromDraft(*guarded.draft, family.id, family.label, id, guarded.inkContrast);
}

std::optional<IconCandidate> fillSlot(LookBatch& batch, const LookSlot& slot) {
    const auto& families = iconStyleFamilies();
    const IconStyleFamily* f = slot.family;
    const int attempts = slot.pinned ? 5 : 3;
    // A pinned family is tried at attempts 0, 1 and 2 before the first swap; another slot swaps
    // after its first refusal.
    const int swapPoint = slot.pinned ? 3 : 1;
    for (int a = 0; a < attempts; ++a) {
        if (auto c = draftAndGuard(batch, *f, slot.tone, a)) return c;
        if (a + 1 < swapPoint) continue;
        std::vector<const IconStyleFamily*> alternatives;
        for (const IconStyleFamily& g : families) {
            // The current family is still in the used set here, so it can't be picked as its own
            // replacement.
            if (!batch.used.contains(g.id) && toneFits(g, slot.tone) && (!slot.predicate || slot.predicate(g))) {
                alternatives.push_back(&g);
            }
        }
        if (alternatives.empty()) break;
        // Picked from the derived seed, not a shared generator, so a swap here shifts no draws in
        // other slots.
        const IconStyleFamily* next = alternatives[derivedLookSeed(batch.seed, f->id, a) % alternatives.size()];
        batch.used.erase(f->id);
        batch.used.insert(next->id);
        f = next;
    }
    // Mono goes first, then the whole roster in order. Tone and predicate no longer filter here,
    // as some look is preferred to an empty slot.
    std::vector<const IconStyleFamily*> lastResort{&iconStyleFamilyById(IconStyleFamilyId::mono)};
    for (const IconStyleFamily& g : families) lastResort.push_back(&g);
    for (const IconStyleFamily* g : lastResort) {
        if (batch.used.contains(g->id)) continue;
        // Attempt 7 lies outside the 0 to 4 used above, so a family refused there gets a different
        // seed now.
        if (auto c = draftAndGuard(batch, *g, slot.tone, 7)) {
            batch.used.erase(f->id);
            batch.used.insert(g->id);
            return c;
        }
    }
    return std::nullopt;
}

}  // namespace

// Unsigned arithmetic wraps by design, and only the low 32 bits of the seed count. Adding 1 to the
// family keeps family 0 from contributing nothing: seed 0, family 0, attempt 0 gives 0x85EBCA6B,
// masked to 0x05EBCA6B.
uint32_t derivedLookSeed(int64_t seed, IconStyleFamilyId family, int attempt) {
    const auto s = static_cast<uint32_t>(static_cast<uint64_t>(seed));
    const uint32_t i = static_cast<uint32_t>(family);
    const uint32_t mixed = (s * 0x9E3779B1u) ^ ((i + 1) * 0x85EBCA6Bu) ^ (static_cast<uint32_t>(attempt) * 0xC2B2AE35u);
    return mixed & 0x3FFFFFFFu;
}

std::vector<IconCandidate> buildIconLooks(const BrandPalette& palette, int64_t count, int64_t seed,
                                          const IconLookOptions& options) {
    // Only the slot generator swaps out a zero seed; the batch below keeps the seed as given.
    SeededRandom random(seed == 0 ? int64_t{0x9E3779B9} : seed);
    const auto& families = iconStyleFamilies();
    if (families.empty()) return {};
    // A count of zero or less still asks for one look, and a count above the roster size asks for
    // one per family.
    const size_t n = size_t(std::clamp<int64_t>(count, 1, int64_t(families.size())));
    std::vector<const IconStyleFamily*> preferred;
    for (IconStyleFamilyId id : options.prefer) {
        if (preferred.size() >= n) break;
        const IconStyleFamily* family = &iconStyleFamilyById(id);
        if (std::find(preferred.begin(), preferred.end(), family) == preferred.end()) preferred.push_back(family);
    }
    const std::vector<LookSlot> lookSlots = assignSlots(random, n, preferred);
    LookBatch batch{palette, seed, options};
    // All families are reserved before any slot is filled, so an early swap can't take one that a
    // later slot holds.
    for (const LookSlot& slot : lookSlots) batch.used.insert(slot.family->id);
    std::vector<IconCandidate> looks;
    for (const LookSlot& slot : lookSlots) {
        if (auto look = fillSlot(batch, slot)) looks.push_back(std::move(*look));
    }
    return looks;
}

}  // namespace vd
