// A Showcase timeline as get_showcase gives it, at the longest length with a lens track of many
// keys: what an agent sends when it keys the focus on every frame or more.
#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace vd::test {

inline constexpr int kLongestShowcaseMs = 30000;

// `timeline` 30 s long whose lens track holds `keys` keys spread evenly over it, each at f/`fStop`
// (keys beyond one a millisecond share times). The other tracks are kept.
inline QJsonObject lensKeyedTimeline(QJsonObject timeline, int keys, double fStop) {
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings.insert(QStringLiteral("duration"), kLongestShowcaseMs);
    QJsonArray lens;
    const double step = keys > 1 ? double(kLongestShowcaseMs) / (keys - 1) : 0;
    for (int i = 0; i < keys; ++i) {
        lens.append(QJsonObject{{QStringLiteral("t"), std::round(i * step)},
                                {QStringLiteral("e"), QStringLiteral("linear")},
                                {QStringLiteral("v"), QJsonObject{{QStringLiteral("fStop"), fStop}}}});
    }
    QJsonObject tracks = timeline.value(QStringLiteral("tracks")).toObject();
    tracks.insert(QStringLiteral("lens"), lens);
    timeline.insert(QStringLiteral("settings"), settings);
    timeline.insert(QStringLiteral("tracks"), tracks);
    return timeline;
}

}  // namespace vd::test
