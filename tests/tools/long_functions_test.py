#!/usr/bin/env python3
"""The long-function checker reads functions where they are and no others."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import long_functions  # noqa: E402


def body(lines):
    """`lines` statement lines, each its own line."""
    return "".join(f"    x += {k};\n" for k in range(lines))


class CxxFunctions(unittest.TestCase):
    def found(self, source):
        return [(name, last - first + 1) for name, first, last in
                long_functions.cxx_functions(textwrap.dedent(source))]

    def test_cases(self):
        cases = [
            ("a plain function, its declaration and braces counted",
             "int Add(int a, int b)\n{\n    return a + b;\n}\n", [("Add", 4)]),
            ("braces in strings, raw strings, characters, comments and directives",
             'void F()\n{\n    const char* a = "{{";\n    auto b = R"x(" { )x";\n'
             "    char c = '{';\n    // }\n    /* } { */\n    int d = 1'000; char e = '}';\n}\n"
             "#define OPEN {\nvoid G() {}\n",
             [("F", 9), ("G", 1)]),
            ("a constructor whose initializer list has braces",
             "Car::Car(int w)\n    : wheels{w}, lights(2), name{\"van\"}\n{\n    Start();\n}\n",
             [("Car::Car", 5)]),
            ("members defined in a class, in namespaces; data initializers are no functions",
             "namespace a { namespace {\nconst int kList[] = {1, 2, 3};\nstruct P { int x{0}; };\n"
             "class C\n{\npublic:\n    int Get() const { return v; }\n    bool operator<(const C& o) const\n"
             "    {\n        return v < o.v;\n    }\n\nprivate:\n    int v = 0;\n};\n} }\n",
             [("Get", 1), ("operator<", 4)]),
            ("lambdas, blocks and local classes count towards their function",
             "void Outer()\n{\n    auto f = [](int a) {\n        return a;\n    };\n    struct L\n"
             "    {\n        void M() {}\n    };\n    if (true) {\n        f(1);\n    }\n}\n",
             [("Outer", 13)]),
            ("a test body is a function, named by its suite and test",
             "TEST(Suite, DoesIt)\n{\n    EXPECT_TRUE(true);\n}\n", [("TEST(Suite, DoesIt)", 4)]),
            ("trailing return types, templates and qualifiers",
             "template <typename T>\nauto Twice(T t) -> T\n{\n    return t + t;\n}\n"
             "void S::Run() noexcept override {}\n",
             [("Twice", 5), ("S::Run", 1)]),
            ("a lambda held by a variable at namespace scope",
             "const auto kSquare = [](int a) {\n    return a * a;\n};\n", [("kSquare", 3)]),
            ("an enum, a variable braced at namespace scope, a declaration",
             "enum class K : int\n{\n    A,\n    B\n};\nstd::vector<int> v{1, 2};\nvoid Later(int);\n",
             []),
        ]
        for what, source, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.found(source), expected)


class PythonFunctions(unittest.TestCase):
    def test_decorators_and_nested_functions_are_counted(self):
        source = "@property\ndef outer():\n    def inner():\n        return 1\n    return inner\n"
        self.assertEqual(sorted(long_functions.python_functions(source, "x.py")),
                         [("inner", 3, 4), ("outer", 1, 5)])


class Run(unittest.TestCase):
    def run_on(self, files, *options):
        with tempfile.TemporaryDirectory() as folder:
            for name, text in files.items():
                with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                    f.write(text)
            result = subprocess.run([sys.executable, os.path.join(TOOLS, "long_functions.py"), *options,
                                     folder], capture_output=True, text=True)
            return result.returncode, result.stderr.replace(folder + os.sep, "")

    def test_the_limit_is_120_lines_and_each_longer_function_is_named(self):
        at_limit = "void Fits()\n{\n" + body(117) + "}\n"            # 120 lines
        over = "int x;\nvoid TooLong()\n{\n" + body(118) + "}\n"     # 121 lines, from line 2
        python_over = "def too_long():\n" + body(120).replace("x +=", "x =")  # 121 lines
        self.assertEqual(self.run_on({"fits.cpp": at_limit})[0], 0)
        status, said = self.run_on({"fits.cpp": at_limit, "over.cpp": over, "gen.py": python_over})
        self.assertEqual(status, 1)
        self.assertIn("over.cpp:2: TooLong is 121 lines (at most 120)", said)
        self.assertIn("gen.py:1: too_long is 121 lines (at most 120)", said)
        self.assertNotIn("Fits", said)
        self.assertEqual(self.run_on({"over.cpp": over}, "--max", "121")[0], 0)


if __name__ == "__main__":
    unittest.main()
