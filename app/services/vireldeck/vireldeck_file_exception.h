// Why a project file cannot be opened.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace vd {

enum class VireldeckFileProblem { tessarynFile, newerVersion, broken };

class VireldeckFileException : public std::runtime_error {
  public:
    explicit VireldeckFileException(VireldeckFileProblem problem, std::optional<std::string> detail = std::nullopt);

    VireldeckFileProblem problem() const { return _problem; }
    const std::optional<std::string>& detail() const { return _detail; }
    // What the user is told.
    std::string refusalMessage() const;

  private:
    VireldeckFileProblem _problem;
    std::optional<std::string> _detail;
};

}  // namespace vd
