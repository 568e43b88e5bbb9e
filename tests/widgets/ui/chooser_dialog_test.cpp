/*
 * Tests ChooserDialog through SampleChooser, which fills the hooks the base class calls. These
 * hooks give text indices for the title, description and buttons, build a grid into the content,
 * add a line edit to the button row, and set the model's and content's texts on each change of
 * language. The fixture gives indices 1 to 7 recognisable texts before each test and restores the
 * default texts afterwards. The tests check that controls exist only from the first show on, that
 * the texts follow Set_Lang, and that each show runs FormShow while OK and Cancel close through
 * their handlers.
 */
#include "widgets/chooser_dialog.h"

#include "common/text_grid.h"
#include "support/window_test_support.h"
#include "text/text_table.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace gx {
namespace {

// A chooser with a grid, a field left of OK and a check behind OK, counting its shows.
class SampleChooser : public ChooserDialog {
public:
    // The model must exist before Set_Lang runs, because Set_Model_Texts gives it its header from
    // text 6.
    explicit SampleChooser(QWidget *parent)
        : ChooserDialog("TFSample", QSize(400, 300), parent), m_grid(2, {ColumnSpec{}}) {
        m_model = new ColumnGridModel(&m_grid, this);
        Set_Lang();
    }
    // The view goes first, then the model it shows, both while m_grid is still alive. Left to the
    // QObject base, they would be destroyed only after the grid member.
    ~SampleChooser() override {
        delete m_view; // reads the grid member, which goes before the children
        delete m_model;
    }
    int shows = 0;
    bool refuse_ok = false;
    QLineEdit *field = nullptr;
    // Goes through Ensure_Controls, so the view can be reached before the first show.
    GridView *View() const {
        Ensure_Controls();
        return m_view;
    }

private:
    ChooserTexts Chooser_Texts() const override {
        // Indices into the text table, and the fixture sets each one apart, so every control shows
        // which index it received.
        return {.title = 1, .description = 2, .ok = 3, .cancel = 4, .ok_hint = 5};
    }
    void Build_Content(QVBoxLayout *layout) override {
        m_view = Make_Grid("ACG", m_model, this);
        layout->addWidget(m_view, 1);
    }
    // Runs while the controls are built, so field stays null until then.
    void Add_Row_Controls(QHBoxLayout *row) override {
        field = new QLineEdit(this);
        field->setObjectName("E_Field");
        row->addWidget(field);
    }
    void Set_Model_Texts() override {
        m_grid.Set_Title(1, Text(6));
        m_model->Titles_Changed();
    }
    void Set_Content_Texts() override {
        field->setPlaceholderText(QString::fromStdString(Text(7)));
    }
    void FormShow() override { ++shows; }
    // Returning without accept leaves the dialog open, which the second test uses to check a
    // refused OK.
    void Btn_OKClick() override {
        if (!refuse_ok)
            accept();
    }

    ColumnGrid m_grid;
    ColumnGridModel *m_model = nullptr;
    GridView *m_view = nullptr;
};

class ChooserDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 1; k <= 7; ++k)
            Texts().set(k, "text " + std::to_string(k));
        window = new SampleChooser(&root);
    }
    // Restores the table so that the seven texts set here do not reach later tests.
    void TearDown() override { Texts().Fill_Default_Texts(); }
    QString Label(const char *name) { return window->findChild<QLabel *>(name)->text(); }
    QPushButton *Button(const char *name) { return window->findChild<QPushButton *>(name); }

    QWidget root;
    SampleChooser *window = nullptr; // owned by root
};

TEST_F(ChooserDialogTest, BuildsTheSkeletonAtTheFirstShowAndKeepsTheTextsOfTheLanguage) {
    EXPECT_EQ(window->objectName(), "TFSample");
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(window->windowTitle(), "text 1 - SWGX114 Configurator");
    // Checked before View is called, since View runs Ensure_Controls.
    EXPECT_EQ(Button("Btn_OK"), nullptr); // no control before the first show
    EXPECT_EQ(window->View()->Grid_Model()->headerData(0, Qt::Horizontal).toString(), "text 6");

    window->show();
    EXPECT_EQ(window->size(), QSize(400, 300));
    EXPECT_EQ(Label("L_SW_Desc"), "text 2");
    EXPECT_FALSE(Label("L_SW_Code").isEmpty());
    EXPECT_EQ(Button("Btn_OK")->text(), "text 3");
    EXPECT_EQ(Button("Btn_OK")->toolTip(), "text 5");
    EXPECT_EQ(Button("Btn_Cancel")->text(), "text 4");
    EXPECT_TRUE(Button("Btn_Cancel")->toolTip().isEmpty());
    EXPECT_EQ(window->field->placeholderText(), "text 7");
    // Enter belongs to the grid and the fields: neither button is a default button.
    EXPECT_FALSE(Button("Btn_OK")->autoDefault() || Button("Btn_OK")->isDefault());
    EXPECT_FALSE(Button("Btn_Cancel")->autoDefault() || Button("Btn_Cancel")->isDefault());
    // The grid, the row's own controls, then OK and Cancel in the Tab order.
    std::vector<QWidget *> chain;
    // Walks the focus chain once around the window and keeps only the four widgets of interest, so
    // other children in between do not affect the compared order.
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (w == window->View() || w == window->field || w->objectName().startsWith("Btn_"))
            chain.push_back(w);
    EXPECT_EQ(chain, (std::vector<QWidget *>{window->View(), window->field, Button("Btn_OK"),
                                             Button("Btn_Cancel")}));

    // A change of language reaches the title, the grid and every control.
    for (int k = 1; k <= 7; ++k)
        Texts().set(k, "Text " + std::to_string(k));
    window->Set_Lang();
    EXPECT_EQ(window->windowTitle(), "Text 1 - SWGX114 Configurator");
    EXPECT_EQ(Label("L_SW_Desc"), "Text 2");
    EXPECT_EQ(Button("Btn_Cancel")->text(), "Text 4");
    EXPECT_EQ(window->View()->Grid_Model()->headerData(0, Qt::Horizontal).toString(), "Text 6");
    EXPECT_EQ(window->field->placeholderText(), "Text 7");
    window->hide();
}

TEST_F(ChooserDialogTest, EachShowRunsFormShowAndTheButtonsCloseThroughTheirHandlers) {
    int result = -1;
    // The callback runs once the modal dialog is shown inside exec, so the clicks happen within
    // that event loop.
    test::When_Modal_Shown([&](QWidget *) {
        window->refuse_ok = true;
        QTest::mouseClick(Button("Btn_OK"), Qt::LeftButton);
        EXPECT_TRUE(window->isVisible()); // the check behind OK kept it open
        window->refuse_ok = false;
        QTest::mouseClick(Button("Btn_OK"), Qt::LeftButton);
    });
    result = window->exec();
    EXPECT_EQ(result, QDialog::Accepted);
    test::When_Modal_Shown(
        [&](QWidget *) { QTest::mouseClick(Button("Btn_Cancel"), Qt::LeftButton); });
    result = window->exec();
    EXPECT_EQ(result, QDialog::Rejected);
    // FormShow ran at each exec, not only at the first show that built the controls.
    EXPECT_EQ(window->shows, 2);
}

} // namespace
} // namespace gx
