#include "params/ui/par_gen_window.h"

#include "common/file_io.h"
#include "params/par_gen_document.h"
#include "params/ui/category_panel.h"
#include "support/conf_folder_window_fixture.h"
#include "support/file_text.h"
#include "support/window_test_support.h"
#include "text/text_table.h"
#include "widgets/qt_text.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace gx::test {
namespace {

namespace fs = std::filesystem;

const char *const kAddressOctets[] = {
    "E_OPC_UA_Server_IP1",  "E_OPC_UA_Server_IP2",  "E_OPC_UA_Server_IP3",  "E_OPC_UA_Server_IP4",
    "E_OPC_UA_Server_SM1",  "E_OPC_UA_Server_SM2",  "E_OPC_UA_Server_SM3",  "E_OPC_UA_Server_SM4",
    "E_OPC_UA_Server_GAT1", "E_OPC_UA_Server_GAT2", "E_OPC_UA_Server_GAT3", "E_OPC_UA_Server_GAT4",
    "E_EtherNetIP_IP1",     "E_EtherNetIP_IP2",     "E_EtherNetIP_IP3",     "E_EtherNetIP_IP4",
    "E_EtherNetIP_SM1",     "E_EtherNetIP_SM2",     "E_EtherNetIP_SM3",     "E_EtherNetIP_SM4",
    "E_EtherNetIP_GAT1",    "E_EtherNetIP_GAT2",    "E_EtherNetIP_GAT3",    "E_EtherNetIP_GAT4",
};

class ParGenWindowTest : public ConfFolderWindowTest {
protected:
    ParGenWindowTest() : ConfFolderWindowTest("Plant") {}
    void SetUp() override {
        ConfFolderWindowTest::SetUp();
        m_window = std::make_unique<TFParGen>(state, nullptr);
    }
    void TearDown() override {
        m_window.reset();
        Texts().Fill_Default_Texts();
    }

    fs::path Doc() const { return state.files.path(ProjectFile::ParGen); }
    void Write_Doc(const std::string &body) {
        Store(ProjectFile::ParGen, "<Par_Gen>" + body + "</Par_Gen>");
    }
    std::string Read_Doc() const { return File_Text(Doc()); }

