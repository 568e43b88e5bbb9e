// Cost of the table grids: building a rule table, and building and showing its view
// (model, GridView, first paint) for the two largest table shapes: 2000 rows x 8 columns and
// 1024 rows x 19 columns. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "common/row_operations.h"
#include "common/text_grid.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace gx;

// A table like the editors build: check, texts, a list of positions shared by all its cells,
// a short list, a hidden column; every row filled.
ColumnGrid Make_Grid(int rows, int columns, const SharedListItems &positions) {
    std::vector<ColumnSpec> specs(static_cast<std::size_t>(columns));
    specs[0].kind = ColumnKind::Check;
    SharedListItems types = Make_List_Items({"Coil Status", "Input Status", "Holding Register"});
    for (int c = 1; c < columns; ++c) {
        ColumnSpec &spec = specs[static_cast<std::size_t>(c)];
        if (c % 4 == 1) {
            spec.kind = ColumnKind::List;
            spec.items = positions;
        } else if (c % 4 == 2) {
            spec.kind = ColumnKind::List;
            spec.items = types;
        }
    }
    specs.back().hidden = true;
    ColumnGrid grid(rows, std::move(specs));
    for (int c = 1; c <= columns; ++c)
        grid.Set_Title(c, "Column " + std::to_string(c));
    for (int r = 1; r <= rows; ++r) {
        grid.Set_Cell(r, 1, "Y");
        for (int c = 2; c <= columns; ++c)
            grid.Set_Cell(r, c, std::to_string(r * 10 + c));
    }
    return grid;
}

void BM_Build_Grid(benchmark::State &state) {
    const int rows = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    for (auto _ : state) {
        SharedListItems positions = Make_Number_Items(0, 1999);
        ColumnGrid grid = Make_Grid(rows, columns, positions);
        benchmark::DoNotOptimize(grid.Cell(rows, columns));
    }
}

// Build the grid, its model and view, show the window and paint it once. With a per-cell rule
// (third argument 1), every cell asks the rule whether it may be edited, as a length fixed by
// the row's type does: the rule reads another cell of the row.
void BM_Build_And_Show_Grid_View(benchmark::State &state) {
    const int rows = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    const bool cell_rule = state.range(2) == 1;
    for (auto _ : state) {
        SharedListItems positions = Make_Number_Items(0, 1999);
        ColumnGrid grid = Make_Grid(rows, columns, positions);
        QWidget window;
        auto *model = new ColumnGridModel(&grid, &window);
        if (cell_rule)
            model->Set_Cell_Editable([&grid](int row, int column) {
                return column != 3 || grid.Cell(row, 2).size() > 3;
            });
        auto *view = new GridView(&window);
        view->Set_Grid_Model(model);
        window.resize(1150, 500);
        view->resize(1150, 500);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            state.SkipWithError("window not exposed");
            return;
        }
        view->viewport()->repaint();
        QApplication::processEvents();
    }
}

// Insert at row 1 of a shown grid: every row moves and the visible part is repainted.
void BM_Insert_Row_Shown(benchmark::State &state) {
    const int rows = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    SharedListItems positions = Make_Number_Items(0, 1999);
    ColumnGrid grid = Make_Grid(rows, columns, positions);
    QWidget window;
    auto *model = new ColumnGridModel(&grid, &window);
    auto *view = new GridView(&window);
    view->Set_Grid_Model(model);
    window.resize(1150, 500);
    view->resize(1150, 500);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("window not exposed");
        return;
    }
    for (auto _ : state) {
        model->Insert_Row(1, true);
        view->viewport()->repaint();
    }
}

// Open and close the drop-down editor of a cell whose list holds the 2000 positions.
void BM_Open_Position_List_Editor(benchmark::State &state) {
    SharedListItems positions = Make_Number_Items(0, 1999);
    ColumnGrid grid = Make_Grid(2000, 8, positions);
    QWidget window;
    auto *model = new ColumnGridModel(&grid, &window);
    auto *view = new GridView(&window);
    view->Set_Grid_Model(model);
    window.resize(1150, 500);
    view->resize(1150, 500);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("window not exposed");
        return;
    }
    const QModelIndex cell = model->Index_Of(1, 2); // column 2 offers the positions
    for (auto _ : state) {
        view->setCurrentIndex(cell);
        view->edit(cell);
        view->setCurrentIndex(model->Index_Of(2, 1)); // moving on closes the editor
        QApplication::processEvents();
    }
}

BENCHMARK(BM_Open_Position_List_Editor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Build_Grid)->Args({2000, 8})->Args({1024, 19})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build_And_Show_Grid_View)
    ->Args({2000, 8, 0})
    ->Args({2000, 8, 1})
    ->Args({1024, 19, 0})
    ->Args({2000, 23, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Insert_Row_Shown)
    ->Args({2000, 8})
    ->Args({1024, 19})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
