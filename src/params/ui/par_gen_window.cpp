/*
 * Builds and runs the parameter window of one model: a scroll area of collapsible panels whose
 * rows come from the panel designs, filled from a ParameterSet and read back into one. The
 * controls are built on demand through Ensure_Controls and FormCreate. Only the panels listed in
 * m_placements get controls and enter m_shown, and every later pass walks m_shown. FormShow reads
 * the document, fills the controls with Set_Parameters, keeps a snapshot in m_loaded and lays the
 * panels out. Each edit marks the invalid fields again, and boxes whose design asks for a relayout
 * re-run Move_GroupBoxs. OK checks, warns and saves through the document watch before closing;
 * Cancel asks only when the values differ from m_loaded.
 */
#include "params/ui/par_gen_window.h"

#include "params/device_texts.h"
#include "common/lenient_int.h"
#include "params/panel_layout.h"
#include "params/par_gen_check.h"
#include "params/par_gen_document.h"
#include "params/ui/category_panel.h"
#include "project/model_profile.h"
#include "widgets/accessible_name.h"
#include "widgets/document_watch.h"
#include "widgets/fitted_text.h"
#include "widgets/invalid_mark.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"
#include "widgets/title_area.h"
#include "widgets/window_title.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <set>

namespace gx {

namespace {

// "Save anyway?", asked after the warnings about texts the device holds otherwise.
constexpr int kTextSaveAnyway = 1336;

// Places of the window design.
constexpr int kGroupTop = 62;
constexpr int kGroupLeft = 4;
constexpr int kGroupWidth = 452;
// Room below the scroll group for the OK and Cancel row (see Place_Client_Area).
constexpr int kButtonsArea = 46;
constexpr int kPanelWidth = 432;
constexpr int kControlHeight = 22;
constexpr int kMemoHeight = 50;
constexpr int kShortFieldWidth = 80;
// Group check boxes sit 50 pixels apart and are 46 wide, so a row of them starts at 188, 238, 288
// and so on.
constexpr int kGroupBoxStep = 50;
constexpr int kLabelLeft = 8;
constexpr int kLabelWidth = 176;
constexpr int kFieldLeft = 188;
constexpr int kFieldWidth = 220;
constexpr int kOctetWidth = 48;
// Octets start at 188, 242, 296 and 350. Each is 48 wide, so the last one ends at 398, inside the
// 408 where the fields end.
constexpr int kOctetStep = 54;
// Pixels per scroll line. The vertical bar's single step uses it, and FormMouseWheel scrolls in
// such steps.
constexpr int kScrollLine = 20;
// Text of the question reject asks before it throws away changed values.
constexpr int kTextDiscard = 1461;

// Rows with four address octet fields, whether on their own or behind a check box.
bool Is_Octet_Row(const PanelRow &row) {
    return row.kind == RowKind::Octets || row.kind == RowKind::Check_Octets;
}

} // namespace

// The window only records its model and panel order here. The watch is handed FormShow, which
// rereads the document and fills the controls.
TFParGen::TFParGen(AppState &state, QWidget *parent, std::string_view model_code)
    : DeferredDialog(parent), m_state(state), m_model_code(model_code),
      m_watch(new DocumentWatch(this, [this] { FormShow(); })) {
    setObjectName("TFParGen");
    // The panel width and control places are fixed in pixels, so only the height may follow the
    // user.
    setFixedWidth(kClientWidth); // only the height can change
    setMinimumHeight(240);
    setMaximumHeight(QWIDGETSIZE_MAX);
    resize(kClientWidth, kClientHeight);
    Set_Model_Window_Title(this, QText(400));
    // The panel headers are numbered and worded in the language of the moment (Set_Lang).
    m_placements = gx::Order_TAB_Panels(m_model_code);
    // The controls are built at the first show or the first call that needs them
    // (FormCreate): the window is created at start and most runs never open it.
}

void TFParGen::FormCreate() {
    auto title = Make_Title_Area(this);
    title.sw_code->setText(QUtf8(std::string(kModelProfile.sw_code)));
    title.sw_code->move(8, 4);
    m_l_sw_desc = title.sw_desc;
    m_l_sw_desc->move(8, 38);

    m_cpg = new QScrollArea(this);
    m_cpg->setObjectName("CPG");
    // The fields inside take the focus, and the group scrolls to the one that has it: the
    // group itself is no stop of its own.
    m_cpg->setFocusPolicy(Qt::NoFocus);
    m_cpg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll bar only when the panels do not fit: never one without a thumb.
    m_cpg->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content keeps the size Restack_Panels gives it, which sets the scroll range, instead of
    // being stretched to the viewport.
    m_cpg->setWidgetResizable(false);
    // No focus stop of its own: it scrolls to the control that takes the focus.
    m_cpg->setFocusPolicy(Qt::NoFocus);
    m_cpg_content = new QWidget;
    m_cpg_content->setObjectName("CPG_Content");
    m_cpg_content->resize(kPanelWidth, 0);
    m_cpg->setWidget(m_cpg_content);
    m_cpg->verticalScrollBar()->setSingleStep(kScrollLine);
    // Wheel events over empty parts of the viewport come to eventFilter as well.
    m_cpg->viewport()->installEventFilter(this);

    m_btn_ok = new QPushButton(this);
    m_btn_ok->setObjectName("Btn_OK");
    m_btn_cancel = new QPushButton(this);
    m_btn_cancel->setObjectName("Btn_Cancel");
    connect(m_btn_ok, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    // The clicked signal goes through the virtual reject, so Cancel asks the same discard question
    // that Escape does.
    connect(m_btn_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Every panel of the family exists; all start hidden. The model is fixed for the life of
    // the window, so only its own panels are ever shown: the others get no controls.
    std::set<PanelId> placed;
    // The set of panels the model places. Any other panel gets only its bare header and is never
    // shown.
    for (const PanelPlacement &placement : m_placements)
        placed.insert(placement.id);
    m_panels.reserve(kPanelCount);
    for (const PanelInfo &info : All_Panels()) {
        PanelWidgets &panel = m_panels.emplace_back(PanelWidgets{info.id, nullptr, {}});
        Build_Panel(panel, placed.count(info.id) > 0);
        panel.panel->hide();
    }
    // The order matters. Order_TAB_Panels fills m_shown, which Move_GroupBoxs lays out. Set_Lang
    // then gives the captions and runs the first Mark_Fields on the built controls.
    Place_Client_Area();
    Order_TAB_Panels();
    Move_GroupBoxs();
    Set_Lang();
}

void TFParGen::Build_Panel(PanelWidgets &panel, bool with_controls) {
    const PanelInfo &info = Panel_Info(panel.id);
    auto *cp = new CategoryPanel(m_cpg_content);
    cp->setObjectName(QUtf8(std::string(info.name)));
    cp->headerButton()->setObjectName(QUtf8(std::string(info.name) + "_Header"));
    cp->resize(kPanelWidth, cp->headerHeight());
    // A header click changes the panel's height, so every panel below it must move.
    connect(cp, &CategoryPanel::collapsedChanged, this, [this] { Restack_Panels(); });
    panel.panel = cp;

    const PanelDesign *design = Panel_Design(panel.id);
    if (design == nullptr || !with_controls)
        return; // controls of this panel are not described yet, or never shown
    QWidget *body = cp->body();
    // Collects the octets of the rows with dot_jump, in row order, so "." can move through them
    // across rows.
    std::vector<QLineEdit *> chain; // this panel's "." chain, in order
    for (const PanelRow &row : design->rows)
        panel.rows.push_back(Build_Row(row, body, chain));
    // The initial tops are taken with every row counted. Move_GroupBoxs restacks them later by the
    // panel's rules.
    const std::vector<bool> all(design->rows.size(), true);
    const std::vector<int> tops = Row_Tops(*design, all);
    for (std::size_t k = 0; k < panel.rows.size(); ++k)
        Place_Row(panel.rows[k], tops[k], !design->rows[k].always_hidden);
    // Each octet points to the next one in the chain, and the last stays null. With two dot_jump
    // rows of four octets, the fourth octet of the first row leads to the first octet of the
    // second row.
    for (std::size_t k = 0; k + 1 < chain.size(); ++k)
        m_dot_next[chain[k]] = chain[k + 1];
    // Wheel events over any control of the group scroll the group (FormMouseWheel).
    for (QWidget *child : body->findChildren<QWidget *>())
        child->installEventFilter(this);
    body->installEventFilter(this);
    cp->headerButton()->installEventFilter(this);
}

// Creates the controls a design row asks for, as children of the panel body. The lambdas connected
// here hold the design row and its group boxes by reference, so the design must outlive the
// window.
TFParGen::RowWidgets TFParGen::Build_Row(const PanelRow &row, QWidget *body,
                                         std::vector<QLineEdit *> &chain) {
    RowWidgets widgets;
    widgets.row = &row;
    auto named = [](QWidget *widget, std::string_view name) {
        widget->setObjectName(QUtf8(std::string(name)));
        return widget;
    };
    if (!row.label.empty())
        widgets.label = static_cast<QLabel *>(named(new QLabel(body), row.label));
    if (!row.check.empty()) {
        widgets.check = static_cast<QCheckBox *>(named(new QCheckBox(body), row.check));
        // clicked fires only on user action, so filling the controls in code never triggers a
        // relayout. toggled below also fires on code changes, for marking.
        connect(widgets.check, &QCheckBox::clicked, this, [this, &row] { On_Click(row.relayout); });
        // Remembered for Enabled_Rows, which receives whether DHCP over cable is ticked.
        if (row.check == "CB_EthConn_En_DHCP_Cable")
            m_cb_dhcp_cable = widgets.check;
    }
    for (const GroupCheck &box : row.group) {
        auto *check = static_cast<QCheckBox *>(named(new QCheckBox(body), box.name));
        check->setText(QUtf8(std::string(box.caption)));
        connect(check, &QCheckBox::clicked, this, [this, &box] { On_Click(box.relayout); });
        widgets.group.push_back(check);
    }
    // These three kinds have one line edit. Memo rows use a plain text edit instead.
    const bool one_edit = row.kind == RowKind::Edit || row.kind == RowKind::Check_Edit ||
                          row.kind == RowKind::Edit_List;
    if (one_edit) {
        widgets.edit = static_cast<QLineEdit *>(named(new QLineEdit(body), row.edit));
        if (row.max_length > 0)
            widgets.edit->setMaxLength(row.max_length);
        // A preset text, which Set_Parameters replaces when the set holds a value for the row's
        // key.
        if (!row.fixed_text.empty())
            widgets.edit->setText(QUtf8(std::string(row.fixed_text)));
    }
    if (row.kind == RowKind::Memo)
        widgets.memo = static_cast<QPlainTextEdit *>(named(new QPlainTextEdit(body), row.edit));
    if (!row.list.empty()) {
        widgets.list = static_cast<QComboBox *>(named(new QComboBox(body), row.list));
        Fill_List(widgets);
        // Items are filled before the default index is chosen, so the index refers to the filled
        // list.
        widgets.list->setCurrentIndex(row.list_default);
    }
    if (Is_Octet_Row(row)) {
        for (int k = 0; k < 4; ++k) {
            auto *octet = new QLineEdit(body);
            octet->setObjectName(QUtf8(Octet_Name(row.edit, k + 1)));
            octet->installEventFilter(this); // KeyPress: the "." key
            // Every octet is entered in m_dot_next, with null until the chain links it. This lets
            // eventFilter catch "." in every octet, including octets outside any chain.
            m_dot_next[octet] = nullptr;
            widgets.octets[static_cast<std::size_t>(k)] = octet;
            if (row.dot_jump)
                chain.push_back(octet);
        }
    }
    // Every change of a value marks the fields again (a box may decide whether a field counts).
    const auto mark = [this] { Mark_Fields(); };
    if (widgets.check != nullptr)
        connect(widgets.check, &QCheckBox::toggled, this, mark);
    for (QCheckBox *box : widgets.group)
        connect(box, &QCheckBox::toggled, this, mark);
    if (widgets.edit != nullptr)
        connect(widgets.edit, &QLineEdit::textChanged, this, mark);
    if (widgets.memo != nullptr)
        connect(widgets.memo, &QPlainTextEdit::textChanged, this, mark);
    if (widgets.list != nullptr)
        connect(widgets.list, &QComboBox::currentIndexChanged, this, mark);
    for (QLineEdit *octet : widgets.octets)
        if (octet != nullptr)
            connect(octet, &QLineEdit::textChanged, this, mark);
    return widgets;
}

// Marks every field of the shown panels with the reason its current value is refused, or clears
// the mark. The reasons come from Field_Problems run on a fresh Parameters(). Nothing is done
// while Set_Parameters fills the controls, because it marks once when it finishes.
void TFParGen::Mark_Fields() {
    if (m_filling || !Controls_Built())
        return;
    const auto problems = Field_Problems(Parameters(), m_model_code);
    const auto mark = [&problems](QWidget *field, std::string_view key, int hint) {
        if (field == nullptr || key.empty())
            return;
        const auto found = problems.find(key);
        Mark_Invalid(field, found != problems.end() ? QUtf8(found->second) : QString(),
                     hint > 0 ? QText(hint) : QString());
    };
    for (PanelId id : m_shown) {
        for (RowWidgets &row : Find_Panel(id)->rows) {
            const PanelRow &design = *row.row;
            mark(row.edit, design.edit_key, design.edit_hint);
            mark(row.memo, design.edit_key, design.edit_hint);
            mark(row.list, design.list_key, design.list_hint);
            // Octet keys and hints run from 1 to 4 and from edit_hint to edit_hint+3. An edit_hint
            // of 300 gives tooltips 300 to 303 for octets 1 to 4.
            for (int k = 0; k < 4 && !design.edit_key.empty(); ++k)
                mark(row.octets[static_cast<std::size_t>(k)], Octet_Name(design.edit_key, k + 1),
                     design.edit_hint + k);
        }
    }
}

void TFParGen::Place_Row(RowWidgets &row, int top, bool visible) {
    const PanelRow &design = *row.row;
    auto place = [top, visible](QWidget *widget, int left, int width, int height = kControlHeight) {
        if (widget == nullptr)
            return;
        widget->setGeometry(left, top, width, height);
        widget->setVisible(visible);
    };
    // A short field ends where the other fields end; its caption takes the room it leaves.
    const bool short_field = design.kind == RowKind::Check_Edit || design.short_field;
    // The field starts at 188 + 220 - 80 = 328. The caption then gets 328 - 8 - 6 = 314 pixels
    // instead of 176.
    const int short_left = kFieldLeft + kFieldWidth - kShortFieldWidth;
    const int caption_width = short_field ? short_left - kLabelLeft - 6 : kLabelWidth;
    place(row.label, kLabelLeft, caption_width);
    place(row.check, kLabelLeft,
          design.kind == RowKind::Check ? kPanelWidth - kLabelLeft - 2 : caption_width);
    if (short_field) {
        place(row.edit, short_left, kShortFieldWidth);
        // A short-field row places only its caption, its check box and its edit. Any list, memo,
        // group or octets are not placed.
        return;
    }
    switch (design.kind) {
    case RowKind::Edit_List:
        // The edit gets 220 - 80 - 6 = 134 pixels at 188, and the list takes the last 80 pixels at
        // 328.
        place(row.edit, kFieldLeft, kFieldWidth - kShortFieldWidth - 6);
        place(row.list, kFieldLeft + kFieldWidth - kShortFieldWidth, kShortFieldWidth);
        break;
    default:
        place(row.edit, kFieldLeft, kFieldWidth);
        place(row.list, kFieldLeft, kFieldWidth);
        break;
    }
    place(row.memo, kFieldLeft, kFieldWidth, kMemoHeight);
    for (std::size_t k = 0; k < row.group.size(); ++k)
        place(row.group[k], kFieldLeft + static_cast<int>(k) * kGroupBoxStep, kGroupBoxStep - 4);
    for (std::size_t k = 0; k < row.octets.size(); ++k)
        place(row.octets[k], kFieldLeft + static_cast<int>(k) * kOctetStep, kOctetWidth);
}

void TFParGen::Fill_List(const RowWidgets &row) {
    const PanelRow &design = *row.row;
    row.list->clear();
    for (int k = 0; k < List_Item_Count(design); ++k)
        row.list->addItem(QUtf8(List_Item_Text(design, k)));
}

// Shows the placed panels stacked in placement order, records them in m_shown and chains the tab
// order. The chain runs header, then each row's check, group boxes, edit, memo, list and octets,
// and ends at OK and then Cancel. Placements without a built panel are skipped.
void TFParGen::Order_TAB_Panels() {
    m_shown.clear();
    QWidget *previous = nullptr;
    auto chain_focus = [&previous](QWidget *next) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, next);
        previous = next;
    };
    int top = 0;
    for (const PanelPlacement &placement : m_placements) {
        PanelWidgets *panel = Find_Panel(placement.id);
        if (panel == nullptr)
            continue;
        m_shown.push_back(placement.id);
        panel->panel->setCaption(QUtf8(placement.header));
        panel->panel->move(0, top);
        panel->panel->show();
        top += panel->panel->height();
        chain_focus(panel->panel->headerButton());
        for (const RowWidgets &row : panel->rows) {
            if (row.check != nullptr)
                chain_focus(row.check);
            for (QCheckBox *box : row.group)
                chain_focus(box);
            if (row.edit != nullptr)
                chain_focus(row.edit);
            if (row.memo != nullptr)
                chain_focus(row.memo);
            if (row.list != nullptr)
                chain_focus(row.list);
            for (QLineEdit *octet : row.octets) {
                if (octet != nullptr)
                    chain_focus(octet);
            }
        }
    }
    chain_focus(m_btn_ok);
    chain_focus(m_btn_cancel);
}

void TFParGen::Move_GroupBoxs() {
    // Builds the controls first if needed, since this can run before the window has been shown.
    Ensure_Controls();
    // GX118 and GX120 show no panel: nothing is laid out.
    for (PanelId id : m_shown) {
        if (PanelWidgets *panel = Find_Panel(id))
            RePosition_Object(*panel);
    }
    // Restacked once, after every panel has its new height.
    Restack_Panels();
}

void TFParGen::RePosition_Object(PanelWidgets &panel) {
    const PanelDesign *design = Panel_Design(panel.id);
    if (design != nullptr) {
        // The rows the panel's rules show for the current choices, stacked without gaps, and
        // the controls its rules let take input.
        const LayoutInputs inputs{
            [&panel](std::string_view name) {
                for (const RowWidgets &row : panel.rows) {
                    if (row.list != nullptr && row.row->list == name)
                        return row.list->currentIndex();
                }
                return -1;
            },
            [&panel](std::string_view name) {
                for (const RowWidgets &row : panel.rows) {
                    if (row.check != nullptr && row.row->check == name)
                        return row.check->isChecked();
                    for (const QCheckBox *box : row.group) {
                        if (box->objectName() == QUtf8(std::string(name)))
                            return box->isChecked();
                    }
                }
                return false;
            },
        };
        const auto visible = Visible_Rows(*design, inputs);
        if (!visible.has_value())
            return; // Wi-Fi Direct: the panel stays as it stands, height included
        const std::vector<int> tops = Row_Tops(*design, *visible);
        const std::vector<RowEnabling> enabling =
            Enabled_Rows(*design, inputs, Dhcp_Cable_Ticked());
        for (std::size_t k = 0; k < panel.rows.size(); ++k) {
            Place_Row(panel.rows[k], tops[k], (*visible)[k]);
            Enable_Row(panel.rows[k], enabling[k]);
        }
    }
    // Height rule: 12 pixels below the lowest visible control.
    int lowest = 0;
    // Only the body's direct children count. isHidden is the explicit hidden flag, so the height
    // comes out right even while the panel itself is not visible.
    for (QWidget *child :
         panel.panel->body()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden())
            lowest = std::max(lowest, child->geometry().y() + child->geometry().height());
    }
    panel.panel->setExpandedHeight(Panel_Height(panel.panel->headerHeight(), lowest));
}

