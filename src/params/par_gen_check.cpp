/*
 * Checks parameter values against per-panel rules and turns each failure into a CheckFailure.
 * Build_Steps builds a table of numeric range steps once, covering the build model's four panels.
 * Walk_Failures visits the model's panels in order. For build-model panels it runs those steps;
 * for other panels it runs the family checks. Each failure goes to a callback whose return value
 * says whether to continue. Controllo_Dati stops at the first failure, Field_Problems gathers each
 * field's first one, and Check_ParGen_Document reads a file into a set before checking it.
 */
#include "params/par_gen_check.h"

#include "common/function_ref.h"
#include "common/lenient_int.h"
#include "params/family_check.h"
#include "params/par_gen_document.h"
#include "text/text_table.h"

namespace gx {

namespace {

using PS = ParameterSet;

// Both the upper bound of the EtherNetIP byte counts and the number appended to their failure: a
// count of "497" fails with the entry's text followed by "496".
constexpr int kMaxEtherNetIPBytes = 496;

// Four octet steps: keys stem1..stem4, texts first_text..first_text+3.
void Add_Octets(std::vector<ParamCheckStep> &steps, std::string_view key1, std::string_view key2,
                std::string_view key3, std::string_view key4, bool PS::*only_when, int first_text) {
    // Each octet takes the next text entry, so a first_text of 1170 gives 1170..1173 to
    // DNS1..DNS4. All four octets share the range 0..255 and the same only_when flag.
    int text = first_text;
    for (std::string_view key : {key1, key2, key3, key4})
        steps.push_back({key, only_when, 0, 255, std::nullopt, text++, std::nullopt});
}

std::vector<ParamCheckStep> Build_Steps() {
    std::vector<ParamCheckStep> steps;
    // The order here is the order failures are found within one panel. Across panels, the order of
    // Model_Panels decides.
    Add_Octets(steps, "Eth_Conn_Primary_DNS1", "Eth_Conn_Primary_DNS2", "Eth_Conn_Primary_DNS3",
               "Eth_Conn_Primary_DNS4", &PS::Eth_Conn_Enable_DNS, 1170);
    Add_Octets(steps, "Eth_Conn_Secondary_DNS1", "Eth_Conn_Secondary_DNS2",
               "Eth_Conn_Secondary_DNS3", "Eth_Conn_Secondary_DNS4", &PS::Eth_Conn_Enable_DNS,
               1174);
    Add_Octets(steps, "OPC_UA_Server_IP1", "OPC_UA_Server_IP2", "OPC_UA_Server_IP3",
               "OPC_UA_Server_IP4", nullptr, 922);
    Add_Octets(steps, "OPC_UA_Server_SM1", "OPC_UA_Server_SM2", "OPC_UA_Server_SM3",
               "OPC_UA_Server_SM4", nullptr, 926);
    Add_Octets(steps, "OPC_UA_Server_GAT1", "OPC_UA_Server_GAT2", "OPC_UA_Server_GAT3",
               "OPC_UA_Server_GAT4", &PS::OPC_UA_Server_EN_GAT, 930);
    // The port must read 0..65535 and must not be 10000. "4840" passes; "10000" and "70000" both
    // fail with entry 1136 and nothing appended.
    steps.push_back({"OPC_UA_Server_Port", nullptr, 0, 65535, 10000, 1136, std::nullopt});
    Add_Octets(steps, "EtherNetIP_IP1", "EtherNetIP_IP2", "EtherNetIP_IP3", "EtherNetIP_IP4",
               nullptr, 1029);
    Add_Octets(steps, "EtherNetIP_SM1", "EtherNetIP_SM2", "EtherNetIP_SM3", "EtherNetIP_SM4",
               nullptr, 1033);
    Add_Octets(steps, "EtherNetIP_GAT1", "EtherNetIP_GAT2", "EtherNetIP_GAT3", "EtherNetIP_GAT4",
               &PS::EtherNetIP_EN_GAT, 1037);
    steps.push_back({"EtherNetIP_NB_Input", nullptr, 0, kMaxEtherNetIPBytes, std::nullopt, 1042,
                     kMaxEtherNetIPBytes});
    steps.push_back({"EtherNetIP_NB_Output", nullptr, 0, kMaxEtherNetIPBytes, std::nullopt, 1043,
                     kMaxEtherNetIPBytes});
    // This step has no flag, so an empty poll time (the table's default) reads as -1 and always
    // fails. Check_ParGen_Document fills the value in before checking.
    steps.push_back({"NTP_Poll_Time", nullptr, 0, 10000000, std::nullopt, 1092, std::nullopt});
    return steps;
}

} // namespace

const std::vector<ParamCheckStep> &Param_Check_Steps() {
    static const std::vector<ParamCheckStep> steps = Build_Steps();
    return steps;
}

namespace {

// The failure of a value: its key, and the text of the entry followed by the appended number.
CheckFailure Param_Failure(std::string_view key, int text, std::optional<int> appended) {
    CheckFailure failure{.field = std::string(key), .text = text};
    // The message starts as the entry's text in the current language. With 496 appended it becomes
    // that text plus "496", and limit holds 496.
    failure.message = Text(text);
    if (appended) {
        failure.limit = *appended;
        failure.message += std::to_string(*appended);
    }
    return failure;
}

// Every failure of a panel's values, in check order, until `found` returns false; false then.
bool Walk_Family_Panel(PanelId panel, const ParameterSet &set,
                       FunctionRef<bool(CheckFailure &&)> found) {
    for (const FamilyCheck &check : Family_Checks(panel)) {
        if (!Family_Check_Applies(panel, check, set) || Family_Check_Passes(check, set))
            continue;
        CheckFailure failure = Param_Failure(check.key, check.text, check.appended);
        // The family message replaces Param_Failure's text-plus-number one; field, text and any
        // appended limit stay.
        failure.message = Family_Check_Message(panel, check, set);
        // For list-item and length checks, the check's maximum overrides any appended limit.
        if (check.kind == FamilyCheckKind::List_Item || check.kind == FamilyCheckKind::Max_Length)
            failure.limit = check.max;
        if (!found(std::move(failure)))
            return false;
    }
    return true;
}

bool Walk_Build_Model_Panel(PanelId panel, const ParameterSet &set,
                            FunctionRef<bool(CheckFailure &&)> found) {
    for (const ParamCheckStep &step : Param_Check_Steps()) {
        const ParamField *field = Find_Param_Field(step.key);
        // The steps are global, so each panel walk scans all of them and keeps those whose field
        // belongs to this panel. A step whose key is not in the field table is skipped.
        if (field == nullptr || Param_Field_Panel(*field) != panel)
            continue;
        // Member pointer to one of the set's flags. Gateway octets are skipped while their gateway
        // box is unticked, and DNS octets while DNS is off.
        if (step.only_when != nullptr && !(set.*step.only_when))
            continue;
        const std::string *text = Text_Value(set, *field);
        // An empty or non-numeric value reads as -1 and so fails every range.
        const int value = text != nullptr ? Lenient_Int(*text, -1) : -1;
        // For example, an octet of "300" fails 0..255. A byte count of "496" passes.
        const bool passes = value >= step.min && value <= step.max &&
                            !(step.excluded.has_value() && value == *step.excluded);
        if (!passes && !found(Param_Failure(step.key, step.text, step.appended)))
            return false;
    }
    return true;
}

void Walk_Failures(const ParameterSet &set, std::string_view model_code,
                   FunctionRef<bool(CheckFailure &&)> found) {
    // A model with no panels is checked against nothing, so no failure results.
    for (PanelId panel : Model_Panels(model_code)) {
        const bool more = Is_Build_Model_Panel(panel) ? Walk_Build_Model_Panel(panel, set, found)
                                                      : Walk_Family_Panel(panel, set, found);
        if (!more)
            return;
    }
}

} // namespace

std::optional<CheckFailure> Controllo_Dati(const ParameterSet &set, std::string_view model_code) {
    std::optional<CheckFailure> first;
    // The callback stores the failure and returns false, which keeps only the first failure and
    // ends the walk. If nothing is stored, every value passed.
    Walk_Failures(set, model_code, [&first](CheckFailure &&failure) {
        first = std::move(failure);
        return false;
    });
    return first;
}

std::map<std::string, std::string, std::less<>> Field_Problems(const ParameterSet &set,
                                                               std::string_view model_code) {
    std::map<std::string, std::string, std::less<>> problems;
    Walk_Failures(set, model_code, [&problems](CheckFailure &&failure) {
        // emplace never overwrites, so a key's earlier message wins. Returning true lets the walk
        // reach every panel.
        problems.emplace(failure.field, std::move(failure.message)); // a field's first failure
        return true;
    });
    return problems;
}

std::optional<CheckFailure> Check_ParGen_Document(const std::filesystem::path &path) {
    const ParGenValues values = Read_ParGen_Values(path);
    if (values.source == ParGenSource::Unreadable)
        return Document_Failure(values.error);
    // The values are taken for the build model, which is also the model Controllo_Dati checks by
    // default. A missing file is not Unreadable, so its defaults are still checked.
    ParameterSet set = Parameters_From_Values(values, Build_Model_Code());
    // A document without a poll time reaches the device with the compiler's: that value is
    // what is judged, so that check and compile read the document alike.
    if (!values.value("NTP_Poll_Time"))
        set.NTP_Poll_Time = std::to_string(kCompiledNtpPollTime);
    return Controllo_Dati(set);
}

} // namespace gx
