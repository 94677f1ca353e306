#!/usr/bin/env python3
"""Writes the desktop entry and the AppStream metadata with the name and summary in every
shipped language, taken from the language files' [DESKTOP] texts.

Usage: translate_desktop.py LANGUAGE_DIR DESKTOP_IN DESKTOP_OUT METAINFO_IN METAINFO_OUT

A template line "Key=@tKey@" (desktop) or "<tag>@tKey@</tag>" (metainfo) becomes the English
text followed by one translated line per other language, tagged with the language part of its
id ("de" for de_DE); where two languages share that part, the one of the language's own country
keeps it ("pt" for pt_PT) and the others take their whole id ("pt_BR"). A list value (Keywords)
always ends in a semicolon. The metainfo line "<keywords>@tKey@</keywords>" becomes a keyword
element for each word of the list in every language, and "<languages/>" the list of languages
with the share of the default's texts each one has.
"""
import os
import re
import sys
from xml.sax.saxutils import escape

DEFAULT = "en_GB"
LIST_KEYS = ("Keywords",)


def read_language(path):
    """Keys and values as the game reads them: UTF-8 after a byte-order mark, "key = value"."""
    with open(path, "rb") as f:
        raw = f.read()
    text = raw[3:].decode("utf-8") if raw.startswith(b"\xef\xbb\xbf") else raw.decode("latin-1")
    texts = {}
    for line in re.split(r"[\r\n]+", text):
        line = line.lstrip(" \t")
        if not line or line.startswith((";", "[")) or "=" not in line:
            continue
        key, _, value = line.partition("=")
        texts.setdefault(key.rstrip(" \t"), value.strip(" \t"))
    return texts


def read_languages(folder):
    languages = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".language"):
            languages[name[:-len(".language")]] = read_language(os.path.join(folder, name))
    if DEFAULT not in languages:
        sys.exit("translate_desktop.py: no %s.language in %s" % (DEFAULT, folder))
    return languages


def locale_tags(ids):
    """The locale tag of each language id, none two alike."""
    parts = {}
    for language_id in ids:
        parts.setdefault(language_id.split("_")[0], []).append(language_id)
    tags = {}
    for part, same in parts.items():
        for language_id in same:
            own_country = language_id == "%s_%s" % (part, part.upper())
            tags[language_id] = part if len(same) == 1 or own_country else language_id
    return tags


def translations(languages, key):
    """(tag, text) for the default and each other language; a language without the key is left
    out, the default must have it."""
    default = languages[DEFAULT].get(key, "")
    if not default:
        sys.exit("translate_desktop.py: %s.language has no %s" % (DEFAULT, key))
    tags = locale_tags(languages)
    found = [(None, default)]
    for language_id, texts in sorted(languages.items()):
        if language_id != DEFAULT and texts.get(key):
            found.append((tags[language_id], texts[key]))
    return found


def desktop(template, languages):
    out = []
    for line in template.splitlines():
        m = re.fullmatch(r"(\w+)=@(\w+)@", line)
        if not m:
            out.append(line)
            continue
        for tag, text in translations(languages, m.group(2)):
            # Desktop entries take no line breaks; a semicolon would end a list value.
            if m.group(1) in LIST_KEYS and not text.endswith(";"):
                text += ";"
            out.append("%s%s=%s" % (m.group(1), "[%s]" % tag if tag else "", text))
    return "\n".join(out) + "\n"


def language_list(indent, languages):
    """<languages> with each language's share of the default's texts, in whole percent."""
    keys = [key for key, text in languages[DEFAULT].items() if text]
    out = ["%s<languages>" % indent]
    for language_id, texts in sorted(languages.items()):
        done = sum(1 for key in keys if texts.get(key))
        out.append('%s  <lang percentage="%d">%s</lang>' % (indent, done * 100 // len(keys), language_id))
    out.append("%s</languages>" % indent)
    return out


def metainfo(template, languages):
    out = []
    for line in template.splitlines():
        if line.strip() == "<languages/>":
            out.extend(language_list(line[:len(line) - len(line.lstrip())], languages))
            continue
        m = re.fullmatch(r"(\s*)<(\w+)>@(\w+)@</\2>", line)
        if not m:
            out.append(line)
            continue
        indent, element, key = m.groups()
        if element == "keywords":
            out.append("%s<keywords>" % indent)
            for tag, text in translations(languages, key):
                attribute = ' xml:lang="%s"' % tag if tag else ""
                for word in filter(None, (w.strip() for w in text.split(";"))):
                    out.append("%s  <keyword%s>%s</keyword>" % (indent, attribute, escape(word)))
            out.append("%s</keywords>" % indent)
            continue
        for tag, text in translations(languages, key):
            attribute = ' xml:lang="%s"' % tag if tag else ""
            out.append("%s<%s%s>%s</%s>" % (indent, element, attribute, escape(text), element))
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    folder, desktop_in, desktop_out, metainfo_in, metainfo_out = sys.argv[1:]
    languages = read_languages(folder)
    for source, target, make in ((desktop_in, desktop_out, desktop), (metainfo_in, metainfo_out, metainfo)):
        with open(source, encoding="utf-8") as f:
            text = make(f.read(), languages)
        os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
        with open(target + ".tmp", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(target + ".tmp", target)


if __name__ == "__main__":
    main()
