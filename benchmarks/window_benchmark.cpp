// Cost of the configurator's windows, in process, next to the floor (a bare dialog with one
// label, shown and painted): start-up to the main window's first paint with every window
// created, and the open (show, load, first paint) and save of the parameter window, of the
// OPC UA table with 250 rows, of a full Modbus TCP table (2 x 512 rows) and of the largest rule
// table (KNX, 1024 rows); the first open of the parameter window and of the KNX table (their
// controls are built at the first show); scrolling the KNX table with and without the marks of
// cells that fail their rule. docs/performance.md gives the figures and how to run it.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "app/ui/main_window.h"
#include "app/ui/program_windows.h"
#include "app/ui/window_registry.h"
#include "common/file_io.h"
#include "knx/knx_access.h"
#include "modbus/modbus_master.h"
#include "opcua/ui/opcua_server_access_window.h"
#include "params/ui/par_gen_window.h"
#include "platform/platform_set.h"
#include "project/app_state.h"
#include "tables/ui/rule_table_window.h"
#include "text/text_table.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace gx;
namespace fs = std::filesystem;

// The widgets of one window that received a paint event while it watched.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget &window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool Window_Painted() const { return m_window_painted; }
    int Widgets_Painted() const { return m_widgets; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget == nullptr || (widget != &m_window && !m_window.isAncestorOf(widget)))
            return false;
        m_window_painted = m_window_painted || widget == &m_window;
        ++m_widgets;
        return false;
    }

private:
    QWidget &m_window;
    bool m_window_painted = false;
    int m_widgets = 0;
};

// Widgets painted by the last Show_And_Paint (the window, its tables' viewports, ...).
int g_widgets_painted = 0;

// The benchmark's report shows how many widgets the last open painted: a table window that
// paints its table's viewport counts it.
void Report_Painted(benchmark::State &state) {
    state.counters["widgets_painted"] = g_widgets_painted;
}

// Shows a window and waits until it has been painted: the exposure, then the paint events the
// platform delivers for the whole window (every visible child with it). A window shown again
// after a hide is painted anew, as the user sees it; false when the platform never exposed or
// painted it.
bool Show_And_Paint(QWidget &window) {
    PaintWatch watch(window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.update();
    // Events are processed until the paint has come (no sleep between the rounds: the paint
    // is due at the next round, and a sleep would be timed with it).
    QElapsedTimer waited;
    waited.start();
    while (!watch.Window_Painted() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    g_widgets_painted = watch.Widgets_Painted();
    return watch.Window_Painted();
}

// Answers any message box that a click opens (a benchmark must not wait for a user) and
// remembers that one was shown.
class MessageBoxWatch {
public:
    MessageBoxWatch() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                m_seen = box->text();
                box->reject();
            }
        });
        m_timer.start();
    }
    const QString &Seen() const { return m_seen; }

private:
    QTimer m_timer;
    QString m_seen;
};

// A configuration folder and the application state that points at it.
struct Configuration {
    Configuration() {
        Texts().Fill_Default_Texts();
        state.Conf_Dir = fs::path(dir.path().toStdString());
        state.files.Set_Files(state.Conf_Dir);
    }
    QTemporaryDir dir;
    AppState state;
};

// Every cell of every row filled: the key column of each table holds a value on every row,
// so the document holds every row.
void Fill_Every_Row(RuleTables &tables) {
    for (int t = 0; t < tables.Table_Count(); ++t)
        for (int row = 1; row <= tables.Row_Count(t); ++row)
            for (int column = 1; column < tables.table_schema(t).Column_Count(); ++column) {
                const std::string cell = tables.Cell(t, row, column);
                tables.Set_Cell(t, row, column, cell.empty() ? std::to_string(row) : cell);
            }
}

// 250 enabled variables, one after the other.
std::string OPC_UA_Document() {
    std::string rows;
    for (int k = 0; k < 250; ++k)
        rows += "<row Enable=\"Y\" Type=\"Int32\" Position=\"" + std::to_string(k * 4) +
                "\" Length=\"4\" Name=\"var" + std::to_string(k) +
                "\" ReadWrite=\"Read/Write\" Mnemonic=\"\"/>";
    return "<OPC_UA_Server><OPC_UA_Server_Variables>" + rows +
           "</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->";
}

