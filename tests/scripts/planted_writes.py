"""Runs a write check of scripts/ on a copy of src/: the tree as it is passes, and each planted
breach fails it and is named, while the planted code that is no breach passes.

The check reads each file on its own (what it finds in one file never depends on another), so the
cases are planted together, each in a file of its own, and the tree is scanned once: a case is
named exactly when it would fail the check planted alone."""
import pathlib
import shutil
import subprocess
import sys
import tempfile

root = pathlib.Path(__file__).resolve().parents[2]


def main(check_name, cases):
    """`cases`: (file to plant in, planted code, whether the check must fail)."""
    check = root / "scripts" / check_name

    def run(tree):
        return subprocess.run([sys.executable, str(check), str(tree)], capture_output=True, text=True)

    def named(result):
        return {line.split(":", 1)[0] for line in result.stderr.splitlines() if ":" in line}

    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        tree = pathlib.Path(tmp)
        shutil.copytree(root / "src", tree / "src")
        clean = run(tree)
        if clean.returncode != 0:
            failures.append("the tree as it is fails:\n" + clean.stderr)
        planted = []
        for i, (path, code, breach) in enumerate(cases):
            file = pathlib.PurePosixPath(path)
            file = file.with_name(f"{file.stem}_{i}{file.suffix}")
            (tree / file).write_text(code + "\n", encoding="utf-8")
            planted.append((str(file), code, breach))
        result = run(tree)
        found = named(result)
        for file, code, breach in planted:
            if (file in found) != breach:
                failures.append(f"{file}: {code!r} should {'fail' if breach else 'pass'}")
        breaches = {file for file, _, breach in planted if breach}
        if (result.returncode != 0) != bool(breaches):
            failures.append(f"the check exits {result.returncode} on the planted tree")
        for file in sorted(found - breaches):
            failures.append(f"{file} is named, though nothing in it is a breach")
        if failures:
            failures.append("what the check said:\n" + result.stderr)
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0