// Applies the rules' enabling to the check box, edit, list and octets. Memo and group boxes keep
// whatever state they have.
void TFParGen::Enable_Row(const RowWidgets &row, const RowEnabling &enabling) {
    if (row.check != nullptr)
        row.check->setEnabled(enabling.check);
    if (row.edit != nullptr)
        row.edit->setEnabled(enabling.controls);
    if (row.list != nullptr)
        row.list->setEnabled(enabling.controls);
    for (QLineEdit *octet : row.octets) {
        if (octet != nullptr)
            octet->setEnabled(enabling.octets);
    }
}

// Stacks the shown panels with no gaps and sizes the content to their total height. Panels of 24,
// 180 and 24 pixels go to tops 0, 24 and 204, and the content becomes 228 high.
void TFParGen::Restack_Panels() {
    int top = 0;
    for (PanelId id : m_shown) {
        CategoryPanel *panel = Panel(id);
        panel->move(0, top);
        top += panel->height();
    }
    m_cpg_content->resize(kPanelWidth, top);
}

void TFParGen::Set_Lang() {
    // The title is set even before the controls exist, because the window is created at start.
    Set_Model_Window_Title(this, QText(400));
    if (!Controls_Built())
        return; // FormCreate takes the texts
    Set_Fitted_Text(m_l_sw_desc, QText(401));
    m_cpg->verticalScrollBar()->setAccessibleName(QText(401));
    Set_Fitted_Text(m_btn_ok, QText(402), QText(404));
    Set_Fitted_Text(m_btn_cancel, QText(403), QText(405));
    // The headers of the model's panels, numbered as arranged, in the new language.
    m_placements = gx::Order_TAB_Panels(m_model_code);
    for (const PanelPlacement &placement : m_placements)
        if (PanelWidgets *panel = Find_Panel(placement.id))
            panel->panel->setCaption(QUtf8(placement.header));
    Restack_Panels();
    // Captions and hints of every panel.
    auto hint = [](QWidget *widget, int text) {
        if (widget != nullptr && text > 0)
            widget->setToolTip(QText(text));
    };
    for (PanelWidgets &panel : m_panels) {
        for (RowWidgets &row : panel.rows) {
            const PanelRow &design = *row.row;
            // Fixed places: a caption that does not fit is elided, in full as tooltip.
            if (row.label != nullptr)
                Set_Fitted_Text(row.label, QText(design.caption));
            if (row.check != nullptr)
                Set_Fitted_Text(row.check, QText(design.caption), QText(design.check_hint));
            Name_Row_Fields(row);
            hint(row.edit, design.edit_hint);
            hint(row.memo, design.edit_hint);
            hint(row.list, design.list_hint);
            for (std::size_t k = 0; k < row.group.size(); ++k)
                hint(row.group[k], design.group[k].hint);
            // An octet row always has all four octets. For any other row the entries are null and
            // hint skips them.
            for (int k = 0; k < 4; ++k)
                hint(row.octets[static_cast<std::size_t>(k)], design.edit_hint + k);
            // Lists of text-table items are refilled in the new language, first item chosen.
            if (row.list != nullptr && design.item_count > 0) {
                Fill_List(row);
                row.list->setCurrentIndex(0);
            }
        }
    }
    Mark_Fields(); // the marks' reasons and hints in the new language
}

