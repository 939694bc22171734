// The real executable in a home of its own, driven as an agent drives it: the protocol's reference
// client over the shipped bridge script, one client run per list of tool calls.
#pragma once

#include "support/test_paths.h"
#include "support/vireldeck_program.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace vd::test {

// Every run starts the bridge and lists the tools; calls without a time-out of their own keep
// the client's default of 60 s.
constexpr int kClientRunCapMs = 180000;
// One second of 1080p video on software GL takes about a minute and a half on a busy machine.
constexpr int kVideoCallCapMs = 900000;

class ProductRoad : public ::testing::Test {
  protected:
    // Skips without a display, node or the client SDK; otherwise starts the program.
    void SetUp() override;

    // Why the test cannot run when one of these programs is missing.
    static std::optional<std::string> missingTool(std::initializer_list<const char*> tools);

    // The answers of `calls`, in order, from one client run; empty when the run failed.
    QJsonArray client(const QJsonArray& calls);
    static QJsonObject call(const QString& name, const QJsonObject& arguments = {}, int timeoutMs = 0);
    // get_showcase's answer for a new project (`seed` given: its icon), once the window has made
    // the starter timeline: a new project has none until the window's Showcase screen seeds it,
    // a moment after new_project answers. Empty when a run failed.
    QJsonObject newProjectShowcase(std::optional<int> seed = std::nullopt);

    // The structured answer of a call that must have succeeded.
    static QJsonObject answerOf(const QJsonValue& result);
    // The error code of a call that must have failed with one.
    static QString errorCodeOf(const QJsonValue& result);
    // The full-size frame a PNG render wrote (its answer's path), after checking it handed back
    // a picture to look at.
    static QImage frameOf(const QJsonValue& result);

    // `timeline` moved to `device`: what a user picks before fitting a template to it.
    static QJsonObject onDevice(QJsonObject timeline, const QString& device);

    VireldeckProgram program{buildPath(VD_VIRELDECK_BINARY)};
    QString node;
};

// Whether the centred square of side `side` varies: a blank or missing picture there is one flat
// colour, a drawn one has edges and shading. Fails the test when it does not.
void expectLivelyCentre(const QImage& frame, int side, const char* what);

}  // namespace vd::test
