#!/usr/bin/env python3
"""Writes the papers of the release zip in plain text with Windows line ends.

    plain-text.py readme README.md VERSION OUT   the README's user sections, from Markdown
    plain-text.py copy FILE OUT                  any text file, line ends changed only

The user sections of the README are the parts between the lines "<!-- user -->" and
"<!-- /user -->"; everything else there is for people who build the program.
"""
import re
import sys
import textwrap

BEGIN = "<!-- user -->"
END = "<!-- /user -->"
WIDTH = 100
TABLE_INDENT = "  "
CELL_GAP = "  "


def user_lines(markdown):
    lines, inside = [], False
    for line in markdown.splitlines():
        if line.strip() == BEGIN:
            inside = True
        elif line.strip() == END:
            inside = False
            lines.append("")
        elif inside:
            lines.append(line)
    return lines


def inline(text):
    text = re.sub(r"!\[[^\]]*\]\([^)]*\)", "", text)  # pictures do not exist in plain text
    text = re.sub(r"\[([^\]]+)\]\(([^)]+)\)", r"\1 (\2)", text)
    return text.replace("`", "")


def table(rows):
    """Markdown table rows as a two-column text table, the first column's width kept."""
    cells = [[inline(cell.strip()) for cell in row.strip().strip("|").split("|")] for row in rows]
    cells = [row for row in cells if not all(re.fullmatch(r":?-+:?", cell) for cell in row)]
    first = max(len(row[0]) for row in cells)
    out = []
    for row in cells:
        lead = TABLE_INDENT + row[0].ljust(first) + CELL_GAP
        rest = " ".join(row[1:])
        out += textwrap.wrap(rest, WIDTH, initial_indent=lead,
                             subsequent_indent=" " * len(lead)) or [lead.rstrip()]
    return out


def heading(line):
    level = len(line) - len(line.lstrip("#"))
    title = inline(line[level:].strip())
    return [title, ("=" if level == 1 else "-") * len(title)]


def plain(lines):
    out, rows = [], []
    for line in lines + [""]:
        if line.lstrip().startswith("|"):
            rows.append(line)
            continue
        if rows:
            out += table(rows)
            rows = []
        if line.startswith("#"):
            out += heading(line)
        elif re.fullmatch(r"\s*!\[[^\]]*\]\([^)]*\)\s*", line):
            continue
        else:
            out.append(inline(line).rstrip())
    text = re.sub(r"\n{3,}", "\n\n", "\n".join(out)).strip("\n")
    return text.split("\n")


def write(lines, path):
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write("".join(line + "\r\n" for line in lines))


def main(args):
    if len(args) == 4 and args[0] == "readme":
        source, version, path = args[1:]
        with open(source, encoding="utf-8") as readme:
            lines = user_lines(readme.read())
        title = "Tallyfold " + version
        write([title, "=" * len(title), ""] + plain(lines), path)
    elif len(args) == 3 and args[0] == "copy":
        with open(args[1], encoding="utf-8") as text:
            write(text.read().splitlines(), args[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
