"""Reads window captures made by xwd and answers what the window tests ask of them.

  frame_check.py differ A B       share of pixels that differ between two captures of one size
  frame_check.py flat A           the largest share one colour has of the capture's top tenth or
                                  of its right tenth: near 1 where nothing was drawn (a window
                                  drawn for another size leaves its new part black, or the
                                  colour of whatever was there), small over the game's pictures
  frame_check.py size A           the capture's size as WxH
"""
import struct
import sys
from collections import Counter


def read_xwd(path):
    """The capture's width, height and pixels as (r, g, b) rows of a TrueColor dump."""
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, colours = fields[13], fields[14], fields[15], fields[19]
    if bits_per_pixel not in (24, 32):
        sys.exit(f"{path}: {bits_per_pixel} bits per pixel, not a TrueColor capture")
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    start = header_size + colours * 12
    shifts = [(mask, (mask & -mask).bit_length() - 1) for mask in (red_mask, green_mask, blue_mask)]
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        if len(line) < width * step:
            sys.exit(f"{path}: cut short at row {y}")
        row = []
        for x in range(0, width * step, step):
            value = int.from_bytes(line[x:x + step], order)
            row.append(tuple((value & mask) >> shift for mask, shift in shifts))
        rows.append(row)
    return width, height, rows


def differ(a, b):
    wa, ha, ra = read_xwd(a)
    wb, hb, rb = read_xwd(b)
    if (wa, ha) != (wb, hb):
        return 1.0
    changed = sum(p != q for row_a, row_b in zip(ra, rb) for p, q in zip(row_a, row_b))
    return changed / (wa * ha)


def commonest_share(pixels):
    counts = Counter(pixels)
    return counts.most_common(1)[0][1] / len(pixels)


def flat(a):
    width, height, rows = read_xwd(a)
    band_w, band_h = max(1, width // 10), max(1, height // 10)
    top = commonest_share([p for row in rows[:band_h] for p in row])
    right = commonest_share([p for row in rows for p in row[width - band_w:]])
    return max(top, right)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "differ":
        print(f"{differ(sys.argv[2], sys.argv[3]):.4f}")
    elif len(sys.argv) == 3 and sys.argv[1] == "flat":
        print(f"{flat(sys.argv[2]):.4f}")
    elif len(sys.argv) == 3 and sys.argv[1] == "size":
        width, height, _ = read_xwd(sys.argv[2])
        print(f"{width}x{height}")
    else:
        sys.exit(__doc__)


main()
