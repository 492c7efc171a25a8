/*
 * Turns a decoded frame into pixels for display in a chain of steps. `readPlanes` brings the frame
 * to three 8-bit planes, then `convert` crops, scales, turns and writes them into the target. A
 * `Planes` owns no memory: it points into the frame or into one of the converter's three buffers,
 * and holds only until that buffer is laid out again or the frame goes. Scaling and turning hand
 * on the planes they were given when there is nothing to do.
 */
#include "platform/media/private/PictureConverter.h"

#include "platform/graphics/DWImage.h"
#include "platform/media/private/PlaneScaler.h"
#include "platform/runtime/PNNumbers.h"

#include <algorithm>
#include <array>
#include <libyuv.h>

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

/// A picture as a plane of brightness and two of colour, which may have half its width, or half its width and height.
struct PictureConverter::Planes {
    int widthOf(int plane) const { return plane ? AV_CEIL_RSHIFT(width, shiftX) : width; }
    int heightOf(int plane) const { return plane ? AV_CEIL_RSHIFT(height, shiftY) : height; }
    Plane plane(int index) const { return {data[index], stride[index], widthOf(index), heightOf(index)}; }

    /// Planes of another size, laid out in `memory`.
    Planes resized(int newWidth, int newHeight, std::vector<std::uint8_t>& memory) const {
        constexpr int alignment = 64;
        // The copy keeps the colour shifts and the matrix. `memory` must not hold planes that are
        // still to be read, as `resize` may move it.
        Planes planes = *this;
        planes.width = newWidth;
        planes.height = newHeight;
        std::array<std::size_t, 4> offsets{};
        for (int plane = 0; plane < 3; ++plane) {
            // Rounding up to 64 leaves padding after most rows, which `scalePlane` may overwrite:
            // a width of 1001 gets a stride of 1024.
            planes.stride[plane] = FFALIGN(planes.widthOf(plane), alignment);
            offsets[plane + 1] = offsets[plane] + std::size_t(planes.stride[plane]) * planes.heightOf(plane);
        }
        memory.resize(offsets[3] + alignment);
        for (int plane = 0; plane < 3; ++plane)
            planes.data[plane] = memory.data() + offsets[plane];
        return planes;
    }

    /// `part` is in fractions of the size. Its corner moves back to that of a colour sample.
    void crop(const DWRect& part) {
        const auto edge = [](double fraction, int size) {
            return PNSaturate<int>(PNClamp(fraction, 0, 1) * size + .5);
        };
        // At least one column stays, and where colour is halved an odd corner moves back to an
        // even one. Of 101 columns, .33 to .66 gives edges 33 and 67, so `left` is 32 and the
        // width 35.
        const int left = std::min(edge(part.minX(), width), width - 1) >> shiftX << shiftX;
        const int top = std::min(edge(part.minY(), height), height - 1) >> shiftY << shiftY;
        width = std::max(1, edge(part.maxX(), width) - left);
        height = std::max(1, edge(part.maxY(), height) - top);
        for (int plane = 0; plane < 3; ++plane)
            data[plane] +=
                std::ptrdiff_t{stride[plane]} * (plane ? top >> shiftY : top) + (plane ? left >> shiftX : left);
    }

    Planes scaled(int newWidth, int newHeight, bool needsSquareSamples, std::vector<std::uint8_t>& memory) const {
        // A quarter turn swaps the halved side with the full one. 4:2:2 would come out halved in
        // height alone, which `write` has no conversion for, so its colour is first scaled to half
        // the height.
        Planes shape = *this;
        if (needsSquareSamples)
            shape.shiftY = shiftX;
        if (newWidth == width && newHeight == height && shape.shiftY == shiftY)
            return *this;
        const Planes planes = shape.resized(newWidth, newHeight, memory);
        for (int i = 0; i < 3; ++i)
            scalePlane(plane(i), planes.plane(i));
        return planes;
    }

