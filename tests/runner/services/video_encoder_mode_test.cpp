// A finished video carries the mode every other written document has (0644 less the umask), not
// a temporary file's private 0600.
#include "runner/services/video_encoder_session.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <vector>

namespace vd {
namespace {

TEST(VideoEncoderMode, AFinishedVideoIsReadableByOthersAsTheUmaskAllows) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.mp4").toStdString();
    const mode_t previous = ::umask(022);
    {
        VideoEncoderSession session(path, 64, 64, 30);
        std::vector<uint8_t> rgba(64 * 64 * 4, 0x80);
        session.append(rgba.data(), 0);
        session.finish();
    }
    ::umask(previous);
    struct stat info{};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

}  // namespace
}  // namespace vd
