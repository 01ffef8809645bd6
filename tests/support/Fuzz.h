#pragma once

#include <cstddef>
#include <cstdint>

#include "support/FatalHook.h"

// A fuzz target's body runs with the throwing fatal hook: a fatal report is a clean rejection.
#define ORVANE_FUZZ_TARGET(data, size)                                      \
  static void OrvaneFuzzBody(const uint8_t* data, size_t size);             \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                      \
    ::OrvaneTest::SetUpTestProcess();                                       \
    return 0;                                                               \
  }                                                                         \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    try {                                                                   \
      OrvaneFuzzBody(data, size);                                           \
    } catch (const ::OrvaneTest::FatalErrorException&) {                    \
    }                                                                       \
    return 0;                                                               \
  }                                                                         \
  static void OrvaneFuzzBody(const uint8_t* data, size_t size)
