#!/usr/bin/env python3
"""Checks that docs/architecture.md is a true map of app/.

Fails when a module folder under app/ (a folder whose CMakeLists.txt calls vd_module) is not named
on the page as `app/<path>/` or `<path>/` in backticks, when the page names a folder (a backticked
name ending in /) that exists neither under app/ nor under the source root, or when the page is
25 KB or more: it is meant to be read whole.

Usage: check_architecture_page.py [source root]   (default: the folder above this script)
Exit status: 0 when the page is true, 1 when it is not, 2 when the tree cannot be read.
"""

from __future__ import annotations

import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from check_layering import LayeringError, parse_modules  # noqa: E402

MAX_PAGE_BYTES = 25_000
FOLDER_RE = re.compile(r"`([A-Za-z0-9_./-]+/)`")


def module_folders(app: Path) -> set[str]:
    """Folders of app/ (relative to it, no trailing slash) whose CMakeLists.txt declares a module."""
    return {module.folder.as_posix() for module in parse_modules(app).values()}


def named_folders(page: str) -> set[str]:
    """Every backticked name ending in /, without app/ and the trailing slash."""
    names = set()
    for name in FOLDER_RE.findall(page):
        name = name.rstrip("/")
        names.add(name[len("app/"):] if name.startswith("app/") else name)
    return names


def check(root: Path, out=sys.stdout) -> int:
    app = root / "app"
    page_path = root / "docs" / "architecture.md"
    page = page_path.read_text(encoding="utf-8")
    modules = module_folders(app)
    named = named_folders(page)
    errors = [f"module folder app/{m}/ is not named on the page" for m in sorted(modules - named)]
    errors += [
        f"the page names `{n}/`, which is no folder"
        for n in sorted(named)
        if not (app / n).is_dir() and not (root / n).is_dir()
    ]
    size = len(page.encode("utf-8"))
    if size >= MAX_PAGE_BYTES:
        errors.append(f"the page is {size} bytes; keep it under {MAX_PAGE_BYTES}")
    for error in errors:
        print(f"error: {error}", file=out)
    if errors:
        print(f"architecture page check failed: {len(errors)} error(s)", file=out)
        return 1
    print(f"architecture page check passed: {len(modules)} module folders named, {size} bytes", file=out)
    return 0


def main(argv: list[str]) -> int:
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    try:
        return check(root.resolve())
    except (LayeringError, OSError, UnicodeDecodeError) as error:
        print(f"architecture page check could not read the tree: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
