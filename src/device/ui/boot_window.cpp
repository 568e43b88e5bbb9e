#include "device/ui/boot_window.h"

#include "project/model_profile.h"
#include "platform/platform_set.h"
#include "common/checks.h"
#include "common/ui/message_box.h"
#include "common/ui/qt_text.h"
#include "common/ui/title_area.h"
#include "device/device_image.h"
#include "device/update_job.h"
#include "platform/start_program.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <chrono>

namespace gx {

namespace {

constexpr int kTextCaption = 1202;
constexpr int kTextDesc = 1203;
constexpr int kTextIpAddress = 1206;
constexpr int kTextSelectOptions = 1214;
constexpr int kTextOptionFirst = 1215; // 1215 .. 1217
constexpr int kTextReadBack = 1218;
constexpr int kTextCancel = 1219;
constexpr int kTextUpdate = 1220;
constexpr int kTextIpHintFirst = 1221; // 1221 .. 1224
constexpr int kTextOptionsHint = 1232;
constexpr int kTextReadBackHint = 1233;
constexpr int kTextCancelHint = 1234;
constexpr int kTextUpdateHint = 1235;
constexpr int kTextNotFound = 1236;
constexpr int kTextCheckAddress = 1237;
constexpr int kTextJobNotWritten = 1241;

} // namespace

std::int64_t UiPingClock::Now_Ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void UiPingClock::Pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TFBoot::TFBoot(AppState &state, Platform &platform, QWidget *parent)
    : QDialog(parent), m_state(state), m_platform(platform),
      m_clock(std::make_unique<UiPingClock>()) {
    setObjectName("TFBoot");
    setFixedSize(420, 250);
    auto title = Make_Title_Area(this);
    title.sw_code->setText(QUtf8(std::string(kModelProfile.sw_code)));
    title.sw_code->move(8, 4);
    m_l_sw_desc = title.sw_desc;
    m_l_sw_desc->move(8, 38);

    m_p_ip = new QWidget(this);
    m_p_ip->setObjectName("P_IP_Address");
    m_p_ip->setGeometry(8, 64, 404, 56);
    m_l_ip_address = new QLabel(m_p_ip);
    m_l_ip_address->setObjectName("L_IP_Address");
    m_l_ip_address->setGeometry(0, 0, 404, 18);
    for (std::size_t i = 0; i < m_e_ip.size(); ++i) {
        auto *edit = new QLineEdit(QStringLiteral("0"), m_p_ip);
        edit->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        edit->setGeometry(static_cast<int>(i) * 56, 24, 48, 24);
        edit->setMaxLength(3);
        edit->setAlignment(Qt::AlignCenter);
        edit->installEventFilter(this);
        m_e_ip[i] = edit;
    }

    m_p_options = new QWidget(this);
    m_p_options->setObjectName("P_Update_Options");
    m_p_options->setGeometry(8, 124, 404, 76);
    m_l_update_option = new QLabel(m_p_options);
    m_l_update_option->setObjectName("L_Update_Option");
    m_l_update_option->setGeometry(0, 0, 404, 18);
    m_cb_update_options = new QComboBox(m_p_options);
    m_cb_update_options->setObjectName("CB_Update_Options");
    m_cb_update_options->setGeometry(0, 22, 220, 24);
    for (int i = 0; i < 3; ++i)
        m_cb_update_options->addItem(QString());
    m_cb_read_back = new QCheckBox(m_p_options);
    m_cb_read_back->setObjectName("CB_Update_Option_Read_Back");
    m_cb_read_back->setGeometry(0, 52, 220, 20);

    m_btn_update = new QPushButton(this);
    m_btn_update->setObjectName("Btn_Update");
    m_btn_update->setGeometry(8, 210, 200, 30);
    m_btn_update->setAutoDefault(false);
    connect(m_btn_update, &QPushButton::clicked, this, [this] { Btn_UpdateClick(); });
    m_btn_cancel = new QPushButton(this);
    m_btn_cancel->setObjectName("Btn_Cancel");
    m_btn_cancel->setGeometry(312, 210, 100, 30);
    m_btn_cancel->setAutoDefault(false);
    connect(m_btn_cancel, &QPushButton::clicked, this, &QDialog::reject);

    Set_Lang();
}

void TFBoot::Set_Lang() {
    setWindowTitle(QText(kTextCaption));
    m_l_sw_desc->setText(QText(kTextDesc));
    m_l_ip_address->setText(QText(kTextIpAddress));
    for (std::size_t i = 0; i < m_e_ip.size(); ++i)
        m_e_ip[i]->setToolTip(QText(kTextIpHintFirst + static_cast<int>(i)));
    m_l_update_option->setText(QText(kTextSelectOptions));
    for (int i = 0; i < 3; ++i)
        m_cb_update_options->setItemText(i, QText(kTextOptionFirst + i));
    m_cb_update_options->setToolTip(QText(kTextOptionsHint));
    m_cb_read_back->setText(QText(kTextReadBack));
    m_cb_read_back->setToolTip(QText(kTextReadBackHint));
    m_btn_update->setText(QText(kTextUpdate));
    m_btn_update->setToolTip(QText(kTextUpdateHint));
    m_btn_cancel->setText(QText(kTextCancel));
    m_btn_cancel->setToolTip(QText(kTextCancelHint));
}

void TFBoot::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFBoot::FormShow() {
    Set_Lang();
    // The Ethernet form: the address and option panels only.
    m_p_ip->setVisible(Form_Type == 1);
    m_p_options->setVisible(true);
    const IpParts parts = Split_IP_Address(m_state.settings.Last_IP_Address);
    if (parts.valid) {
        for (std::size_t i = 0; i < m_e_ip.size(); ++i)
            m_e_ip[i]->setText(QUtf8(parts.parts[i]));
    }
    const int option = m_state.Update_Option_Index;
    m_cb_update_options->setCurrentIndex(option >= 0 && option < 3 ? option : 0);
    m_cb_read_back->setChecked(m_state.Update_Read_Back);
    m_e_ip[0]->setFocus(Qt::TabFocusReason);
    m_e_ip[0]->selectAll();
}

bool TFBoot::eventFilter(QObject *watched, QEvent *event) {
    for (std::size_t i = 0; i < m_e_ip.size(); ++i) {
        if (watched != m_e_ip[i])
            continue;
        if (event->type() == QEvent::FocusIn) {
            // A field's text is selected when it gets the focus, so typing replaces it.
            QTimer::singleShot(0, m_e_ip[i], &QLineEdit::selectAll);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        if (static_cast<QKeyEvent *>(event)->text() != QStringLiteral("."))
            return false;
        if (i + 1 < m_e_ip.size()) {
            m_e_ip[i + 1]->setFocus(Qt::TabFocusReason);
            m_e_ip[i + 1]->selectAll();
        }
        return true; // a "." is never typed into a field
    }
    return QDialog::eventFilter(watched, event);
}

std::string TFBoot::Joined_Address() const {
    std::string address;
    for (std::size_t i = 0; i < m_e_ip.size(); ++i) {
        if (i > 0)
            address += '.';
        address += Utf8(m_e_ip[i]->text());
    }
    return address;
}

bool TFBoot::Send_Ping(const std::string &address) {
    m_last_ping = PingOutcome{};
    if (m_platform.echo == nullptr) {
        m_last_ping.failed = true;
        m_last_ping.error = "no echo client";
        return false;
    }
    m_last_ping = gx::Send_Ping(*m_platform.echo, *m_clock, address);
    return m_last_ping.reachable;
}

void TFBoot::Btn_UpdateClick() {
    if (m_checking)
        return;
    const std::string address = Joined_Address();
    // The interface stays responsive during the check: the buttons wait for its end, so that
    // no second update starts and the window does not close under it.
    m_checking = true;
    m_btn_update->setEnabled(false);
    m_btn_cancel->setEnabled(false);
    const bool reachable = Send_Ping(address);
    m_btn_update->setEnabled(true);
    m_btn_cancel->setEnabled(true);
    m_checking = false;

    if (!reachable) {
        if (m_last_ping.failed) {
            Show_Error(this, QText(kTextCheckAddress));
            return;
        }
        QMessageBox box(QMessageBox::Warning, QString(), QText(kTextNotFound), QMessageBox::Ok,
                        this);
        box.exec();
        return;
    }
    m_state.settings.Last_IP_Address = address;
    m_state.Update_Option_Index = m_cb_update_options->currentIndex();
    m_state.Update_Read_Back = m_cb_read_back->isChecked();

    const UpdateJob job = Make_Update_Job(m_state.Master_Dir, m_state.Conf_Dir, address,
                                          m_state.Update_Option_Index, m_state.Update_Read_Back);
    const Status written =
        Compile_XML_Parameter_New_Boot(job, m_state.Work_Dir / kUpdateJobFileName);
    if (!written) {
        // An old job file would make the uploader write something else than was chosen.
        Show_Error(this, QText(kTextJobNotWritten) + "\n" + QUtf8(written.error()));
        return;
    }
    if (m_platform.process != nullptr)
        Start_Program(*m_platform.process, m_state.Work_Dir / kUploaderFileName, "", false);
}

} // namespace gx

namespace gx {

void Update_Device(AppState &state, TFBoot &boot, QWidget *parent) {
    if (const Status built = Build_Device_Image(state.Conf_Dir); !built) {
        Show_Error(parent, QUtf8(built.error()));
        return;
    }
    boot.Form_Type = 1;
    boot.exec();
}

} // namespace gx
