#include "params/ui/par_gen_window.h"

#include "common/file_io.h"
#include "params/par_gen_document.h"
#include "params/ui/category_panel.h"
#include "support/conf_folder_window_fixture.h"
#include "support/window_test_support.h"
#include "text/text_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace gx::test {
namespace {

namespace fs = std::filesystem;

// The parameter window of another model of the family, over a temporary configuration.
class ParGenFamilyWindowTest : public ConfFolderWindowTest {
protected:
    ParGenFamilyWindowTest() : ConfFolderWindowTest("Plant") {}
    void TearDown() override {
        m_window.reset();
        Texts().Fill_Default_Texts();
    }
    void Create(std::string_view model) {
        m_window = std::make_unique<TFParGen>(state, nullptr, model);
    }
    fs::path Doc() const { return state.files.path(ProjectFile::ParGen); }
    void Write_Doc(const std::string &body) {
        Store(ProjectFile::ParGen, "<Par_Gen>" + body + "</Par_Gen>");
    }
    void Open() {
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    template <typename T = QWidget> T *Find(const char *name) {
        T *widget = m_window->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    bool Shown(const char *name) { return !Find(name)->isHidden(); }
    void Click(const char *name) {
        auto *button = Find<QAbstractButton>(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    void Type(const char *name, const QString &text) {
        QLineEdit *edit = Find<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<TFParGen> m_window;
};

TEST_F(ParGenFamilyWindowTest, BACnetTypeFollowsAtTheNextLayoutAndIsStored) {
    Create("GX107");
    Open();
    EXPECT_EQ(Find<CategoryPanel>("CP_BACnet_Slave")->caption(), "3. BACnet Slave");
    EXPECT_TRUE(Shown("E_BACnet_IP_Slave_IP1"));
    EXPECT_FALSE(Shown("CB_BACnet_MSTP_Slave_Baudrate"));
    EXPECT_EQ(Find<QComboBox>("CB_BACnet_MSTP_Slave_Baudrate")->currentText(), "115200");

    // Choosing MS/TP does not lay the panel out by itself.
    Find<QComboBox>("CB_BACnet_Slave_Type")->setCurrentIndex(1);
    EXPECT_TRUE(Shown("E_BACnet_IP_Slave_IP1"));
    // A click on a box that lays out does.
    Click("CB_EthConn_En_DHCP_Cable");
    EXPECT_FALSE(Shown("E_BACnet_IP_Slave_IP1"));
    EXPECT_TRUE(Shown("E_BACnet_MSTP_Slave_Network"));
    const int network = Find("E_BACnet_MSTP_Slave_Network")->y();
    EXPECT_EQ(Find("CB_BACnet_Slave_Desc_32_Chars")->y(), network + 28);
    Click("CB_EthConn_En_DHCP_Cable");

    Type("E_NTP_Poll_Time", "60");
    Type("E_BACnet_MSTP_Slave_Device_Instance", "4194304");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click("Btn_OK");
    EXPECT_EQ(seen.text, QString::fromUtf8(Text(1007)));
    EXPECT_FALSE(fs::exists(Doc()));

    Type("E_BACnet_MSTP_Slave_Device_Instance", "77");
    Click("CB_BACnet_Slave_Desc_32_Chars");
    Click("Btn_OK");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    const ParGenValues saved = Read_ParGen_Values(Doc());
    EXPECT_EQ(saved.value("BACnet_Type"), "1");
    EXPECT_EQ(saved.value("BACnet_Ser_DEV_IDE"), "77");
    EXPECT_EQ(saved.value("BACnet_Desc_Chars_Limit"), "1");
    EXPECT_FALSE(saved.value("EtherNetIP_NB_Input").has_value());

    // Shown again: the stored type lays the MS/TP rows out at once.
    Open();
    EXPECT_FALSE(Shown("E_BACnet_IP_Slave_IP1"));
    EXPECT_TRUE(Shown("E_BACnet_MSTP_Slave_Device_Instance"));
}

TEST_F(ParGenFamilyWindowTest, DhcpGreysTheBACnetOctetsOnlyInTheIpType) {
    Write_Doc("<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable>");
    Create("GX106");
    Open();
    EXPECT_FALSE(Find("E_BACnet_IP_Master_IP1")->isEnabled());
    EXPECT_TRUE(Find("CB_BACnet_IP_Master_GAT")->isEnabled());
}

TEST_F(ParGenFamilyWindowTest, MqttWiFiAndTlsOfTheMqttModel) {
    Write_Doc("<WiFi_Type>1</WiFi_Type><WiFi_IP_Auto>1</WiFi_IP_Auto>"
              "<TLS_Enable>1</TLS_Enable><TLS_Client_Auth>1</TLS_Client_Auth>"
              "<TLS_Client_Cert>line 1\nline 2</TLS_Client_Cert><NTP_Poll_Time>5</NTP_Poll_Time>");
    Create("GX117");
    Open();
    EXPECT_EQ(Find<CategoryPanel>("CP_NTP")->caption(), "7. NTP (Network Time Protocol)");
    EXPECT_TRUE(Shown("E_WiFi_Name"));
    EXPECT_FALSE(Shown("E_WiFi_IP1"));
    EXPECT_FALSE(Shown("E_TLS_Server_Cert"));
    EXPECT_EQ(Find<QPlainTextEdit>("E_TLS_Client_Cert")->toPlainText(), "line 1\nline 2");
    EXPECT_FALSE(Shown("E_MQTT_Will_TopicName"));
    Click("CB_MQTT_WillFlag");
    EXPECT_TRUE(Shown("E_MQTT_Will_TopicName"));

    // A language change refills the three Wi-Fi lists and selects their first item.
    auto *type = Find<QComboBox>("CB_WiFi_Type");
    EXPECT_EQ(type->currentIndex(), 1);
    Texts().set(476, "Punto di accesso");
    m_window->Set_Lang();
    EXPECT_EQ(type->currentIndex(), 0);
    EXPECT_EQ(type->itemText(0), "Punto di accesso");
    EXPECT_EQ(Find<QComboBox>("CB_WiFi_Channel")->count(), 12);
    EXPECT_EQ(Find<QComboBox>("CB_WiFi_Secure_Type")->currentText(), "Unsecured");

    Click("Btn_OK");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    const ParGenValues saved = Read_ParGen_Values(Doc());
    EXPECT_EQ(saved.value("WiFi_Type"), "0");
    EXPECT_EQ(saved.value("MQTT_Will_Flag"), "1");
    EXPECT_EQ(saved.value("TLS_Client_Cert"), "line 1\nline 2");
}

TEST_F(ParGenFamilyWindowTest, ProfinetStationNameIsChecked) {
    Write_Doc("<PROFINET_NAME_STA>hall-2</PROFINET_NAME_STA><NTP_Poll_Time>5</NTP_Poll_Time>");
    Create("GX121");
    Open();
    EXPECT_EQ(Find<QLineEdit>("E_PROFINET_NameStation")->text(), "hall-2");
    EXPECT_EQ(Find<QLineEdit>("E_PROFINET_NameStation")->maxLength(), 15);
    EXPECT_FALSE(Shown("CB_PROFINET_Diagnostic"));
    Type("E_PROFINET_NameStation", "hall_2");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click("Btn_OK");
    EXPECT_EQ(seen.text, QString::fromUtf8(Text(1270)));
    Type("E_PROFINET_NameStation", "hall-3");
    Type("E_PROFINET_NByte_In", "100");
    Click("Btn_OK");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    const ParGenValues saved = Read_ParGen_Values(Doc());
    EXPECT_EQ(saved.value("PROFINET_NAME_STA"), "hall-3");
    EXPECT_EQ(saved.value("PROFINET_NB_IN"), "100");
}

TEST_F(ParGenFamilyWindowTest, ModelWithoutPanelsShowsAnEmptyGroup) {
    Create("GX118");
    Open();
    EXPECT_TRUE(m_window->Shown_Panels().empty());
    Click("Btn_OK");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
}

// The reason a field is marked with, empty when it is not: its tooltip before the hint, with a
// background other than the palette's.
std::string Mark_Of(const QWidget *field) {
    const bool marked =
        field->palette().color(QPalette::Base) != QApplication::palette().color(QPalette::Base);
    const std::string tip = field->toolTip().toStdString();
    return marked ? tip.substr(0, tip.find("\n\n")) : std::string();
}

// A list index the list does not have is shown as no item, kept until the user picks one,
// marked and refused with the list's items (it is not read as NONE, which would let two stop
// bits pass); choosing an item settles it.
TEST_F(ParGenFamilyWindowTest, AListIndexOutsideItsListIsRefusedNotReadAsTheDefault) {
    Write_Doc("<Serial_Parity>5</Serial_Parity><Serial_StopBits>1</Serial_StopBits>"
              "<NTP_Poll_Time>5</NTP_Poll_Time>");
    Create("GX101");
    Open();
    auto *parity = Find<QComboBox>("Cb_Serial_Parity");
    EXPECT_EQ(parity->currentIndex(), -1);
    const std::string refused =
        "Error Serial!! Parity holds item \"5\", which its list does not have (0 NONE, 1 ODD, "
        "2 EVEN)";
    EXPECT_EQ(Mark_Of(parity), refused);
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click("Btn_OK");
    EXPECT_EQ(seen.text.toStdString(), refused);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_window->focusWidget(), parity); // the cursor on the list the message names

    parity->setCurrentIndex(1); // ODD: two stop bits are then refused by their own rule
    EXPECT_EQ(Mark_Of(parity), "");
    EXPECT_EQ(Mark_Of(Find("CB_Serial_StopBits")), Text(934));
    parity->setCurrentIndex(0);
    EXPECT_EQ(Mark_Of(Find("CB_Serial_StopBits")), "");
    Click("Btn_OK");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_EQ(Read_ParGen_Values(Doc()).value("Serial_Parity"), "0");
}

// A stored text longer than its field is shown whole (not cut by the field), marked as the user
// types and refused with the field's limit until it fits.
TEST_F(ParGenFamilyWindowTest, ATextLongerThanItsFieldIsShownWholeAndRefused) {
    Write_Doc("<SNMP_Manager_NameStation>station-name-of-20ch</SNMP_Manager_NameStation>"
              "<NTP_Poll_Time>5</NTP_Poll_Time>");
    Create("GX122");
    Open();
    auto *name = Find<QLineEdit>("E_SNMP_Manager_NameStation");
    EXPECT_EQ(name->text(), "station-name-of-20ch");
    const std::string refused =
        "Error SNMP Manager!! Name of Station must have at most 15 characters";
    EXPECT_EQ(Mark_Of(name), refused);
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click("Btn_OK");
    EXPECT_EQ(seen.text.toStdString(), refused);

    Type("E_SNMP_Manager_NameStation", "hall-1");
    EXPECT_EQ(Mark_Of(name), "");
    Type("E_SNMP_Manager_IP1", "300"); // every field is marked as the user types
    EXPECT_EQ(Mark_Of(Find("E_SNMP_Manager_IP1")), Text(1110));
    Type("E_SNMP_Manager_IP1", "10");
    Click("Btn_OK");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_EQ(Read_ParGen_Values(Doc()).value("SNMP_Manager_NameStation"), "hall-1");
}

} // namespace
} // namespace gx::test
