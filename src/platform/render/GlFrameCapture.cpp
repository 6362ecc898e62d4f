#include "platform/render/GlFrameCapture.h"

namespace render {

void GlFrameCapture::EndFrame(const GlApi& gl, FrameReader& reader, PixelRect area) {
    ++frame_;
    // Frames read two frames ago or earlier are handed over, oldest first.
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = slots_[(next_ + i) % kSlots];
        if (slot.pending && frame_ - slot.readAt >= kSlots - 1) Deliver(gl, reader, slot);
    }
    std::int64_t stamp = 0;
    if (!reader.WantsFrame(stamp) || area.width <= 0 || area.height <= 0) return;
    Slot& fill = slots_[next_];
    // Still full only when frames were wanted faster than one a frame: that one goes first.
    if (fill.pending) Deliver(gl, reader, fill);
    const std::size_t bytes = std::size_t(area.width) * area.height * 4;
    if (!fill.buffer) gl.GenBuffers(1, &fill.buffer);
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, fill.buffer);
    if (fill.capacity < bytes) {
        gl.BufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_READ);
        fill.capacity = bytes;
    }
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // Into the buffer: on a GPU the call returns at once and the copy lands while the next
    // frames run.
    gl.ReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    fill = {fill.buffer, fill.capacity, area.width, area.height, stamp, true, frame_};
    next_ = (next_ + 1) % kSlots;
}

void GlFrameCapture::Deliver(const GlApi& gl, FrameReader& reader, Slot& slot) {
    slot.pending = false;
    const std::size_t bytes = std::size_t(slot.width) * slot.height * 4;
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    const void* mapped = gl.MapBufferRange(GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(bytes), GL_MAP_READ_BIT);
    if (mapped) {
        // GL's rows lie bottom first: start at the top row and step backwards.
        const std::ptrdiff_t row = std::ptrdiff_t(slot.width) * 4;
        const auto* top = static_cast<const std::uint8_t*>(mapped) + row * (slot.height - 1);
        reader.TakeFrame(slot.stamp, top, slot.width, slot.height, -row);
        gl.UnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void GlFrameCapture::Forget() {
    for (Slot& slot : slots_)
        slot.pending = false;
}

void GlFrameCapture::Release(const GlApi& gl) {
    for (Slot& slot : slots_) {
        if (slot.buffer) gl.DeleteBuffers(1, &slot.buffer);
        slot = {};
    }
}

}  // namespace render