    Planes turned(int quarterTurns, std::vector<std::uint8_t>& memory) const {
        if (quarterTurns == 0)
            return *this;
        // Odd turns swap the sides but keep the shifts, which is right only when both shifts are
        // equal, as `scaled` sees to.
        const Planes planes = quarterTurns % 2 ? resized(height, width, memory) : resized(width, height, memory);
        for (int i = 0; i < 3; ++i)
            libyuv::RotatePlane(data[i], stride[i], planes.data[i], planes.stride[i], widthOf(i), heightOf(i),
                                static_cast<libyuv::RotationMode>(90 * quarterTurns));
        return planes;
    }

    void write(const DWPixelBuffer& target) const {
        // `readPlanes` sets `shiftY` only along with `shiftX`, so there is no fourth case.
        const auto convert = shiftY   ? libyuv::I420ToARGBMatrix
                             : shiftX ? libyuv::I422ToARGBMatrix
                                      : libyuv::I444ToARGBMatrix;
        convert(data[0], stride[0], data[1], stride[1], data[2], stride[2], target.data, target.bytesPerRow, matrix,
                width, height);
    }

    /// The fourth of each is there for swscale, which reads it.
    std::array<std::uint8_t*, 4> data{};
    std::array<int, 4> stride{};
    int width = 0;
    int height = 0;
    int shiftX = 0;
    int shiftY = 0;
    const libyuv::YuvConstants* matrix = nullptr;
};

namespace {

bool isFullRange(const AVFrame& frame) {
    // The YUVJ formats mean full range by themselves, even if the frame leaves its range unset.
    return frame.color_range == AVCOL_RANGE_JPEG || frame.format == AV_PIX_FMT_YUVJ420P ||
           frame.format == AV_PIX_FMT_YUVJ422P || frame.format == AV_PIX_FMT_YUVJ444P;
}

const libyuv::YuvConstants* matrixOf(const AVFrame& frame) {
    const bool isFull = isFullRange(frame);
    if (frame.colorspace == AVCOL_SPC_BT2020_NCL || frame.colorspace == AVCOL_SPC_BT2020_CL)
        return isFull ? &libyuv::kYuvV2020Constants : &libyuv::kYuv2020Constants;
    // A stream that names no matrix has the one of its era.
    const bool isHighDefinition = frame.width >= 1280 || frame.height > 576;
    if (frame.colorspace == AVCOL_SPC_BT709 || frame.colorspace == AVCOL_SPC_SMPTE240M ||
        (frame.colorspace == AVCOL_SPC_UNSPECIFIED && isHighDefinition))
        return isFull ? &libyuv::kYuvF709Constants : &libyuv::kYuvH709Constants;
    return isFull ? &libyuv::kYuvJPEGConstants : &libyuv::kYuvI601Constants;
}

bool isCommonFormat(const AVPixFmtDescriptor& format) {
    constexpr auto rareFlags = AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_BE | AV_PIX_FMT_FLAG_FLOAT;
    // NV12 fails here because both colours share plane 1, 4:1:1 for its quartered width, and 4:4:0
    // because its colour is halved in height but not in width.
    return format.nb_components >= 3 && !(format.flags & rareFlags) && format.comp[1].plane == 1 &&
           format.comp[2].plane == 2 && format.log2_chroma_w <= 1 && format.log2_chroma_h <= format.log2_chroma_w;
}

/// Where a part of the upright picture lies in the stored one.
DWRect turnedBack(DWRect part, int quarterTurns) {
    // Each turn back sends a point (x, y) to (y, 1 - x). For one turn, the part {0, 0, .5, .25}
    // comes from {0, .5, .25, .5}.
    while (quarterTurns-- > 0)
        part = {part.minY(), 1 - part.maxX(), part.height(), part.width()};
    return part;
}

} // namespace

