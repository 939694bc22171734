// A puppet's pins placed in the layer: rest and dragged points, with rotation arms for pins that
// carry a rotation, and the signature of the pins' rest layout that mesh keys use.
#pragma once

#include <QPointF>
#include <QRectF>

#include <string>
#include <vector>

namespace vd {

struct PuppetSpec;

struct PuppetPinAnchor {
    QPointF rest;
    QPointF target;
    std::vector<QPointF> restArms;    // empty, or right and left of rest
    std::vector<QPointF> targetArms;  // the arms turned about target by the pin's rotation
};

std::vector<PuppetPinAnchor> puppetPinAnchors(const PuppetSpec& spec, const QRectF& rect);
// Each anchor's rest point followed by its rest arms.
std::vector<QPointF> puppetAnchorRestPoints(const PuppetSpec& spec, const QRectF& rect);
// The pin count and an FNV-1a hash of the rest points (to 1e-5) and of which pins rotate.
std::string puppetAnchorSignature(const PuppetSpec& spec);

}  // namespace vd
