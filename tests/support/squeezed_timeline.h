// A Showcase timeline as get_showcase gives it, cut to a shorter length for a cheap render.
#pragma once

#include <QJsonArray>
#include <QJsonObject>

namespace vd::test {

// `timeline` lasting `durationMs`, every key's time scaled by the same factor, so that each move
// still completes within the new length.
inline QJsonObject squeezedTimeline(QJsonObject timeline, int durationMs) {
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    const double factor = durationMs / settings.value(QStringLiteral("duration")).toDouble();
    settings.insert(QStringLiteral("duration"), durationMs);
    QJsonObject tracks = timeline.value(QStringLiteral("tracks")).toObject();
    for (auto track = tracks.begin(); track != tracks.end(); ++track) {
        QJsonArray keys = track->toArray();
        for (auto key = keys.begin(); key != keys.end(); ++key) {
            QJsonObject scaled = key->toObject();
            scaled.insert(QStringLiteral("t"), qRound(scaled.value(QStringLiteral("t")).toDouble() * factor));
            *key = scaled;
        }
        *track = keys;
    }
    timeline.insert(QStringLiteral("settings"), settings);
    timeline.insert(QStringLiteral("tracks"), tracks);
    return timeline;
}

}  // namespace vd::test
