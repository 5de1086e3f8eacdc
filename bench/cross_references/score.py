#!/usr/bin/env python3
"""Scores a cross-reference table against Universal Ctags and GNU global.

score.py PREFIX reads PREFIX.table (cross_reference_dump), PREFIX.ctags
("file<TAB>name<TAB>line<TAB>kind<TAB>scope", scope "file" for a
file-local definition) and PREFIX.global (`global -rx`: name, line, file,
text), prints the three measures and leaves the references that count
against the table in PREFIX.{calls,types,held}.missed.
"""
import collections
import re
import sys

FUNCTION_KINDS = {"function", "method"}
TYPE_KINDS = {"macro", "struct", "union", "enum", "typedef", "class", "interface", "annotation"}


def read_table(path):
    uses = collections.defaultdict(list)  # (file, line, name) -> [targets]
    definitions = set()  # (file, line, name)
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "U" and len(fields) == 6:
                uses[(fields[1], int(fields[2]), fields[3])].append(fields[5].split(","))
            elif fields[0] == "D" and len(fields) == 6:
                definitions.add((fields[1], int(fields[2]), fields[4]))
    return uses, definitions


def read_ctags(path):
    defs = collections.defaultdict(list)  # name -> [(file, line, kind, local)]
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 5 and fields[2].isdigit():
                defs[fields[1]].append((fields[0], int(fields[2]), fields[3], fields[4] == "file"))
    return defs


def occurrences(name, text):
    """The ways `name` stands in `text`: "member", "tag", "call" or "name"."""
    kinds = set()
    for m in re.finditer(r"(?<![\w$])" + re.escape(name) + r"(?![\w$])", text):
        before = text[: m.start()].rstrip()
        if before.endswith(".") or before.endswith("->"):
            kinds.add("member")
        elif re.search(r"\b(struct|union|enum|class)$", before):
            kinds.add("tag")
        elif text[m.end():].lstrip().startswith("("):
            kinds.add("call")
        else:
            kinds.add("name")
    return kinds


def main():
    prefix = sys.argv[1]
    uses, our_definitions = read_table(prefix + ".table")
    defs = read_ctags(prefix + ".ctags")
    counts = {k: [0, 0] for k in ("calls", "types", "held_uses", "held", "held_names")}
    at_definitions = 0
    at_our_definitions = 0
    definition_places = {(d[0], d[1], name) for name, ds in defs.items() for d in ds}
    missed = {k: [] for k in counts}
    with open(prefix + ".global", encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.rstrip("\n").split(None, 3)
            if len(parts) < 3 or not parts[1].isdigit():
                continue
            name, number, path = parts[0], int(parts[1]), parts[2]
            text = parts[3] if len(parts) > 3 else ""
            if path.startswith("./"):
                path = path[2:]
            java = path.endswith(".java")
            visible = [d for d in defs.get(name, []) if d[0] == path or not d[3]]
            if not visible:
                continue
            # global lists a definition of a name defined more than once
            # (overriding methods, "using F = ...") among its references.
            if (path, number, name) in definition_places:
                at_definitions += 1
                continue
            # The same where ctags has no definition there but the table has:
            # methods of anonymous classes, mostly.
            if (path, number, name) in our_definitions and not uses.get((path, number, name)):
                at_our_definitions += 1
                continue
            ours = uses.get((path, number, name), [])
            targets = {t for lists in ours for t in lists}
            record = f"{path}:{number} {name}  | {text.strip()[:120]}  | ours: {','.join(sorted(targets))[:200] or '-'}"
            ways = occurrences(name, text)
            for kind in ("held", "held_names") if ways - {"member"} else ("held",):
                counts[kind][1] += 1
                if ours:
                    counts[kind][0] += 1
                else:
                    missed[kind].append(record)
            functions = [d for d in visible if d[2] in FUNCTION_KINDS]
            types = [d for d in visible if d[2] in TYPE_KINDS]
            if "tag" in ways and types and ways <= {"tag", "member"}:
                kind, right = "types", types
            # A name that is not called is a function's use in C and C++
            # (".open = foo_open"); in Java it is a variable or field.
            elif functions and ("call" in ways or ("name" in ways and not types and not java)):
                kind, right = "calls", functions
            elif types and ways - {"member"}:
                kind, right = "types", types
            else:
                continue
            counts[kind][1] += 1
            if targets & {f"{d[0]}:{d[1]}" for d in right}:
                counts[kind][0] += 1
            else:
                missed[kind].append(record)
            counts["held_uses"][1] += 1
            if ours:
                counts["held_uses"][0] += 1
            else:
                missed["held_uses"].append(record)
    print(f"  (left out: {at_definitions} references global lists where ctags defines the name,"
          f" {at_our_definitions} more where only the table does)")
    for kind, label in (("calls", "calls of functions"), ("types", "macro and type uses"),
                        ("held_uses", "held in a list of uses"),
                        ("held", "held, of all global lists"),
                        ("held_names", "  those not only after ./->")):
        right, total = counts[kind]
        share = 100.0 * right / total if total else 100.0
        print(f"  {label:28} {share:6.2f} % ({right} of {total})")
        with open(f"{prefix}.{kind}.missed", "w", encoding="utf-8") as out:
            out.write("\n".join(missed[kind]) + "\n")


if __name__ == "__main__":
    main()
