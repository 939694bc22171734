// Why a project file cannot be opened.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace vd {

// unreadable: the file itself was refused before its content was looked at (none there, not a
// regular file, too large) or could not be read. tooLarge: its directory says it unpacks to more
// than a project may. noSpace: its media do not fit on the media folder's disk.
enum class VireldeckFileProblem { tessarynFile, newerVersion, broken, unreadable, tooLarge, noSpace };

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
