/*
 * Writes GLB files for the tests and reads the generated ones from disk. The TriangleModel
 * constructor packs the arrays into the binary and describes them in the document; a test may then
 * edit either, and bytes() wraps the result in the container. The container's lengths are computed
 * at that last step, so they stay right after an edit, while the lengths inside the document
 * remain as they were set.
 */
#include "glb_test_files.h"

#include "engine/render3d/glb_loader.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstring>

namespace vd::test {
namespace {

// Adds up to three bytes, and none when the size is already a multiple of 4, zero included.
void pad(std::string& bytes, char with) {
    while (bytes.size() % 4) bytes.push_back(with);
}

// Copies the value in the machine's own byte order, which matches GLB's little-endian words on a
// little-endian host.
void word(QByteArray& out, uint32_t value) {
    out.append(reinterpret_cast<const char*>(&value), 4);
}

}  // namespace

QByteArray glbFile(const nlohmann::json& document, const std::string& bin, bool withBin) {
    return glbFile(document.dump(), bin, withBin);
}

QByteArray glbFile(std::string text, const std::string& bin, bool withBin) {
    // JSON is filled with spaces, which a parser skips. Both paddings must come before the lengths
    // are written, since those count the padded bytes.
    pad(text, ' ');
    std::string data = bin;
    pad(data, '\0');
    QByteArray out;
    word(out, 0x46546C67);
    word(out, 2);
    // Five bytes of text pad to 8, so without a binary the total is 12 + 8 + 8 = 28.
    word(out, static_cast<uint32_t>(12 + 8 + text.size() + (withBin ? 8 + data.size() : 0)));
    word(out, static_cast<uint32_t>(text.size()));
    word(out, 0x4E4F534A);
    out.append(text.data(), static_cast<qsizetype>(text.size()));
    // An empty binary still gets a chunk of length 0; only withBin = false leaves the chunk out.
    if (withBin) {
        word(out, static_cast<uint32_t>(data.size()));
        word(out, 0x004E4942);
        out.append(data.data(), static_cast<qsizetype>(data.size()));
    }
    return out;
}

TriangleModel::TriangleModel(const std::vector<float>& positions, const std::vector<uint16_t>& indices,
                             const std::vector<float>& normals) {
    using nlohmann::json;
    json views = json::array(), accessors = json::array();
    // Appends one array with its view and accessor and returns the accessor's index. The view's
    // length leaves out the padding put before the next array.
    auto add = [&](const void* data, size_t size, int componentType, size_t count, const char* type) {
        pad(bin, '\0');
        views.push_back({{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", size}});
        bin.append(static_cast<const char*>(data), size);
        accessors.push_back({{"bufferView", views.size() - 1}, {"componentType", componentType}, {"count", count}, {"type", type}});
        return accessors.size() - 1;
    };
    json attributes = {{"POSITION", add(positions.data(), positions.size() * 4, 5126, positions.size() / 3, "VEC3")}};
    if (!normals.empty()) attributes["NORMAL"] = add(normals.data(), normals.size() * 4, 5126, normals.size() / 3, "VEC3");
    // The indices come last, so their accessor is number 2 with normals and 1 without; tests that
    // edit accessors by number rely on this.
    const size_t index = add(indices.data(), indices.size() * 2, 5123, indices.size(), "SCALAR");
    // Done before byteLength is taken below: the unit triangle has 36 + 36 + 6 = 78 bytes and
    // declares 80.
    pad(bin, '\0');
    document = {{"asset", {{"version", "2.0"}}},
                {"buffers", json::array({{{"byteLength", bin.size()}}})},
                {"bufferViews", views},
                {"accessors", accessors},
                {"meshes", json::array({{{"primitives", json::array({{{"attributes", attributes}, {"indices", index}}})}}})},
                {"nodes", json::array({{{"mesh", 0}}})},
                {"scenes", json::array({{{"nodes", json::array({0})}}})},
                {"scene", 0}};
}

TriangleModel unitTriangle() {
    return TriangleModel({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, {0, 0, 1, 0, 0, 1, 0, 0, 1});
}

QByteArray editedTriangle(const std::function<void(TriangleModel&)>& edit) {
    // A fresh model for each call, so one case's edit cannot reach the next.
    TriangleModel model = unitTriangle();
    edit(model);
    return model.bytes();
}

std::string glbRefusal(const std::function<void(const QByteArray&)>& read, const QByteArray& bytes,
                       const std::string& passed) {
    try {
        read(bytes);
    } catch (const Glb3DException& error) {
        return error.what();
    }
    return passed;
}

std::vector<std::pair<QString, QByteArray>> generatedModels() {
    const QDir folder(buildPath(VD_TEST_SHOWCASE_MODELS));
    std::vector<std::pair<QString, QByteArray>> models;
    for (const QString& name : folder.entryList({"*.glb"})) {
        QFile file(folder.filePath(name));
        // One unreadable file empties the whole list, so a caller's check of the count fails
        // instead of fewer models being tested.
        if (!file.open(QIODevice::ReadOnly)) return {};
        models.emplace_back(name, file.readAll());
    }
    return models;
}

}  // namespace vd::test
