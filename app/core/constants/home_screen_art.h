// The glyph builders of the system-style home-screen tiles: each draws one piece of a
// glyph as a new path in the 100 x 100 design box.
#pragma once

#include "core/constants/layered_art.h"

#include <QPainterPath>
#include <QPointF>

#include <string>

namespace vd::home_screen_art {

// Half the width of the handset body at t along it: thick at both ends, thin in the middle.
double handsetHalfWidth(double t);

std::string weekdayOf(const HomeScreenNow& now);
std::string dayOf(const HomeScreenNow& now);

QPainterPath folderBack(const ArtCtx&);
QPainterPath folderFront(const ArtCtx&);
QPainterPath folderFold(const ArtCtx&);
QPainterPath mapLand(const ArtCtx&);
QPainterPath mapPark(const ArtCtx&);
QPainterPath mapWater(const ArtCtx&);
QPainterPath mapRoadA(const ArtCtx&);
QPainterPath mapRoadACore(const ArtCtx&);
QPainterPath mapRoadB(const ArtCtx&);
QPainterPath mapRoadBCore(const ArtCtx&);
QPainterPath mapPin(const ArtCtx&);
QPainterPath mapPinDot(const ArtCtx&);
QPainterPath musicNotes(const ArtCtx&);
QPainterPath mailBody(const ArtCtx&);
QPainterPath mailFlap(const ArtCtx&);
QPainterPath mailFlapEdge(const ArtCtx&);
QPainterPath searchGlass(const ArtCtx&);
QPainterPath searchRing(const ArtCtx&);
QPainterPath searchHandle(const ArtCtx&);
QPainterPath handsetBand(const ArtCtx&);
QPainterPath handsetCapA(const ArtCtx&);
QPainterPath handsetCapB(const ArtCtx&);
QPainterPath gear(const ArtCtx&);
QPainterPath gearRing(const ArtCtx&);
QPainterPath noteLines(const ArtCtx&);
QPainterPath clockFace(const ArtCtx&);
QPainterPath clockTicks(const ArtCtx&);
QPainterPath clockHour(const ArtCtx&);
QPainterPath clockMinute(const ArtCtx&);
QPainterPath clockHub(const ArtCtx&);
QPainterPath weatherCloud(const ArtCtx&);
QPainterPath weatherCloudShade(const ArtCtx&);
QPainterPath weatherSun(const ArtCtx&);
QPainterPath weatherRays(const ArtCtx&);
QPainterPath cameraBump(const ArtCtx&);
QPainterPath cameraBody(const ArtCtx&);
QPainterPath cameraLensRing(const ArtCtx&);
QPainterPath cameraGlass(const ArtCtx&);
QPainterPath cameraSpecular(const ArtCtx&);
QPainterPath cameraFlash(const ArtCtx&);
QPainterPath calHeader(const ArtCtx&);
QPainterPath calSeam(const ArtCtx&);
QPainterPath bubble(const ArtCtx&);
QPainterPath bubbleSheen(const ArtCtx&);

// Petal k of eight, turned k x 45 degrees clockwise from the top.
QPainterPath petalAt(int k);
template <int K>
QPainterPath petal(const ArtCtx&) {
    return petalAt(K);
}

}  // namespace vd::home_screen_art
