#include "app/ui/main_window.h"

#include "app/configurations.h"
#include "app/editor_registry.h"
#include "app/startup.h"
#include "app/ui/new_project_window.h"
#include "app/ui/open_conf_window.h"
#include "app/ui/soft_options_window.h"
#include "app/ui/toolkit_language.h"
#include "app/ui/window_registry.h"
#include "app/version_check.h"
#include "platform/platform_set.h"
#include "project/model_profile.h"
#include "text/language.h"
#include "widgets/accessible_name.h"
#include "widgets/fitted_text.h"
#include "widgets/message_box.h"
#include "widgets/program_font.h"
#include "widgets/qt_text.h"
#include "widgets/program_icon.h"
#include "widgets/style_icon.h"
#include "widgets/title_area.h"
#include "widgets/window_title.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <tuple>

namespace gx {

namespace {

constexpr int kStepButtonWidth = 170;
constexpr int kStepButtonHeight = 36;
constexpr int kClientWidth = 694;
constexpr int kStepRowDistance = 44;
constexpr int kFirstLabelTop = 128;
constexpr int kFirstStepTop = 112;
constexpr int kStepLefts[] = {80, 258};
constexpr int kIconButtonSize = 48;
constexpr int kFirstIconLeft = 458;
// The icons of the title area stand in one row of four; a fifth stands under the fourth.
constexpr int kIconsInRow = 4;
constexpr int kIconDistance = 58;
constexpr int kStepLabels = 8;
constexpr int kStatusLineHeight = 14;
constexpr int kStatusFrameHeight = 36;
constexpr int kBelowLastStep = 152;
constexpr int kSeparatorOffset = 50; // the separator's top below the last step row's top
// A step button grows (and the window with it) for a caption that does not fit on two lines,
// up to this width; a caption longer still is elided, whole in the tooltip.
constexpr int kMaxStepButtonWidth = 250;
constexpr int kStepColumnGap = 8;
// The maker's link: its designed width and right edge.
constexpr int kLinkWidth = 125;
constexpr int kLinkRight = 690;
// What lies right of the second step column in the designed window (the maker's link).
constexpr int kRightOfSteps = kClientWidth - (kStepLefts[1] + kStepButtonWidth);

// Close is the main window's own: it opens no window.
const MainWindowButton kCloseButton{.name = "Btn_Close", .hint = 14, .column = 3};

QStyle::StandardPixmap Button_Icon(std::string_view name) {
    static const std::map<std::string_view, QStyle::StandardPixmap> icons = {
        {"Btn_Map", QStyle::SP_FileDialogContentsView},
        {"Btn_Info", QStyle::SP_MessageBoxInformation},
        {"Btn_Help", QStyle::SP_DialogHelpButton},
        {"Btn_Opz", QStyle::SP_FileDialogDetailedView},
        {"Btn_Close", QStyle::SP_DialogCloseButton},
        {"Btn_New", QStyle::SP_FileIcon},
        {"Btn_Open", QStyle::SP_DialogOpenButton},
        {"Btn_CreateBin", QStyle::SP_ArrowUp},
    };
    const auto it = icons.find(name);
    return it != icons.end() ? it->second : QStyle::SP_FileDialogContentsView;
}

// The rows of the window for a font whose line is `grown` pixels higher than the design's: the
// status frame holds two lines of it and every step button two lines of its caption, so both
// grow by two lines' growth and every row below moves down by it.
struct StepRows {
    int grown = 0;

