#!/usr/bin/env python3
"""Writes the pool bout-order files of resources/poolorder/.

The published bout orders for pools of 2 to 16 fencers come as blocks of a text
file: a header line "# n=N" (the main order of that size) or "# n=N variant=K",
the rest of the header ignored, then the bouts as pairs "a-b", a being the
fencer shown on the right. Each block becomes poolorder<N>0<K>.kaq: the pairs
as "a,b" in fencing order, separated by blanks, the line ended by CR LF.

    gen_bout_orders.py [--source FILE] [--out FOLDER]   write the files
    gen_bout_orders.py --check [--source FILE] [--out FOLDER]
        compare the files in FOLDER with what would be written; exit 1 on any
        difference, 77 when the source file is not there
"""
import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_SOURCE = os.path.join(ROOT, "..", "shared", "data", "pool-bout-orders.txt")
DEFAULT_OUT = os.path.join(ROOT, "resources", "poolorder")
SKIPPED = 77

HEADER = re.compile(r"^#\s*n=(\d+)(?:\s+variant=(\d+))?(?:\s|$)")
PAIR = re.compile(r"^(\d+)-(\d+)$")


def blocks(text):
    """(size, variant, [(right, left), ...]) for each block, in file order."""
    found = []
    current = None
    for number, line in enumerate(text.splitlines(), 1):
        line = line.strip()
        if not line:
            continue
        header = HEADER.match(line)
        if header:
            current = (int(header.group(1)), int(header.group(2) or 0), [])
            found.append(current)
            continue
        if current is None:
            sys.exit(f"line {number}: bouts before any '# n=' header")
        for item in line.split():
            pair = PAIR.match(item)
            if not pair:
                sys.exit(f"line {number}: '{item}' is not a pair a-b")
            current[2].append((int(pair.group(1)), int(pair.group(2))))
    return found


def check_block(size, variant, pairs):
    """Every two fencers of the pool meet exactly once."""
    where = f"pool of {size}, variant {variant}"
    if not 2 <= size <= 16 or not 0 <= variant <= 9:
        sys.exit(f"{where}: size or variant out of range")
    met = set()
    for right, left in pairs:
        if not (1 <= right <= size and 1 <= left <= size) or right == left:
            sys.exit(f"{where}: bout {right}-{left} is not one of this pool")
        bout = frozenset((right, left))
        if bout in met:
            sys.exit(f"{where}: {right}-{left} is fenced twice")
        met.add(bout)
    if len(met) != size * (size - 1) // 2:
        sys.exit(f"{where}: {len(met)} bouts, not {size * (size - 1) // 2}")


def files(text):
    """{file name: bytes} for every block."""
    out = {}
    for size, variant, pairs in blocks(text):
        check_block(size, variant, pairs)
        name = f"poolorder{size}0{variant}.kaq"
        if name in out:
            sys.exit(f"{name}: the pool of {size}, variant {variant}, is given twice")
        out[name] = (" ".join(f"{r},{l}" for r, l in pairs) + "\r\n").encode("ascii")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=DEFAULT_SOURCE)
    parser.add_argument("--out", default=DEFAULT_OUT)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    if not os.path.exists(args.source):
        print(f"{args.source}: not found", file=sys.stderr)
        return SKIPPED if args.check else 1
    with open(args.source, encoding="utf-8") as f:
        wanted = files(f.read())

    if args.check:
        present = {n for n in os.listdir(args.out) if n.startswith("poolorder")} if os.path.isdir(args.out) else set()
        differ = sorted(present.symmetric_difference(wanted))
        for name in sorted(present & set(wanted)):
            with open(os.path.join(args.out, name), "rb") as f:
                if f.read() != wanted[name]:
                    differ.append(name)
        for name in differ:
            print(f"{name}: differs from the converter's output", file=sys.stderr)
        return 1 if differ else 0

    os.makedirs(args.out, exist_ok=True)
    for name, data in wanted.items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
    print(f"wrote {len(wanted)} files to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
