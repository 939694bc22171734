#include "vireldeck_app/end_to_end/hostile_projects/hostile_project_fixture.h"

#include "layers/document/editor_document_state.h"
#include "layers/group/group_layer.h"
#include "layers/smart_object/smart_object_layer.h"
#include "engine/project_archive/project_archive_encoder.h"
#include "engine/project_archive/project_archive_reader.h"
#include "services/project/layer_codec.h"
#include "services/project/service/tessaryn_project_service.h"
#include "services/showcase/library/showcase_starter.h"
#include "services/showcase/media/showcase_screen_media.h"
#include "services/vireldeck/vireldeck_media.h"
#include "services/vireldeck/vireldeck_package.h"
#include "services/vireldeck/vireldeck_project_file.h"
#include "support/settle_task.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <zlib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <random>
#include <stdexcept>

namespace vd::test {
namespace {

void appendChunk(std::string& png, const char* type, const std::string& data) {
    const auto bigEndian = [&png](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(char((value >> shift) & 0xFF));
    };
    bigEndian(std::uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    bigEndian(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// The rows, each a filter byte of 0 and the pixels, deflated one at a time.
std::string deflatedRows(int width, int height, int channels) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK) throw std::runtime_error("deflateInit failed");
    std::string row(1 + std::size_t(width) * channels, char(128));
    row[0] = 0;
    std::string out;
    char buffer[1 << 16];
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = reinterpret_cast<Bytef*>(last ? nullptr : row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

std::string fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll().toStdString();
}

Json pagesOf(const Json& manifest) {
    if (const auto pages = manifest.find("pages"); pages != manifest.end()) return *pages;
    return Json::array({Json{{"layers", manifest.value("layers", Json::array())}}});
}

void outline(const std::vector<LayerPtr>& list, const std::string& indent, std::vector<std::string>& lines) {
    for (const LayerPtr& layer : list) {
        const QRectF bounds = layer->bounds();
        lines.push_back(indent + std::string(layer->kindName()) + " " + layer->name() + " " +
                        std::to_string(std::lround(bounds.width())) + "x" +
                        std::to_string(std::lround(bounds.height())));
        if (const auto* group = dynamic_cast<const GroupLayer*>(layer.get()))
            outline(group->children(), indent + "  ", lines);
        else if (const auto* smart = dynamic_cast<const SmartObjectLayer*>(layer.get()))
            outline(smart->fields().source.content, indent + "  ", lines);
    }
}

}  // namespace

HostileProject HostileProject::plain() {
    EditorDocumentState design;
    design.name = "Plain";
    design.canvasSize = QSizeF(1024, 1024);
    const TessarynProjectService service;
    Task<VireldeckEncoded> encoding =
        encodeVireldeck(Json::object(), std::move(design), VireldeckMediaRule({}), service);
    const VireldeckEncoded encoded = settle(encoding);
    OpenedProjectArchive opened = openProjectArchive(encoded.project);
    HostileProject project;
    project._manifest = opened.manifest;
    for (const ArchiveEntryInfo& entry : opened.reader->entries())
        if (!entry.isDirectory)
            project._entries.emplace_back(entry.name, opened.reader->materialize(entry.name).value_or(std::string()));
    return project;
}

Json& HostileProject::layers() {
    if (_manifest.contains("pages")) return _manifest["pages"][0]["layers"];
    return _manifest["layers"];
}

void HostileProject::addEntry(std::string name, std::string bytes) {
    _entries.emplace_back(std::move(name), std::move(bytes));
}

void HostileProject::showScreenVideo(const std::string& fileName, std::string bytes) {
    const std::string token = vireldeckMediaToken(bytes, fileName);
    const ShowcaseTimeline starter = showcaseStarterTimeline(0xFF3366AAu, "phone_island", ShowcasePoseKey{}, 1.0);
    const ShowcaseTimeline playing = showcaseWithScreenMedia(
        starter, ShowcaseScreenKind::video, std::string(kVireldeckMediaPrefix) + token, ShowcaseScreenSlot::main);
    _manifest["appIcon"] = {{"showcase", playing.toJson()}};
    _media.push_back({token, fileName, std::move(bytes)});
}

void HostileProject::write(const QString& path) const {
    std::vector<ArchiveEntry> entries;
    for (const auto& [name, bytes] : _entries)
        entries.push_back(ArchiveEntry{name, name == "manifest.json" ? _manifest.dump() : bytes});
    const std::string package = writeVireldeckPackage(encodeProjectArchiveSync(entries), _media);
    std::ofstream(path.toStdString(), std::ios::binary) << package;
}

Json layerJson(const std::string& id, const std::string& type, const QRectF& bounds, const Json& own) {
    Json json = {{"id", id},
                 {"name", id},
                 {"isVisible", true},
                 {"isLocked", false},
                 {"opacity", 1.0},
                 {"blendMode", 3},
                 {"transform", {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0}},
                 {"bounds", {bounds.x(), bounds.y(), bounds.width(), bounds.height()}},
                 {"pivotX", 0.5},
                 {"pivotY", 0.5},
                 {"type", type}};
    for (const auto& [key, value] : own.items()) json[key] = value;
    return json;
}

Json generatorJson(const std::string& id, const QRectF& bounds, const Json& recipe) {
    return layerJson(id, "generator", bounds, {{"recipe", recipe}});
}

HostileProject eighteenGenerators() {
    std::vector<Json> recipes;
    for (const char* token : {"clouds", "fibers", "noise", "gradient", "meshGradient", "blobs", "paletteBlocks",
                              "particles", "lightRays", "lensFlare", "pattern", "dotField", "ripples", "pixelDissolve"})
        recipes.push_back({{"family", "pixel"}, {"token", token}});
    recipes.push_back({{"family", "code"}, {"token", "qr"}, {"symbol", {{"data", "https://example.com"}}}});
    recipes.push_back({{"family", "code"}, {"token", "barcode"}});
    recipes.push_back({{"family", "chart"}, {"token", "chart"}, {"kind", "bar"}});
    recipes.push_back({{"family", "art"}, {"token", "flame"}});
    HostileProject project = HostileProject::plain();
    for (std::size_t i = 0; i < recipes.size(); ++i)
        project.layers().push_back(generatorJson(
            "generator" + std::to_string(i), QRectF(double(i % 5) * 200, double(i / 5) * 200, 200, 200), recipes[i]));
    return project;
}

std::vector<std::string> layerOutline(const QString& path) {
    VireldeckPackage package(fileBytes(path));
    const OpenedProjectArchive opened = openProjectArchive(package.readProject());
    const AssetLoader loadAsset = [&opened](const std::string& name) { return opened.reader->loadAsset(name); };
    LayerReadContext context;
    std::vector<std::string> lines;
    for (const Json& page : pagesOf(opened.manifest)) {
        lines.emplace_back("page");
        outline(readLayerList(page.value("layers", Json::array()), loadAsset, context), "", lines);
    }
    return lines;
}

std::string greyPng(int width, int height, bool colour) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    for (const int side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(char((side >> shift) & 0xFF));
    header += std::string{char(8), char(colour ? 2 : 0), char(0), char(0), char(0)};
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", deflatedRows(width, height, colour ? 3 : 1));
    appendChunk(png, "IEND", {});
    return png;
}

std::string noisePng(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 100);
    return bytes.toStdString();
}

}  // namespace vd::test
