#!/usr/bin/env python3
"""Writes the seed MIDI files of the binary_content fuzz target to fuzz/seeds/binary_content/.

Small valid files that reach every part of the reader: running status, note-on of velocity 0,
every channel event kind, text and other meta events, system exclusive, tempo changes, two tracks,
SMPTE timing. Run it again after changing it; the files are committed.
"""
import pathlib
import struct


def var_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def event(delta, *data):
    return var_length(delta) + bytes(data)


def meta(delta, kind, data):
    return var_length(delta) + bytes([0xFF, kind]) + var_length(len(data)) + bytes(data)


def text(delta, kind, words):
    return meta(delta, kind, words.encode("utf-8"))


def tempo(delta, us):
    return meta(delta, 0x51, us.to_bytes(3, "big"))


def end(delta=0):
    return meta(delta, 0x2F, b"")


def midi(tracks, division=480, fmt=1):
    out = b"MThd" + struct.pack(">IhhH", 6, fmt, len(tracks), division)
    for body in tracks:
        out += b"MTrk" + struct.pack(">I", len(body)) + body
    return out


def single_track():
    body = tempo(0, 500000) + text(0, 0x03, "Lead")
    body += event(0, 0x90, 60, 100) + event(240, 60, 0)  # running status, velocity 0 releases
    body += event(0, 62, 90) + event(480, 0x80, 62, 64)
    body += event(0, 0x90, 72, 80) + event(96, 72, 0) + end()
    return midi([body], fmt=0)


def two_tracks():
    conductor = text(0, 0x03, "Conductor") + meta(0, 0x58, [4, 2, 24, 8]) + meta(0, 0x59, [0, 0])
    conductor += tempo(0, 600000) + text(960, 0x06, "Chorus") + tempo(0, 400000) + end()
    band = text(0, 0x04, "Piano") + event(0, 0xC0, 5) + event(0, 0xC9, 16) + event(0, 0xB0, 7, 100)
    band += event(0, 0xF0, 3, 0x7E, 0x09, 0xF7) + event(0, 0xE0, 0x00, 0x40)
    band += event(0, 0x91, 84, 100) + event(0, 0x99, 36, 120) + event(120, 0x89, 36, 0)
    band += event(0, 0xA1, 84, 30) + event(0, 0xD1, 40) + event(360, 0x81, 84, 0)
    band += text(0, 0x05, "la") + meta(0, 0x7F, [0x43, 0x10]) + end()
    return midi([conductor, band])


def smpte():
    body = event(1000, 0x90, 100, 100) + event(500, 0x80, 100, 0) + end()
    return midi([body], division=0xE728)


def overlapping():
    body = tempo(0, 500000) + event(0, 0x90, 64, 100) + event(100, 64, 100)
    body += event(100, 0x80, 64, 0) + event(100, 0x80, 64, 0) + tempo(0, 250000)
    body += event(0, 0x90, 122, 1) + event(87, 0x80, 122, 1) + end()
    return midi([body, event(50, 0x90, 96, 70) + event(50, 96, 0) + end()])


def main():
    folder = pathlib.Path(__file__).resolve().parent / "seeds" / "binary_content"
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in [("single_track.mid", single_track()), ("two_tracks.mid", two_tracks()),
                       ("smpte.mid", smpte()), ("overlapping.mid", overlapping())]:
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
