// The picker's CMYK row for a document in CMYK mode: absent while the profile's proof bakes,
// then the CMYK fields through the profile's transform, rebuilt whenever the proof cache changes.
#pragma once

#include "layers/document_records/cmyk_profile_ref.h"
#include "ui/cmyk_fields/cmyk_inputs.h"
#include "ui/color_picker/cmyk_fields_seam.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

namespace vd {

class CmykProofCache;
class CmykTransform;
class ProviderContainer;

class CmykRow : public CmykFieldsRow {
    Q_OBJECT
  public:
    CmykRow(ProviderContainer& container, CmykProofCache& cache, CmykProfileRef profile, uint32_t color,
            std::function<void(uint32_t)> onColor, QWidget* parent = nullptr);

    void setColor(uint32_t color) override;
    CmykInputs* inputs() const { return _inputs; }

  private:
    void rebuild();

    ProviderContainer& _container;
    CmykProofCache& _cache;
    CmykProfileRef _profile;
    uint32_t _color;
    std::function<void(uint32_t)> _onColor;
    std::shared_ptr<CmykTransform> _transform;
    QPointer<CmykInputs> _inputs;
};

// The builder the picker calls: a row for a CMYK document (its profile, else the built-in
// default), none for an RGB document, which then bakes nothing.
CmykFieldsBuilder cmykFieldsBuilder(CmykProofCache& cache);

}  // namespace vd
