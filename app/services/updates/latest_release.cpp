#include "services/updates/latest_release.h"

#include <QRegularExpression>
#include <QString>

namespace vd {

namespace {

// The update framework's elements carry its namespace prefix, e.g. <prefix:version>.
std::optional<QString> namespacedElement(const QString& body, const QString& localName) {
    const QRegularExpression pattern("<([A-Za-z_][\\w.-]*):" + localName +
                                     "(?:\\s[^>]*)?>([\\s\\S]*?)</\\1:" + localName + "\\s*>");
    const auto match = pattern.match(body);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(2).trimmed();
}

std::optional<int64_t> wholeNumber(const QString& text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return static_cast<int64_t>(value);
}

}  // namespace

std::optional<LatestRelease> parseLatestRelease(const std::string& xml) {
    static const QRegularExpression item(R"(<item\b[^>]*>([\s\S]*?)</item>)");
    std::optional<LatestRelease> best;
    auto matches = item.globalMatch(QString::fromStdString(xml));
    while (matches.hasNext()) {
        const QString body = matches.next().captured(1);
        const auto versionText = namespacedElement(body, "version");
        if (!versionText) continue;
        const auto lastPlus = versionText->lastIndexOf('+');
        const auto build = wholeNumber(lastPlus < 0 ? *versionText : versionText->mid(lastPlus + 1));
        if (!build) continue;
        QString shown;
        if (const auto shortVersion = namespacedElement(body, "shortVersionString")) {
            shown = *shortVersion;
        } else {
            const auto firstPlus = versionText->indexOf('+');
            if (firstPlus < 0) continue;
            shown = versionText->left(firstPlus);
        }
        if (shown.isEmpty()) continue;
        if (!best || *build > best->build) best = LatestRelease{shown.toStdString(), *build};
    }
    return best;
}

}  // namespace vd
