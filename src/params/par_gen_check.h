#pragma once

#include "common/check_failure.h"
#include "params/panels.h"
#include "params/parameter_set.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// One step of the check: the value of `key` must read (Lenient_Int, fall-back -1) within
// min..max and differ from `excluded`; the step runs only when `only_when` is null or that
// flag is set.
struct ParamCheckStep {
    std::string_view key;
    bool ParameterSet::*only_when = nullptr;
    int min = 0;
    int max = 0;
    std::optional<int> excluded;
    int text = 0;
    std::optional<int> appended;
};

// The 36 steps in the order they run.
const std::vector<ParamCheckStep> &Param_Check_Steps();

// Runs the steps of the model's panels in panel order and returns the first failure, or nothing
// when every value passes. Host name, NTP server, flags and the gateway octets of a disabled
// gateway are not checked. The build's model runs the 36 steps above; another model runs the
// steps of its shared panels and, in its place, the checks of its other panels
// (params/family_check.h). The failure names the document key whose value failed (`field`,
// where the window puts the cursor), the text-table entry of its message and, for the two size
// checks, the number appended to it (`limit`); its message is that text in the current
// language followed by the number.
std::optional<CheckFailure> Controllo_Dati(const ParameterSet &set,
                                           std::string_view model_code = Build_Model_Code());

// Every value that fails its field's own rule, by document key, with the message of the
// field's first failure: what the window marks while the user types. The steps run as in
// Controllo_Dati (a step that applies only while a box is ticked, or a row is shown, follows
// the values held).
std::map<std::string, std::string, std::less<>>
Field_Problems(const ParameterSet &set, std::string_view model_code = Build_Model_Code());

// The check of `gx114 check`: the document read as the parameter window reads it (a document
// that cannot be read is a failure), then Controllo_Dati.
std::optional<CheckFailure> Check_ParGen_Document(const std::filesystem::path &path);

} // namespace gx
