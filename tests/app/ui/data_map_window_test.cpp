#include "app/ui/data_map_window.h"

#include "app/data_map_colours.h"
#include "app/data_map_picture.h"

#include "app/editor_registry.h"
#include "app/ui/window_registry.h"
#include "can/can_frames.h"
#include "common/file_io.h"
#include "devicenet/ui/define_offset_window.h"
#include "opcua/ui/opcua_server_access_window.h"
#include "project/app_state.h"
#include "project/project_context.h"
#include "support/conf_folder_window_fixture.h"
#include "support/window_test_support.h"
#include "tables/ui/rule_table_window.h"
#include "text/text_table.h"
#include "widgets/grid_view.h"
#include "widgets/qt_text.h"

#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;

class DataMapWindowTest : public gx::test::ConfFolderWindowTest {
protected:
    void SetUp() override {
        ConfFolderWindowTest::SetUp();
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
        // Variables over the frames' bytes, and one beyond the bytes the GX114's scanner sends.
        ASSERT_TRUE(
            Write_File_Atomic(state.files.path(ProjectFile::OPC_UA_Server),
                              "<OPC_UA_Server><OPC_UA_Server_Variables>"
                              "<row Enable=\"Y\" Type=\"Int32\" Position=\"10\" Length=\"4\" "
                              "Name=\"Speed\" ReadWrite=\"Read Only\"/>"
                              "<row Enable=\"Y\" Type=\"Int32\" Position=\"600\" Length=\"4\" "
                              "Name=\"Lost\" ReadWrite=\"Read Only\"/>"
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

    // Rules of one table of an editor by attribute, saved through the editor's own core.
    void Save_Rules(std::string_view window,
                    const std::vector<std::map<std::string, std::string>> &rows) {
        std::unique_ptr<RuleTables> tables = Editor_Named(window)->tables();
        const ProjectContext context(state.Conf_Dir);
        ASSERT_TRUE(tables->Load(context).ok());
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (const auto &[attribute, text] : rows[r])
                tables->Set_Cell(0, static_cast<int>(r) + 1,
                                 tables->table_schema(0).Column_Of(attribute), text);
        ASSERT_TRUE(tables->Save(context.Path(tables->schema().file)).ok());
    }

    WindowRegistry registry;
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
    EXPECT_EQ(problems->item(0)->text().toStdString(),
              "Bytes 11 to 11 are used by 2 rules: Receive CAN Frames Set Access row 1 \"one\" and "
              "row 2 \"two\"");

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

// The picture takes its colours from the palette it is drawn on: a dark desktop gets a dark
// base and the band's cells and spans chosen for it.
TEST_F(DataMapWindowTest, PaintsInTheColoursChosenForItsPalette) {
    ASSERT_TRUE(
        Write_File_Atomic(state.files.path(ProjectFile::OPC_UA_Server),
                          "<OPC_UA_Server><OPC_UA_Server_Variables>"
                          R"(<row Enable="Y" Type="Int32" Position="0" Length="4" Name="Speed"/>)"
                          "</OPC_UA_Server_Variables></OPC_UA_Server>")
            .ok());
    map->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
    QWidget *view = map->View();
    for (const auto &[base, text] : {std::pair{QColor(0xff, 0xff, 0xff), QColor(0, 0, 0)},
                                     {QColor(0x2a, 0x2a, 0x2a), QColor(0xe8, 0xe8, 0xe8)}}) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Text, text);
        view->setPalette(palette);
        const QImage image = view->grab().toImage();
        const MapColours colours = Map_Colours(
            {static_cast<std::uint8_t>(base.red()), static_cast<std::uint8_t>(base.green()),
             static_cast<std::uint8_t>(base.blue())},
            {static_cast<std::uint8_t>(text.red()), static_cast<std::uint8_t>(text.green()),
             static_cast<std::uint8_t>(text.blue())});
        EXPECT_EQ(image.pixelColor(1, 1), base) << base.name().toStdString();
        // The last byte cell of the variables' band: empty, in the band's colour.
        const MapPicture picture = Lay_Out_Map(map->Map());
        const double zoom = (view->width() - 1) / picture.width;
        const MapBand &band = picture.bands.front();
        const QPoint cell(static_cast<int>((band.cells.x + band.cells.width - 4) * zoom),
                          static_cast<int>((band.cells.y + band.cells.height - 4) * zoom));
        const QColor shown = image.pixelColor(cell);
        EXPECT_EQ(shown, QColor(colours.band_fill.r, colours.band_fill.g, colours.band_fill.b))
            << base.name().toStdString() << " at " << cell.x() << "," << cell.y();
    }
}

// Without a pointer: the list beside the picture names every span with its bytes (and its
// fields as tooltip, as hovering the picture shows them), the picture takes no focus, and Enter
// on a span opens its editor at its row.
TEST_F(DataMapWindowTest, TheSpanListOffersThePictureToTheKeyboard) {
    map->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
    auto *spans = map->findChild<QListWidget *>("LB_Spans");
    ASSERT_NE(spans, nullptr);
    ASSERT_EQ(spans->count(), static_cast<int>(map->Map().spans.size()));
    for (int k = 0; k < spans->count(); ++k) {
        const DataSpan &span = map->Map().spans[static_cast<std::size_t>(k)];
        EXPECT_TRUE(spans->item(k)->text().startsWith(QUtf8(Span_Place(span))));
        EXPECT_TRUE(spans->item(k)->text().contains(QText_Format(4172, {span.start, span.end})));
        EXPECT_EQ(spans->item(k)->toolTip(), Span_Tip(span));
    }
    EXPECT_EQ(map->View()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(map->View()->parentWidget()->parentWidget()->focusPolicy(), Qt::NoFocus);

    int current_row = -1;
    test::When_Modal_Shown([&](QWidget *modal) {
        if (auto *view = modal->findChild<GridView *>())
            current_row = view->Current_Grid_Row();
        static_cast<QDialog *>(modal)->done(QDialog::Rejected);
    });
    spans->setFocus();
    spans->setCurrentRow(3);
    QTest::keyClick(spans, Qt::Key_Return);
    EXPECT_EQ(current_row, map->Map().spans[3].row);
}

// A configuration whose tables fill all three arrays: every table's rules are on the map, each
// problem of the core is listed once.
TEST_F(DataMapWindowTest, ShowsTheRulesOfEveryTableAndEveryProblem) {
    ASSERT_TRUE(Write_File_Atomic(
                    state.files.path(ProjectFile::OPC_UA_Server),
                    "<OPC_UA_Server><OPC_UA_Server_Variables>"
                    R"(<row Enable="Y" Type="UInt64" Position="0" Length="10" Name="Engine"/>)"
                    R"(<row Enable="Y" Type="Int32" Position="10" Length="4" Name="Speed"/>)"
                    R"(<row Enable="Y" Type="Float" Position="14" Length="4" Name="Level"/>)"
                    R"(<row Enable="Y" Type="UInt16" Position="30" Length="2" Name="Lamp"/>)"
                    R"(<row Enable="Y" Type="Int32" Position="600" Length="4" Name="Lost"/>)"
                    R"(<row Enable="Y" Type="ByteString" Position="60" Length="8" Name="Drive"/>)"
                    "</OPC_UA_Server_Variables></OPC_UA_Server>")
                    .ok());
    Save_Rules("TFMQTT_Set_Topic", {{{"Topic", "plant/level"},
                                     {"Position", "14"},
                                     {"Dimension", "4"},
                                     {"Mnemonic", "level"}}});
    Save_Rules("TFKNXAccess", {{{"Enable", "Y"},
                                {"Source_Address", "1.1.1"},
                                {"Position", "30"},
                                {"Bit_Mode", "No"},
                                {"Length", "2"},
                                {"Mnemonic", "lamp"}}});
    Save_Rules("TFTransmitJ1939", {{{"PGN", "65280"}, {"TP_NByte", "4"}, {"Mnemonic", "engine"}},
                                   {{"PGN", "65281"}, {"TP_NByte", "8"}, {"Mnemonic", "brake"}}});
    Save_Rules("TFEtherNetIP_Master_Access", {{{"Enable", "Y"},
                                               {"IP_Address", "127.0.0.1"},
                                               {"Start_Input", "60"},
                                               {"Num_Input", "8"},
                                               {"Start_Output", "10"},
                                               {"Num_Output", "4"},
                                               {"Mnemonic", "drive"}}});
    map->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
    // GX_SCREENSHOT_DIR=docs/screenshots keeps a picture of the window for the documentation.
    if (const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR"); !dir.isEmpty()) {
        map->grab().save(dir + "/data-map.png");
        // And on a dark desktop.
        const QPalette light = map->palette();
        QPalette dark = light;
        dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
        dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
        dark.setColor(QPalette::Window, QColor(0x22, 0x20, 0x20));
        dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
        map->setPalette(dark);
        map->grab().save(dir + "/data-map-dark.png");
        map->setPalette(light);
    }

    std::set<std::string> windows;
    for (const DataSpan &span : map->Map().spans)
        windows.insert(span.window);
    EXPECT_EQ(windows, (std::set<std::string>{"TFOPC_UA_Server_Access", "TFReceiveCAN",
                                              "TFMQTT_Set_Topic", "TFKNXAccess", "TFTransmitJ1939",
                                              "TFEtherNetIP_Master_Access"}));
    const DataMap core = Build_Data_Map(state.Conf_Dir);
    EXPECT_EQ(map->Map().spans.size(), core.spans.size());
    auto *problems = map->findChild<QListWidget *>("LB_Problems");
    ASSERT_EQ(problems->count(), static_cast<int>(core.problems.size()));
    for (int i = 0; i < problems->count(); ++i)
        EXPECT_EQ(problems->item(i)->text().toStdString(),
                  core.problems[static_cast<std::size_t>(i)]);
    // The CAN frames share byte 11; the scanner's output bytes 10 and 11 are the second J1939
    // group's last; "Lost" lies beyond what the GX114's own scanner sends.
    EXPECT_EQ(core.problems.size(), 3u);
}

// Resting the mouse on a span shows its editor's caption, row, name, the cells that place it by
// their column captions, its bytes and array; resting it where no span lies shows nothing.
TEST_F(DataMapWindowTest, HoveringASpanShowsItsPlaceAndFields) {
    map->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
    DataMapView *view = map->View();
    const auto hover = [view](QPoint point) {
        QTest::mouseMove(view, point);
        QHelpEvent help(QEvent::ToolTip, point, view->mapToGlobal(point));
        QApplication::sendEvent(view, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    int two = -1;
    for (std::size_t i = 0; i < map->Map().spans.size(); ++i)
        if (map->Map().spans[i].name == "two")
            two = static_cast<int>(i);
    ASSERT_GE(two, 0);
    const QString tip = hover(view->Span_Centre(two));
    EXPECT_EQ(tip.toStdString(), "Receive CAN Frames Set Access row 2 \"two\"\nByte1: 11\n"
                                 "Dimension: 2\nBytes 11 to 12 (Input data array)\n"
                                 "Double-click to open the editor at this row");
    EXPECT_FALSE(tip.contains("TF")) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QString::fromStdString(Band_Caption(DataArray::Input))))
        << tip.toStdString();
    // Away from every span the tip goes (after the toolkit's short fade).
    hover(QPoint(view->width() - 2, view->height() - 2));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
}

// The GX114 as its user sets it up: no rule table, the EtherNet/IP scanner exchanging the areas
// the parameters size. The window, titled with its own caption from the first show, draws both
// areas as bands under the variables with the byte offsets beside them, and lists one true line
// for the one variable that lies beyond what the scanner sends.
TEST(DataMapGx114Window, ShowsTheExchangedAreasAndTheOneVariableBeyondThem) {
    Texts().Fill_Default_Texts();
    QTemporaryDir temp;
    AppState state;
    state.Conf_Dir = fs::path(temp.path().toStdString());
    state.files.Set_Files(state.Conf_Dir);
    std::string rows;
    for (int i = 1; i <= 25; ++i) {
        const int position = i == 13 ? 1500 : (i - 1) * 5;
        rows += "<row Enable=\"Y\" Type=\"Int32\" Position=\"" + std::to_string(position) +
                "\" Length=\"4\" Name=\"Tag_" + (i < 10 ? "0" : "") + std::to_string(i) +
                "\" ReadWrite=\"" + (i % 4 == 0 ? "Read/Write" : "Read Only") + "\"/>";
    }
    ASSERT_TRUE(Write_File_Atomic(state.files.path(ProjectFile::OPC_UA_Server),
                                  "<OPC_UA_Server><OPC_UA_Server_Variables>" + rows +
                                      "</OPC_UA_Server_Variables></OPC_UA_Server>")
                    .ok());
    ASSERT_TRUE(Write_File_Atomic(state.files.path(ProjectFile::ParGen),
                                  "<Par_Gen><EtherNetIP_NB_Input>496</EtherNetIP_NB_Input>"
                                  "<EtherNetIP_NB_Output>128</EtherNetIP_NB_Output></Par_Gen>")
                    .ok());
    WindowRegistry registry;
    QWidget root;
    auto *map = new TFDataMap(state, registry, &root);
    map->Set_Lang();
    map->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
    EXPECT_EQ(map->windowTitle(), "Data Array Map - SWGX114 Configurator");

    auto *problems = map->findChild<QListWidget *>("LB_Problems");
    ASSERT_EQ(problems->count(), 1);
    EXPECT_EQ(problems->item(0)->text().toStdString(),
              "Bytes 1500 to 1503 of Tag_13 lie outside the 496 bytes the EtherNet/IP scanner "
              "sends");

    const MapPicture picture = Lay_Out_Map(map->Map());
    std::vector<std::string> captions;
    for (const MapBand &band : picture.bands)
        captions.push_back(band.caption);
    EXPECT_EQ(captions,
              (std::vector<std::string>{
                  "OPC UA variables", "Input data array: 496 bytes the EtherNet/IP scanner sends",
                  "Output data array: 128 bytes the EtherNet/IP scanner receives"}));
    ASSERT_EQ(picture.areas.size(), 2u);
    // Offsets of the rows at their left and of every 16th column above, for each band.
    std::set<std::string> offsets;
    for (const MapLabel &label : picture.ruler)
        offsets.insert(label.text);
    for (const char *offset : {"0", "16", "32", "480", "1472"})
        EXPECT_TRUE(offsets.count(offset)) << offset;
    EXPECT_FALSE(offsets.count("1504"));
    // The variable beyond the area is outlined, and it is the only one.
    EXPECT_EQ(picture.unfilled.size(), 1u);

    // At half size the three bands are in sight for the documentation's picture.
    if (const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR"); !dir.isEmpty()) {
        auto *zoom = map->findChild<QSpinBox *>("E_Zoom");
        zoom->selectAll();
        QTest::keyClicks(zoom, "50");
        QTest::keyClick(zoom, Qt::Key_Return);
        map->grab().save(dir + "/data-map-gx114.png");
    }
    map->hide();
}

// An OPC UA variable's span opens the variable table at its row too.
TEST_F(DataMapWindowTest, DoubleClickOnAVariableOpensTheVariableTableAtItsRow) {
    RuleTableWindow *variables = Make_OPC_UA_Server_Access(state, &root);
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

// A DeviceNet span opens the offset window at its slave's bytes: the slave selected, the page
// of its array shown.
TEST_F(DataMapWindowTest, DoubleClickOnDeviceNetBytesOpensTheOffsetsAtTheSlave) {
    ASSERT_TRUE(
        Write_File_Atomic(state.files.path(ProjectFile::DNETM_Net),
                          "<DNET_Net><row ID=\"1\" NB_IN=\"0\" NB_OUT=\"1\" Mnemonic=\"a\"/>"
                          "<row ID=\"2\" NB_IN=\"0\" NB_OUT=\"2\" Mnemonic=\"b\"/>"
                          "</DNET_Net>")
            .ok());
    ASSERT_TRUE(Write_File_Atomic(state.files.path(ProjectFile::DNETM_DefOff),
                                  "<Define_Offset><Nodo_DNET><ByteIN/><ByteOUT>"
                                  "<row Offset=\"0\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET>"
                                  "<Nodo_DNET><ByteIN/><ByteOUT><row Offset=\"5\" Mnemonic=\"\"/>"
                                  "<row Offset=\"6\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET>"
                                  "</Define_Offset>")
                    .ok());
    auto *offsets = new TFDefOffset(state, &root);
    registry.Add("TFDefOffset", offsets, offsets);
    map->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
    int slave_b = -1;
    for (std::size_t i = 0; i < map->Map().spans.size(); ++i)
        if (map->Map().spans[i].name == "b")
            slave_b = static_cast<int>(i);
    ASSERT_GE(slave_b, 0);
    int slave_row = -1;
    int page = -1;
    QString first_offset;
    test::When_Modal_Shown([&](QWidget *modal) {
        auto *window = static_cast<TFDefOffset *>(modal);
        slave_row = window->Node_View()->Current_Grid_Row();
        page = window->Page_Control()->currentIndex();
        first_offset = QString::fromStdString(window->Offsets()
                                                  .Table_Grid(DeviceNetOffsets::kByteOut)
                                                  .Cell(1, DeviceNetOffsets::kOffset));
        window->done(QDialog::Rejected);
    });
    QTest::mouseDClick(map->View(), Qt::LeftButton, {}, map->View()->Span_Centre(slave_b));
    EXPECT_EQ(slave_row, 2);
    EXPECT_EQ(page, DeviceNetOffsets::kByteOut);
    EXPECT_EQ(first_offset, "5");
}

} // namespace
} // namespace gx