    // Shows the window as the main window does (a new show loads the document).
    void Open() {
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
    void Click(const char *name) {
        auto *button = m_window->findChild<QAbstractButton *>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    QLineEdit *Edit(const char *name) { return m_window->findChild<QLineEdit *>(name); }
    QCheckBox *Box(const char *name) { return m_window->findChild<QCheckBox *>(name); }
    void Type(const char *name, const QString &text) {
        QLineEdit *edit = Edit(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void Expect_Address_Octets_Enabled(bool enabled) {
        for (const char *name : kAddressOctets)
            EXPECT_EQ(Edit(name)->isEnabled(), enabled) << name;
    }

    std::unique_ptr<TFParGen> m_window;
};

TEST_F(ParGenWindowTest, BuildModelShowsFourNumberedPanelsInTabOrder) {
    Open();
    EXPECT_EQ(m_window->objectName(), "TFParGen");
    EXPECT_EQ(m_window->width(), TFParGen::kClientWidth);
    EXPECT_EQ(m_window->windowTitle(), "Set Communication - SWGX114 Configurator");
    EXPECT_EQ(m_window->findChild<QLabel *>("L_SW_Code")->text(), "SWGX114");
    const std::vector<std::string> expected = {"1. Ethernet Connection", "2. OPC UA Server",
                                               "3. EtherNet/IP", "4. NTP (Network Time Protocol)"};
    // The visible panels, top to bottom.
    std::vector<CategoryPanel *> visible;
    for (const PanelInfo &info : All_Panels()) {
        CategoryPanel *panel = m_window->Panel(info.id);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->objectName().toStdString(), info.name);
        if (!panel->isHidden())
            visible.push_back(panel);
    }
    std::sort(visible.begin(), visible.end(),
              [](CategoryPanel *a, CategoryPanel *b) { return a->y() < b->y(); });
    std::vector<std::string> shown;
    std::vector<QWidget *> headers;
    for (std::size_t k = 0; k < visible.size(); ++k) {
        shown.push_back(visible[k]->caption().toStdString());
        headers.push_back(visible[k]->headerButton());
        if (k > 0) { // stacked: each directly below the previous one
            EXPECT_EQ(visible[k]->y(), visible[k - 1]->y() + visible[k - 1]->height());
        }
    }
    EXPECT_EQ(shown, expected);
    // Tabbing reaches their headers in the same order.
    std::vector<QWidget *> tab_headers;
    QWidget *w = headers.front();
    for (int k = 0; k < 200 && tab_headers.size() < headers.size();
         ++k, w = w->nextInFocusChain()) {
        if (std::find(headers.begin(), headers.end(), w) != headers.end())
            tab_headers.push_back(w);
    }
    EXPECT_EQ(tab_headers, headers);

    // Fixed controls of the build's panels.
    EXPECT_FALSE(Box("CB_EthConn_En_DHCP_WiFi")->isEnabled());
    EXPECT_FALSE(Edit("E_EtherNetIP_TunnelPort")->isEnabled());
    EXPECT_EQ(Edit("E_EtherNetIP_TunnelPort")->text(), "44818");
    EXPECT_EQ(Edit("E_EthConn_Device_Name")->maxLength(), 31);
    EXPECT_EQ(Edit("E_OPC_UA_Server_Port")->toolTip(),
              "Insert the communication port to use for OPC UA, from 0 to 65535 but different "
              "from 10000 (Default 4840)");
    EXPECT_EQ(Box("CB_OPC_UA_Server_En_GAT")->text(), "Gateway");
    EXPECT_EQ(Edit("E_EtherNetIP_IP3")->toolTip(), "Insert Third byte of IP Address");
}

TEST_F(ParGenWindowTest, HeightRuleEndsEachPanelBelowItsLowestControl) {
    Open();
    struct Case {
        PanelId panel;
        const char *lowest;
    };
    for (const Case c : {Case{PanelId::Ethernet_Connection, "E_EthConn_Sec_DNS_IP4"},
                         Case{PanelId::OPC_UA_Server, "E_OPC_UA_Server_Port"},
                         Case{PanelId::EtherNetIP, "E_EtherNetIP_NByte_Out"},
                         Case{PanelId::NTP, "E_NTP_Poll_Time"}}) {
        CategoryPanel *panel = m_window->Panel(c.panel);
        const QWidget *lowest = Edit(c.lowest);
        EXPECT_EQ(panel->height(), panel->headerHeight() + lowest->geometry().bottom() + 1 + 12)
            << c.lowest;
    }
}

TEST_F(ParGenWindowTest, OtherModelsArrangeTheirPanelsFromTheSameTable) {
    TFParGen gx117(state, nullptr, "GX117");
    std::vector<QString> headers;
    for (PanelId id : gx117.Shown_Panels())
        headers.push_back(gx117.Panel(id)->caption());
    ASSERT_EQ(headers.size(), 7u);
    EXPECT_EQ(headers[2], "3. MQTT ");
    EXPECT_EQ(headers[6], "7. NTP (Network Time Protocol)");
    EXPECT_TRUE(gx117.Panel(PanelId::EtherNetIP)->isHidden());

    TFParGen gx118(state, nullptr, "GX118");
    EXPECT_TRUE(gx118.Shown_Panels().empty());
    for (const PanelInfo &info : All_Panels())
        EXPECT_TRUE(gx118.Panel(info.id)->isHidden()) << info.name;
}

// GX109's CANopen panel: each caption is shown whole where its number field is short (the
// field ends with the others, the caption takes the room it leaves), and no caption reaches
// into its field.
TEST_F(ParGenWindowTest, CANopenCaptionsTakeTheRoomTheirShortFieldsLeave) {
    TFParGen gx109(state, nullptr, "GX109");
    gx109.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gx109));
    struct Row {
        const char *caption;
        const char *field;
        int text;
    };
    const QWidget *baudrate = gx109.findChild<QWidget *>("CB_CANopen_Baudrate");
    ASSERT_NE(baudrate, nullptr);
    for (const Row row : {Row{"L_CANopen_IDDevice", "E_CANopen_IDDevice", 605},
                          Row{"L_CANopen_Baudrate", "CB_CANopen_Baudrate", 607},
                          Row{"CB_CANopen_NetOpe", "E_CANopen_NetOpe_Delay", 611},
                          Row{"L_CANopen_SDO_Timeout", "E_CANopen_SDO_Timeout", 614}}) {
        const QWidget *caption = gx109.findChild<QWidget *>(row.caption);
        const QWidget *field = gx109.findChild<QWidget *>(row.field);
        ASSERT_NE(caption, nullptr) << row.caption;
        ASSERT_NE(field, nullptr) << row.field;
        const auto *label = qobject_cast<const QLabel *>(caption);
        const QString shown = label != nullptr
                                  ? label->text()
                                  : qobject_cast<const QAbstractButton *>(caption)->text();
        EXPECT_EQ(shown, QText(row.text)) << row.caption;
        EXPECT_LT(caption->geometry().right(), field->x()) << row.caption;
        EXPECT_EQ(field->geometry().right(), baudrate->geometry().right()) << row.field;
    }
    // The Set Operational check box keeps the whole row.
    EXPECT_EQ(gx109.findChild<QCheckBox *>("CB_CANopen_SetOpe")->text(), QText(609));
    // GX_SCREENSHOT_DIR=docs/screenshots keeps a picture of the panel.
    if (const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR"); !dir.isEmpty())
        gx109.grab().save(dir + "/set-communication-gx109-canopen.png");
}

TEST_F(ParGenWindowTest, DhcpGreysBothPanelsAtOnceAndReloadShowsTheStoredState) {
    Write_Doc("<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable><NTP_Poll_Time>60</NTP_Poll_Time>");
    Open();
    EXPECT_TRUE(Box("CB_EthConn_En_DHCP_Cable")->isChecked());
    Expect_Address_Octets_Enabled(false);
    // Gateway boxes, ports and sizes stay enabled.
    for (const char *name : {"CB_OPC_UA_Server_En_GAT", "CB_EtherNetIP_GAT"})
        EXPECT_TRUE(Box(name)->isEnabled()) << name;
    for (const char *name : {"E_OPC_UA_Server_Port", "E_EtherNetIP_NByte_In",
                             "E_EtherNetIP_NByte_Out", "E_EthConn_Pri_DNS_IP1"})
        EXPECT_TRUE(Edit(name)->isEnabled()) << name;

    Click("CB_EthConn_En_DHCP_Cable");
    EXPECT_FALSE(Box("CB_EthConn_En_DHCP_Cable")->isChecked());
    Expect_Address_Octets_Enabled(true);
    Click("CB_EthConn_En_DHCP_Cable");
    Expect_Address_Octets_Enabled(false);
    Click("CB_EthConn_En_DHCP_Cable");
    Expect_Address_Octets_Enabled(true);

    // Cancel drops the unticking: the next show has the stored state again.
    Answer_Next_Message_Box(QMessageBox::Yes, nullptr); // discard the changes
    Click("Btn_Cancel");
    EXPECT_EQ(m_window->result(), QDialog::Rejected);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_NE(Read_Doc().find("<Eth_Conn_DHCP_Cable>1<"), std::string::npos);
    Open();
    EXPECT_TRUE(Box("CB_EthConn_En_DHCP_Cable")->isChecked());
    Expect_Address_Octets_Enabled(false);
}

TEST_F(ParGenWindowTest, DotMovesAlongTheOctetChainsAndIsNeverInserted) {
    Open();
    struct Case {
        const char *from;
        const char *to; // the field that has the focus afterwards
    };
    for (const Case c : {Case{"E_OPC_UA_Server_IP4", "E_OPC_UA_Server_SM1"},
                         Case{"E_OPC_UA_Server_SM4", "E_OPC_UA_Server_GAT1"},
                         Case{"E_OPC_UA_Server_GAT4", "E_OPC_UA_Server_GAT4"},
                         Case{"E_EtherNetIP_IP1", "E_EtherNetIP_IP2"},
                         Case{"E_EthConn_Pri_DNS_IP4", "E_EthConn_Sec_DNS_IP1"},
                         Case{"E_EthConn_Sec_DNS_IP4", "E_EthConn_Sec_DNS_IP4"}}) {
        QLineEdit *from = Edit(c.from);
        from->setFocus();
        from->setText("12");
        from->end(false);
        QTest::keyClick(from, '.');
        EXPECT_EQ(from->text(), "12") << c.from;
        EXPECT_EQ(QApplication::focusWidget(), Edit(c.to)) << c.from;
    }
    // Other keys pass unchanged, letters included.
    QLineEdit *ip = Edit("E_OPC_UA_Server_IP1");
    ip->setFocus();
    ip->clear();
    QTest::keyClicks(ip, "1a");
    EXPECT_EQ(ip->text(), "1a");
    EXPECT_EQ(QApplication::focusWidget(), ip);
    // A port field takes "." as typed.
    QLineEdit *port = Edit("E_OPC_UA_Server_Port");
    port->setFocus();
    port->clear();
    QTest::keyClicks(port, "1.5");
    EXPECT_EQ(port->text(), "1.5");

    // A successor that cannot take the focus: the "." is swallowed and the focus stays.
    QLineEdit *ip4 = Edit("E_OPC_UA_Server_IP4");
    Edit("E_OPC_UA_Server_SM1")->setEnabled(false);
    ip4->setFocus();
    ip4->setText("7");
    QTest::keyClick(ip4, '.');
    EXPECT_EQ(ip4->text(), "7");
    EXPECT_EQ(QApplication::focusWidget(), ip4);
}

TEST_F(ParGenWindowTest, OkWithoutPollTimeShowsMessageAndWritesNothing) {
    Open(); // new configuration: no document
    Type("E_OPC_UA_Server_Port", "5000");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click("Btn_OK");
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "Error NTP!! Poll Time must be between 0 and 10000000 seconds");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_FALSE(fs::exists(Doc()));
    EXPECT_EQ(Edit("E_OPC_UA_Server_Port")->text(), "5000"); // edits kept
}

// After the message the field it names is in view, its panel opened, the keyboard in it.
TEST_F(ParGenWindowTest, AFailureShowsItsFieldInItsOpenedPanel) {
    Open();
    for (PanelId id : m_window->Shown_Panels())
        m_window->Panel(id)->setCollapsed(true);
    Answer_Next_Message_Box(QMessageBox::Ok, nullptr);
    Click("Btn_OK");
    QLineEdit *poll = Edit("E_NTP_Poll_Time");
    auto *panel = qobject_cast<CategoryPanel *>(poll->parentWidget()->parentWidget());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isCollapsed());
    EXPECT_EQ(m_window->focusWidget(), poll);
    QScrollArea *group = m_window->Panel_Group();
    const QPoint top = poll->mapTo(group->viewport(), QPoint(0, 0));
    EXPECT_GE(top.y(), 0);
    EXPECT_LE(top.y() + poll->height(), group->viewport()->height());

