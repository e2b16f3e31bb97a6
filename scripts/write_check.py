"""What the write checks share: finding the assignments to the fields of a state reached through
its accessors, directly or through a reference bound to one of them or to one of their fields, and
the report of each breach by file:line. Comments and strings are not code."""
import pathlib
import re
import sys

FIELDS = r"(?:\s*(?:\.|->)\s*\w+|\s*\[[^\];]*\])*"
COMPOUND = r"(?:=(?!=)|\+=|-=|\*=|/=|%=|&=|\|=|\^=|<<=|>>=)"
ASSIGN = r"\s*(?:" + COMPOUND + r"|\+\+|--)"
MUTATOR = (r"\s*\.\s*(?:reset|emplace|emplace_back|fill|swap|assign|clear|resize|push_back|pop_back|append|"
           r"prepend|insert|erase|removeAt|remove|replace)\s*\(")
# A field named by a pointer to member: state.*member = v.
MEMBER_POINTER = r"\s*(?:\.|->)\*\s*[\w:]+(?:\s*\[[^\];]*\])?(?:\s*\.\s*\w+)*"


def accessor(names, namespaces):
    """A call of one of `names`, bare or qualified by one of `namespaces` (or kaq::), never a member."""
    qualified = r"\b(?:kaq::)?(?:" + "|".join(namespaces) + r")::|\bkaq::" if namespaces else r"\bkaq::"
    return r"(?:" + qualified + r"|(?<![\w:.>]))(?:" + "|".join(names) + r")\(\)"


def strip_comments_and_strings(s):
    # Keeps the line breaks so that line numbers stay right.
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))

    pattern = r'/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\''
    return re.sub(pattern, blank, s, flags=re.S)


def breaches(code, acc):
    found = set()
    # Non-const references to the state's parts, and to their fields.
    aliases = []
    for m in re.finditer(r"(?<![\w:])(?P<const>const\s+)?[\w:<>]+\s*&\s*(?P<name>\w+)\s*(?:=|\{)\s*(?P<what>" + acc +
                         FIELDS + r")", code):
        if m.group("const"):
            continue
        if re.fullmatch(acc, m.group("what").strip()):
            aliases.append(m.group("name"))
        else:
            found.add(m.start("name"))  # a writable handle on one field
    # A function handing out a writable reference to a field: Fencers& List() { return ...; }.
    for m in re.finditer(r"&\s*(?P<name>\w+)\s*\(\s*\)\s*\{\s*return\s+" + acc +
                         r"(?:\s*(?:\.|->)\s*\w+|\s*\[[^\];]*\])+\s*;", code):
        declared = code[code.rfind("\n", 0, m.start()) + 1:m.start()]
        if not re.search(r"\bconst\b", declared):
            found.add(m.start("name"))
    # Through an alias only a field is a write: the alias's own declaration assigns it too.
    subjects = [(acc, FIELDS)]
    subjects += [(r"(?<![\w.>:])" + re.escape(a) + r"\b", r"(?:\s*(?:\.|->)\s*\w+)" + FIELDS) for a in aliases]
    subjects += [(r"(?<![\w.>:])" + re.escape(a) + r"\b", MEMBER_POINTER) for a in aliases]
    for subject, fields in subjects:
        for m in re.finditer(subject + fields + r"(?:" + ASSIGN + "|" + MUTATOR + ")", code):
            found.add(m.start())
        for m in re.finditer(subject + MEMBER_POINTER + ASSIGN, code):
            found.add(m.start())
        for m in re.finditer(r"(?:\+\+|--)\s*" + subject + fields, code):
            found.add(m.start())
        # The last branch of a conditional assigned to: (c ? b.ScoreLeft : b.ScoreRight) = n.
        for m in re.finditer(subject + fields + r"\s*\)\s*" + COMPOUND, code):
            found.add(m.start())
        for m in re.finditer(r"\bstd::swap\s*\(\s*" + subject + fields, code):
            found.add(m.start())
    return found


def check(acc, checked, advice):
    """Runs the check over src/ of the tree named by the first argument (else this one): `checked`
    says which files (paths relative to src/) it covers. Prints file:line and the line of each
    breach with `advice`, or with --count only their number; exits 1 on any."""
    args = [a for a in sys.argv[1:] if a != "--count"]
    count_only = "--count" in sys.argv[1:]
    root = pathlib.Path(args[0]).resolve() if args else pathlib.Path(__file__).resolve().parent.parent
    src = root / "src"
    failures = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not checked(path.relative_to(src)):
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        code = strip_comments_and_strings(text)
        original = text.split("\n")
        for offset in sorted(breaches(code, acc)):
            line = code.count("\n", 0, offset)
            failures.append(f"{path.relative_to(root)}:{line + 1}: {original[line].strip()}")
    if count_only:
        print(len(failures))
    else:
        for f in failures:
            print(f"{f}  ({advice})", file=sys.stderr)
    sys.exit(1 if failures else 0)
