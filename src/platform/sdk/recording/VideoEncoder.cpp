/*
 * Encodes RGBA pictures and mono float samples into a video file with FFmpeg, and copies a
 * finished file into a new one with metadata added. Open sets up the codecs and writes the header;
 * Write and WriteSound then feed the encoders, and Drain moves the finished packets into the
 * container. Finish flushes both encoders, writes the trailer and releases everything through
 * Close. Both tracks share one packet and one container, so the calls on an encoder must not
 * overlap. Sound is optional: when it cannot be set up, the video is recorded without it.
 */
#include "platform/sdk/recording/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace recording {
namespace {

std::string Describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The result is false every time, so a caller can set the message and give up in one return
// statement.
bool Fail(std::string& error, const std::string& what, int code) {
    error = what + " (" + Describe(code) + ")";
    return false;
}

}  // namespace

// Takes the first encoder in the list that this libavcodec was built with, so the order is the
// order of preference. Each goes with the extension of a container that can hold it. With none
// available the returned choice has an empty encoder name.
VideoCodecChoice PickVideoCodec() {
    // The encoders' own statistics and notes are not for the game's log; real errors still show.
    av_log_set_level(AV_LOG_ERROR);
    static const VideoCodecChoice choices[] = {
        {"libx264", ".mp4"}, {"libvpx-vp9", ".webm"}, {"libvpx", ".webm"}, {"mpeg4", ".mp4"}};
    for (const VideoCodecChoice& c : choices)
        if (avcodec_find_encoder_by_name(c.encoder.c_str())) return c;
    return {};
}

// Goes through Finish rather than Close so that the file still gets its trailer; an error has
// nobody to go to here.
VideoEncoder::~VideoEncoder() {
    std::string ignored;
    if (isOpen()) Finish(ignored);
}

// Drops whatever was open before without writing its trailer, so Finish must come first if that
// file is to be kept. The order inside matters: codec settings go in before avcodec_open2, and all
// streams must exist before the header is written.
bool VideoEncoder::Open(const std::string& path, const VideoCodecChoice& choice, int width, int height,
                        int framesPerSecond, int soundRate, std::string& error, std::string* soundNote) {
    Close();
    // The 4:2:0 pixel format has one colour sample for each 2x2 block, so odd sizes are rounded
    // down: 1279x719 becomes 1278x718. A side of 1 becomes 0 and is turned down below.
    width &= ~1;
    height &= ~1;
    if (width < 2 || height < 2 || framesPerSecond <= 0) {
        error = "a " + std::to_string(width) + "x" + std::to_string(height) + " picture cannot be recorded";
        return false;
    }
    const AVCodec* codec = avcodec_find_encoder_by_name(choice.encoder.c_str());
    if (!codec) {
        error = "this libavcodec has no " + choice.encoder + " encoder";
        return false;
    }
    int r = avformat_alloc_output_context2(&format_, nullptr, nullptr, path.c_str());
    if (r < 0 || !format_) return Fail(error, "no container for " + path, r);
    stream_ = avformat_new_stream(format_, nullptr);
    codec_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!stream_ || !codec_ || !frame_ || !packet_) {
        Close();
        error = "out of memory";
        return false;
    }
    codec_->width = width;
    codec_->height = height;
    codec_->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, so the pts given to Write counts frames: at 30 frames per second, pts
    // 45 is shown at 1.5 seconds.
    codec_->time_base = {1, framesPerSecond};
    codec_->framerate = {framesPerSecond, 1};
    // A key frame at least every two seconds, which bounds how far a player must decode after a
    // seek.
    codec_->gop_size = framesPerSecond * 2;
    // The machine runs the game too: the encoder keeps to one thread and x264 to its cheapest
    // preset (no trellis, no B-frames, no lookahead), a third of the work of "veryfast".
    codec_->thread_count = 1;
    if (choice.encoder == "libx264") {
        av_opt_set(codec_->priv_data, "preset", "ultrafast", 0);
        // x264 is given a constant quality and spends the bits it needs; the other encoders below
        // are given a target bit rate instead.
        av_opt_set(codec_->priv_data, "crf", "23", 0);
    } else if (choice.encoder.rfind("libvpx", 0) == 0) {
        av_opt_set(codec_->priv_data, "deadline", "realtime", 0);
        av_opt_set(codec_->priv_data, "cpu-used", "8", 0);
        codec_->bit_rate = 2'000'000;
    } else {
        codec_->bit_rate = 2'000'000;
    }
    // Containers such as MP4 keep the codec's headers once, in the file header, rather than in the
    // stream. The flag has to be set before the encoder is opened to have an effect.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((r = avcodec_open2(codec_, codec, nullptr)) < 0) {
        Close();
        return Fail(error, "the " + choice.encoder + " encoder refused the settings", r);
    }
    avcodec_parameters_from_context(stream_->codecpar, codec_);
    stream_->time_base = codec_->time_base;
    stream_->avg_frame_rate = codec_->framerate;
    frame_->format = codec_->pix_fmt;
    frame_->width = width;
    frame_->height = height;
    if ((r = av_frame_get_buffer(frame_, 0)) < 0) {
        Close();
        return Fail(error, "no frame buffer", r);
    }
    std::string note;
    // A failure here does not fail Open; the reason goes to soundNote, if the caller passed one,
    // and the file gets its picture only.
    if (soundRate > 0 && !OpenSound(soundRate, note) && soundNote) *soundNote = note;
    // The target is first touched here, so settings an encoder refuses leave a file already at
    // that path as it was.
    if ((r = avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
        Close();
        return Fail(error, "cannot write " + path, r);
    }
    if ((r = avformat_write_header(format_, nullptr)) < 0) {
        Close();
        return Fail(error, "cannot start " + path, r);
    }
    headerWritten_ = true;
    return true;
}

