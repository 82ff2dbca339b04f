// The desktop's clips: local files demuxed with libavformat, decoded with libavcodec and turned into RGBA frames with
// libswscale, all on the calling (main) thread, one frame ahead of the one shown.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/base/Exception.h"
#include "platform/video/VideoBackend.h"

namespace Platform::Video {

namespace {

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

[[noreturn]] void Fail(const std::string& what, int code) { throw IOException(what + ": " + ErrorText(code)); }

struct FormatDeleter {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

FramePtr NewFrame() {
    FramePtr frame(av_frame_alloc());
    if (!frame) throw InvalidOperationException("libavutil: out of memory");
    return frame;
}

// One open clip. FrameAt pulls frames through Decode until one lies after the asked time, keeps
// that one in next_ and converts the one in shown_ for the caller. Decoding only runs forward, so
// an earlier time goes through Rewind. When the constructor throws, whatever its members already
// own is freed with them.
class FfmpegClip final : public IVideoClip {
public:
    explicit FfmpegClip(const std::string& path) {
        AVFormatContext* raw = nullptr;
        // Local files only: an address that names another protocol ("http:", "concat:") is not fetched.
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        const int opened = avformat_open_input(&raw, path.c_str(), nullptr, &options);
        // avformat_open_input leaves the options it did not use in the dictionary, so it is freed
        // on both outcomes, before Fail can throw.
        av_dict_free(&options);
        if (opened < 0) Fail("Cannot open video " + path, opened);
        // A failed open frees the context itself and leaves raw null, so ownership starts only
        // here.
        format_.reset(raw);
        if (const int code = avformat_find_stream_info(format_.get(), nullptr); code < 0) {
            Fail("Cannot read video " + path, code);
        }
        const AVCodec* codec = nullptr;
        stream_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream_ < 0 || codec == nullptr) throw IOException("No video stream in " + path);
        const AVStream* stream = format_->streams[stream_];
        codec_.reset(avcodec_alloc_context3(codec));
        if (!codec_) throw InvalidOperationException("libavcodec: out of memory");
        if (const int code = avcodec_parameters_to_context(codec_.get(), stream->codecpar); code < 0) {
            Fail("Cannot decode video " + path, code);
        }
        // Must be set before avcodec_open2. With one thread, decoding happens inside the calls
        // made here.
        codec_->thread_count = 1;
        if (const int code = avcodec_open2(codec_.get(), codec, nullptr); code < 0) {
            Fail("Cannot decode video " + path, code);
        }
        if (codec_->width <= 0 || codec_->height <= 0) throw IOException("Video without a picture size: " + path);

        // Shrinks the picture until its longer side fits kMaxFrameSide, and never enlarges it,
        // because scale stops at 1. If the limit were 1000, a 4000x1 picture would get scale 0.25
        // and a height that rounds to 0; the outer max raises it to 1.
        const double scale = std::min(1.0, static_cast<double>(kMaxFrameSide) / std::max(codec_->width, codec_->height));
        width_ = std::max(1, static_cast<int>(std::lround(codec_->width * scale)));
        height_ = std::max(1, static_cast<int>(std::lround(codec_->height * scale)));
        timeBase_ = av_q2d(stream->time_base);
        // The stream counts its duration in its own time base, the container in AV_TIME_BASE units
        // (microseconds), so 2500000 there gives 2.5 seconds. When neither names one, length_
        // stays 0, which length() takes as unknown.
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
            length_ = stream->duration * timeBase_;
        } else if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0) {
            length_ = static_cast<double>(format_->duration) / AV_TIME_BASE;
        }
        packet_.reset(av_packet_alloc());
        if (!packet_) throw InvalidOperationException("libavcodec: out of memory");
        next_ = NewFrame();
        shown_ = NewFrame();
    }

    int width() const override { return width_; }
    int height() const override { return height_; }
    // A file that names no length ends with its last frame.
    double length() const override { return length_ > 0 ? length_ : (ended_ ? lastTime_ : HUGE_VAL); }

    // Shows the last frame whose time is not after seconds. With frames at 0, 0.04 and 0.08,
    // asking for 0.05 converts the one at 0.04 and leaves the one at 0.08 in next_; asking for
    // 0.06 then returns false. False leaves frame untouched, so the caller has to pass the image
    // that the previous call filled.
    bool FrameAt(double seconds, Render::Image& frame) override {
        if (seconds < lastAsked_) Rewind();
        lastAsked_ = seconds;
        bool advanced = false;
        while (true) {
            if (!haveNext_ && !(haveNext_ = Decode(*next_))) break;
            const double at = TimeOf(*next_);
            // While nothing has been shown, the first frame is taken even if its time is after
            // seconds, so the first call already has a picture.
            if (haveShown_ && at > seconds) break;
            // av_frame_move_ref overwrites its target without releasing it, so shown_ has to be
            // emptied first or its buffers would leak.
            av_frame_unref(shown_.get());
            av_frame_move_ref(shown_.get(), next_.get());
            haveNext_ = false;
            haveShown_ = true;
            lastTime_ = at;
            advanced = true;
        }
        if (!haveShown_) throw IOException("The video has no frame");
        if (!advanced && frame.width() == width_ && frame.height() == height_) return false;
        Convert(*shown_, frame);
        return true;
    }

private:
    double TimeOf(const AVFrame& frame) const {
        const std::int64_t pts = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
        if (pts == AV_NOPTS_VALUE) return haveShown_ ? lastTime_ : 0;
        const AVStream* stream = format_->streams[stream_];
        // Times count from the stream's start, so the clip begins at 0: with a time base of 1/1000
        // and a start of 500, a pts of 1500 is second 1.
        const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        return static_cast<double>(pts - start) * timeBase_;
    }

