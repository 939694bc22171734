// What is selected on the canvas: the layer selection, the selection mask, the layer region
// tools act on, the floating selection, the quick mask and the crop values. The session values
// are defined by the editor runtime and the selection mask engine; here they are held.
#pragma once

#include "framework/providers/providers.h"

#include <QRectF>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace vd {

struct SelectionState {
    std::unordered_set<std::string> ids{};
    // The item the selection started from and the one last added; not set by the document holders.
    std::optional<std::string> anchorId{};
    std::optional<std::string> focusId{};

    // The id sets compare and hash without regard to order.
    bool operator==(const SelectionState& other) const = default;
    size_t hash() const;
};

// The layer selection.
class SelectionNotifier : public Notifier<SelectionState> {
  public:
    SelectionState build(Ref&) override { return {}; }
};

// The shape of a selection mask; the mask engine defines its kinds.
class SelectionRegion {
  public:
    virtual ~SelectionRegion() = default;
    virtual bool equals(const SelectionRegion& other) const = 0;
};
using SelectionRegionPtr = std::shared_ptr<const SelectionRegion>;

// The selection mask holder: none when nothing is selected by region.
class SelectionMaskNotifier : public Notifier<SelectionRegionPtr> {
  public:
    SelectionRegionPtr build(Ref&) override { return nullptr; }
};

class SelectionTargetLayerNotifier : public Notifier<std::optional<std::string>> {
  public:
    std::optional<std::string> build(Ref&) override { return std::nullopt; }
};

// Session values of the editor runtime; absent means no such session is open.
class FloatingSelectionSession;
class QuickMaskSession;
class PendingCropConfirmation;

class FloatingSelectionNotifier : public Notifier<std::shared_ptr<const FloatingSelectionSession>> {
  public:
    std::shared_ptr<const FloatingSelectionSession> build(Ref&) override { return nullptr; }
};

class QuickMaskNotifier : public Notifier<std::shared_ptr<const QuickMaskSession>> {
  public:
    std::shared_ptr<const QuickMaskSession> build(Ref&) override { return nullptr; }
};

// The crop tool's working values; all empty by default.
struct CropState {
    std::optional<QRectF> rect{};
    std::optional<double> angle{};

    bool operator==(const CropState& other) const;
};

class CropNotifier : public Notifier<CropState> {
  public:
    CropState build(Ref&) override { return {}; }
};

class CropConfirmationNotifier : public Notifier<std::shared_ptr<const PendingCropConfirmation>> {
  public:
    std::shared_ptr<const PendingCropConfirmation> build(Ref&) override { return nullptr; }
};

extern const NotifierProvider<SelectionNotifier> selectionProvider;
extern const NotifierProvider<SelectionMaskNotifier> selectionMaskProvider;
extern const NotifierProvider<SelectionTargetLayerNotifier> selectionTargetLayerIdProvider;
extern const NotifierProvider<FloatingSelectionNotifier> floatingSelectionProvider;
extern const NotifierProvider<QuickMaskNotifier> quickMaskProvider;
extern const NotifierProvider<CropNotifier> cropStateProvider;
extern const NotifierProvider<CropConfirmationNotifier> cropConfirmationProvider;

}  // namespace vd