// Adds a mono AAC track, or leaves the file without one and says why in the note. Only containers
// whose format name contains "mp4" get sound, so the WebM choices are silent.
bool VideoEncoder::OpenSound(int rate, std::string& note) {
    if (std::string(format_->oformat->name).find("mp4") == std::string::npos) {
        note = "a " + std::string(format_->oformat->name) + " recording is kept without its sound";
        return false;
    }
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec) {
        note = "this libavcodec has no AAC encoder: the recording is kept without its sound";
        return false;
    }
    soundCodec_ = avcodec_alloc_context3(codec);
    soundFrame_ = av_frame_alloc();
    int r = soundCodec_ && soundFrame_ ? 0 : AVERROR(ENOMEM);
    if (r == 0) {
        soundCodec_->sample_fmt = AV_SAMPLE_FMT_FLTP;  // one channel: planar is the plain run of samples
        soundCodec_->sample_rate = rate;
        av_channel_layout_default(&soundCodec_->ch_layout, 1);
        soundCodec_->bit_rate = 96'000;
        soundCodec_->time_base = {1, rate};
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) soundCodec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        r = avcodec_open2(soundCodec_, codec, nullptr);
    }
    if (r == 0) {
        soundFrame_->format = soundCodec_->sample_fmt;
        soundFrame_->sample_rate = rate;
        // The encoder sets its frame size when opened, so the buffer can only be sized now.
        // WriteSound cuts the samples into pieces of this length.
        soundFrame_->nb_samples = soundCodec_->frame_size;
        av_channel_layout_copy(&soundFrame_->ch_layout, &soundCodec_->ch_layout);
        r = av_frame_get_buffer(soundFrame_, 0);
    }
    if (r == 0) {
        // Made last because a stream cannot easily be taken back out of the container: a codec
        // that failed earlier leaves no empty track behind.
        soundStream_ = avformat_new_stream(format_, nullptr);
        if (!soundStream_) r = AVERROR(ENOMEM);
    }
    if (r < 0) {
        note = "the AAC encoder refused " + std::to_string(rate) + " Hz (" + Describe(r) +
               "): the recording is kept without its sound";
        avcodec_free_context(&soundCodec_);
        av_frame_free(&soundFrame_);
        return false;
    }
    avcodec_parameters_from_context(soundStream_->codecpar, soundCodec_);
    soundStream_->time_base = soundCodec_->time_base;
    soundPts_ = 0;
    soundWaiting_.clear();
    return true;
}

