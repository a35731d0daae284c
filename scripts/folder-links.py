#!/usr/bin/python3
"""Lists how the folders of src/ depend on one another, and every circle.

For every ordered pair of folders (A, B) it counts
  - includes:     the files of A that include a header of B;
  - definitions:  the member functions A defines for a class declared in B.
A definition ties both ways: A needs B's class, and B's code, calling its own
class, runs A's. A circle is a set of folders each reachable from the others
over these ties. With --check the script exits 1 when there is a circle,
when a folder includes a folder it must not (the order in LAYERS below), or
when a folder of DIRECT_PRICING calls a method of the window that hands a
calculation to pricing/ (the pricing list of
workspace/TFormPrincipalDelegates.h) instead of pricing's function.

    /usr/bin/python3 scripts/folder-links.py [--check] [SRC]
"""
import os
import re
import sys

# Top to bottom; a folder may include only folders after it. Front ends are
# not ordered among themselves (none includes another).
LAYERS = [
    ["qtview", "winview", "host", "cli"],
    ["plugin"], ["batch"], ["persist"], ["pricing"], ["promotions"],
    ["workspace"], ["stores"],
    ["dataset"], ["ui"], ["sheet"], ["db"], ["platform"],
]

# Folders that reach pricing/ directly, never through the window's methods
# that delegate to it: the writers of a save and the batch run compute the
# figures they write with pricing's functions, from the values they write,
# so that they can be tested without a window. plugin/ is not one of them:
# its keys run the window's commands (F7 opens "Todas as lojas").
DIRECT_PRICING = ["batch", "persist"]

# The list of the window's delegating methods, one X(...) entry each, and
# the folder each subsystem's entries delegate to.
DELEGATES = os.path.join("workspace", "TFormPrincipalDelegates.h")
FOLDER_OF = re.compile(r'^\s*#\s*define\s+PRELVANTO_FOLDER_OF_(\w+)\s+(\w+)', re.M)
# The window-side name of an entry: the method's (METHOD, FUNCTION), the
# handler's (HANDLER, ROUTE); an OPERATION is the subsystem's only, reached
# through its interface under the same name.
DELEGATE = re.compile(
    r'\bX\(\s*(\w+)\s*,\s*(?:(?:METHOD|FUNCTION|OPERATION)\s*,\s*[\w:<>\s]+?\s*,|(?:HANDLER|ROUTE)\s*,)\s*(\w+)')

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/[^"]+"', re.M)
CLASS = re.compile(r'^\s*(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_][A-Za-z0-9_]*)\b[^;]*$', re.M)
# A member defined outside its class: "Type Class::name(" at the start of a
# line (a return type, or none for constructors and destructors).
DEFINITION = re.compile(
    r'^(?:[A-Za-z_][\w:<>,\s\*&]*?\s+[\*&]?)?(?:[A-Za-z_]\w*::)*([A-Za-z_]\w*)::(~?[A-Za-z_]\w*)\s*\(', re.M)


def sources(src):
    for folder in sorted(os.listdir(src)):
        root = os.path.join(src, folder)
        if not os.path.isdir(root):
            continue
        for dirpath, _, files in os.walk(root):
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(dirpath, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        yield folder, os.path.relpath(path, src), f.read()


def strip_comments(text):
    """The text without its comments, on the same lines."""
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def delegates_to(src, folder):
    """The names of the window's methods and handlers that hand their work to
    `folder`, read from the delegate list (none when there is no list)."""
    path = os.path.join(src, DELEGATES)
    if not os.path.exists(path):
        return set()
    with open(path, encoding="utf-8") as f:
        text = strip_comments(f.read())
    subsystems = {s for s, target in FOLDER_OF.findall(text) if target == folder}
    return {name for s, name in DELEGATE.findall(text) if s in subsystems}


def calls_through_window(files, names):
    """(path, line, name) of every use of one of `names` on an object
    (w.Name), a pointer (w->Name) or the window's class (TFormPrincipal::Name)
    in the files of DIRECT_PRICING."""
    if not names:
        return []
    call = re.compile(r'(?:\.|->|\bTFormPrincipal::)\s*(' + "|".join(sorted(names)) + r')\b')
    found = []
    for folder, path, text in files:
        if folder in DIRECT_PRICING:
            for m in call.finditer(text):
                found.append((path, text.count("\n", 0, m.start()) + 1, m.group(1)))
    return found


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    check = "--check" in sys.argv[1:]
    src = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "src")
    files = [(folder, path, strip_comments(text)) for folder, path, text in sources(src)]
    folders = sorted({folder for folder, _, _ in files})

    # Where each class is declared; a name declared in two folders is left out.
    declared = {}
    for folder, path, text in files:
        if path.endswith(".h"):
            for name in CLASS.findall(text):
                declared.setdefault(name, set()).add(folder)
    home = {name: next(iter(f)) for name, f in declared.items() if len(f) == 1}

    includes = {}      # (A, B) -> set of files of A
    definitions = {}   # (A, B) -> set of "Class::member"
    for folder, path, text in files:
        for target in INCLUDE.findall(text):
            if target != folder and target in folders:
                includes.setdefault((folder, target), set()).add(path)
        if path.endswith(".cpp"):
            for cls, member in DEFINITION.findall(text):
                target = home.get(cls)
                if target and target != folder:
                    definitions.setdefault((folder, target), set()).add(f"{cls}::{member}")

    print("folder pairs (A -> B): files of A including B; members of B's classes defined in A")
    for pair in sorted(set(includes) | set(definitions)):
        inc = len(includes.get(pair, ()))
        defs = sorted(definitions.get(pair, ()))
        line = f"  {pair[0]:>10} -> {pair[1]:<10} includes {inc:3d}"
        if defs:
            line += f"   defines {len(defs)}: " + " ".join(defs)
        print(line)

    edges = {f: set() for f in folders}
    for a, b in includes:
        edges[a].add(b)
    for a, b in definitions:
        edges[a].add(b)
        edges[b].add(a)
    circles = [c for c in strongly_connected(folders, edges) if len(c) > 1]
    print("circles:", "none" if not circles else "")
    for c in circles:
        print("  " + " <-> ".join(sorted(c)))

    rank = {f: i for i, layer in enumerate(LAYERS) for f in layer}
    upward = []
    for a, b in sorted(includes):
        if a in rank and b in rank and rank[b] <= rank[a]:
            upward.append((a, b))
    unranked = [f for f in folders if f not in rank]
    print("includes against the order:", "none" if not upward else "")
    for a, b in upward:
        print(f"  {a} -> {b}: " + " ".join(sorted(includes[(a, b)])))
    if unranked:
        print("folders not in the order:", " ".join(unranked))
    detours = calls_through_window(files, delegates_to(src, "pricing"))
    print("calculations through the window from " + ", ".join(DIRECT_PRICING) + ":", "none" if not detours else "")
    for path, line, name in detours:
        print(f"  {path}:{line}: {name} through the window; call pricing's own function")
    if check and (circles or upward or unranked or detours):
        sys.exit(1)


def strongly_connected(nodes, edges):
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in edges[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            out.append(comp)

    for v in nodes:
        if v not in index:
            visit(v)
    return out


if __name__ == "__main__":
    main()