    int Status_Line_Height() const { return kStatusLineHeight + grown; }
    int Status_Height() const { return kStatusFrameHeight + 2 * grown; }
    int Step_Height() const { return kStepButtonHeight + 2 * grown; }
    int Row_Distance() const { return kStepRowDistance + 2 * grown; }
    // Top of the step buttons of `row` (from 1), and of its label.
    int Step_Top(int row) const { return kFirstStepTop + 2 * grown + Row_Distance() * (row - 1); }
    int Label_Top(int row) const { return Step_Top(row) + kFirstLabelTop - kFirstStepTop; }
    // The window's height below the top of the last step row, and the separator's place in it.
    int Below_Last_Step() const { return kBelowLastStep + 2 * grown; }
    int Separator_Offset() const { return kSeparatorOffset + 2 * grown; }
};

// Where a button stands in a window `width` wide with step buttons `step_width` wide: the icon
// row of the title area (kept at the right edge), or its step row.
QRect Button_Place(const MainWindowButton &button, int width, int step_width,
                   const StepRows &rows) {
    if (button.row == 0) {
        const int column = std::min(button.column, kIconsInRow - 1);
        const int line = button.column / kIconsInRow;
        return {width - (kClientWidth - kFirstIconLeft) + kIconDistance * column,
                8 + kIconDistance * line, kIconButtonSize, kIconButtonSize};
    }
    const int left = kStepLefts[0] + button.column * (step_width + kStepColumnGap);
    return {left, rows.Step_Top(button.row), step_width, rows.Step_Height()};
}

// The width `text` needs whole on at most two lines broken at a blank, a line being as wide as
// `width_of` says.
template <typename WidthOf> int Two_Line_Width(const QString &text, WidthOf width_of) {
    int best = width_of(text);
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at > 0;
         at = text.indexOf(QLatin1Char(' '), at + 1))
        best = std::min(best, std::max(width_of(text.left(at).trimmed()),
                                       width_of(text.mid(at + 1).trimmed())));
    return best;
}

// The width a step button needs to show `text` whole on at most two lines.
int Step_Caption_Width(const QPushButton *button, const QString &text) {
    return Two_Line_Width(text,
                          [button](const QString &line) { return Caption_Width(button, line); });
}

} // namespace

TFZozerovFirmWare::TFZozerovFirmWare(AppState &state, WindowRegistry &registry, Platform &platform,
                                     const std::filesystem::path &work_dir, QWidget *parent)
    : QWidget(parent), m_state(state), m_registry(registry), m_platform(platform) {
    setObjectName("TFZozerovFirmWare");
    Use_Program_Icon();
    Present_As_Window(this);
    // Start-up, in its order: the controls of the build's model, workspace, shipped languages
    // and settings, the update timer, the model profile, the language (the program's texts and
    // the toolkit's own), the last configuration, the texts.
    Build_Controls();
    StartupProblems problems;
    problems.workspace = Prepare_Workspace(m_state, work_dir);
    problems.shipped = Copy_Shipped_Languages(m_state);
    Read_Startup_Settings(m_state);
    Apply_Update_Timer();
    m_l_sw_code->setText(QUtf8(std::string(kModelProfile.sw_code)));
    Set_Fitted_Text(m_l_sw_desc, QUtf8(std::string(kModelProfile.sw_desc)));
    Load_Language(Texts(), m_state.Language_Dir, m_state.settings.Language);
    Apply_Toolkit_Language(m_state.settings.Language);
    // Also computes the project document paths. Another model's configuration is not reopened
    // unasked: once the window is up the user is asked, as Open Configuration asks.
    const std::optional<std::string> other_model = Restore_Last_Configuration(m_state);
    Set_Lang();
    m_registry.Add("TFZozerovFirmWare", this, this);
    // A workspace that could not be made whole, or else shipped languages that could not be
    // copied, are reported once the window is up, in the language just loaded.
    if (const std::string message = problems.Message(); !message.empty())
        QTimer::singleShot(0, this, [this, message] { Show_Error(this, QUtf8(message)); });
    if (other_model)
        QTimer::singleShot(0, this, [this, model = *other_model] { Reopen_Other_Model(model); });
}

void TFZozerovFirmWare::Reopen_Other_Model(const std::string &model) {
    const std::string name = m_state.settings.Conf_Name;
    if (m_state.Configuration_Open() || !Confirm_Other_Model_Configuration(this, name, model))
        return;
    Open_Configuration(m_state, name);
    Update_Status_Lines();
}

