#pragma once

#include "project/app_state.h"
#include "widgets/language_aware.h"

#include <QPushButton>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QLabel;
class QTimer;
class QFrame;

namespace gx {

class WindowRegistry;
struct MainWindowButton;
struct Platform;

// The main window: four steps (configuration, communication parameters, OPC UA variables,
// device update), the status of the open configuration, the icon buttons and the maker's
// link. Its creation runs the program's start-up; closing it saves the settings.
class TFZozerovFirmWare : public QWidget, public LanguageAware {
    Q_OBJECT
public:
    // `state`, `registry` and `platform` outlive the window (non-owning).
    TFZozerovFirmWare(AppState &state, WindowRegistry &registry, Platform &platform,
                      const std::filesystem::path &work_dir, QWidget *parent = nullptr);

    void Set_Lang() override;

    // Commands whose work lives in another subsystem are plugged in by the program entry.
    using Command = std::function<void(QWidget *parent)>;
    void Set_Command(const QString &button_name, Command command);

    // The button with this object name (step buttons, icon buttons), or null.
    QPushButton *Button(const QString &name) const;
    QTimer *Update_Timer() const { return m_timer_update; }
    QLabel *Update_Link() const { return m_ll_update; }

    // The three save dialogs of the file exports: SD1 (BACnet EDE list), SaveEDS (CANopen data
    // sheet), SaveMIB (SNMP MIB). Returns the chosen file, empty when cancelled.
    enum class SaveDialog { SD1, SaveEDS, SaveMIB };
    QString Choose_Save_File(SaveDialog which);

    // The version check behind the periodic timer (runs on the UI thread, as it always did).
    void Timer_UpdateTimer();
    // Switches the periodic check on (first tick after a minute) or off.
    void Apply_Update_Timer();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Enter on a focused button runs it; the icon buttons show the focus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The icon buttons' pictures, readable on the window's palette.
    void Apply_Icon_Colours();
    // A button of the editor registry (or Close) with its control.
    struct ButtonEntry {
        const MainWindowButton *item; // not owned: a registry row, or the window's own Close
        QPushButton *button;
    };

    void Build_Controls();
    // The button at its place when `shown`; a step button of another model stays hidden.
    QPushButton *Make_Button(const MainWindowButton &item, bool shown);
    void Btn_Click(QPushButton *button);
    void Show_Window(const QString &name);
    // Runs the command plugged in under the button's name; false when there is none.
    bool Run_Command(const QString &name);
    void Create_New_Project();
    void Open_Project();
    // The last configuration, made for `model`, is opened when the user confirms it.
    void Reopen_Other_Model(const std::string &model);
    void Show_Options();
    void Update_Status_Lines();
    // Step buttons as wide as the language's captions need (the window grows with them).
    void Fit_Step_Buttons();
    // Places the buttons, the title row, the links and the separator for the window's width.
    void Place_Controls();
    // The link to a newer version in the room it has: in lines, cut at its end with the whole
    // text in its tooltip when even they are too short.
    void Fit_Update_Link();
    void L_NolvexClick();

    AppState &m_state;
    WindowRegistry &m_registry; // not owned
    Platform &m_platform;       // not owned

    std::vector<ButtonEntry> m_entries; // creation order: icon row, then the step rows
    std::map<QString, QPushButton *> m_buttons;
    std::map<QString, Command> m_commands;
    std::vector<QLabel *> m_step_labels;
    QLabel *m_l_sw_code = nullptr;
    QLabel *m_l_sw_desc = nullptr;
    QLabel *m_l_begin = nullptr;
    QLabel *m_l_name_conf = nullptr;
    QLabel *m_l_name_conf_l2 = nullptr;
    QLabel *m_ll_update = nullptr;
    QLabel *m_l_nolvex = nullptr;
    QTimer *m_timer_update = nullptr;
    QFrame *m_separator = nullptr;
    int m_step_width = 170;
    // How many pixels a line of the application font is higher than a line of the font the
    // window is designed for: the step rows and the status lines grow by it.
    int m_line_growth = 0;
};

} // namespace gx
