#!/usr/bin/python3
"""scripts/folder-links.py --check on small source trees: a calculation that
batch/ or persist/ reaches through the window's methods fails the check and
is named with its file and line; pricing's own function, a comment, another
folder and another subsystem's method do not.

    /usr/bin/python3 tests/scripts/folder_links_test.py
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "folder-links.py")

# The delegate list as the window's has it: two subsystems, each entry kind.
DELEGATES = """#pragma once
#define PRELVANTO_FOLDER_OF_saving persist
#define PRELVANTO_FOLDER_OF_pricing pricing
#define PRELVANTO_WINDOW_SAVING(X) \\
  X(saving, METHOD, workspace::SaveOutcome, GravarCalculo, (), ())
#define PRELVANTO_WINDOW_PRICING(X)                                                          \\
  X(pricing, METHOD, void, CalcularPrecos, (), ())                                           \\
  /* Margin of a price over a cost. */                                                       \\
  X(pricing, FUNCTION, double, CalcularMargem, (double preco, double custo), (preco, custo)) \\
  X(pricing, METHOD, double, DespesaTabela, (const std::string& tabela), (tabela))           \\
  X(pricing, OPERATION, void, editedFieldExit, (), ())                                       \\
  X(pricing, ROUTE, eNFExit, (ui::Control&), editedFieldExit, ())                            \\
  X(pricing, HANDLER, VlCalculado2Exit)
"""

# name, folder, the file's text, the line the check must name ("" when it
# must pass).
CASES = [
    ("AFunctionOnTheWindowObject", "persist",
     "#include \"workspace/TFormPrincipal.h\"\ndouble f(W& w) {\n  return w.CalcularMargem(1, 2);\n}\n",
     "persist/Writer.cpp:3: CalcularMargem"),
    ("AMethodThroughAPointerAfterABlockComment", "batch",
     "/* One\n   two\n   three */\ndouble f(W* w) { return w->DespesaTabela(\"50000\"); }\n",
     "batch/Writer.cpp:4: DespesaTabela"),
    ("AHandlerOfTheWindow", "batch", "void f(W& w) { w.VlCalculado2Exit(*w.VlCalculado2); }\n",
     "batch/Writer.cpp:1: VlCalculado2Exit"),
    ("ARouteOfTheWindow", "persist", "void f(W& w) { w.eNFExit(*w.eNF); }\n", "persist/Writer.cpp:1: eNFExit"),
    ("TheWindowsClassNamed", "persist", "auto m = &workspace::TFormPrincipal::CalcularPrecos;\n",
     "persist/Writer.cpp:1: CalcularPrecos"),
    ("PricingsOwnFunction", "persist", "double f() { return pricing::CalcularMargem(1, 2); }\n", ""),
    ("AComment", "persist", "// as w.CalcularMargem(preco, custo) did\n/* w.DespesaTabela(t) */\n", ""),
    ("ANameThatOnlyBeginsLikeOne", "batch", "void f(W& w) { w.CalcularPrecosDaLista(); }\n", ""),
    ("AnotherSubsystemsMethod", "batch", "void f(W& w) { w.GravarCalculo(); }\n", ""),
    ("AFolderAboveThem", "plugin", "void f(W& w) { w.CalcularPrecos(); }\n", ""),
]


def check(folder, text):
    """The script's exit code and output on a tree with the delegate list,
    pricing's header and `text` as FOLDER/Writer.cpp."""
    with tempfile.TemporaryDirectory() as src:
        files = {
            os.path.join("workspace", "TFormPrincipalDelegates.h"): DELEGATES,
            os.path.join("pricing", "CostBuildUp.h"): "double CalcularMargem(double preco, double custo);\n",
            os.path.join(folder, "Writer.cpp"): text,
        }
        for path, content in files.items():
            os.makedirs(os.path.join(src, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(src, path), "w", encoding="utf-8") as f:
                f.write(content)
        run = subprocess.run([sys.executable, SCRIPT, "--check", src], capture_output=True, text=True, timeout=60)
        return run.returncode, run.stdout


class CalculationsThroughTheWindow(unittest.TestCase):
    def test_cases(self):
        for name, folder, text, named in CASES:
            with self.subTest(name):
                code, out = check(folder, text)
                detours = [line.strip() for line in out.splitlines() if "through the window;" in line]
                if named:
                    self.assertEqual(code, 1, out)
                    self.assertEqual(len(detours), 1, out)
                    self.assertTrue(detours[0].startswith(named), out)
                else:
                    self.assertEqual(code, 0, out)
                    self.assertEqual(detours, [], out)


if __name__ == "__main__":
    unittest.main()
