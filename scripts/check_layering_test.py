#!/usr/bin/env python3
"""Runs check_layering.py on small planted trees: a clean one passes; an undeclared include, a cycle,
an upward dependency and a widget header in a layers module each fail and name the culprit."""

import io
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parent / "check_layering.py"
sys.path.insert(0, str(SCRIPT.parent))
import check_layering  # noqa: E402

# A tree shaped like app/: framework_values at the bottom, core_geometry above it, layers_fill on
# top declaring both. Each test edits it before checking.
CLEAN = {
    "framework/CMakeLists.txt": "vd_module_group(framework)\n",
    "framework/values/CMakeLists.txt": "vd_module(framework_values DEPS nlohmann_json::nlohmann_json)\n",
    "framework/values/json.h": "#pragma once\n#include <nlohmann/json_fwd.hpp>\n",
    "framework/values/json.cpp": '#include "framework/values/json.h"\n#include "json.h"\n',
    "core/geometry/CMakeLists.txt": (
        "# Shapes.\nvd_module(core_geometry DEPS vd_framework_values\n  Qt6::Gui)  # values for JSON\n"
    ),
    "core/geometry/path.h": '#pragma once\n#include "framework/values/json.h"\n#include <QPainterPath>\n',
    "core/geometry/path.cpp": '#include "core/geometry/path.h"\n',
    "layers/fill/CMakeLists.txt": "vd_module(layers_fill DEPS vd_core_geometry PRIVATE_DEPS vd_framework)\n",
    "layers/fill/fill.h": '#pragma once\n#include "core/geometry/path.h"\n',
    "layers/fill/fill.cpp": '#include "layers/fill/fill.h"\n#include "framework/values/json.h"\n#include "fill.moc"\n',
    "layers/fill/kernels/blend.cpp": '#include "../fill.h"\n',
}


class CheckLayeringTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = Path(self.dir.name)
        for name, text in CLEAN.items():
            self.write(name, text)

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text):
        path = self.root / "app" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)

    def run_check(self):
        out = io.StringIO()
        status = check_layering.check(self.root, out)
        return status, out.getvalue()

    def test_clean_tree_passes_and_prints_the_graph_dependencies_first(self):
        status, out = self.run_check()
        self.assertEqual(status, 0, out)
        graph = [line.strip() for line in out.splitlines() if line.startswith("  ")]
        self.assertEqual(graph, [
            "framework_values: -",
            "core_geometry: framework_values",
            "layers_fill: core_geometry, framework_values",
        ])
        self.assertIn("layering check passed", out)

    def test_planted_undeclared_include_fails_and_names_file_line_and_module(self):
        # core_geometry reaches layers_fill without declaring it.
        self.write("core/geometry/path.cpp", '#include "core/geometry/path.h"\n\n#include "layers/fill/fill.h"\n')
        status, out = self.run_check()
        self.assertEqual(status, 1)
        self.assertIn("error: app/core/geometry/path.cpp:3: includes layers/fill/fill.h of module layers_fill, "
                      "but core_geometry does not declare vd_layers_fill", out)

    def test_dependency_reached_only_through_another_module_is_undeclared(self):
        self.write("layers/fill/CMakeLists.txt", "vd_module(layers_fill DEPS vd_core_geometry)\n")
        status, out = self.run_check()
        self.assertEqual(status, 1)
        self.assertIn("app/layers/fill/fill.cpp:2: includes framework/values/json.h of module framework_values", out)

    def test_cycle_fails_and_prints_it(self):
        self.write("framework/values/CMakeLists.txt", "vd_module(framework_values DEPS vd_layers_fill)\n")
        status, out = self.run_check()
        self.assertEqual(status, 1)
        self.assertIn("error: dependency cycle: core_geometry -> framework_values -> layers_fill -> core_geometry",
                      out)

    def test_dependency_on_a_higher_tier_fails_but_one_within_a_tier_passes(self):
        self.write("engine/paint/CMakeLists.txt", "vd_module(engine_paint DEPS vd_layers_fill)\n")
        self.write("engine/paint/paint.cpp", '#include "layers/fill/fill.h"\n')
        self.write("state/doc/CMakeLists.txt", "vd_module(state_doc DEPS vd_commands_undo)\n")
        self.write("commands/undo/CMakeLists.txt", "vd_module(commands_undo DEPS vd_engine_paint)\n")
        status, out = self.run_check()
        self.assertEqual(status, 0, out)
        self.write("layers/fill/CMakeLists.txt", "vd_module(layers_fill DEPS vd_core_geometry vd_engine_paint "
                   "PRIVATE_DEPS vd_framework)\n")
        self.write("engine/paint/CMakeLists.txt", "vd_module(engine_paint)\n")
        self.write("engine/paint/paint.cpp", "int paint();\n")
        status, out = self.run_check()
        self.assertEqual(status, 1, out)
        self.assertIn("error: layers_fill depends on engine_paint, a module of the higher group engine", out)

    def test_widget_header_outside_ui_fails_but_is_allowed_in_ui(self):
        self.write("layers/fill/fill.cpp", '#include "layers/fill/fill.h"\n#include <QWidget>\n')
        self.write("ui/panel/CMakeLists.txt", "vd_module(ui_panel DEPS vd_layers_fill Qt6::Widgets)\n")
        self.write("ui/panel/panel.cpp", '#include "layers/fill/fill.h"\n#include <QtWidgets/QLabel>\n')
        status, out = self.run_check()
        self.assertEqual(status, 1)
        errors = [line for line in out.splitlines() if line.startswith("error:")]
        self.assertEqual(errors, ["error: app/layers/fill/fill.cpp:2: includes the widget header QWidget, "
                                  "but layers_fill may not use widgets"])

    def test_command_line_exit_status(self):
        ok = subprocess.run([sys.executable, str(SCRIPT), str(self.root)], capture_output=True, text=True)
        self.assertEqual(ok.returncode, 0, ok.stdout + ok.stderr)
        self.write("framework/values/json.cpp", '#include "core/geometry/path.h"\n')
        bad = subprocess.run([sys.executable, str(SCRIPT), str(self.root)], capture_output=True, text=True)
        self.assertEqual(bad.returncode, 1)
        self.assertIn("layering check failed: 1 error(s)", bad.stdout)
        missing = subprocess.run([sys.executable, str(SCRIPT), str(self.root / "nowhere")], capture_output=True,
                                 text=True)
        self.assertEqual(missing.returncode, 2)


if __name__ == "__main__":
    unittest.main()
