/*
 * Drives the MQTT topic window with Qt test events. The fixture builds a RuleTableWindow over
 * MQTTTopicTables, links a TFTopicTemplate to it and shows it; each test then clicks,
 * double-clicks and types as a user would. A double-click on a template cell opens the template
 * window modally, so each test registers its handler with When_Modal_Shown before the click that
 * opens it. That handler edits the text and presses OK or Cancel. Results are read back from the
 * window's Tables() and, for saves, through the fixture's Store and Stored.
 */
#include "mqtt/mqtt_topics.h"
#include "mqtt/ui/mqtt_topic_window.h"
#include "mqtt/ui/topic_template_window.h"

#include "support/conf_folder_window_fixture.h"
#include "support/window_test_support.h"
#include "tables/ui/rule_table_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;
using T = MQTTTopicTables;
// Adds only the setup of the topic window; state and root come from the base folder fixture.
class MqttWindowTest : public test::ConfFolderWindowTest {
protected:
    // The topic window with its template window, shown.
    RuleTableWindow *Open_Topics() {
        auto *topics = new RuleTableWindow(state, std::make_unique<MQTTTopicTables>(),
                                           "TFMQTT_Set_Topic", &root);
        // The window title and texts the tests compare are in place once Set_Lang has run.
        topics->Set_Lang();
        auto *templ = new TFTopicTemplate(&root);
        // The link is made before the window is shown, so it is in place before any test
        // double-clicks a template cell.
        Connect_Template_Window(*topics, *templ);
        Show(topics);
        return topics;
    }
};

TEST_F(MqttWindowTest, DoubleClickOnATemplateCellEditsItInTheTemplateWindow) {
    RuleTableWindow *topics = Open_Topics();
    EXPECT_EQ(topics->windowTitle(), "Set MQTT Topics - SWGX114 Configurator");
    // Each page shows a fixed number of rows, empty ones included.
    EXPECT_EQ(topics->View(T::kPublish)->model()->rowCount(), 1024);
    // Grid columns count from 1 and view columns from 0, hence the minus one.
    EXPECT_TRUE(topics->View(T::kPublish)->isColumnHidden(T::kPubIPAddress - 1));

    // Subscribe page, row 2: the template window edits that cell.
    QTabBar *bar = topics->findChild<QTabWidget *>("PageControl1")->tabBar();
    // The subscribe tab is made current so that its view is visible and its cells have screen
    // rectangles to double-click.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(T::kSubscribe).center());
    // The cell is filled directly in the tables, so the template window opens on a known text.
    topics->Tables().Set_Cell(T::kSubscribe, 2, T::kSubTemplate, "$VALUE$");
    QString caption, keyword;
    // The handler is set before the double-click because the template window runs modally: the
    // double-click returns only after the handler has pressed OK.
    test::When_Modal_Shown([&](QWidget *modal) {
        caption = modal->windowTitle();
        auto *window = static_cast<TFTopicTemplate *>(modal);
        // Keywords is the template window's own keyword table; its cell at row 1, column 1 must
        // hold the value keyword.
        keyword = QString::fromStdString(window->Keywords().Cell(1, 1));
        auto *field = modal->findChild<QPlainTextEdit *>("RE_TopicTemplate");
        EXPECT_EQ(field->toPlainText(), "$VALUE$");
        field->setFocus();
        // Ctrl+End puts the cursor after the existing text, so Return and the typed words add a
        // second line instead of replacing the text.
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, "unit C");
        QTest::mouseClick(modal->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    });
    GridView *view = topics->View(T::kSubscribe);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                       Cell_Rect(view, 2, T::kSubTemplate).center());
    EXPECT_EQ(caption, "Set Template - SWGX114 Configurator");
    EXPECT_EQ(keyword, "$VALUE$");
    // OK writes the two-line text into the double-clicked cell only; the same row on the publish
    // page stays empty.
    EXPECT_EQ(topics->Tables().Cell(T::kSubscribe, 2, T::kSubTemplate), "$VALUE$\nunit C");
    EXPECT_EQ(topics->Tables().Cell(T::kPublish, 2, T::kPubTemplate), "");

    // Cancel leaves the cell as it was.
    test::When_Modal_Shown([](QWidget *modal) {
        // Cancel after a change must leave the cell with the text the first edit gave it.
        modal->findChild<QPlainTextEdit *>("RE_TopicTemplate")->setPlainText("dropped");
        QTest::mouseClick(modal->findChild<QPushButton *>("Btn_Cancel"), Qt::LeftButton);
    });
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                       Cell_Rect(view, 2, T::kSubTemplate).center());
    EXPECT_EQ(topics->Tables().Cell(T::kSubscribe, 2, T::kSubTemplate), "$VALUE$\nunit C");
    topics->hide();
}

