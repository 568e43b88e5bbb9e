#pragma once

#include "params/panels.h"
#include "params/parameter_set.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The first failure of the parameter check: the text-table entry of its message and, for the
// two size checks, the number appended to that message.
struct ParamFailure {
    int step = 0;                // 1-based position in the fixed check order
    std::string_view key;        // the document key whose value failed
    int text = 0;                // text-table entry of the message
    std::optional<int> appended; // number written right after the text ("... and 496")

    bool operator==(const ParamFailure &) const = default;
};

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
// (params/family_check.h).
std::optional<ParamFailure> Controllo_Dati(const ParameterSet &set,
                                           std::string_view model_code = Build_Model_Code());

// The message the user is shown for a failure, in the current language: the text of the
// entry, followed by the appended number when there is one.
std::string Failure_Message(const ParamFailure &failure);

} // namespace gx
