#!/usr/bin/env python3
"""Fails when the units of a source folder, or its rooms, include each other
in a cycle.

A unit is a file's path below the folder without its suffix: day/Diary.h and
day/Diary.cpp are the unit day/Diary. Unit A uses unit B when A.h or A.cpp
includes B.h, as "<folder>/day/B.h" or, beside it, "B.h". A room is a
sub-folder: room day uses room files when a unit of day uses one of files.
Rooms are there so that a reader can take them one at a time, which a
cycle between two of them defeats even when no two units are in one. A
cycle, such as A.h including B.h while B.cpp includes A.h, is named on
stderr and the exit status is 1; a folder without one exits 0.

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
    files = []
    for place, _, names in os.walk(folder):
        files += [os.path.relpath(os.path.join(place, f), folder)
                  for f in names if f.endswith(SOURCE_SUFFIXES)]
    units = {os.path.splitext(f)[0] for f in files}
    graph = {unit: set() for unit in units}
    for f in sorted(files):
        unit = os.path.splitext(f)[0]
        with open(os.path.join(folder, f), encoding='utf-8') as source:
            text = source.read()
        for included in INCLUDE.findall(text):
            if included.startswith(name + '/'):
                path = included[len(name) + 1:]
            else:
                path = os.path.normpath(os.path.join(os.path.dirname(f), included))
            used = os.path.splitext(path)[0]
            if path.endswith('.h') and used in units and used != unit:
                graph[unit].add(used)
    return graph


def room_graph(graph):
    """Each room (sub-folder) with the set of the other rooms its units use;
    the folder's own files are the room "."."""
    def room(unit):
        return unit.split('/')[0] if '/' in unit else '.'
    rooms = {}
    for unit, used in graph.items():
        rooms.setdefault(room(unit), set()).update(
            room(u) for u in used if room(u) != room(unit))
    return rooms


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


def cycles(folder):
    """The cycle of the units, else of the rooms, as (kind, cycle), or None."""
    graph = unit_graph(folder)
    for kind, of in (('units', graph), ('rooms', room_graph(graph))):
        cycle = find_cycle(of)
        if cycle:
            return kind, cycle
    return None


def check(folder):
    found = cycles(folder)
    if found:
        print('%s: its %s include each other in a cycle: %s'
              % (folder, found[0], ' -> '.join(found[1])), file=sys.stderr)
        return 1
    return 0


def self_test():
    cases = [
        ('a header and a source including each other',
         {'a.h': '#include "b.h"\n', 'b.h': '', 'b.cpp': '#include "b.h"\n#include "a.h"\n'},
         ('units', ['a', 'b', 'a'])),
        ('three units in a ring, with the folder named',
         {'a.h': '#include "selftest/b.h"\n', 'b.cpp': '#include "selftest/c.h"\n',
          'c.h': '#include "selftest/a.h"\n', 'b.h': ''},
         ('units', ['a', 'b', 'c', 'a'])),
        ('a unit including its own header, and another folder\'s of the same name',
         {'a.h': '', 'a.cpp': '#include "a.h"\n#include "other/b.h"\n',
          'b.h': '#include "a.h"\n'},
         None),
        ('a chain', {'a.h': '#include "b.h"\n', 'b.h': '#include "c.h"\n', 'c.h': ''}, None),
        ('units of two rooms in a cycle, named by the folder and beside',
         {'x/a.h': '#include "selftest/y/b.h"\n', 'y/b.h': '',
          'y/b.cpp': '#include "b.h"\n#include "selftest/x/a.h"\n'},
         ('units', ['x/a', 'y/b', 'x/a'])),
        ('two rooms using each other through different units',
         {'x/a.h': '#include "selftest/y/b.h"\n', 'y/b.h': '',
          'y/c.cpp': '#include "selftest/x/d.h"\n', 'x/d.h': ''},
         ('rooms', ['x', 'y', 'x'])),
        ('rooms in layers, the folder\'s own files on top',
         {'top.h': '#include "selftest/y/b.h"\n', 'y/b.h': '#include "selftest/x/a.h"\n',
          'x/a.h': '', 'x/a.cpp': '#include "a.h"\n'},
         None),
    ]
    failed = 0
    for title, files, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            folder = os.path.join(root, 'selftest')
            os.mkdir(folder)
            for name, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
                with open(os.path.join(folder, name), 'w', encoding='utf-8') as f:
                    f.write(text)
            found = cycles(folder)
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