void TFZozerovFirmWare::Build_Controls() {
    // The registry's buttons and Close, in the order of their places (which is the Tab order);
    // every step button of the family exists, the running model's show.
    std::vector<const MainWindowButton *> items = Main_Window_Buttons();
    items.insert(std::ranges::find_if(items, [](const auto *b) { return b->row > 0; }),
                 &kCloseButton);
    const std::string_view model = kModelProfile.model_code;
    int steps = 0; // step rows shown
    for (const MainWindowButton *item : items)
        if (item->Shown_For(model))
            steps = std::max(steps, item->row);
    m_line_growth = Line_Height(0);
    const StepRows rows{m_line_growth};
    const int last_top = rows.Step_Top(steps);
    const int last_label_top = rows.Label_Top(steps);
    // The designed size is the smallest; the window may be made larger or maximised, its
    // steps staying where they are and the title row and link keeping to the right edge.
    setMinimumSize(kClientWidth, last_top + rows.Below_Last_Step());
    resize(kClientWidth, last_top + rows.Below_Last_Step());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    auto title = Make_Title_Area(this);
    m_l_sw_code = title.sw_code;
    m_l_sw_desc = title.sw_desc;
    m_l_sw_code->move(16, 8);
    m_l_sw_desc->setGeometry(16, 42, 434, 18); // up to the icon buttons

    for (const MainWindowButton *item : items)
        if (item->row == 0)
            m_entries.push_back({item, Make_Button(*item, true)});

    m_l_begin = new QLabel(this);
    m_l_begin->setObjectName("L_Begin");
    m_l_begin->setGeometry(16, 84, 60, 16);

    auto *frame = new QFrame(this);
    frame->setObjectName("P_Status");
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(80, 70, 420, rows.Status_Height());
    // The two status lines one under the other, each a line of the font high.
    m_l_name_conf = new QLabel(this);
    m_l_name_conf->setObjectName("L_Name_Conf");
    m_l_name_conf->setGeometry(87, 75, 406, rows.Status_Line_Height());
    m_l_name_conf_l2 = new QLabel(this);
    m_l_name_conf_l2->setObjectName("L_Name_Conf_L2");
    m_l_name_conf_l2->setGeometry(87, 75 + rows.Status_Line_Height(), 406,
                                  rows.Status_Line_Height());
    QFont bold = m_l_name_conf_l2->font();
    bold.setBold(true);
    m_l_name_conf_l2->setFont(bold);

    for (int k = 0; k < kStepLabels; ++k) {
        auto *label = new QLabel(this);
        label->setObjectName(QString("L_Step_%1").arg(k + 1));
        label->setGeometry(16, rows.Label_Top(k + 1), 60, 16);
        label->setVisible(k < steps);
        m_step_labels.push_back(label);
    }

    // What a step opens is the editor registry's (Btn_Click).
    for (const MainWindowButton *item : items)
        if (item->row > 0)
            m_entries.push_back({item, Make_Button(*item, item->Shown_For(model))});

    m_l_nolvex = new QLabel(this);
    m_l_nolvex->setObjectName("L_Nolvex");
    m_l_nolvex->setText(QString("<a href=\"home\">%1</a>").arg(QUtf8(std::string(kMakerHost))));
    // As wide as the address needs in the font, its right edge where the design has it.
    const int link_width =
        std::max(kLinkWidth, fontMetrics().horizontalAdvance(QUtf8(std::string(kMakerHost))) + 2);
    m_l_nolvex->setGeometry(kLinkRight - link_width, last_label_top, link_width, Line_Height(16));
    // The links take the focus: Tab reaches them and Enter opens them.
    m_l_nolvex->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_l_nolvex, &QLabel::linkActivated, this, [this] { L_NolvexClick(); });

    m_ll_update = new QLabel(this);
    m_ll_update->setObjectName("LL_Update");
    // Its place comes with the window's width (Place_Controls).
    m_ll_update->setWordWrap(true);
    m_ll_update->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ll_update->setVisible(false);
    m_ll_update->setTextInteractionFlags(m_l_nolvex->textInteractionFlags());
    connect(m_ll_update, &QLabel::linkActivated, this, [this](const QString &target) {
        if (m_platform.url_opener != nullptr)
            m_platform.url_opener->Open_Url(target.toStdString());
    });

    m_separator = new QFrame(this);
    m_separator->setObjectName("Separator");
    m_separator->setFrameShape(QFrame::HLine);
    // One line in the middle of three pixels: a frame one pixel high lies between two rows of
    // device pixels at scales such as 1.25 and 1.5, and its line is lost.
    m_separator->setFrameShadow(QFrame::Plain);
    m_separator->setGeometry(10, last_top + rows.Separator_Offset(), 674, 3);

    // Tab order in the order of the work: the steps row by row, then the icon buttons of the
    // title row (made first, as they stand above the steps).
    std::vector<const ButtonEntry *> stops;
    for (const ButtonEntry &entry : m_entries)
        if (!entry.button->isHidden()) // the model's own buttons
            stops.push_back(&entry);
    std::ranges::stable_sort(stops, [](const ButtonEntry *a, const ButtonEntry *b) {
        const int row_a = a->item->row == 0 ? kStepLabels + 1 : a->item->row;
        const int row_b = b->item->row == 0 ? kStepLabels + 1 : b->item->row;
        return std::tie(row_a, a->item->column) < std::tie(row_b, b->item->column);
    });
    for (std::size_t k = 1; k < stops.size(); ++k)
        QWidget::setTabOrder(stops[k - 1]->button, stops[k]->button);

    m_timer_update = new QTimer(this);
    m_timer_update->setObjectName("Timer_Update");
    m_timer_update->setInterval(kFirstUpdateCheckMs);
    connect(m_timer_update, &QTimer::timeout, this, [this] { Timer_UpdateTimer(); });
}