void BM_Floor_Dialog(benchmark::State &state) {
    for (auto _ : state) {
        QDialog dialog;
        auto *label = new QLabel("GX114", &dialog);
        label->move(16, 8);
        if (!Show_And_Paint(dialog)) {
            state.SkipWithError("window not exposed");
            return;
        }
    }
    Report_Painted(state);
}

// What the program does before its event loop, then the main window's first paint.
void BM_Startup_To_First_Paint(benchmark::State &state) {
    QTemporaryDir work_dir;
    for (auto _ : state) {
        Platform platform{};
        WindowRegistry registry;
        TFZozerovFirmWare main_window(App(), registry, platform,
                                      fs::path(work_dir.path().toStdString()));
        Create_Program_Windows(main_window, App(), registry, platform);
        if (!Show_And_Paint(main_window)) {
            state.SkipWithError("window not exposed");
            return;
        }
    }
    Report_Painted(state);
}

// Open: show (the window loads its document) and first paint. Save: OK (check and write),
// the window shown again outside the timing before each save.
template <typename MakeWindow>
void Open_And_Save(benchmark::State &state, Configuration &conf, MakeWindow make_window,
                   bool save) {
    QWidget root;
    QDialog *window = make_window(conf.state, &root);
    MessageBoxWatch watch;
    for (auto _ : state) {
        if (save) {
            state.PauseTiming();
            if (!Show_And_Paint(*window)) {
                state.SkipWithError("window not exposed");
                return;
            }
            // The controls exist from the first show on.
            auto *ok = window->findChild<QPushButton *>("Btn_OK");
            state.ResumeTiming();
            QTest::mouseClick(ok, Qt::LeftButton);
            if (window->isVisible()) {
                state.SkipWithError(("OK did not save: " + watch.Seen()).toStdString().c_str());
                return;
            }
        } else {
            if (!Show_And_Paint(*window)) {
                state.SkipWithError("window not exposed");
                return;
            }
            state.PauseTiming();
            window->hide();
            state.ResumeTiming();
        }
    }
    Report_Painted(state);
}

void BM_ParGen(benchmark::State &state) {
    Configuration conf;
    // The defaults leave the NTP poll time empty, which OK refuses.
    if (!Write_File_Atomic(conf.state.files.path(ProjectFile::ParGen),
                           "<ParGen><NTP_Poll_Time>3600</NTP_Poll_Time></ParGen>")
             .ok()) {
        state.SkipWithError("document not written");
        return;
    }
    Open_And_Save(
        state, conf,
        [](AppState &app, QWidget *parent) -> QDialog * { return new TFParGen(app, parent); },
        state.range(0) == 1);
}

void BM_OPC_UA_250_Rows(benchmark::State &state) {
    Configuration conf;
    if (!Write_File_Atomic(conf.state.files.path(ProjectFile::OPC_UA_Server), OPC_UA_Document())
             .ok()) {
        state.SkipWithError("document not written");
        return;
    }
    Open_And_Save(
        state, conf,
        [](AppState &app, QWidget *parent) -> QDialog * {
            return Make_OPC_UA_Server_Access(app, parent);
        },
        state.range(0) == 1);
}

// A rule table window over a full document; the save is the document write that OK does
// (a table whose every cell holds its row number does not pass the editor's check).
template <typename MakeWindow>
void Rule_Table(benchmark::State &state, ProjectFile file, MakeWindow make_window) {
    Configuration conf;
    QWidget root;
    RuleTableWindow *window = make_window(conf.state, &root);
    MessageBoxWatch watch;
    Fill_Every_Row(window->Tables());
    const fs::path path = conf.state.files.path(file);
    if (!window->Tables().Save(path).ok()) {
        state.SkipWithError("document not written");
        return;
    }
    for (auto _ : state) {
        if (state.range(0) == 1) {
            if (!window->Tables().Save(path).ok()) {
                state.SkipWithError("document not written");
                return;
            }
            continue;
        }
        if (!Show_And_Paint(*window)) {
            state.SkipWithError("window not exposed");
            return;
        }
        state.PauseTiming();
        window->hide();
        state.ResumeTiming();
    }
    Report_Painted(state);
}

void BM_Modbus_TCP_Full(benchmark::State &state) {
    Rule_Table(state, ProjectFile::ModbusTCPM_SetAccess, [](AppState &app, QWidget *parent) {
        auto *window = new RuleTableWindow(app, std::make_unique<ModbusTCPMasterTables>(),
                                           "TFModbus_TCP_Master_Set_Access", parent);
        window->Set_Lang();
        return window;
    });
}