bool VideoEncoder::Write(const std::uint8_t* rgba, int width, int height, std::ptrdiff_t stride,
                         std::int64_t pts, std::string& error) {
    if (!isOpen()) {
        error = "no file is open";
        return false;
    }
    // Returns the same converter while the sizes stay the same and makes a new one when they
    // change, so a picture resized in mid-recording is scaled to the size the file was opened
    // with.
    scale_ = sws_getCachedContext(scale_, width, height, AV_PIX_FMT_RGBA, codec_->width, codec_->height,
                                  codec_->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scale_) {
        error = "no conversion from a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
        return false;
    }
    // The encoder may still hold a reference to the previous picture; this gives the frame a
    // buffer of its own before it is overwritten.
    int r = av_frame_make_writable(frame_);
    if (r < 0) return Fail(error, "the frame buffer is busy", r);
    const std::uint8_t* planes[1] = {rgba};
    const int strides[1] = {int(stride)};  // negative for rows bottom first: swscale walks it
    sws_scale(scale_, planes, strides, 0, height, frame_->data, frame_->linesize);
    frame_->pts = pts;
    if ((r = avcodec_send_frame(codec_, frame_)) < 0) return Fail(error, "the encoder refused a frame", r);
    return Drain(codec_, stream_, false, error);
}

// Accepts any number of samples and encodes whole codec frames, keeping the rest for the next
// call. With a frame size of 1024 and 2500 samples waiting, two frames go out, used ends at 2048
// and 452 samples stay. Without a sound track the samples are ignored and the call succeeds.
bool VideoEncoder::WriteSound(const float* samples, std::size_t count, std::string& error) {
    if (!soundCodec_) return true;
    soundWaiting_.insert(soundWaiting_.end(), samples, samples + count);
    const std::size_t size = std::size_t(soundCodec_->frame_size);
    std::size_t used = 0;
    for (; soundWaiting_.size() - used >= size; used += size) {
        int r = av_frame_make_writable(soundFrame_);
        if (r < 0) return Fail(error, "the sound frame is busy", r);
        std::memcpy(soundFrame_->data[0], soundWaiting_.data() + used, size * sizeof(float));
        if (!EncodeSound(int(size), error)) return false;
    }
    soundWaiting_.erase(soundWaiting_.begin(), soundWaiting_.begin() + std::ptrdiff_t(used));
    return true;
}

bool VideoEncoder::EncodeSound(int count, std::string& error) {
    soundFrame_->nb_samples = count;
    soundFrame_->pts = soundPts_;
    // The time base is one sample, so the sound's clock is simply the count of samples encoded so
    // far: frames of 1024 start at 0, 1024, 2048. Gaps must therefore be filled with silence by
    // the caller.
    soundPts_ += count;
    int r = avcodec_send_frame(soundCodec_, soundFrame_);
    if (r < 0) return Fail(error, "the sound encoder refused the samples", r);
    return Drain(soundCodec_, soundStream_, false, error);
}

// Takes packets until the encoder has none ready. One frame sent may yield no packet or several,
// so EAGAIN, which asks for more input, counts as success, as does the end of the stream after a
// flush.
bool VideoEncoder::Drain(AVCodecContext* codec, AVStream* stream, bool flushing, std::string& error) {
    for (;;) {
        int r = avcodec_receive_packet(codec, packet_);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return Fail(error, "the encoder failed", r);
        // The muxer may replace the stream's time base when the header is written. With a codec
        // base of 1/30 and a stream base of 1/15360, pts 30 becomes 15360, still one second.
        av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
        packet_->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, so it can be filled
        // again without an unref.
        r = av_interleaved_write_frame(format_, packet_);
        if (r < 0)
            return Fail(
                error, flushing ? "the last frames could not be written" : "a frame could not be written", r);
    }
}

// Succeeds at once when nothing is open. The first error is the one reported, and the file is
// closed whether or not the flush worked.
bool VideoEncoder::Finish(std::string& error) {
    if (!isOpen()) return true;
    bool ok = true;
    // A null frame tells the encoder that no more input comes, so Drain then gets the packets it
    // was still holding.
    int r = avcodec_send_frame(codec_, nullptr);
    if (r < 0 && r != AVERROR_EOF) ok = Fail(error, "the encoder could not be flushed", r);
    if (ok) ok = Drain(codec_, stream_, true, error);
    if (ok && soundCodec_) {
        // The last, shorter frame of sound; the encoder pads it.
        if (!soundWaiting_.empty() && (r = av_frame_make_writable(soundFrame_)) < 0)
            ok = Fail(error, "the sound frame is busy", r);
        if (ok && !soundWaiting_.empty()) {
            std::memcpy(soundFrame_->data[0], soundWaiting_.data(), soundWaiting_.size() * sizeof(float));
            ok = EncodeSound(int(soundWaiting_.size()), error);
        }
        r = ok ? avcodec_send_frame(soundCodec_, nullptr) : 0;
        if (r < 0 && r != AVERROR_EOF) ok = Fail(error, "the sound encoder could not be flushed", r);
        if (ok) ok = Drain(soundCodec_, soundStream_, true, error);
    }
    // Written even after an earlier failure, so that the packets already stored get the index a
    // player needs; the check of ok keeps a trailer error from replacing the first one.
    if (headerWritten_ && (r = av_write_trailer(format_)) < 0 && ok)
        ok = Fail(error, "the file could not be finished", r);
    Close();
    return ok;
}