QPushButton *TFZozerovFirmWare::Make_Button(const MainWindowButton &item, bool shown) {
    const QString name = QUtf8(std::string(item.name));
    auto *button = new QPushButton(this);
    button->setObjectName(name);
    button->setGeometry(
        shown
            ? Button_Place(item, kClientWidth, kStepButtonWidth, StepRows{m_line_growth})
            : QRect(0, 0, kStepButtonWidth, StepRows{m_line_growth}.Step_Height())); // hidden step
    // An icon button is drawn flat on the window: its picture is made readable on the window's
    // colours (again at every change of palette, Apply_Icon_Colours).
    button->setIcon(item.row == 0
                        ? Style_Icon(Button_Icon(item.name), palette().color(QPalette::Window))
                        : Style_Icon(Button_Icon(item.name)));
    if (item.row == 0) {
        button->setIconSize(QSize(32, 32));
        button->setFlat(true);
    }
    button->setVisible(shown);
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
    m_buttons[name] = button;
    return button;
}

void TFZozerovFirmWare::Set_Lang() {
    // The desktop shows the program's name beside every window's title: in the language too.
    QGuiApplication::setApplicationDisplayName(Program_Name());
    // Captions of fixed size: a translation that does not fit is elided, in full as tooltip.
    Set_Fitted_Text(m_l_begin, QText(0));
    for (int k = 0; k < kStepLabels; ++k)
        Set_Fitted_Text(m_step_labels[static_cast<std::size_t>(k)], QText(k + 1));
    for (const auto &[item, button] : m_entries) {
        if (item->caption < 0) {
            // An icon button is named by its hint.
            button->setToolTip(QText(item->hint));
            button->setAccessibleName(QText(item->hint));
        } else
            Set_Fitted_Text(button, QText(item->caption), QText(item->hint));
    }
    Fit_Update_Link();
    Update_Status_Lines();
    Fit_Step_Buttons();
}

void TFZozerovFirmWare::Fit_Step_Buttons() {
    // One width for every step button: the widest caption of the language decides.
    int needed = kStepButtonWidth;
    for (const auto &[item, button] : m_entries)
        if (item->row > 0 && !button->isHidden())
            needed = std::max(needed, Step_Caption_Width(button, QText(item->caption)));
    m_step_width = std::min(needed, kMaxStepButtonWidth);
    const int second_right = kStepLefts[0] + 2 * m_step_width + kStepColumnGap;
    const int minimum = std::max(kClientWidth, second_right + kRightOfSteps);
    setMinimumWidth(minimum);
    if (width() < minimum)
        resize(minimum, height());
    Place_Controls();
    // Room for the update link whole on two lines: the window grows by what it misses (its
    // room grows with the window's width).
    const QFontMetrics metrics = m_ll_update->fontMetrics();
    const int link_width = Two_Line_Width(QText(19),
                                          [&metrics](const QString &line) {
                                              return metrics.horizontalAdvance(line);
                                          }) +
                           m_ll_update->width() - m_ll_update->contentsRect().width() + 2;
    if (const int missing = link_width - m_ll_update->width(); missing > 0) {
        setMinimumWidth(minimum + missing);
        if (width() < minimum + missing)
            resize(minimum + missing, height());
        Place_Controls();
    }
}

