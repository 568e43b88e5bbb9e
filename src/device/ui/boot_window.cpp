#include "device/ui/boot_window.h"

#include "common/checks.h"
#include "common/lenient_int.h"
#include "device/device_backup.h"
#include "device/device_image.h"
#include "device/image_check.h"
#include "device/update_job.h"
#include "device/update_road.h"
#include "platform/platform_set.h"
#include "project/configuration_lock.h"
#include "project/model_profile.h"
#include "widgets/accessible_name.h"
#include "widgets/document_watch.h"
#include "widgets/enter_presses_button.h"
#include "widgets/fitted_text.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"
#include "widgets/title_area.h"
#include "widgets/window_title.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <algorithm>

#include <chrono>
#include <future>

namespace gx {

namespace {

constexpr int kTextCaption = 1202;
constexpr int kTextDesc = 1203;
constexpr int kTextIpAddress = 1206;
constexpr int kTextSelectOptions = 1214;
constexpr int kTextOptionFirst = 1215; // 1215 .. 1217
constexpr int kTextReadBack = 1218;
constexpr int kTextCancel = 1219;
constexpr int kTextUpdate = 1220;              // "Execute Update Firmware" (option 1)
constexpr int kTextUpdateBoth = 2224;          // option 0, firmware and configuration
constexpr int kTextUpdateConfiguration = 2225; // option 2
constexpr int kTextIpHintFirst = 1221;         // 1221 .. 1224
constexpr int kTextOptionsHint = 1232;
constexpr int kTextReadBackHint = 1233;
constexpr int kTextCancelHint = 1234;
constexpr int kTextUpdateHint = 1235;
constexpr int kTextJobNotWritten = 1241;
constexpr int kTextUploaderNotStarted = 1447;
constexpr int kTextNoEcho = 1452;
constexpr int kTextChecking = 1463;
constexpr int kTextJobKept = 2471;
constexpr int kTextBackupKept = 1761;
constexpr int kTextRestore = 1762;
constexpr int kTextBackupUnreadable = 1763;
constexpr int kTextGoOnWithoutBackup = 1764;
constexpr int kTextReadingBackup = 1765;
constexpr int kTextRestoreHint = 1766;

constexpr int kWindowWidth = 420;
constexpr int kButtonsTop = 270;
// The status line keeps room for this many lines, running or finished, so that the window and
// its buttons stay where they are; an outcome that needs more makes the window grow.
constexpr int kStatusLines = 4;

void Show_Warning(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Warning, Message_Box_Title(parent), text, QMessageBox::Ok, parent);
    box.exec();
}

// The status line after an update: its first line (what happened) and what the device holds or
// what to do next; the files written are left to the message box.
QString Status_Summary(const UpdateProgress::Outcome &outcome) {
    const QStringList lines = QUtf8(outcome.message).split('\n');
    QString summary = lines.value(0);
    if (!outcome.next_step.empty())
        return summary + "\n" + QUtf8(outcome.next_step);
    if (outcome.kind != UpdateProgress::OutcomeKind::Success && lines.size() > 1)
        summary += "\n" + lines[1];
    return summary;
}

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
    : DeferredDialog(parent), m_state(state), m_platform(platform),
      m_clock(std::make_unique<UiPingClock>()) {
    setObjectName("TFBoot");
    setFixedSize(kWindowWidth, 310);
    Set_Lang();
    // The controls are built at the first show or the first update (Build_Controls).
}

void TFBoot::Build_Controls() {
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

    // What the update is doing: the operation in progress and the bytes of its file.
    m_p_progress = new QWidget(this);
    m_p_progress->setObjectName("P_Progress");
    m_p_progress->setGeometry(8, 204, 404, 56);
    m_l_operation = new QLabel(m_p_progress);
    m_l_operation->setObjectName("L_Operation");
    m_l_operation->setGeometry(0, 0, 404, 18);
    m_l_operation->setTextFormat(Qt::PlainText);
    // The outcome of an update takes as many lines as it needs: the window grows with it.
    m_l_operation->setWordWrap(true);
    m_pb_operation = new QProgressBar(m_p_progress);
    m_pb_operation->setObjectName("PB_Operation");
    m_pb_operation->setGeometry(0, 24, 404, 22);
    Reset_Bar();

    m_btn_update = new QPushButton(this);
    m_btn_update->setObjectName("Btn_Update");
    m_btn_update->setGeometry(8, kButtonsTop, 296, 30); // up to Cancel
    m_btn_update->setAutoDefault(false);
    Enter_Presses_Button(m_btn_update);
    connect(m_btn_update, &QPushButton::clicked, this, [this] { Btn_UpdateClick(); });
    m_btn_cancel = new QPushButton(this);
    m_btn_cancel->setObjectName("Btn_Cancel");
    m_btn_cancel->setGeometry(312, kButtonsTop, 100, 30);
    m_btn_cancel->setAutoDefault(false);
    Enter_Presses_Button(m_btn_cancel);
    connect(m_btn_cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });
    connect(m_cb_update_options, &QComboBox::currentIndexChanged, this,
            [this] { Set_Update_Caption(); });
    // Shown once an update kept a backup: where it is, and the way back to it.
    m_l_backup = new QLabel(this);
    m_l_backup->setObjectName("L_Backup");
    m_l_backup->setTextFormat(Qt::PlainText);
    m_l_backup->setWordWrap(true);
    m_l_backup->setVisible(false);
    m_btn_restore = new QPushButton(this);
    m_btn_restore->setObjectName("Btn_Restore");
    m_btn_restore->setAutoDefault(false);
    m_btn_restore->setVisible(false);
    Enter_Presses_Button(m_btn_restore);
    connect(m_btn_restore, &QPushButton::clicked, this, [this] { Btn_RestoreClick(); });

