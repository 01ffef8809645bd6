#!/usr/bin/env python3
"""Writes the KTX seeds of fuzz_ktx (no other producer of KTX 1.1 files is at hand)."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz_ktx")


def ktx(gltype, typesize, fmt, internal, base, w, h, levels, kv=b""):
    out = bytes([0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A])
    out += struct.pack("<13I", 0x04030201, gltype, typesize, fmt, internal, base, w, h, 0, 0, 1, len(levels), len(kv))
    out += kv
    for level in levels:
        out += struct.pack("<I", len(level)) + level + b"\0" * (-len(level) % 4)
    return out


def pair(key, value):
    body = key + b"\0" + value
    return struct.pack("<I", len(body)) + body + b"\0" * (-len(body) % 4)


kv = pair(b"KTXorientation", b"S=r,T=d\0") + pair(b"DAXOsize", struct.pack("<ii", 2, 2))
with open(os.path.join(HERE, "rgb565-3x2.ktx"), "wb") as f:
    f.write(ktx(0x8363, 2, 0x1907, 0x8D62, 0x1907, 3, 2, [bytes(range(16)), bytes(4)], kv))
with open(os.path.join(HERE, "etc2-8x4.ktx"), "wb") as f:
    f.write(ktx(0, 1, 0, 0x9278, 0x1908, 8, 4, [bytes(range(32)), bytes(16), bytes(16), bytes(16)]))
