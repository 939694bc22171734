// Small GLB files written in the test: a document and a binary chunk, with helpers for the
// typical one-primitive model.
#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vd::test {

// The container around a JSON document and an optional binary chunk, both padded to 4 bytes.
QByteArray glbFile(const nlohmann::json& document, const std::string& bin, bool withBin = true);
// The same around a document's text as it stands: nesting too deep to write from a value.
QByteArray glbFile(std::string text, const std::string& bin, bool withBin = true);

// A document with one mesh of one primitive whose positions (and normals, when given) are the
// floats of the binary; indices are 16-bit. The caller edits the document before writing it.
struct TriangleModel {
    nlohmann::json document;
    std::string bin;

    TriangleModel(const std::vector<float>& positions, const std::vector<uint16_t>& indices,
                  const std::vector<float>& normals = {});
    QByteArray bytes() const { return glbFile(document, bin); }
};

// The unit triangle in the XY plane with its normals: where most cases start.
TriangleModel unitTriangle();
// Its bytes once edit has changed its document or binary.
QByteArray editedTriangle(const std::function<void(TriangleModel&)>& edit);

// The message read throws (a Glb3DException) for bytes, or `passed` when it throws none.
std::string glbRefusal(const std::function<void(const QByteArray&)>& read, const QByteArray& bytes,
                       const std::string& passed);

// Every model the build's generator made (the shipped devices and props among them), by file
// name; empty when none can be read.
std::vector<std::pair<QString, QByteArray>> generatedModels();

}  // namespace vd::test