void TFParGen::Name_Row_Fields(RowWidgets &row) {
    // The fields of a row are named by its caption: the label's, or the check box's that
    // switches the field on.
    const QString caption = QText(row.row->caption);
    if (row.octets[0] != nullptr) {
        if (row.label != nullptr)
            row.label->setBuddy(row.octets[0]);
        const std::array<QWidget *, 4> octets{row.octets[0], row.octets[1], row.octets[2],
                                              row.octets[3]};
        Name_Address_Fields(octets, caption);
    }
    // An edit is preferred over a memo, and a memo over a list, when the row's caption names its
    // field.
    QWidget *field = row.edit != nullptr   ? static_cast<QWidget *>(row.edit)
                     : row.memo != nullptr ? static_cast<QWidget *>(row.memo)
                                           : static_cast<QWidget *>(row.list);
    if (field != nullptr && (row.label != nullptr || row.check != nullptr))
        Name_By_Label(row.label, field, caption);
}

// Reads the values back from the controls. It starts from a new configuration's values for the
// model, so any key no shown row holds keeps that default. Every row of a shown panel is stored,
// including rows the rules hide at the moment.
ParameterSet TFParGen::Parameters() const {
    Ensure_Controls();
    ParameterSet set = Parameters_From_Values(ParGenValues{}, m_model_code);
    for (PanelId id : m_shown) {
        const PanelWidgets *panel = Find_Panel(id);
        for (const RowWidgets &row : panel->rows) {
            const PanelRow &design = *row.row;
            auto store = [&set](std::string_view key, const QString &text) {
                if (!key.empty())
                    Set_Value(set, key, Utf8(text));
            };
            auto flag = [](const QCheckBox *box) { return QString(box->isChecked() ? "1" : "0"); };
            if (row.check != nullptr)
                store(design.check_key, flag(row.check));
            for (std::size_t k = 0; k < row.group.size(); ++k)
                store(design.group[k].key, flag(row.group[k]));
            if (row.edit != nullptr)
                store(design.edit_key, row.edit->text());
            if (row.memo != nullptr)
                store(design.edit_key, row.memo->toPlainText());
            if (row.list != nullptr)
                store(design.list_key, row.list->currentIndex() < 0
                                           ? row.unlisted
                                           : QString::number(row.list->currentIndex()));
            for (int k = 0; k < 4; ++k) {
                if (const QLineEdit *octet = row.octets[static_cast<std::size_t>(k)])
                    if (!design.edit_key.empty())
                        store(Octet_Name(design.edit_key, k + 1), octet->text());
            }
        }
    }
    return set;
}