void TFZozerovFirmWare::Place_Controls() {
    if (m_separator == nullptr)
        return; // still being built
    const int w = width();
    for (const auto &[item, button] : m_entries)
        if (!button->isHidden())
            button->setGeometry(Button_Place(*item, w, m_step_width, StepRows{m_line_growth}));
    // The title row and the link keep to the right edge, the lines span the window.
    m_l_sw_desc->resize(w - (kClientWidth - 450) - 16, m_l_sw_desc->height());
    m_l_nolvex->move(w - (kClientWidth - kLinkRight) - m_l_nolvex->width(), m_l_nolvex->y());
    // The update link takes the room of the last step row between its buttons and the maker's
    // link (which a larger font makes wider), as high as the row.
    QRect last_row;
    for (const auto &[item, button] : m_entries) {
        if (item->row == 0 || button->isHidden())
            continue;
        if (last_row.isNull() || button->y() > last_row.y())
            last_row = button->geometry();
        else if (button->y() == last_row.y())
            last_row |= button->geometry();
    }
    const int update_left = last_row.right() + 1 + kStepColumnGap;
    m_ll_update->setGeometry(update_left, last_row.y(),
                             std::max(0, m_l_nolvex->x() - 4 - update_left), last_row.height());
    Fit_Update_Link();
    m_separator->resize(w - 20, m_separator->height());
}

void TFZozerovFirmWare::Fit_Update_Link() {
    if (m_ll_update->isHidden())
        return; // laid out when shown: the rich text's layout is not free
    const QString text = QText(19);
    const QString url = QUtf8(Download_Page_Url(kModelProfile.device_code));
    const auto show = [this, &url](const QString &shown) {
        m_ll_update->setText(QString("<a href=\"%1\">%2</a>").arg(url, shown.toHtmlEscaped()));
    };
    const auto fits = [this] {
        return m_ll_update->heightForWidth(m_ll_update->width()) <= m_ll_update->height();
    };
    show(text);
    QString shown = text;
    for (qsizetype keep = text.size() - 1; !fits() && keep > 0; --keep) {
        shown = text.left(keep).trimmed() + QChar(0x2026);
        show(shown);
    }
    m_ll_update->setToolTip(shown == text ? QString() : text);
}

void TFZozerovFirmWare::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Place_Controls();
}

void TFZozerovFirmWare::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        Apply_Icon_Colours();
}

void TFZozerovFirmWare::Apply_Icon_Colours() {
    for (const auto &[item, button] : m_entries)
        if (item->row == 0)
            button->setIcon(Style_Icon(Button_Icon(item->name), palette().color(QPalette::Window)));
}

void TFZozerovFirmWare::Update_Status_Lines() {
    // The title ends with the program's name, so the desktop does not add it a second time.
    if (m_state.Configuration_Open()) {
        Set_Fitted_Text(m_l_name_conf, QText(11));
        Set_Fitted_Text(m_l_name_conf_l2, QUtf8(m_state.settings.Conf_Name));
        // The title names the open configuration, as in the task bar.
        setWindowTitle(Model_Window_Title(QUtf8(m_state.settings.Conf_Name)));
        return;
    }
    Set_Fitted_Text(m_l_name_conf, QText(9));
    Set_Fitted_Text(m_l_name_conf_l2, QText(10));
    setWindowTitle(Program_Name());
}

