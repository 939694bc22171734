#include "ui/showcase/video_length/showcase_length_edit.h"

#include "framework/providers/provider_container.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/editing/showcase_track_id.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/video_length/showcase_drop_keys_confirm.h"

#include <QPointer>

#include <algorithm>
#include <memory>

namespace vd {

int showcaseKeysPastEnd(const ShowcaseTimeline& timeline, int64_t endMs) {
    int count = 0;
    for (ShowcaseTrackId track : kShowcaseTrackIds) {
        for (const ShowcaseAnyKeyframe& key : showcaseTrackKeys(timeline, track))
            if (key.tMs > endMs) ++count;
    }
    return count;
}

ShowcaseTimeline showcaseWithLength(const ShowcaseTimeline& timeline, int64_t durationMs) {
    ShowcaseSettings settings = timeline.settings;
    settings.durationMs = std::clamp(durationMs, kShowcaseShortestMs, kShowcaseLongestMs);
    return showcaseWithSettings(timeline, settings);
}

void endShowcaseLengthEdit(QWidget* context, ProviderContainer& providers, std::optional<ShowcaseTimeline> start,
                           std::optional<ShowcaseTimeline> final, std::function<void()> done, bool restoreWhileAsking) {
    auto finish = [done]() {
        if (done) done();
    };
    if (!start || !final) {
        finish();
        return;
    }
    const int64_t length = final->settings.durationMs;
    ProviderContainer* container = &providers;
    auto writeBack = [container](const ShowcaseTimeline& value) {
        container->notifier(appIconStudioProvider).setShowcase(value);
    };
    auto commit = [container, writeBack, length](QWidget* where, const ShowcaseTimeline& from) {
        writeBack(from);
        commitShowcaseEdit(
            *container, where,
            [length](const ShowcaseTimeline& current) { return showcaseWithLength(current, length); }, "Video length");
    };

    const int count = showcaseKeysPastEnd(*start, length);
    if (count == 0) {
        if (context) commit(context, *start);
        finish();
        return;
    }

    if (restoreWhileAsking && context) writeBack(*start);

    // The question outlives nothing: whichever comes first, the answer or the closing of
    // `context`, settles the gesture; the other then does nothing.
    auto settled = std::make_shared<bool>(false);
    QPointer<QWidget> alive = context;
    QMetaObject::Connection closing;
    if (context) {
        closing = QObject::connect(context, &QObject::destroyed, [settled, writeBack, from = *start, finish]() {
            if (*settled) return;
            *settled = true;
            // The live Showcase still carries the dragged length and misses keys: put it back.
            writeBack(from);
            finish();
        });
    }
    auto closingHolder = std::make_shared<QMetaObject::Connection>(closing);
    confirmShowcaseDropKeys(context, providers, count,
                            [settled, alive, closingHolder, writeBack, commit, from = *start, finish](bool agreed) {
                                if (*settled) return;
                                *settled = true;
                                QObject::disconnect(*closingHolder);
                                if (alive) {
                                    if (agreed)
                                        commit(alive.data(), from);
                                    else
                                        writeBack(from);
                                }
                                finish();
                            });
}

}  // namespace vd
