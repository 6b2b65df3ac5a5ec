#!/usr/bin/env python3
"""Writes the seed files of the fuzzers into tests/fuzz/corpus/, one for each way a file can be
read or can be wrong. Each seed starts with the two bytes that say how the file reads (see
FuzzedFile.h), then the file; a table file's seed starts with a byte more, before them, that
chooses the table expected (see TableFileFuzzer.cpp).

usage: python3 tests/fuzz/make-seeds.py
"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))

# The first byte of a seed: how the file reads.
PLAIN = 0x00          # every read delivers what is asked for; no size announced
CHUNK = 0x05          # five bytes a read at most
FAILS_AT_END = 0x10   # the read after the last byte fails
SIZE_EXACT = 0x20     # the file's size is announced
SIZE_MORE = 0x40      # the size announced is the second byte more than the file's
SIZE_LESS = 0x60      # ... or that much less


def seed(how, data, difference=0):
    return bytes([how, difference]) + bytes(data)


def saved_game(width, values):
    """A saved game of width `width`: the width byte, then each value in `width` bytes,
    little-endian (two's complement for negative values)."""
    out = bytearray([width])
    for value in values:
        out += (value & 0xFFFFFFFF).to_bytes(4, "little")[:width]
    return bytes(out)


def game(width, cols, rows, moves, cells):
    return saved_game(width, [cols, rows, moves] + cells)


GOAL_4X4 = list(range(1, 16)) + [0]


def scrambled(data):
    return bytes((b + 0x6B) & 0xFF for b in data)


def record(name, moves):
    return bytes(name) + b"\0" + (moves & 0xFFFFFFFF).to_bytes(4, "little")


def records(entries):
    return scrambled(b"".join(record(name, moves) for name, moves in entries))


ANONYMOUS = "Аноним".encode("cp1251")

SAVED_GAMES = {
    # Decoded and laid whole.
    "goal-4x4": seed(CHUNK | SIZE_EXACT, game(4, 4, 4, 0, GOAL_4X4)),
    "negative-counter": seed(PLAIN, game(4, 4, 4, -1, GOAL_4X4)),
    "no-zero": seed(SIZE_EXACT, game(4, 2, 2, 0, [1, 2, 3, 4])),
    "width1-3x3": seed(PLAIN, game(1, 3, 3, 255, [1, 2, 3, 4, 5, 6, 7, 0, 8])),
    "width2-4x4": seed(CHUNK, game(2, 4, 4, 7, GOAL_4X4)),
    "width3-2x5": seed(SIZE_LESS, game(3, 2, 5, 1, [1, 2, 3, 4, 5, 6, 7, 8, 9, 0]), 3),
    "bytes-after-the-game": seed(SIZE_MORE, game(4, 2, 2, 3, [1, 2, 3, 0]) + b"\xee" * 40, 9),
    "long-row": seed(PLAIN, game(1, 60, 1, 0, list(range(1, 60)) + [0])),
    # Laid as far as the second empty cell.
    "two-zeros": seed(PLAIN, game(4, 2, 2, 0, [0, 1, 0, 2])),
    # Refused by the decoder, one file for each fault.
    "empty": seed(PLAIN, b""),
    "width-zero": seed(PLAIN, [0, 4, 4, 0] + GOAL_4X4),
    "width-five": seed(SIZE_EXACT, [5] + [4] * 20),
    "no-columns": seed(PLAIN, game(4, 0, 4, 0, [])),
    "negative-rows": seed(PLAIN, game(4, 4, -3, 0, GOAL_4X4)),
    "too-large": seed(SIZE_EXACT, game(4, 65536, 32768, 0, [0])),
    "header-cut": seed(PLAIN, game(4, 4, 4, 0, [])[:9]),
    "last-cell-cut": seed(CHUNK, game(4, 4, 4, 0, GOAL_4X4)[:-1]),
    "forged-dimensions": seed(SIZE_MORE, game(2, 0xFFFF, 0xFFFF, 0, [0, 1]), 200),
    # A read that fails before the reader has what it wants.
    "read-fails": seed(FAILS_AT_END | CHUNK, game(4, 4, 4, 0, GOAL_4X4)[:40]),
}

RECORDS = {
    "empty": seed(PLAIN, b""),
    "one": seed(PLAIN, records([(ANONYMOUS, 87)])),
    "three": seed(CHUNK, records([(ANONYMOUS, 10), ("Вася".encode("cp1251"), 20),
                                  (b"Player", 20)])),
    "negative": seed(PLAIN, records([(b"x", -5)])),
    "full-long-names": seed(PLAIN, records([("я".encode("cp1251") * 51, 100 + i)
                                            for i in range(10)])),
    "eleven": seed(CHUNK, records([(f"N{i}".encode(), i) for i in range(11)])),
    # Files cut or wrong, as the decoder meets them.
    "count-cut": seed(PLAIN, records([(ANONYMOUS, 87)])[:-2]),
    "no-nul": seed(PLAIN, scrambled(ANONYMOUS * 10)),
    "name-too-long": seed(PLAIN, records([(b"n" * 52, 1)])),
    # More than the reader takes: a table followed by a kilobyte.
    "over-the-cap": seed(CHUNK, records([(b"a", 1)]) + b"\x6b" * 1200),
    # A read that fails before the end of the cap.
    "read-fails": seed(FAILS_AT_END, records([(ANONYMOUS, 87)])),
}


# The tables TableFileFuzzer expects, by the number of its first byte: columns, rows, tiles.
EXPECTED_TABLES = [(2, 3, [1, 4]), (3, 3, [1, 2, 3]), (4, 4, [9, 10, 13])]

TABLE_FILE_VERSION = 2
MASK64 = (1 << 64) - 1


def rotl(value, bits):
    return ((value << bits) | (value >> (64 - bits))) & MASK64


def table_checksum(payload):
    """TableChecksum of qx-solve (src/solver/tables/TableFile.cpp)."""
    multiplier, mixer = 0x9E3779B97F4A7C15, 0xC2B2AE3D27D4EB4F
    lanes = [0x243F6A8885A308D3, 0x13198A2E03707344, 0xA4093822299F31D0, 0x082EFA98EC4E6C89]

    def step(lane, word):
        return rotl(((lane ^ word) * multiplier) & MASK64, 29)

    at = 0
    while at + 32 <= len(payload):
        for lane in range(4):
            lanes[lane] = step(lanes[lane],
                               int.from_bytes(payload[at + 8 * lane:at + 8 * lane + 8], "little"))
        at += 32
    lane = 0
    while at < len(payload):
        count = min(8, len(payload) - at)
        word = int.from_bytes(payload[at:at + count], "little") ^ ((0x80 << (8 * (count % 8))) & MASK64)
        lanes[lane] = step(lanes[lane], word)
        at += count
        lane += 1
    mixed = (len(payload) * mixer) & MASK64
    for value in lanes:
        mixed = rotl(((mixed ^ value) * mixer) & MASK64, 31)
    return mixed ^ (mixed >> 32)


def table_file(cols, rows, tiles, bits, version=TABLE_FILE_VERSION, extra=b""):
    """A table file as qx-solve writes it (src/solver/tables/TableFile.h): the header, then a
    payload of the size the table takes, its bytes any."""
    entries = 1
    for i in range(len(tiles)):
        entries *= cols * rows - i
    payload = bytes((i * 37 + 11) & 0xFF for i in range((entries * bits + 7) // 8 + 1))
    header = (b"QXPATTBL" + version.to_bytes(4, "little") + bytes([cols, rows, len(tiles), bits])
              + bytes(tiles + [0] * (16 - len(tiles))) + len(payload).to_bytes(8, "little")
              + table_checksum(payload).to_bytes(8, "little"))
    return header + payload + extra


def table_seed(expected, how, data, difference=0):
    return bytes([expected]) + seed(how, data, difference)


def flipped(data, at):
    return data[:at] + bytes([data[at] ^ 0x10]) + data[at + 1:]


TABLE_2X3 = table_file(2, 3, [1, 4], 3)
TABLE_3X3 = table_file(3, 3, [1, 2, 3], 4)
TABLE_4X4 = table_file(4, 4, [9, 10, 13], 3)

TABLE_FILES = {
    # Taken: each table expected, read whole at once or a few bytes at a time.
    "2x3": table_seed(0, PLAIN, TABLE_2X3),
    "3x3-four-bits": table_seed(1, CHUNK, TABLE_3X3),
    "4x4-quick": table_seed(2, SIZE_EXACT, TABLE_4X4),
    # Refused, one file for each fault.
    "empty": table_seed(0, PLAIN, b""),
    "magic-cut": table_seed(0, PLAIN, TABLE_2X3[:5]),
    "header-cut": table_seed(1, CHUNK, TABLE_3X3[:30]),
    "payload-cut": table_seed(2, PLAIN, TABLE_4X4[:-1]),
    "foreign": table_seed(0, PLAIN, b"QXPATTBM" + TABLE_2X3[8:]),
    "first-version": table_seed(0, PLAIN, table_file(2, 3, [1, 4], 3, version=1)),
    "another-table": table_seed(1, PLAIN, TABLE_2X3),
    "2x3-four-bits": table_seed(0, PLAIN, table_file(2, 3, [1, 4], 4)),
    "bytes-after": table_seed(1, CHUNK, table_file(3, 3, [1, 2, 3], 4, extra=b"\0")),
    "damaged": table_seed(2, PLAIN, flipped(TABLE_4X4, 48 + 100)),
    # A read that fails in the payload.
    "read-fails": table_seed(1, FAILS_AT_END | CHUNK, TABLE_3X3[:100]),
}


def write(harness, extension, seeds):
    folder = os.path.join(HERE, "corpus", harness)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, data in seeds.items():
        with open(os.path.join(folder, name + extension), "wb") as out:
            out.write(data)


def main():
    write("SavedGameFuzzer", ".qx", SAVED_GAMES)
    write("RecordsFuzzer", ".rec", RECORDS)
    write("TableFileFuzzer", ".tbl", TABLE_FILES)


if __name__ == "__main__":
    main()
