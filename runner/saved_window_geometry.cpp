#include "runner/saved_window_geometry.h"

#include <QSettings>

#include <cmath>

namespace vd {

namespace {

constexpr auto kMaximizedKey = "tessaryn_window_maximized";
constexpr auto kFullscreenKey = "tessaryn_window_fullscreen";
constexpr auto kWidthKey = "tessaryn_window_width";
constexpr auto kHeightKey = "tessaryn_window_height";

std::optional<double> finite(double value) {
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

std::unique_ptr<QSettings> openHostPreferences() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vireldeck"),
                         QStringLiteral("Vireldeck"));
}

std::optional<bool> preferenceBool(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text == QLatin1String("true") || text == QLatin1String("1")) return true;
        if (text == QLatin1String("false") || text == QLatin1String("0")) return false;
        return std::nullopt;
    }
    default: {
        const std::optional<double> number = preferenceDouble(value);
        if (number == 0.0 || number == 1.0) return *number == 1.0;
        return std::nullopt;
    }
    }
}

std::optional<double> preferenceDouble(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return finite(value.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? finite(number) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

SavedWindowGeometry readSavedWindowGeometry(const QSettings& settings) {
    return {preferenceBool(settings.value(QLatin1String(kMaximizedKey))),
            preferenceBool(settings.value(QLatin1String(kFullscreenKey))),
            preferenceDouble(settings.value(QLatin1String(kWidthKey))),
            preferenceDouble(settings.value(QLatin1String(kHeightKey)))};
}

}  // namespace vd