    Set_Control_Texts();
}

void TFBoot::Set_Lang() {
    Set_Model_Window_Title(this, QText(kTextCaption));
    if (Controls_Built())
        Set_Control_Texts();
}

void TFBoot::Set_Control_Texts() {
    Set_Fitted_Text(m_l_sw_desc, QText(kTextDesc));
    Set_Fitted_Text(m_l_ip_address, QText(kTextIpAddress));
    for (std::size_t i = 0; i < m_e_ip.size(); ++i)
        m_e_ip[i]->setToolTip(QText(kTextIpHintFirst + static_cast<int>(i)));
    m_l_ip_address->setBuddy(m_e_ip[0]);
    Name_Address_Fields({m_e_ip[0], m_e_ip[1], m_e_ip[2], m_e_ip[3]}, QText(kTextIpAddress));
    Set_Fitted_Text(m_l_update_option, QText(kTextSelectOptions));
    for (int i = 0; i < 3; ++i)
        m_cb_update_options->setItemText(i, QText(kTextOptionFirst + i));
    m_cb_update_options->setToolTip(QText(kTextOptionsHint));
    m_l_update_option->setBuddy(m_cb_update_options);
    Set_Fitted_Text(m_cb_read_back, QText(kTextReadBack), QText(kTextReadBackHint));
    Set_Update_Caption();
    Set_Fitted_Text(m_btn_cancel, QText(kTextCancel), QText(kTextCancelHint));
    Set_Fitted_Text(m_btn_restore, QText(kTextRestore), QText(kTextRestoreHint));
    if (!m_last_backup.empty())
        m_l_backup->setText(QText(kTextBackupKept) + QPathText(m_last_backup));
}

