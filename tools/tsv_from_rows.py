#!/usr/bin/env python3
"""Writes translation rows (tuples of 11 texts: de en it sv fr es ru pt nl pl cs)
as a translations/*.tsv file, escaping tabs, line breaks and backslashes.

    tools/tsv_from_rows.py ROWS.py OUT.tsv     (ROWS.py defines ROWS = [...])
"""
import sys

HEADER = "de\ten\tit\tsv\tfr\tes\tru\tpt\tnl\tpl\tcs"


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def main():
    scope = {}
    exec(open(sys.argv[1], encoding="utf-8").read(), scope)
    rows = sorted(scope["ROWS"], key=lambda r: r[0])
    keys = [r[0] for r in rows]
    dupes = {k for k in keys if keys.count(k) > 1}
    if dupes:
        sys.exit("duplicate German texts: %s" % sorted(dupes))
    for r in rows:
        if len(r) != 11:
            sys.exit("row needs 11 texts: %r" % (r,))
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as out:
        out.write(HEADER + "\n")
        for r in rows:
            out.write("\t".join(escape(t) for t in r) + "\n")


if __name__ == "__main__":
    main()
