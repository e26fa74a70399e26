#!/usr/bin/env python3
"""Checks that every quoted #include points down the layer map.

Each folder of the source tree is one library or one program and names the
folders it stands on; it may include those and whatever they stand on, and
nothing else: no include up, and none sideways between two folders that do
not stand on each other. Tests may include any source folder, but of the
tests only their own folder and tests/support; benchmarks may include any
source folder and tests/support.

Usage: check_layers.py [ROOT]   (exits 1 and names each wrong include)
"""

import pathlib
import re
import sys

# Each folder and the folders it stands on directly, lowest first.
STANDS_ON = {
    "base": [],
    "engine": ["base"],
    "install": ["base"],
    "ai": ["engine"],
    "ai/bits": ["engine"],
    "ai/lookahead": ["ai", "ai/bits"],
    "ai/chain": ["ai", "ai/bits"],
    "ai/outside": ["ai"],
    "ai/roster": ["ai/lookahead", "ai/chain", "ai/outside"],
    "ai/match": ["ai/roster"],
    "replay": ["engine"],
    "protocol": ["engine"],
    "net": ["protocol", "replay"],
    "platform": ["base"],
    "shell": ["platform", "engine"],
    "game/scenes": ["shell", "net", "replay", "ai/roster"],
    "game": ["game/scenes", "install"],
    "server": ["protocol"],
    "tools/match": ["ai/match", "replay"],
    "tools/replay": ["shell", "replay", "install"],
    "tools/bot": ["net", "ai/roster", "install"],
    "tools/opponent": ["ai/roster", "ai/outside"],
    "tools/tournament/stats": ["base"],
    "tools/tournament": ["ai/match", "tools/tournament/stats"],
    "examples/opponents": [],
}

# Made by the build for the programs that answer --version.
GENERATED = {
    "tamadrop_version.h": [
        "game", "server", "tools/match", "tools/replay", "tools/bot", "tools/opponent",
        "tools/tournament"]
}

SOURCE_SUFFIXES = {".h", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def reachable(folder):
    seen = set()
    stack = list(STANDS_ON[folder])
    while stack:
        below = stack.pop()
        if below not in seen:
            seen.add(below)
            stack.extend(STANDS_ON[below])
    return seen


def owning_folder(path):
    """The deepest folder of the map that holds `path`, or None."""
    parts = pathlib.PurePosixPath(path).parts[:-1]
    for length in range(len(parts), 0, -1):
        folder = "/".join(parts[:length])
        if folder in STANDS_ON:
            return folder
    return None


def wrong_include(source, target):
    """Why `source` may not include `target`, or None when it may."""
    top = source.split("/", 1)[0]
    if "/" not in target and top in ("tests", "benchmarks") and target in GENERATED:
        return None
    if "/" not in target:
        users = GENERATED.get(target)
        if users is None:
            return "names no folder"
        if owning_folder(source) in users:
            return None
        return "is a generated header for the programs only"
    target_folder = owning_folder(target)
    if top in ("tests", "benchmarks"):
        if top == "benchmarks" and target.startswith("benchmarks/"):
            return None
        if target.startswith("tests/"):
            own = str(pathlib.PurePosixPath(source).parent)
            if target.startswith("tests/support/") or str(pathlib.PurePosixPath(target).parent) == own:
                return None
            return "reaches into another test folder (shared fixtures go to tests/support)"
        if target_folder is None and target not in GENERATED:
            return "names no folder of the layer map"
        return None
    folder = owning_folder(source)
    if folder is None:
        return "comes from a folder that is not in the layer map"
    if target_folder is None:
        return "names no folder of the layer map"
    if target_folder == folder or target_folder in reachable(folder):
        return None
    if folder in reachable(target_folder):
        return f"points up: {target_folder} stands on {folder}"
    return f"points sideways: {folder} does not stand on {target_folder}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        if relative.startswith(("build/", ".git/")):
            continue
        if owning_folder(relative) is None and not relative.startswith(("tests/", "benchmarks/")):
            problems.append(f"{relative}: lies in a folder that is not in the layer map")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for target in INCLUDE.findall(text):
            reason = wrong_include(relative, target)
            if reason is not None:
                problems.append(f'{relative}: #include "{target}" {reason}')
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_layers: {len(problems)} wrong include(s); the map is in {__file__}")
        return 1
    print(f"check_layers: every include of {len(STANDS_ON)} folders points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
