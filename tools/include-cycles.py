#!/usr/bin/env python3
"""Fails when the units of a source folder include each other in a cycle.

A unit is a file's base name: Diary.h and Diary.cpp are the unit Diary. Unit A
uses unit B when A.h or A.cpp includes B.h, as "<folder>/B.h" or "B.h". A
cycle, such as A.h including B.h while B.cpp includes A.h, is named on stderr
and the exit status is 1; a folder without one exits 0.

    tools/include-cycles.py <folder>
    tools/include-cycles.py --self-test

--self-test checks the check itself on small folders made for it, one of them
with a cycle, so that a check that finds nothing is known to be able to.
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = ('.h', '.cpp')


def unit_graph(folder):
    """Each unit of `folder` with the set of the folder's other units it uses."""
    name = os.path.basename(os.path.normpath(folder))
    files = [f for f in os.listdir(folder) if f.endswith(SOURCE_SUFFIXES)]
    units = {os.path.splitext(f)[0] for f in files}
    graph = {unit: set() for unit in units}
    for f in sorted(files):
        unit = os.path.splitext(f)[0]
        with open(os.path.join(folder, f), encoding='utf-8') as source:
            text = source.read()
        for included in INCLUDE.findall(text):
            head, _, tail = included.rpartition('/')
            used = os.path.splitext(tail)[0]
            if head in ('', name) and tail.endswith('.h') and used in units and used != unit:
                graph[unit].add(used)
    return graph


def find_cycle(graph):
    """The units of one cycle, its first unit repeated at its end, or None."""
    done = set()
    for start in sorted(graph):
        if start in done:
            continue
        # Depth first without recursion: a long chain of units cannot
        # exhaust the interpreter's stack.
        path = [start]
        on_path = {start}
        pending = [iter(sorted(graph[start]))]
        while pending:
            used = next(pending[-1], None)
            if used is None:
                finished = path.pop()
                on_path.discard(finished)
                done.add(finished)
                pending.pop()
                continue
            if used in on_path:
                return path[path.index(used):] + [used]
            if used in done:
                continue
            path.append(used)
            on_path.add(used)
            pending.append(iter(sorted(graph[used])))
    return None


def check(folder):
    cycle = find_cycle(unit_graph(folder))
    if cycle:
        print('%s: its units include each other in a cycle: %s'
              % (folder, ' -> '.join(cycle)), file=sys.stderr)
        return 1
    return 0


def self_test():
    cases = [
        ('a header and a source including each other',
         {'a.h': '#include "b.h"\n', 'b.h': '', 'b.cpp': '#include "b.h"\n#include "a.h"\n'},
         ['a', 'b', 'a']),
        ('three units in a ring, with the folder named',
         {'a.h': '#include "selftest/b.h"\n', 'b.cpp': '#include "selftest/c.h"\n',
          'c.h': '#include "selftest/a.h"\n', 'b.h': ''},
         ['a', 'b', 'c', 'a']),
        ('a unit including its own header, and another folder\'s of the same name',
         {'a.h': '', 'a.cpp': '#include "a.h"\n#include "other/b.h"\n',
          'b.h': '#include "a.h"\n'},
         None),
        ('a chain', {'a.h': '#include "b.h"\n', 'b.h': '#include "c.h"\n', 'c.h': ''}, None),
    ]
    failed = 0
    for title, files, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            folder = os.path.join(root, 'selftest')
            os.mkdir(folder)
            for name, text in files.items():
                with open(os.path.join(folder, name), 'w', encoding='utf-8') as f:
                    f.write(text)
            found = find_cycle(unit_graph(folder))
            status = check(folder)
        if found != expected or status != (1 if expected else 0):
            print('self-test "%s": found %s, expected %s' % (title, found, expected),
                  file=sys.stderr)
            failed += 1
    print('self-test: %d of %d cases as expected' % (len(cases) - failed, len(cases)))
    return 1 if failed else 0


if __name__ == '__main__':
    if sys.argv[1:] == ['--self-test']:
        sys.exit(self_test())
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(check(sys.argv[1]))
