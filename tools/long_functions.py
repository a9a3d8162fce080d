#!/usr/bin/env python3
"""Names every function longer than the limit (120 lines unless --max says).

    long_functions.py [--max N] [--list] PATH...

PATHs are files or folders (searched for .cpp, .h and .py). A function's length
runs from the first line of its declaration to its closing brace (C++) or its
last line (Python), both counted. Exits 1 when any function is too long, naming
each with its file, line and length; --list prints every function's length.

C++ is read by a scan rather than a compiler, which is enough for this code base:
comments, strings (raw ones too), character literals and preprocessor lines are
blanked, then braces are matched. A brace at namespace or class scope opens a
function body when the declaration before it has a parameter list; lambdas,
local classes and blocks inside a body count towards that body. TEST(...) bodies
are functions too. Python is read with its own parser.
"""

import argparse
import ast
import os
import re
import sys

CXX_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")
CONTROL = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype",
           "alignof", "static_assert", "noexcept", "requires", "alignas"}


def blank_cxx(text):
    """Text with comments, literals and preprocessor lines turned into spaces.

    Newlines are kept, so offsets still give the right line numbers."""
    out = list(text)
    n = len(text)
    i = 0
    line_start = True

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if c == "\n":
            line_start = True
            i += 1
            continue
        if line_start and c in " \t":
            i += 1
            continue
        if line_start and c == "#":
            j = i
            while j < n and text[j] != "\n":
                # A continued line, or a comment opened on it that runs past it.
                if text.startswith("/*", j):
                    end = text.find("*/", j + 2)
                    j = n if end < 0 else end + 2
                    continue
                if text[j] == "\\" and j + 1 < n and text[j + 1] == "\n":
                    j += 2
                    continue
                j += 1
            blank(i, j)
            i = j
            continue
        line_start = False
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^ ()\\\t\n]{0,16})\(', text[i:i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            j = text.find(close, i + raw.end())
            j = n if j < 0 else j + len(close)
            blank(i, j)
            i = j
            continue
        if c == '"' or (c == "'" and not is_digit_separator(text, i)):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            blank(i, j)
            i = j
            continue
        i += 1
    return "".join(out)


def is_digit_separator(text, i):
    """Whether the quote at i sits inside a number, as in 1'000'000."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] in "_."):
        j -= 1
    return j < i and text[j].isdigit()


def matching(text, i, opening, closing):
    """Offset of the bracket closing the one at i (or the end of the text)."""
    depth = 0
    for j in range(i, len(text)):
        if text[j] == opening:
            depth += 1
        elif text[j] == closing:
            depth -= 1
            if depth == 0:
                return j
    return len(text) - 1


def top_level_parens(decl):
    """The (start, end) of each parenthesised group at the declaration's top level."""
    groups = []
    depth = 0
    start = 0
    for k, c in enumerate(decl):
        if c == "(":
            if depth == 0:
                start = k
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                groups.append((start, k))
    return groups


def strip_templates(decl):
    """The declaration without its leading template<...> heads."""
    while True:
        m = re.match(r"\s*template\s*<", decl)
        if not m:
            return decl
        depth = 0
        for k in range(m.end() - 1, len(decl)):
            if decl[k] == "<":
                depth += 1
            elif decl[k] == ">":
                depth -= 1
                if depth == 0:
                    decl = decl[k + 1:]
                    break
        else:
            return decl


def assignment(decl):
    """Offset of the declaration's `=` (not one of an operator's name), or None."""
    unnamed = re.sub(r"operator\s*\S+", lambda m: " " * len(m.group()), decl)
    m = re.search(r"(?<![=!<>])=(?![=])", unnamed)
    return m.start() if m else None


def classify(decl):
    """What the brace after a declaration at namespace or class scope opens.

    Returns "namespace", "class", "function", "member-init" (a brace initializer
    in a constructor's initializer list: the declaration goes on) or "data"."""
    body = strip_templates(decl).strip()
    if re.match(r'(?:inline\s+)?namespace\b|extern\s*$', body) or body == "extern":
        return "namespace"
    words = body.split()
    if words and words[0] in ("typedef", "export"):
        words = words[1:]
    parens = top_level_parens(body)
    equals = assignment(body)
    if words and words[0] in ("class", "struct", "union", "enum") and not parens:
        return "class"
    if equals is not None and body[equals + 1:].lstrip().startswith("["):
        return "function"  # a lambda held by a variable
    if not parens or (equals is not None and equals < parens[0][0]):
        return "data"
    first = parens[0][0]
    name = re.search(r"([A-Za-z_][A-Za-z_0-9]*)\s*$", body[:first])
    if name and name.group(1) in CONTROL:
        return "data"
    tail = body[parens[-1][1] + 1:].strip()
    # Inside a constructor's initializer list, `member{value}` is not the body.
    ctor_init = re.search(r"^\s*:(?!:)", body[parens[0][1] + 1:])
    if ctor_init and re.search(r"[A-Za-z_0-9>]\s*$", body) and not body.endswith(")"):
        return "member-init"
    if tail and not re.match(r"^(?:const|override|final|noexcept|mutable|volatile|&|&&|->.*"
                             r"|\s|\(|\)|requires.*|:.*)*$", tail):
        if not ctor_init:
            return "data"
    return "function"


def function_name(decl):
    body = strip_templates(decl).strip()
    equals = assignment(body)
    if equals is not None and body[equals + 1:].lstrip().startswith("["):
        held = re.search(r"([A-Za-z_][A-Za-z_0-9]*)\s*$", body[:equals])
        return held.group(1) if held else "lambda"
    parens = top_level_parens(body)
    head = body[:parens[0][0]] if parens else body
    head = re.sub(r"\s+", " ", head).strip()
    m = re.search(r"((?:[A-Za-z_][A-Za-z_0-9]*\s*::\s*)*~?(?:operator\s*\S+|[A-Za-z_][A-Za-z_0-9]*))$",
                  head)
    name = re.sub(r"\s*::\s*", "::", m.group(1)) if m else head
    if re.fullmatch(r"(?:TEST|[A-Z]+_)[A-Z_0-9]*", name) and parens:  # TEST(Suite, Name) and the like
        args = re.sub(r"\s+", " ", body[parens[0][0]:parens[0][1] + 1])
        return name + args
    return name


def cxx_functions(text):
    """(name, first line, last line) of each function defined in C++ source."""
    code = blank_cxx(text)
    found = []
    line_of = []
    line = 1
    for c in code:
        line_of.append(line)
        if c == "\n":
            line += 1
    n = len(code)

    def scan_scope(i, end):
        """Walks a namespace or class body from i to end (exclusive)."""
        decl_start = i
        while i < end:
            c = code[i]
            if c == ";" or c == "}":
                decl_start = i + 1
            elif c == ":" and re.search(r"\b(public|private|protected)\s*$", code[decl_start:i]):
                decl_start = i + 1
            elif c == "(":
                i = matching(code, i, "(", ")")
            elif c == "{":
                close = matching(code, i, "{", "}")
                decl = code[decl_start:i]
                kind = classify(decl)
                if kind in ("namespace", "class"):
                    scan_scope(i + 1, close)
                    decl_start = close + 1
                elif kind == "function":
                    first = decl_start + (len(decl) - len(decl.lstrip()))
                    found.append((function_name(decl), line_of[first], line_of[close]))
                    decl_start = close + 1
                # data and member-init braces: the declaration goes on
                i = close
            i += 1

    scan_scope(0, n)
    return found


def python_functions(text, path):
    tree = ast.parse(text, filename=path)
    found = []
    for node in ast.walk(tree):
        if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)):
            first = min([node.lineno] + [d.lineno for d in node.decorator_list])
            found.append((node.name, first, node.end_lineno))
    return found


def source_files(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for root, dirs, files in os.walk(path):
            dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "build")
            for name in sorted(files):
                if name.endswith(CXX_SUFFIXES) or name.endswith(".py"):
                    yield os.path.join(root, name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--max", type=int, default=120)
    parser.add_argument("--list", action="store_true", help="print every function's length")
    parser.add_argument("paths", nargs="+")
    args = parser.parse_args()

    too_long = []
    count = 0
    for path in source_files(args.paths):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        functions = python_functions(text, path) if path.endswith(".py") else cxx_functions(text)
        for name, first, last in functions:
            length = last - first + 1
            count += 1
            if args.list:
                print(f"{length:5} {path}:{first} {name}")
            if length > args.max:
                too_long.append((length, path, first, name))
    for length, path, first, name in sorted(too_long, reverse=True):
        print(f"{path}:{first}: {name} is {length} lines (at most {args.max})", file=sys.stderr)
    if too_long:
        print(f"{len(too_long)} of {count} functions are longer than {args.max} lines; "
              "split them into named steps", file=sys.stderr)
        return 1
    print(f"{count} functions, none longer than {args.max} lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
