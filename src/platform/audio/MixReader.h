// A reader of the game's finished sound mix, such as a screen recorder: it gets every block of
// samples the sound system mixes, the very samples the player hears, as they are made.
#pragma once

namespace audio {

class MixReader {
public:
    virtual ~MixReader() = default;
    // On the main thread when the reader is set, and again with 0 when the mix stops for good
    // (the device was unplugged): the mix's sample rate; 0 means no samples will come.
    virtual void MixFormat(int sampleRate) = 0;
    // Mono samples in -1..1, in the order they are heard. Called on the mixer's own thread while
    // a device plays (on the caller's in loopback mode); it must not block. Valid during the
    // call only.
    virtual void TakeMix(const float* samples, int count) = 0;
};

}  // namespace audio
