"""Runs a write check of scripts/ on a copy of src/: the tree as it is passes, and each planted
breach fails it and is named, while the planted code that is no breach passes."""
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

    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        tree = pathlib.Path(tmp)
        shutil.copytree(root / "src", tree / "src")
        clean = run(tree)
        if clean.returncode != 0:
            failures.append("the tree as it is fails:\n" + clean.stderr)
        for path, code, breach in cases:
            planted = tree / path
            planted.write_text(code + "\n", encoding="utf-8")
            result = run(tree)
            planted.unlink()
            if (result.returncode != 0) != breach:
                failures.append(f"{path}: {code!r} should {'fail' if breach else 'pass'}: {result.stderr}")
            elif breach and path not in result.stderr:
                failures.append(f"{path}: the breach is not named: {result.stderr}")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0
