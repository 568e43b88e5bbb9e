#include "app/ui/data_map_window.h"

#include "app/ui/window_registry.h"
#include "can/can_frames.h"
#include "common/file_io.h"
#include "common/ui/grid_view.h"
#include "opcua/ui/opcua_server_access_window.h"
#include "project/app_state.h"
#include "support/window_test_support.h"
#include "tables/ui/rule_table_window.h"
#include "text/text_table.h"

#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace gx {
namespace {

namespace fs = std::filesystem;

class DataMapWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Texts().Fill_Default_Texts();
        state.Conf_Dir = fs::path(temp.path().toStdString());
        state.files.Set_Files(state.Conf_Dir);
        // Two receive frames whose last and first bytes meet on byte 11.
        ReceiveCANTables frames;
        ASSERT_TRUE(frames.Load(state.Conf_Dir / "none.xml").ok());
        const char *cells[2][5] = {{"100", "2", "10", "11", "one"},
                                   {"101", "2", "11", "12", "two"}};
        for (int r = 0; r < 2; ++r) {
            frames.Set_Cell(0, r + 1, ReceiveCANTables::kEnable, "Y");
            frames.Set_Cell(0, r + 1, ReceiveCANTables::kCobId, cells[r][0]);
            frames.Set_Cell(0, r + 1, ReceiveCANTables::kType, kCanStandardType);
            frames.Set_Cell(0, r + 1, ReceiveCANTables::kDim, cells[r][1]);
            frames.Set_Cell(0, r + 1, ReceiveCANTables::kByte1, cells[r][2]);
            frames.Set_Cell(0, r + 1, ReceiveCANTables::kByte1 + 1, cells[r][3]);
            frames.Set_Cell(0, r + 1, ReceiveCANTables::kMnemonic, cells[r][4]);
        }
        ASSERT_TRUE(frames.Save(state.files.path(ProjectFile::CAN_Rec_Frames)).ok());
        // Variables over the frames' bytes, and one that no rule fills.
        ASSERT_TRUE(
            Write_File_Atomic(state.files.path(ProjectFile::OPC_UA_Server),
                              "<OPC_UA_Server><OPC_UA_Server_Variables>"
                              "<row Enable=\"Y\" Type=\"Int32\" Position=\"10\" Length=\"4\" "
                              "Name=\"Speed\"/>"
                              "<row Enable=\"Y\" Type=\"Int32\" Position=\"40\" Length=\"4\" "
                              "Name=\"Lost\"/>"
                              "</OPC_UA_Server_Variables></OPC_UA_Server>")
                .ok());
        editor =
            new RuleTableWindow(state, std::make_unique<ReceiveCANTables>(), "TFReceiveCAN", &root);
        editor->Set_Lang();
        registry.Add("TFReceiveCAN", editor, editor);
        map = new TFDataMap(state, registry, &root);
        map->Set_Lang();
    }
    void TearDown() override { map->hide(); }

    QTemporaryDir temp;
    AppState state;
    WindowRegistry registry;
    QWidget root;
    RuleTableWindow *editor = nullptr;
    TFDataMap *map = nullptr;
};

// The window shows the spans and the overlap, zooms, and a double click on a span opens the
// editor with the cursor on that span's row.
TEST_F(DataMapWindowTest, DoubleClickOpensTheEditorAtTheSpansRow) {
    map->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
    ASSERT_EQ(map->Map().spans.size(), 4u);
    auto *problems = map->findChild<QListWidget *>("LB_Problems");
    ASSERT_NE(problems, nullptr);
    EXPECT_TRUE(problems->item(0)->text().startsWith("Bytes 11 to 11 are used by two rules"));
    // GX_SCREENSHOT_DIR=docs/screenshots keeps a picture of the window for the documentation.
    if (const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR"); !dir.isEmpty())
        map->grab().save(dir + "/data-map.png");

    const int width = map->View()->width();
    map->findChild<QSpinBox *>("E_Zoom")->setValue(200);
    EXPECT_GT(map->View()->width(), width);

    int current_row = -1;
    test::When_Modal_Shown([&](QWidget *modal) {
        auto *view = modal->findChild<GridView *>();
        if (view != nullptr)
            current_row = view->Current_Grid_Row();
        static_cast<QDialog *>(modal)->done(QDialog::Rejected);
    });
    QTest::mouseDClick(map->View(), Qt::LeftButton, {}, map->View()->Span_Centre(3));
    EXPECT_EQ(current_row, 2);
}

// An OPC UA variable's span opens the variable table at its row too.
TEST_F(DataMapWindowTest, DoubleClickOnAVariableOpensTheVariableTableAtItsRow) {
    auto *variables = new TFOPC_UA_Server_Access(state, &root);
    registry.Add("TFOPC_UA_Server_Access", variables, variables);
    map->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
    int lost = -1;
    for (std::size_t i = 0; i < map->Map().spans.size(); ++i)
        if (map->Map().spans[i].name == "Lost")
            lost = static_cast<int>(i);
    ASSERT_GE(lost, 0);
    int current_row = -1;
    test::When_Modal_Shown([&](QWidget *modal) {
        auto *view = modal->findChild<GridView *>();
        if (view != nullptr)
            current_row = view->Current_Grid_Row();
        static_cast<QDialog *>(modal)->done(QDialog::Rejected);
    });
    QTest::mouseDClick(map->View(), Qt::LeftButton, {}, map->View()->Span_Centre(lost));
    EXPECT_EQ(current_row, 2);
}

} // namespace
} // namespace gx