    // An octet: the field of that octet.
    Type("E_NTP_Poll_Time", "60");
    Type("E_OPC_UA_Server_IP3", "300");
    m_window->Panel_Group()->verticalScrollBar()->setValue(0);
    Answer_Next_Message_Box(QMessageBox::Ok, nullptr);
    Click("Btn_OK");
    EXPECT_EQ(m_window->focusWidget(), Edit("E_OPC_UA_Server_IP3"));
}

// A parameter document another hand wrote while the window was open (gx114 pull into the
// folder, a second window) is not overwritten unasked: the window offers to reload it at once,
// and OK asks again; Cancel writes nothing, Overwrite writes the window's values.
TEST_F(ParGenWindowTest, ADocumentWrittenMeanwhileIsOverwrittenOnlyWhenTheUserSaysSo) {
    Open(); // a new configuration: no document yet
    Type("E_NTP_Poll_Time", "60");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    ASSERT_TRUE(Write_File_Atomic(Doc(), "<Par_Gen><NTP_Poll_Time>120</NTP_Poll_Time></Par_Gen>"));
    ASSERT_TRUE(Wait_Until([&] { return seen.shown; })) << "no question when the file came";
    EXPECT_EQ(seen.text.toStdString(), Fill_Words(Text(1624), {"ParGen.xml"}));
    EXPECT_EQ(Edit("E_NTP_Poll_Time")->text(), "60"); // No keeps the window's values

    MessageBoxSeen question;
    Click_In_Next_Message_Box(QApplication::translate("QPlatformTheme", "Cancel"), &question);
    Click("Btn_OK");
    EXPECT_EQ(question.text.toStdString(), Fill_Words(Text(1621), {"ParGen.xml"}));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(Read_Doc(), "<Par_Gen><NTP_Poll_Time>120</NTP_Poll_Time></Par_Gen>");

    Click_In_Next_Message_Box(QUtf8(Text(1622)), &question);
    Click("Btn_OK");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_NE(Read_Doc().find("<NTP_Poll_Time>60</NTP_Poll_Time>"), std::string::npos);
}

TEST_F(ParGenWindowTest, ClosingAfterEditsAsksWhetherToDiscardThem) {
    Write_Doc("<NTP_Poll_Time>60</NTP_Poll_Time>");
    Open();
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_window->isVisible()); // nothing changed: no question

