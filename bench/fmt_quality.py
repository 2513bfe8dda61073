"""The quality of justified text, side by side: orato-fmt greedy and best, par j, and fmt
for line counts, on the same paragraphs at widths 20, 40, 60 and 72.

Texts: the licence paragraphs, the prose paragraphs of this repository's README and
CONTRIBUTING (plain paragraphs only: no code, tables, lists or headings), and the UTF-8
corpus. Each paragraph is given as one line of words with one blank between them, so
that the formatters differ only in how they break and justify; paragraphs that par cannot
justify at a width ("Cannot justify") are left out at that width for every formatter,
and so are those whose first word orato-fmt takes for a list item, a quote or a comment
leader. orato-fmt runs with --sentence-spacing=one, as par writes one blank. par counts
bytes, not columns, so on the UTF-8 corpus its lines are shorter than they look.

Figures per justified line (every line of a paragraph but its last): the largest gap
between two words, the number of gaps of four blanks or more, the mean spread (largest
minus smallest gap in a line with a gap that reaches the width), the lines written, and
the lines left short of the width, which a justifier could not widen. A line left short
is counted there and not in the spread: its gaps are as even as they came, not as a
justifier spread them, and counting it as even would favour leaving lines short. par's
lines are measured in bytes, its own width (they reach it), the others' in columns.
"""

import concurrent.futures
import os
import re
import subprocess
import unicodedata

WIDTHS = (20, 40, 60, 72)
STRUCTURE = re.compile(rb"^([-*+>#%;]|//|--|\xe2\x80\xa2|\d+[.)]|[a-zA-Z][.)])")
PAR_ENV = dict(os.environ, PARINIT="")


def prose_paragraphs(root):
    paragraphs = []
    for name in ("README.md", "CONTRIBUTING.md"):
        path = os.path.join(root, name)
        if not os.path.exists(path):
            continue
        with open(path, "rb") as f:
            text = re.sub(rb"```.*?```", b"", f.read(), flags=re.S)
        for p in re.split(rb"\n[ \t]*\n", text):
            lines = p.strip().split(b"\n")
            if len(p.split()) > 8 and all(re.match(rb"[A-Za-z(]", l) for l in lines):
                paragraphs.append(p.split())
    return paragraphs


def paragraphs_of(text):
    return [p.split() for p in re.split(rb"\n[ \t]*\n", text) if p.split()]


def par_justifies(words, width):
    r = subprocess.run(["par", f"{width}j"], input=b" ".join(words) + b"\n",
                       capture_output=True, env=PAR_ENV)
    return r.returncode == 0


def common_text(paragraphs, width):
    """The paragraphs every formatter can take at width, one line each, a blank line
    between."""
    plain = [p for p in paragraphs if not STRUCTURE.match(p[0])]
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        ok = list(pool.map(lambda p: par_justifies(p, width), plain))
    kept = [p for p, good in zip(plain, ok) if good]
    return b"\n\n".join(b" ".join(p) for p in kept) + b"\n", len(kept)


def columns(text):
    n = 0
    joined = False  # the character after a zero width joiner joins the one before it
    for ch in text:
        if joined or unicodedata.combining(ch) or ch in "\u200d\ufe0f" or 0x1F3FB <= ord(ch) <= 0x1F3FF:
            joined = ch == "\u200d"
            continue
        joined = False
        n += 2 if unicodedata.east_asian_width(ch) in "WF" else 1
    return n


def measure(output, width, in_bytes=False):
    """(largest gap, gaps >= 4, mean spread, lines, short lines) of the output, its lines
    measured in bytes or in columns."""
    largest = wide = lines = short = 0
    spreads = []
    for p in re.split(r"\n[ \t]*\n", output.decode("utf-8", "replace")):
        rows = [r for r in p.split("\n") if r.strip()]
        lines += len(rows)
        for row in rows[:-1]:
            text = row.rstrip()
            left_short = (len(text.encode()) if in_bytes else columns(text)) < width
            short += left_short
            gaps = [len(g) for g in re.findall(r"(?<=\S) +(?=\S)", row)]
            if gaps:
                largest = max(largest, max(gaps))
                wide += sum(g >= 4 for g in gaps)
                if not left_short:
                    spreads.append(max(gaps) - min(gaps))
    return largest, wide, sum(spreads) / max(1, len(spreads)), lines, short


def run(command, data):
    r = subprocess.run(command, input=data, capture_output=True, env=PAR_ENV)
    return r.stdout if r.returncode == 0 else None


def table(orato, corpora):
    """Prints the table for corpora ({name: paragraphs}); returns the rows where orato-fmt
    best is above par on any of the first four figures."""
    print("\nquality of justified lines, on the paragraphs par can justify at each width:")
    print("  largest gap / gaps >= 4 / mean spread / lines / lines left short")
    header = f"  {'text':<8}{'width':>5} {'paras':>6}  "
    labels = ("orato greedy", "orato best", "par j", "fmt")
    print(header + "".join(f"{l:>30}" for l in labels))
    above = []
    for name, paragraphs in corpora.items():
        for width in WIDTHS:
            data, count = common_text(paragraphs, width)
            w = str(width)
            commands = (
                [orato, "-w", w, "--sentence-spacing=one", "--fit=greedy"],
                [orato, "-w", w, "--sentence-spacing=one", "--fit=best"],
                ["par", f"{w}j"],
                ["fmt", "-w", w],
            )
            figures = []
            for label, command in zip(labels, commands):
                out = run(command, data)
                figures.append(None if out is None else measure(out, width, label == "par j"))
            cells = []
            for label, f in zip(labels, figures):
                if f is None:
                    cells.append(f"{'failed':>30}")
                elif label == "fmt":
                    cells.append(f"{'':>17}{f[3]:>7}{'':>6}")
                else:
                    cells.append(f"{f[0]:>5}{f[1]:>6}{f[2]:>6.2f}{f[3]:>7}{f[4]:>6}")
            best, par = figures[1], figures[2]
            verdict = ""
            if best and par:
                worse = [n for n, b, p in zip(("gap", ">=4", "spread", "lines"), best, par)
                         if round(b, 2) > round(p, 2)]
                verdict = "  ok" if not worse else "  above par: " + ", ".join(worse)
                if worse:
                    above.append((name, width, worse))
            print(f"  {name:<8}{width:>5} {count:>6}  " + "".join(cells) + verdict)
    return above
