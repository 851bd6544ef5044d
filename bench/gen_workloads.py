#!/usr/bin/env python3
"""Writes the benchmark workloads: deterministic template files (the same bytes on every run).

  big.tpl         about 50 MB in about 1M CR LF lines of Pascal-like text, about two references
                  a line to UNITNAME, DATATYPE, LISTCLASSNAME and USESCLAUSE
  plain.tpl       about 50 MB of the same kind of text without a single reference
  wide.tpl        one line of 200,000 references to DATATYPE
  wide_N.tpl      one line of N references to DATATYPE, for each N of --wide-series
  macros_N.tpl    a unit naming N distinct macros, one reference each, for each N of
                  --macro-series (templates written by programs: an enumeration of N names)
  values.txt      NAME=value for the four macros of big.tpl

Usage: gen_workloads.py OUTDIR [--wide-series 100000,200000] [--macro-series 1000,2000]
       [--only big,plain,...] [--size-mb 50]
"""
import argparse
import os
import random

VALUES = {
    "UNITNAME": "IntLists",
    "DATATYPE": "Integer",
    "LISTCLASSNAME": "TIntegerList",
    "USESCLAUSE": "Classes",  # no blank: the scripts pass the values through a shell line
}
MACROS = list(VALUES)

# Pieces of Pascal that the lines are made of; "{}" marks where a reference may go.
WORDS = [
    "begin", "end;", "Result", ":=", "Items[Index]", "FCount", "Inc(FCount);", "if", "then",
    "else", "for", "I", "to", "do", "Capacity", "inherited", "Create;", "Exit;", "nil",
    "procedure", "function", "var", "const", "Index:", "Integer;", "Pointer(", ")", "Assert(",
    "Count", ">", "0", "and", "or", "not", "FItems", "SetLength(FItems,", "Grow;", "{ note }",
]


def write(path, chunks):
    """Writes the chunks (str pieces) as bytes, buffered; returns the size written."""
    size = 0
    with open(path, "wb") as out:
        buf = []
        pending = 0
        for chunk in chunks:
            data = chunk.encode("latin-1")
            buf.append(data)
            pending += len(data)
            if pending >= 1 << 20:
                out.write(b"".join(buf))
                size += pending
                buf, pending = [], 0
        out.write(b"".join(buf))
        size += pending
    return size


def text_lines(rng, target_bytes, references_per_line):
    """Lines of about 50 bytes ending in CR LF until target_bytes; each line holds
    references_per_line references on average (0 gives none at all)."""
    written = 0
    while written < target_bytes:
        indent = " " * (2 * rng.randrange(0, 4))
        words = [rng.choice(WORDS) for _ in range(rng.randrange(4, 9))]
        if references_per_line:
            count = rng.randrange(0, 2 * references_per_line + 1)
            for _ in range(count):
                words.insert(rng.randrange(0, len(words) + 1), "<!" + rng.choice(MACROS) + ">")
        line = indent + " ".join(words) + "\r\n"
        written += len(line)
        yield line


def wide_line(references):
    # Every reference stands between a little text, as in a long generated declaration.
    yield "const Items: array of <!DATATYPE> = ("
    for i in range(references):
        yield "<!DATATYPE>(%d)," % (i % 10)
    yield ");\r\n"


def macro_unit(count):
    yield "Unit <!UNITNAME>;\r\n\r\nInterface\r\n\r\nType\r\n  TNames = (\r\n"
    for i in range(count):
        yield "    n%06d = '<!M%06d>',\r\n" % (i, i)
    yield "    nLast);\r\n\r\nImplementation\r\n\r\nEnd.\r\n"


def series(text):
    return [int(n) for n in text.split(",") if n.strip()] if text else []


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("outdir")
    parser.add_argument("--wide-series", default="100000,200000")
    parser.add_argument("--macro-series", default="")
    parser.add_argument("--only", default="big,plain,wide,values",
                        help="which of big, plain, wide, values to write (the series are always written)")
    parser.add_argument("--size-mb", type=float, default=50.0)
    args = parser.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    only = set(args.only.split(","))
    target = int(args.size_mb * 1_000_000)

    def path(name):
        return os.path.join(args.outdir, name)

    if "values" in only:
        with open(path("values.txt"), "w", encoding="ascii", newline="\n") as out:
            for name, value in VALUES.items():
                out.write(f"{name}={value}\n")
    if "big" in only:
        write(path("big.tpl"), text_lines(random.Random(1), target, 2))
    if "plain" in only:
        write(path("plain.tpl"), text_lines(random.Random(2), target, 0))
    if "wide" in only:
        write(path("wide.tpl"), wide_line(200_000))
    for n in series(args.wide_series):
        write(path(f"wide_{n}.tpl"), wide_line(n))
    for n in series(args.macro_series):
        write(path(f"macros_{n}.tpl"), macro_unit(n))


if __name__ == "__main__":
    main()