    Open();
    Type("E_NTP_Poll_Time", "61");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    Click("Btn_Cancel");
    EXPECT_EQ(seen.text, "The changes are not saved. Discard them?");
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(Edit("E_NTP_Poll_Time")->text(), "61");
    Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    m_window->close(); // the title bar's button
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_NE(Read_Doc().find("<NTP_Poll_Time>60<"), std::string::npos);
}

TEST_F(ParGenWindowTest, FirstFailureOnlyAndTheAppendedLimit) {
    Open();
    Type("E_NTP_Poll_Time", "60");
    Type("E_EtherNetIP_NByte_In", "497");
    Type("E_EtherNetIP_NByte_Out", "x");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click("Btn_OK");
    EXPECT_EQ(seen.text, "Error EtherNet/IP!! Number Byte Input must be between 0 and 496");
    EXPECT_FALSE(fs::exists(Doc()));
}

TEST_F(ParGenWindowTest, OkWritesTheDocumentAsTypedAndCloses) {
    Write_Doc("<NTP_Poll_Time>60</NTP_Poll_Time><Unknown>1</Unknown>");
    Open();
    EXPECT_EQ(Edit("E_NTP_Poll_Time")->text(), "60");
    EXPECT_EQ(Edit("E_OPC_UA_Server_IP4")->text(), "10"); // default of a missing key
    Type("E_OPC_UA_Server_IP4", "010");
    Type("E_NTP_Server_URL", "pool.ntp.org");
    Type("E_EthConn_Device_Name", QString(40, 'h'));
    Click("CB_EtherNetIP_GAT");
    Click("Btn_OK");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_FALSE(m_window->isVisible());

    const ParameterSet saved = Load_ParGen(Doc());
    EXPECT_EQ(saved.OPC_UA_Server_IP[3], "010");
    EXPECT_EQ(saved.NTP_Server_URL, "pool.ntp.org");
    EXPECT_EQ(saved.Eth_Conn_Device_Name, std::string(31, 'h'));
    EXPECT_TRUE(saved.EtherNetIP_EN_GAT);
    EXPECT_FALSE(saved.Eth_Conn_DHCP_WiFi);
    // A key the window does not edit (another model's, a newer program's) stays as it stood.
    const std::string text = Read_Doc();
    EXPECT_NE(text.find("<Unknown>1</Unknown>"), std::string::npos);
    EXPECT_EQ(text.find("44818"), std::string::npos);
    EXPECT_NE(text.find("<!--SW_VERSION = 1.001-->"), std::string::npos);
}

