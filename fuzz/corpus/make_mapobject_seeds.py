#!/usr/bin/env python3
"""Writes the map-object seeds of fuzz_world_chunks: hand-laid chunk-25 records (the layouts of
tests/MapObjects/MapObjectsChunkTest.cpp) in the target's input form: the chunk number, the world
version, then each record as a little-endian u16 length and its bytes.

    python3 fuzz/corpus/make_mapobject_seeds.py fuzz/corpus/fuzz_world_chunks
"""
import struct
import sys

MAP_OBJECTS = 7  # WorldChunk::kMapObjects


class Record:
    def __init__(self):
        self.data = bytearray()

    def byte(self, value):
        self.data.append(value & 0xFF)

    def short(self, value):
        if len(self.data) % 2:
            self.data.append(0)
        self.data += struct.pack('<H', value & 0xFFFF)

    def text(self, value):
        self.data += (value or '').encode('ascii') + b'\0'


def map_object(r, version, kind, name, pictures, linked='', sounds=('', '', ''), flags=0, frames=None):
    r.byte(kind)
    r.text(name)
    r.text('')
    r.byte(kind)
    r.text(linked)
    for place in (10, 20, 30, 40, 50, 60):
        r.short(place)
    if version >= 8:
        r.text('text')
    for gate, sound in zip((10, 106, 108), sounds):
        if version >= gate:
            r.text(sound)
    if version >= 59:
        r.byte(3)
    if version >= 11:
        r.short(flags)
    if version >= 131:
        r.byte(1 if frames else 0)
        for value in (frames or (0, 0, 0, 0, 0)):
            r.short(value)
    r.short(len(pictures))
    for picture in pictures:
        r.text(picture)
    r.short(0)  # media-variant names


def chunk(version, objects):
    r = Record()
    r.byte(25)
    r.short(len(objects))
    for kind, name, pictures, extra in objects:
        map_object(r, version, kind, name, pictures, **extra)
    if version >= 42:
        r.short(0)
    return bytes(r.data)


def seed(version, records):
    out = bytearray([MAP_OBJECTS, version])
    for record in records:
        out += struct.pack('<H', len(record)) + record
    return bytes(out)


OBJECTS = [
    (1, 'bres_wall_stone', ['bres_wall_stone'], {}),
    (20, 'bres_door01', ['bres_door01', '', 'bres_door01-in'],
     {'linked': 'bres_animfire', 'sounds': ('bsnd_dooropen', 'bsnd_doorclose', ''), 'flags': 0x0405}),
    (25, 'bres_teleport', ['bres_tp0', 'bres_tp1', 'bres_tp2', 'bres_tp3'], {'sounds': ('bsnd_hum', '', '')}),
    (33, 'bres_stair02', ['bres_stair02', 'bres_up', 'bres_down'], {'frames': (1, 2, 3, 4, 5)}),
    (9, 'bres_torch', ['bres_torch%d' % i for i in range(16)], {'flags': 0x2000}),
]

if __name__ == '__main__':
    folder = sys.argv[1]
    for version in (7, 10, 59, 108, 133):
        with open('%s/mapobjects-%d.bin' % (folder, version), 'wb') as out:
            out.write(seed(version, [chunk(version, OBJECTS)]))
