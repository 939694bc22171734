#!/usr/bin/env python3
"""Checks that the application's modules include only what they declare.

Every folder under app/ whose CMakeLists.txt calls vd_module(<name> DEPS ... PRIVATE_DEPS ...) is a
module. A file of a module may include headers of its own module and of the modules it names
directly in DEPS or PRIVATE_DEPS (a group target such as vd_core names every module of that group);
reaching a module only through another one's dependencies does not count. The check also fails on
a cycle among the declared dependencies, on a dependency that points up the tiers of the groups
(GROUP_TIERS) and on a Qt Widgets header in the layers, engine, services or state groups, then prints
the module graph, dependencies first.

Usage: check_layering.py [source root]   (default: the folder above this script)
Exit status: 0 when the tree is clean, 1 on a violation, 2 when the tree cannot be read.
"""

from __future__ import annotations

import os
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

# Groups whose modules never include Qt Widgets: the logic draws and thinks without widgets.
NO_WIDGET_GROUPS = {"layers", "engine", "services", "state"}
# The tiers of the groups, lowest first: a module may depend on modules of its own tier or a lower
# one. The document model sits under the engine that paints it, the engine under the product's
# services; state, commands and the editor runtime serve each other.
GROUP_TIERS = [
    ["framework"],
    ["core"],
    ["layers"],
    ["engine"],
    ["services"],
    ["state", "commands", "editor"],
    ["ui"],
    ["vireldeck_app"],
]
SOURCE_SUFFIXES = {".cpp", ".h", ".hpp", ".cc", ".cxx", ".inl"}

INCLUDE_RE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.MULTILINE)
CALL_RE = re.compile(r"\bvd_module\s*\(([^)]*)\)", re.DOTALL)
COMMENT_RE = re.compile(r"#[^\n]*")


@dataclass
class Module:
    name: str  # target name without the vd_ prefix, e.g. core_geometry
    folder: Path  # relative to app/
    deps: set[str] = field(default_factory=set)  # vd_ targets named in DEPS / PRIVATE_DEPS

    @property
    def group(self) -> str:
        return self.folder.parts[0]


class LayeringError(Exception):
    pass


def parse_modules(app: Path) -> dict[str, Module]:
    modules: dict[str, Module] = {}
    for lists in sorted(app.rglob("CMakeLists.txt")):
        text = COMMENT_RE.sub("", lists.read_text(encoding="utf-8"))
        for call in CALL_RE.finditer(text):
            tokens = call.group(1).split()
            if not tokens:
                raise LayeringError(f"{lists}: vd_module() without a name")
            name = tokens[0]
            if name in modules:
                raise LayeringError(f"{lists}: module {name} is declared twice")
            deps = {t for t in tokens[1:] if t.startswith("vd_")}
            modules[name] = Module(name, lists.parent.relative_to(app), deps)
    return modules


def owner_of(path: Path, folders: list[tuple[Path, str]]) -> str | None:
    """The module whose folder is the deepest one holding path (relative to app/)."""
    for folder, name in folders:
        if folder == Path(".") or path.parts[: len(folder.parts)] == folder.parts:
            return name
    return None


def resolve_include(app: Path, includer: Path, kind: str, target: str) -> Path | None:
    """The file under app/ that an include names, relative to app/, or None when it is outside."""
    candidates = []
    if kind == '"':
        candidates.append((app / includer).parent / target)
    candidates.append(app / target)
    for candidate in candidates:
        resolved = Path(os.path.normpath(candidate))
        if resolved.is_file():
            try:
                return resolved.relative_to(app)
            except ValueError:
                return None
    return None


def widget_headers() -> set[str]:
    """Names of the Qt Widgets headers installed here (QWidget, QLabel, ...)."""
    names = {"QtWidgets"}
    for base in ("/usr/include/x86_64-linux-gnu/qt6/QtWidgets", "/usr/include/qt6/QtWidgets"):
        if os.path.isdir(base):
            names.update(n for n in os.listdir(base) if n.startswith("Q") and "." not in n)
    return names