// Fills the controls of the shown panels from a set. A key the set does not hold leaves its
// control as it stands. m_filling keeps the per-change marking off until a single Mark_Fields at
// the end.
void TFParGen::Set_Parameters(const ParameterSet &set) {
    Ensure_Controls();
    m_filling = true;
    for (PanelId id : m_shown) {
        PanelWidgets *panel = Find_Panel(id);
        for (RowWidgets &row : panel->rows) {
            const PanelRow &design = *row.row;
            auto value = [&set](std::string_view key) -> std::optional<QString> {
                if (key.empty())
                    return std::nullopt;
                const auto text = Value_Of(set, key);
                if (!text.has_value())
                    return std::nullopt;
                return QUtf8(*text);
            };
            if (row.check != nullptr)
                if (const auto text = value(design.check_key))
                    row.check->setChecked(*text == "1");
            for (std::size_t k = 0; k < row.group.size(); ++k)
                if (const auto text = value(design.group[k].key))
                    row.group[k]->setChecked(*text == "1");
            if (row.edit != nullptr)
                if (const auto text = value(design.edit_key)) {
                    // A longer text than the field takes is shown whole, not cut: the check
                    // names it, and the user shortens it.
                    if (design.max_length > 0)
                        row.edit->setMaxLength(std::max<int>(design.max_length, text->size()));
                    row.edit->setText(*text);
                }
            if (row.memo != nullptr)
                if (const auto text = value(design.edit_key))
                    row.memo->setPlainText(*text);
            if (row.list != nullptr)
                if (const auto text = value(design.list_key)) {
                    // A text that is not a number in range chooses no item and is kept in
                    // unlisted. "abc" gives -1, and so does "5" in a three-item list.
                    const int index = Lenient_Int(Utf8(*text), -1);
                    const bool listed = index >= 0 && index < row.list->count();
                    row.unlisted = listed ? QString() : *text;
                    row.list->setCurrentIndex(listed ? index : -1);
                }
            for (int k = 0; k < 4; ++k) {
                QLineEdit *octet = row.octets[static_cast<std::size_t>(k)];
                if (octet == nullptr || design.edit_key.empty())
                    continue;
                if (const auto text = value(Octet_Name(design.edit_key, k + 1)))
                    octet->setText(*text);
            }
        }
    }
    m_filling = false;
    Mark_Fields();
}

