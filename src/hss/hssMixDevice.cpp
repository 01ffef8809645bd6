/*
 * Checks an open request before storing anything, so a refused one leaves the earlier sizes and
 * callback; setting open_ is left to the caller.
 */
#include "hss/hssMixDevice.h"

int hssMixDevice::Accept(const hssFormat* format, uint32_t requestedFrames, hssMixCallback callback,
                         void* user) {
  if (open_) return kAlreadyOpen;
  if (!format || !callback || (format->channels != 1 && format->channels != 2) || format->rate == 0)
    return kBadFormat;
  bufferCount_ = BufferCount(format->rate, requestedFrames);
  bufferBytes_ = BufferBytes(format->rate, format->channels);
  callback_ = callback;
  user_ = user;
  return kOk;
}
