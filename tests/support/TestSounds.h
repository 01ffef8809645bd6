#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class SSound;

namespace OrvaneTest {

// A sound entry whose record is a RIFF/WAVE image of a constant 16-bit mono sample at 48 kHz.
std::unique_ptr<SSound> WaveEntry(int16_t value, size_t frames);

}  // namespace OrvaneTest