def find_cycle(edges: dict[str, set[str]]) -> list[str] | None:
    """One cycle of the graph as a closed path [a, b, ..., a], or None."""
    state: dict[str, int] = {}  # 1: on the stack, 2: done
    stack: list[str] = []

    def visit(node: str) -> list[str] | None:
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def topological(edges: dict[str, set[str]]) -> list[str]:
    done: list[str] = []
    seen: set[str] = set()

    def visit(node: str) -> None:
        seen.add(node)
        for nxt in sorted(edges.get(node, ())):
            if nxt not in seen:
                visit(nxt)
        done.append(node)

    for node in sorted(edges):
        if node not in seen:
            visit(node)
    return done


def check(root: Path, out=sys.stdout) -> int:
    app = root / "app"
    if not app.is_dir():
        raise LayeringError(f"{app} is not a folder")
    modules = parse_modules(app)
    groups: dict[str, set[str]] = {}
    for module in modules.values():
        groups.setdefault(module.group, set()).add(module.name)

    errors: list[str] = []
    notes: list[str] = []

    # Declared module edges, with group targets (vd_core) standing for all their modules.
    edges: dict[str, set[str]] = {name: set() for name in modules}
    for module in modules.values():
        for dep in sorted(module.deps):
            bare = dep[len("vd_"):]
            if bare in modules:
                edges[module.name].add(bare)
            elif bare in groups:
                edges[module.name].update(groups[bare] - {module.name})
            else:
                notes.append(f"{module.folder}/CMakeLists.txt: {dep} is not a module of app/")

    # Deepest folders first so that a module nested in another's folder owns its own files.
    folders = sorted(((m.folder, m.name) for m in modules.values()), key=lambda f: -len(f[0].parts))
    widgets = widget_headers()
    includes = 0
    for path in sorted(app.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(app)
        owner = owner_of(relative, folders)
        if owner is None:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE_RE.finditer(text):
            kind, target = match.group(1), match.group(2)
            line = text.count("\n", 0, match.start()) + 1
            where = f"app/{relative}:{line}"
            header = target.split("/")[-1]
            if modules[owner].group in NO_WIDGET_GROUPS and (
                target.startswith("QtWidgets/") or (kind == "<" and header in widgets and "/" not in target)
            ):
                errors.append(f"{where}: includes the widget header {target}, but {owner} may not use widgets")
            resolved = resolve_include(app, relative, kind, target)
            if resolved is None:
                continue
            used = owner_of(resolved, folders)
            if used is None or used == owner:
                continue
            includes += 1
            if used not in edges[owner]:
                errors.append(
                    f"{where}: includes {target} of module {used}, but {owner} does not declare vd_{used} "
                    f"(add it to DEPS in app/{modules[owner].folder}/CMakeLists.txt)"
                )

    cycle = find_cycle(edges)
    if cycle:
        errors.append("dependency cycle: " + " -> ".join(cycle))
        order = sorted(edges)
    else:
        order = topological(edges)

    rank = {group: index for index, tier in enumerate(GROUP_TIERS) for group in tier}
    for module in modules.values():
        if module.group not in rank:
            errors.append(f"app/{module.folder}: the group {module.group} has no tier (add it to GROUP_TIERS)")
    for name in sorted(modules):
        for dep in sorted(edges[name]):
            mine, theirs = rank.get(modules[name].group), rank.get(modules[dep].group)
            if mine is not None and theirs is not None and theirs > mine:
                errors.append(f"{name} depends on {dep}, a module of the higher group {modules[dep].group} "
                              f"(move the type or painter it uses to the group that owns it)")

    print(f"module graph ({len(modules)} modules, {includes} cross-module includes checked; "
          "each module with the modules it declares):", file=out)
    for name in order:
        deps = ", ".join(sorted(edges[name])) or "-"
        print(f"  {name}: {deps}", file=out)
    for note in notes:
        print(f"note: {note}", file=out)
    for error in errors:
        print(f"error: {error}", file=out)
    if errors:
        print(f"layering check failed: {len(errors)} error(s)", file=out)
        return 1
    print("layering check passed", file=out)
    return 0


def main(argv: list[str]) -> int:
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    try:
        return check(root.resolve())
    except (LayeringError, OSError, UnicodeDecodeError) as error:
        print(f"layering check could not read the tree: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
