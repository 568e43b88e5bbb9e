// Cost of the data-array map as the number of rules grows: a KNX table whose rules all lie on
// byte 0 (the worst case of overlaps: every rule meets every other), at 128, 256, 512 and 1024
// rules. Measured: building the map from the configuration folder (what `gx114 map` does), and
// opening the map window on it (show, build, first paint). Google Benchmark fits the growth
// (the BigO line) and the counters give the problem lines and the bytes of their text, which
// grow with the rules, not with their pairs. docs/data-map.md gives the figures and how to run.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "app/data_map.h"
#include "app/editor_registry.h"
#include "app/ui/data_map_window.h"
#include "app/ui/window_registry.h"
#include "common/file_io.h"
#include "project/app_state.h"
#include "project/project_context.h"
#include "text/text_table.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace gx;
namespace fs = std::filesystem;

// A configuration folder with `rules` KNX rules of one byte each, all at byte 0, and one OPC UA
// variable over that byte.
class PiledUpRules {
public:
    explicit PiledUpRules(int rules) {
        m_dir = fs::path(m_temp.path().toStdString());
        std::unique_ptr<RuleTables> tables = Editor_Named("TFKNXAccess")->tables();
        const ProjectContext context(m_dir);
        (void)tables->Load(context);
        const RuleTableSchema &schema = tables->table_schema(0);
        const std::map<std::string, std::string> cells = {
            {"Enable", "Y"},  {"Source_Address", "1.1.1"}, {"Position", "0"},
            {"Bit_Mode", "No"}, {"Length", "1"}};
        for (int row = 1; row <= rules; ++row) {
            for (const auto &[attribute, text] : cells)
                tables->Set_Cell(0, row, schema.Column_Of(attribute), text);
            tables->Set_Cell(0, row, schema.Column_Of("Mnemonic"), "rule" + std::to_string(row));
        }
        ok = tables->Save(context.Path(tables->schema().file)).ok() &&
             Write_File_Atomic(context.Path(ProjectFile::OPC_UA_Server),
                               "<OPC_UA_Server><OPC_UA_Server_Variables><row Enable=\"Y\" "
                               "Type=\"Byte\" Position=\"0\" Length=\"1\" Name=\"all\"/>"
                               "</OPC_UA_Server_Variables></OPC_UA_Server>")
                 .ok();
    }
    const fs::path &dir() const { return m_dir; }
    bool ok = false;

private:
    QTemporaryDir m_temp;
    fs::path m_dir;
};

void Count_Problems(benchmark::State &state, const DataMap &map) {
    std::size_t bytes = 0;
    for (const std::string &problem : map.problems)
        bytes += problem.size();
    state.counters["spans"] = static_cast<double>(map.spans.size());
    state.counters["problem_lines"] = static_cast<double>(map.problems.size());
    state.counters["problem_bytes"] = static_cast<double>(bytes);
}

void BM_BuildDataMap(benchmark::State &state) {
    const PiledUpRules folder(static_cast<int>(state.range(0)));
    if (!folder.ok) {
        state.SkipWithError("the KNX document could not be written");
        return;
    }
    DataMap map;
    for (auto _ : state) {
        map = Build_Data_Map(folder.dir());
        benchmark::DoNotOptimize(map.problems.data());
    }
    Count_Problems(state, map);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildDataMap)
    ->RangeMultiplier(2)
    ->Range(128, 1024)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The whole road of the window: show (which builds the map), lay out, list the problems, paint.
void BM_OpenMapWindow(benchmark::State &state) {
    const PiledUpRules folder(static_cast<int>(state.range(0)));
    AppState app;
    app.Conf_Dir = folder.dir();
    app.files.Set_Files(app.Conf_Dir);
    WindowRegistry registry;
    QWidget root;
    auto *window = new TFDataMap(app, registry, &root);
    window->Set_Lang();
    for (auto _ : state) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) {
            state.SkipWithError("the window was never exposed");
            return;
        }
        window->repaint();
        window->hide();
    }
    Count_Problems(state, window->Map());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenMapWindow)
    ->RangeMultiplier(2)
    ->Range(128, 1024)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Texts().Fill_Default_Texts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
