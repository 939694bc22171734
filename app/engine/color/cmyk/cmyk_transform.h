// Single colours between sRGB and a printer profile's CMYK, through the profile's own tables.
// Colours are doubles in [0, 1]. One instance serves one thread at a time (scratch arrays).
#pragma once

#include "layers/document_records/cmyk_profile_ref.h"
#include "engine/color/icc/icc_lut.h"

#include <array>
#include <optional>
#include <string>

namespace vd {

class IccProfile;

class CmykTransform {
  public:
    // None for a profile that is not CMYK, a PCS other than Lab or XYZ, or missing, unreadable
    // or misshapen device-to-PCS and PCS-to-device tables.
    static std::optional<CmykTransform> create(const IccProfile& profile,
                                               CmykIntent intent = CmykIntent::relativeColorimetric);

    void rgbToCmyk(double* cmyk, double r, double g, double b);
    void cmykToRgb(double* rgb, double c, double m, double y, double k);
    // The sRGB colour's L*a*b* under D50; uses neither table.
    void rgbToLab(double* lab, double r, double g, double b) const;
    // The profile's own L*a*b* of the inks, without black-point scaling.
    void cmykToLab(double* lab, double c, double m, double y, double k);

    const std::string& description() const { return _description; }
    const IccLut& aToB() const { return _aToB; }
    const IccLut& bToA() const { return _bToA; }
    bool pcsIsXyz() const { return _pcsIsXyz; }
    const std::optional<std::array<double, 3>>& blackPoint() const { return _blackPoint; }

  private:
    CmykTransform(std::string description, IccLut aToB, IccLut bToA, bool pcsIsXyz);
    void cmykToXyz(const double* cmyk, double* xyz);
    void pcsToCmyk(const double* xyz, double* cmyk);
    std::optional<std::array<double, 3>> findBlackPoint();

    std::string _description;
    IccLut _aToB;
    IccLut _bToA;
    bool _pcsIsXyz;
    std::optional<std::array<double, 3>> _blackPoint;
    std::array<double, 3> _scratch3{};
    std::array<double, 4> _scratch4{};
};

}  // namespace vd