bool TFZozerovFirmWare::eventFilter(QObject *watched, QEvent *event) {
    auto *button = qobject_cast<QPushButton *>(watched);
    if (button == nullptr)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            button->click();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // A flat icon button draws no focus of its own: it stands out while it has it.
        for (const auto &[item, entry] : m_entries)
            if (entry == button && item->row == 0)
                button->setFlat(event->type() == QEvent::FocusOut);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TFZozerovFirmWare::Set_Command(const QString &button_name, Command command) {
    m_commands[button_name] = std::move(command);
}

QPushButton *TFZozerovFirmWare::Button(const QString &name) const {
    const auto it = m_buttons.find(name);
    return it == m_buttons.end() ? nullptr : it->second;
}

void TFZozerovFirmWare::Btn_Click(QPushButton *button) {
    const QString name = button->objectName();
    // The commands that work with or without an open configuration.
    static const std::map<QString, void (TFZozerovFirmWare::*)()> always = {
        {"Btn_New", &TFZozerovFirmWare::Create_New_Project},
        {"Btn_Open", &TFZozerovFirmWare::Open_Project},
        {"Btn_Close", nullptr},
        {"Btn_Info", nullptr},
        {"Btn_Help", nullptr},
        {"Btn_Opz", &TFZozerovFirmWare::Show_Options},
    };
    if (const auto it = always.find(name); it != always.end()) {
        if (name == "Btn_Close")
            close();
        else if (name == "Btn_Info")
            Show_Window("TFAbout");
        else if (name == "Btn_Help")
            Run_Command(name);
        else
            (this->*(it->second))();
        return;
    }
    if (!m_state.Configuration_Open()) {
        // What to do follows: open or create a configuration first.
        Show_Error(this, QText(18) + "\n" + QText(10));
        return;
    }
    if (Run_Command(name))
        return;
    const EditorDescriptor *editor = Editor_For_Button(Utf8(name));
    if (editor != nullptr && m_registry.Dialog(QUtf8(std::string(editor->window))) != nullptr) {
        Show_Window(QUtf8(std::string(editor->window)));
        return;
    }
    // An editor or export that this version of the program does not carry yet.
    for (const auto &[item, step] : m_entries) {
        if (step == button && item->caption >= 0)
            Show_Error(this, QText(1273) + QText(item->caption));
    }
}

bool TFZozerovFirmWare::Run_Command(const QString &name) {
    const auto it = m_commands.find(name);
    if (it == m_commands.end())
        return false;
    it->second(this);
    return true;
}

void TFZozerovFirmWare::Show_Window(const QString &name) {
    if (QDialog *dialog = m_registry.Dialog(name))
        dialog->exec();
}

void TFZozerovFirmWare::Create_New_Project() {
    auto *window = m_registry.Get<TFNew_Project>("TFNew_Project");
    if (window != nullptr && window->exec() == QDialog::Accepted)
        Update_Status_Lines();
}

void TFZozerovFirmWare::Open_Project() {
    auto *window = m_registry.Get<TFOpenConf>("TFOpenConf");
    if (window == nullptr || window->exec() != QDialog::Accepted)
        return;
    Open_Configuration(m_state, window->Name_Conf());
    Update_Status_Lines();
}

void TFZozerovFirmWare::Show_Options() {
    auto *window = m_registry.Get<TFSoftOptions>("TFSoftOptions");
    if (window == nullptr || window->exec() != QDialog::Accepted)
        return;
    Save_Setting(m_state.Settings_Path(), m_state.settings);
    Apply_Update_Timer();
}

void TFZozerovFirmWare::Apply_Update_Timer() {
    if (!m_state.Update_Check_Enabled()) {
        m_timer_update->stop();
        return;
    }
    if (!m_timer_update->isActive()) {
        m_timer_update->setInterval(kFirstUpdateCheckMs);
        m_timer_update->start();
    }
}

void TFZozerovFirmWare::Timer_UpdateTimer() {
    m_timer_update->stop();
    const bool newer = m_platform.http != nullptr &&
                       Check_Version(*m_platform.http, kMakerHost, kModelProfile.sw_code,
                                     kModelProfile.sw_version);
    if (newer) {
        m_ll_update->setVisible(true);
        Fit_Update_Link();
    } else {
        m_ll_update->setVisible(false);
        m_ll_update->setTextInteractionFlags(m_l_nolvex->textInteractionFlags());
    }
    m_timer_update->setInterval(kNextUpdateCheckMs);
    if (m_state.Update_Check_Enabled())
        m_timer_update->start();
}

QString TFZozerovFirmWare::Choose_Save_File(SaveDialog which) {
    struct Spec {
        const char *name;
        const char *filter;
        const char *suffix; // default extension, none for SD1
    };
    static const Spec specs[] = {
        {"SD1", "CSV (MS-DOS) (*.csv)", ""},
        {"SaveEDS", "Electronic Data Sheet (*.eds)", "eds"},
        {"SaveMIB", "Management Information Base (*.mib)", "mib"},
    };
    const Spec &spec = specs[static_cast<int>(which)];
    QFileDialog dialog(this);
    dialog.setObjectName(spec.name);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(spec.filter);
    dialog.setDefaultSuffix(spec.suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void TFZozerovFirmWare::L_NolvexClick() {
    if (m_platform.url_opener != nullptr)
        m_platform.url_opener->Open_Url(Home_Page_Url(kModelProfile.sw_code));
}

void TFZozerovFirmWare::closeEvent(QCloseEvent *event) {
    // A settings file that cannot be written must not keep the program from closing.
    Save_Setting(m_state.Settings_Path(), m_state.settings);
    event->accept();
}

} // namespace gx
