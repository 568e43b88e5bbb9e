#pragma once

#include "run_tool.h"
#include "support/temp_dir.h"

#include <string>

namespace gx::test {

// Whether `output` is what scripts can read: strict UTF-8 holding JSON documents, one a line
// (as --json prints them), each read by a real JSON parser (Python's, strict: no NaN, no control
// characters inside strings). `check` is more Python run with the last document as `doc`, that
// must not raise (an assert on a value). Gives the parser's complaint, empty when it reads all.
inline std::string Json_Problem(const std::string &output, const std::string &check = "pass") {
    const TempDir dir("gx_json_check");
    Write_Text(dir / "out.json", output);
    Write_Text(dir / "check.py",
               "import json, sys\n"
               "text = open(sys.argv[1], 'rb').read().decode('utf-8')\n"
               "lines = [line for line in text.split('\\n') if line]\n"
               "assert lines, 'no JSON'\n"
               "def no_constants(name):\n"
               "    raise ValueError('not JSON: ' + name)\n"
               "for line in lines:\n"
               "    doc = json.loads(line, parse_constant=no_constants)\n" +
                   std::string("") + check + "\n");
    const ToolOutput r = Run_Command("python3 " + Quoted((dir / "check.py").string()) + " " +
                                     Quoted((dir / "out.json").string()));
    if (r.exit_code == 0)
        return {};
    return r.err.empty() ? "python3 exit " + std::to_string(r.exit_code) : r.err;
}

} // namespace gx::test
