#!/usr/bin/env python3
"""Sorts a target's sources into the batches of its unity build.

unity_groups.py ROOT BATCH ALONE APART SOURCE...

Prints one line a source, "SOURCE|GROUP", where GROUP is the batch the source joins, or "alone" for a source that must
be compiled by itself. ALONE is a comma-separated list of headers (as written in an include) whose macros would leak
into the sources after them in a batch: a source that reaches one of them compiles alone. APART is a
comma-separated list of project headers (paths from ROOT) that cannot stand in one unit with each other: sources are
batched only with sources that reach the same ones. Includes are followed through the project's own headers
(quoted includes, resolved from ROOT or from the including file's folder).
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def main():
    root, batch, alone, apart = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    sources = sys.argv[5:]
    alone = set(filter(None, alone.split(',')))
    apart = [h for h in apart.split(',') if h]
    reached = {}

    def closure(path):
        """Every include a file reaches: project headers as paths from ROOT, others as written."""
        if path in reached:
            return reached[path]
        reached[path] = found = set()
        try:
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
        except OSError:
            return found
        for kind, name in INCLUDE.findall(text):
            header = None
            if kind == '"':
                for base in (root, os.path.dirname(path)):
                    candidate = os.path.normpath(os.path.join(base, name))
                    if os.path.isfile(candidate):
                        header = candidate
                        break
            if header is None:
                found.add(name)
                continue
            found.add(os.path.relpath(header, root))
            found |= closure(header)
        return found

    filled = {}
    for source in sources:
        seen = closure(source)
        sides = [h for h in apart if h in seen]
        if seen & alone or len(sides) > 1:
            print(f'{source}|alone')
            continue
        key = sides[0] if sides else ''
        count = filled.get(key, 0)
        filled[key] = count + 1
        label = os.path.splitext(os.path.basename(key))[0] or 'any'
        print(f'{source}|{label}_{count // batch}')


if __name__ == '__main__':
    main()
