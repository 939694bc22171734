/*
 * Turns a reason for not opening a project file into two texts: a technical one for what(), built
 * once in the constructor, and a plain sentence for the user, chosen on request. The detail goes
 * into the first text alone.
 */
#include "services/vireldeck/vireldeck_file_exception.h"

namespace vd {
namespace {

std::string nameOf(VireldeckFileProblem problem) {
    switch (problem) {
        case VireldeckFileProblem::tessarynFile:
            return "tessarynFile";
        case VireldeckFileProblem::newerVersion:
            return "newerVersion";
        case VireldeckFileProblem::unreadable:
            return "unreadable";
        case VireldeckFileProblem::tooLarge:
            return "tooLarge";
        case VireldeckFileProblem::noSpace:
            return "noSpace";
        case VireldeckFileProblem::broken:
            // Leaves the switch for the shared return below, so a value outside the enumeration
            // also reads as broken.
            break;
    }
    return "broken";
}

std::string textOf(VireldeckFileProblem problem, const std::optional<std::string>& detail) {
    std::string text = "VireldeckFileException(" + nameOf(problem);
    // With the detail "no project" the text is "VireldeckFileException(broken: no project)";
    // without one it is "VireldeckFileException(broken)".
    if (detail) text.append(": ").append(*detail);
    return text + ")";
}

}  // namespace

// The base is initialised before the members, so textOf reads detail before it is moved into
// _detail.
VireldeckFileException::VireldeckFileException(VireldeckFileProblem problem, std::optional<std::string> detail)
    : std::runtime_error(textOf(problem, detail)), _problem(problem), _detail(std::move(detail)) {}

std::string VireldeckFileException::refusalMessage() const {
    switch (_problem) {
        case VireldeckFileProblem::tessarynFile:
            return "This is a Tessaryn file. Open it in Tessaryn.";
        case VireldeckFileProblem::newerVersion:
            return "This project was saved by a newer version. Update to open it.";
        case VireldeckFileProblem::unreadable:
            return "The project could not be read.";
        case VireldeckFileProblem::tooLarge:
            return "This project is too large to open: it unpacks to more than a project may hold.";
        case VireldeckFileProblem::noSpace:
            return "There is not enough free space on the disk for this project's media.";
        case VireldeckFileProblem::broken:
            break;
    }
    return "This file is damaged or is not a project.";
}

}  // namespace vd