void TFParGen::showEvent(QShowEvent *event) {
    // Shows that come from the window system, such as a restore from minimised, do not reload.
    // Only a show requested by the program reads the document again.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFParGen::FormShow() {
    const std::filesystem::path document = m_state.files.path(ProjectFile::ParGen);
    // Told before the read, so that a later save can tell whether the document changed since this
    // load.
    m_watch->Loading(m_state.Conf_Dir, document);
    auto loaded = Read_ParGen(document, m_model_code);
    // An unreadable document still leaves the window filled, with a new configuration's values.
    Set_Parameters(loaded ? *loaded : Parameters_From_Values(ParGenValues{}, m_model_code));
    // The snapshot is read back from the controls, so the comparison in reject is between values
    // in the same form.
    m_loaded = Parameters();
    // Laid out after the fill, because the loaded boxes and list choices decide which rows show.
    Move_GroupBoxs();
    m_cpg->verticalScrollBar()->setValue(0); // every showing starts at the top
    if (!loaded) {
        // Shown once the window is up, so that the message stands in front of it.
        const QString message = QText(1179) + QUtf8(loaded.error());
        QTimer::singleShot(0, this, [this, message] { Show_Error(this, message); });
    }
}

// Returns the first failure of the values, after showing its message and taking the user to its
// field. Returns nothing when all values pass.
std::optional<CheckFailure> TFParGen::Controllo_Dati() {
    Ensure_Controls();
    std::optional<CheckFailure> failure = gx::Controllo_Dati(Parameters(), m_model_code);
    if (!failure.has_value())
        return failure;
    Show_Error(this, QUtf8(failure->message));
    Show_Field(failure->field);
    return failure;
}

