// Saving and reopening a project of 50 pictures (200 MB), against zip -0 and unzip on the same
// pictures: the archive code should keep up with the plain tools.
#include "engine/project_archive/project_archive_encoder.h"
#include "engine/project_archive/project_archive_reader.h"
#include "engine/project_archive/project_file_writer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kLayers = 50;
constexpr std::size_t kPictureBytes = 4'000'000;
constexpr double kMegabytes = kLayers * kPictureBytes / 1e6;

const fs::path& workFolder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("vd_project_archive_bench_" + std::to_string(::getpid()));
        fs::create_directories(path / "pictures");
        return path;
    }();
    return folder;
}

// PNG-signed noise: stored, as real pictures are.
const vd::ProjectArchive& project() {
    static const vd::ProjectArchive archive = [] {
        vd::ProjectArchive built;
        std::mt19937_64 random(1);
        for (int i = 0; i < kLayers; ++i) {
            std::string bytes(kPictureBytes, '\0');
            for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
                const std::uint64_t value = random();
                std::memcpy(bytes.data() + at, &value, 8);
            }
            bytes.replace(0, 8, "\x89PNG\r\n\x1a\n", 8);
            const std::string name = "assets/layer_" + std::to_string(i) + ".png";
            std::ofstream(workFolder() / "pictures" / ("layer_" + std::to_string(i) + ".png"), std::ios::binary)
                << bytes;
            built.add(name, std::move(bytes));
        }
        built.add("manifest.json", R"({"version": 4, "layers": []})");
        return built;
    }();
    return archive;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void save() {
    vd::writeProjectFileSafely(workFolder() / "p.tessaryn", vd::encodeProjectArchiveSync(project().entries()));
}

void reopen() {
    vd::OpenedProjectArchive opened = vd::openProjectArchive(readFile(workFolder() / "p.tessaryn"));
    for (const vd::ArchiveEntryInfo& entry : opened.reader->entries())
        if (entry.name.starts_with("assets/")) benchmark::DoNotOptimize(opened.reader->loadAsset(entry.name));
}

template <class F>
double secondsOf(F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
}

void BM_SaveProject(benchmark::State& state) {
    project();
    for (auto _ : state) save();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLayers * kPictureBytes));
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReopenProject(benchmark::State& state) {
    save();
    for (auto _ : state) reopen();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLayers * kPictureBytes));
}
BENCHMARK(BM_ReopenProject)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    project();
    const std::string folder = workFolder().string();
    // Warm the page cache for both sides alike.
    save();
    run("cd '" + folder + "/pictures' && rm -f ../peer.zip && zip -0 -q ../peer.zip *.png");

    std::string encoded;
    const double encodeOnly = secondsOf([&] { encoded = vd::encodeProjectArchiveSync(project().entries()); });
    const double writeOnly = secondsOf([&] { vd::writeProjectFileSafely(workFolder() / "p.tessaryn", encoded); });
    std::printf("save parts: encode %.0f ms, safe write with fsync %.0f ms\n", encodeOnly * 1e3, writeOnly * 1e3);
    encoded.clear();
    const double ours = secondsOf(save);
    const double zipPeer =
        secondsOf([&] { run("cd '" + folder + "/pictures' && rm -f ../peer.zip && zip -0 -q ../peer.zip *.png"); });
    std::printf("save of %.0f MB in 50 layers vs zip -0: ours %.0f MB/s, zip %.0f MB/s, ratio %.2f\n", kMegabytes,
                kMegabytes / ours, kMegabytes / zipPeer, zipPeer / ours);
    // zip never syncs; a save must, so the fair peer syncs its output too.
    const double zipSyncedPeer = secondsOf([&] {
        run("cd '" + folder + "/pictures' && rm -f ../peer.zip && zip -0 -q ../peer.zip *.png && python3 -c " +
            "\"import os; fd = os.open('../peer.zip', os.O_RDONLY); os.fsync(fd)\"");
    });
    std::printf("save of %.0f MB in 50 layers vs zip -0 then fsync: ours %.0f MB/s, zip %.0f MB/s, ratio %.2f\n",
                kMegabytes, kMegabytes / ours, kMegabytes / zipSyncedPeer, zipSyncedPeer / ours);

    const double reopenOurs = secondsOf(reopen);
    const double unzipPeer = secondsOf([&] { run("unzip -p '" + folder + "/peer.zip' > /dev/null"); });
    std::printf("reopen of %.0f MB in 50 layers vs unzip -p: ours %.0f MB/s, unzip %.0f MB/s, ratio %.2f\n", kMegabytes,
                kMegabytes / reopenOurs, kMegabytes / unzipPeer, unzipPeer / reopenOurs);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(workFolder());
    return 0;
}
