// The base of every pixel-program wrapper: the program named by an asset is loaded once from the
// canvas's program registry, or the load fails and is never tried again. Without a program there
// is no shader, and each caller draws its fallback. UI thread.
#pragma once

#include <stdexcept>
#include <string>

namespace vd {

struct FragmentProgram;

class FragmentProgramLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class FragmentShaderWrapper {
  public:
    explicit FragmentShaderWrapper(std::string assetName) : _assetName(std::move(assetName)) {}
    virtual ~FragmentShaderWrapper() = default;
    FragmentShaderWrapper(const FragmentShaderWrapper&) = delete;
    FragmentShaderWrapper& operator=(const FragmentShaderWrapper&) = delete;

    // Loads the program unless it is loaded or a load has failed; throws FragmentProgramLoadError
    // when this load fails.
    void preload();
    // As preload, swallowing the failure.
    void ensureReady() noexcept;

    bool isReady() const { return _program != nullptr; }
    bool hasFailed() const { return _failed; }
    const std::string& assetName() const { return _assetName; }

    // Tests: makes every later load fail, or back to loading normally.
    void forceLoadFailureForTesting(bool fail) { _forceFailure = fail; }
    // Tests: back to not loaded and not failed.
    void resetForTesting();

  protected:
    // The loaded program, or null.
    const FragmentProgram* program() const { return _program; }

  private:
    std::string _assetName;
    const FragmentProgram* _program = nullptr;
    bool _failed = false;
    bool _forceFailure = false;
};

}  // namespace vd
