#pragma once

#include "common/check_failure.h"
#include "device/device_update_lock.h"
#include "device/reachability.h"
#include "device/update_job.h"
#include "device/update_progress.h"
#include "project/app_state.h"
#include "widgets/deferred_dialog.h"
#include "widgets/language_aware.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProcess;
class QProgressBar;
class QPushButton;
class QWidget;

namespace gx {

struct Platform;

// Waits while keeping the interface responsive (events are processed during the wait).
class UiPingClock : public PingClock {
public:
    std::int64_t Now_Ms() override;
    void Pause(int ms) override;
};

// The device update window in its Ethernet form: the device's IPv4 address, what to write and
// whether to read it back; the update refuses what cannot work (a missing firmware file, a
// configuration never saved), checks by ICMP echo that the device answers, writes the
// uploader's job file and runs the uploader as a child process. The window follows the
// uploader's progress lines (operation, bytes sent or compared), stays responsive, lets the
// user stop the uploader with Cancel, and ends with a message saying what was written or
// what failed.
class TFBoot : public DeferredDialog, public LanguageAware {
    Q_OBJECT
public:
    // `state` and `platform` outlive the window (non-owning).
    TFBoot(AppState &state, Platform &platform, QWidget *parent);

    void Set_Lang() override;

    // The form of the window; 1 is the Ethernet form (the only one this model shows).
    int Form_Type = 1;

    // Tests replace the clock of the reachability check.
    void Set_Ping_Clock(std::unique_ptr<PingClock> clock) { m_clock = std::move(clock); }
    // The outcome of the last reachability check.

    bool Send_Ping(const std::string &address);
    void Btn_UpdateClick();
    // Writes the backup the last update kept back to the device, by the update's road.
    void Btn_RestoreClick();
    // The backup of what the device held before the last write from this window (empty: none).
    const std::filesystem::path &Last_Backup() const { return m_last_backup; }

    // The device's boot port written into the job (tests run the device simulator on a port
    // of its own); the default is the device's.
    void Set_Boot_Ports(const std::string &port, const std::string &secondary) {
        m_boot_port = port;
        m_boot_port_sec = secondary;
    }
    // True from the reachability check to the end of the uploader.
    bool Busy() const { return m_busy; }

    // While the update runs, closing the window (Escape, the title bar) does nothing: Cancel
    // stops the uploader first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The title, the address, option and progress panels, and the buttons.
    void Build_Controls() override;
    void Set_Control_Texts();
    void FormShow();
    std::string Joined_Address() const;
    void Set_Busy(bool busy);
    bool Confirm_Reachable(const std::string &address);
    // Checks, locks the device, checks that it answers, keeps what it holds as a backup (or,
    // when that cannot be read, asks whether to go on without one) and starts the uploader.
    void Run_Job(const UpdateJob &job);
    // What the device holds kept in the configuration's backups folder; false when the user
    // stops the update because it cannot be read.
    bool Keep_Backup(const UpdateJob &job);
    void Start_Uploader(const std::filesystem::path &job_file);
    // After the uploader: its job file removed, or kept after a failure (the note that says
    // so, for the status line's tooltip), and the device's lock let go.
    QString Finish_Job_File(const UpdateProgress::Outcome &outcome);
    void Uploader_Output();
    void Uploader_Finished(bool normal_exit, int exit_code);
    void Btn_CancelClick();
    // The update button's caption for the chosen option.
    void Set_Update_Caption();
    // The bar at its start: the share of the current operation's bytes.
    void Reset_Bar();
    // The bar at the end of an update: the operations written whole, of all ("2 / 3").
    void Show_Operations_Written(const UpdateProgress::Outcome &outcome);
    void Show_Progress();
    // The status line under the options, as many lines as `text` needs (the window grows).
    void Set_Status_Line(const QString &text, const QString &tooltip);

    AppState &m_state;
    Platform &m_platform; // not owned
    std::unique_ptr<PingClock> m_clock;
    PingOutcome m_last_ping;
    bool m_busy = false;
    bool m_cancel_requested = false;
    std::string m_boot_port = "2008";
    std::string m_boot_port_sec = "2007";
    QProcess *m_uploader = nullptr; // child of this window while it runs
    // The device's lock on this computer and the job file of the update, from the
    // reachability check to the uploader's end.
    AdvisoryFileLock m_device_lock;
    std::filesystem::path m_job_file;
    UpdateProgress m_progress;
    std::filesystem::path m_last_backup;

    QLabel *m_l_sw_desc = nullptr;
    QWidget *m_p_ip = nullptr;
    QWidget *m_p_options = nullptr;
    QLabel *m_l_ip_address = nullptr;
    std::array<QLineEdit *, 4> m_e_ip{};
    QLabel *m_l_update_option = nullptr;
    QComboBox *m_cb_update_options = nullptr;
    QCheckBox *m_cb_read_back = nullptr;
    QPushButton *m_btn_update = nullptr;
    QPushButton *m_btn_cancel = nullptr;
    QWidget *m_p_progress = nullptr;
    QLabel *m_l_operation = nullptr;
    QProgressBar *m_pb_operation = nullptr;
    QLabel *m_l_backup = nullptr;
    QPushButton *m_btn_restore = nullptr;
};

} // namespace gx

namespace gx {

// The main window's "Update Device" step: checks the variable table as its editor does,
// compiles the device image of the open configuration into its bin folder, then shows the
// update window in its Ethernet form. A refused image or a
// bank file that cannot be written is reported, and the update window is not shown (it would
// send an old image). When the variable check refused a row, `show_fault` is then given the
// failure, so that the user is taken to the cell to mend.
void Update_Device(AppState &state, TFBoot &boot, QWidget *parent,
                   const std::function<void(const CheckFailure &)> &show_fault = {});

} // namespace gx
