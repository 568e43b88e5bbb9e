/*
 * Tests the DeviceNet variant of the MQTT topic window and its offset window, using a fixture that
 * points the application state at a temporary folder. The topic test repeats the template-window
 * flow: a double-click on a template cell opens the modal template window, OK writes its text back
 * and Cancel leaves the cell alone. The offset tests store a network document of slaves and an
 * offset document, then open TFDefOffset. They queue message-box answers before the actions that
 * raise them and read back the saved offset document. Messages raised while the window is being
 * shown are awaited with Wait_Until after Show.
 */
#include "mqtt_dnet/dnet_network.h"
#include "mqtt_dnet/mqtt_topics.h"
#include "mqtt_dnet/ui/define_offset_window.h"
#include "mqtt_dnet/ui/mqtt_topic_window.h"
#include "mqtt_dnet/ui/topic_template_window.h"

#include "common/file_io.h"
#include "common/ui/grid_model.h"
#include "common/ui/grid_view.h"
#include "support/window_test_support.h"
#include "tables/ui/rule_table_window.h"
#include "text/text_table.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;
using T = MQTTTopicTables;

// Each test gets a fresh fixture, so a fresh temporary folder and AppState; stored documents do
// not carry over between tests.
class MqttDnetWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Default texts are loaded first, since the window titles and messages the tests compare
        // come from the text table.
        Texts().Fill_Default_Texts();
        state.Conf_Dir = fs::path(temp.path().toStdString());
        // Set_Files takes Conf_Dir, so Conf_Dir must be set before it; later file paths come from
        // state.files.
        state.files.Set_Files(state.Conf_Dir);
    }
    void Store(ProjectFile file, const std::string &text) {
        // An ASSERT in this helper ends only the helper, not the calling test.
        ASSERT_TRUE(Write_File_Atomic(state.files.path(file), text).ok());
    }
    std::string Stored(ProjectFile file) {
        auto bytes = Read_File_Bytes(state.files.path(file));
        // A file that cannot be read yields the empty string, so a missing file and an empty one
        // compare alike.
        return bytes ? *bytes : std::string();
    }
    static void Show(QWidget *window) {
        window->show();
        // Waiting until the window is exposed gives the views real geometry, which the cell clicks
        // need.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    static QRect Cell_Rect(GridView *view, int row, int column) {
        // Index_Of maps the grid's row and column to the model index whose screen rectangle the
        // clicks aim at.
        auto *model = static_cast<GridModel *>(view->model());
        return view->visualRect(model->Index_Of(row, column));
    }

    // Declared first, so it is destroyed last, after the state and windows that use its folder.
    QTemporaryDir temp;
    AppState state;
    // Every window the tests create gets root as its parent; no test deletes those windows itself.
    QWidget root;
};

TEST_F(MqttDnetWindowTest, DoubleClickOnATemplateCellEditsItInTheTemplateWindow) {
    auto *topics =
        new RuleTableWindow(state, std::make_unique<MQTTTopicTables>(), "TFMQTT_Set_Topic", &root);
    topics->Set_Lang();
    auto *templ = new TFTopicTemplate(&root);
    Connect_Template_Window(*topics, *templ);
    Show(topics);
    // Unlike the MQTT window, this variant's title has no application suffix.
    EXPECT_EQ(topics->windowTitle(), "Set MQTT Topics");
    EXPECT_EQ(topics->View(T::kPublish)->model()->rowCount(), 1024);
    EXPECT_TRUE(topics->View(T::kPublish)->isColumnHidden(T::kPubIPAddress - 1));

    // Subscribe page, row 2: the template window edits that cell.
    QTabBar *bar = topics->findChild<QTabWidget *>("PageControl1")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(T::kSubscribe).center());
    topics->Tables().Set_Cell(T::kSubscribe, 2, T::kSubTemplate, "$VALUE$");
    QString caption, keyword;
    test::When_Modal_Shown([&](QWidget *modal) {
        caption = modal->windowTitle();
        auto *window = static_cast<TFTopicTemplate *>(modal);
        keyword = QString::fromStdString(window->Keywords().Cell(1, 1));
        auto *field = modal->findChild<QPlainTextEdit *>("RE_TopicTemplate");
        EXPECT_EQ(field->toPlainText(), "$VALUE$");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, "unit C");
        QTest::mouseClick(modal->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    });
    GridView *view = topics->View(T::kSubscribe);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                       Cell_Rect(view, 2, T::kSubTemplate).center());
    EXPECT_EQ(caption, "Set Template");
    EXPECT_EQ(keyword, "$VALUE$");
    EXPECT_EQ(topics->Tables().Cell(T::kSubscribe, 2, T::kSubTemplate), "$VALUE$\nunit C");
    EXPECT_EQ(topics->Tables().Cell(T::kPublish, 2, T::kPubTemplate), "");

    // Cancel leaves the cell as it was.
    test::When_Modal_Shown([](QWidget *modal) {
        modal->findChild<QPlainTextEdit *>("RE_TopicTemplate")->setPlainText("dropped");
        QTest::mouseClick(modal->findChild<QPushButton *>("Btn_Cancel"), Qt::LeftButton);
    });
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                       Cell_Rect(view, 2, T::kSubTemplate).center());
    EXPECT_EQ(topics->Tables().Cell(T::kSubscribe, 2, T::kSubTemplate), "$VALUE$\nunit C");
    topics->hide();
}