// A template whose keyword is outside the template window's list passes the check; OK asks,
// with the cursor on its cell, and saves only when the user accepts.
TEST_F(MqttWindowTest, UnknownTemplateKeywordIsAskedAtOkNotRefused) {
    // One publish row is stored beforehand; before keeps the exact file text so that a declined
    // save can be shown to write nothing.
    Store(ProjectFile::MQTT_Set_Topic,
          "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\" Retained=\"N\" QoS=\"0\" "
          "DataType=\"Int\" Dimension=\"2\" Position=\"0\" Template=\"$VALUE$\" "
          "Mnemonic=\"\"/></MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
    RuleTableWindow *topics = Open_Topics();
    const std::string before = Stored(ProjectFile::MQTT_Set_Topic);

    // The template window writes the new template into the cell.
    test::When_Modal_Shown([](QWidget *modal) {
        auto *field = modal->findChild<QPlainTextEdit *>("RE_TopicTemplate");
        field->selectAll();
        // selectAll makes the typed text replace the template; the new text uses a keyword outside
        // the template window's list.
        QTest::keyClicks(field, "{\"t\":$TIME$,\"v\":$VALUE$}");
        QTest::mouseClick(modal->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    });
    GridView *view = topics->View(T::kPublish);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                       Cell_Rect(view, 1, T::kPubTemplate).center());
    ASSERT_EQ(topics->Tables().Cell(T::kPublish, 1, T::kPubTemplate),
              "{\"t\":$TIME$,\"v\":$VALUE$}");
    // The cursor is moved off the Template column, so the later check proves that OK moved it back
    // there.
    view->Set_Current_Cell(1, T::kPubTopic);

    const QString question = "MQTT Publish: Row 1, column \"Template\" uses the keyword $TIME$, "
                             "which is not in the list of keywords of the template window: the "
                             "device must know it.\n\nSave anyway?";
    test::MessageBoxSeen asked;
    // The answer is queued before the click because the message box is modal; No must keep the
    // window open and the file unchanged.
    test::Answer_Next_Message_Box(QMessageBox::No, &asked);
    QTest::mouseClick(topics->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    ASSERT_TRUE(asked.shown);
    EXPECT_EQ(asked.text, question);
    EXPECT_NE(asked.icon, QMessageBox::Critical); // a question, not a refusal
    EXPECT_TRUE(topics->isVisible());
    EXPECT_EQ(view->Current_Grid_Column(), T::kPubTemplate);
    EXPECT_EQ(Stored(ProjectFile::MQTT_Set_Topic), before);

    test::MessageBoxSeen accepted;
    test::Answer_Next_Message_Box(QMessageBox::Yes, &accepted);
    QTest::mouseClick(topics->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    ASSERT_TRUE(accepted.shown);
    EXPECT_FALSE(topics->isVisible());
    // The saved XML escapes the template's quotes as &quot;, so the search uses the escaped form.
    EXPECT_NE(Stored(ProjectFile::MQTT_Set_Topic).find(
                  "Template=\"{&quot;t&quot;:$TIME$,&quot;v&quot;:$VALUE$}\""),
              std::string::npos)
        << Stored(ProjectFile::MQTT_Set_Topic);
}

} // namespace
} // namespace gx
