#!/usr/bin/python3
"""Counts, over every DXF file under the given folders, the modelspace
entities ezdxf finds and the entities dxfscope-cli files, by type.

    scripts/entity_counts.py CLI [--classic] [FOLDER...]

The folders default to the two packaged drawing collections (librecad's data
and openscad's test data). Prints one line per file with both counts, then
the totals and the counts by ezdxf type. Our count is the sum of the entity
lists' sizes that `info --json` reports, so a split polyline or a multi-line
MTEXT counts every piece it became; `passed over` counts the entity names
our message list gives instead of reading them.
"""

import collections
import json
import os
import subprocess
import sys

import ezdxf
from ezdxf import recover

DEFAULT_FOLDERS = ["/usr/share/librecad", "/usr/share/openscad/testdata"]


def dxf_files(folders):
    for folder in folders:
        for root, _, names in os.walk(folder):
            for name in sorted(names):
                if name.lower().endswith(".dxf"):
                    yield os.path.join(root, name)


def ezdxf_types(path):
    try:
        doc, _ = recover.readfile(path)
    except Exception:  # noqa: BLE001 - an unreadable file counts nothing
        return collections.Counter()
    return collections.Counter(e.dxftype() for e in doc.modelspace())


def our_count(cli, path, classic):
    command = [cli, "info", "--json"] + (["--classic"] if classic else []) + [path]
    try:
        run = subprocess.run(command, capture_output=True, timeout=120, check=False)
        report = json.loads(run.stdout)
    except (subprocess.TimeoutExpired, ValueError):
        return 0, []
    entities = sum(lst["entities"] for layer in report["layers"] for lst in layer["lists"])
    return entities, report.get("messages", [])


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        return 2
    cli = args.pop(0)
    classic = "--classic" in args
    folders = [a for a in args if a != "--classic"] or DEFAULT_FOLDERS
    total_ezdxf = 0
    total_ours = 0
    passed_over = collections.Counter()
    by_type = collections.Counter()
    files = 0
    for path in dxf_files(folders):
        types = ezdxf_types(path)
        ours, messages = our_count(cli, path, classic)
        # The message list names each passed-over entity once.
        passed_over.update(m for m in messages if m in types)
        files += 1
        total_ezdxf += sum(types.values())
        total_ours += ours
        by_type.update(types)
        print(f"{sum(types.values()):8d} {ours:8d}  {path}")
    mode = "classic" if classic else "extended"
    print(f"files {files}  ezdxf modelspace entities {total_ezdxf}  ours ({mode}) {total_ours}")
    print("ezdxf by type: " + ", ".join(f"{t} {n}" for t, n in by_type.most_common()))
    print(f"passed over ({sum(passed_over.values())}): " + ", ".join(f"{t} {n}" for t, n in passed_over.most_common()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
