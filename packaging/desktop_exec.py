#!/usr/bin/env python3
"""Writes the installed desktop entry: the built one with its Exec line naming the program the
way a launcher finds it. A program in one of the folders of a Debian user's standard PATH is
named alone, as Debian's own entries do; anywhere else (~/.local/games, /opt/...) by its
absolute path, since a desktop session's PATH does not reach there. What follows the program on
the line (the files it is given, %F) stays as it is.

Usage: desktop_exec.py ENTRY_IN ENTRY_OUT PROGRAM"""
import os
import sys

STANDARD_PATH = ("/usr/local/bin", "/usr/bin", "/bin", "/usr/local/games", "/usr/games")
# Characters that make an Exec argument need double quotes (the freedesktop desktop entry format's
# reserved set), and those that must be escaped inside the quotes.
RESERVED = set(" \t\"'\\><~|&;$*?#()`")
ESCAPED_IN_QUOTES = set("\"`$\\")


def exec_argument(program):
    """program as one Exec argument, written as a desktop string value."""
    if os.path.dirname(program) in STANDARD_PATH:
        return os.path.basename(program)
    argument = program.replace("%", "%%")
    if any(c in RESERVED for c in argument):
        argument = '"%s"' % "".join("\\" + c if c in ESCAPED_IN_QUOTES else c for c in argument)
    # String values escape their backslashes once more.
    return argument.replace("\\", "\\\\")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    entry_in, entry_out, program = sys.argv[1:]
    if not os.path.isabs(program) or any(c in program for c in "\n\r"):
        sys.exit("desktop_exec.py: the program's path must be absolute and on one line: %r" % program)
    name = os.path.basename(program)
    lines = []
    replaced = 0
    with open(entry_in, encoding="utf-8") as f:
        for line in f.read().splitlines():
            command, _, rest = line.partition(" ")
            if command == "Exec=" + name:
                line = "Exec=" + exec_argument(os.path.normpath(program)) + (" " + rest if rest else "")
                replaced += 1
            lines.append(line)
    if replaced != 1:
        sys.exit("desktop_exec.py: %s has no single line Exec=%s ..." % (entry_in, name))
    with open(entry_out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