bool PictureConverter::convert(const AVFrame& frame, const DWPixelBuffer& target, int quarterTurns,
                               const DWRect& part) {
    Planes planes;
    if (target.bounds().isEmpty() || !readPlanes(frame, planes))
        return false;
    // Brings the turns to 0 to 3, which `turnedBack` and the rotation need: -1 becomes 3, and 5
    // becomes 1.
    quarterTurns &= 3;
    const bool isOnItsSide = quarterTurns % 2;
    planes.crop(turnedBack(part, quarterTurns));
    // Scaling comes before turning, so a picture on its side is scaled to the target's size with
    // the sides swapped: for 270 by 480 it is made 480 by 270, then turned.
    planes
        .scaled(isOnItsSide ? target.height : target.width, isOnItsSide ? target.width : target.height, isOnItsSide,
                _scaled)
        .turned(quarterTurns, _turned)
        .write(target);
    return true;
}

std::shared_ptr<DWImage> PictureConverter::makeImage(const AVFrame& frame, int width, int height, int quarterTurns) {
    DWBitmap bitmap(width, height);
    return convert(frame, bitmap.pixels(), quarterTurns) ? DWImage::imageWithBitmap(std::move(bitmap)) : nullptr;
}

bool PictureConverter::readPlanes(const AVFrame& frame, Planes& planes) {
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    if (!format || frame.width <= 0 || frame.height <= 0)
        return false;
    // Other layouts settle for the nearest of three: a quartered colour width counts as halved,
    // and height is halved only along with width. `convertRareFormat` picks its output by these
    // shifts.
    planes = {.data = {frame.data[0], frame.data[1], frame.data[2]},
              .stride = {frame.linesize[0], frame.linesize[1], frame.linesize[2]},
              .width = frame.width,
              .height = frame.height,
              .shiftX = std::min<int>(format->log2_chroma_w, 1),
              .shiftY = format->log2_chroma_w && format->log2_chroma_h,
              .matrix = matrixOf(frame)};
    if (!isCommonFormat(*format))
        return convertRareFormat(frame, planes);
    if (format->comp[0].depth > 8)
        reduceToEightBits(planes, format->comp[0].depth);
    return true;
}

void PictureConverter::reduceToEightBits(Planes& planes, int depth) {
    const Planes reduced = planes.resized(planes.width, planes.height, _eightBit);
    // The factor is in 65536ths: for 10 bits it is 16384, a quarter, so 1023 becomes 255. The
    // source stride is halved since libyuv counts it in 16-bit samples.
    for (int i = 0; i < 3; ++i)
        libyuv::Convert16To8Plane(reinterpret_cast<const std::uint16_t*>(planes.data[i]), planes.stride[i] / 2,
                                  reduced.data[i], reduced.stride[i], 1 << (24 - depth), planes.widthOf(i),
                                  planes.heightOf(i));
    planes = reduced;
}

bool PictureConverter::convertRareFormat(const AVFrame& frame, Planes& planes) {
    const auto format = static_cast<AVPixelFormat>(frame.format);
    const AVPixelFormat common = planes.shiftY   ? AV_PIX_FMT_YUV420P
                                 : planes.shiftX ? AV_PIX_FMT_YUV422P
                                                 : AV_PIX_FMT_YUV444P;
    // The old context is given up because swscale either answers the same one, if nothing has
    // changed, or frees it and makes another.
    _rareFormats.reset(sws_getCachedContext(_rareFormats.release(), frame.width, frame.height, format, frame.width,
                                            frame.height, common, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!_rareFormats)
        return false;

    // Between YUV formats swscale keeps the numbers as they are. From anything else it makes limited BT.601.
    const AVPixFmtDescriptor& description = *av_pix_fmt_desc_get(format);
    if ((description.flags & AV_PIX_FMT_FLAG_RGB) || description.nb_components < 3)
        planes.matrix = &libyuv::kYuvI601Constants;
    // `_eightBit` can serve here as well as in `reduceToEightBits`, since a frame goes through
    // only one of the two.
    planes = planes.resized(frame.width, frame.height, _eightBit);
    return sws_scale(_rareFormats.get(), frame.data, frame.linesize, 0, frame.height, planes.data.data(),
                     planes.stride.data()) > 0;
}