// Finds the control of a document key in the shown panels and brings it into view with the focus.
// A list key is tested first and an edit key overrides it; octets are tried only when neither
// matched. The first matching row wins, and a key no shown control holds does nothing.
void TFParGen::Show_Field(std::string_view key) {
    for (PanelId id : m_shown) {
        PanelWidgets *panel = Find_Panel(id);
        for (RowWidgets &row : panel->rows) {
            const PanelRow &design = *row.row;
            QWidget *field = nullptr;
            QLineEdit *edit = nullptr;
            if (row.list != nullptr && !design.list_key.empty() && design.list_key == key)
                field = row.list;
            if (row.edit != nullptr && !design.edit_key.empty() && design.edit_key == key)
                field = edit = row.edit;
            for (int k = 0; k < 4 && field == nullptr && !design.edit_key.empty(); ++k) {
                QLineEdit *octet = row.octets[static_cast<std::size_t>(k)];
                if (octet != nullptr && Octet_Name(design.edit_key, k + 1) == key)
                    field = edit = octet;
            }
            if (field == nullptr)
                continue;
            panel->panel->setCollapsed(false); // restacks the panels
            m_cpg->ensureWidgetVisible(field);
            field->setFocus(Qt::OtherFocusReason);
            // The text is selected so that typing replaces the refused value.
            if (edit != nullptr)
                edit->selectAll();
            return;
        }
    }
}

