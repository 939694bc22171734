// The program's own files met as the outside input they are: pipes nobody writes to and sparse
// files of gigabytes at the settings file, the state files and the template preview cache, each
// row in a program of its own that meets them as it starts. Each starts within its budget, its
// window answers, it reads none of them whole, and whatever stood there is set aside intact.
#include "support/keep_for_look.h"
#include "support/template_preview_seed.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"
#include "services/showcase/library/showcase_template.h"
#include "vireldeck_app/end_to_end/untrusted_files/untrusted_files_fixture.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace vd::test {
namespace {

using namespace std::chrono_literals;

constexpr qint64 kHugeBytes = 3LL << 30;
// Above the peak of a start that met none of it.
constexpr long kMostExtraPeakKb = 1L << 20;
constexpr double kWorstFreezeMs = 250;
constexpr int kCalmCapMs = 60000;

// The settings the harness gives a program, in a configuration folder of the row's own.
constexpr char kSettings[] =
    "[General]\ntessaryn_mcp_autostart=true\ntessaryn_window_maximized=false\ntessaryn_window_width=1000\n"
    "tessaryn_window_height=700\n";

// Where a row's program keeps its files.
struct StatePlaces {
    QString home;
    QString config;
    QString data() const { return home + QStringLiteral("/.local/share/Vireldeck/Vireldeck"); }
    QString previews() const { return templatePreviewFolder(home + QStringLiteral("/.cache")); }
    QString ini() const { return config + QStringLiteral("/Vireldeck/Vireldeck.ini"); }
};

enum class Fixture { pipe, huge };

// What a row put at one of the program's files. A state file is set aside whole under another
// name once the program has met it; a cache file is replaced.
struct Planted {
    QString path;
    Fixture fixture;
    bool setAside = true;
};

bool isPipe(const QString& path) {
    struct stat info {};
    return ::lstat(path.toLocal8Bit().constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

bool plant(const Planted& planted) {
    QDir().mkpath(QFileInfo(planted.path).path());
    QFile::remove(planted.path);
    if (planted.fixture == Fixture::pipe) return ::mkfifo(planted.path.toLocal8Bit().constData(), 0600) == 0;
    QFile file(planted.path);
    return file.open(QIODevice::WriteOnly) && file.resize(kHugeBytes);
}

bool standsAt(const QString& path, Fixture fixture) {
    return fixture == Fixture::pipe ? isPipe(path) : QFileInfo(path).size() == kHugeBytes;
}

// The entries beside path that set it aside.
QStringList setAsideCopies(const QString& path) {
    const QFileInfo info(path);
    return info.dir().entryList({info.fileName() + QStringLiteral(".damaged-*")},
                                QDir::AllEntries | QDir::System | QDir::Hidden);
}

struct StateRow {
    const char* name;
    // Puts the row's fixture in place before the program starts; answers what it planted.
    std::function<std::vector<Planted>(const StatePlaces&)> prepare;
    // Whether the settings the MCP server starts from survive, so the endpoint must come.
    bool serves = true;
    // Waits for what the row's program must do once its window answers; a failure message or "".
    std::function<std::string(VireldeckProgram&, const StatePlaces&, const std::vector<Planted>&)> then = nullptr;
};

// Every JSON state file the program reads as it starts, in the data folder.
const char* const kStateFiles[] = {
    "vireldeck/recents.json", "recent/files.json",     "user_looks/library.json", "showcase/recent_media.json",
    "brand/library.json",     "watermark/preset.json", "projects/folder.json",    "user_luts/library.json",
    "styles/library.json",    "contours/library.json", "text_styles/library.json",
};

// The first three: a pipe at the file and a sparse file of 3 GB at its backup, so both are met; the
// next three a sparse file of 3 GB; every other a pipe. Then the other files the program reads of
// its own as it starts.
std::vector<Planted> pipesAndHugeStateFiles(const StatePlaces& places) {
    std::vector<Planted> planted;
    for (std::size_t index = 0; index < std::size(kStateFiles); ++index) {
        const QString path = places.data() + QLatin1Char('/') + QString::fromLatin1(kStateFiles[index]);
        planted.push_back({path, index >= 3 && index < 6 ? Fixture::huge : Fixture::pipe});
        if (index < 3) planted.push_back({path + QStringLiteral(".bak"), Fixture::huge});
    }
    for (const char* file : {"fatal_report.json", "fonts/installed.json"})
        planted.push_back({places.data() + QLatin1Char('/') + QString::fromLatin1(file), Fixture::pipe});
    // Compared with the shipped script as the MCP server starts, and replaced.
    planted.push_back({places.home + QStringLiteral("/.vireldeck/bridge/tessaryn_stdio_bridge.mjs"), Fixture::huge, false});
    return planted;
}

// Without the settings the MCP server does not start: the window alone says the start went on.
std::vector<Planted> pipesAtTheSettingsFileAndItsLock(const StatePlaces& places) {
    return {{places.ini(), Fixture::pipe}, {places.ini() + QStringLiteral(".lock"), Fixture::huge}};
}

// The previews of the first templates the Style tab shows, each a pipe; the rest seeded.
std::vector<Planted> pipesInThePreviewCache(const StatePlaces& places) {
    std::vector<Planted> planted;
    for (const ShowcaseTemplate& templ : showcaseTemplateLibrary()) {
        if (!templ.supportsDevice("phone_island", false)) continue;
        planted.push_back({places.previews() + QLatin1Char('/') + QString::fromStdString(templ.id) + ".jpg",
                           Fixture::pipe, false});
        if (planted.size() == 2) break;
    }
    return planted;
}

// The previews are rendered again and stored over the pipes, which hold nothing; a render meanwhile
// is answered.
std::string previewsStoredOverThePipes(VireldeckProgram& program, const StatePlaces&,
                                       const std::vector<Planted>& planted) {
    const QJsonObject rendered = program.callTool(QStringLiteral("render_appicon_showcase"),
                                                  {{QStringLiteral("format"), QStringLiteral("png")}}, kCallCapMs);
    if (rendered.isEmpty() || isError(rendered)) return "the render was not answered: " + dump(rendered);
    const bool stored = QTest::qWaitFor(
        [&] {
            for (const Planted& preview : planted)
                if (isPipe(preview.path) || QImage(preview.path).isNull()) return false;
            return true;
        },
        kProgramStartCapMs);
    for (const Planted& preview : planted)
        keepForLook(QImage(preview.path), QStringLiteral("stored_") + QFileInfo(preview.path).baseName());
    return stored ? "" : "the previews were not stored over the pipes";
}

// The same start with nothing planted: the memory the rows are held to.
const StateRow kPlainStart{"PlainStart", [](const StatePlaces&) { return std::vector<Planted>{}; }};

const StateRow kStateRows[] = {
    {"PipesAndHugeFilesAtTheStateFiles", pipesAndHugeStateFiles},
    {"PipesAtTheSettingsFileAndItsLock", pipesAtTheSettingsFileAndItsLock, false},
    {"PipesInThePreviewCache", pipesInThePreviewCache, true, previewsStoredOverThePipes},
};

// Only the rows named in VD_UNTRUSTED_ROWS (comma-separated) when it is set.
bool chosen(const StateRow& row) {
    const QString names = qEnvironmentVariable("VD_UNTRUSTED_ROWS");
    return names.isEmpty() || names.split(QLatin1Char(',')).contains(QString::fromLatin1(row.name));
}

// Each planted state file set aside whole under another name, none left at its own.
void expectSetAside(const std::vector<Planted>& planted) {
    for (const Planted& file : planted) {
        const QStringList copies = setAsideCopies(file.path);
        if (!file.setAside) {
            EXPECT_EQ(copies.size(), 0) << file.path.toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !standsAt(file.path, file.fixture); }, kCallCapMs))
                << file.path.toStdString() << " was not replaced";
            continue;
        }
        EXPECT_EQ(copies.size(), 1) << file.path.toStdString();
        if (copies.size() != 1) continue;
        EXPECT_TRUE(standsAt(QFileInfo(file.path).dir().filePath(copies.front()), file.fixture))
            << file.path.toStdString();
        EXPECT_FALSE(standsAt(file.path, file.fixture)) << file.path.toStdString();
    }
}

