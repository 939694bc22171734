// The host's video decoder on one end of a messenger and the application's client on the other,
// with clips made by ffmpeg: the frame number is burned into each frame as eight black or white
// stripes (bit i of the number in stripe i, 8 pixels wide), so any decoded frame tells its number.
#pragma once

#include "services/showcase/media/native_video_decoder.h"

#include "fake_showcase_backend_fixture.h"  // settle()
#include "framework/channels/binary_messenger.h"
#include "runner/services/video_decoder.h"

#include <QByteArray>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

namespace vd::test {

class MediaClipFixture : public ::testing::Test {
  protected:
    MediaClipFixture() { BinaryMessenger::link(host, logic); }

    std::string path(const QString& name) const { return temp.filePath(name).toStdString(); }

    // A numbered clip of width × height at fps for seconds, lossless H.264 so the stripes stay exact.
    std::string numberedClip(const QString& name, int fps, double seconds, int width = 64, int height = 36) {
        const QString source =
            QString(
                "color=c=black:s=%1x%2:r=%3:d=%4,format=gray,geq=lum='if(bitand(N\\,pow(2\\,floor(X/8)))\\,255\\,0)'")
                .arg(width)
                .arg(height)
                .arg(fps)
                .arg(seconds);
        return run(name, source, {"-c:v", "libx264", "-preset", "ultrafast", "-qp", "0", "-pix_fmt", "yuv444p"});
    }
    // A lossy clip with B-frames, like a screen recording, of a moving test picture whose top tenth
    // shows the frame number as eight black or white boxes (bit i in the i-th eighth of the width),
    // large enough to survive the encoding and any scaling.
    std::string timedClip(const QString& name, int fps, double seconds, int width, int height) {
        QString source = QString("testsrc2=s=%1x%2:r=%3:d=%4,drawbox=x=0:y=0:w=iw:h=ih/10:color=black:t=fill")
                             .arg(width)
                             .arg(height)
                             .arg(fps)
                             .arg(seconds);
        for (int bit = 0; bit < 8; ++bit) {
            source +=
                QString(",drawbox=x=%1*iw/8:y=0:w=iw/8:h=ih/10:color=white:t=fill:enable='gt(bitand(n\\,%2)\\,0)'")
                    .arg(bit)
                    .arg(1 << bit);
        }
        return run(name, source, {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p"});
    }
    // The number a timedClip frame shows.
    static int boxedNumber(const std::shared_ptr<const EncodableBytes>& rgba, int width, int height) {
        int number = 0;
        const size_t row = static_cast<size_t>(height / 20) * width;
        for (int bit = 0; bit < 8; ++bit) {
            const size_t x = (2 * bit + 1) * width / 16;
            if ((*rgba)[(row + x) * 4 + 1] > 127) number |= 1 << bit;
        }
        return number;
    }
    // A short plain clip of the given size.
    std::string plainClip(const QString& name, int width, int height) {
        return run(name, QString("testsrc2=s=%1x%2:r=5:d=0.4").arg(width).arg(height),
                   {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    }

    // The number burned into an RGBA frame whose rows are `width` pixels (read from row 0).
    static int frameNumber(std::span<const uint8_t> rgba, int width) {
        int number = 0;
        for (int bit = 0; bit < 8 && bit * 8 + 4 < width; ++bit) {
            if (rgba[(bit * 8 + 4) * 4] > 127) number |= 1 << bit;
        }
        return number;
    }
    static int frameNumber(const QByteArray& rgba, int width) {
        return frameNumber(std::span(reinterpret_cast<const uint8_t*>(rgba.constData()), rgba.size()), width);
    }
    static int frameNumber(const std::shared_ptr<const EncodableBytes>& rgba, int width) {
        return frameNumber(*rgba, width);
    }

    QByteArray toolOutput(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(120000);
        return process.readAllStandardOutput();
    }

    BinaryMessenger host;
    BinaryMessenger logic;
    VideoDecoder decoderHost{host};
    NativeVideoDecoder decoder{logic};
    QTemporaryDir temp;

  private:
    std::string run(const QString& name, const QString& source, const QStringList& codec) {
        const std::string out = path(name);
        QProcess process;
        process.start("ffmpeg", QStringList{"-v", "error", "-y", "-f", "lavfi", "-i", source} + codec +
                                    QStringList{QString::fromStdString(out)});
        process.waitForFinished(300000);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return out;
    }
};

}  // namespace vd::test
