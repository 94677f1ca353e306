#!/usr/bin/env python3
"""Writes the game's upper-case tables as C++ from Unicode's case data: every character with an
upper case, its full mapping from SpecialCasing.txt where that has one without a condition
(such as "ß" -> "SS"), otherwise its simple mapping from UnicodeData.txt; then the mappings
SpecialCasing.txt gives for one language only (Turkish "i" -> "İ", Lithuanian's dot above
dropped after an i), with the context each needs, and the two character sets those contexts
look at: Soft_Dotted from PropList.txt and the combining marks that are neither of class 0 nor
above (230); last, the letter each accented character is built on, for ordering names.

Usage: make_upper_case_table.py UnicodeData.txt SpecialCasing.txt PropList.txt OUT.cpp"""
import os
import sys

MAX_LENGTH = 3  # the longest full upper-case mapping in Unicode
# The contexts the game's upper-casing evaluates; a language mapping under any other is refused
# here rather than applied without its condition.
CONTEXTS = {"": "kAlways", "After_Soft_Dotted": "kAfterSoftDotted"}


def read_unicode_data(path):
    """Simple upper-case mappings, combining classes other than 0, and the first character of
    each canonical decomposition."""
    mappings, classes, first = {}, {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            if len(fields) < 13:
                continue
            code = int(fields[0], 16)
            if fields[12]:
                mappings[code] = [int(fields[12], 16)]
            if fields[3] != "0":
                classes[code] = int(fields[3])
            if fields[5] and not fields[5].startswith("<"):
                first[code] = int(fields[5].split()[0], 16)
    return mappings, classes, first


def base_letters(first):
    """Each character with a canonical decomposition and the character it starts from at the
    end ("ǖ" -> "u"), where that differs."""
    bases = {}
    for code in first:
        base = code
        while base in first:
            base = first[base]
        if base != code:
            bases[code] = base
    return bases


def read_special_casing(path):
    """Unconditional upper-case mappings, and (language, context, code, upper) for the others."""
    mappings, by_language = {}, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            data = line.split("#", 1)[0].strip()
            if not data:
                continue
            fields = [x.strip() for x in data.split(";")]
            code = int(fields[0], 16)
            upper = [int(x, 16) for x in fields[3].split()]
            condition = fields[4].split() if len(fields) > 4 else []
            if not condition:
                mappings[code] = upper
                continue
            languages = [c for c in condition if c.islower()]
            contexts = [c for c in condition if not c.islower()]
            if upper == [code]:
                continue  # a condition of lower-casing only
            if not languages or len(contexts) > 1 or (contexts[0] if contexts else "") not in CONTEXTS:
                sys.exit("make_upper_case_table.py: U+%04X has an unknown context %s" % (code, contexts))
            for language in languages:
                by_language.append((language, contexts[0] if contexts else "", code, upper))
    return mappings, by_language


def read_property(path, name):
    codes = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            data = line.split("#", 1)[0].strip()
            if not data:
                continue
            span, prop = [x.strip() for x in data.split(";")]
            if prop != name:
                continue
            first, _, last = span.partition("..")
            codes.update(range(int(first, 16), int(last or first, 16) + 1))
    return codes


def ranges(codes):
    out = []
    for code in sorted(codes):
        if out and out[-1][1] == code - 1:
            out[-1][1] = code
        else:
            out.append([code, code])
    return ["    {0x%X, 0x%X}," % (a, b) for a, b in out]


def cells(upper):
    return ", ".join("0x%X" % u for u in upper + [0] * (MAX_LENGTH - len(upper)))


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    mappings, classes, first = read_unicode_data(sys.argv[1])
    special, by_language = read_special_casing(sys.argv[2])
    soft_dotted = read_property(sys.argv[3], "Soft_Dotted")
    mappings.update(special)
    rows = []
    for code in sorted(mappings):
        upper = mappings[code]
        if upper == [code]:
            continue
        if not 1 <= len(upper) <= MAX_LENGTH:
            sys.exit("make_upper_case_table.py: U+%04X maps to %d characters" % (code, len(upper)))
        rows.append("    {0x%X, {%s}}," % (code, cells(upper)))
    if len(rows) < 1000:
        sys.exit("make_upper_case_table.py: only %d mappings; is this Unicode's case data?" % len(rows))
    language_rows = []
    for language, context, code, upper in sorted(by_language):
        if len(upper) > MAX_LENGTH or len(language) > 3:
            sys.exit("make_upper_case_table.py: U+%04X for %s does not fit the table" % (code, language))
        language_rows.append('    {"%s", 0x%X, {%s}, LanguageUpperCase::%s},' % (
            language, code, cells(upper), CONTEXTS[context]))
    if not language_rows or not soft_dotted:
        sys.exit("make_upper_case_table.py: no language mappings or no Soft_Dotted characters found")
    other_marks = [code for code, c in classes.items() if c != 230]
    text = "\n".join([
        "// Generated by tools/casemap/make_upper_case_table.py from Unicode's case data; do not edit.",
        '#include "presentation/upper_case_table.h"',
        "",
        "namespace presentation::detail {",
        "",
        "const UpperCaseEntry kUpperCaseTable[] = {",
    ] + rows + [
        "};",
        "const std::size_t kUpperCaseTableSize = sizeof(kUpperCaseTable) / sizeof(kUpperCaseTable[0]);",
        "",
        "const LanguageUpperCase kLanguageUpperCase[] = {",
    ] + language_rows + [
        "};",
        "const std::size_t kLanguageUpperCaseSize = sizeof(kLanguageUpperCase) / sizeof(kLanguageUpperCase[0]);",
        "",
        "const CodeRange kSoftDotted[] = {",
    ] + ranges(soft_dotted) + [
        "};",
        "const std::size_t kSoftDottedSize = sizeof(kSoftDotted) / sizeof(kSoftDotted[0]);",
        "",
        "const CodeRange kOtherMarks[] = {",
    ] + ranges(other_marks) + [
        "};",
        "const std::size_t kOtherMarksSize = sizeof(kOtherMarks) / sizeof(kOtherMarks[0]);",
        "",
        "const BaseLetter kBaseLetters[] = {",
    ] + ["    {0x%X, 0x%X}," % (c, b) for c, b in sorted(base_letters(first).items())] + [
        "};",
        "const std::size_t kBaseLettersSize = sizeof(kBaseLetters) / sizeof(kBaseLetters[0]);",
        "",
        "}  // namespace presentation::detail",
        ""])
    out = sys.argv[4]
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main()