// Runs the row; peakKb receives the program's peak resident memory. With a baseline the peak must
// stay within kMostExtraPeakKb of it.
void runRow(const StateRow& row, std::optional<long> baselineKb, long& peakKb) {
    VireldeckProgram program(buildPath(VD_VIRELDECK_BINARY));
    const QString config = program.home() + QStringLiteral("/config");
    StatePlaces places{program.home(), config};
    program.setEnvironment(QStringLiteral("XDG_CONFIG_HOME"), config);
    QDir().mkpath(QFileInfo(places.ini()).path());
    QFile settings(places.ini());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly) && settings.write(kSettings) > 0);
    settings.close();
    const std::vector<Planted> planted = row.prepare(places);
    for (const Planted& file : planted) ASSERT_TRUE(plant(file)) << file.path.toStdString();

    QElapsedTimer clock;
    clock.start();
    program.start();
    WindowProbe probe;
    ASSERT_TRUE(probe.start(program.process().processId(), kProgramStartCapMs))
        << probe.error() << "\n" << program.log().toStdString();
    const double windowSeconds = double(clock.elapsed()) / 1000;
    if (row.serves) {
        ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.endpointState();
        EXPECT_FALSE(program.callTool(QStringLiteral("get_project"), {}, kCallCapMs).isEmpty());
    }
    // The start stalls now and then before it settles; what counts is the window from then on.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return probe.answeredCount() >= 20 && probe.worstSinceMs(probe.mark() - 1s) < kWorstFreezeMs; },
        kCalmCapMs))
        << probe.summary();
    const WindowProbe::Mark calm = probe.mark();
    if (row.then) EXPECT_EQ(row.then(program, places, planted), "");
    ASSERT_TRUE(program.waitUntilSettled(kCalmCapMs));
    EXPECT_LT(probe.worstSinceMs(calm), kWorstFreezeMs) << probe.summary(calm);
    peakKb = program.peakResidentKb();
    if (baselineKb) EXPECT_LT(peakKb - *baselineKb, kMostExtraPeakKb);
    expectSetAside(planted);
    std::printf("%s: the window came in %.1f s, worst wait %.0f ms once calm; peak %ld MB, settled %ld MB\n",
                row.name, windowSeconds, probe.worstSinceMs(calm), peakKb / 1024, program.residentKb() / 1024);
    if (::testing::Test::HasFailure()) std::printf("%s\n", program.log().right(3000).toStdString().c_str());
}

TEST(OwnStateFiles, EachRowStartsAndItsWindowAnswersAndWhatStoodThereIsSetAsideWhole) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    ASSERT_TRUE(QFile::exists(buildPath(VD_VIRELDECK_BINARY)));
    long baselineKb = 0;
    ASSERT_NO_FATAL_FAILURE(runRow(kPlainStart, std::nullopt, baselineKb));
    for (const StateRow& row : kStateRows) {
        if (!chosen(row)) continue;
        SCOPED_TRACE(row.name);
        long peakKb = 0;
        runRow(row, baselineKb, peakKb);
    }
}

}  // namespace
}  // namespace vd::test