// Releases everything and resets the state for another Open; it also serves half-built encoders,
// since FFmpeg's free functions accept null. The output is closed before its context, which does
// not do so itself. The streams belong to the context and are only forgotten here.
void VideoEncoder::Close() {
    if (format_ && format_->pb) avio_closep(&format_->pb);
    avformat_free_context(format_);
    format_ = nullptr;
    stream_ = nullptr;
    avcodec_free_context(&codec_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    sws_freeContext(scale_);
    scale_ = nullptr;
    headerWritten_ = false;
    avcodec_free_context(&soundCodec_);
    av_frame_free(&soundFrame_);
    soundStream_ = nullptr;
    soundWaiting_.clear();
    soundPts_ = 0;
}

// Copies the encoded packets without decoding them, so the picture and sound lose nothing. Each
// failure sets the error and falls through to the shared cleanup at the end; ok turns true only
// once both containers are set up and the packet was allocated.
bool RemuxWithMetadata(const std::string& source, const std::string& target,
                       const std::map<std::string, std::string>& metadata, std::string& error) {
    AVFormatContext* in = nullptr;
    AVFormatContext* out = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVDictionary* options = nullptr;
    bool ok = false;
    int r = avformat_open_input(&in, source.c_str(), nullptr, nullptr);
    if (r < 0) {
        Fail(error, "cannot read " + source, r);
    } else if ((r = avformat_find_stream_info(in, nullptr)) < 0) {
        Fail(error, "cannot read the streams of " + source, r);
    } else if ((r = avformat_alloc_output_context2(&out, nullptr, nullptr, target.c_str())) < 0 || !out) {
        Fail(error, "no container for " + target, r);
    } else {
        ok = packet != nullptr;
        for (unsigned i = 0; ok && i < in->nb_streams; ++i) {
            AVStream* s = avformat_new_stream(out, nullptr);
            if (!s || avcodec_parameters_copy(s->codecpar, in->streams[i]->codecpar) < 0) {
                error = "cannot copy the streams of " + source;
                ok = false;
                break;
            }
            // The tag belongs to the source container; zero lets the new muxer choose one that is
            // valid for its own format.
            s->codecpar->codec_tag = 0;
            s->time_base = in->streams[i]->time_base;
            s->avg_frame_rate = in->streams[i]->avg_frame_rate;
        }
        for (const auto& [key, value] : metadata)
            av_dict_set(&out->metadata, key.c_str(), value.c_str(), 0);
        // MP4 keeps tags of its own choosing only, unless told to keep every one.
        av_dict_set(&options, "movflags", "+use_metadata_tags", 0);
        if (ok && (r = avio_open(&out->pb, target.c_str(), AVIO_FLAG_WRITE)) < 0)
            ok = Fail(error, "cannot write " + target, r);
        if (ok && (r = avformat_write_header(out, &options)) < 0)
            ok = Fail(error, "cannot start " + target, r);
        while (ok && (r = av_read_frame(in, packet)) >= 0) {
            AVStream* from = in->streams[packet->stream_index];
            AVStream* to = out->streams[packet->stream_index];
            av_packet_rescale_ts(packet, from->time_base, to->time_base);
            // The byte position refers to the source file; -1 marks it unknown in the new one.
            packet->pos = -1;
            if ((r = av_interleaved_write_frame(out, packet)) < 0)
                ok = Fail(error, "cannot write " + target, r);
            av_packet_unref(packet);
        }
        if (ok && (r = av_write_trailer(out)) < 0) ok = Fail(error, "cannot finish " + target, r);
    }
    av_dict_free(&options);
    av_packet_free(&packet);
    if (out && out->pb) avio_closep(&out->pb);
    avformat_free_context(out);
    avformat_close_input(&in);
    return ok;
}

}  // namespace recording