// A text the device will hold otherwise than typed is told at OK with the field in view and
// what the device will hold: No keeps the window and the document as they were, Yes saves the
// text as typed.
TEST_F(ParGenWindowTest, ATextTheDeviceHoldsOtherwiseIsAskedAboutAtOk) {
    Write_Doc("<NTP_Poll_Time>60</NTP_Poll_Time>");
    Open();
    const std::string before = Read_Doc();
    // Typed as a keyboard layout with typographic quotes gives it.
    Type("E_EthConn_Device_Name", "Joe");
    QTest::sendKeyEvent(QTest::Click, Edit("E_EthConn_Device_Name"), Qt::Key_unknown,
                        QString(QChar(0x2019)), Qt::NoModifier);
    QTest::keyClicks(Edit("E_EthConn_Device_Name"), "s");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    Click("Btn_OK");
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QString::fromUtf8("Device Name (Hostname): the device stores one byte per "
                                           "character (codes up to 255) and holds \u2019 (U+2019) "
                                           "as 0x19; it will hold \"Joe\\x19s\"\n\nSave anyway?"));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_window->focusWidget(), Edit("E_EthConn_Device_Name"));
    EXPECT_EQ(Read_Doc(), before);

    Answer_Next_Message_Box(QMessageBox::Yes, nullptr);
    Click("Btn_OK");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_EQ(Load_ParGen(Doc()).Eth_Conn_Device_Name, "Joe\xE2\x80\x99s");
}

TEST_F(ParGenWindowTest, FailedWriteIsReportedAndTheWindowKeepsTheEdits) {
    // The configuration folder has gone: the document cannot be written.
    state.files.Set_Files(state.Conf_Dir / "gone");
    Open();
    Type("E_NTP_Poll_Time", "60");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click("Btn_OK");
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.text.startsWith(QString::fromStdString(Text(1178))))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains("gone")) << seen.text.toStdString();
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(Edit("E_NTP_Poll_Time")->text(), "60");
}