void BM_KNX_1024_Rows(benchmark::State &state) {
    Rule_Table(state, ProjectFile::KNX_SetAccess, [](AppState &app, QWidget *parent) {
        auto *window =
            new RuleTableWindow(app, std::make_unique<KNXAccessTables>(), "TFKNXAccess", parent);
        window->Set_Lang();
        return window;
    });
}

// The first open of a window created at start: its controls are built at that show. Each
// iteration creates the window (as the start does), then shows and paints it once.
template <typename MakeWindow>
void First_Open(benchmark::State &state, Configuration &conf, MakeWindow make_window) {
    QWidget root;
    MessageBoxWatch watch;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QDialog> window(make_window(conf.state, &root));
        state.ResumeTiming();
        if (!Show_And_Paint(*window)) {
            state.SkipWithError("window not exposed");
            return;
        }
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    Report_Painted(state);
}

void BM_ParGen_First_Open(benchmark::State &state) {
    Configuration conf;
    First_Open(state, conf, [](AppState &app, QWidget *parent) -> QDialog * {
        return new TFParGen(app, parent);
    });
}

// The KNX document of 1024 rules, every cell filled, in the configuration.
bool Write_Full_KNX_Document(const Configuration &conf) {
    KNXAccessTables tables;
    Fill_Every_Row(tables);
    return tables.Save(conf.state.files.path(ProjectFile::KNX_SetAccess)).ok();
}

void BM_KNX_1024_Rows_First_Open(benchmark::State &state) {
    Configuration conf;
    if (!Write_Full_KNX_Document(conf)) {
        state.SkipWithError("document not written");
        return;
    }
    First_Open(state, conf, [](AppState &app, QWidget *parent) -> QDialog * {
        auto *window =
            new RuleTableWindow(app, std::make_unique<KNXAccessTables>(), "TFKNXAccess", parent);
        window->Set_Lang();
        return window;
    });
}

// The marks of cells that fail their column's rule (drawn as the user types): the KNX table of
// 1024 full rows, shown, then scrolled page by page from the first row to the last with every
// page painted, without marks (argument 0) and with them (1). Every cell holds its row number,
// so that most cells fail their rule and are marked: the dearest case.
void BM_KNX_1024_Rows_Scroll(benchmark::State &state) {
    Configuration conf;
    if (!Write_Full_KNX_Document(conf)) {
        state.SkipWithError("document not written");
        return;
    }
    QWidget root;
    MessageBoxWatch watch;
    auto *window =
        new RuleTableWindow(conf.state, std::make_unique<KNXAccessTables>(), "TFKNXAccess", &root);
    window->Set_Lang();
    if (!Show_And_Paint(*window)) {
        state.SkipWithError("window not exposed");
        return;
    }
    GridView *view = window->View(0);
    auto *model = qobject_cast<ColumnGridModel *>(view->model());
    if (model == nullptr) {
        state.SkipWithError("no grid model");
        return;
    }
    if (state.range(0) == 0)
        model->Set_Cell_Problem({});
    QScrollBar *bar = view->verticalScrollBar();
    long long marked = 0;
    for (auto _ : state) {
        for (int value = bar->minimum();; value += bar->pageStep()) {
            bar->setValue(std::min(value, bar->maximum()));
            view->viewport()->repaint();
            if (value >= bar->maximum())
                break;
        }
    }
    const RuleTables &tables = window->Tables();
    for (int row = 1; row <= tables.Row_Count(0); ++row)
        for (int column = 1; column < tables.table_schema(0).Column_Count(); ++column)
            marked += tables.Cell_Problem(0, row, column).empty() ? 0 : 1;
    state.counters["cells_marked"] = state.range(0) == 1 ? static_cast<double>(marked) : 0.0;
}

// Argument 0: open (show, load, first paint); 1: save.
BENCHMARK(BM_Floor_Dialog)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Startup_To_First_Paint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParGen)->ArgName("save")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OPC_UA_250_Rows)
    ->ArgName("save")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Modbus_TCP_Full)
    ->ArgName("save")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_KNX_1024_Rows)
    ->ArgName("save")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_KNX_1024_Rows_Scroll)
    ->ArgName("marks")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ParGen_First_Open)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KNX_1024_Rows_First_Open)->Unit(benchmark::kMillisecond)->UseRealTime();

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