    // The next decoded frame; false at the end of the file.
    bool Decode(AVFrame& into) {
        while (true) {
            // The decoder is asked before it is fed: one packet can give several frames or none,
            // and taking them out first leaves room for the next packet.
            const int received = avcodec_receive_frame(codec_.get(), &into);
            if (received == 0) return true;
            if (received == AVERROR_EOF) {
                ended_ = true;
                return false;
            }
            if (received != AVERROR(EAGAIN)) Fail("Video decoding failed", received);
            if (flushing_) {
                ended_ = true;
                return false;
            }
            const int read = av_read_frame(format_.get(), packet_.get());
            if (read == AVERROR_EOF) {
                flushing_ = true;
                // The null packet starts draining: the decoder hands out the frames it still holds
                // and then reports AVERROR_EOF.
                avcodec_send_packet(codec_.get(), nullptr);
                continue;
            }
            if (read < 0) Fail("Video reading failed", read);
            int sent = 0;
            if (packet_->stream_index == stream_) sent = avcodec_send_packet(codec_.get(), packet_.get());
            // The packet is released before the error test, so nothing stays referenced when Fail
            // throws. Packets of other streams are dropped here too.
            av_packet_unref(packet_.get());
            if (sent < 0 && sent != AVERROR(EAGAIN)) Fail("Video decoding failed", sent);
        }
    }

    void Rewind() {
        if (const int code = av_seek_frame(format_.get(), stream_, format_->streams[stream_]->start_time == AV_NOPTS_VALUE
                                                                        ? 0
                                                                        : format_->streams[stream_]->start_time,
                                           AVSEEK_FLAG_BACKWARD);
            code < 0) {
            Fail("Video seeking failed", code);
        }
        // A drained decoder takes no packets until it is flushed. Flushing also drops frames left
        // from before the seek.
        avcodec_flush_buffers(codec_.get());
        av_frame_unref(next_.get());
        av_frame_unref(shown_.get());
        // haveShown_ must fall as well: otherwise FrameAt would compare the first frame after the
        // seek with the asked time instead of taking it.
        haveNext_ = haveShown_ = flushing_ = ended_ = false;
        lastTime_ = 0;
    }

    void Convert(const AVFrame& source, Render::Image& frame) {
        // sws_getCachedContext takes the old context over: it returns it when sizes and format are
        // unchanged, and otherwise frees it and makes a new one. With get() in place of release(),
        // reset would free a context that is still in use. The source size may change within a
        // file; the output stays width_ by height_.
        scaler_.reset(sws_getCachedContext(scaler_.release(), source.width, source.height,
                                           static_cast<AVPixelFormat>(source.format), width_, height_, AV_PIX_FMT_RGBA,
                                           SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler_) throw IOException("Cannot convert the video's pictures");
        if (frame.width() != width_ || frame.height() != height_) frame = Render::Image(width_, height_);
        static_assert(sizeof(Color32) == 4);
        std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(frame.pixels().data()), nullptr, nullptr, nullptr};
        // RGBA lies in one plane with no gap between rows, so a width of 640 makes rows of 2560
        // bytes.
        int strides[4] = {width_ * 4, 0, 0, 0};
        sws_scale(scaler_.get(), source.data, source.linesize, 0, source.height, planes, strides);
    }

    std::unique_ptr<AVFormatContext, FormatDeleter> format_;
    std::unique_ptr<AVCodecContext, CodecDeleter> codec_;
    std::unique_ptr<AVPacket, PacketDeleter> packet_;
    std::unique_ptr<SwsContext, ScalerDeleter> scaler_;
    FramePtr next_;
    FramePtr shown_;
    int stream_ = -1;
    int width_ = 0;
    int height_ = 0;
    double timeBase_ = 0;
    double length_ = 0;
    double lastAsked_ = 0;
    double lastTime_ = 0;
    bool haveNext_ = false;
    bool haveShown_ = false;
    bool flushing_ = false;
    bool ended_ = false;
};

class FfmpegBackend final : public IVideoBackend {
public:
    FfmpegBackend() {
        // The libraries' own messages about damaged files would go to standard error; our errors say enough.
        static std::once_flag quiet;
        std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    }

    std::unique_ptr<IVideoClip> Open(const std::string& url) override { return std::make_unique<FfmpegClip>(url); }
};

}  // namespace

std::shared_ptr<IVideoBackend> MakeFfmpegBackend() { return std::make_shared<FfmpegBackend>(); }

}  // namespace Platform::Video
