#!/usr/bin/env python3
# Writes the seeds of fuzz_gamedata: small databases with raw-bitmap records and a world header.
# Run from this folder: python3 make_gamedata_seeds.py
import struct

def pdb(records):
    header = bytearray(78)
    header[0:10] = b"OrvaneData"
    struct.pack_into(">HH", header, 32, 0, 1)
    header[60:64] = b"OrvD"
    header[64:68] = b"Orva"
    struct.pack_into(">H", header, 76, len(records))
    out = bytearray(header)
    offset = 78 + 8 * len(records)
    offsets = []
    for rid, data in records:
        offset = (offset + 3) & ~3
        offsets.append(offset)
        offset += len(data) + 2
    for (rid, data), at in zip(records, offsets):
        out += struct.pack(">IHH", at, 0, rid)
    for (rid, data), at in zip(records, offsets):
        out += bytes(at - len(out)) + data + b"\0\0"
    return bytes(out)

def raw(fmt, width, height, indexes, palette):
    body = struct.pack("<BBHHH", fmt, 0, width, height, 0) + bytes(indexes)
    if len(indexes) % 2:
        body += b"\0"
    return body + b"".join(struct.pack("<H", c) for c in palette)

def world_header(version):
    body = struct.pack("<i", 0) + bytes([0x9E, 0x49, 0x11, version, 1, 40])
    body += b"Vale\0base\0\0"
    if version >= 119:
        body += bytes([1])
    if version >= 122:
        body += bytes([0])
    if len(body) % 2:
        body += b"\0"
    return body + struct.pack("<HH", 0, 0) + b"\0"

seeds = {
    "pictures.pdb": pdb([(3090, raw(0, 3, 3, [0, 1, 2, 1, 0, 1, 2, 1, 0], [0xF800, 0x07E0, 0xFFFF])),
                         (3091, raw(1, 4, 4, [0, 1, 1, 0], [1, 2, 3, 4, 5, 6, 7, 8])),
                         (3092, raw(2, 4, 2, [1, 0, 0, 0], [9] * 8))]),
    "world.pdb": pdb([(3999, world_header(133)), (4000, raw(0, 1, 1, [0], [0x1234]))]),
    "old-world.pdb": pdb([(3999, world_header(100))]),
}
for name, data in seeds.items():
    with open("fuzz_gamedata/" + name, "wb") as f:
        f.write(data)