TEST_F(ParGenWindowTest, MalformedDocumentIsReportedAndDefaultsShown) {
    Write_Text(Doc(), "<Par_Gen><NTP_Poll_Time>5</NTP_Poll_Time>");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Open();
    ASSERT_TRUE(Wait_Until([&] { return seen.shown; })) << "the message at show";
    EXPECT_TRUE(seen.text.startsWith(QString::fromStdString(Text(1179))));
    EXPECT_EQ(Edit("E_NTP_Poll_Time")->text(), "");
    EXPECT_EQ(Edit("E_OPC_UA_Server_Port")->text(), "4840");
}

// Everything fits (the panels folded): the group shows no scroll bar, never one without a
// thumb; unfolded panels that do not fit bring it back.
TEST_F(ParGenWindowTest, NoScrollBarWhenThePanelsFit) {
    Open();
    QScrollArea *group = m_window->Panel_Group();
    m_window->resize(m_window->width(), 1400);
    QApplication::processEvents();
    const bool fits = group->widget()->height() <= group->viewport()->height();
    EXPECT_EQ(group->verticalScrollBar()->isVisible(), !fits);
    m_window->resize(m_window->width(), 300);
    QApplication::processEvents();
    ASSERT_GT(group->widget()->height(), group->viewport()->height());
    EXPECT_TRUE(group->verticalScrollBar()->isVisible());
}

// Dragging the scroll bar's thumb moves the panel group the same way: down shows what lies
// below (the group's content moves up by the bar's value), back up shows the top again.
TEST_F(ParGenWindowTest, DraggingTheThumbScrollsTheGroupTheSameWay) {
    m_window->resize(TFParGen::kClientWidth, 300); // shorter than the panels
    Open();
    QScrollBar *bar = m_window->Panel_Group()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_EQ(bar->value(), 0);
    auto thumb = [bar] {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.subControls = QStyle::SC_All;
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                            QStyle::SC_ScrollBarSlider, bar);
    };
    auto drag = [bar](QPoint from, QPoint to) {
        auto send = [bar](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), QPointF(bar->mapToGlobal(at)), Qt::LeftButton,
                              buttons, Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + (to - from) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    };
    QWidget *content = m_window->Panel_Group()->widget();
    const QPoint start = thumb().center();
    drag(start, start + QPoint(0, 30));
    EXPECT_GT(bar->value(), 0);
    EXPECT_LT(bar->value(), bar->maximum());
    EXPECT_EQ(content->y(), -bar->value());
    const int middle = bar->value();
    drag(thumb().center(), QPoint(thumb().center().x(), bar->height() + 50));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(bar->value(), middle);
    EXPECT_EQ(content->y(), -bar->maximum());
    drag(thumb().center(), QPoint(thumb().center().x(), -50));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(content->y(), 0);
}

TEST_F(ParGenWindowTest, WheelOverThePanelGroupScrollsByLines) {
    m_window->resize(TFParGen::kClientWidth, 300); // shorter than the panels
    Open();
    QScrollBar *bar = m_window->Panel_Group()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    QLineEdit *target = Edit("E_EthConn_Device_Name");
    const QPoint local(4, 4);
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    };
    const int step = bar->singleStep() * QApplication::wheelScrollLines();
    wheel(-120);
    EXPECT_EQ(bar->value(), std::min(step, bar->maximum()));
    wheel(120);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(m_window->width(), TFParGen::kClientWidth);
}

TEST_F(ParGenWindowTest, CollapsingAPanelRestacksTheOthers) {
    Open();
    CategoryPanel *eth = m_window->Panel(PanelId::Ethernet_Connection);
    CategoryPanel *opc = m_window->Panel(PanelId::OPC_UA_Server);
    const int expanded_top = opc->y();
    QTest::mouseClick(eth->headerButton(), Qt::LeftButton);
    EXPECT_TRUE(eth->isCollapsed());
    EXPECT_EQ(opc->y(), eth->headerHeight());
    QTest::mouseClick(eth->headerButton(), Qt::LeftButton);
    EXPECT_EQ(opc->y(), expanded_top);
}