// Wraps the slave rows in a network document that ends with a version comment.
std::string Network(const std::string &rows) {
    return "<DNET_Net>" + rows + "</DNET_Net><!--SW_VERSION = 1.000-->";
}
// For example, Slave_Row(4, 2, 1) gives ID 4, NB_IN 2, NB_OUT 1 and Mnemonic s4.
std::string Slave_Row(int id, int in, int out) {
    return "<row ID=\"" + std::to_string(id) + "\" NB_IN=\"" + std::to_string(in) + "\" NB_OUT=\"" +
           std::to_string(out) + "\" Mnemonic=\"s" + std::to_string(id) + "\"/>";
}

TEST_F(MqttDnetWindowTest, OffsetWindowShowsTheSelectedSlaveAndAsksBeforeDroppingLostOffsets) {
    // Slaves 4 and 8 are on the network; the offset document holds offsets for 8 and for 30, and
    // 30 is not on the network.
    Store(ProjectFile::DNETM_Net, Network(Slave_Row(4, 2, 1) + Slave_Row(8, 1, 3)));
    Store(ProjectFile::DNETM_DefOff,
          "<Define_Offset><Nodo_DNET ID=\"8\"><ByteIN><row Offset=\"5\" Mnemonic=\"in\"/>"
          "</ByteIN><ByteOUT/></Nodo_DNET><Nodo_DNET ID=\"30\"><ByteIN/><ByteOUT/></Nodo_DNET>"
          "</Define_Offset>");
    auto *window = new TFDefOffset(state, &root);
    test::MessageBoxSeen told;
    // The answer is queued before Show because the window raises a message (text 4130 filled with
    // 1) while it is being shown.
    test::Answer_Next_Message_Box(QMessageBox::Ok, &told);
    Show(window);
    ASSERT_TRUE(test::Wait_Until([&] { return told.shown; })) << "the message at show";
    EXPECT_EQ(told.text, QString::fromStdString(Text_Format(4130, {1})));
    EXPECT_EQ(window->windowTitle(), "Define Offset");
    EXPECT_EQ(window->Slave_View()->model()->rowCount(), 2);
    // The first slave, 4, is current at show, and its two input bytes give two rows.
    EXPECT_EQ(window->Byte_View(DeviceNetOffsets::kByteIn)->model()->rowCount(), 2);

    // Click slave 8: its stored offsets, not those of the slave before it.
    GridView *slaves = window->Slave_View();
    // Row 2 of the slave grid is slave 8, the second slave in the network document.
    QTest::mouseClick(slaves->viewport(), Qt::LeftButton, Qt::NoModifier,
                      Cell_Rect(slaves, 2, 1).center());
    QAbstractItemModel *in = window->Byte_View(DeviceNetOffsets::kByteIn)->model();
    // Slave 8 has one input byte, so there is one row, and its second column holds the stored
    // offset 5.
    ASSERT_EQ(in->rowCount(), 1);
    EXPECT_EQ(in->data(in->index(0, 1)).toString(), "5");
    // NB_OUT 3 gives three output rows, although no output offsets were stored.
    EXPECT_EQ(window->Byte_View(DeviceNetOffsets::kByteOut)->model()->rowCount(), 3);

    // OK asks about the lost offsets; No drops them.
    test::MessageBoxSeen asked;
    // Answering No to the question (text 4131) drops the offsets of slave 30; the window still
    // saves and closes.
    test::Answer_Next_Message_Box(QMessageBox::No, &asked);
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(asked.text, QString::fromStdString(Text_Format(4131, {1})));
    EXPECT_FALSE(window->isVisible());
    const std::string saved = Stored(ProjectFile::DNETM_DefOff);
    EXPECT_EQ(saved.find("ID=\"30\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Nodo_DNET ID=\"8\"><ByteIN><row Offset=\"5\" Mnemonic=\"in\"/>"),
              std::string::npos)
        << saved;
}

// A document that could not be read is not replaced by what the window shows unless asked.
TEST_F(MqttDnetWindowTest, UnreadableOffsetDocumentIsReplacedOnlyWhenTheUserSaysSo) {
    Store(ProjectFile::DNETM_Net, Network(Slave_Row(4, 1, 1)));
    // The offset document stops inside an element, so it cannot be parsed.
    Store(ProjectFile::DNETM_DefOff, "<Define_Offset><Nodo_DNET ID=\"4\">");
    auto *window = new TFDefOffset(state, &root);
    test::MessageBoxSeen told;
    test::Answer_Next_Message_Box(QMessageBox::Ok, &told);
    Show(window);
    ASSERT_TRUE(test::Wait_Until([&] { return told.shown; })) << "the message at show";
    // The message at show starts with the parser's reason.
    EXPECT_TRUE(told.text.startsWith("Malformed XML")) << told.text.toStdString();

    test::MessageBoxSeen asked;
    // No keeps both the window and the unreadable document as they were.
    test::Answer_Next_Message_Box(QMessageBox::No, &asked);
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(asked.text, QString::fromStdString(Text(4134)));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Stored(ProjectFile::DNETM_DefOff), "<Define_Offset><Nodo_DNET ID=\"4\">");

    // Yes replaces the document with what the window shows: slave 4 with an input row.
    test::Answer_Next_Message_Box(QMessageBox::Yes, &asked);
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(Stored(ProjectFile::DNETM_DefOff).find("<Nodo_DNET ID=\"4\"><ByteIN><row "),
              std::string::npos);
}

} // namespace
} // namespace gx