void TFParGen::reject() {
    // When the values are unchanged since the load, the window closes without asking. This covers
    // Cancel, Escape and closing the window.
    if (Parameters() != m_loaded && !Ask_Yes_No(this, QText(kTextDiscard)))
        return;
    QDialog::reject();
}

void TFParGen::Btn_OKClick() {
    // A failure has already been shown by Controllo_Dati. The window stays open with the edits
    // kept.
    if (Controllo_Dati())
        return;
    const ParameterSet parameters = Parameters();
    // A text the device will hold otherwise than typed: told, and saved only when the user
    // wants it so.
    if (const std::vector<CheckFailure> warnings = Device_Text_Warnings(parameters);
        !warnings.empty()) {
        QString lines;
        for (const CheckFailure &warning : warnings)
            lines += QUtf8(warning.message) + '\n';
        // Only the first warning's field is brought into view, although every message is listed.
        Show_Field(warnings.front().field);
        if (!Ask_Yes_No(this, lines + '\n' + QText(kTextSaveAnyway)))
            return;
    }
    // Under the configuration's lock, and asked first when another hand changed the document
    // since the window read it. A failure keeps the edits in the window to try again.
    if (!m_watch->Save(
            [&] {
                return Save_ParGen(parameters, m_state.files.path(ProjectFile::ParGen),
                                   m_model_code);
            },
            [](const QString &reason) { return QText(1178) + reason; }))
        return;
    // The window closes only after Save reports success.
    accept();
}