// A language chosen while the program runs: the controls and the panel headers follow it at
// once, the headers numbered as before; back in English they are English again.
TEST_F(ParGenWindowTest, LanguageChangeRenamesTheHeadersToo) {
    Texts().set(407, "Indirizzo IP");
    Texts().set(406, "Server OPC UA");
    Texts().set(400, "Imposta Comunicazione");
    m_window->Set_Lang();
    EXPECT_EQ(m_window->windowTitle(), "Imposta Comunicazione - SWGX114 Configurator");
    // The controls of a window first shown after the change take the new texts.
    Open();
    QLabel *label = m_window->findChild<QLabel *>("L_OPC_UA_Server_IP");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Indirizzo IP");
    EXPECT_EQ(m_window->Panel(PanelId::OPC_UA_Server)->caption(), "2. Server OPC UA");
    // A change while the window is open.
    Texts().set(407, "IP-Adresse");
    Texts().set(406, "OPC-UA-Server");
    Texts().set(1151, "Ethernet-Verbindung");
    m_window->Set_Lang();
    EXPECT_EQ(label->text(), "IP-Adresse");
    EXPECT_EQ(m_window->Panel(PanelId::OPC_UA_Server)->caption(), "2. OPC-UA-Server");
    EXPECT_EQ(m_window->Panel(PanelId::Ethernet_Connection)->caption(), "1. Ethernet-Verbindung");
    Texts().Fill_Default_Texts();
    m_window->Set_Lang();
    EXPECT_EQ(m_window->Panel(PanelId::Ethernet_Connection)->caption(), "1. Ethernet Connection");
    // GX_SCREENSHOT_DIR=docs/screenshots keeps pictures of the window in English and, after a
    // live change, in German (the longest of the shipped languages).
    if (const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR"); !dir.isEmpty()) {
        m_window->grab().save(dir + "/set-communication.png");
        Texts().Load_Lng_File(std::filesystem::path(GX_TEST_DATA_DIR).parent_path().parent_path() /
                              "data" / "LANGUAGE" / "Deutsch.lng");
        m_window->Set_Lang();
        m_window->grab().save(dir + "/set-communication-deutsch.png");
        Texts().Fill_Default_Texts();
    }
}

} // namespace
} // namespace gx::test

namespace gx::test {
namespace {

// Enter and Space on a panel header open and close its panel and never press the window's
// OK (which would save and close); the header tells a screen reader whether its panel is
// expanded or collapsed. The first Tab stop of the window is the first header, not the
// scrolling area around the panels.
TEST_F(ParGenWindowTest, EnterAndSpaceOnAHeaderOpenAndCloseItsPanel) {
    Open();
    CategoryPanel *panel = m_window->Panel(PanelId::OPC_UA_Server);
    ASSERT_NE(panel, nullptr);
    QToolButton *header = panel->headerButton();
    const QString caption = panel->caption();
    auto state = [header] { return QAccessible::queryAccessibleInterface(header)->state(); };
    ASSERT_FALSE(panel->isCollapsed());
    EXPECT_TRUE(state().expandable);
    EXPECT_TRUE(state().expanded);
    EXPECT_FALSE(state().collapsed);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(header)->text(QAccessible::Name), caption);

    header->setFocus(Qt::TabFocusReason);
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Key key : {Key{Qt::Key_Return, Qt::NoModifier},
                          Key{Qt::Key_Enter, Qt::KeypadModifier}, Key{Qt::Key_Space, {}}}) {
        const bool was_collapsed = panel->isCollapsed();
        QTest::keyClick(header, key.key, key.modifiers);
        EXPECT_EQ(panel->isCollapsed(), !was_collapsed) << key.key;
        EXPECT_EQ(state().collapsed, !was_collapsed) << key.key;
        EXPECT_EQ(state().expanded, was_collapsed) << key.key;
        EXPECT_TRUE(m_window->isVisible()) << key.key;
    }
    EXPECT_FALSE(fs::exists(Doc())); // nothing was saved

    m_window->hide();
    Open();
    const QWidget *scroll = m_window->findChild<QScrollArea *>("CPG");
    EXPECT_EQ(scroll->focusPolicy(), Qt::NoFocus);
    QWidget *first = m_window->nextInFocusChain();
    while (first != m_window.get() &&
           (!(first->focusPolicy() & Qt::TabFocus) || !first->isVisible() || !first->isEnabled()))
        first = first->nextInFocusChain();
    EXPECT_EQ(first, m_window->Panel(PanelId::Ethernet_Connection)->headerButton());
}

} // namespace
} // namespace gx::test