void TFBoot::Set_Update_Caption() {
    // The button says what the chosen option sends.
    static constexpr int captions[] = {kTextUpdateBoth, kTextUpdate, kTextUpdateConfiguration};
    const int option = m_cb_update_options->currentIndex();
    Set_Fitted_Text(m_btn_update, QText(captions[option >= 0 && option < 3 ? option : 0]),
                    QText(kTextUpdateHint));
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
    Set_Status_Line(QString(), QString());
    Reset_Bar();
    m_p_progress->setVisible(false);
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

void TFBoot::Set_Busy(bool busy) {
    m_busy = busy;
    // While busy only Cancel may be pressed (and only once the uploader runs).
    for (QLineEdit *edit : m_e_ip)
        edit->setEnabled(!busy);
    m_cb_update_options->setEnabled(!busy);
    m_cb_read_back->setEnabled(!busy);
    m_btn_update->setEnabled(!busy);
    m_btn_restore->setEnabled(!busy);
    m_btn_cancel->setEnabled(!busy || m_uploader != nullptr);
}

bool TFBoot::Confirm_Reachable(const std::string &address) {
    m_p_progress->setVisible(true);
    Set_Status_Line(QText(kTextChecking), QString());
    Reset_Bar();
    Send_Ping(address);
    switch (const Reachability reachability = Judge_Reachability(m_last_ping)) {
    case Reachability::Reachable:
        return true;
    case Reachability::Echo_Unavailable:
        // Nothing is known about the device: the user may go on without the check.
        return Ask_Yes_No(this, QText(kTextNoEcho) + "\n\n" + QUtf8(m_last_ping.error));
    case Reachability::Bad_Address:
        Show_Error(this, QUtf8(Reachability_Failure_Message(reachability)));
        return false;
    case Reachability::Not_Found:
        Show_Warning(this, QUtf8(Reachability_Failure_Message(reachability)));
        return false;
    }
    return false;
}

void TFBoot::Btn_UpdateClick() {
    if (m_busy)
        return;
    Ensure_Controls();
    const std::string address = Joined_Address();
    // What cannot work is refused before the device is asked anything.
    const Result<UpdateJob> checked = Make_Checked_Update_Job(
        Update_Place_Of(m_state), m_state.Conf_Dir, address, m_cb_update_options->currentIndex(),
        m_cb_read_back->isChecked(), m_boot_port, m_boot_port_sec);
    if (!checked) {
        Show_Error(this, QUtf8(checked.error()));
        return;
    }
    Run_Job(*checked);
}

void TFBoot::Btn_RestoreClick() {
    if (m_busy || m_last_backup.empty())
        return;
    // The images as the device held them, never compiled again: the configuration only.
    const UpdatePlace place = Update_Place_Of(m_state);
    UpdateJob job =
        Make_Update_Job(place.master_dir, m_last_backup, Joined_Address(),
                        static_cast<int>(UpdateOption::Configuration), m_cb_read_back->isChecked());
    job.boot_port = m_boot_port;
    job.boot_port_sec = m_boot_port_sec;
    if (const Result<BankPair> images = Read_Backup_Images(m_last_backup); !images) {
        Show_Error(this, QUtf8(images.error()));
        return;
    }
    Run_Job(job);
}

bool TFBoot::Keep_Backup(const UpdateJob &job) {
    Set_Status_Line(QText(kTextReadingBackup), QString());
    BackupSource source{job.device_address, 0, std::nullopt};
    std::int32_t port = 0;
    if (Try_Lenient_Int(job.boot_port, port))
        source.port = static_cast<std::uint16_t>(port);
    if (job.boot_port_sec != job.boot_port && Try_Lenient_Int(job.boot_port_sec, port))
        source.secondary_port = static_cast<std::uint16_t>(port);
    // Read on a thread of its own: a silent device keeps the reader waiting for seconds, and the
    // window stays responsive meanwhile (its controls are disabled).
    const std::filesystem::path backups = m_state.Conf_Dir / kBackupsFolderName;
    const std::string holder = Window_Lock_Holder(this);
    std::future<Result<KeptBackup>> reading =
        std::async(std::launch::async, [=] { return Keep_Device_Backup(backups, source, holder); });
    while (reading.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    const Result<KeptBackup> kept = reading.get();
    if (!kept)
        return Ask_Yes_No(this, QText(kTextBackupUnreadable) + QUtf8(kept.error()) + "\n\n" +
                                    QText(kTextGoOnWithoutBackup));
    m_last_backup = kept->folder;
    m_l_backup->setText(QText(kTextBackupKept) + QPathText(m_last_backup));
    return true;
}

void TFBoot::Run_Job(const UpdateJob &job) {
    const std::string address = job.device_address;
    // Another update of this device from this computer (another window, `gx114 update`) would
    // write its images in turns with this one's: refused until it has ended.
    m_device_lock = Lock_Device_For_Update(address, job.boot_port);
    if (m_device_lock.Lock_State() == AdvisoryFileLock::State::Busy) {
        Show_Error(this, QUtf8(Device_Busy_Here_Message()));
        return;
    }

    // The interface stays responsive during the check: the controls wait for its end, so that
    // no second update starts and the window does not close under it.
    Set_Busy(true);
    const bool go_on = Confirm_Reachable(address);
    if (!go_on) {
        m_device_lock.Release();
        m_p_progress->setVisible(false);
        Set_Busy(false);
        return;
    }
    // Before the first write, what the device holds is kept so that the write can be undone.
    if (!Keep_Backup(job)) {
        m_device_lock.Release();
        m_p_progress->setVisible(false);
        Set_Busy(false);
        return;
    }
    m_state.settings.Last_IP_Address = address;
    // A restore is no choice of what to write the next time.
    if (job.bank1_file.parent_path().parent_path() == m_state.Conf_Dir) {
        m_state.Update_Option_Index = job.option;
        m_state.Update_Read_Back = job.read_back;
    }

    // A job file of its own: another update in the workspace cannot replace it before the
    // uploader has read it.
    const Result<std::filesystem::path> job_file =
        Make_Job_File(m_state.Work_Dir, job.device_address, job.boot_port);
    const Status written = job_file ? Compile_XML_Parameter_New_Boot(job, *job_file)
                                    : Status(Failure{job_file.error()});
    if (!written) {
        // An old job file would make the uploader write something else than was chosen.
        if (job_file) {
            std::error_code ignored;
            std::filesystem::remove(*job_file, ignored);
        }
        m_device_lock.Release();
        m_p_progress->setVisible(false);
        Set_Busy(false);
        Show_Error(this, QText(kTextJobNotWritten) + "\n" + QUtf8(written.error()));
        return;
    }
    Start_Uploader(*job_file);
}

QString TFBoot::Finish_Job_File(const UpdateProgress::Outcome &outcome) {
    const bool kept = Keep_Or_Remove_Job_File(m_job_file, outcome);
    const QString note = kept ? "\n" + QText(kTextJobKept) + QPathText(m_job_file) : QString();
    m_job_file.clear();
    m_device_lock.Release();
    return note;
}

void TFBoot::Start_Uploader(const std::filesystem::path &job_file) {
    m_job_file = job_file;
    m_progress = UpdateProgress{};
    m_cancel_requested = false;
    Set_Status_Line(QString(), QString());
    Reset_Bar();
    m_uploader = new QProcess(this);
    m_uploader->setObjectName("Uploader");
    // The job file has a name of its own: it is named to the uploader.
    const UploaderCommand command = Uploader_Command(Update_Place_Of(m_state), job_file);
    m_uploader->setProgram(QPathText(command.program));
    if (command.job_file_argument)
        m_uploader->setArguments({QPathText(job_file)});
    m_uploader->setProcessChannelMode(QProcess::MergedChannels);
    connect(m_uploader, &QProcess::readyReadStandardOutput, this, [this] { Uploader_Output(); });
    connect(m_uploader, &QProcess::finished, this,
            [this](int exit_code, QProcess::ExitStatus status) {
                Uploader_Finished(status == QProcess::NormalExit, exit_code);
            });
    connect(m_uploader, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash or a kill ends in finished()
        const QString reason = m_uploader->errorString();
        m_uploader->deleteLater();
        m_uploader = nullptr;
        UpdateProgress::Outcome not_started;
        not_started.kind = UpdateProgress::OutcomeKind::Failure;
        Finish_Job_File(not_started);
        m_p_progress->setVisible(false);
        Set_Busy(false);
        Show_Error(this, QText(kTextUploaderNotStarted) + reason);
    });
    Set_Busy(true);
    m_uploader->start();
}

void TFBoot::Uploader_Output() {
    bool changed = false;
    while (m_uploader != nullptr && m_uploader->canReadLine()) {
        const QByteArray line = m_uploader->readLine().trimmed();
        changed |= m_progress.Feed_Line(
            std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
    }
    if (changed)
        Show_Progress();
}

void TFBoot::Set_Status_Line(const QString &text, const QString &tooltip) {
    m_l_operation->setText(text);
    m_l_operation->setToolTip(tooltip);
    // The label keeps its room, or is as tall as a longer wrapped text; the bar, the buttons
    // and the window follow.
    const int width = m_l_operation->width();
    const int room = kStatusLines * m_l_operation->fontMetrics().lineSpacing();
    const int height = std::max(room, m_l_operation->heightForWidth(width));
    m_l_operation->resize(width, height);
    m_pb_operation->move(0, height + 6);
    const int panel_height = height + 6 + m_pb_operation->height() + 4;
    m_p_progress->resize(m_p_progress->width(), panel_height);
    const int buttons_top = std::max(kButtonsTop, m_p_progress->y() + panel_height + 6);
    m_btn_update->move(m_btn_update->x(), buttons_top);
    m_btn_cancel->move(m_btn_cancel->x(), buttons_top);
    int bottom = buttons_top + m_btn_update->height();
    const bool backup = !m_last_backup.empty();
    m_l_backup->setVisible(backup);
    m_btn_restore->setVisible(backup);
    if (backup) {
        const int text_height = m_l_backup->heightForWidth(kWindowWidth - 16);
        m_l_backup->setGeometry(8, bottom + 8, kWindowWidth - 16, text_height);
        m_btn_restore->setGeometry(8, bottom + 8 + text_height + 4, kWindowWidth - 16, 30);
        bottom = m_btn_restore->geometry().bottom() + 1;
    }
    setFixedSize(kWindowWidth, bottom + 10);
}

void TFBoot::Reset_Bar() {
    m_pb_operation->setRange(0, 100);
    m_pb_operation->setFormat(QStringLiteral("%p%"));
    m_pb_operation->setValue(0);
}

void TFBoot::Show_Operations_Written(const UpdateProgress::Outcome &outcome) {
    // The bytes of the last operation could show a full bar beside a stop: the end shows the
    // operations written whole, out of all.
    m_pb_operation->setRange(0,
                             static_cast<int>(std::max<std::size_t>(outcome.operations_total, 1)));
    m_pb_operation->setFormat(QStringLiteral("%v / %m"));
    m_pb_operation->setValue(static_cast<int>(
        std::min(outcome.operations_done, std::max<std::size_t>(outcome.operations_total, 1))));
}

void TFBoot::Show_Progress() {
    const QString text = QUtf8(m_progress.Operation_Text());
    Set_Status_Line(text, text);
    const std::size_t total = m_progress.Total();
    const std::size_t done = std::min(m_progress.Done(), total);
    m_pb_operation->setValue(total == 0 ? 0 : static_cast<int>(done * 100 / total));
}

void TFBoot::Uploader_Finished(bool normal_exit, int exit_code) {
    if (m_uploader == nullptr)
        return;
    // Lines still buffered (the last ones before the end, a last line without its end) count.
    Uploader_Output();
    const QByteArray rest = m_uploader->readAll().trimmed();
    if (!rest.isEmpty())
        m_progress.Feed_Line(
            std::string_view(rest.constData(), static_cast<std::size_t>(rest.size())));
    m_uploader->deleteLater();
    m_uploader = nullptr;
    Show_Progress();
    const UpdateProgress::Outcome outcome =
        m_progress.Finish(m_cancel_requested, normal_exit, exit_code);
    // The window keeps what happened and what the device holds (or what to do next); the
    // message box and the tooltip have it all, the files written included.
    const QString message =
        QUtf8(outcome.message) +
        (outcome.next_step.empty() ? QString() : "\n" + QUtf8(outcome.next_step));
    Set_Status_Line(Status_Summary(outcome), message + Finish_Job_File(outcome));
    Show_Operations_Written(outcome);
    Set_Busy(false);
    switch (outcome.kind) {
    case UpdateProgress::OutcomeKind::Success:
        Show_Information(this, message);
        break;
    case UpdateProgress::OutcomeKind::Cancelled:
        Show_Warning(this, message);
        break;
    case UpdateProgress::OutcomeKind::Failure:
        Show_Error(this, message);
        break;
    }
}

void TFBoot::Btn_CancelClick() {
    if (m_uploader != nullptr) {
        m_cancel_requested = true;
        m_uploader->kill(); // the end is reported by finished()
        return;
    }
    if (!m_busy)
        QDialog::reject();
}

void TFBoot::reject() {
    if (m_busy)
        return;
    QDialog::reject();
}

} // namespace gx

namespace gx {

void Update_Device(AppState &state, TFBoot &boot, QWidget *parent,
                   const std::function<void(const CheckFailure &)> &show_fault) {
    if (const std::optional<CheckFailure> refused = Check_And_Build_Device_Image(
            state.Conf_Dir, Window_Lock_Holder(&boot), kWindowLockPatience)) {
        Show_Error(parent, QUtf8(refused->message));
        if (refused->table >= 0 && show_fault)
            show_fault(*refused);
        return;
    }
    boot.Form_Type = 1;
    boot.exec();
}

} // namespace gx