void TFParGen::On_Click(bool relayout) {
    // Only boxes whose design marks them as changing the layout rerun it.
    if (relayout)
        Move_GroupBoxs();
}

// Handles "." in an octet: it moves the focus to the next octet of the chain if that octet is
// visible and enabled, and otherwise the focus stays put. The test is on the typed text, so the
// keypad's "." counts as well.
bool TFParGen::KeyPress(QLineEdit *edit, QKeyEvent *event) {
    if (event->text() != QStringLiteral("."))
        return false; // every other key reaches the field unchanged
    const auto found = m_dot_next.find(edit);
    QLineEdit *next = found != m_dot_next.end() ? found->second : nullptr;
    if (next != nullptr && next->isVisible() && next->isEnabled())
        next->setFocus(Qt::TabFocusReason);
    return true; // the "." itself is never inserted
}

// Each wheel event scrolls the group by the system's wheel lines, at least one, of 20 pixels each.
// Three lines give 60 pixels per event, whatever the size of the delta. Returning true keeps a
// list or field under the pointer from taking the wheel itself.
bool TFParGen::FormMouseWheel(QWheelEvent *event) {
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return false; // a sideways wheel does not scroll the group
    QScrollBar *bar = m_cpg->verticalScrollBar();
    const int lines = std::max(1, QApplication::wheelScrollLines());
    for (int k = 0; k < lines; ++k)
        bar->triggerAction(delta > 0 ? QAbstractSlider::SliderSingleStepSub
                                     : QAbstractSlider::SliderSingleStepAdd);
    return true;
}

bool TFParGen::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        // Only the fields entered in m_dot_next, the octets, get the "." handling. Keys on any
        // other control pass on.
        if (edit != nullptr && m_dot_next.count(edit) != 0)
            return KeyPress(edit, static_cast<QKeyEvent *>(event));
    }
    // Wheel events from any filtered control, header or the viewport scroll the group.
    if (event->type() == QEvent::Wheel)
        return FormMouseWheel(static_cast<QWheelEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

void TFParGen::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    Place_Client_Area();
}

void TFParGen::Place_Client_Area() {
    if (m_cpg == nullptr)
        return; // not built yet: FormCreate places them
    // The group takes the height the title and buttons leave, at least 40 pixels. A height of 500
    // gives 500 - 62 - 46 = 392, and the buttons then start at 62 + 392 + 9 = 463.
    const int group_height = std::max(40, height() - kGroupTop - kButtonsArea);
    m_cpg->setGeometry(kGroupLeft, kGroupTop, kGroupWidth, group_height);
    const int buttons_top = kGroupTop + group_height + 9;
    // OK sits 188 pixels and Cancel 94 pixels from the right edge. Each is 85 wide, which leaves a
    // 9-pixel gap between and after them.
    m_btn_ok->setGeometry(kClientWidth - 2 * 94, buttons_top, 85, 28);
    m_btn_cancel->setGeometry(kClientWidth - 94, buttons_top, 85, 28);
}

bool TFParGen::Dhcp_Cable_Ticked() const {
    // A model without the DHCP cable row reports it as not ticked.
    if (m_cb_dhcp_cable == nullptr)
        return false;
    return m_cb_dhcp_cable->isChecked();
}

CategoryPanel *TFParGen::Panel(PanelId id) const {
    Ensure_Controls();
    const PanelWidgets *panel = Find_Panel(id);
    return panel != nullptr ? panel->panel : nullptr;
}

// A linear search over every panel of the family, shown or not. The const overload reuses it.
TFParGen::PanelWidgets *TFParGen::Find_Panel(PanelId id) {
    for (PanelWidgets &panel : m_panels) {
        if (panel.id == id)
            return &panel;
    }
    return nullptr;
}

const TFParGen::PanelWidgets *TFParGen::Find_Panel(PanelId id) const {
    return const_cast<TFParGen *>(this)->Find_Panel(id);
}

} // namespace gx
