// Project files for the hostile cases: the program's own saved project of a plain design, opened
// as far as its editor archive, with layers and entries added before it is packed again; and the
// outline of a saved file's layers that a case compares before and after the program saved it.
#pragma once

#include "framework/values/json.h"
#include "services/vireldeck/vireldeck_package.h"

#include <QRectF>
#include <QString>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace vd::test {

class HostileProject {
  public:
    // The plain 1024 x 1024 design of no layer, as the program saves it.
    static HostileProject plain();

    Json& manifest() { return _manifest; }
    // The first page's layer list.
    Json& layers();
    void addEntry(std::string name, std::string bytes);
    // The Showcase plays the video on the phone's screen, carried inside the file as the program
    // carries its media.
    void showScreenVideo(const std::string& fileName, std::string bytes);
    // Packs the project into a project file at path.
    void write(const QString& path) const;

  private:
    Json _manifest;
    std::vector<std::pair<std::string, std::string>> _entries;  // in archive order, the manifest's included
    std::vector<VireldeckMediaEntry> _media;
};

// A layer's map as the codec writes its common members, with the kind's own members added.
Json layerJson(const std::string& id, const std::string& type, const QRectF& bounds, const Json& own = Json::object());

// A generator layer of the recipe.
Json generatorJson(const std::string& id, const QRectF& bounds, const Json& recipe);

// The plain project the cases measure against: eighteen generators of every family in a grid.
HostileProject eighteenGenerators();

// "kind name width x height" of every layer of every page of a project file as the program's
// reader builds it, nested layers indented below their holder, pages separated by "page"; what
// saving must keep. The sizes are the layers' bounds, so a group's are those it derives from its
// children (the reader takes no other) and a change to what they derive from shows.
std::vector<std::string> layerOutline(const QString& path);

// A PNG of width x height grey pixels, deflated as it is written, so even a huge one costs little
// memory to make.
std::string greyPng(int width, int height, bool colour = false);
// A PNG of random colours (it does not compress).
std::string noisePng(int width, int height);

}  // namespace vd::test
