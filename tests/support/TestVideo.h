/*
 * Encodes a synthetic clip by asking a callback for the colour of each pixel, converting it to
 * YUV, and passing frames through the encoder into the muxer. Setup runs in a fixed order:
 * container, encoder, stream parameters, file, header; then come the frames, a flush and the
 * trailer. A failed library call checked on the way throws, and the owning pointers then release
 * what was already acquired, in reverse order.
 */
#pragma once

// Small MPEG-4 clips written by the tests themselves with libavcodec, so that no sample file is downloaded or kept.
//
//     WriteTestVideo(path, 320, 180, 30, 30, [](int frame, int x, int y) { return Color32(...); });

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/base/Math.h"

namespace Platform::Testing {

using PixelSource = std::function<Color32(int frame, int x, int y)>;

namespace detail {

// Only negative codes are errors; some libav calls, such as avformat_write_header, report success
// with a positive value.
inline void Check(int code, const char* what) {
    if (code < 0) throw std::runtime_error(std::string("test video: ") + what + " failed: " + std::to_string(code));
}

// Adding 0.5 before the truncating cast rounds to nearest: 90.26 gives 90, 239.945 gives 240.
inline std::uint8_t Clamp(double v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v + 0.5)); }

}  // namespace detail

// `frames` frames at `fps` of the picture the source gives, in an .mp4 container (MPEG-4 part 2, 4:2:0).
inline void WriteTestVideo(const std::string& path, int width, int height, int frames, int fps,
                           const PixelSource& pixel) {
    using detail::Check;
    AVFormatContext* format = nullptr;
    Check(avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()), "output");
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> formatOwner(format, [](AVFormatContext* f) {
        // avformat_free_context does not close the file, so it is closed first; pb is still null
        // if a throw came before avio_open.
        if (f->pb) avio_closep(&f->pb);
        avformat_free_context(f);
    });
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) throw std::runtime_error("test video: no MPEG-4 encoder");
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> contextOwner(context, [](AVCodecContext* c) {
        avcodec_free_context(&c);
    });
    context->width = width;
    context->height = height;
    context->time_base = AVRational{1, fps};
    context->framerate = AVRational{fps, 1};
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->gop_size = 10;
    context->bit_rate = 2'000'000;
    // Must be set before the encoder opens, because that is when it decides where its headers go.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(context, codec, nullptr), "encoder");
    Check(avcodec_parameters_from_context(stream->codecpar, context), "parameters");
    stream->time_base = context->time_base;
    Check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "file");
    Check(avformat_write_header(format, nullptr), "header");

    AVFrame* frame = av_frame_alloc();
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frameOwner(frame, [](AVFrame* f) { av_frame_free(&f); });
    frame->format = context->pix_fmt;
    frame->width = width;
    frame->height = height;
    Check(av_frame_get_buffer(frame, 0), "frame");
    AVPacket* packet = av_packet_alloc();
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packetOwner(packet, [](AVPacket* p) { av_packet_free(&p); });

    auto drain = [&] {
        while (true) {
            const int received = avcodec_receive_packet(context, packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
            Check(received, "encode");
            // Writing the header may change the stream's time base. If the muxer picks 1/15360 for
            // 30 fps, timestamp 1 becomes 512.
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            Check(av_interleaved_write_frame(format, packet), "write");
        }
    };
    for (int n = 0; n < frames; ++n) {
        // The encoder may still hold the previous frame's buffer, so this must precede any pixel
        // write.
        Check(av_frame_make_writable(frame), "writable");
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Color32 c = pixel(n, x, y);
                frame->data[0][y * frame->linesize[0] + x] = detail::Clamp(0.257 * c.r + 0.504 * c.g + 0.098 * c.b + 16);
                // One chroma sample serves each 2x2 block, taken from its top-left pixel: (4, 2)
                // is stored at (2, 1), (5, 3) is skipped.
                if (x % 2 == 0 && y % 2 == 0) {
                    frame->data[1][(y / 2) * frame->linesize[1] + x / 2] =
                        detail::Clamp(-0.148 * c.r - 0.291 * c.g + 0.439 * c.b + 128);
                    frame->data[2][(y / 2) * frame->linesize[2] + x / 2] =
                        detail::Clamp(0.439 * c.r - 0.368 * c.g - 0.071 * c.b + 128);
                }
            }
        }
        frame->pts = n;
        Check(avcodec_send_frame(context, frame), "send");
        drain();
    }
    // A null frame ends the input, so the next drain collects delayed packets until end of file;
    // the trailer must follow them.
    Check(avcodec_send_frame(context, nullptr), "flush");
    drain();
    Check(av_write_trailer(format), "trailer");
}

}  // namespace Platform::Testing
